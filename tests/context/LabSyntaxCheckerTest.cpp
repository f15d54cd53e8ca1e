// Label syntax patterns: reading the count and the two sets, bad patterns, and
// checking words with blanks, separators and the enforced maximum.
#include "context/LabSyntaxChecker.h"
#include "context/K5SyntaxChecker.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The characters refused whatever a pattern allows, given as the third constructor argument.
constexpr const char* specials = ",/";
// These two names stand for the last argument of the checks, which says whether maxLength is
// applied.
constexpr bool enforced = true;
constexpr bool unenforced = false;

// lengthLimit keeps the count as read, while maxLength is the enforced maximum: 0 becomes 79 and
// 200 is cut to 79, but lengthLimit stays 200. Counts too large for an int stop at INT_MAX or
// INT_MIN.
TEST(LabSyntaxChecker, ReadsTheCount) {
    struct {
        const char* pattern;
        int maxLength;
        int lengthLimit;
    } cases[] = {
        {"0:[][]", 79, 0},
        {"3:[][]", 3, 3},
        {"200:[][]", 79, 200},
        {"-2:[][]", -2, -2},
        {" +3x:[][]", 3, 3},
        {"x:[][]", 79, 0},
        {":[][]", 79, 0},
        // At most twenty characters before the colon.
        {"00000000000000000003:[][]", 3, 3},
        {"000000000000000000003:[][]", 0, -1},
        {"99999999999999999999:[][]", 79, INT_MAX},
        {"-9999999999999999999:[][]", INT_MIN, INT_MIN},
        // No colon, something after the second set, a set missing.
        {"[a-z][a-z]", 0, -1},
        {"", 0, -1},
        {"0:[][]x", 0, -1},
        {"0:[a-z]", 0, 0},
        {"0:", 0, 0},
    };
    for (const auto& c : cases) {
        // A size of 80 gives the 79 seen in the table as the highest maxLength.
        LabSyntaxChecker checker(c.pattern, 80, specials);
        EXPECT_EQ(checker.maxLength, c.maxLength) << c.pattern;
        EXPECT_EQ(checker.lengthLimit, c.lengthLimit) << c.pattern;
        // A maxLength of 0 is the mark of a bad pattern, and validateSpec() must agree. A negative
        // count such as -2 is therefore not bad, and lengthLimit alone does not tell: "0:[a-z]" is
        // bad with a limit of 0.
        EXPECT_EQ(checker.isBad(), c.maxLength == 0) << c.pattern;
        EXPECT_EQ(K5SyntaxChecker::validateSpec(c.pattern), c.maxLength == 0 ? -1 : 0) << c.pattern;
    }
}

TEST(LabSyntaxChecker, ReadsTheSets) {
    // "[W-]]" runs from "W" to "]" and takes in "[" and the backslash on the way. With the escape
    // in "[a-\]]" the range ends at "]", which lies below "a", so it is reversed and adds nothing.
    struct {
        const char* set;
        std::string allowed;
    } cases[] = {
        {"[\\]]", "]"},
        {"[a\\-z]", "-az"},
        {"[-+0-9]", "+-0123456789"},
        {"[a-c\\]]", "]abc"},
        // A range of byte values; a reversed one adds nothing.
        {"[\xFD-\xFF]", "\xFD\xFE\xFF"},
        {"[z-a]", ""},
        // The "]" ending a range does not close the set.
        {"[W-]]", "WXYZ[\\]"},
        {"[a-\\]]", ""},
        // The opening character is not looked at.
        {"(ab]", "ab"},
    };
    for (const auto& c : cases) {
        // The set under test comes first and no specials are given, so the result at position 0
        // depends on that set alone.
        LabSyntaxChecker checker(std::string("0:").append(c.set).append("[]").c_str(), 80, "");
        std::string allowed;
        // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach
        // 256. Codes are tried in rising order, so the expected texts are sorted by byte value.
        for (int code = 0; code < 256; ++code)
            if (checker.checkChar(static_cast<unsigned char>(code), 0, unenforced) == 0)
                allowed += static_cast<char>(code);
        // "[z-a]" allows nothing, unlike the empty "[]", with which the pattern "0:[][]" accepts
        // "Order_Item" in the table of words.
        EXPECT_EQ(allowed, c.allowed) << c.set;
        EXPECT_FALSE(checker.isBad()) << c.set;
    }
}

TEST(LabSyntaxChecker, ASpecEndingInsideASetReadsNoFurther) {
    // A range without its upper end adds nothing.
    struct {
        // "0:[a\" and "0:[ab" have already taken the "a" when the text ends. In "0:[a-" the "a" is
        // only the start of an unfinished range and is dropped.
        const char* pattern;
        bool allowsA;
    } cases[] = {
        {"0:[a\\", true}, {"0:[ab", true}, {"0:[a-", false}, {"0:[a-\\", false}, {"0:[", false},
    };
    for (const auto& c : cases) {
        LabSyntaxChecker checker(c.pattern, 80, specials);
        EXPECT_TRUE(checker.isBad()) << c.pattern;
        EXPECT_EQ(checker.checkChar('a', 0, unenforced), c.allowsA ? 0 : -1) << c.pattern;
        // The zero byte that ends the pattern must not become a member of the set. At position 1
        // even "a" fails, because no second set was read.
        EXPECT_EQ(checker.checkChar('\0', 0, unenforced), -1) << c.pattern;
        EXPECT_EQ(checker.checkChar('a', 1, unenforced), -1) << c.pattern;
    }
}

// Blanks do not count: "A b c" has five characters but fits a limit of 3, and the byte A0 is
// skipped like a tab. With a separator each word starts again at the first set, and an empty word
// passes.
TEST(LabSyntaxChecker, ChecksWords) {
    const std::string letters79(79, 'q');
    const std::string letters80(80, 'q');
    struct {
        const char* pattern;
        const char* specials;
        std::string text;
        char separator; // 0: the whole text is one word
        bool enforce;
        int expected;
    } cases[] = {
        {"0:[][]", ",/$:=(){}", "Order_Item", 0, unenforced, 0},
        {"0:[][]", ",/$:=(){}", "a(b)", 0, unenforced, -1},
        {"0:[][]", ",/$:=(){}", "x,y", 0, unenforced, -1},
        {"0:[][]", ",/$:=(){}", "x,y", ',', enforced, 0},
        {"0:[][]", ",/$:=(){}", "x,y/z", ',', enforced, -1},
        {"3:[A-Z][a-z0-9]", specials, "Abc", 0, unenforced, 0},
        {"3:[A-Z][a-z0-9]", specials, "Abcd", 0, unenforced, -1},
        {"3:[A-Z][a-z0-9]", specials, "abc", 0, unenforced, -1},
        {"3:[A-Z][a-z0-9]", specials, "A b c", 0, unenforced, 0},
        {"3:[A-Z][a-z0-9]", specials, "\tA\r\nb\xA0", 0, unenforced, 0},
        {"3:[A-Z][a-z0-9]", specials, "Ab1, Cd", ',', enforced, 0},
        {"3:[A-Z][a-z0-9]", specials, "Ab1,cd", ',', enforced, -1},
        {"3:[A-Z][a-z0-9]", specials, "Ab1,,Cd", ',', enforced, 0},
        {"0:[a-z][a-z]", specials, letters79, 0, enforced, 0},
        {"0:[a-z][a-z]", specials, letters80, 0, enforced, -1},
        {"0:[a-z][a-z]", specials, letters79, 0, unenforced, 0},
        {"0:[a-z][a-z]", specials, letters80, 0, unenforced, 0},
        {"0:[a-z][a-z]", specials, letters79 + "," + letters79, ',', enforced, 0},
        {"5:[][]", specials, "abcde", 0, enforced, 0},
        {"5:[][]", specials, "abcdef", 0, enforced, -1},
        {"99999999999999999999:[][]", specials, letters80, 0, unenforced, 0},
        {"99999999999999999999:[][]", specials, letters80, 0, enforced, -1},
        // Bad patterns reject every non-blank character but pass blank texts.
        {"[a-z][a-z]", specials, "a", 0, unenforced, -1},
        {"[a-z][a-z]", specials, "", 0, unenforced, 0},
        {"[a-z][a-z]", specials, " \t", 0, unenforced, 0},
        {"0:[][]x", specials, "a", 0, unenforced, -1},
        {"0:[][]x", specials, ",,", ',', enforced, 0},
        // A missing second set: the count 0 still lets the first set work
        // when the maximum is not enforced.
        {"0:[a-z]", specials, "a", 0, unenforced, 0},
        {"0:[a-z]", specials, "ab", 0, unenforced, -1},
        {"0:[a-z]", specials, "a", 0, enforced, -1},
        {"-2:[][]", specials, "a", 0, unenforced, -1},
        {"-2:[][]", specials, "", 0, unenforced, 0},
        // The specials go whatever the sets say.
        {"0:[,a][,a]", specials, "a,a", 0, unenforced, -1},
        {"0:[][]", specials, "a/b", 0, unenforced, -1},
    };
    for (const auto& c : cases) {
        LabSyntaxChecker checker(c.pattern, 80, c.specials);
        // Without a separator the overload for a single word is used, where a comma is an ordinary
        // character and falls to the specials.
        const int result = c.separator ? checker.check(c.text.c_str(), c.separator, c.enforce)
                                       : checker.check(c.text.c_str(), c.enforce);
        EXPECT_EQ(result, c.expected) << c.pattern << " \"" << c.text << "\"";
    }
    // A negative count leaves the pattern valid although it lets no character through, as the rows
    // with -2 show.
    EXPECT_FALSE(LabSyntaxChecker("-2:[][]", 80, specials).isBad());
}

TEST(LabSyntaxChecker, ACopyHasSetsOfItsOwn) {
    auto* original = new LabSyntaxChecker("2:[A-Z][a-z]", 80, specials);
    LabSyntaxChecker copy(*original);
    // The original goes before the copy is first used; if the two shared their sets, the checks
    // below would read released memory.
    delete original;
    EXPECT_EQ(copy.check("Ab", enforced), 0);
    // The third character exceeds the count of 2; in the next check the small first letter is
    // refused by the first set.
    EXPECT_EQ(copy.check("Abc", enforced), -1);
    EXPECT_EQ(copy.check("ab", enforced), -1);
    EXPECT_EQ(copy.maxLength, 2);
    EXPECT_EQ(copy.lengthLimit, 2);
}

} // namespace
