// The whole-file helpers: their results and exactly which messages they post,
// in order. Failures come from missing paths, files standing where a
// directory is expected, existing targets and /dev/full: the tests run as
// root, for whom permission bits refuse nothing.
#include "MessageTestSupport.h"

#include "foundation/FileOperations.h"
#include "foundation/FileStatus.h"
#include "foundation/Location.h"
#include "foundation/PathName.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Each test builds its files in its own tree, calls a helper from foundation/FileOperations.h or
// builds a FileStatus, and compares the return value, what is then on disk and the messages
// posted. Messages pile up over a test until clearMessages(), so an expected list covers
// everything since the last clearing, in order. A failing system call usually shows as a SYSERR
// entry carrying errno, followed by ERROR entries that say which operation failed. For failed
// writes, oldTarget() records a file and the names in the tree, and expectKept() later checks that
// neither has changed.
class FileOperations : public HandlerTest {
protected:
    // The (severity, number) pairs posted so far, oldest first.
    std::vector<std::pair<int, int>> numbers() const {
        std::vector<std::pair<int, int>> result;
        for (const Posted& p : posted())
            result.emplace_back(p.severity, p.number);
        return result;
    }
    // Whether the message at `index` names every text of `parts`.
    bool names(size_t index, std::initializer_list<std::string> parts) const {
        // The list is copied once, so the index check and the searches below look at the same
        // messages.
        std::vector<Posted> all = posted();
        // An index past the end gives false, so a missing message fails the expectation instead of
        // reading out of bounds. This also covers callers passing numbers().size() - 1: with no
        // messages it wraps to the largest size_t and ends here.
        if (index >= all.size())
            return false;
        for (const std::string& part : parts)
            if (all[index].text.find(part) == std::string::npos)
                return false;
        return true;
    }
    void clearMessages() { handler.clear(); }
    // A set, so that two listings compare equal whatever order the directory entries come in.
    std::set<std::string> namesInTree() const {
        const std::vector<std::string> names = tree.names();
        return {names.begin(), names.end()};
    }

    // A file that failed writes must leave as it is, with nothing beside it.
    struct OldTarget {
        std::string path;
        std::string bytes;
        // Taken after the target was written, so it includes the target itself.
        std::set<std::string> namesBefore;
    };
    // Call this after creating the test's other files: any name added to the tree later makes
    // expectKept() fail.
    OldTarget oldTarget(const std::string& bytes) {
        const std::string path = tree.write("old", bytes);
        return {path, bytes, namesInTree()};
    }
    // Comparing names as well as bytes catches a half-written or temporary file left in the tree,
    // even when the target itself is intact.
    void expectKept(const OldTarget& old, const std::string& trace) const {
        EXPECT_EQ(readWholeFile(old.path), old.bytes) << trace;
        EXPECT_EQ(namesInTree(), old.namesBefore) << trace << ": nothing beside the target";
    }

    // Follows links, and keeps only the nine permission bits. A path that cannot be examined gives
    // 0, the same as a file with no permissions at all.
    static mode_t modeOf(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

    TestTree tree;
};

using Numbers = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(FileOperations, ExistenceTest) {
    std::string file = tree.write("f", "x");
    std::string loop = tree / "loop";
    // A link to itself can never be resolved, so looking it up fails with ELOOP, 40 on Linux.
    // Permission bits could not provoke such a failure for root.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);

    EXPECT_EQ(fileExists(file.c_str()), 1);
    EXPECT_EQ(fileExists(tree.path().c_str()), 1);
    EXPECT_EQ(fileExists((tree / "missing").c_str()), 0);
    // A path below a plain file fails with ENOTDIR rather than ENOENT, yet it counts as a plain
    // "no", without a message.
    EXPECT_EQ(fileExists((file + "/below").c_str()), 0);
    EXPECT_TRUE(posted().empty());
    // Not being able to tell is a third result: -1, with the system error posted. Callers that
    // test only for non-zero would take it for "exists".
    EXPECT_EQ(fileExists(loop.c_str()), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 40}}));
}

TEST_F(FileOperations, StatusOfFilesDirectoriesAndMissingPaths) {
    std::string file = tree.write("ten", "0123456789");
    // 0751 gives owner, group and others different rights, so a mix-up between the three classes
    // would show in the bits below.
    ASSERT_EQ(chmod(file.c_str(), 0751), 0);
    utimbuf times{1234567890, 1234567890};
    ASSERT_EQ(utime(file.c_str(), &times), 0);

    FileStatus status{PathName(file.c_str())};
    EXPECT_EQ(status.valid, 1);
    EXPECT_EQ(status.exists, 1);
    EXPECT_EQ(status.kind, FileStatus::regularFile);
    EXPECT_EQ(status.size, 10);
    EXPECT_EQ(status.mode, 0751);
    EXPECT_EQ(status.modified.seconds(), 1234567890);
    EXPECT_EQ(status.owner, "root");
    int bits[] = {status.ownerRead, status.ownerWrite, status.ownerExecute,
                  status.groupRead, status.groupWrite, status.groupExecute,
                  status.otherRead, status.otherWrite, status.otherExecute};
    // 0751 digit by digit: 7 is read, write, execute (1 1 1), 5 is read and execute (1 0 1), 1 is
    // execute only (0 0 1).
    int expected[] = {1, 1, 1, 1, 0, 1, 0, 0, 1};
    EXPECT_TRUE(std::equal(std::begin(bits), std::end(bits), std::begin(expected)));

    FileStatus dir{Location(tree.path().c_str())};
    EXPECT_EQ(dir.valid, 1);
    EXPECT_EQ(dir.kind, FileStatus::directory);
    // A directory's size is expected to be 0, whatever its entries take up on disk.
    EXPECT_EQ(dir.size, 0);

    FileStatus missing((tree / "missing").c_str());
    // A missing path is still a valid answer: valid is 1, exists is 0, and nothing is posted. Only
    // a lookup that fails for another reason, as with the loop below, clears valid.
    EXPECT_EQ(missing.valid, 1);
    EXPECT_EQ(missing.exists, 0);
    EXPECT_EQ(missing.kind, FileStatus::notDetermined);
    EXPECT_TRUE(posted().empty());

    std::string loop = tree / "loop";
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    FileStatus looped(loop.c_str());
    EXPECT_EQ(looped.valid, 0);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 40}, {ERROR, 11015}}));
    EXPECT_TRUE(names(1, {loop}));

    EXPECT_EQ(fileOwnerName(file.c_str()), "root");
    EXPECT_EQ(fileOwnerName((tree / "missing").c_str()), "");
}

TEST_F(FileOperations, OwnerOfAMissingFileIsEmptyAfter11013) {
    std::string file = tree.write("f", "");
    EXPECT_EQ(fileOwner(file.c_str()), "root");
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(fileOwner((tree / "missing").c_str()), "");
    // The 11013 stands alone here: no SYSERR entry comes before it.
    EXPECT_EQ(numbers(), (Numbers{{ERROR, 11013}}));
}

TEST_F(FileOperations, MakeDirectoriesCreatesEveryMissingLevel) {
    std::string deep = tree / "a/b/c";
    EXPECT_EQ(makeDirectories(String(deep.c_str())), 0);
    EXPECT_EQ(fileExists(deep.c_str()), 1);
    // Repeating the call is a success, since every level already stands.
    EXPECT_EQ(makeDirectories(String(deep.c_str())), 0);
    EXPECT_EQ(makeDirectories(String("/")), 0);
    EXPECT_TRUE(posted().empty());

    // A file in place of a directory on the way: each level adds its 11022.
    std::string file = tree.write("file", "x");
    // The file itself accounts for SYSERR 17 (EEXIST) and two 11022, as the last case of this test
    // shows. The two levels below it, x and x/y, add one each, which makes four.
    EXPECT_EQ(makeDirectories(String((file + "/x/y").c_str())), -1);
    EXPECT_EQ(
        numbers(),
        (Numbers{{SYSERR, 17}, {ERROR, 11022}, {ERROR, 11022}, {ERROR, 11022}, {ERROR, 11022}}));
    EXPECT_TRUE(names(1, {file}));
    // The messages run from the innermost failure outwards, so the last one names the full path
    // that was asked for.
    EXPECT_TRUE(names(4, {file + "/x/y"}));

    // An existing file is no directory.
    clearMessages();
    EXPECT_EQ(makeDirectories(String(file.c_str())), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 17}, {ERROR, 11022}, {ERROR, 11022}}));
}

TEST_F(FileOperations, MakeDirectoryFailsOnAMissingParent) {
    EXPECT_EQ(makeDirectory(Location((tree / "d").c_str())), 0);
    // Only the last level is created, so a missing parent is ENOENT (2) here, where
    // makeDirectories would have made it.
    EXPECT_EQ(makeDirectory(Location((tree / "no/d").c_str())), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 2}, {ERROR, 11022}}));
}

TEST_F(FileOperations, ModeBits) {
    std::string file = tree.write("f", "x");
    ASSERT_EQ(chmod(file.c_str(), 0775), 0);
    PathName path(file.c_str());
    EXPECT_EQ(fileMode(path), 0775);
    EXPECT_EQ(makeReadOnly(path), 0);
    // All three write bits are cleared: 0775 without 0222 is 0555.
    EXPECT_EQ(modeOf(file), 0555u);
    EXPECT_EQ(makeWritable(path), 0);
    // Only the owner's write bit comes back: 0555 plus 0200 is 0755. The group write bit of the
    // original 0775 is not restored, so the two calls are no exact inverse.
    EXPECT_EQ(modeOf(file), 0755u);
    EXPECT_EQ(changeMode(path, 0640), 0);
    EXPECT_EQ(modeOf(file), 0640u);

    std::string dir = tree.makeDirectory("d");
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    EXPECT_EQ(makeReadOnly(Location(dir.c_str())), 0);
    EXPECT_EQ(modeOf(dir), 0555u);
    EXPECT_TRUE(posted().empty());

    EXPECT_EQ(fileMode(PathName((tree / "missing").c_str())), -1);
    EXPECT_EQ(fileMode(Location((tree / "missing").c_str())), -1);
    // Posts the same single 11013 as fileMode on a path: reading the current mode fails first, and
    // no attempt to change it is reported. changeMode needs no current mode and reports the system
    // error with 11016.
    EXPECT_EQ(makeWritable(PathName((tree / "missing").c_str())), -1);
    EXPECT_EQ(changeMode(PathName((tree / "missing").c_str()), 0644), -1);
    EXPECT_EQ(
        numbers(),
        (Numbers{{ERROR, 11013}, {ERROR, 11014}, {ERROR, 11013}, {SYSERR, 2}, {ERROR, 11016}}));
}

TEST_F(FileOperations, TouchSetsTheModificationTime) {
    std::string file = tree.write("f", "x");
    // A time far in the past, so that any current time is greater and the test need not wait for
    // the clock to advance.
    utimbuf old{1000000, 1000000};
    ASSERT_EQ(utime(file.c_str(), &old), 0);
    EXPECT_EQ(touchFile(PathName(file.c_str())), 0);
    EXPECT_GT(FileStatus(file.c_str()).modified.seconds(), 1000000);
    EXPECT_EQ(touchFile(PathName((tree / "missing").c_str())), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 2}, {ERROR, 11034}}));
}

TEST_F(FileOperations, CopiesAndTheirFailures) {
    // 10003 bytes: more than the 4096 byte limit used below, and no multiple of a usual block
    // size, so a short last block is copied too.
    std::string from = tree.write("from", std::string(10000, 'a') + "end");
    EXPECT_EQ(copyFile(PathName(from.c_str()), PathName((tree / "to").c_str())), 0);
    EXPECT_EQ(readWholeFile(tree / "to"), readWholeFile(from));
    std::string empty = tree.write("empty", "");
    EXPECT_EQ(copyFile(PathName(empty.c_str()), PathName((tree / "empty2").c_str())), 0);
    EXPECT_EQ(readWholeFile(tree / "empty2"), "");
    std::string dir = tree.makeDirectory("dir");
    // Only a directory is given, and the copy keeps the source's own name in it.
    EXPECT_EQ(copyFileToLocation(PathName(from.c_str()), Location(dir.c_str())), 0);
    EXPECT_EQ(readWholeFile(dir + "/from"), readWholeFile(from));
    EXPECT_TRUE(posted().empty());

    // A failed copy over a file leaves it as it was, and nothing beside it.
    const OldTarget old = oldTarget("the old target\n");
    // The number after the system error tells the step that failed: 11017 opening the source,
    // 11018 the target, 11019 reading, 11020 writing. 11029 then closes the list for the copy as a
    // whole.
    struct Case {
        std::string from;
        std::string to;
        Numbers expected;
        // Cases that leave this out run without a limit. With 4096, the 10003 byte source cannot
        // be written in full and the write ends in EFBIG.
        rlim_t sizeLimit = RLIM_INFINITY;
    } cases[] = {
        {tree / "missing", tree / "x", {{SYSERR, 2}, {ERROR, 11017}, {ERROR, 11029}}},
        {from, tree / "no/x", {{SYSERR, 2}, {ERROR, 11018}, {ERROR, 11029}}},
        // Reading a directory fails at the first read.
        {dir, tree / "y", {{SYSERR, 21}, {ERROR, 11019}, {ERROR, 11029}}},
        {dir, old.path, {{SYSERR, 21}, {ERROR, 11019}, {ERROR, 11029}}},
        // The disk refuses the copy after its first block.
        {from, old.path, {{SYSERR, EFBIG}, {ERROR, 11020}, {ERROR, 11029}}, 4096},
        // A full device refuses the bytes when they are written out.
        {from, "/dev/full", {{SYSERR, 28}, {ERROR, 11020}, {ERROR, 11029}}},
        // A file named as both has been mistaken for the other.
        {from, from, {{SYSERR, 22}, {ERROR, 11018}, {ERROR, 11029}}},
    };
    for (const Case& c : cases) {
        // Each case expects only its own messages, so those of the previous one must go first.
        clearMessages();
        EXPECT_EQ(withFileSizeLimit(c.sizeLimit,
                                    [&] { return copyFile(PathName(c.from.c_str()), PathName(c.to.c_str())); }),
                  -1)
            << c.to;
        EXPECT_EQ(numbers(), c.expected) << c.from << " -> " << c.to;
        // The closing 11029 must name both source and target, so that it can be understood without
        // the messages before it.
        EXPECT_TRUE(names(numbers().size() - 1, {c.from, c.to}));
        // Checked after every case, not just those aimed at the old file: for the directory copied
        // to "y", the unchanged names prove that no empty "y" stays behind.
        expectKept(old, c.from + " -> " + c.to);
    }
    // Copying the file onto itself was refused before anything was opened for truncation, which
    // would have emptied the source.
    EXPECT_EQ(readWholeFile(from), std::string(10000, 'a') + "end");
}

TEST_F(FileOperations, CopiesInPlaceTreatWhatStandsAtTheTargetAsEveryOutputDoes) {
    const std::string bytes = std::string(10000, 'b') + "end";
    const std::string from = tree.write("from", bytes);
    const std::string real = tree.write("real", "old");
    // A mode unlike the usual default for new files, so that the check below can tell a kept mode
    // from a fresh one.
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    const std::string link = tree / "link";
    // The target is relative and resolves from the link's own directory, so it means the file
    // "real" beside it.
    ASSERT_EQ(symlink("real", link.c_str()), 0);
    EXPECT_EQ(copyFileInPlace(PathName(from.c_str()), PathName(link.c_str())), 0);
    EXPECT_EQ(readWholeFile(real), bytes);
    EXPECT_EQ(FileStatus(real.c_str()).mode, 0640);
    struct stat status;
    // lstat looks at the link itself; stat would follow it and could not tell whether the link had
    // been replaced by a file.
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "still a link";
    // The source is read whole before the copy takes its place.
    EXPECT_EQ(copyFileInPlace(PathName(from.c_str()), PathName(from.c_str())), 0);
    EXPECT_EQ(readWholeFile(from), bytes);
    EXPECT_TRUE(posted().empty());

    const std::string dir = tree.makeDirectory("dir");
    struct Case {
        std::string to;
        Numbers expected;
    } cases[] = {
        {dir, {{SYSERR, 21}, {ERROR, 11018}, {ERROR, 11029}}},
        // A device is written in place, and refuses the bytes there.
        {"/dev/full", {{SYSERR, 28}, {ERROR, 11020}, {ERROR, 11029}}},
    };
    for (const Case& c : cases) {
        clearMessages();
        EXPECT_EQ(copyFileInPlace(PathName(from.c_str()), PathName(c.to.c_str())), -1) << c.to;
        EXPECT_EQ(numbers(), c.expected) << c.to;
    }
    // The four are from, real, link and dir; a leftover temporary file would make five.
    EXPECT_EQ(tree.names().size(), 4u) << "nothing left beside the targets";
}

TEST_F(FileOperations, RenamesNeverReplace) {
    std::string from = tree.write("from", "old");
    std::string to = tree.write("to", "kept");
    // The rename system call would silently replace an existing file, so the refusal with EEXIST
    // (17) is a rule of this helper that callers can rely on.
    EXPECT_EQ(renameFile(PathName(from.c_str()), PathName(to.c_str())), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 17}, {ERROR, 11028}}));
    EXPECT_TRUE(names(1, {from, to}));
    EXPECT_EQ(readWholeFile(to), "kept");
    EXPECT_EQ(renameFile(PathName(from.c_str()), PathName((tree / "new").c_str())), 0);
    EXPECT_EQ(readWholeFile(tree / "new"), "old");

    clearMessages();
    std::string a = tree.makeDirectory("a");
    std::string b = tree.makeDirectory("b");
    // Both directories are empty, a case in which a plain rename would succeed by replacing the
    // second one. The refusal must therefore not depend on the target having contents.
    EXPECT_EQ(renameDirectory(Location(a.c_str()), Location(b.c_str())), -1);
    EXPECT_EQ(renameDirectory(Location((tree / "missing").c_str()), Location((tree / "c").c_str())),
              -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 17}, {ERROR, 11025}, {SYSERR, 2}, {ERROR, 11025}}));
    // The refused attempt left "a" in place, so it can still be renamed to a free name.
    EXPECT_EQ(renameDirectory(Location(a.c_str()), Location((tree / "c").c_str())), 0);
    EXPECT_EQ(fileExists((tree / "c").c_str()), 1);
}

TEST_F(FileOperations, RemoveFileByItsOptions) {
    PathName missing((tree / "missing").c_str());
    // The options go by position: the second argument accepts a missing file, the third is force,
    // and the fourth is used below on read-only files.
    EXPECT_EQ(removeFile(missing, 1), 0);
    // With the fourth option set as well, a missing file must still pass without a message.
    EXPECT_EQ(removeFile(missing, 1, 0, 1), 0);
    // A path below a plain file counts as missing too, as it does for fileExists.
    EXPECT_EQ(removeFile(PathName((tree.write("f", "") + "/x").c_str()), 1), 0);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(removeFile(missing), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 2}, {ERROR, 11027}}));

    // A directory cannot be removed as a file: with force that is success.
    clearMessages();
    std::string dir = tree.makeDirectory("d");
    EXPECT_EQ(removeFile(PathName(dir.c_str()), 0, 1), 0);
    EXPECT_TRUE(posted().empty());
    // Without force the same directory is an error: Linux answers unlink on a directory with
    // EISDIR (21).
    EXPECT_EQ(removeFile(PathName(dir.c_str())), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 21}, {ERROR, 11027}}));

    std::string file = tree.write("ro", "x");
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(removeFile(PathName(file.c_str()), 0, 0, 1), 0);
    EXPECT_EQ(fileExists(file.c_str()), 0);
}

TEST_F(FileOperations, RemovingALinkLeavesItsTargetAlone) {
    std::string target = tree.write("target", "x");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    std::string link = tree / "link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    // chmod follows links, so making the name writable before removing it would change the
    // target's mode. The 0444 set above, checked again at the end, would reveal that.
    EXPECT_EQ(removeFile(PathName(link.c_str()), 0, 0, 1), 0);
    EXPECT_EQ(fileExists(target.c_str()), 1);
    EXPECT_EQ(modeOf(target), 0444u);
}

TEST_F(FileOperations, RemoveDirectory) {
    std::string dir = tree.makeDirectory("d");
    tree.write("d/f", "");
    // The directory still holds "f", hence ENOTEMPTY (39).
    EXPECT_EQ(removeDirectory(Location(dir.c_str())), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 39}, {ERROR, 11024}}));
    clearMessages();
    // Force turns the failure into a silent success but removes nothing: the unlink of "f" below
    // still finds the file.
    EXPECT_EQ(removeDirectory(Location(dir.c_str()), 0, 1), 0);
    EXPECT_EQ(removeDirectory(Location((tree / "missing").c_str()), 1), 0);
    EXPECT_TRUE(posted().empty());
    ASSERT_EQ(unlink((dir + "/f").c_str()), 0);
    EXPECT_EQ(removeDirectory(Location(dir.c_str()), 0, 0, 1), 0);
    EXPECT_EQ(fileExists(dir.c_str()), 0);
}

TEST_F(FileOperations, RemoveDirectoryTreeNeverFollowsLinksOutOfTheTree) {
    TestTree outside;
    std::string keep = outside.write("keep", "precious");
    // Read-only, so that a permission change made through a link would show, not just a deletion.
    ASSERT_EQ(chmod(keep.c_str(), 0444), 0);
    std::string root = tree.makeDirectory("root");
    tree.makeDirectory("root/sub/deeper");
    tree.write("root/sub/deeper/f", "x");
    tree.write("root/g", "y");
    // Three kinds of link are covered: to a directory outside, to a file outside, and to nothing.
    // Descending into the first would delete "keep"; the last must not stop the walk because its
    // target cannot be found.
    ASSERT_EQ(symlink(outside.path().c_str(), (root + "/dirlink").c_str()), 0);
    ASSERT_EQ(symlink(keep.c_str(), (root + "/sub/filelink").c_str()), 0);
    ASSERT_EQ(symlink((tree / "nowhere").c_str(), (root + "/dangling").c_str()), 0);

    EXPECT_EQ(removeDirectoryTree(Location(root.c_str()), 0, 0, 1), 0);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(fileExists(root.c_str()), 0);
    EXPECT_EQ(readWholeFile(keep), "precious");
    EXPECT_EQ(modeOf(keep), 0444u);

    // A link named as the tree is removed as the link.
    std::string link = tree / "treelink";
    ASSERT_EQ(symlink(outside.path().c_str(), link.c_str()), 0);
    EXPECT_EQ(removeDirectoryTree(Location(link.c_str())), 0);
    EXPECT_EQ(readWholeFile(keep), "precious");
    // access follows links and the outside tree still exists, so it can fail here only if the link
    // itself is gone.
    EXPECT_EQ(access(link.c_str(), F_OK), -1);
}

TEST_F(FileOperations, RemoveDirectoryTreeFailures) {
    EXPECT_EQ(removeDirectoryTree(Location((tree / "missing").c_str()), 1), 0);
    // Force accepts a missing tree just as the missing-is-ok option does, and neither posts
    // anything.
    EXPECT_EQ(removeDirectoryTree(Location((tree / "missing").c_str()), 0, 1), 0);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(removeDirectoryTree(Location((tree / "missing").c_str())), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 2}, {ERROR, 11026}}));

    // A file named as the tree is there: missing-is-ok does not cover it.
    clearMessages();
    std::string file = tree.write("file", "");
    // Fails with ENOTDIR (20), since something does stand at the path. The messages of this call
    // and the next are checked as one list.
    EXPECT_EQ(removeDirectoryTree(Location(file.c_str()), 1), -1);
    EXPECT_EQ(removeDirectory(Location(file.c_str()), 1), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 20}, {ERROR, 11026}, {SYSERR, 20}, {ERROR, 11024}}));
    EXPECT_TRUE(names(1, {file}));
    EXPECT_EQ(fileExists(file.c_str()), 1);
}

// A tree named by "." or ".." is emptied like any other; the directory
// itself cannot go, which only force accepts.
TEST_F(FileOperations, RemoveDirectoryTreeEmptiesDotAndDotDot) {
    // "sub/in/.." is "sub", whose one entry "in" goes first.
    for (const char* below : {"/.", "/./", "/in/..", "/in/..//"}) {
        for (int force : {0, 1}) {
            SCOPED_TRACE(std::string(below) + (force ? " with force" : ""));
            // The directory "sub" survives each round by design, so the last round's tree is
            // cleared first. On the first round there is nothing to remove, which remove_all
            // accepts.
            std::filesystem::remove_all(tree / "top");
            const std::string sub = tree.makeDirectory("top/sub");
            tree.makeDirectory("top/sub/in");
            tree.write("top/sub/in/f", "x");
            clearMessages();
            // The contents go in either case; force decides only whether the surviving directory
            // counts as a failure. Without it, just the closing 11024 is checked, not the messages
            // before it.
            EXPECT_EQ(removeDirectoryTree(Location((sub + below).c_str()), 0, force), force ? 0 : -1);
            if (force)
                EXPECT_TRUE(posted().empty());
            else
                EXPECT_EQ(numbers().back(), (std::pair<int, int>{ERROR, 11024}));
            EXPECT_TRUE(std::filesystem::is_directory(sub));
            EXPECT_TRUE(std::filesystem::is_empty(sub));
        }
    }
    // A name that only ends in dots is a name like any other.
    const std::string dotted = tree.makeDirectory("top/sub/a..");
    clearMessages();
    EXPECT_EQ(removeDirectoryTree(Location(dotted.c_str())), 0);
    EXPECT_TRUE(posted().empty());
}

TEST_F(FileOperations, WholeTextsReadBackAsWritten) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"plain", "one line"},
        {"lines", "first\nsecond\n\nfourth"},
        {"trailing", "ends in a newline\n"},
        {"empty", ""},
        {"long", std::string(5000, 'l') + "\n" + std::string(3000, 'm')},
    };
    for (const Case& c : cases) {
        PathName path((tree / c.name).c_str());
        EXPECT_EQ(writeFileText(path, String(c.text.c_str())), 0);
        // Checked with the test's own reader first, so that matching mistakes in writeFileText and
        // readFileText cannot cancel out.
        EXPECT_EQ(readWholeFile(tree / c.name), c.text) << c.name;
        // Starts with other contents to show that reading replaces the text rather than appending,
        // which matters most for the empty file.
        String back("stale");
        EXPECT_EQ(readFileText(path, back), 0);
        EXPECT_STREQ(back.chars(), c.text.c_str()) << c.name;
    }
    EXPECT_TRUE(posted().empty());

    String text("kept?");
    EXPECT_EQ(readFileText(PathName((tree / "missing").c_str()), text), -1);
    // A failed read empties the text, so a caller cannot keep an earlier value by ignoring the
    // result.
    EXPECT_EQ(text, "");
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 2}, {ERROR, 11017}}));
    clearMessages();
    // A directory can be opened for reading, so the failure comes at the first read, as 11019
    // instead of 11017.
    EXPECT_EQ(readFileText(PathName(tree.path().c_str()), text), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 21}, {ERROR, 11019}}));
}

TEST_F(FileOperations, WritingFailures) {
    const OldTarget old = oldTarget("old contents");
    // Large enough to pass the 4096 byte limit and to meet the refusal of /dev/full while writing.
    // The single byte sent there may be refused only when buffered output is flushed; both must
    // report the same.
    const std::string large(100000, 'x');
    struct Case {
        std::string path;
        std::string text;
        Numbers expected;
        rlim_t sizeLimit = RLIM_INFINITY;
    } cases[] = {
        {tree / "no/f", "x", {{SYSERR, 2}, {ERROR, 11018}}},
        {tree.path(), "x", {{SYSERR, EISDIR}, {ERROR, 11018}}},
        {"/dev/full", "x", {{SYSERR, 28}, {ERROR, 11020}}},
        {"/dev/full", large, {{SYSERR, 28}, {ERROR, 11020}}},
        // The disk refuses the text part way: the old file stays whole.
        {old.path, large, {{SYSERR, EFBIG}, {ERROR, 11020}}, 4096},
    };
    for (const Case& c : cases) {
        clearMessages();
        EXPECT_EQ(withFileSizeLimit(c.sizeLimit,
                                    [&] { return writeFileText(PathName(c.path.c_str()), String(c.text.c_str())); }),
                  -1)
            << c.path;
        EXPECT_EQ(numbers(), c.expected) << c.path;
        EXPECT_TRUE(names(numbers().size() - 1, {c.path}));
        expectKept(old, c.path);
    }

    clearMessages();
    // Created only after the loop, because expectKept() would count it as a stray file.
    std::string file = tree.write("f", "old contents");
    // On success an existing file is emptied and a missing one is created, so the call is no
    // harmless probe: contents still needed must be saved first.
    EXPECT_EQ(checkCreate(PathName(file.c_str())), 0);
    EXPECT_EQ(readWholeFile(file), "");
    EXPECT_EQ(checkCreate(PathName((tree / "new").c_str())), 0);
    EXPECT_EQ(fileExists((tree / "new").c_str()), 1);
    EXPECT_EQ(checkCreate(PathName((tree / "no/f").c_str())), -1);
    EXPECT_EQ(numbers(), (Numbers{{SYSERR, 2}, {ERROR, 11018}}));
}

TEST_F(FileOperations, TemporaryFileIsNewAndEmpty) {
    // TEMP chooses the directory for the new files. It belongs to the whole process, so it is
    // unset right after the two calls, before any check, and later tests do not inherit it.
    setenv("TEMP", tree.path().c_str(), 1);
    PathName first = createTemporaryFile();
    PathName second = createTemporaryFile();
    unsetenv("TEMP");
    // The first file still exists when the second is requested, so the names must differ.
    EXPECT_STRNE(first.fullName(), second.fullName());
    EXPECT_EQ(first.dir(), tree.path().c_str());
    EXPECT_EQ(readWholeFile(first.fullName()), "");
    // Only the owner may read or write the file from the start.
    EXPECT_EQ(modeOf(first.fullName()), 0600u);
    EXPECT_TRUE(posted().empty());
}
