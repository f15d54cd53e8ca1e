// Colours, pens, brushes and fonts: the text forms and their parsers, the
// colour equality decided by its left operand, and the hashes that print
// devices key their caches by.
#include "graphics/Brush.h"
#include "graphics/Color.h"
#include "graphics/FontColor.h"
#include "graphics/FontSpec.h"
#include "graphics/Pen.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A leading # selects the numbers; other text is kept as a name, with the numbers left at 0.
// Missing numbers are 0, and one that cannot be read ends the parse: in "#7#x#9" the 9 is not
// used. Too large a number becomes INT_MAX. The text form writes three numbers or the name.
TEST(Color, TextForms) {
    struct Case {
        const char* text;
        const char* name;
        int red, green, blue;
        const char* textForm;
    };
    const Case cases[] = {
        {"#255#0#128", "", 255, 0, 128, "#255#0#128"},
        {"#1#2", "", 1, 2, 0, "#1#2#0"},
        {"#", "", 0, 0, 0, "#0#0#0"},
        {"#7#x#9", "", 7, 0, 0, "#7#0#0"},
        {"#99999999999#0#0", "", INT_MAX, 0, 0, "#2147483647#0#0"},
        {"red", "red", 0, 0, 0, "red"},
    };
    for (const Case& c : cases) {
        const Color color{String(c.text)};
        EXPECT_STREQ(color.name.chars(), c.name) << c.text;
        EXPECT_EQ(color.red, c.red) << c.text;
        EXPECT_EQ(color.green, c.green) << c.text;
        EXPECT_EQ(color.blue, c.blue) << c.text;
        EXPECT_STREQ(color.text().chars(), c.textForm) << c.text;
    }
}

// The left colour decides: if it has a name, names are compared, otherwise only numbers. That
// makes equality one-sided, and pens inherit this. Both unnamed hashes fit red, green and blue in
// the upper three bytes with their exclusive or in the lowest: 255 ^ 0 ^ 128 = 0x7F, and 1 ^ 2 ^ 3
// = 0. A pen adds its style and twice its width, 3 * 2 = 6, by exclusive or; a brush adds its
// style.
TEST(Color, EqualityAndHashesOfColoursPensAndBrushes) {
    const Color black;
    const Color red{String("red")};
    const Color blue(0, 0, 255);
    struct Case {
        const char* what;
        bool actual;
        bool expected;
    };
    // The comparisons run while the table is built; the loop below only reports them by name.
    const Case cases[] = {
        {"unnamed black == named red (numbers 0)", black == red, true},
        {"named red != unnamed black", red == black, false},
        {"unnamed colours compare numbers", black == blue, false},
        {"named colours compare names", red == Color(String("red")), true},
        {"unnamed hash", Color(255, 0, 128).hash() == static_cast<int32_t>(0xFF00807Fu), true},
        {"unnamed hash, another", Color(1, 2, 3).hash() == 0x01020300, true},
        {"named hash", red.hash() == hashString("red"), true},
        {"pens of widths 0 and 1", Pen(0, 0, blue) == Pen(0, 1, blue), false},
        {"pens of styles 0 and 1", Pen(0, 1, blue) == Pen(1, 1, blue), false},
        {"pens compare colours with their own on the left", Pen(0, 0, black) == Pen(0, 0, red), true},
        {"and not the other way round", Pen(0, 0, red) == Pen(0, 0, black), false},
        {"pen hash", Pen(1, 3, Color(1, 2, 3)).hash() == (0x01020300 ^ 6 ^ 1), true},
        {"equal brushes", Brush(0, blue) == Brush(0, blue), true},
        {"equal brushes hash alike", Brush(0, blue).hash() == Brush(0, blue).hash(), true},
        {"brushes of styles 0 and 1", Brush(0, blue) == Brush(1, blue), false},
        {"brush hash", Brush(5, Color(1, 2, 3)).hash() == (0x01020300 ^ 5), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

// The fields are family, style, size and underline. Style names are matched exactly, case
// included, and any other gives 0, normal. Missing or unreadable numbers are 0, and digits count
// up to the first other character, so "1x" is 1. Writing fills in all four fields, so a short form
// does not come back as it was read.
TEST(FontSpec, ParsesAndWritesTheTextForm) {
    struct Case {
        const char* text;
        const char* family;
        int style, size, underline;
        const char* textForm;
    };
    const Case cases[] = {
        {"Times-bold-12-0", "Times", 1, 12, 0, "Times-bold-12-0"},
        {"Times-heavy-12", "Times", 0, 12, 0, "Times-normal-12-0"},
        {"Times-Bold-12", "Times", 0, 12, 0, "Times-normal-12-0"},
        {"Times--12", "Times", 0, 12, 0, "Times-normal-12-0"},
        {"Courier", "Courier", 0, 0, 0, "Courier-normal-0-0"},
        {"Courier-bold", "Courier", 1, 0, 0, "Courier-bold-0-0"},
        {"Courier-italics-12", "Courier", 2, 12, 0, "Courier-italics-12-0"},
        {"Courier-bold_italics-9-1", "Courier", 3, 9, 1, "Courier-bold_italics-9-1"},
        {"Arial-normal-15-", "Arial", 0, 15, 0, "Arial-normal-15-0"},
        {"Arial-normal-15-1x", "Arial", 0, 15, 1, "Arial-normal-15-1"},
        {"Arial-normal-x", "Arial", 0, 0, 0, "Arial-normal-0-0"},
        {"Arial-bold-99999999999-1", "Arial", 1, INT_MAX, 1, "Arial-bold-2147483647-1"},
        {"Arial-bold-99999999999", "Arial", 1, INT_MAX, 0, "Arial-bold-2147483647-0"},
        // The size is read from its own field only, not on into the next.
        {"Arial-bold--5-1", "Arial", 1, 0, 0, "Arial-bold-0-0"},
        {"", "", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const FontSpec font{String(c.text)};
        EXPECT_STREQ(font.family.chars(), c.family) << c.text;
        EXPECT_EQ(font.style, c.style) << c.text;
        EXPECT_EQ(font.size, c.size) << c.text;
        EXPECT_EQ(font.underline, c.underline) << c.text;
        EXPECT_STREQ(font.text().chars(), c.textForm) << c.text;
    }

    // Without a family nothing is written, not even the separators.
    EXPECT_STREQ(FontSpec().text().chars(), "");
    EXPECT_STREQ(FontSpec("Helvetica", 1, 10, 0).text().chars(), "Helvetica-bold-10-0");
    // A style outside the names reads as the parser reads an unknown name.
    EXPECT_STREQ(FontSpec("times", 7, 12, 0).text().chars(), "times-normal-12-0");
    EXPECT_STREQ(FontSpec("times", -1, 12, 0).text().chars(), "times-normal-12-0");
}

TEST(FontSpec, EqualityAndHash) {
    const FontSpec plain("Times", 1, 12, 0);
    const FontSpec underlined("Times", 1, 12, 1);
    EXPECT_TRUE(plain == FontSpec(String("Times-bold-12-0")));
    EXPECT_FALSE(plain == underlined);
    // The two fonts differ only in underline, so all else cancels and the underline's own share is
    // left, 1 << 3 = 8.
    EXPECT_EQ(plain.hash() ^ underlined.hash(), 1 << 3);
    // Style goes in as it is and the size shifted by two: 1 ^ 48 = 49, combined with the hash of
    // the family.
    EXPECT_EQ(plain.hash(), hashString("Times") ^ 1 ^ (12 << 2));
    EXPECT_FALSE(plain == FontSpec("Times", 1, 10, 0));
    EXPECT_FALSE(plain == FontSpec("Courier", 1, 12, 0));

    const Color white(255, 255, 255);
    const FontColor unnamed(plain, Color(), white);
    const FontColor named(plain, Color(String("black")), white);
    // The font is equal on both sides, so the left colour decides again: the unnamed one compares
    // numbers, all 0, while the named one compares "black" with no name. Swapping the operands
    // changes the result.
    EXPECT_TRUE(unnamed == named);
    EXPECT_FALSE(named == unnamed);
    EXPECT_FALSE(unnamed == FontColor(underlined, Color(), white));
    // The three parts are joined by exclusive or alone, so their order does not count in the hash.
    EXPECT_EQ(unnamed.hash(), Color().hash() ^ plain.hash() ^ white.hash());
}

} // namespace
