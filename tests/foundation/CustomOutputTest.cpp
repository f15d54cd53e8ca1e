// The record-file writer: escapes, separators and layout, and that what it
// writes reads back as the same fields.
#include "MessageTestSupport.h"

#include "foundation/CustomInput.h"
#include "foundation/CustomInputFile.h"
#include "foundation/CustomOutput.h"
#include "foundation/CustomOutputFile.h"

#include <sstream>

namespace {

using CustomOutputTest = HandlerTest;

TEST_F(CustomOutputTest, FieldsAreEscapedAndSeparated) {
    std::stringbuf buffer;
    CustomOutput out(&buffer);
    out << String("a b") << 12 << String("x|y") << CustomInput::endRecord;
    EXPECT_EQ(buffer.str(), "a\\ b\t| 12\t| x\\|y\t\n");

    std::stringbuf back(buffer.str());
    CustomInput in(&back);
    String first, third;
    int second = 0;
    in >> first >> second >> third >> CustomInput::endRecord;
    EXPECT_STREQ(first.chars(), "a b");
    EXPECT_EQ(second, 12);
    EXPECT_STREQ(third.chars(), "x|y");
    EXPECT_FALSE(in.fail());
    EXPECT_TRUE(posted().empty());
}

TEST_F(CustomOutputTest, EverySpecialCharacterReadsBack) {
    // Blanks at the start and end are the delicate cases, since the reader drops unescaped
    // padding. The others hold characters that would not survive as plain data, such as the
    // newline that ends a record.
    const char* const texts[] = {" lead",       "trail ",     "a#b",       "1!2",
                                 "back\\slash", "two\nlines", "tab\there", "v\vt"};
    std::stringbuf buffer;
    CustomOutput out(&buffer);
    for (const char* text : texts) {
        out << String(text);
    }
    // 2.5 has an exact binary form, so it can be compared for equality after the trip through
    // text.
    out << CustomInput::endRecord << 'c' << -7L << 2.5 << CustomInput::endRecord;

    std::stringbuf back(buffer.str());
    CustomInput in(&back);
    for (const char* text : texts) {
        String field;
        in >> field;
        EXPECT_STREQ(field.chars(), text);
    }
    in >> CustomInput::endRecord;
    char c = 0;
    long l = 0;
    double d = 0;
    in >> c >> l >> d >> CustomInput::endRecord;
    EXPECT_EQ(c, 'c');
    EXPECT_EQ(l, -7);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());
}

TEST_F(CustomOutputTest, WidthPadsWithTheFillCharacterAndDropsTabs) {
    std::stringbuf buffer;
    CustomOutput out(&buffer);
    // The width holds for each later field, unlike that of a standard stream, which lasts for one.
    // It counts characters before escaping: "a b" is 3 long and gets 2 blanks, though 4 characters
    // are then written for it.
    out.width(5);
    out << 12 << String("a b") << CustomInput::endRecord;
    // The padding is not escaped (the reader drops it); the data blank is.
    EXPECT_EQ(buffer.str(), "   12|  a\\ b\n");

    std::stringbuf back(buffer.str());
    CustomInput in(&back);
    int number = 0;
    String text;
    in >> number >> text >> CustomInput::endRecord;
    EXPECT_EQ(number, 12);
    EXPECT_STREQ(text.chars(), "a b");
}

TEST_F(CustomOutputTest, DeferredRecordEndIsWrittenBeforeTheNextField) {
    std::stringbuf buffer;
    CustomOutput out(&buffer);
    out << 1;
    // This writes nothing yet. The newline comes out with the next field, which then opens a
    // record and so gets no bar.
    out.setRecordEnded();
    EXPECT_EQ(buffer.str(), "1\t");
    out << 2;
    EXPECT_EQ(buffer.str(), "1\t\n2\t");
}

TEST_F(CustomOutputTest, FileWriterEndsADeferredRecordWhenClosed) {
    ScratchDirectory dir;
    std::string path = dir.path() + "/out";
    {
        // The inner scope matters: no field follows to bring out the pending record end, so the
        // destructor has to write it before the file is read back.
        CustomOutputFile out(String(path.c_str()));
        ASSERT_TRUE(out.good());
        out << String("k") << 3;
        out.setRecordEnded();
    }
    CustomInputFile in(String(path.c_str()));
    String key;
    int value = 0;
    in >> key >> value >> CustomInput::endRecord;
    EXPECT_STREQ(key.chars(), "k");
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());
}

TEST_F(CustomOutputTest, FileThatCannotBeCreatedIsBad) {
    CustomOutputFile out(String("/nonexistent/zidirid/out"));
    EXPECT_TRUE(out.bad());
    // Writing to a bad output is allowed. It stays bad, and neither the failed opening nor the
    // write posts a message.
    out << 1;
    EXPECT_TRUE(out.bad());
    EXPECT_TRUE(posted().empty());
}

} // namespace
