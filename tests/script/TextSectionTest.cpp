// Text sections: the character buffer's growth, indentation, columns and
// tabs, saved indentations, and the script class "TextSection".
#include "HostCommandFixture.h"

#include "script/CharBuffer.h"
#include "script/TextSection.h"

#include <string>

namespace {

// Checks how text grows in a buffer and how a section places it in lines and columns, first on the
// C++ classes and then through scripts. The C++ tests append to a new section and compare its
// text, line and column, since indentation, tabs and saved indentations act on all three. textOf
// takes as many characters as the section's length says, so it does not lean on a terminating
// null. The script rows then cover the same behaviour with the words and error numbers of the
// class's methods, and two last tests look at written bytes and at characters outside ASCII.
std::string textOf(TextSection& section) {
    return std::string(section.text(), static_cast<std::size_t>(section.length()));
}

TEST(CharBuffer, GrowsFromTheInlineAreaByDoubling) {
    CharBuffer buffer;
    // The capacities in this test are all 16 short of a power of two: 496 is 512 - 16, and 1008 is
    // 1024 - 16.
    EXPECT_EQ(buffer.capacity(), 496);
    EXPECT_FALSE(buffer.onHeap());
    std::string text(496, 'a');
    // Filling the area to its last character must not move it yet; the next single character does.
    buffer.append(text.data(), 496);
    EXPECT_FALSE(buffer.onHeap());
    buffer.append('b');
    EXPECT_TRUE(buffer.onHeap());
    EXPECT_EQ(buffer.capacity(), 1008);
    EXPECT_EQ(std::string(buffer.start(), 497), text + "b");
    std::string more(1100, 'c');
    // The 1597 characters would fit in 2032, but 1008 + 1100 = 2108 does not, so the capacity
    // doubles once more to 4080.
    buffer.append(more.data(), static_cast<int>(more.size()));
    // Room for n more is counted from the capacity, not from the fill.
    EXPECT_EQ(buffer.capacity(), 4080);
    // By the same count 4080 + 5000 = 9080 is past 8176, which leads to 16368. Reserving changes
    // neither the length nor the characters.
    buffer.reserve(5000);
    EXPECT_EQ(buffer.capacity(), 16368);
    EXPECT_EQ(buffer.length(), 1597);
    EXPECT_EQ(std::string(buffer.start(), 1597), text + "b" + more);
}

TEST(TextSection, StartsEmptyOnLineOneColumnOne) {
    TextSection section;
    EXPECT_EQ(textOf(section), "");
    EXPECT_EQ(section.lineNr(), 1);
    EXPECT_EQ(section.column(), 1);
}

TEST(TextSection, IndentsEveryLineThatGetsCharacters) {
    TextSection section;
    section.setLevel(1);
    // The indentation is four spaces per level, so b stands in column 5 and the column after it is
    // 6.
    section.appendText("a\nb");
    EXPECT_EQ(textOf(section), "    a\n    b");
    EXPECT_EQ(section.lineNr(), 2);
    EXPECT_EQ(section.column(), 6);
    section.appendText("\n\nc\n");
    EXPECT_EQ(textOf(section), "    a\n    b\n\n    c\n");
    EXPECT_EQ(section.lineNr(), 5);
    EXPECT_EQ(section.column(), 5) << "at a line start: where text will begin";
}

// appendText and appendChar have to agree on every step; the input has an empty line, a space
// within a line and a tab right after the indentation, where the two could drift apart.
TEST(TextSection, CharactersAndTextsIndentAlike) {
    TextSection byText;
    TextSection byChar;
    byText.setLevel(2);
    byChar.setLevel(2);
    const std::string input = "x\n\ny z\n\tw";
    byText.appendText(input.c_str(), static_cast<int>(input.size()));
    for (char c : input) {
        byChar.appendChar(c);
    }
    EXPECT_EQ(textOf(byChar), textOf(byText));
    EXPECT_EQ(byChar.column(), byText.column());
    EXPECT_EQ(byChar.lineNr(), byText.lineNr());
}

// From column c with width w a tab leads to (c / w + 1) * w + 1 in whole numbers. With width 8,
// column 7 goes to 9, but column 8 already goes to 17.
TEST(TextSection, TabsMoveToTheNextStopAfterTheColumn) {
    struct {
        int startColumn;
        int width;
        int expected;
    } const cases[] = {{1, 8, 9}, {7, 8, 9}, {8, 8, 17}, {9, 8, 17}, {3, 4, 5}, {4, 4, 9}};
    for (const auto& c : cases) {
        TextSection section;
        section.setTabWidth(c.width);
        EXPECT_EQ(section.advanceColumn("\t", 1, c.startColumn), c.expected)
            << c.startColumn << " width " << c.width;
    }
    TextSection section;
    section.appendText("1234567");
    EXPECT_EQ(section.column(), 8);
    section.appendChar('\t');
    EXPECT_EQ(section.column(), 17);
}

// The 200 lines of 9 characters make 1800, well past the 496 a CharBuffer holds inline, so text
// written early has to survive the moves.
TEST(TextSection, LongTextsMoveToTheHeapWhole) {
    TextSection section;
    section.setLevel(1);
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        section.appendText("line\n");
        expected += "    line\n";
    }
    EXPECT_EQ(textOf(section), expected);
    EXPECT_EQ(section.lineNr(), 201);
}

// Column n means n - 1 columns of prefix, made of whole units as long as they fit and then of
// spaces. A tab reaches column 9, so column 12 takes a tab and three spaces, while column 5 takes
// four spaces because a tab would overshoot.
TEST(TextSection, PushIndentReachesTheColumnExactly) {
    struct {
        const char* unit;
        int column;
        const char* prefix;
    } const cases[] = {
        {"    ", 7, "      "}, {"    ", 9, "        "}, {"    ", 1, ""},          {"\t", 9, "\t"},
        {"\t", 12, "\t   "},   {"\t", 5, "    "},       {"  \t", 13, "  \t    "},
    };
    for (const auto& c : cases) {
        TextSection section;
        section.setIndentUnit(c.unit);
        ASSERT_EQ(section.pushIndent(c.column), 0);
        section.appendText("x");
        EXPECT_EQ(textOf(section), std::string(c.prefix) + "x") << c.unit << " " << c.column;
        EXPECT_EQ(section.column(), c.column + 1);
        // The pushed prefix takes the place of the level's indentation, so the level counts from 0
        // again.
        EXPECT_EQ(section.level(), 0);
    }
}

TEST(TextSection, PopIndentBringsBackTheSavedIndentation) {
    TextSection section;
    section.setLevel(1);
    // With nothing saved, popIndent reports -1 and leaves level 1 in force, as the last lines of
    // the test rely on.
    EXPECT_EQ(section.popIndent(), -1);
    // Column 7 is absolute: the lines get six spaces in all, not six on top of the level's four.
    ASSERT_EQ(section.pushIndent(7), 0);
    section.appendText("a\nb\n");
    ASSERT_EQ(section.popIndent(), 0);
    section.appendText("c");
    EXPECT_EQ(textOf(section), "      a\n      b\n    c");
    EXPECT_EQ(section.level(), 1);
}

TEST(TextSection, PushIndentLeftOfThePrefixIsRefused) {
    TextSection section;
    ASSERT_EQ(section.pushIndent(9), 0);
    // A pushed indentation may stay at the current column but not go left of it, and a refusal
    // leaves the section usable for the next push.
    EXPECT_EQ(section.pushIndent(8), -1);
    EXPECT_EQ(section.pushIndent(9), 0);
}

// Repeating an empty unit would never come nearer to the column, so spaces alone have to fill it.
// Scripts cannot get here, as indentString refuses an empty word with 210050.
TEST(TextSection, AnEmptyUnitStillReachesTheColumn) {
    TextSection section;
    section.setIndentUnit("");
    ASSERT_EQ(section.pushIndent(4), 0);
    section.appendText("x");
    EXPECT_EQ(textOf(section), "   x");
}

class TextSectionCases : public HostCaseTest {};
TEST_P(TextSectionCases, Behave) {
    runCase();
}

const char* const fresh = "set t [TextSection new]";

// A sign standing as its own word moves the level, while a sign joined to the number sets it: "-
// 2" from 3 gives 1. A negative level is kept but indents nothing. pushIndent without a column
// takes the current one, so after abc it is column 4 and d gets three spaces. appendSect indents a
// text only where a line starts, hence "linesinner", and what it appended before a wrong argument
// stays.
const ScriptCase textSectionCases[] = {
    {fresh, "list [$t lineNr] [$t columnNr] [$t contents]", "1 1 {}", 0},
    {fresh, "$t indent 1; $t append a\\nb; list [$t contents] [$t lineNr] [$t columnNr]",
     "{    a\n    b} 2 6", 0},
    {fresh, "$t append a b c; $t contents", "abc", 0},
    {fresh, "$t append a\\n\\nb; $t indent 1; $t contents", "a\n\nb", 0},
    // indent
    {fresh, "$t indent", "0", 0},
    {fresh, "$t indent +; $t indent", "1", 0},
    {fresh, "$t indent 3; $t indent - 2; $t indent", "1", 0},
    {fresh, "$t indent - 2; $t indent", "-2", 0},
    {fresh, "$t indent - 2; $t append x; $t contents", "x", 0},
    {fresh, "$t indent + 2; $t indent", "2", 0},
    // Raising or lowering stops at the ends of the level's range.
    {fresh, "$t indent 2147483647; $t indent +; $t indent", "2147483647", 0},
    {fresh, "$t indent -2147483648; $t indent - 1; $t indent", "-2147483648", 0},
    {fresh, "$t indent 3 ..; list [$t indent] [$t indentString]", "3 ..", 0},
    {fresh, "$t indent 1 .. ignored; $t append x; $t contents", "..x", 0},
    {fresh, "$t indent + 1 .. ignored", "", 210007},
    {fresh, "$t indent many", "", 210048},
    {fresh, "$t indent 1 {}", "", 210050},
    {fresh, "$t indent 1 a b c", "", 210007},
    // indentString, tabWidth
    {fresh, "$t indentString", "    ", 0},
    {fresh, "$t indentString \\t; $t indent 1; $t append x; list [$t contents] [$t columnNr]",
     "{\tx} 10", 0},
    {fresh, "$t indentString {}", "", 210050},
    {fresh, "catch {$t indentString {}}; $t indentString", "    ", 0},
    {fresh, "$t indentString a b", "", 210007},
    {fresh, "$t tabWidth", "8", 0},
    {fresh, "$t tabWidth 4; $t append \\t; list [$t tabWidth] [$t columnNr]", "4 5", 0},
    {fresh, "$t tabWidth 0", "", 210053},
    {fresh, "$t tabWidth -1", "", 210053},
    // The tab stop after a column may lie past the largest column there is.
    {fresh, "$t tabWidth 2147483647; $t append a\\t; $t columnNr", "2147483647", 0},
    {fresh,
     "$t tabWidth 2147483647; $t indentString \\t; $t pushIndent 2147483647; $t append x; "
     "list [$t contents] [$t columnNr]",
     "{\tx} 2147483647", 0},
    {fresh, "$t tabWidth wide", "", 210048},
    // pushIndent and popIndent
    {fresh, "$t pushIndent 7; $t append a\\nb; $t popIndent; $t append \\nc; $t contents",
     "      a\n      b\nc", 0},
    {fresh, "$t append abc; $t pushIndent; $t append \\nd; $t contents", "abc\n   d", 0},
    {fresh, "$t pushIndent 9; $t pushIndent 5", "", 210008},
    {fresh, "$t pushIndent x", "", 210048},
    {fresh, "$t popIndent", "", 210009},
    {fresh, "$t pushIndent 1 2", "", 210007},
    // appendSect
    {"set t [TextSection new]; set u [TextSection new]; $u append inner\\nlines",
     "$t indent 1; $t appendSect $u $u; $t contents", "    inner\n    linesinner\n    lines", 0},
    {fresh, "$t append x; $t appendSect $t; $t contents", "xx", 0},
    {"set t [TextSection new]; set u [TextSection new]; $u append u; set l [List new]",
     "$t appendSect $u $l", "", 210037},
    {"set t [TextSection new]; set u [TextSection new]; $u append u; set l [List new]",
     "catch {$t appendSect $u $l $u}; $t contents", "u", 0},
    {fresh, "$t appendSect nothing", "", 210036},
    {fresh, "$t appendSect", "", 210007},
    // word counts of the others
    {fresh, "$t append", "", 210007},
    {fresh, "$t lineNr x", "", 210007},
    {fresh, "$t columnNr x", "", 210007},
    {fresh, "$t contents x", "", 210007},
    {fresh, "$t write", "", 210007},
    {fresh, "$t popIndent x", "", 210007},
    {fresh, "$t tabWidth 1 2", "", 210007},
    // the class
    {"", "TextSection new extra", "", 210049},
    {fresh, "list [$t isA GCObject] [$t objType]", "1 TextSection", 0},
};

INSTANTIATE_TEST_SUITE_P(HostCommands, TextSectionCases, ::testing::ValuesIn(textSectionCases));

class TextSectionClassTest : public HostCommandTest {};

// Writing twice to one channel shows that nothing is added at the end: the second text starts
// right behind the first b.
TEST_F(TextSectionClassTest, WriteSendsTheTextWithoutALineFeed) {
    ok("set t [TextSection new]; $t indent 1; $t append a\\nb");
    ok("set f [open $dir/out w]; $t write $f; $t write $f; close $f");
    EXPECT_EQ(readWholeFile(tree() / "out"), "    a\n    b    a\n    b");
    // Tcl's own failure to find the channel comes back under the number 210048, with Tcl's message
    // after the prefix.
    EXPECT_EQ(failure("$t write nochannel"), 210048);
    EXPECT_EQ(errorTexts().front(), "Tcl error: can not find channel named \"nochannel\"");
}

TEST_F(TextSectionClassTest, TheTextKeepsItsBytes) {
    ok("set t [TextSection new]; $t append \"caf\\u00e9 \\u20ac\"");
    EXPECT_EQ(ok("$t contents"), "caf\xc3\xa9 \xe2\x82\xac");
    // The six characters take nine bytes in UTF-8, so counting bytes would give column 10.
    EXPECT_EQ(ok("$t columnNr"), "7") << "one column per character";
}

} // namespace
