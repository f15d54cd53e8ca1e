/*
 * Splits a member's label text in one left-to-right pass into the part before the type, the type
 * and a tail, then looks the type up in the language table and joins the pieces again. The kind of
 * member decides which characters are passed over before the name and which one starts the tail.
 * Text without a type is no failure: it gives "noType" and keeps its label as it was.
 */
#include "reveng/RENameType.h"

#include "reveng/RELanguageTypes.h"

namespace {
enum State { lead, inName, afterColon, inType, inTail };

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
} // namespace

RENameType::RENameType(Member member, const String& text) {
    // The character that ends the name part and the type part.
    const char ender = member == method ? '{' : '=';
    // Everything before the type goes to prefix, so joining the label changes the type alone. The
    // attribute text "$count : int = 0" gives prefix "$count : ", typeText "int" and tail " = 0".
    String prefix, typeText, pending, tail;
    State state = lead;
    for (unsigned i = 0; i < text.length(); ++i) {
        const char c = text[i];
        switch (state) {
        case lead: {
            bool out = isBlank(c);
            if (member != parameter)
                out = out || c == '$';
            if (member == attribute)
                out = out || c == '*' || c == '/';
            prefix += c;
            if (!out) {
                name += c;
                state = inName;
            }
            break;
        }
        case inName:
            if (isBlank(c) || (member == method && (c == '(' || c == ')'))) {
                prefix += c;
            } else if (c == ':') {
                prefix += c;
                state = afterColon;
            } else if (member != parameter && c == ender) {
                tail += c;
                state = inTail;
            } else {
                prefix += c;
                name += c;
            }
            break;
        case afterColon:
            if (isBlank(c)) {
                prefix += c;
            } else if (member == method && c == ender) {
                tail += c;
                state = inTail;
            } else {
                typeText += c;
                state = inType;
            }
            break;
        case inType:
            if (isBlank(c)) {
                // Blanks wait here until the next character shows whether they lie inside the
                // type, as in "unsigned int", or after it.
                pending += c;
            } else if (member == parameter && c == ',') {
                tail += pending;
                tail += c;
                pending = "";
            } else if (member != parameter && c == ender) {
                tail += pending;
                tail += c;
                pending = "";
                state = inTail;
            } else {
                typeText += pending;
                typeText += c;
                pending = "";
            }
            break;
        case inTail:
            tail += c;
            break;
        }
    }
    // Blanks still held at the end of the text reach the label but not the type lookup.
    tail += pending;

    String standard;
    if (RELanguageTypes::standardTypeOf(typeText, standard)) {
        typeKind = "standardType";
        type = standard;
    } else if (typeText.length() > 0) {
        typeKind = "classType";
        type = typeText;
    } else {
        typeKind = "noType";
    }
    label = prefix;
    label += type;
    label += tail;
}
