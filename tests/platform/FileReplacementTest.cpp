// What the table over every writer (tests/faults) does not reach: a file
// with several names, the special permission bits of a replaced file, a
// deleted file behind a descriptor, and the files of outputs that are still
// open when the program exits.
#include "platform/FileReplacement.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

using namespace platform;

namespace {

// The rename keeps a failed write from touching the old file; the price is
// that the name written to gets a new file of its own.
TEST(FileReplacement, AFileWithSeveralNamesIsReplacedUnderTheNameWrittenTo) {
    TestTree tree;
    const std::string first = tree.write("first", "old");
    const std::string second = tree / "second";
    ASSERT_EQ(link(first.c_str(), second.c_str()), 0);
    ASSERT_EQ(replaceFileContents(first, "new", 0666), 0);
    EXPECT_EQ(readWholeFile(first), "new");
    EXPECT_EQ(readWholeFile(second), "old");
    struct stat status;
    ASSERT_EQ(stat(second.c_str(), &status), 0);
    EXPECT_EQ(status.st_nlink, 1u);
}

// The set-user and set-group bits stay where the owner and group do.
TEST(FileReplacement, TheSpecialPermissionBitsStayWithTheOwnerAndGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    TestTree tree;
    const std::string file = tree.write("tool", "old");
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(file.c_str(), 06755), 0);
    ASSERT_EQ(replaceFileContents(file, "new", 0666), 0);
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 06755u);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

// A descriptor's link names no file to be replaced: its file, deleted since
// it was opened, gets the bytes, and no file is made after the link's text.
TEST(FileReplacement, ADeletedFileBehindADescriptorIsWrittenAsItIs) {
    TestTree tree;
    const std::string file = tree.write("log.txt", "old contents");
    const int descriptor = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(unlink(file.c_str()), 0);
    EXPECT_EQ(replaceFileContents("/dev/fd/" + std::to_string(descriptor), "new", 0666), 0);
    char back[16] = {};
    EXPECT_EQ(pread(descriptor, back, sizeof back, 0), 3);
    EXPECT_STREQ(back, "new");
    close(descriptor);
    EXPECT_EQ(tree.names(), std::vector<std::string>{});
}

TEST(FileReplacementDeathTest, ExitRemovesTheFilesOfOutputsNeverEnded) {
    TestTree tree;
    const std::string target = tree.write("out", "old");
    EXPECT_EXIT(
        {
            // Neither is ever destroyed, as a writer held by an object that
            // exit does not destroy.
            auto* output = new BesideFile(target, 0666);
            auto* spool = new PendingFile;
            const int descriptor = createBeside(tree / "job", 0600, *spool);
            if (output->descriptor() < 0 || descriptor < 0 || write(output->descriptor(), "new", 3) != 3)
                std::_Exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(tree.names(), std::vector<std::string>{"out"});
    EXPECT_EQ(readWholeFile(target), "old");
}

} // namespace
