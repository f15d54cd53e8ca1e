// The fixed Windows-1252 character classes and case mapping.
#include "foundation/CharacterClass.h"

#include <gtest/gtest.h>

namespace {

// Checks the class table, then the single tests built on it, then the case mapping. Whole masks
// are compared here, so a surplus class bit fails as surely as a missing one. Characters are
// passed as int, which lets -1 stand apart from the byte 0xFF: it has no class at all.
TEST(CharacterClass, ClassesOfRepresentativeCharacters) {
    struct Case {
        int c;
        unsigned short classes;
    };
    const Case cases[] = {
        {-1, 0},
        {'\0', classControl},
        {'\t', classControl | classSpace | classBlank},
        {'\n', classControl | classSpace},
        {' ', classSpace | classBlank},
        {'!', classPunct},
        {'7', classDigit | classHexDigit},
        {'B', classUpper | classAlpha | classHexDigit},
        {'g', classLower | classAlpha},
        {0x7F, classControl},
        {0x80, classPunct},              // euro sign
        {0x81, classControl},            // unassigned
        {0x8A, classUpper | classAlpha}, // S with caron
        {0x9C, classLower | classAlpha}, // oe ligature
        {0xA0, classSpace | classBlank}, // no-break space
        {0xB2, classDigit | classPunct}, // superscript two
        {0xC9, classUpper | classAlpha}, // E acute
        {0xD7, classPunct},              // multiplication sign
        {0xDF, classLower | classAlpha}, // sharp s
        {0xF7, classPunct},              // division sign
        {0xFF, classLower | classAlpha}, // y diaeresis
    };
    for (const Case& c : cases)
        EXPECT_EQ(localeCharacterClass(c.c), c.classes) << c.c;
}

// The tests answer the class bits left after masking, not 0 or 1, so callers may check only for
// nonzero. 'B' is upper case, a letter and a hex digit, yet isLocaleAlnum gives 0x100 alone.
TEST(CharacterClass, TestsAnswerTheirMaskedBits) {
    EXPECT_EQ(isLocaleAlnum('B'), 0x100);
    EXPECT_EQ(isLocaleAlnum('5'), 0x4);
    EXPECT_EQ(isLocaleGraph('b'), 0x2);
    EXPECT_EQ(isLocalePrint(' '), 0x40);
    EXPECT_FALSE(isLocalePrint('\n'));
    EXPECT_TRUE(isLocaleXdigit('f'));
    EXPECT_FALSE(isLocaleXdigit('g'));
    EXPECT_TRUE(isLocaleSpace(0xA0));
    EXPECT_TRUE(isLocaleAlpha(0xE9));
    EXPECT_TRUE(isLocaleCntrl(0x1F));
    EXPECT_TRUE(isLocalePunct('~'));
    EXPECT_TRUE(isLocaleAscii(127));
    EXPECT_FALSE(isLocaleAscii(128));
    // A plain char holding a byte above 0x7F is read as that byte.
    EXPECT_TRUE(isLocaleUpper(static_cast<char>(0xC0)));
    EXPECT_FALSE(isLocaleUpper(-1));
}

// The distance between the cases is not constant: 32 from 'A' to 'a', 16 from 0x8A to 0x9A and 96
// from 0x9F to 0xFF. Adding or clearing one fixed bit would therefore break some of these pairs.
TEST(CharacterClass, CaseMapping) {
    struct Case {
        int upper;
        int lower;
    };
    const Case pairs[] = {{'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xDE, 0xFE},
                          {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
    for (const Case& p : pairs) {
        EXPECT_EQ(toLocaleLower(p.upper), p.lower) << p.upper;
        EXPECT_EQ(toLocaleUpper(p.lower), p.upper) << p.lower;
    }
    // These must survive both mappings in turn. 0xDF is classed as lower case above but has no
    // upper case partner here, so it has to come back as itself.
    for (int unchanged : {int('1'), int(' '), 0xD7, 0xF7, 0xDF, 0xB5, 0x83})
        EXPECT_EQ(toLocaleUpper(toLocaleLower(unchanged)), unchanged) << unchanged;
    // As a byte, -1 would be 0xFF and come back as 255; it must stay -1.
    EXPECT_EQ(toLocaleLower(-1), -1);
}

} // namespace
