// The names, checks and directory rule that every level directory and local
// file is made with, and the mark a client half reads its messages against.
#include "repository/local/LocalPaths.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/ExceptionHandler.h"
#include "foundation/VersionNumber.h"
#include "tests/context/PostedMessages.h"

namespace {

// Message numbers are compared as whole ordered lists, so a second message fails a case just as a
// missing one does.
class LocalPathsTest : public OwnHandler {
protected:
    std::vector<int> numbers() const {
        std::vector<int> result;
        for (const Seen& m : messages())
            result.push_back(m.number);
        return result;
    }
};

TEST_F(LocalPathsTest, NamesAndVersionTexts) {
    // White space is replaced character by character and runs are not joined: two blanks give two
    // underscores, and an empty name stays empty.
    const struct {
        const char* name;
        const char* sanitised;
    } names[] = {
        {"My Config", "My_Config"},
        {"a\tb\nc", "a_b_c"},
        {"  ", "__"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : names)
        EXPECT_EQ(sanitisedName(c.name), c.sanitised) << c.name;

    const struct {
        const char* version;
        const char* text;
    } versions[] = {{"1.2", "1_2"}, {"1", "1"}, {"1.0.3", "1_0_3"}};
    for (const auto& c : versions)
        EXPECT_EQ(versionText(VersionNumber(c.version)), c.text) << c.version;
}

TEST_F(LocalPathsTest, SingleNames) {
    // Of the names made of dots, "." and ".." are refused and "..." passes; dots beside other
    // characters do no harm. Either kind of slash refuses a name, and so does an empty one.
    const struct {
        const char* name;
        bool passes;
    } cases[] = {
        {"Proj", true}, {"a_b", true},  {".x", true},    {"...", true},
        {"x..", true},  {"a/b", false}, {"a\\b", false}, {".", false},
        {"..", false},  {"", false},    {"../x", false}, {"/", false},
    };
    for (const auto& c : cases) {
        // Without this the message of one refused name would still be there when the next case
        // compares its list.
        handler.clear();
        EXPECT_EQ(checkSingleName(c.name), c.passes ? 0 : -1) << c.name;
        EXPECT_EQ(numbers(), c.passes ? std::vector<int>{} : std::vector<int>{112290}) << c.name;
        // The text has to quote the refused name. An empty name is found in any text, so that case
        // shows no more than that a message can be read.
        if (!c.passes) {
            EXPECT_NE(std::string(handler[0]->text().chars()).find(c.name), std::string::npos)
                << handler[0]->text();
        }
    }
}

TEST_F(LocalPathsTest, RelativeValuesStayBelowTheirBase) {
    // Depth decides, counted step by step from the base: "a/b/../.." goes 1, 2, 1, 0 and passes,
    // while "a/../../b" reaches -1 at its second ".." and is refused although it comes back down
    // afterwards. A "." or a doubled slash adds no depth.
    const struct {
        const char* value;
        bool passes;
    } cases[] = {
        {"sub", true},
        {"a/b", true},
        {"a/..", true},
        {"./a/./b", true},
        {"a//b", true},
        {"a/../b", true},
        {"a/b/../..", true},
        {"..x", true},
        {"..", false},
        {"../x", false},
        {"../../x", false},
        {"a/../..", false},
        {"a/../../b", false},
        {"..\\x", false},
        {"./..", false},
        // An absolute value replaces the base: it does not climb.
        {"/abs/../..", true},
        {"//host/share", true},
    };
    for (const auto& c : cases) {
        handler.clear();
        EXPECT_EQ(checkStaysBelowBase(Location(c.value)), c.passes ? 0 : -1) << c.value;
        EXPECT_EQ(numbers(), c.passes ? std::vector<int>{} : std::vector<int>{112290}) << c.value;
    }
}

TEST_F(LocalPathsTest, DirectoryRule) {
    const String own("Proj");
    // An empty property gives the parent joined with the own name, or the parent itself when the
    // own name is null; "." gives the parent even when there is an own name.
    const struct {
        const char* fileSystemPath;
        const String* ownName;
        int result;
        const char* directory;
    } cases[] = {
        {"", &own, 0, "/t/parent/Proj"},
        {"", nullptr, 0, "/t/parent"},
        {".", &own, 0, "/t/parent"},
        {"sub", &own, 0, "/t/parent/sub"},
        {"sub/deeper", nullptr, 0, "/t/parent/sub/deeper"},
        {"/abs/dir", &own, 0, "/abs/dir"},
        {"sub\\deeper", &own, 0, "/t/parent/sub/deeper"},
        {"../x", &own, -1, "untouched"},
        {"../../x", nullptr, -1, "untouched"},
    };
    for (const auto& c : cases) {
        handler.clear();
        // Starting from a marker shows that a refusal leaves the out parameter as it was.
        Location directory("untouched");
        EXPECT_EQ(levelDirectory(Location("/t/parent"), c.fileSystemPath, c.ownName, directory),
                  c.result)
            << c.fileSystemPath;
        EXPECT_EQ(directory, c.directory) << c.fileSystemPath;
        EXPECT_EQ(numbers(), c.result == 0 ? std::vector<int>{} : std::vector<int>{112290});
    }

    // Own names that would leave the parent are refused, not joined.
    for (const char* name : {"a/b", "..", ".", ""}) {
        handler.clear();
        const String bad(name);
        Location directory("untouched");
        EXPECT_EQ(levelDirectory(Location("/t/parent"), "", &bad, directory), -1) << name;
        EXPECT_EQ(directory, "untouched");
        EXPECT_EQ(numbers(), std::vector<int>{112290}) << name;
    }
    // The property wins over a bad own name: the name is not used.
    const String bad("a/b");
    Location directory;
    EXPECT_EQ(levelDirectory(Location("/t"), "sub", &bad, directory), 0);
    EXPECT_EQ(directory, "/t/sub");
}

} // namespace
