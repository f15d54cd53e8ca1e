// File status, directory and single-file operations against a scratch
// directory. The tests run as root, so failures are made with missing paths,
// files standing in for directories and links, never with permission bits.
#include "platform/Directories.h"
#include "platform/EnvironmentVariables.h"
#include "platform/FileInfo.h"
#include "platform/FileOperations.h"
#include "platform/TemporaryDirectory.h"
#include "platform/UserAccount.h"
#include "tests/platform/LackingFileSystem.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace platform;

// GoogleTest builds a new fixture for each test, so no test sees the files another one left in
// scratch.
class PlatformFiles : public ::testing::Test {
protected:
    TestTree scratch;
};

TEST_F(PlatformFiles, FileInfoTellsKindSizeModeAndOwner) {
    std::string file = scratch.write("ten", "0123456789");
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    std::string dir = scratch.makeDirectory("sub");
    std::string link = scratch / "link";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);

    FileInfo info;
    ASSERT_EQ(readFileInfo(file, info), 0);
    EXPECT_EQ(info.kind, FileKind::Regular);
    EXPECT_EQ(info.size, 10);
    EXPECT_EQ(info.mode, 0640u);
    // The file was written moments ago; five seconds either way allow for a slow run.
    EXPECT_LE(std::abs(info.modified - static_cast<std::int64_t>(std::time(nullptr))), 5);

    ASSERT_EQ(readFileInfo(dir, info), 0);
    EXPECT_EQ(info.kind, FileKind::Directory);

    ASSERT_EQ(readFileInfo(link, info), 0);
    EXPECT_EQ(info.kind, FileKind::Regular);
    // The third argument defaults to following links; false asks about the link itself.
    ASSERT_EQ(readFileInfo(link, info, false), 0);
    EXPECT_EQ(info.kind, FileKind::SymbolicLink);

    EXPECT_EQ(fileOwnerName(file), currentUserName());
    EXPECT_EQ(fileOwnerName(scratch / "missing"), std::nullopt);
}

// The answer has three values because a failed test is not proof of absence. A missing name and a
// path through a regular file both count as Missing; another error gives Unknown and leaves its
// cause in errno.
TEST_F(PlatformFiles, PresenceSeparatesMissingFromFailedTests) {
    std::string file = scratch.write("f", "x");
    std::string loop = scratch / "loop";
    // A link to itself can never be resolved, which makes a failure that even root meets.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);

    EXPECT_EQ(filePresence(file), Presence::Present);
    EXPECT_EQ(filePresence(scratch.path()), Presence::Present);
    EXPECT_EQ(filePresence(scratch / "missing"), Presence::Missing);
    // A file where a directory is expected: the name cannot exist either.
    EXPECT_EQ(filePresence(file + "/below"), Presence::Missing);
    EXPECT_EQ(filePresence(loop), Presence::Unknown);
    EXPECT_EQ(errno, ELOOP);
    FileInfo info;
    EXPECT_EQ(readFileInfo(scratch / "missing", info), -1);
    EXPECT_TRUE(isNoSuchFileError(errno));
}

TEST_F(PlatformFiles, ListingGivesEveryNameButTheDots) {
    scratch.write("a", "");
    scratch.write("B", "");
    scratch.makeDirectory("c");
    std::vector<std::string> names;
    ASSERT_EQ(listDirectoryNames(scratch.path(), names), 0);
    // The system lists names in no promised order. Sorting compares bytes, so the capital B comes
    // before a.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "c"}));

    // Emptied first so that the check at the end shows that neither failed listing added a name.
    names.clear();
    EXPECT_EQ(listDirectoryNames(scratch / "missing", names), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(listDirectoryNames(scratch / "a", names), -1);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_TRUE(names.empty());
}

TEST_F(PlatformFiles, DirectoriesAreMadeAndRemovedOneAtATime) {
    std::string dir = scratch / "d";
    EXPECT_EQ(makeDirectory(dir), 0);
    EXPECT_EQ(makeDirectory(dir), -1);
    EXPECT_EQ(errno, EEXIST);
    // Missing parents are not made along the way: the call fails since "no" does not exist.
    EXPECT_EQ(makeDirectory(scratch / "no/such"), -1);
    EXPECT_EQ(errno, ENOENT);
    scratch.write("d/f", "x");
    // Removal is not recursive: a directory that still holds a file is refused, and its contents
    // have to go first.
    EXPECT_EQ(removeDirectory(dir), -1);
    EXPECT_EQ(errno, ENOTEMPTY);
    ASSERT_EQ(unlink((dir + "/f").c_str()), 0);
    EXPECT_EQ(removeDirectory(dir), 0);
    EXPECT_EQ(filePresence(dir), Presence::Missing);
}

// Both the system's refusing rename and the fallback for file systems that
// lack it.
class Renames
    : public PlatformFiles,
      public ::testing::WithParamInterface<int (*)(const std::string&, const std::string&)> {};

// Runs once for each function in the suite below. All of them must refuse with the same errno,
// since a caller cannot tell which way the rename was done.
TEST_P(Renames, NeverReplaceAnExistingTarget) {
    // Hides the C library's rename inside this test; that one would replace the existing file
    // without complaint.
    auto rename = GetParam();
    std::string from = scratch.write("from", "old");
    std::string to = scratch.write("to", "kept");
    EXPECT_EQ(rename(from, to), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readWholeFile(from), "old");
    EXPECT_EQ(readWholeFile(to), "kept");

    std::string dirFrom = scratch.makeDirectory("dfrom");
    std::string dirTo = scratch.makeDirectory("dto");
    // Both directories are empty, the case in which a plain POSIX rename would replace the target.
    // Here an existing target is refused all the same.
    EXPECT_EQ(rename(dirFrom, dirTo), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(rename(dirFrom, scratch / "dnew"), 0);
    EXPECT_EQ(filePresence(scratch / "dnew"), Presence::Present);
    // A directory cannot be moved to a place below itself; this has to come out as EINVAL, not as
    // an existing or missing name.
    EXPECT_EQ(rename(scratch / "dnew", scratch / "dnew/inside"), -1);
    EXPECT_EQ(errno, EINVAL);

    EXPECT_EQ(rename(from, scratch / "fresh"), 0);
    EXPECT_EQ(readWholeFile(scratch / "fresh"), "old");
    EXPECT_EQ(filePresence(from), Presence::Missing);
    EXPECT_EQ(rename(scratch / "missing", scratch / "other"), -1);
    EXPECT_EQ(errno, ENOENT);

    // A link is moved as the link.
    std::string link = scratch / "link";
    ASSERT_EQ(symlink((scratch / "fresh").c_str(), link.c_str()), 0);
    EXPECT_EQ(rename(link, scratch / "moved"), 0);
    FileInfo info;
    ASSERT_EQ(readFileInfo(scratch / "moved", info, false), 0);
    EXPECT_EQ(info.kind, FileKind::SymbolicLink);
}

// Where the file system has neither refusing renames nor hard links.
int renameWithoutLinks(const std::string& from, const std::string& to) {
    // Named, so that it lives through the call on the next line; an unnamed temporary would be
    // gone before the rename began.
    const lackingFileSystem::LackingFileSystem lacking({.noReplace = true, .hardLinks = true});
    return renameWithoutReplacing(from, to);
}

INSTANTIATE_TEST_SUITE_P(SystemAndByHand, Renames,
                         ::testing::Values(&renameWithoutReplacing, &renameWithoutReplacingByHand,
                                           &renameWithoutLinks));

TEST_F(PlatformFiles, ModeRemovalAndTouch) {
    std::string file = scratch.write("f", "x");
    EXPECT_EQ(changeMode(file, 0444), 0);
    FileInfo info;
    ASSERT_EQ(readFileInfo(file, info), 0);
    EXPECT_EQ(info.mode, 0444u);
    EXPECT_EQ(changeMode(scratch / "missing", 0644), -1);

    // Both access and modification time are put far into the past, so the touch shows whatever the
    // resolution of the file system's clock.
    utimbuf old{1000000, 1000000};
    ASSERT_EQ(utime(file.c_str(), &old), 0);
    EXPECT_EQ(touchFile(file), 0);
    ASSERT_EQ(readFileInfo(file, info), 0);
    EXPECT_GT(info.modified, 1000000);
    // Touching does not create: a missing file is a failure, unlike with the shell command of that
    // name.
    EXPECT_EQ(touchFile(scratch / "missing"), -1);

    // Removing a link removes the link, not its target.
    std::string link = scratch / "link";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    EXPECT_EQ(removeFile(link), 0);
    EXPECT_EQ(filePresence(file), Presence::Present);
    EXPECT_EQ(removeFile(file), 0);
    // Removing what is already gone is reported as an error, not passed over as done.
    EXPECT_EQ(removeFile(file), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(PlatformFiles, ExclusiveCreationOwnsTheNewFileAlone) {
    std::string file = scratch / "new";
    // With the mask cleared, the 0600 checked below can only come from the mode the function asks
    // for; a usual mask such as 022 would leave group and other read bits visible but could hide
    // write bits.
    mode_t oldMask = umask(0);
    EXPECT_EQ(createFileExclusively(file), 0);
    // Put back before the first ASSERT, which would leave the test early and let the cleared mask
    // reach later tests.
    umask(oldMask);
    FileInfo info;
    ASSERT_EQ(readFileInfo(file, info), 0);
    EXPECT_EQ(info.mode, 0600u);
    EXPECT_EQ(info.size, 0);

    EXPECT_EQ(createFileExclusively(file), -1);
    EXPECT_EQ(errno, EEXIST);
    // A dangling link is not followed to create its target.
    std::string dangling = scratch / "dangling";
    ASSERT_EQ(symlink((scratch / "target").c_str(), dangling.c_str()), 0);
    // The link itself counts as the existing name, although what it points to does not exist.
    EXPECT_EQ(createFileExclusively(dangling), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(filePresence(scratch / "target"), Presence::Missing);
    EXPECT_EQ(createFileExclusively(scratch / "no/such"), -1);
    EXPECT_EQ(errno, ENOENT);
}

// Sets or unsets environment variables for one test and restores them after.
class EnvironmentOverride {
public:
    // A null value unsets the variable. The old value has to be remembered before the change, or
    // the destructor would restore the new one.
    void set(const char* name, const char* value) {
        remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is unset again, not left behind as an empty string.
    ~EnvironmentOverride() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    // Only the first call for a name stores anything. If TEMP is set to "a" and then to "b", the
    // entry keeps what stood there before "a", so a repeated set still restores the original.
    void remember(const char* name) {
        for (auto& entry : saved_)
            if (entry.first == name)
                return;
        saved_.emplace_back(name, environmentVariable(name));
    }
    // Names with their values from before the first change; an entry without a value marks a
    // variable that was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// An empty variable is passed over like an unset one, so TEMP="" gives way to TMPDIR. A trailing
// slash is dropped, "/t/one/" becoming "/t/one", except where it is the whole path: "/" stays "/".
TEST(TemporaryDirectory, TempComesBeforeTmpdirBeforeSlashTmp) {
    struct Case {
        const char* temp;
        const char* tmpdir;
        const char* expected;
    } cases[] = {
        {"/t/one", "/t/two", "/t/one"}, {"/t/one/", nullptr, "/t/one"},
        {nullptr, "/t/two", "/t/two"},  {"", "/t/two", "/t/two"},
        {nullptr, nullptr, "/tmp"},     {"/", nullptr, "/"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so its destructor restores the environment before the next one
        // starts. Both variables are set or unset every time, which keeps the values of the
        // machine running the tests out of the result.
        EnvironmentOverride env;
        env.set("TEMP", c.temp);
        env.set("TMPDIR", c.tmpdir);
        EXPECT_EQ(systemTemporaryDirectory(), c.expected)
            << "TEMP=" << (c.temp ? c.temp : "(unset)")
            << " TMPDIR=" << (c.tmpdir ? c.tmpdir : "(unset)");
    }
}
