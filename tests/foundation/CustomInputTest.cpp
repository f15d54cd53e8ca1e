// The record-file reader: fields, blanks, escapes, comments, typed fields and
// the record errors with their field, line and column.
#include "MessageTestSupport.h"

#include "foundation/CustomInput.h"
#include "foundation/CustomInputFile.h"
#include "platform/FileDescriptor.h"

#include <sstream>

namespace {

// A reader over text in memory.
class Reader {
public:
    explicit Reader(const std::string& text) : buffer(text), in(&buffer) {}

    // Declared before `in`, because members are built in this order and `in` is given the buffer's
    // address.
    std::stringbuf buffer;
    CustomInput in;
};

// The first of the two messages a bad record posts. Fields and lines count from 1 but columns from
// 0: in "7|text|extra" the third field starts at column 7.
Posted recordError(int field, int line, int column) {
    return {ERROR, 11006,
            "Error in field " + std::to_string(field) + " at line " + std::to_string(line) +
                ", column " + std::to_string(column) + "."};
}

// The second message, which names the reason. Its text is taken from the message number, so the
// tests do not repeat the wording.
Posted error(int number) {
    return {ERROR, number, Message(ERROR, number).text().chars()};
}

using CustomInputTest = HandlerTest;

TEST_F(CustomInputTest, BlanksAroundFieldsAreDroppedAndInsideKept) {
    Reader r("  7 |  Duplicate   entry  \\| here  # note\n");
    int number = 0;
    String text;
    // The escaped bar belongs to the text instead of ending the field, and the blanks before the
    // comment go with it.
    r.in >> number >> text >> CustomInput::endRecord;
    EXPECT_EQ(number, 7);
    EXPECT_STREQ(text.chars(), "Duplicate   entry  | here");
    EXPECT_FALSE(r.in.fail());
    EXPECT_TRUE(r.in.eof());
    EXPECT_TRUE(posted().empty());
}

TEST_F(CustomInputTest, FieldsLeftUnreadFailTheRecordAtTheFirstOfThem) {
    Reader r("7|text|extra\n");
    int number = 0;
    String text;
    r.in >> number >> text;
    EXPECT_FALSE(r.in.fail());
    // Leftover fields are noticed only here; reading fewer fields than the record has is no error
    // in itself.
    r.in >> CustomInput::endRecord;
    EXPECT_TRUE(r.in.fail());
    EXPECT_EQ(posted(), (std::vector<Posted>{recordError(3, 1, 7), error(11007)}));
    EXPECT_EQ(r.in.parser()->state(), CustomInputParser::failed);
}

TEST_F(CustomInputTest, MissingFieldIsAnErrorUnlessFieldsAreOptional) {
    {
        Reader r("7\n");
        int number = 0;
        String text("kept");
        r.in >> number >> text;
        EXPECT_TRUE(r.in.fail());
        EXPECT_STREQ(text.chars(), "kept");
        // The missing field is reported where it would have begun, at the line end in column 1.
        EXPECT_EQ(posted(), (std::vector<Posted>{recordError(2, 1, 1), error(11008)}));
    }
    // Without this the second reader's check would still see the messages of the first.
    handler.clear();
    {
        Reader r("7\n8|x\n");
        int number = 0;
        String text("kept");
        // The flag has to be set before the read that may find no field; that read then leaves its
        // target alone.
        r.in >> number >> CustomInput::optionalFields >> text >> CustomInput::endRecord;
        EXPECT_FALSE(r.in.fail());
        EXPECT_STREQ(text.chars(), "kept");
        // The flag holds for one record only.
        EXPECT_FALSE(r.in.flags() & CustomInput::optionalFieldsFlag);
        r.in >> number >> text >> CustomInput::endRecord;
        EXPECT_EQ(number, 8);
        EXPECT_STREQ(text.chars(), "x");
        EXPECT_TRUE(posted().empty());
    }
}

// The separator does start field 2, at column 2, but reading it when empty fails with 11008, just
// as for a field that is not there.
TEST_F(CustomInputTest, EmptyFieldAfterSeparatorIsAField) {
    Reader r("a|\n");
    String first, second("kept");
    r.in >> first >> second;
    EXPECT_STREQ(first.chars(), "a");
    EXPECT_TRUE(r.in.fail());
    EXPECT_EQ(posted(), (std::vector<Posted>{recordError(2, 1, 2), error(11008)}));
}

// Typed fields: a good token gives the value; a bad one posts 11006 at the
// column of the offending character, then the type's error, and keeps the
// target's value.
TEST_F(CustomInputTest, NumberFields) {
    struct Case {
        const char* line;
        // Zero leaves the reader's own setting, under which the prefix decides: "0x1F" is 31 and
        // "010" is 8. With dec, "0x1F" stops at the "x" in column 1.
        std::ios::fmtflags base;
        long expected; // -999 when the field is bad
        int errorColumn;
        int errorNumber;
    };
    const Case cases[] = {
        {"0x1F", std::ios::fmtflags(0), 31, 0, 0},
        {"010", std::ios::fmtflags(0), 8, 0, 0},
        {"  -12  ", std::ios::fmtflags(0), -12, 0, 0},
        {"0x1F", std::ios::dec, -999, 1, 11010},
        {"1F", std::ios::hex, 31, 0, 0},
        {"12x", std::ios::fmtflags(0), -999, 2, 11010},
        {"x", std::ios::fmtflags(0), -999, 0, 11010},
        {"a|  12x", std::ios::fmtflags(0), -999, 6, 11010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        handler.clear();
        Reader r(c.line);
        if (c.base) {
            r.in.setf(c.base, std::ios::basefield);
        }
        // The row with a leading text field shows that columns count from the start of the line:
        // the "x" of "a|  12x" is at 6, in field 2.
        if (c.line[0] == 'a') {
            String skipped;
            r.in >> skipped;
        }
        // The same value stands for a bad field in the table, so one comparison also proves that a
        // failed read leaves the target alone.
        int value = -999;
        r.in >> value;
        EXPECT_EQ(value, c.expected);
        if (c.errorNumber == 0) {
            EXPECT_FALSE(r.in.fail());
            EXPECT_TRUE(posted().empty());
        } else {
            EXPECT_TRUE(r.in.fail());
            int field = c.line[0] == 'a' ? 2 : 1;
            EXPECT_EQ(posted(), (std::vector<Posted>{recordError(field, 1, c.errorColumn),
                                                     error(c.errorNumber)}));
        }
    }
}

// The sign itself is the offending character, at column 0. Unsigned fields report 11011 where
// signed ones report 11010.
TEST_F(CustomInputTest, UnsignedFieldRefusesASign) {
    Reader r("-3");
    unsigned value = 5;
    r.in >> value;
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(posted(), (std::vector<Posted>{recordError(1, 1, 0), error(11011)}));

    handler.clear();
    Reader bad("7y");
    unsigned long wide = 5;
    bad.in >> wide;
    EXPECT_EQ(wide, 5ul);
    EXPECT_EQ(posted(), (std::vector<Posted>{recordError(1, 1, 1), error(11011)}));
}

// The values sit at the edges of their types: 65537 is 65536 + 1 and leaves 1 in a short,
// 4294967295 fills 32 bits, and -5000000000 needs a long of 64 bits. 2.5 and 1000 are exact in
// binary, so comparing for equality works.
TEST_F(CustomInputTest, FieldsOfEveryType) {
    Reader r("a | 65537 | 65535 | 4294967295 | -5000000000 | 2.5 | 1e3 | b\n");
    char c = 0;
    short s = 0;
    unsigned short us = 0;
    unsigned u = 0;
    long l = 0;
    float f = 0;
    double d = 0;
    unsigned char uc = 0;
    r.in >> c >> s >> us >> u >> l >> f >> d >> uc >> CustomInput::endRecord;
    EXPECT_FALSE(r.in.fail());
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(s, 1); // the low 16 bits
    EXPECT_EQ(us, 65535);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(l, -5000000000L);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, 1000.0);
    EXPECT_EQ(uc, 'b');
    EXPECT_TRUE(posted().empty());
}

// The error points at the first character too many, the "b" in column 3, and not at the start of
// the field.
TEST_F(CustomInputTest, CharacterFieldHoldsOneCharacter) {
    Reader r("  ab");
    char c = 'k';
    r.in >> c;
    EXPECT_EQ(c, 'k');
    EXPECT_EQ(posted(), (std::vector<Posted>{recordError(1, 1, 3), error(11009)}));
}

TEST_F(CustomInputTest, RealFieldWithLeftovers) {
    Reader r("2.5kg");
    double d = 1;
    r.in >> d;
    EXPECT_EQ(d, 1);
    EXPECT_EQ(posted(), (std::vector<Posted>{recordError(1, 1, 3), error(11010)}));
}

TEST_F(CustomInputTest, AFailedReaderStaysFailedWithoutFurtherMessages) {
    Reader r("x|2\n3|4\n");
    int value = 0;
    r.in >> value;
    ASSERT_EQ(posted().size(), 2u);
    // Neither endRecord nor a further read revives the reader, so the good second line is never
    // delivered and the two messages remain the only ones.
    r.in >> value >> CustomInput::endRecord >> value;
    EXPECT_EQ(value, 0);
    EXPECT_EQ(posted().size(), 2u);
}

// A backslash before a line end puts the line end into the field. In the last line the two
// backslashes make one literal backslash, so that line end closes the record as usual.
TEST_F(CustomInputTest, EscapedLineEndJoinsLinesIntoOneField) {
    Reader r("a\\\nb|c\n  d|e\\\\\n");
    String first, second;
    r.in >> first >> second >> CustomInput::endRecord;
    EXPECT_STREQ(first.chars(), "a\nb");
    EXPECT_STREQ(second.chars(), "c");
    // The next record counts both lines of the first.
    r.in >> first >> CustomInput::endRecord;
    EXPECT_TRUE(r.in.fail());
    EXPECT_EQ(posted(), (std::vector<Posted>{recordError(2, 3, 4), error(11007)}));
}

// The "!" separates fields just as "|" does. An escaped blank or line end counts as text, so it is
// not trimmed: `a` keeps three blanks in a row, and `c` keeps its last blank and the line end.
TEST_F(CustomInputTest, EscapesTakeTheNextCharacterLiterally) {
    Reader r("\\#x \\  y ! \\\\ | a \\\n");
    String a, b, c;
    r.in >> a >> b >> c >> CustomInput::endRecord;
    EXPECT_STREQ(a.chars(), "#x   y");
    EXPECT_STREQ(b.chars(), "\\");
    EXPECT_STREQ(c.chars(), "a \n");
    EXPECT_TRUE(r.in.eof());
    EXPECT_FALSE(r.in.fail());
}

// With nothing left to escape, the backslash is dropped and the record still ends normally.
TEST_F(CustomInputTest, BackslashAtTheEndOfTheInputIsIgnored) {
    Reader r("ab\\");
    String a;
    r.in >> a >> CustomInput::endRecord;
    EXPECT_STREQ(a.chars(), "ab");
    EXPECT_FALSE(r.in.fail());
}

TEST_F(CustomInputTest, CommentsAndBlankLinesBetweenRecordsAreSkipped) {
    Reader r("# heading\n\n   \t\n1|one # trailing\n# between\n\n2|two");
    int number = 0;
    String text;
    std::vector<std::pair<int, std::string>> records;
    while (r.in.good()) {
        r.in >> number >> text >> CustomInput::endRecord;
        // Without this check a failed pass would record the values of the previous one again.
        if (!r.in.fail()) {
            records.emplace_back(number, text.chars());
        }
    }
    EXPECT_EQ(records, (std::vector<std::pair<int, std::string>>{{1, "one"}, {2, "two"}}));
    EXPECT_TRUE(r.in.eof());
    EXPECT_FALSE(r.in.fail());
    EXPECT_TRUE(posted().empty());
}

TEST_F(CustomInputTest, OnlyCommentsGiveEndOfFileWithoutError) {
    Reader r("# nothing here\n   # nor here\n");
    // True before any field is read, so the comments ahead have already been skipped. This is what
    // lets a loop on good() end without an empty last pass.
    EXPECT_TRUE(r.in.eof());
    EXPECT_FALSE(r.in.fail());
    String text("kept");
    // Reading at the end of the input posts nothing, unlike a field missing from a record that
    // exists.
    r.in >> text;
    EXPECT_STREQ(text.chars(), "kept");
    EXPECT_TRUE(posted().empty());
}

TEST_F(CustomInputTest, TabsAdvanceTheColumnToTheNextMultipleOfEight) {
    Reader r("a\tb|\tc|x\n");
    String a, b;
    r.in >> a >> b >> CustomInput::endRecord;
    // A tab inside a field stays in the text as one character; only the column count widens it.
    EXPECT_STREQ(a.chars(), "a\tb");
    // "a", tab to 8, "b" at 8, "|" at 9, tab at 10 to 16, "c" at 16, "|" at
    // 17, "x" at 18.
    EXPECT_EQ(posted(), (std::vector<Posted>{recordError(3, 1, 18), error(11007)}));
}

TEST_F(CustomInputTest, PositionPrintsLineColumnAndField) {
    std::ostringstream out;
    // The members are in the order line, column, field, whereas recordError takes the field first.
    out << CustomPosition{4, 7, 2};
    EXPECT_EQ(out.str(), "line 4, column 7, field 2");
}

TEST_F(CustomInputTest, CallersParserIsUsedAndNotDeleted) {
    // Lives outside the block, so its position can still be read once the input is gone. The input
    // must not delete it, as it is not on the heap.
    CustomInputParser parser;
    {
        std::stringbuf buffer("x|y\n");
        CustomInput in(&buffer, &parser);
        String a;
        in >> a;
        EXPECT_STREQ(a.chars(), "x");
        EXPECT_EQ(in.parser(), &parser);
    }
    // After one field has been read, the position already stands at the next.
    EXPECT_EQ(parser.position().field, 2);
}

TEST_F(CustomInputTest, FileThatCannotBeOpenedIsBadWithoutMessage) {
    CustomInputFile in(String("/nonexistent/zidirid/file"));
    EXPECT_TRUE(in.bad());
    int value = 3;
    in >> value;
    // A read from a file that never opened changes nothing and posts no record error.
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(posted().empty());
}

TEST_F(CustomInputTest, FileIsReadRecordByRecord) {
    ScratchDirectory dir;
    std::string path = dir.write("types", "int | 4\nlong|8 # wide\n");
    CustomInputFile in(String(path.c_str()));
    ASSERT_TRUE(in.good());
    String name;
    int size = 0;
    in >> name >> size >> CustomInput::endRecord;
    EXPECT_STREQ(name.chars(), "int");
    EXPECT_EQ(size, 4);
    in >> name >> size >> CustomInput::endRecord;
    EXPECT_STREQ(name.chars(), "long");
    EXPECT_EQ(size, 8);
    // The end shows as soon as the last record is closed, without another read.
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());
    in.close();
    // Closing is no failure, and the same object can be opened again; the first name then comes
    // back, so the end reached before is forgotten.
    EXPECT_FALSE(in.bad());

    // Opening again starts over.
    in.open(String(path.c_str()));
    in >> name;
    EXPECT_STREQ(name.chars(), "int");
}

TEST_F(CustomInputTest, OpenDescriptorIsTakenOver) {
    ScratchDirectory dir;
    std::string path = dir.write("rec", "5|five\n");
    int descriptor = platform::openFile(path.c_str(), platform::fileRead);
    ASSERT_GE(descriptor, 0);
    // The input owns the descriptor from here on, which is why the test does not close it.
    CustomInputFile in(descriptor);
    int number = 0;
    String text;
    in >> number >> text >> CustomInput::endRecord;
    EXPECT_EQ(number, 5);
    EXPECT_STREQ(text.chars(), "five");
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());

    // A failed open may be passed straight on: a negative descriptor gives a bad input.
    CustomInputFile none(-1);
    EXPECT_TRUE(none.bad());
}

} // namespace
