// The fixed Windows-1252 classification table and case mapping.
//
// The classes are those Windows reports for the code page (character type 1):
// ASCII as in the C locale; in the upper half the accented letters, the
// ligatures and the letters with caron are letters, the superscript digits
// count as digits (and punctuation), the no-break space is a blank, and the
// five unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are control characters.
#include "foundation/CharacterClass.h"

#include <array>

namespace {

constexpr unsigned short upperLetter = classUpper | classAlpha;
constexpr unsigned short lowerLetter = classLower | classAlpha;

constexpr std::array<unsigned short, 256> buildTable() {
    std::array<unsigned short, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = classControl;
    t['\t'] = classControl | classSpace | classBlank;
    for (int c = '\n'; c <= '\r'; ++c)
        t[c] = classControl | classSpace;
    t[' '] = classSpace | classBlank;
    for (int c = 0x21; c < 0x7F; ++c)
        t[c] = classPunct;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = classDigit | classHexDigit;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = upperLetter | (c <= 'F' ? classHexDigit : 0);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = lowerLetter | (c <= 'f' ? classHexDigit : 0);
    t[0x7F] = classControl;

    for (int c = 0x80; c < 0x100; ++c)
        t[c] = classPunct;
    for (int c : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        t[c] = classControl;
    for (int c : {0x8A, 0x8C, 0x8E, 0x9F})
        t[c] = upperLetter;
    for (int c : {0x83, 0x9A, 0x9C, 0x9E, 0xAA, 0xB5, 0xBA})
        t[c] = lowerLetter;
    t[0xA0] = classSpace | classBlank;
    for (int c : {0xB2, 0xB3, 0xB9})
        t[c] = classDigit | classPunct;
    for (int c = 0xC0; c <= 0xDE; ++c)
        t[c] = upperLetter;
    t[0xD7] = classPunct;
    for (int c = 0xDF; c <= 0xFF; ++c)
        t[c] = lowerLetter;
    t[0xF7] = classPunct;
    return t;
}

constexpr std::array<unsigned short, 256> classTable = buildTable();

// Upper-case letters and their lower-case partners outside the runs that
// differ by 0x20.
constexpr int caronPairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

int asByte(int c) {
    return c & 0xFF;
}

} // namespace

unsigned short localeCharacterClass(int c) {
    if (c == -1)
        return 0;
    return classTable[asByte(c)];
}

int toLocaleLower(int c) {
    if (c == -1)
        return -1;
    c = asByte(c);
    if (!(classTable[c] & classUpper))
        return c;
    for (const auto& pair : caronPairs)
        if (pair[0] == c)
            return pair[1];
    return c + 0x20;
}

int toLocaleUpper(int c) {
    if (c == -1)
        return -1;
    c = asByte(c);
    if (!(classTable[c] & classLower))
        return c;
    for (const auto& pair : caronPairs)
        if (pair[1] == c)
            return pair[0];
    // Lower-case letters with no upper-case form in the code page.
    if (c == 0x83 || c == 0xAA || c == 0xB5 || c == 0xBA || c == 0xDF)
        return c;
    return c - 0x20;
}
