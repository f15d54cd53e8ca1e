// Level paths: how texts split into names, the edits and their refusals,
// and the ordering by text form.
#include "context/LevelPath.h"

#include <functional>
#include <string>
#include <vector>

#include "tests/context/PostedMessages.h"

namespace {

using LevelPaths = OwnHandler;
using Names = std::vector<std::string>;

// Levels count from 1 to depth(), both included. Asking for level 0 would post a message and spoil
// the lists that the tests compare.
Names namesOf(const LevelPath& path) {
    Names names;
    for (int i = 1; i <= path.depth(); ++i)
        names.push_back(path.nameAt(i).chars());
    return names;
}

LevelPath pathOf(const char* text) {
    LevelPath path;
    // A failed expectation does not stop the helper; it still returns the path, so the caller's
    // own checks run as well.
    EXPECT_EQ(path.parse(text), 0) << text;
    return path;
}

// What stands before the first slash is dropped, so "abc/def" gives "def". Empty names between
// slashes are kept, and the sixth name takes the whole rest, "6/7/8". A text without a slash is
// refused unless it is empty.
TEST_F(LevelPaths, TextsSplitIntoNames) {
    struct Case {
        const char* text;
        int result;
        Names names;
        const char* asText;
        std::vector<Expected> posted;
    };
    const Case cases[] = {
        {"", 0, {}, "", {}},
        {"/", 0, {""}, "/", {}},
        {"abc/def", 0, {"def"}, "/def", {}},
        {"/a//b/", 0, {"a", "", "b", ""}, "/a//b/", {}},
        {"/1/2/3/4/5/6/7/8", 0, {"1", "2", "3", "4", "5", "6/7/8"}, "/1/2/3/4/5/6/7/8", {}},
        {"/Corp/Proj/Main:1", 0, {"Corp", "Proj", "Main:1"}, "/Corp/Proj/Main:1", {}},
        // The path keeps what it held before.
        {"abc", -1, {"old", "names"}, "/old/names", {{ERROR, 115002, {"abc"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        handler.clear();
        // Starting from a filled path shows both rules: a good text replaces the old names, a
        // refused one leaves them.
        LevelPath path = pathOf("/old/names");
        EXPECT_EQ(path.parse(c.text), c.result);
        EXPECT_EQ(namesOf(path), c.names);
        EXPECT_STREQ(path.asString().chars(), c.asText);
        EXPECT_EQ(messages(), seen(c.posted));
    }
}

TEST_F(LevelPaths, ABadTextMakesAnEmptyPath) {
    // A constructor has no result to return, so the message is the only sign of the refusal; there
    // are no earlier names to keep.
    const LevelPath path{String("abc")};
    EXPECT_EQ(path.depth(), 0);
    EXPECT_EQ(messages(), seen({{ERROR, 115002, {"abc"}}}));
}

// Six names are the most a path holds. The operators and changeTail() give no result, so their
// lambdas return a fixed 0 and only the message shows the refusal.
TEST_F(LevelPaths, EditsOutsideThePathAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        const char* before;
        std::function<int(LevelPath&)> edit;
        int result;
        std::vector<Expected> posted;
    };
    // The message of changeAt() carries the word of the level asked for: 3 is a real level beyond
    // the depth of 2 and gives "ConfigVersion", while 0 is no level and gives "Invalid".
    const Case cases[] = {
        {"append at depth 6", "/1/2/3/4/5/6", [](LevelPath& p) { return p.append("x"); }, -1,
         {{ERROR, 115005, {"x"}}}},
        {"+= at depth 6", "/1/2/3/4/5/6", [](LevelPath& p) { p += "x"; return 0; }, 0,
         {{ERROR, 115005, {"x"}}}},
        {"removeTail of the empty path", "", [](LevelPath& p) { return p.removeTail(); }, -1,
         {{ERROR, 115004, {}}}},
        {"changeAt below the depth", "/a/b", [](LevelPath& p) { return p.changeAt(3, "x"); }, -1,
         {{ERROR, 115009, {"ConfigVersion"}}}},
        {"changeAt 0", "/a/b", [](LevelPath& p) { return p.changeAt(0, "x"); }, -1,
         {{ERROR, 115009, {"Invalid"}}}},
        {"changeTail of the empty path", "",
         [](LevelPath& p) { p.changeTail("x"); return 0; }, 0, {{ERROR, 115009, {"Invalid"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        LevelPath path = pathOf(c.before);
        EXPECT_EQ(c.edit(path), c.result);
        // Compared with the text before the edit, since a refusal must leave the names and the
        // depth alone.
        EXPECT_STREQ(path.asString().chars(), c.before);
        EXPECT_EQ(messages(), seen(c.posted));
    }
}

TEST_F(LevelPaths, NamesAskedOutsideThePathAreEmpty) {
    const LevelPath path = pathOf("/a/b");
    EXPECT_STREQ(path.nameAt(3).chars(), "");
    EXPECT_STREQ(path.nameAt(0).chars(), "");
    EXPECT_STREQ(path.nameAt(7).chars(), "");
    // The calls are reported in their order, 3, 0 and 7. The first is a level the path does not
    // reach; the other two lie outside 1 to 6.
    EXPECT_EQ(messages(), seen({{ERROR, 115009, {"ConfigVersion"}},
                                {ERROR, 115009, {"Invalid"}},
                                {ERROR, 115009, {"Invalid"}}}));
}

TEST_F(LevelPaths, EditsWithinThePath) {
    LevelPath path = pathOf("/a/b");
    EXPECT_EQ(path.append("c"), 0);
    EXPECT_EQ(path.changeAt(1, "A"), 0);
    path.changeTail("C");
    EXPECT_STREQ(path.asString().chars(), "/A/b/C");
    EXPECT_EQ(path.removeTail(), 0);
    // The conversion gives the same form as asString(), now without the removed "C".
    EXPECT_STREQ(static_cast<String>(path).chars(), "/A/b");
    // A name left beyond the depth is not read again.
    path += "new";
    EXPECT_STREQ(path.asString().chars(), "/A/b/new");
    path.clear();
    EXPECT_EQ(path.depth(), 0);
    EXPECT_TRUE(messages().empty());
}

// A prefix longer than the path stops at its depth without a message: 5 asked of four names gives
// 4.
TEST_F(LevelPaths, ParentsAndPrefixesAreShorterCopies) {
    const LevelPath path = pathOf("/a/b/c/d");
    EXPECT_EQ(path.prefix(2).depth(), 2);
    EXPECT_EQ(path.prefix(5).depth(), 4);
    EXPECT_EQ(path.prefix(0).depth(), 0);
    EXPECT_STREQ(path.parent().asString().chars(), "/a/b/c");
    // parent() and prefix() work on copies, so the path still has its four names.
    EXPECT_EQ(path.depth(), 4);
    EXPECT_TRUE(messages().empty());
    // The parent of an empty path is empty too, but it posts the message that removeTail() gives.
    // The check for no messages therefore comes before it.
    EXPECT_EQ(LevelPath().parent().depth(), 0);
    EXPECT_EQ(messages(), seen({{ERROR, 115004, {}}}));
}

TEST_F(LevelPaths, PathsOrderByTheBytesOfTheirTexts) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // "B" is 66 and "a" is 97, so letter case is not folded. The byte E9 is 233 and sorts after
    // "z" at 122; compared as a signed char it would be negative and come first.
    const Case cases[] = {
        {"/B", "/a", -1}, {"", "", 0}, {"/a", "/a/b", -1}, {"/a/b", "/a", 1},
        {"/a/b", "/a/b", 0}, {"/\xe9", "/z", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        const int got = pathOf(c.a).compare(pathOf(c.b));
        // Only the sign of compare() is relied on, so any result is reduced to -1, 0 or 1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
        EXPECT_EQ(pathOf(c.a) == pathOf(c.b), c.sign == 0);
        EXPECT_EQ(pathOf(c.a) != pathOf(c.b), c.sign != 0);
    }
    // Names beyond the depth take no part.
    LevelPath shortened = pathOf("/a/b");
    shortened.removeTail();
    EXPECT_TRUE(shortened == pathOf("/a"));
}

TEST_F(LevelPaths, CopiesAreIndependent) {
    LevelPath original = pathOf("/a/b");
    LevelPath copy(original);
    copy.changeTail("x");
    LevelPath assigned;
    assigned = original;
    // The original changes after both copies are made, and one copy has changed before; neither
    // change may show in another path.
    original.append("c");
    EXPECT_STREQ(copy.asString().chars(), "/a/x");
    EXPECT_STREQ(assigned.asString().chars(), "/a/b");
    // The reference names the same object, so the next line is a self-assignment. An assignment
    // that emptied its target before copying would lose "/a/b".
    auto& self = assigned;
    assigned = self;
    EXPECT_STREQ(assigned.asString().chars(), "/a/b");
    EXPECT_EQ(rttiCast<LevelPath>(&copy), &copy);
}

TEST(LevelPathWords, EachLevelHasItsWord) {
    const char* const words[] = {"Invalid",       "Corporate",     "Project",
                                 "ConfigVersion", "PhaseVersion",  "SystemVersion",
                                 "FileVersion",   "Invalid"};
    // The loop runs one step past each end of the levels 1 to 6, so 0 and 7 give "Invalid". A
    // level of -1 is checked apart because it cannot index the table.
    for (int level = 0; level <= 7; ++level)
        EXPECT_STREQ(LevelPath::levelName(level).chars(), words[level]) << level;
    EXPECT_STREQ(LevelPath::levelName(-1).chars(), "Invalid");
}

} // namespace
