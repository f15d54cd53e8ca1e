// The type-text parse: see LangTabObject.h. The two brackets of a group need
// not be of one kind ("string(10]" reads as "string[10]"), and only one group
// is allowed: two indices are written "m[3,4]", never "m[3][4]".
#include "custom/LangTabObject.h"

#include "foundation/CharacterClass.h"

#include <climits>
#include <cstring>

namespace {

bool isBlank(char c) {
    return isLocaleSpace(static_cast<unsigned char>(c)) != 0;
}

// An index is written in decimal digits. The character table counts the
// superscripts as digits too, but they have no decimal value.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The position of the first character of set in text, or -1.
int firstOf(const char* text, const char* set) {
    const size_t at = std::strcspn(text, set);
    return text[at] != '\0' ? static_cast<int>(at) : -1;
}

// The decimal number of the digits that start at text[at], leaving at on the
// first other character. A number too large for an int reads as the largest
// int, which no index range admits up to and which the range check reports.
int readNumber(const char* text, int& at) {
    long long value = 0;
    for (; isDigit(text[at]); ++at)
        if (value <= INT_MAX)
            value = value * 10 + (text[at] - '0');
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace

LangTabObject::LangTabObject(const String& text) : text(text) {
    parse();
}

void LangTabObject::parse() {
    const char* chars = text.chars();
    int begin = 0;
    int end = static_cast<int>(text.length());
    while (begin < end && isBlank(chars[begin]))
        ++begin;
    while (end > begin && isBlank(chars[end - 1]))
        --end;
    trimmedText = String(chars + begin, end - begin);
    if (end == begin)
        return;
    const char* trimmed = trimmedText.chars();
    const int length = end - begin;
    const int open = firstOf(trimmed, "([{");
    const int close = firstOf(trimmed, ")]}");
    if (open < 0 && close < 0) {
        baseName = trimmedText;
        valid = 1;
        return;
    }
    if (open < 0 || close < 0 || open > close)
        return;
    isArray = 1;
    baseName = String(trimmed, open);
    const char* group = trimmed + open;
    if (std::strcmp(group, "[]") == 0 || std::strcmp(group, "[][]") == 0) {
        valid = 1;
        return;
    }
    if (close != length - 1 || !isDigit(trimmed[open + 1]))
        return;
    int at = open + 1;
    index1 = readNumber(trimmed, at);
    nrIndices = 1;
    if (trimmed[at] == ',') {
        ++at;
        if (!isDigit(trimmed[at]))
            return;
        index2 = readNumber(trimmed, at);
        nrIndices = 2;
    }
    if (at != close)
        return;
    valid = 1;
}
