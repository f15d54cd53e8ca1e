// The syntax checks by variable name: where the pattern comes from, the
// characters each syntax excludes, and the cache that keeps a checker for
// the rest of the run.
#include "context/K5SyntaxChecker.h"
#include "foundation/K5UBEnvironment.h"

#include "AllDiagramTypes.h"
#include "FreshProcess.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A process configuration of the test's own, holding only what the test
// puts, and an empty cache on both sides of the test.
class K5SyntaxCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old configuration is kept for TearDown. The cache is cleared as well, since a
        // checker left by an earlier test would hide the values put here.
        previous = setGlobalEnvironment(&store);
        K5SyntaxChecker::clearCache();
    }
    void TearDown() override {
        K5SyntaxChecker::clearCache();
        // The store is a member of the fixture, so the global pointer must leave it before the
        // fixture is destroyed.
        setGlobalEnvironment(previous);
    }
    void put(const char* name, const char* value) { store.put(name, value, K5_RW, 0); }

    K5UBEnvironment store;
    K5Environment* previous = nullptr;
};

// The five variables get the same pattern with empty sets, so any difference in the results comes
// from the characters that each syntax excludes.
TEST_F(K5SyntaxCheckerTest, EachSyntaxExcludesItsSpecials) {
    for (const char* name : {"K5_class_syntax", "K5_data_syntax", "K5_process_syntax",
                             "K5_state_syntax", "K5_module_syntax"})
        put(name, "0:[][]");
    // "a$b" fails for the class syntax and passes for the module syntax. The last row shows that
    // names are compared with their letter case: spelled in capitals, the variable no longer
    // excludes the "$".
    struct {
        const char* syntax;
        const char* text;
        int expected;
    } cases[] = {
        {"K5_class_syntax", "Order_Item", 0},
        {"K5_class_syntax", "a(b)", -1},
        {"K5_class_syntax", "a$b", -1},
        {"K5_class_syntax", "a[b]*", 0},
        {"K5_data_syntax", "a[b", -1},
        {"K5_data_syntax", "a*b", -1},
        {"K5_data_syntax", "a=b", -1},
        {"K5_process_syntax", "a]b", -1},
        {"K5_process_syntax", "a*b", 0},
        {"K5_state_syntax", "a$b(c)", 0},
        {"K5_state_syntax", "a/b", -1},
        {"K5_module_syntax", "a$b", 0},
        {"K5_module_syntax", "a,b", -1},
        {"", "a$(b)", 0},
        {"", "a/b", -1},
        {"K5_CLASS_SYNTAX", "a$b", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(K5SyntaxChecker::checkText(c.syntax, c.text, false), c.expected)
            << c.syntax << " \"" << c.text << "\"";
    // The comma is itself excluded, so the whole text fails. Split at the comma, "x" and "y" are
    // checked as two words and pass.
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_class_syntax", "x,y", false), -1);
    EXPECT_EQ(K5SyntaxChecker::checkSeparated("K5_class_syntax", "x,y", ','), 0);
}

TEST_F(K5SyntaxCheckerTest, TheSpecComesFromTheProcessConfiguration) {
    // The first set is for the first character, the second for the rest. "Abc" has the 3
    // characters allowed, "Abcd" has 4 and fails even with the maximum not enforced, and "abc"
    // fails at its first character.
    put("K5_class_syntax", "3:[A-Z][a-z]");
    put("K5_data_syntax", "");
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_class_syntax", "Abc", false), 0);
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_class_syntax", "Abcd", false), -1);
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_class_syntax", "abc", false), -1);
    // An empty value and a missing variable both mean "0:[][]".
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_data_syntax", "any#Text", true), 0);
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_state_syntax", "any#Text", true), 0);
    // A count of 0 sets no limit of its own; maxLength still holds the 79 that applies when the
    // maximum is enforced.
    EXPECT_EQ(K5SyntaxChecker::checkerFor("K5_state_syntax")->lengthLimit, 0);
    EXPECT_EQ(K5SyntaxChecker::checkerFor("")->maxLength, 79);
    // A bad pattern is cached like any other.
    put("K5_module_syntax", "[a-z]");
    // Without the colon the pattern is bad, so even "a", which its set names, is refused. The same
    // pointer on the second call shows that it was not read again.
    LabSyntaxChecker* bad = K5SyntaxChecker::checkerFor("K5_module_syntax");
    EXPECT_TRUE(bad->isBad());
    EXPECT_EQ(K5SyntaxChecker::checkerFor("K5_module_syntax"), bad);
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_module_syntax", "a", false), -1);
}

TEST_F(K5SyntaxCheckerTest, TheFirstUseDecidesForTheRun) {
    put("K5_data_syntax", "0:[a-z][a-z]");
    // The address is kept to show that the later put() makes no new checker: "ABC" goes on failing
    // and "abc" passing, as under the first pattern.
    LabSyntaxChecker* checker = K5SyntaxChecker::checkerFor("K5_data_syntax");
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_data_syntax", "ABC", false), -1);
    put("K5_data_syntax", "0:[A-Z][A-Z]");
    EXPECT_EQ(K5SyntaxChecker::checkerFor("K5_data_syntax"), checker);
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_data_syntax", "ABC", false), -1);
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_data_syntax", "abc", false), 0);
    // Only clearing the cache reads the variable again.
    K5SyntaxChecker::clearCache();
    // The same text failed before the cache was cleared; now the second pattern, with the
    // capitals, is in force.
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_data_syntax", "ABC", false), 0);
}

// checkText() enforces the maximum of 79 only when its last argument is true, while
// checkSeparated() has no such argument and enforces it for each word. Two words of 79 with a
// comma make 159 characters and pass; a second word of 80 fails.
TEST_F(K5SyntaxCheckerTest, TheMaximumIsEnforcedWhereAsked) {
    put("K5_state_syntax", "0:[a-z][a-z]");
    const std::string word79(79, 's');
    const std::string word80(80, 's');
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_state_syntax", word80.c_str(), false), 0);
    EXPECT_EQ(K5SyntaxChecker::checkText("K5_state_syntax", word80.c_str(), true), -1);
    EXPECT_EQ(
        K5SyntaxChecker::checkSeparated("K5_state_syntax", (word79 + "," + word79).c_str(), ','),
        0);
    EXPECT_EQ(
        K5SyntaxChecker::checkSeparated("K5_state_syntax", (word79 + "," + word80).c_str(), ','),
        -1);
    // Positions count from 0, so 78 is the 79th character and the last one allowed. The capital
    // fails by its set, not by its position.
    EXPECT_EQ(K5SyntaxChecker::checkChar("K5_state_syntax", 's', 78), 0);
    EXPECT_EQ(K5SyntaxChecker::checkChar("K5_state_syntax", 's', 79), -1);
    EXPECT_EQ(K5SyntaxChecker::checkChar("K5_state_syntax", 'S', 0), -1);
}

TEST_F(K5SyntaxCheckerTest, AParsersCopyOutlivesTheCache) {
    put("K5_process_syntax", "2:[a-z][0-9]");
    // The copy is made while the cached checker still exists. Afterwards it must not depend on the
    // cache, or the checks below would use what clearCache() has released.
    LabSyntaxChecker copy(*K5SyntaxChecker::checkerFor("K5_process_syntax"));
    K5SyntaxChecker::clearCache();
    EXPECT_EQ(copy.check("a1", true), 0);
    EXPECT_EQ(copy.check("a1b", true), -1);
}

// Uses no fixture, because the store and the cache must live and end inside the fresh process.
TEST(K5SyntaxCheckerLeaks, ARunOverEveryTableAndSyntaxLeavesNothing) {
    // The fresh run ends through exit, so the leak check of the sanitizer
    // build looks at every fact and checker this made.
    expectInFreshProcess([] {
        K5UBEnvironment store;
        store.put("K5_class_syntax", "0:[A-Za-z][A-Za-z0-9_]", K5_RW, 0);
        store.put("K5_data_syntax", "[bad", K5_RW, 0);
        setGlobalEnvironment(&store);
        registerAllDiagramTypes();
        std::string faults;
        // The names cover a good pattern, a bad one, variables that are not set and the empty
        // name. Results are ignored in the loop, since it is there to make the checkers.
        for (const char* name : {"K5_module_syntax", "K5_process_syntax", "K5_data_syntax",
                                 "K5_state_syntax", "K5_condition_syntax", "K5_action_syntax",
                                 "K5_control_syntax", "K5_section_syntax", "K5_class_syntax", ""}) {
            K5SyntaxChecker::checkText(name, "Some_Text", true);
            K5SyntaxChecker::checkSeparated(name, "a,b", ',');
        }
        // "9" is in the second set but not in the first, so it may not begin a name.
        noteUnless(faults, "class syntax",
                   K5SyntaxChecker::checkText("K5_class_syntax", "9lives", true), -1);
        // The checkers go with the cache at exit, after this store.
        setGlobalEnvironment(nullptr);
        return faults;
    });
}

} // namespace
