// Strings: sharing and copy on write, the shared empty buffer, indexing and
// views with their fatal errors, search, hashing, replacement, comparison,
// concatenation, case conversion and line input.
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>

namespace {

using ::testing::ExitedWithCode;

// Made by a static constructor, which may run before those of the string
// module itself.
const String copiedAtStart(emptyString);

TEST(String, CopiesShareOneBufferUntilOneIsWritten) {
    String a("abc");
    String b(a);
    // Copying duplicates no text: both strings point to one buffer, whose count is the number of
    // strings holding it.
    ASSERT_EQ(a.buffer(), b.buffer());
    EXPECT_EQ(a.buffer()->refCount(), 2);

    // The write gives `b` a buffer of its own first. Without that step `a` would change too. Each
    // buffer then has one holder.
    b[1] = 'x';
    EXPECT_NE(a.buffer(), b.buffer());
    EXPECT_STREQ(a.chars(), "abc");
    EXPECT_STREQ(b.chars(), "axc");
    EXPECT_EQ(a.buffer()->refCount(), 1);
    EXPECT_EQ(b.buffer()->refCount(), 1);
}

TEST(String, EveryWriteDetachesASharedBuffer) {
    const String original("Hello");
    struct Case {
        const char* name;
        void (*write)(String&);
        const char* result;
    };
    // The last row just reads, but through the index operator of a non-const string, and this
    // detaches as well. Code that wants to keep sharing should index a const string.
    const Case cases[] = {
        {"append", [](String& s) { s += " world"; }, "Hello world"},
        {"append char", [](String& s) { s += '!'; }, "Hello!"},
        {"truncate", [](String& s) { s.truncate(2); }, "He"},
        {"toUpper", [](String& s) { s.toUpper(); }, "HELLO"},
        {"toLower", [](String& s) { s.toLower(); }, "hello"},
        {"view", [](String& s) { s(Range(1, 3)) = "ipp"; }, "Hippo"},
        {"index read", [](String& s) { (void)static_cast<char>(s[0]); }, "Hello"},
    };
    for (const Case& c : cases) {
        String copy(original);
        c.write(copy);
        EXPECT_STREQ(copy.chars(), c.result) << c.name;
        // A different buffer alone would not be enough: the checks below also make sure that the
        // original kept its text and got its count back to 1.
        EXPECT_NE(copy.buffer(), original.buffer()) << c.name;
        EXPECT_STREQ(original.chars(), "Hello") << c.name;
        EXPECT_EQ(original.buffer()->refCount(), 1) << c.name;
    }
}

TEST(String, AMoveHandsTheBufferOverAndLeavesTheSourceEmpty) {
    const StringBuffer* shared = StringBuffer::sharedEmpty();
    // Emptied sources end up on the shared empty buffer and raise its count, so the count is taken
    // before the cases and compared once each case's strings are gone.
    const int emptyBefore = shared->refCount();
    struct Case {
        const char* name;
        const char* target; // null: the target is move-constructed
        bool sourceShared;  // another copy holds the source's buffer
        bool targetIsCopy;  // the target already shares the source's buffer
    };
    const Case cases[] = {
        {"construct", nullptr, false, false},
        {"construct from shared", nullptr, true, false},
        {"assign over text", "old", false, false},
        {"assign over shared text", "old", true, false},
        {"assign over empty", "", false, false},
        {"assign over its own copy", nullptr, false, true},
    };
    for (const Case& c : cases) {
        {
            String source("moved");
            // Kept as a bare pointer, which does not count as a holder and so leaves the counts
            // below undisturbed.
            const StringBuffer* buffer = source.buffer();
            String other(c.sourceShared ? source : String());
            String keptOld(c.target ? c.target : "");
            // For the last case the target starts as a copy of `source`; otherwise it holds its
            // own old text.
            String target(c.targetIsCopy ? source : String(c.target ? c.target : ""));
            // This second holder of the target's old buffer shows that the assignment lets go of
            // that buffer without altering it.
            const String oldTarget(target);
            // A move passes a reference on without adding one, so this number should still hold
            // afterwards. With "assign over shared text" it is 2, `source` and `other` before,
            // `target` and `other` after.
            const int held = buffer->refCount();
            if (c.target == nullptr && !c.targetIsCopy) {
                String made(std::move(source));
                EXPECT_EQ(made.buffer(), buffer) << c.name;
                EXPECT_STREQ(made.chars(), "moved") << c.name;
                EXPECT_EQ(buffer->refCount(), held) << c.name;
            } else {
                target = std::move(source);
                EXPECT_EQ(target.buffer(), buffer) << c.name;
                EXPECT_STREQ(target.chars(), "moved") << c.name;
                // When the target was already a copy, it gives up its own reference and takes over
                // the source's: `source`, `target` and `oldTarget` make 3 before, `target` and
                // `oldTarget` 2 after.
                EXPECT_EQ(buffer->refCount(), held - (c.targetIsCopy ? 1 : 0)) << c.name;
                EXPECT_STREQ(oldTarget.chars(), c.targetIsCopy ? "moved" : keptOld.chars())
                    << c.name;
            }
            EXPECT_EQ(source.buffer(), shared) << c.name;
            EXPECT_EQ(source.length(), 0u) << c.name;
            // In the construct cases `made` is gone by now and may have taken the buffer with it,
            // so the pointer is used here just when `other` still holds the buffer.
            if (c.sourceShared) {
                EXPECT_EQ(other.buffer(), buffer) << c.name;
                EXPECT_STREQ(other.chars(), "moved") << c.name;
            }
        }
        EXPECT_EQ(shared->refCount(), emptyBefore) << c.name;
    }
    String self("self");
    String& alias = self;
    // Source and target are the same object. Letting go of the old buffer before taking the new
    // one would lose the text here.
    self = std::move(alias);
    EXPECT_STREQ(self.chars(), "self");
    EXPECT_EQ(self.buffer()->refCount(), 1);
}

TEST(String, EmptyStringsShareTheStaticBufferThatIsNeverFreed) {
    const StringBuffer* shared = StringBuffer::sharedEmpty();
    const int before = shared->refCount();
    EXPECT_GE(before, 2); // its own count of 1 plus emptyString
    {
        String made;
        String fromText("");
        String fromNull(static_cast<const char*>(nullptr));
        String assigned("x");
        assigned = "";
        EXPECT_EQ(made.buffer(), shared);
        EXPECT_EQ(fromText.buffer(), shared);
        EXPECT_EQ(fromNull.buffer(), shared);
        EXPECT_EQ(assigned.buffer(), shared);
        EXPECT_EQ(emptyString.buffer(), shared);
        // This copy may have been made before `emptyString` was constructed, and it must still
        // hold the shared buffer.
        EXPECT_EQ(copiedAtStart.buffer(), shared);
        // The four are `made`, `fromText`, `fromNull` and `assigned`; `emptyString` and
        // `copiedAtStart` were already part of `before`.
        EXPECT_EQ(shared->refCount(), before + 4);
    }
    // A constructor and destructor that did not balance would shift the count by 1000 here.
    for (int i = 0; i < 1000; ++i)
        String transient;
    EXPECT_EQ(shared->refCount(), before);
    EXPECT_STREQ(shared->chars(), "");
    EXPECT_EQ(shared->length(), 0u);
}

TEST(String, WritingToAnEmptyStringLeavesTheSharedBufferEmpty) {
    String s;
    // Appending in place would put "abc" into every string that shares the empty buffer, so the
    // write has to detach first.
    s += "abc";
    EXPECT_STREQ(s.chars(), "abc");
    EXPECT_STREQ(StringBuffer::sharedEmpty()->chars(), "");
    String t;
    t[0] = '\0'; // the terminator of an empty string may be rewritten with NUL
    EXPECT_STREQ(StringBuffer::sharedEmpty()->chars(), "");
}

TEST(String, Construction) {
    EXPECT_STREQ(String("abcdef", 3).chars(), "abc");
    EXPECT_EQ(String("ab", 5).length(), 2u); // stops at the NUL
    EXPECT_STREQ(String('z', 4).chars(), "zzzz");
    EXPECT_EQ(String('z', 0).buffer(), StringBuffer::sharedEmpty());
    String s;
    s = 'q';
    EXPECT_STREQ(s.chars(), "q");
    String text("abcd");
    EXPECT_STREQ(String(text(Range(1, 2))).chars(), "bc");
    // The right side looks into the very string being assigned, so its characters must be taken
    // before the old buffer is given up.
    text = text(Range(2, 2)); // a view of itself
    EXPECT_STREQ(text.chars(), "cd");
}

TEST(String, TruncateAtOrAboveTheLengthKeepsTheSharedBuffer) {
    String a("abcd");
    String b(a);
    // Cutting at or beyond the length changes nothing and so does not count as a write: the buffer
    // stays shared until the cut to 1.
    b.truncate(4);
    b.truncate(10);
    EXPECT_EQ(a.buffer(), b.buffer());
    b.truncate(1);
    EXPECT_STREQ(b.chars(), "a");
    EXPECT_EQ(b.length(), 1u);
    EXPECT_STREQ(a.chars(), "abcd");
}

TEST(String, IndexUpToTheLengthReadsTheText) {
    String s("abcd");
    EXPECT_EQ(s[0], 'a');
    EXPECT_EQ(s[4], '\0');
    const String& c = s;
    EXPECT_EQ(c[3], 'd');
    EXPECT_EQ(c[4], '\0');
    // Position 4 is the terminator. Putting a NUL there is allowed and leaves the length at 4.
    s[4] = '\0';
    EXPECT_EQ(s.length(), 4u);
    // Both sides are index expressions on the same string. The assignment must carry the character
    // over, not make the left side refer to position 3.
    s[0] = s[3];
    EXPECT_STREQ(s.chars(), "dbcd");
}

TEST(StringDeathTest, IndexPastTheLengthIsFatal11002) {
    String s("abcd");
    // The statement runs in a child process, which has to exit with code 1 and print text matching
    // the pattern; the parent's `s` is untouched.
    EXPECT_EXIT(s[5], ExitedWithCode(1),
                "FATAL \\[011002\\]: Index 5 lies beyond the end of the string \"abcd\"");
    const String& c = s;
    EXPECT_EXIT(c[5], ExitedWithCode(1), "FATAL \\[011002\\]");
    EXPECT_EXIT(s[-1], ExitedWithCode(1), "FATAL \\[011002\\]");
}

TEST(StringDeathTest, WritingACharacterOverTheTerminatorIsRefused) {
    String s("abcd");
    // Reading `s[4]` is valid, so the index itself passes and the refusal comes with the
    // assignment. A character there would leave the text without its terminator.
    EXPECT_EXIT(s[4] = 'x', ExitedWithCode(1),
                "FATAL \\[011002\\]: Index 4 lies beyond the end of the string \"abcd\"");
}

TEST(String, IndexOfAndLastIndexOf) {
    const String s("abca");
    EXPECT_EQ(s.lastIndexOf('a'), 3);
    // The second argument is where the backward search begins: from 2 it passes 'c' and 'b' and
    // finds the 'a' at 0. A start beyond the end, such as 100, searches the whole text.
    EXPECT_EQ(s.lastIndexOf('a', 2), 0);
    EXPECT_EQ(s.lastIndexOf('a', 100), 3);
    EXPECT_EQ(s.lastIndexOf('z'), -1);
    EXPECT_EQ(s.indexOf('a'), 0);
    EXPECT_EQ(s.indexOf('a', 1), 3);
    // Unlike the index operator, a start at or past the length is no error and just finds nothing.
    // The terminator is not found either.
    EXPECT_EQ(s.indexOf('a', 4), -1);
    EXPECT_EQ(s.indexOf('a', 5), -1);
    EXPECT_EQ(s.indexOf('\0'), -1);
}

TEST(String, HashOfText) {
    // The empty text gives the start value 12798. Each byte then multiplies by 33 and adds itself:
    // 12798 * 33 + 97 = 422431 for "a".
    EXPECT_EQ(hashString(""), 12798);
    EXPECT_EQ(hashString("a"), 422431);
    EXPECT_EQ(hashString(String("a")), 422431);
    // Bytes of 0x80 and above count as negative: 12798 * 33 - 128.
    EXPECT_EQ(hashString("\x80"), 422206);
    EXPECT_EQ(hashString("\xff"), 12798 * 33 - 1);
    // Arithmetic wraps modulo 2^32 and the result is signed.
    uint32_t h = 12798;
    for (char c : std::string("a fairly long key of text"))
        h = h * 33 + static_cast<unsigned char>(c);
    // The loop adds unsigned bytes while the hash takes them as signed; for this ASCII text both
    // are the same.
    EXPECT_EQ(hashString("a fairly long key of text"), static_cast<int32_t>(h));
    EXPECT_EQ(String("abc").buffer()->hash(), hashString("abc"));
}

TEST(String, Comparison) {
    const String ab("ab"), abc("abc");
    EXPECT_TRUE(ab == String("ab"));
    EXPECT_TRUE(ab == "ab");
    EXPECT_TRUE("ab" == ab);
    EXPECT_TRUE(ab != abc);
    EXPECT_TRUE(ab < abc);
    EXPECT_TRUE(abc > "ab");
    EXPECT_TRUE(String("\xe9") > String("z")); // bytes compare unsigned
}

TEST(SubString, ViewReachingTheTerminatorIsValid) {
    String s("abcd");
    // A range is a start and a length, so this one covers positions 2, 3 and 4, the last being the
    // terminator.
    SubString view = s(Range(2, 3));
    EXPECT_EQ(view.range().start, 2);
    EXPECT_EQ(view.length(), 2u); // the terminator's position is no character
    EXPECT_EQ(view.compare("cd"), 0);
    EXPECT_EQ(SubString(s, Range(4, 0)).length(), 0u);
}

TEST(SubStringDeathTest, RangeOutsideTheStringIsFatal11003) {
    String s("abcd");
    // Start plus length may reach the string's length plus one, here 5. Range 2:4 comes to 6 and
    // fails, while 2:3 in the test above just fits.
    EXPECT_EXIT(s(Range(2, 4)), ExitedWithCode(1),
                "FATAL \\[011003\\]: The range 2:4 lies outside its string");
    EXPECT_EXIT(s(Range(-1, 1)), ExitedWithCode(1),
                "FATAL \\[011003\\]: The range -1:1 lies outside its string");
    EXPECT_EXIT(s(Range(0, -1)), ExitedWithCode(1),
                "FATAL \\[011003\\]: The range 0:-1 lies outside its string");
}

TEST(SubStringDeathTest, AssigningToAViewOfAShortenedStringIsFatal11003) {
    String s("abcd");
    SubString view = s(Range(2, 2));
    s.truncate(1);
    // The view was valid when made, but the string now has length 1 and allows a sum of 2, not 2 +
    // 2. So the range is checked again at the write, not just when the view is created.
    EXPECT_EXIT(view = "x", ExitedWithCode(1),
                "FATAL \\[011003\\]: The range 2:2 lies outside its string");
}

TEST(SubString, CompareAndCollate) {
    String s("xaby");
    // The view sits in the middle of "xaby". The 'y' after it must not take part, or the
    // comparison with "ab" would not give 0.
    const SubString ab = s(Range(1, 2));
    struct Case {
        const char* other;
        int sign;
    };
    const Case cases[] = {{"abc", -1}, {"ab", 0}, {"a", 1}, {"b", -1}, {"aa", 1}, {"", 1}};
    // Reduces a result to -1, 0 or 1, because for these checks its size does not matter, just its
    // sign.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(ab.compare(c.other)), c.sign) << c.other;
        EXPECT_EQ(sign(ab.compare(String(c.other))), c.sign) << c.other;
        EXPECT_EQ(sign(ab.collate(c.other)), c.sign) << c.other;
    }
    String t("ab");
    EXPECT_EQ(ab.compare(t(Range(0, 2))), 0);
    EXPECT_LT(ab.compare(s(Range(2, 2))), 0);
    EXPECT_EQ(ab.collate(t(Range(0, 1))), 1);
}

TEST(SubString, AssignmentReplacesTheRange) {
    struct Case {
        const char* text;
        Range range;
        const char* with;
        const char* result;
    };
    // A replacement may change the length either way, and a range of length 0 inserts. Range 4:1
    // of "abcd" covers nothing but the terminator's position, so no character is removed and the
    // new text is appended.
    const Case cases[] = {
        {"abcdef", Range(1, 2), "XYZW", "aXYZWdef"}, // longer
        {"abcdef", Range(1, 4), "X", "aXf"},         // shorter
        {"abcdef", Range(2, 2), "XY", "abXYef"},     // same length
        {"abcdef", Range(0, 6), "", ""},
        {"abcdef", Range(3, 0), "-", "abc-def"}, // insertion
        {"abcd", Range(4, 1), "xy", "abcdxy"},   // the terminator's position
        {"abcd", Range(5, 0), "xy", "abcdxy"},   // an empty range just past it
        {"", Range(0, 0), "new", "new"},
    };
    for (const Case& c : cases) {
        String s(c.text);
        s(c.range) = c.with;
        EXPECT_STREQ(s.chars(), c.result) << c.text << " " << c.range;
        // The length is stored apart from the text, so a replacement that forgot to update it
        // would pass the text check alone.
        EXPECT_EQ(s.length(), std::strlen(c.result)) << c.text << " " << c.range;
    }
    String s("abc");
    s(Range(1, 1)) = 'Z';
    EXPECT_STREQ(s.chars(), "aZc");
    s(Range(1, 1)) = String("__");
    EXPECT_STREQ(s.chars(), "a__c");
}

TEST(SubString, ReplacementFromInsideTheSameBufferIsAsIfCopiedFirst) {
    // Through the string: the source is the viewed string itself.
    String s("abcd");
    // The two characters "bc" give way to the whole old text: 'a', then "abcd", then 'd'. Reading
    // the source while the string is already changing would give something else.
    s(Range(1, 2)) = s;
    EXPECT_STREQ(s.chars(), "aabcdd");

    // Directly on a buffer, growing, shrinking and keeping the length.
    struct Case {
        Range range;
        int sourceAt;
        unsigned n;
        const char* result;
    };
    // Each row replaces `range` by `n` characters starting at `sourceAt` of "abcdef". The first
    // removes 'c' and inserts all six: "ab", "abcdef", "def". In the last, the source "def"
    // overlaps the range "bcd" that it replaces, and the result is 'a', "def", "ef".
    const Case cases[] = {
        {Range(2, 1), 0, 6, "ababcdefdef"}, {Range(0, 2), 2, 4, "cdefcdef"},
        {Range(0, 4), 4, 2, "efef"},        {Range(2, 3), 1, 3, "abbcdf"},
        {Range(1, 3), 3, 3, "adefef"},
    };
    for (const Case& c : cases) {
        StringBuffer buffer("abcdef");
        // The source pointer is taken before the call, so `replace` must not read through it after
        // moving the tail or changing its memory.
        buffer.replace(c.range, buffer.chars() + c.sourceAt, c.n);
        EXPECT_STREQ(buffer.chars(), c.result) << c.range;
        EXPECT_EQ(buffer.length(), std::strlen(c.result)) << c.range;
    }
}

TEST(String, AppendingToItself) {
    String s("ab");
    // The source grows along with the target, so the number of characters to add has to be fixed
    // beforehand. The view below is taken from "abab" and adds "ba".
    s += s;
    EXPECT_STREQ(s.chars(), "abab");
    s += s(Range(1, 2));
    EXPECT_STREQ(s.chars(), "ababba");
    StringBuffer buffer("xyz");
    buffer.append(buffer.chars(), 3);
    EXPECT_STREQ(buffer.chars(), "xyzxyz");
}

TEST(String, Concatenation) {
    String s("ab"), t("cd");
    // `v` is the single character "d", so each result below shows which side it was on.
    SubString v = t(Range(1, 1));
    struct Case {
        String result;
        const char* expected;
    };
    const Case cases[] = {
        {s + t, "abcd"},  {s + v, "abd"},  {s + "x", "abx"}, {s + 'x', "abx"},    {"x" + s, "xab"},
        {'x' + s, "xab"}, {v + v, "dd"},   {v + s, "dab"},   {v + "x", "dx"},     {v + 'x', "dx"},
        {"x" + v, "xd"},  {'x' + v, "xd"}, {s + "", "ab"},   {String() + "", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.result.chars(), c.expected);
    // An empty result uses the shared buffer instead of one of its own.
    EXPECT_EQ((String() + "").buffer(), StringBuffer::sharedEmpty());
}

TEST(String, CaseConversionFollowsWindows1252) {
    // Most of these bytes have a partner in the other case, such as E9 and C9, 9A and 8A, or FF
    // and 9F. DF and B5 have none in this character set and stay as they are both ways.
    String s("Abc \xC0\xE9\x8A\x9A\x9F\xFF\xDF\xB5 z9");
    String upper(s), lower(s);
    upper.toUpper();
    lower.toLower();
    EXPECT_STREQ(upper.chars(), "ABC \xC0\xC9\x8A\x8A\x9F\x9F\xDF\xB5 Z9");
    EXPECT_STREQ(lower.chars(), "abc \xE0\xE9\x9A\x9A\xFF\xFF\xDF\xB5 z9");
}

TEST(String, OutputOfStringsAndViews) {
    String s("abcd");
    std::ostringstream out;
    out << s << '|' << s(Range(1, 2)) << '|';
    // `dump` writes the viewed text and then, in brackets, the whole string with the view's start
    // and length.
    s(Range(1, 2)).dump(out);
    out << '|';
    // The width applies to the next output, so the two characters are padded with four blanks on
    // the left.
    out.width(6);
    out << String("ab");
    EXPECT_EQ(out.str(), "abcd|bc|bc[abcd(1:2)]|    ab");
}

TEST(String, StreamInputReadsLineByLine) {
    std::istringstream in("first\nsecond\n");
    String a, b, c("unchanged");
    in >> a >> b;
    EXPECT_STREQ(a.chars(), "first");
    EXPECT_STREQ(b.chars(), "second");
    in >> c;
    // A read at the end of the input leaves the string as it was, unlike `readLine`, which empties
    // it.
    EXPECT_STREQ(c.chars(), "unchanged");
}

TEST(String, StreamInputJoinsPiecesOfLongLines) {
    // The lengths lie just below, at and just above 512, at twice 512 and between multiples, so
    // that the line end falls at different places relative to blocks of that size.
    for (std::size_t length : {511u, 512u, 513u, 1024u, 1500u}) {
        const std::string line(length, 'x');
        std::istringstream in(line + "\nnext\n");
        String a, b;
        in >> a;
        EXPECT_EQ(a.length(), length);
        in >> b;
        // Shows that the newline of the long line was consumed exactly once, even when the text
        // ended on such a boundary.
        EXPECT_STREQ(b.chars(), "next") << length;
    }
}

TEST(String, ReadLineFromAFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string longLine(1200, 'y');
    // The file holds a short line, a long one, an empty one and a last one without a newline.
    std::fputs(("one\n" + longLine + "\n\nlast").c_str(), file);
    // C requires a repositioning between writing and reading the same stream.
    std::rewind(file);

    String line("old");
    EXPECT_EQ(line.readLine(file), 0);
    EXPECT_STREQ(line.chars(), "one");
    EXPECT_EQ(line.readLine(file), 0);
    EXPECT_EQ(std::string(line.chars()), longLine);
    // An empty line is still a line: it returns 0 with empty text.
    EXPECT_EQ(line.readLine(file), 0);
    EXPECT_STREQ(line.chars(), "");
    // -1 means that the file ended before a newline, not that nothing was read: "last" is
    // delivered with it. A loop must therefore look at the text before it stops; the next call
    // gives -1 with empty text.
    EXPECT_EQ(line.readLine(file), -1);
    EXPECT_STREQ(line.chars(), "last");
    EXPECT_EQ(line.readLine(file), -1);
    EXPECT_STREQ(line.chars(), "");
    std::fclose(file);
}

// A NUL ends the text of its line but not the line: the next line is still
// a line of its own.
TEST(String, ReadLineWithANulInside) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const char bytes[] = "K5_a=x\0rest\nK5_b=y\n";
    // The size is passed explicitly because a string function would stop at the NUL inside; the 1
    // taken off is the literal's own terminator.
    std::fwrite(bytes, 1, sizeof bytes - 1, file);
    std::rewind(file);

    String line;
    EXPECT_EQ(line.readLine(file), 0);
    EXPECT_STREQ(line.chars(), "K5_a=x");
    EXPECT_EQ(line.readLine(file), 0);
    // The "rest" after the NUL has been read and dropped; it neither joins the first line nor
    // appears as a line of its own.
    EXPECT_STREQ(line.chars(), "K5_b=y");
    EXPECT_EQ(line.readLine(file), -1);
    std::fclose(file);
}

} // namespace
