/*
 * Converts multiplicity text between the UML notation and the stored pair of kind word and OMT
 * range. Both directions cut the text into items with nextItem, read them through a MultSpec,
 * write them in the other notation and join them with appendItem. The token parsers return 0 on
 * success, the functions here 1. An item that cannot be read is copied through as it stands.
 */
#include "diagram/AssocConstrParser.h"

#include "diagram/LabToken.h"
#include "foundation/StringUtilities.h"
#include "foundation/SubString.h"

namespace {

bool atEnd(const String& text, unsigned position) {
    return position >= text.length() || text[position] == '\0';
}

String cut(const String& text, unsigned from, unsigned to) {
    return String(text.chars() + from, static_cast<int>(to - from));
}

String trimmed(const String& text) { return removeWhitespace(text, 80); }

// The locale's collation, as the foundation's views compare.
bool collatesAfterOne(const String& text) {
    // The order is that of text, not of numbers: "5" and "10" come after "1", "0" and the empty
    // text do not.
    String copy = text;
    return SubString(copy, Range(0, static_cast<int>(copy.length()))).collate("1") > 0;
}

} // namespace

// Blanks stay in the item, so "1, 3" yields "1" and " 3". Each successful call moves the position
// forward, which ends the callers' loops.
int AssocConstrParser::nextItem(const String& text, unsigned& position, String& item) {
    if (atEnd(text, position))
        return 0;
    unsigned k = position;
    while (!atEnd(text, k) && text[k] != ',' && text[k] != '}')
        ++k;
    unsigned end = k;
    unsigned next = k;
    // A closing brace belongs to its item. In "{a} ,1" the blank and the comma behind it are
    // consumed too, or a blank item would follow.
    if (!atEnd(text, k) && text[k] == '}') {
        unsigned after = k + 1;
        while (!atEnd(text, after) && (text[after] == '\t' || text[after] == '\n' || text[after] == ' '))
            ++after;
        if (!atEnd(text, after) && text[after] == ',') {
            end = after;
            next = after + 1;
        } else {
            end = k + 1;
            next = k + 1;
        }
    } else if (!atEnd(text, k)) {
        next = k + 1;
    }
    item = cut(text, position, end);
    position = next;
    return 1;
}

void AssocConstrParser::appendItem(String& list, const String& item, int spaced) {
    // The first item is shared, not copied: most lists hold one.
    if (list.length() == 0) {
        list = item;
        return;
    }
    list += spaced ? ", " : ",";
    list += item;
}

// Reads "1..5" as two bounds and a lone "3" as both bounds with isRange 0. A bound that is not
// found keeps its old value, so callers reset the spec before each item.
int AssocConstrParser::parseUmlSpec(const String& text, MultSpec& spec) {
    unsigned position = 0;
    LabNumber number;
    if (number.parse(text, position) == 0)
        spec.lower = cut(text, 0, position);
    LabPunctuation star(1, '*');
    const bool starred = star.parse(text, position) == 0;
    if (starred)
        spec.lower = cut(text, 0, position);
    if (atEnd(text, position)) {
        spec.upper = spec.lower;
        return 1;
    }
    LabPunctuation dot1(0, '.');
    LabPunctuation dot2(0, '.');
    const bool first = dot1.parse(text, position) == 0;
    const bool second = dot2.parse(text, position) == 0;
    if (!first && !second)
        return 0;
    // A star as the lower bound means from zero, so "*..5" becomes "0..5". The string is made
    // unique before the write because its characters may be shared.
    if (starred) {
        String lower = star.text(text);
        lower.makeUnique();
        lower[0] = '0';
        spec.lower = lower;
    }
    spec.isRange = 1;
    if (atEnd(text, position))
        return 1;
    const unsigned from = position;
    LabNumber upper;
    LabPunctuation upperStar(1, '*');
    if (upper.parse(text, position) != 0 && upperStar.parse(text, position) != 0)
        return 0;
    spec.upper = cut(text, from, position);
    return 1;
}

int AssocConstrParser::parseOmtSpec(const String& text, MultSpec& spec) {
    unsigned position = 0;
    LabNumber number;
    if (number.parse(text, position) == 0)
        spec.lower = cut(text, 0, position);
    if (atEnd(text, position)) {
        spec.upper = spec.lower;
        return 1;
    }
    LabPunctuation plus(0, '+');
    LabPunctuation minus(0, '-');
    const bool open = plus.parse(text, position) == 0;
    const bool closed = minus.parse(text, position) == 0;
    if (!open && !closed)
        return 0;
    spec.isRange = 1;
    if (atEnd(text, position))
        return 1;
    const unsigned from = position;
    LabNumber upper;
    if (upper.parse(text, position) != 0)
        return 0;
    spec.upper = cut(text, from, position);
    return 1;
}

String AssocConstrParser::umlTextOfSpec(const MultSpec& spec) {
    if (!spec.isRange)
        return spec.lower;
    // A blank upper bound means no limit, so the "0+" that parseOmtSpec reads comes out as "0..*".
    if (trimmed(spec.upper).length() == 0)
        return spec.lower + "..*" + spec.upper;
    return spec.lower + ".." + spec.upper;
}

String AssocConstrParser::omtTextOfSpec(const MultSpec& spec) {
    if (!spec.isRange)
        return spec.lower;
    const String upper = trimmed(spec.upper);
    if (upper.length() > 0 && !(upper == "*"))
        return spec.lower + "-" + spec.upper;
    return spec.lower + "+";
}

String AssocConstrParser::umlTextOfKind(const String& word) {
    // Made once: every end of every association asks.
    static const String one("1"), many("*"), optional("0..1");
    if (word == "one")
        return one;
    if (word == "many")
        return many;
    return optional;
}

String AssocConstrParser::omtTextOfKind(const String& word) {
    if (word == "many")
        return "0+";
    if (word == "one")
        return "1";
    return "0-1";
}

int AssocConstrParser::kindOfUmlText(const String& text, String& kind) {
    const String t = trimmed(text);
    if (t == "1")
        kind = "one";
    else if (t == "0..1")
        kind = "optional";
    else if (t == "*")
        kind = "many";
    else
        return 0;
    return 1;
}

// The order of the tests decides: "1..1" is one, "0..5" and "1.." are many, "0..1" is optional.
// Bounds that fit none, such as "1..0", give an empty word, which combineKinds passes over.
String AssocConstrParser::kindOfSpec(const MultSpec& spec) {
    const String u = trimmed(spec.upper);
    const String l = trimmed(spec.lower);
    if (u == "1" && l == "1")
        return "one";
    if (u == "*" || collatesAfterOne(u) || u.length() == 0 || (l.length() > 0 && collatesAfterOne(l)))
        return "many";
    if (l.length() == 0 || l == "0")
        return "optional";
    return String();
}

String AssocConstrParser::combineKinds(const String& current, const String& next) {
    if (next.length() > 0 && !(next == current))
        return current == "many" || next == "many" ? String("many") : String("optional");
    return current;
}

// A sole "1", "0..1" or "*" is stored by its kind alone, with an empty range. In "1,3" the kinds
// one and many combine to many and n reaches 2, so the range becomes the full list "1,3".
AssocConstrParser::Omt AssocConstrParser::umlToOmt(const String& text) {
    Omt result;
    String allRanges;
    int n = 0;
    unsigned position = 0;
    String item;
    MultSpec spec;
    while (nextItem(text, position, item)) {
        spec.reset();
        int counted = n + 1;
        String kind;
        if (kindOfUmlText(item, kind)) {
            appendItem(allRanges, omtTextOfKind(kind), 0);
        } else {
            String omt;
            if (parseUmlSpec(item, spec)) {
                omt = omtTextOfSpec(spec);
                kind = kindOfSpec(spec);
            } else {
                // Text such as "{ordered}" joins the range but is not counted: "1,{ordered}" keeps
                // n at 1 and gives the range "{ordered}" with kind one.
                omt = item;
                counted = n;
            }
            appendItem(result.range, omt, 0);
            appendItem(allRanges, omt, 0);
        }
        result.kind = result.kind.length() == 0 ? kind : combineKinds(result.kind, kind);
        n = counted;
    }
    if (result.kind.length() == 0)
        result.kind = "many";
    if (n > 1)
        result.range = allRanges;
    return result;
}

String AssocConstrParser::omtToUml(const String& range, const String& kind) {
    String text;
    bool any = false;
    unsigned position = 0;
    String item;
    MultSpec spec;
    while (nextItem(range, position, item)) {
        spec.reset();
        if (parseOmtSpec(item, spec)) {
            appendItem(text, umlTextOfSpec(spec), 0);
            any = true;
        } else {
            appendItem(text, item, 0);
        }
    }
    // The kind is written only when no item was a multiplicity: "{ordered}" with kind one gives
    // "{ordered}, 1".
    if (!any)
        appendItem(text, umlTextOfKind(kind), 1);
    return text;
}

void AssocConstrParser::mergeMultiplicity(String& text, const String& other) {
    // Merging "1" into "*" leaves "*", since "1" has no range. Merging "1..5" gives "1..5",
    // because a readable range outweighs the kind.
    const String kind = umlToOmt(text).kind;
    text = omtToUml(umlToOmt(other).range, kind);
}
