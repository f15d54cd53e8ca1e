#include "diagram/LabToken.h"

#include "foundation/CharacterClass.h"
#include "foundation/StringUtilities.h"

namespace {

// The byte at `p`, or NUL at and beyond the end: every scan stops there.
unsigned char at(const String& text, unsigned p) {
    return p < text.length() ? static_cast<unsigned char>(text.chars()[p]) : 0;
}

void skipBlanksAt(const String& text, unsigned& p) {
    unsigned char c;
    while ((c = at(text, p)) != 0 && isLocaleSpace(c))
        ++p;
}

}  // namespace

LabToken::LabToken(int skipBlanks) : skipBlanks(skipBlanks) {}

LabToken::~LabToken() = default;

int LabToken::parse(const String& text, unsigned& position) {
    unsigned w = position;
    if (skipBlanks)
        skipBlanksAt(text, w);
    if (match(text, w) != 0)
        return -1;
    if (skipBlanks)
        skipBlanksAt(text, w);
    length = static_cast<int>(w - position);
    start = static_cast<int>(position);
    position = w;
    return 0;
}

String LabToken::text(const String& source) const {
    if (start < 0 || static_cast<unsigned>(start) >= source.length())
        return String();
    return String(source.chars() + start, length);
}

String LabToken::compactText(const String& source) const {
    return removeWhitespace(text(source));
}

LabIdent::LabIdent(int skipBlanks) : LabIdent(skipBlanks, String(":=(){},$/\n")) {}

LabIdent::LabIdent(int skipBlanks, const String& terminatorCharacters)
    : LabToken(skipBlanks), terminators(terminatorCharacters) {
    terminators.clear(' ');
}

int LabIdent::match(const String& text, unsigned& position) {
    unsigned p = position;
    unsigned char c;
    while ((c = at(text, p)) != 0 && !terminators.test(c))
        ++p;
    if (p == position)
        return -1;
    position = p;
    return 0;
}

LabNumber::LabNumber() : LabToken(1) {}

int LabNumber::match(const String& text, unsigned& position) {
    unsigned p = position;
    unsigned char c;
    while ((c = at(text, p)) >= '0' && c <= '9')
        ++p;
    if (p == position)
        return -1;
    position = p;
    return 0;
}

LabPunctuation::LabPunctuation(int skipBlanks, char character)
    : LabToken(skipBlanks), character(character) {}

int LabPunctuation::match(const String& text, unsigned& position) {
    unsigned char c = at(text, position);
    if (c == 0 || c != static_cast<unsigned char>(character))
        return -1;
    ++position;
    return 0;
}

LabConstraint::LabConstraint(int skipBlanks, const String& word) : LabToken(skipBlanks), word(word) {}

int LabConstraint::match(const String& text, unsigned& position) {
    if (at(text, position) != '{')
        return -1;
    unsigned p = position + 1;
    skipBlanksAt(text, p);
    unsigned i = 0;
    while (i < word.length() && at(text, p) != 0 && at(text, p) == static_cast<unsigned char>(word.chars()[i])) {
        ++p;
        ++i;
    }
    matched = i == word.length() ? 1 : 0;
    if (matched) {
        skipBlanksAt(text, p);
        if (at(text, p) == '}')
            ++p;
    }
    position = p;
    return 0;
}

CondToken::CondToken(int skipBlanks) : LabToken(skipBlanks) {}

int CondToken::match(const String& text, unsigned& position) {
    if (at(text, position) != '[')
        return -1;
    unsigned p = position + 1;
    unsigned char c;
    while ((c = at(text, p)) != 0) {
        ++p;
        if (c == ']')
            break;
    }
    position = p;
    return 0;
}

SeqExprToken::SeqExprToken(int skipBlanks) : LabToken(skipBlanks) {}

int SeqExprToken::match(const String& text, unsigned& position) {
    LabIdent name(1, String("[:=/,"));
    LabIdent inner(1, String("]"));
    LabPunctuation open(1, '[');
    LabPunctuation close(1, ']');
    unsigned p = position;
    do {
        name.parse(text, p);
        if (open.parse(text, p) != 0)
            break;
        inner.parse(text, p);
        close.parse(text, p);
    } while (p < text.length());
    unsigned q = p;
    LabPunctuation colon(1, ':');
    if (colon.parse(text, p) != 0)
        return -1;
    LabPunctuation equals(1, '=');
    if (equals.parse(text, p) == 0)
        return -1;
    position = q;
    return 0;
}

PredGuardToken::PredGuardToken(int skipBlanks) : LabToken(skipBlanks) {}

int PredGuardToken::match(const String& text, unsigned& position) {
    LabIdent name(1, String("/:"));
    unsigned p = position;
    name.parse(text, p);
    unsigned q = p;
    LabPunctuation slash(1, '/');
    if (slash.parse(text, p) != 0)
        return -1;
    position = q;
    return 0;
}

EvActToken::EvActToken(int skipBlanks, int multiLine) : LabToken(skipBlanks), multiLine(multiLine) {}

String EvActToken::nameTerminators(const char* characters) const {
    String set(characters);
    if (!multiLine)
        set += '\n';
    return set;
}

int EvActToken::matchEvent(const String& text, unsigned& position) const {
    LabIdent name(1, nameTerminators(":()[],/^"));
    if (name.parse(text, position) != 0)
        return 0;
    LabPunctuation open(1, '(');
    if (open.parse(text, position) != 0)
        return 0;
    LabIdent argument(1, nameTerminators(":()[],/^"));
    LabPunctuation comma(1, ',');
    while (argument.parse(text, position) == 0 && comma.parse(text, position) == 0) {
    }
    LabPunctuation close(1, ')');
    close.parse(text, position);
    return 0;
}

int EvActToken::match(const String& text, unsigned& position) {
    return matchEvent(text, position);
}

ActionToken::ActionToken(int skipBlanks, int multiLine) : EvActToken(skipBlanks, multiLine) {}

int ActionToken::match(const String& text, unsigned& position) {
    unsigned q = position;
    LabIdent name(1, nameTerminators(":()[],/^="));
    name.parse(text, position);
    LabPunctuation colon(1, ':');
    colon.parse(text, position);
    if (at(text, position) == 0)
        return 0;
    LabPunctuation equals(1, '=');
    if (equals.parse(text, position) != 0)
        position = q;
    return matchEvent(text, position);
}

SendToken::SendToken(int skipBlanks, int multiLine) : EvActToken(skipBlanks, multiLine) {}

int SendToken::match(const String& text, unsigned& position) {
    LabIdent target(1, nameTerminators(":()[],/^."));
    int r = target.parse(text, position);
    LabPunctuation dot(1, '.');
    if (dot.parse(text, position) != 0)
        return r;
    return matchEvent(text, position);
}

ActionListToken::ActionListToken(int skipBlanks, int multiLine) : EvActToken(skipBlanks, multiLine) {}

int ActionListToken::match(const String& text, unsigned& position) {
    ActionToken action(1, multiLine);
    LabPunctuation comma(1, ',');
    int r;
    do {
        r = action.parse(text, position);
    } while (r == 0 && comma.parse(text, position) == 0);
    return r;
}
