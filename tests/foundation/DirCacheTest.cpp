// Directory contents read once: lookups without regard to case that answer
// the name as it is on disk, a cache that never refreshes, and listings.
#include "MessageTestSupport.h"

#include "foundation/DirCache.h"
#include "foundation/DirectoryListing.h"
#include "foundation/LocationContents.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

namespace {

class DirectoryContents : public HandlerTest {
protected:
    // Reduces the messages to their numbers, in posting order, so that the cases do not depend on
    // the wording of system errors.
    std::vector<int> postedNumbers() const {
        std::vector<int> result;
        for (const Posted& p : posted())
            result.push_back(p.number);
        return result;
    }
    TestTree tree;
};

// Copies the texts out so that lists are compared by content and not by pointer.
std::vector<std::string> texts(const CVList<String>& list) {
    std::vector<std::string> result;
    for (int i = 0; i < list.count(); ++i)
        result.emplace_back(list[i]->chars());
    return result;
}

} // namespace

TEST_F(DirectoryContents, NamesAreFoundWithoutRegardToCaseAsTheyAreOnDisk) {
    tree.write("ReadMe.TXT", "");
    tree.write("other", "");
    LocationContents contents(Location(tree.path().c_str()));
    EXPECT_EQ(contents.list().count(), 2);
    ASSERT_NE(contents.find("readme.txt"), nullptr);
    EXPECT_EQ(*contents.find("readme.txt"), "ReadMe.TXT");
    EXPECT_TRUE(contents.hasEntry((tree.path() + "/README.txt").c_str()));
    // Only the last part of a path is looked up: the directory x does not exist in the tree, yet
    // the name matches. The extension does count, so "readme" alone is not found below.
    EXPECT_TRUE(contents.hasFile(PathName("x/readme.txt")));
    EXPECT_FALSE(contents.hasEntry("missing"));
    EXPECT_FALSE(contents.hasFile(PathName("readme")));
}

TEST_F(DirectoryContents, NamesDifferingOnlyInCaseAreBothListed) {
    tree.write("File", "");
    // This needs a file system that tells case apart. Elsewhere the second write would hit the
    // first file and the count would be 1.
    tree.write("file", "");
    LocationContents contents(Location(tree.path().c_str()));
    EXPECT_EQ(contents.list().count(), 2);
    // An exact match wins over one in another case.
    EXPECT_EQ(*contents.find("file"), "file");
    EXPECT_EQ(*contents.find("File"), "File");
    // Neither name matches exactly, so either may be answered and the test asks only for some
    // match.
    EXPECT_NE(contents.find("FILE"), nullptr);
}

TEST_F(DirectoryContents, AnUnreadableDirectoryIsEmptyAfterTheSystemError) {
    LocationContents contents(Location((tree / "missing").c_str()));
    EXPECT_EQ(contents.list().count(), 0);
    // 2 is the system's own number for a missing file or directory.
    EXPECT_EQ(postedNumbers(), (std::vector<int>{2}));
}

TEST_F(DirectoryContents, TheCacheReadsEachDirectoryOnceAndNeverRefreshes) {
    tree.write("Early.txt", "");
    DirCache cache;
    String found;
    EXPECT_TRUE(cache.exists((tree.path() + "/early.TXT").c_str(), &found));
    // The answer is the whole path, with the last part spelled as on disk.
    EXPECT_EQ(found, (tree.path() + "/Early.txt").c_str());
    PathName onDisk;
    EXPECT_TRUE(cache.exists(PathName((tree.path() + "/EARLY.txt").c_str()), &onDisk));
    EXPECT_STREQ(onDisk.fullName(), (tree.path() + "/Early.txt").c_str());

    tree.write("late.txt", "");
    // The directory was read by the first lookup, before this file was written, so the cache does
    // not know it.
    EXPECT_FALSE(cache.exists((tree.path() + "/late.txt").c_str()));
    // Both calls answer the same object, which shows that the directory was not read again.
    EXPECT_EQ(&cache.contents(Location(tree.path().c_str())),
              &cache.contents(Location(tree.path().c_str())));
    EXPECT_EQ(cache.count(), 1u);

    // A directory that cannot be read is cached empty, its messages dropped.
    EXPECT_FALSE(cache.exists((tree.path() + "/missing/x").c_str()));
    // Creating the directory now changes nothing, because the empty result of the failed read is
    // already kept.
    tree.makeDirectory("missing");
    tree.write("missing/x", "");
    EXPECT_FALSE(cache.exists((tree.path() + "/missing/x").c_str()));
    EXPECT_TRUE(posted().empty());

    // Clearing is the way to see changes: both directories are read afresh by the next two
    // lookups.
    cache.clear(1);
    EXPECT_TRUE(cache.exists((tree.path() + "/late.txt").c_str()));
    EXPECT_TRUE(cache.exists((tree.path() + "/missing/x").c_str()));
}

TEST_F(DirectoryContents, ListingSortedOrInReadingOrder) {
    for (const char* name : {"b", "C", "a", "\xe9"})
        tree.write(name, "");
    CVList<String> names;
    // An entry from before the call, to show that a listing replaces what the list holds: 4 names
    // come back, not 5.
    names.append(new String("old"));
    EXPECT_EQ(listDirectory(Location(tree.path().c_str()), names, 1), 0);
    // Names sort by unsigned byte value: capitals come before small letters, and the byte e9 comes
    // last, where a signed comparison would put it first.
    EXPECT_EQ(texts(names), (std::vector<std::string>{"C", "a", "b", "\xe9"}));
    EXPECT_EQ(listDirectory(Location(tree.path().c_str()), names, 0), 0);
    // The reading order is up to the file system, so only the count can be checked.
    EXPECT_EQ(names.count(), 4);

    EXPECT_EQ(listDirectory(Location((tree / "missing").c_str()), names, 1), -1);
    EXPECT_EQ(postedNumbers(), (std::vector<int>{2, 11026}));
    // A failed listing leaves the names of the previous one in place.
    EXPECT_EQ(names.count(), 4);
    names.deleteAll();
}
