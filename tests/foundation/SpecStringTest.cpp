// Field strings and the white-space and character utilities.
#include "foundation/SpecString.h"
#include "foundation/StringUtilities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The field settings are process-wide: every case starts from the initial
// ones and leaves them so.
class Fields : public testing::Test {
protected:
    void SetUp() override { restoreDefaults(); }
    void TearDown() override { restoreDefaults(); }
    // A throwaway object is enough to reset the settings, because what its setters change outlives
    // it.
    static void restoreDefaults() {
        SpecString settings;
        settings.setSeparator('|');
        settings.setQuote(' ');
    }
};

TEST_F(Fields, CountsAndReadsFields) {
    SpecString record(String("a|b||c"));
    // Three separators make four fields, and the two adjacent ones enclose an empty field.
    EXPECT_EQ(record.fieldCount(), 4);
    EXPECT_STREQ(record.field(0).chars(), "a");
    EXPECT_STREQ(record.field(2).chars(), "");
    EXPECT_STREQ(record.field(3).chars(), "c");
    // An index outside the record gives empty text, just as an empty field does; a caller who must
    // tell them apart has to ask `fieldCount`.
    EXPECT_STREQ(record.field(4).chars(), "");
    EXPECT_STREQ(record.field(-1).chars(), "");
    EXPECT_EQ(SpecString().fieldCount(), 1);
    EXPECT_EQ(SpecString(String("")).fieldCount(), 1);
    EXPECT_EQ(SpecString(String("|")).fieldCount(), 2);
}

TEST_F(Fields, LocateField) {
    // The results are the positions of the separators around the field, so its text runs from
    // start + 1 to end - 1. The text's edges count as separators: field 0 starts at -1, and the
    // last field ends at 8, the length.
    SpecString record(String("ab|c|def"));
    int start = 0, end = 0;
    ASSERT_TRUE(record.locateField(0, start, end));
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, 2);
    ASSERT_TRUE(record.locateField(1, start, end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    ASSERT_TRUE(record.locateField(2, start, end));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 8);
    EXPECT_FALSE(record.locateField(3, start, end));
    EXPECT_FALSE(record.locateField(-1, start, end));
}

TEST_F(Fields, NumbersInFields) {
    // Reading stops at the first character that does not belong to the number, so "-7x" gives -7.
    // No leading number, an empty field and a missing field all give 0, which is therefore no sign
    // of failure.
    SpecString record(String("12|-7x|x9|"));
    EXPECT_EQ(record.fieldAsInt(0), 12);
    EXPECT_EQ(record.fieldAsInt(1), -7);
    EXPECT_EQ(record.fieldAsInt(2), 0);
    EXPECT_EQ(record.fieldAsInt(3), 0);
    EXPECT_EQ(record.fieldAsInt(9), 0);
}

TEST_F(Fields, BlankSeparatorWithQuotes) {
    SpecString record(String("a \"b c\" d"));
    // The record was built while '|' was the separator, yet its count follows the new settings.
    record.setSeparator(' ');
    record.setQuote('"');
    EXPECT_EQ(record.fieldCount(), 3);
    EXPECT_STREQ(record.field(1).chars(), "\"b c\"");
    EXPECT_STREQ(record.field(2).chars(), "d");
    // Position 6 is the closing quote. The search backwards passes over the quoted blank at 4 and
    // stops at the one at 1.
    EXPECT_EQ(record.previousSeparator(6), 1);
}

TEST_F(Fields, TabSeparatesWhenTheSeparatorIsBlank) {
    SpecString record(String("a\tb"));
    EXPECT_EQ(record.fieldCount(), 1);
    // With a blank as separator a tab separates as well; under '|' it was plain text.
    record.setSeparator(' ');
    EXPECT_EQ(record.fieldCount(), 2);
    EXPECT_STREQ(record.field(1).chars(), "b");
    // The blank set through `record` applies to this new object too.
    SpecString mixed(String("a b\tc"));
    EXPECT_EQ(mixed.fieldCount(), 3);
}

struct SetCase {
    const char* text;
    int n;
    const char* value;
    const char* result;
};

TEST_F(Fields, SetFieldReplacesOneField) {
    const SetCase cases[] = {
        {"a|b|c", 1, "xy", "a|xy|c"}, {"a|b|c", 0, "xy", "xy|b|c"}, {"a|b|c", 2, "xy", "a|b|xy"},
        {"a||c", 1, "m", "a|m|c"},    {"a|b|c", 1, "", "a||c"},     {"one", 0, "two", "two"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " field " << c.n);
        SpecString record{String(c.text)};
        const int count = record.fieldCount();
        EXPECT_EQ(record.setField(c.n, String(c.value)), 0);
        EXPECT_STREQ(record.chars(), c.result);
        // The number of fields stays the same even when the new value is empty.
        EXPECT_EQ(record.fieldCount(), count);
    }
}

TEST_F(Fields, SetFieldKeepsTheDeclaredWidth) {
    SpecString record(String("a|b|c"));
    // The value itself contains a separator. The text now reads like four fields, but the record
    // keeps its width of 3.
    EXPECT_EQ(record.setField(1, String("x|y")), 0);
    EXPECT_STREQ(record.chars(), "a|x|y|c");
    EXPECT_EQ(record.fieldCount(), 3);
    EXPECT_EQ(record.setField(0, 42), 0);
    EXPECT_STREQ(record.chars(), "42|x|y|c");
}

TEST_F(Fields, SetFieldAddsMissingSeparators) {
    SpecString record(String("a|b|c"));
    // Assigning through the `String` base changes the text but not the width of 3, which leaves
    // two separators missing.
    static_cast<String&>(record) = "a";
    // Field 2 is within the width, so the call first adds the missing separators: "a" becomes
    // "a||" and then "a||z".
    EXPECT_EQ(record.setField(2, String("z")), 0);
    EXPECT_STREQ(record.chars(), "a||z");
}

TEST_F(Fields, SetFieldBeyondTheCountIsRefused) {
    SpecString record(String("a|b"));
    // With a width of 2 the valid indexes are 0 and 1. A refused call returns -1 and changes
    // neither text nor width.
    EXPECT_EQ(record.setField(2, String("x")), -1);
    EXPECT_EQ(record.setField(-1, String("x")), -1);
    EXPECT_STREQ(record.chars(), "a|b");
    EXPECT_EQ(record.fieldCount(), 2);
}

TEST_F(Fields, EqualityNeedsEqualCountsAndTexts) {
    SpecString a(String("a|b"));
    SpecString b(String("a|b"));
    EXPECT_TRUE(a == b);
    b.setField(1, String("b|c"));
    EXPECT_FALSE(a == b);
    SpecString c(String("a|b|c"));
    EXPECT_FALSE(b == c); // same text, different declared width
}

TEST(StringUtilities, RemoveWhitespace) {
    const String spaced("a b c");
    // The limit counts the characters kept, not those read: two characters of input would give
    // just "a". A negative limit means none.
    EXPECT_STREQ(removeWhitespace(spaced, 2).chars(), "ab");
    EXPECT_STREQ(removeWhitespace(spaced, -1).chars(), "abc");
    EXPECT_STREQ(removeWhitespace(String(" \t\n")).chars(), "");
    const String plain("abc");
    // With nothing to remove, the result shares the argument's buffer instead of holding a copy.
    EXPECT_EQ(removeWhitespace(plain).buffer(), plain.buffer());
    EXPECT_STREQ(removeWhitespace(plain, 2).chars(), "ab");
}

TEST(StringUtilities, CountOuterWhitespace) {
    // Text of white space alone counts as leading, with 0 trailing, so the two numbers never add
    // up to more than the length.
    const std::tuple<const char*, int, int> cases[] = {
        {"   ", 3, 0}, {"  x ", 2, 1}, {"x", 0, 0}, {"", 0, 0}, {"\tx y\n\n", 1, 2},
    };
    for (const auto& [text, leading, trailing] : cases) {
        SCOPED_TRACE(text);
        // The -1 shows that both outputs are set, even when the count is 0.
        int l = -1, t = -1;
        countOuterWhitespace(String(text), l, t);
        EXPECT_EQ(l, leading);
        EXPECT_EQ(t, trailing);
    }
}

TEST(StringUtilities, Trim) {
    const String text("  x ");
    EXPECT_STREQ(trim(text, true, true).chars(), "x");
    EXPECT_STREQ(trim(text, true, false).chars(), "x ");
    EXPECT_STREQ(trim(text, false, true).chars(), "  x");
    // When there is nothing to trim, or nothing is asked for, the argument's own buffer comes
    // back.
    EXPECT_EQ(trim(text, false, false).buffer(), text.buffer());
    const String tight("x");
    EXPECT_EQ(trim(tight, true, true).buffer(), tight.buffer());
    // All white space is both leading and trailing.
    EXPECT_STREQ(trim(String("   "), false, true).chars(), "");
}

TEST(StringUtilities, ReplaceCharacters) {
    // The second argument is a set of single characters, not a sequence: "/\\" does not occur as a
    // whole in the text, yet both characters are replaced.
    EXPECT_STREQ(replaceCharacters(String("a/b\\c"), String("/\\"), '_').chars(), "a_b_c");
    const String name("keep");
    EXPECT_STREQ(replaceCharacters(name, String("xyz"), '_').chars(), "keep");
}

} // namespace
