// The shell-link writer, read back by the tests' own reader of the format:
// every field where the format puts it, texts as UTF-16 from Windows-1252,
// the show commands the format knows, and failures that leave no file.
#include "platform/ShellLinkFile.h"

#include "tests/support/ShellLinkReader.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using namespace platform;

namespace {

TEST(ShellLinkFile, EveryFieldReadsBack) {
    ShellLinkData link;
    link.description = "A tool";
    link.workingDirectory = "/home/me/work";
    link.arguments = "-v \"two words\"";
    link.iconLocation = "/opt/tool/tool.ico";
    link.path = "/opt/tool/bin/tool";
    // Negative, to show that the index keeps its sign through the file.
    link.iconIndex = -3;
    link.showCommand = showMaximized;
    link.hotkey = 0x0650;

    ShellLinkFields fields = ShellLinkReader::read(encodeShellLink(link));
    // The reader reports what it could not make out as a text. The test stops on one, since the
    // fields would then mean nothing.
    ASSERT_EQ(fields.error, "");
    // An empty link has 0x80 alone, as the next test shows; the other five bits come with the five
    // texts set above.
    EXPECT_EQ(fields.flags, 0x02u | 0x04 | 0x10 | 0x20 | 0x40 | 0x80);
    EXPECT_EQ(fields.iconIndex, -3);
    EXPECT_EQ(fields.showCommand, 3u);
    EXPECT_EQ(fields.hotkey, 0x0650);
    EXPECT_TRUE(fields.hasTarget);
    // The path is stored twice, once in single bytes and once in UTF-16, and both must agree.
    EXPECT_EQ(fields.localBasePath, "/opt/tool/bin/tool");
    EXPECT_EQ(fields.localBasePathWide, u"/opt/tool/bin/tool");
    EXPECT_EQ(fields.description, u"A tool");
    EXPECT_EQ(fields.workingDirectory, u"/home/me/work");
    EXPECT_EQ(fields.arguments, u"-v \"two words\"");
    EXPECT_EQ(fields.iconLocation, u"/opt/tool/tool.ico");
}

TEST(ShellLinkFile, EmptyTextsAreLeftOut) {
    ShellLinkFields fields = ShellLinkReader::read(encodeShellLink(ShellLinkData()));
    ASSERT_EQ(fields.error, "");
    EXPECT_EQ(fields.flags, 0x80u);
    EXPECT_FALSE(fields.hasTarget);
    EXPECT_FALSE(fields.hasDescription || fields.hasWorkingDirectory || fields.hasArguments ||
                 fields.hasIconLocation);
    // A link whose show command was never set is stored as a normal window, the same 1 that
    // showNormal gives below.
    EXPECT_EQ(fields.showCommand, 1u);
    EXPECT_EQ(fields.hotkey, 0);
}

TEST(ShellLinkFile, ShowCommandsAreThoseTheFormatKnows) {
    struct Case {
        std::int32_t given;
        // What the file holds for the given command. A minimized window becomes 7, a 7 passes
        // unchanged, and numbers the format does not know, such as 0 and 5, fall back to 1.
        std::uint32_t stored;
    } cases[] = {{showNormal, 1}, {showMinimized, 7}, {showMaximized, 3}, {7, 7}, {0, 1}, {5, 1}};
    for (const Case& c : cases) {
        ShellLinkData link;
        link.showCommand = c.given;
        EXPECT_EQ(ShellLinkReader::read(encodeShellLink(link)).showCommand, c.stored) << c.given;
    }
}

TEST(ShellLinkFile, TextsCrossFromWindows1252ToUtf16) {
    ShellLinkData link;
    // These bytes tell Windows-1252 from Latin-1: 0x80 becomes U+20AC and 0x9f becomes U+0178,
    // while 0xe9 is U+00E9 in both. 0x81 has no character of its own and passes as U+0081.
    link.description = "\x80 caf\xe9 \x81\x9f";
    link.path = "/tmp/caf\xe9";
    ShellLinkFields fields = ShellLinkReader::read(encodeShellLink(link));
    ASSERT_EQ(fields.error, "");
    EXPECT_EQ(fields.description, u"\u20ac caf\u00e9 \u0081\u0178");
    // The single-byte copy keeps the byte 0xe9 as given; only the wide copy is converted.
    EXPECT_EQ(fields.localBasePath, "/tmp/caf\xe9");
    EXPECT_EQ(fields.localBasePathWide, u"/tmp/caf\u00e9");
}

TEST(ShellLinkFile, WritingReplacesAnOldFileAndFailuresLeaveNone) {
    TestTree tree;
    ShellLinkData link;
    link.path = "/bin/true";
    std::string file = tree.write("old.lnk", "old contents");
    ASSERT_EQ(writeShellLinkFile(file, link), 0);
    EXPECT_EQ(ShellLinkReader::read(readWholeFile(file)).localBasePath, "/bin/true");

    EXPECT_EQ(writeShellLinkFile(tree / "missing/dir/x.lnk", link), ENOENT);
    // 0x10000 is 65536 characters, one more than a 16-bit count can hold.
    link.arguments.assign(0x10000, 'a');
    EXPECT_EQ(writeShellLinkFile(file, link), EOVERFLOW);
    // The write that failed must leave the link written before it whole.
    EXPECT_EQ(ShellLinkReader::read(readWholeFile(file)).localBasePath, "/bin/true");
    // Neither failure may leave a partial or temporary file beside the old one.
    EXPECT_EQ(tree.names(), std::vector<std::string>{"old.lnk"});

    // 65535 is the greatest length that fits, so the limit itself is still accepted.
    link.arguments.assign(0xffff, 'a');
    ASSERT_EQ(writeShellLinkFile(file, link), 0);
    EXPECT_EQ(ShellLinkReader::read(readWholeFile(file)).arguments.size(), 0xffffu);
}

} // namespace
