// What the table over every writer (tests/faults) does not reach: a file
// with several names, the special permission bits of a replaced file, a
// deleted file behind a descriptor, the files of outputs that are still
// open when the program exits or when a forked child ends by a signal, a
// file written in place where no room can be reserved, a target that goes
// while it is written, and a directory out of inodes.
#include "platform/FileOperations.h"
#include "platform/FileReplacement.h"
#include "tests/platform/LackingFileSystem.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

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

// A child forked to start another program has the handlers until its exec:
// a signal that ends it there leaves the parent's output to the parent.
TEST(FileReplacement, ASignalThatEndsAForkedChildLeavesTheParentsFiles) {
    TestTree tree;
    const std::string target = tree.write("out", "old");
    BesideFile output(target, 0666);
    ASSERT_GE(output.descriptor(), 0);
    ASSERT_EQ(write(output.descriptor(), "new", 3), 3);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        raise(SIGUSR1);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGUSR1) << status;
    EXPECT_EQ(output.commit(), 0);
    EXPECT_EQ(readWholeFile(target), "new");
    EXPECT_EQ(tree.names(), std::vector<std::string>{"out"});
}

// A regular file reached through a descriptor's link is written in place.
// Where no room can be reserved and the disk fills (a full file system, or
// a file size limit met only by the copy into place), the old file stays
// whole, at its length.
TEST(FileReplacement, WrittenInPlaceWithoutReservedRoomAFullDiskKeepsTheOldFile) {
    using lackingFileSystem::LackingFileSystem;
    const LackingFileSystem lacking({.fallocate = true});
    TestTree tree;
    const std::string old(2000, 'o');
    const std::string fresh = std::string(64000, 'n') + "end";
    enum class Room { limited, full, enough };
    for (const Room room : {Room::limited, Room::enough, Room::full}) {
        SCOPED_TRACE(room == Room::limited ? "a file size limit" : room == Room::full ? "the disk full" : "room enough");
        std::string folder = tree.path();
        std::unique_ptr<const std::string, void (*)(const std::string*)> unmount(
            nullptr, [](const std::string* path) { umount2(path->c_str(), MNT_DETACH); });
        if (room == Room::full) {
            folder = tree.makeDirectory("small");
            if (mount("zidirid-test", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
                std::cout << "a tmpfs cannot be mounted here (" << std::strerror(errno)
                          << "): the full disk is not tried\n";
                continue;
            }
            unmount.reset(&folder);
        }
        const std::string file = folder + "/report.eps";
        ASSERT_EQ(replaceFileContents(file, old, 0666), 0);
        if (room == Room::full) {
            const int filler = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(filler, 0);
            const std::string block(4096, 'f');
            while (write(filler, block.data(), block.size()) > 0) {
            }
            close(filler);
        }
        const int held = ::open(file.c_str(), O_RDWR);
        ASSERT_GE(held, 0);
        BesideFile output("/dev/fd/" + std::to_string(held), 0666);
        ASSERT_GE(output.descriptor(), 0) << std::strerror(errno);
        ASSERT_FALSE(output.inPlace());
        ASSERT_EQ(write(output.descriptor(), fresh.data(), fresh.size()), static_cast<ssize_t>(fresh.size()));
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        if (room == Room::limited) {
            limit.rlim_cur = 4096;
        }
        setrlimit(RLIMIT_FSIZE, &limit);
        const int committed = output.commit();
        const int cause = errno;
        setrlimit(RLIMIT_FSIZE, &before);
        close(held);
        if (room == Room::enough) {
            EXPECT_EQ(committed, 0) << std::strerror(cause);
            EXPECT_EQ(readWholeFile(file), fresh);
        } else {
            EXPECT_EQ(committed, -1);
            EXPECT_EQ(cause, room == Room::full ? ENOSPC : EFBIG);
            EXPECT_EQ(readWholeFile(file), old);
        }
        if (room != Room::full) {
            EXPECT_EQ(tree.names(), (std::vector<std::string>{"report.eps"}));
        }
    }
}

// Another program removes the old file, or renames it away, while the new
// one is written: the new one takes the path as a new file would.
TEST(FileReplacement, ATargetThatGoesWhileItIsWrittenGetsTheNewFile) {
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed away" : "removed");
        TestTree tree;
        const std::string file = tree.write("report.ps", "old");
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        BesideFile output(file, 0666);
        ASSERT_GE(output.descriptor(), 0);
        ASSERT_EQ(write(output.descriptor(), "new", 3), 3);
        const std::string away = tree / "report.old";
        ASSERT_EQ(renamed ? rename(file.c_str(), away.c_str()) : unlink(file.c_str()), 0);
        EXPECT_EQ(output.commit(), 0) << std::strerror(errno);
        EXPECT_EQ(readWholeFile(file), "new");
        struct stat status;
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, newFileMode(0666));
        if (renamed) {
            EXPECT_EQ(readWholeFile(away), "old");
        }
    }
}

// A directory whose file system has no inode left takes no file beside the
// old one: the old one, writable, is written in place.
TEST(FileReplacement, ADirectoryOutOfInodesIsWrittenInPlace) {
    TestTree tree;
    const std::string small = tree.makeDirectory("small");
    if (mount("zidirid-test", small.c_str(), "tmpfs", 0, "size=1m,nr_inodes=4") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    const auto unmount = std::unique_ptr<const std::string, void (*)(const std::string*)>(
        &small, [](const std::string* path) { umount2(path->c_str(), MNT_DETACH); });
    const std::string file = small + "/report.ps";
    ASSERT_EQ(replaceFileContents(file, "old", 0666), 0);
    // The rest of the inodes taken.
    for (int i = 0; i < 8; ++i) {
        const std::string filler = small + "/filler" + std::to_string(i);
        const int made = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (made < 0) {
            ASSERT_EQ(errno, ENOSPC);
            break;
        }
        close(made);
    }
    ASSERT_EQ(::open((small + "/one-more").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600), -1);
    EXPECT_EQ(replaceFileContents(file, "the new document", 0666), 0) << std::strerror(errno);
    EXPECT_EQ(readWholeFile(file), "the new document");
}

} // namespace
