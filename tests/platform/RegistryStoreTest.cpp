// The file-backed registry store: keys and their ancestors, values of any
// bytes, the registry's refusals, one file per root that a new store reads
// back, store files that are not ours (refused, never overwritten), and
// changes where the store's folder cannot be locked as such.
#include "platform/DirectoryLock.h"
#include "platform/EnvironmentVariables.h"
#include "platform/Registry.h"

#include "tests/platform/LackingFileSystem.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

using namespace platform;

namespace {

// The root that the tests below use unless they need another; its store file is the one file()
// names by default.
constexpr RegistryRoot user = RegistryRoot::currentUser;

// Each call of store() builds a new RegistryStore on the same folder, so what one call changed the
// next has to find again without help from the earlier object. googletest makes a new fixture for
// each test, so no keys pass from one test to another.
class RegistryStoreTest : public ::testing::Test {
protected:
    // Only the path is worked out here. The folder does not exist until a change makes it, so
    // tests that place a store file by hand create the directories first.
    std::string directory() const { return tree.path() + "/zidirid/registry"; }
    RegistryStore store() const { return RegistryStore(directory()); }
    std::string file(const char* root = "HKEY_CURRENT_USER") const {
        return directory() + "/" + root;
    }
    RegistryValue text(const std::string& data) const { return {registryString, data}; }

    TestTree tree;
};

TEST_F(RegistryStoreTest, CreatingAKeyCreatesItsAncestorsAndNamesIgnoreCase) {
    ASSERT_EQ(store().createKey(user, "Software\\Acme\\Tool"), 0);
    // Only the deepest key was asked for, so its two ancestors must have come with it. The
    // spellings differ in case from the one given.
    for (const char* key : {"Software", "software\\ACME", "SOFTWARE\\acme\\tool", ""}) {
        EXPECT_EQ(store().findKey(user, key), 0) << key;
    }
    EXPECT_EQ(store().findKey(user, "Software\\Acme\\Other"), ENOENT);
    // No file has been written for this root, which reads as a missing key and not as a failure.
    EXPECT_EQ(store().findKey(RegistryRoot::localMachine, "Software"), ENOENT);
    // Creating an existing key changes nothing.
    EXPECT_EQ(store().createKey(user, "software\\acme"), 0);
    EXPECT_EQ(store().createKey(user, ""), 0);
}

TEST_F(RegistryStoreTest, ValuesKeepTheirTypeAndEveryByte) {
    ASSERT_EQ(store().createKey(user, "K"), 0);
    // All 256 byte values, so the data holds the NUL, line feed, quote and backslash that a file
    // made of quoted lines cannot take as they are.
    std::string all;
    for (int c = 0; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    // The length is given because the literal holds NULs: without it the string would end after
    // the first byte. The four bytes are 42 with the lowest byte first.
    std::string dword("\x2a\x00\x00\x00", 4);
    // The name has quotes and backslashes too, so names need the same care as data.
    ASSERT_EQ(store().writeValue(user, "K", "Bytes \"quoted\" \\", text(all)), 0);
    ASSERT_EQ(store().writeValue(user, "K", "Count", {registryDword, dword}), 0);
    ASSERT_EQ(store().writeValue(user, "K", "", text("default")), 0);
    // Differs from "Count" only in case, so it must replace the 42 written above with 0 and not
    // add a second value.
    ASSERT_EQ(store().writeValue(user, "K", "count", {registryDword, std::string(4, '\0')}), 0);

    RegistryValue value;
    // Key and value name are both given in another case than they were written in.
    ASSERT_EQ(store().readValue(user, "k", "bytes \"QUOTED\" \\", value), 0);
    EXPECT_EQ(value.type, registryString);
    EXPECT_EQ(value.data, all);
    ASSERT_EQ(store().readValue(user, "K", "COUNT", value), 0);
    EXPECT_EQ(value.type, registryDword);
    EXPECT_EQ(value.data, std::string(4, '\0')) << "a value of the same name is replaced";
    ASSERT_EQ(store().readValue(user, "K", "", value), 0);
    EXPECT_EQ(value.data, "default");
    EXPECT_EQ(store().readValue(user, "K", "Missing", value), ENOENT);
}

TEST_F(RegistryStoreTest, TheRootHoldsValuesOfItsOwn) {
    // No createKey comes first: a root is there from the start, while a value of any other missing
    // key is refused with ENOENT.
    ASSERT_EQ(store().writeValue(RegistryRoot::users, "", "Name", text("x")), 0);
    RegistryValue value;
    ASSERT_EQ(store().readValue(RegistryRoot::users, "", "name", value), 0);
    EXPECT_EQ(value.data, "x");
}

TEST_F(RegistryStoreTest, TheRegistrysRefusals) {
    ASSERT_EQ(store().createKey(user, "A\\B"), 0);
    RegistryValue value;
    // The calls run in order while the array is being filled, so all the results are in before the
    // loop compares the first. None of them may change the store, or a later row would meet other
    // keys than A and A\B.
    struct Refusal {
        const char* what;
        int got;
        int expected;
    } refusals[] = {
        {"a key with sub-keys", store().deleteKey(user, "A"), ENOTEMPTY},
        {"the root itself", store().deleteKey(user, ""), EACCES},
        {"a missing key", store().deleteKey(user, "A\\C"), ENOENT},
        {"a value of a missing key", store().readValue(user, "C", "v", value), ENOENT},
        {"a leading separator", store().createKey(user, "\\A"), EINVAL},
        {"a trailing separator", store().createKey(user, "A\\"), EINVAL},
        {"an empty name inside", store().findKey(user, "A\\\\B"), EINVAL},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_EQ(refusal.got, refusal.expected) << refusal.what;
    }
    // The refused deletions and creations must have left both keys in place.
    EXPECT_EQ(store().findKey(user, "A"), 0);
    EXPECT_EQ(store().findKey(user, "A\\B"), 0);
}

TEST_F(RegistryStoreTest, DeletingAKeyTakesItsValuesButNotItsSiblings) {
    ASSERT_EQ(store().createKey(user, "A\\B"), 0);
    // "A\BB" begins with the text "A\B" but is no sub-key of it. A deletion that compared bare
    // prefixes would refuse with ENOTEMPTY or take the sibling along.
    ASSERT_EQ(store().createKey(user, "A\\BB"), 0);
    ASSERT_EQ(store().writeValue(user, "A\\B", "v", text("1")), 0);
    ASSERT_EQ(store().deleteKey(user, "a\\b"), 0);
    EXPECT_EQ(store().findKey(user, "A\\B"), ENOENT);
    EXPECT_EQ(store().findKey(user, "A\\BB"), 0);
    // Made again under the same name, the key must be empty; a value left behind by the deletion
    // would show up here.
    ASSERT_EQ(store().createKey(user, "A\\B"), 0);
    RegistryValue value;
    EXPECT_EQ(store().readValue(user, "A\\B", "v", value), ENOENT);
}

TEST_F(RegistryStoreTest, SettingAValueOfAMissingKeyCreatesNothing) {
    EXPECT_EQ(store().writeValue(user, "Missing", "v", text("1")), ENOENT);
    // The refused write must not even leave the store's folder behind.
    EXPECT_FALSE(std::filesystem::exists(tree.path() + "/zidirid"));
    // Another root's key brings the folder into being, so the same refusal is now tried where only
    // the file of this root is missing.
    ASSERT_EQ(store().createKey(RegistryRoot::classesRoot, "Other"), 0);
    EXPECT_EQ(store().writeValue(user, "Missing", "v", text("1")), ENOENT);
    EXPECT_EQ(store().findKey(user, "Missing"), ENOENT);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(RegistryStoreTest, EachRootIsOneFileThatANewStoreReadsBack) {
    ASSERT_EQ(store().createKey(user, "Software"), 0);
    ASSERT_EQ(store().writeValue(user, "Software", "v", text("kept")), 0);
    ASSERT_EQ(store().createKey(RegistryRoot::dynData, "D"), 0);
    EXPECT_TRUE(std::filesystem::exists(file("HKEY_CURRENT_USER")));
    EXPECT_TRUE(std::filesystem::exists(file("HKEY_DYN_DATA")));
    EXPECT_FALSE(std::filesystem::exists(file("HKEY_LOCAL_MACHINE")));
    // Nothing but the two root files: the temporary files are gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory()),
                            std::filesystem::directory_iterator()),
              2);
    // The mask drops the set-id and sticky bits. What remains must be exactly 0700, so that nobody
    // but the owner can list or enter the folder.
    EXPECT_EQ(std::filesystem::status(directory()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    RegistryStore fresh(directory());
    RegistryValue value;
    ASSERT_EQ(fresh.readValue(user, "SOFTWARE", "V", value), 0);
    EXPECT_EQ(value.data, "kept");
}

TEST_F(RegistryStoreTest, AHandWrittenFileIsRead) {
    std::filesystem::create_directories(directory());
    // The file uses freedoms the reader has to allow: a comment, a blank line, a root value before
    // the first key line, A\B listed ahead of its parent A, and no line feed at the end. C++ takes
    // one level of backslashes away, so the disk holds "A\\B" for the key A\B, and "\x00\xFF\""
    // for three bytes.
    tree.write("zidirid/registry/HKEY_LOCAL_MACHINE", "# comment\n"
                                                      "\n"
                                                      "value \"\" 1 \"root default\"\n"
                                                      "key \"A\\\\B\"\n"
                                                      "value \"v\" 3 \"\\x00\\xFF\\\"\"\n"
                                                      "key \"A\"\n"
                                                      "value \"w\" 1 \"x\"");
    RegistryValue value;
    ASSERT_EQ(store().readValue(RegistryRoot::localMachine, "", "", value), 0);
    EXPECT_EQ(value.data, "root default");
    ASSERT_EQ(store().readValue(RegistryRoot::localMachine, "A\\B", "v", value), 0);
    EXPECT_EQ(value.type, registryBinary);
    // The length 3 is needed because the first byte is NUL, at which the literal would otherwise
    // end.
    EXPECT_EQ(value.data, std::string("\x00\xff\"", 3));
    ASSERT_EQ(store().readValue(RegistryRoot::localMachine, "A", "w", value), 0);
    EXPECT_EQ(value.data, "x");
}

// The parameter is one bad line, put into a store file that is otherwise in order.
class DamagedStoreFile : public RegistryStoreTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedStoreFile, IsRefusedAndNeverOverwritten) {
    std::filesystem::create_directories(directory());
    // A good key line comes first, so a reader that kept what it had read before the error would
    // find K. The checks want the whole file refused instead, for reads and changes alike.
    std::string damaged = std::string("key \"K\"\n") + GetParam() + "\n";
    tree.write("zidirid/registry/HKEY_CURRENT_USER", damaged);
    RegistryValue value;
    EXPECT_EQ(store().readValue(user, "K", "v", value), EUCLEAN);
    EXPECT_EQ(store().findKey(user, "K"), EUCLEAN);
    EXPECT_EQ(store().createKey(user, "Other"), EUCLEAN);
    EXPECT_EQ(store().writeValue(user, "K", "v", text("x")), EUCLEAN);
    EXPECT_EQ(store().deleteKey(user, "K"), EUCLEAN);
    // Compared byte for byte after three attempted changes: a store that took the bad file for an
    // empty one would have written over it.
    EXPECT_EQ(readWholeFile(file()), damaged);
}

// Each line departs from the format in a small way. 4294967296 is 2^32, one more than 32 bits
// hold; others have two spaces between fields, a carriage return at the end, spaces before the
// keyword, or a key that starts or ends with a separator.
INSTANTIATE_TEST_SUITE_P(Lines, DamagedStoreFile,
                         ::testing::Values("value \"v\" 1 \"unterminated",
                                           "value \"v\" 1 \"bad escape \\q\"",
                                           "value \"v\" 1 \"short hex \\x4\"",
                                           "value \"v\" 4294967296 \"type beyond 32 bits\"",
                                           "value \"v\" \"no type\"",
                                           "value \"v\" 1 \"x\" trailing", "value \"v\"  1 \"x\"",
                                           "key \"A\\\\\"", "key \"\\\\A\"", "key A", "keys \"A\"",
                                           "value \"v\" 1 \"x\"\r", "  key \"A\""));

TEST_F(RegistryStoreTest, AStoreFileTooLargeToBeOursIsRefused) {
    std::filesystem::create_directories(directory());
    // Growing the file pads it with zero bytes to 17825792 bytes, so the test need not build a
    // text of that size.
    std::filesystem::resize_file(tree.write("zidirid/registry/HKEY_USERS", "key \"\"\n"),
                                 17 * 1024 * 1024);
    EXPECT_EQ(store().findKey(RegistryRoot::users, ""), EUCLEAN);
}

// Other readers take a FIFO as a file of what it holds; the store's files
// are its own, and one in their place is none of them.
TEST_F(RegistryStoreTest, AFifoInAStoreFilesPlaceIsRefused) {
    std::filesystem::create_directories(directory());
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait for ever. The
    // store has to answer without such a wait.
    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    EXPECT_EQ(store().findKey(user, ""), EUCLEAN);
    EXPECT_EQ(store().writeValue(user, "", "v", text("x")), EUCLEAN);
    // The refused write must not have put a regular file in the FIFO's place either.
    EXPECT_TRUE(std::filesystem::is_fifo(file()));
}

// The store changes its file whatever lock its folder allows: the folder
// itself, a lock file beside the store's files where the file system wants
// a descriptor open for writing, or none where it has no locks. A lock that
// is taken keeps out another process's.
TEST_F(RegistryStoreTest, AChangeTakesTheLockTheFolderAllowsOrNone) {
    using lackingFileSystem::Lacks;
    struct Case {
        const char* name;
        Lacks lacks;
        // Whether a lock is held, and in a lock file.
        bool held;
        bool lockFile;
    } cases[] = {
        {"whole-file locks", {}, true, false},
        {"record locks", {.recordLocks = true}, true, true},
        {"no locks", {.locks = true}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a folder. The lock file left by the record-lock case would
        // otherwise still be there in the last one, which expects none.
        std::filesystem::remove_all(tree.path() + "/zidirid");
        // Stays in force until the end of the pass, so the store's own locking and the
        // DirectoryLock objects below meet the same file system.
        const lackingFileSystem::LackingFileSystem lacking(c.lacks);
        ASSERT_EQ(store().createKey(user, "Software\\Tool"), 0);
        ASSERT_EQ(store().writeValue(user, "Software\\Tool", "v", text("1")), 0);
        RegistryValue read;
        ASSERT_EQ(store().readValue(user, "Software\\Tool", "v", read), 0);
        EXPECT_EQ(read.data, "1");
        EXPECT_EQ(store().deleteKey(user, "Software\\Tool"), 0);
        EXPECT_EQ(store().findKey(user, "Software\\Tool"), ENOENT);

        const std::string lockFile = directory() + "/" + DirectoryLock::lockFileName;
        {
            const DirectoryLock lock(directory(), true);
            // Having no locks at all is not an error: held() is false then, and the change goes
            // ahead.
            EXPECT_EQ(lock.error(), 0);
            EXPECT_EQ(lock.held(), c.held);
            EXPECT_EQ(std::filesystem::exists(lockFile), c.lockFile);
            if (c.held) {
                // Another open of what is locked, as another process's.
                const int other = open(c.lockFile ? lockFile.c_str() : directory().c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_GE(other, 0);
                // Nothing is lacking during the probe, so that flock is refused because of the
                // lock held above and not because of the kind of descriptor it is given.
                const lackingFileSystem::LackingFileSystem plain({});
                // A flock lock belongs to the open file, not to the process, so a second open in
                // this same process conflicts as a stranger's would. Even a shared request is
                // refused, which shows that the held lock is exclusive; LOCK_NB makes it fail at
                // once instead of hanging the test.
                EXPECT_EQ(flock(other, LOCK_SH | LOCK_NB), -1);
                EXPECT_EQ(errno, EWOULDBLOCK);
                close(other);
            }
        }
        // A folder that is not there is an error in all three cases, unlike a file system without
        // locks.
        const DirectoryLock missing(directory() + "/missing", true);
        EXPECT_EQ(missing.error(), ENOENT);
        EXPECT_FALSE(missing.held());
    }
}

// Another user's lock file, or something else at its name, is not locked:
// its owner could hold it for ever.
TEST_F(RegistryStoreTest, OnlyTheUsersOwnLockFileIsLocked) {
    // Record locks are the case in which a lock file is used at all, so what stands at its name
    // matters only here.
    const lackingFileSystem::LackingFileSystem lacking({.recordLocks = true});
    const std::string folder = tree.makeDirectory("shared");
    const std::string lockFile = folder + "/" + DirectoryLock::lockFileName;
    std::filesystem::create_directory_symlink(folder, lockFile);
    EXPECT_FALSE(DirectoryLock(folder, true).held()) << "a link";
    // Removes the link and not the folder it points to. The name has to be free, or mkfifo would
    // fail with EEXIST.
    std::filesystem::remove(lockFile);
    ASSERT_EQ(mkfifo(lockFile.c_str(), 0600), 0);
    EXPECT_FALSE(DirectoryLock(folder, true).held()) << "a FIFO";
    std::filesystem::remove(lockFile);
    // Giving a file to another user takes root's rights, so this part is left out for everyone
    // else.
    if (geteuid() == 0) {
        tree.write("shared/" + std::string(DirectoryLock::lockFileName), "");
        ASSERT_EQ(chown(lockFile.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(DirectoryLock(folder, true).held()) << "another user's";
    }
}

// A change waits for the lock another process holds, told after every
// period, and fails after the last with the file as it was; in a folder
// that others may write, only the user's own lock file is the store's.
TEST(RegistryStoreLock, AHeldLockIsWaitedForInPeriodsThenRefused) {
    const ShortLockWaits waits;
    TestTree tree(everyonesTemporaryDirectory());
    // Lets other users pass through the tree to the folder inside, whose own mode each hold then
    // sets.
    std::filesystem::permissions(tree.path(), std::filesystem::perms(0755));
    const std::string folder = tree.makeDirectory("registry");
    const std::string file = folder + "/HKEY_CURRENT_USER";
    for (const LockHold& hold : lockHolds) {
        SCOPED_TRACE(hold.name);
        // A hold that cannot be made where the test runs is passed over, not counted as a failure.
        if (!hold.canBeMade())
            continue;
        // The pass before may have left its own mode on the folder. The owner's is put back so
        // that the old file can be removed and "Old" stored under the same conditions each time.
        std::filesystem::permissions(folder, std::filesystem::perms(0700));
        std::filesystem::remove(file);
        ASSERT_EQ(RegistryStore(folder).createKey(user, "Old"), 0);
        const std::string before = readWholeFile(file);
        // Set only after "Old" is stored and read, so the hold's mode bears on the contested
        // change alone.
        std::filesystem::permissions(folder, hold.folder);
        int notices = 0;
        int result = 0;
        {
            // Declared before the store, and so destroyed after it: the callback below refers to
            // the holder and must not outlive it.
            LockHolder holder(folder, hold.holder());
            ASSERT_TRUE(holder.held());
            RegistryStore store(folder);
            store.whileWaiting([&] {
                // Every notice is counted, but the lock is let go at the first one at most. A hold
                // that never lets go runs through all the periods and ends in EWOULDBLOCK.
                if (++notices == 1 && hold.letGoAtFirstNotice)
                    holder.letGo();
            });
            result = store.createKey(user, "New");
        }
        EXPECT_EQ(result, hold.changed ? 0 : EWOULDBLOCK);
        EXPECT_EQ(notices, hold.notices);
        // Read after the holder is gone. A change that was refused must leave the very bytes from
        // before, not merely the same keys.
        const std::string after = readWholeFile(file);
        if (hold.changed)
            EXPECT_NE(after.find("key \"New\""), std::string::npos) << after;
        else
            EXPECT_EQ(after, before);
    }
    // Takes the last hold's mode off the folder before the tree goes out of scope.
    std::filesystem::permissions(folder, std::filesystem::perms(0700));
}

TEST(UserRegistry, LivesUnderTheConfigurationHome) {
    // The environment belongs to the whole process, so both values are kept here and put back at
    // the end for the tests that follow.
    std::optional<std::string> config = environmentVariable("XDG_CONFIG_HOME");
    std::optional<std::string> home = environmentVariable("HOME");

    setEnvironmentVariable("XDG_CONFIG_HOME", "/config/home");
    setEnvironmentVariable("HOME", "/users/me");
    // With both variables set, the configuration home wins over HOME.
    EXPECT_EQ(userRegistry().directory(), "/config/home/zidirid/registry");
    // A relative configuration home is not one.
    setEnvironmentVariable("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(userRegistry().directory(), "/users/me/.config/zidirid/registry");
    unsetEnvironmentVariable("XDG_CONFIG_HOME");
    EXPECT_EQ(userRegistry().directory(), "/users/me/.config/zidirid/registry");
    // A folder set this way goes before the environment, where HOME is still set.
    setUserRegistryDirectory("/test/store");
    EXPECT_EQ(userRegistry().directory(), "/test/store");
    setUserRegistryDirectory("");
    unsetEnvironmentVariable("HOME");
    // With neither variable set there is no folder to derive, and the registry answers ENOENT to a
    // creation as well as to a search.
    EXPECT_EQ(userRegistry().findKey(RegistryRoot::currentUser, "K"), ENOENT);
    EXPECT_EQ(userRegistry().createKey(RegistryRoot::currentUser, "K"), ENOENT);

    // The checks above are EXPECTs, which do not end the test, so this is reached even after one
    // fails. A variable that was not set before needs nothing: both are unset by now.
    if (config) {
        setEnvironmentVariable("XDG_CONFIG_HOME", config->c_str());
    }
    if (home) {
        setEnvironmentVariable("HOME", home->c_str());
    }
}

} // namespace
