// The configuration table: line grammar, name normalization, the store rule,
// tool variants, the built-in defaults and reading files.
#include "foundation/K5Environment.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/K5FileEnvironment.h"

#include "ConfigurationFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A table with nothing loaded; load is not what these tests look at.
class PlainEnvironment : public K5Environment {
public:
    int load() override { return 0; }
};

// One input line and what parseLine should make of it. For a result of -1 the last three fields
// are not compared.
struct LineCase {
    const char* line;
    int result;
    const char* name;
    const char* value;
    const char* flags;
};

// Blanks around the name and before the value are dropped. Blanks after the value go only when the
// line ends there: "v  \t" gives "v", but "a b ;PW" keeps "a b " because the semicolon marks the
// end.
TEST(K5EnvironmentLine, ParsesSettingsAndRefusesOthers) {
    // The flags are the first word after the first semicolon, so "x;y;RO" gives "y" and " PO
    // trailing" gives "PO". Their case is kept and they are not checked against the four kinds. A
    // missing or empty flag, or "1", becomes "RW".
    const LineCase cases[] = {
        {"K5_editor = notepad.exe", 0, "K5_editor", "notepad.exe", "RW"},
        {"K5_home=d:/tools;RO", 0, "K5_home", "d:/tools", "RO"},
        {"K5_x=a b ;PW", 0, "K5_x", "a b ", "PW"},
        {"  K5_x  =   v  \t", 0, "K5_x", "v", "RW"},
        {"K5_x=", 0, "K5_x", "", "RW"},
        {"K5_x=;", 0, "K5_x", "", "RW"},
        {"K5_x=v; PO trailing", 0, "K5_x", "v", "PO"},
        {"K5_a=x;rw", 0, "K5_a", "x", "rw"},
        {"K5_a=x;1", 0, "K5_a", "x", "RW"},
        {"K5_a=x;y;RO", 0, "K5_a", "x", "y"},
        {"K5_a", -1, "", "", ""},
        {"K5 a=1", -1, "", "", ""},
        {"=1", -1, "", "", ""},
        {"", -1, "", "", ""},
    };
    for (const LineCase& c : cases) {
        // Starting from "old" exposes an output that parseLine leaves unset: the line "K5_x=" must
        // actively make the value empty.
        String name("old"), value("old"), flags("old");
        int result = K5Environment::parseLine(c.line, name, value, flags);
        EXPECT_EQ(result, c.result) << c.line;
        if (c.result == 0) {
            EXPECT_STREQ(name.chars(), c.name) << c.line;
            EXPECT_STREQ(value.chars(), c.value) << c.line;
            EXPECT_STREQ(flags.chars(), c.flags) << c.line;
        }
    }
}

TEST(K5EnvironmentAccess, TextsAndKinds) {
    EXPECT_STREQ(accessKindText(K5_RW), "RW");
    EXPECT_STREQ(accessKindText(K5_RO), "RO");
    EXPECT_STREQ(accessKindText(K5_PW), "PW");
    EXPECT_STREQ(accessKindText(K5_PO), "PO");
    // A number outside the four kinds is shown as "RW", matching accessKindOf, which turns an
    // unknown text into K5_RW.
    EXPECT_STREQ(accessKindText(7), "RW");
    EXPECT_EQ(accessKindOf("RO"), K5_RO);
    EXPECT_EQ(accessKindOf("PW"), K5_PW);
    EXPECT_EQ(accessKindOf("PO"), K5_PO);
    // The comparison takes case and the whole word into account. A file entry ending in ";po"
    // therefore gives an ordinary writable variable, not a protected one.
    EXPECT_EQ(accessKindOf("po"), K5_RW);
    EXPECT_EQ(accessKindOf("ROX"), K5_RW);
}

TEST(K5EnvironmentNames, OnlyThePartAfterTheK5PrefixIgnoresCase) {
    EXPECT_STREQ(normalizedVariableName("K5_PS_MODE").chars(), "K5_ps_mode");
    // Lowering stops at the equals sign, so a whole "name=value;flags" text can be passed without
    // harming its value or flags.
    EXPECT_STREQ(normalizedVariableName("K5_X=A;RO").chars(), "K5_x=A;RO");
    // The prefix itself must be written "K5_". With "k5_" the name is left as it is and stays a
    // different variable, as the last find below shows.
    EXPECT_STREQ(normalizedVariableName("k5_PS_MODE").chars(), "k5_PS_MODE");
    EXPECT_STREQ(normalizedVariableName("K5_").chars(), "K5_");
    EXPECT_STREQ(normalizedVariableName("PATH").chars(), "PATH");

    PlainEnvironment env;
    env.set("K5_PS_MODE", "portrait", K5_RW);
    ASSERT_NE(env.find("K5_ps_mode"), nullptr);
    // Both set and find normalize the name, so any spelling after the prefix reaches the same
    // entry, which is stored in lower case.
    EXPECT_STREQ(env.find("K5_Ps_Mode")->name.chars(), "K5_ps_mode");
    EXPECT_EQ(env.find("k5_ps_mode"), nullptr);
}

TEST(K5EnvironmentStore, RuleOfTheFourKinds) {
    PlainEnvironment env;
    ASSERT_NE(env.put("K5_rw", "1", K5_RW, 1), nullptr);
    ASSERT_NE(env.put("K5_ro", "1", K5_RO, 1), nullptr);
    ASSERT_NE(env.put("K5_pw", "1", K5_PW, 1), nullptr);
    ASSERT_NE(env.put("K5_po", "1", K5_PO, 1), nullptr);

    // A null result from put means refused, with the old value left standing. RO and PO refuse
    // even when the last argument is 0; PW refuses here with 1, yet gives way to the direct set
    // further down.
    EXPECT_NE(env.put("K5_rw", "2", K5_RW, 1), nullptr);
    EXPECT_EQ(env.put("K5_ro", "2", K5_RW, 0), nullptr);
    EXPECT_EQ(env.put("K5_po", "2", K5_RW, 0), nullptr);
    EXPECT_EQ(env.put("K5_pw", "2", K5_RW, 1), nullptr);
    EXPECT_STREQ(env.find("K5_rw")->value.chars(), "2");
    EXPECT_STREQ(env.find("K5_ro")->value.chars(), "1");
    EXPECT_STREQ(env.find("K5_po")->value.chars(), "1");
    EXPECT_STREQ(env.find("K5_pw")->value.chars(), "1");

    // A direct set replaces a PW variable, and its kind with it.
    EXPECT_EQ(env.set("K5_pw", "3", K5_RW), 0);
    EXPECT_STREQ(env.find("K5_pw")->value.chars(), "3");
    EXPECT_EQ(env.find("K5_pw")->access, K5_RW);
    EXPECT_EQ(env.find("K5_pw")->changed, 1);
    EXPECT_EQ(env.set("K5_ro", "3", K5_RW), -1);

    // Loading never marks a variable changed; a put over a set one keeps the mark.
    EXPECT_EQ(env.find("K5_rw")->changed, 0);
    // K5_pw has been RW since the set above, so this put is accepted and only the mark is in
    // question.
    env.put("K5_pw", "4", K5_RW, 1);
    EXPECT_EQ(env.find("K5_pw")->changed, 1);
}

TEST(K5EnvironmentStore, IntegersAndToolVariants) {
    PlainEnvironment env;
    env.setInt("K5_n", -42, K5_RW);
    // Integers are stored as text and converted again on each reading.
    EXPECT_STREQ(env.find("K5_n")->value.chars(), "-42");
    EXPECT_EQ(env.find("K5_n")->intValue(), -42);
    env.set("K5_r", "2.5x", K5_RW);
    // Conversion reads the number at the start and ignores the rest: "2.5x" is 2.5 as a real and 2
    // as an integer. Text without a number reads as 0, so it cannot be told from a real zero.
    EXPECT_DOUBLE_EQ(env.find("K5_r")->realValue(), 2.5);
    EXPECT_EQ(env.find("K5_r")->intValue(), 2);
    env.set("K5_none", "abc", K5_RW);
    EXPECT_EQ(env.find("K5_none")->intValue(), 0);

    env.set("K5_font", "plain", K5_RW);
    env.setForTool("K5_font", "vb", "for vb", K5_RW);
    env.setIntForTool("K5_grid", "ude", 8, K5_RW);
    // The tool's own entry, stored as the name, two underscores and the tool ("K5_font__vb"), is
    // tried first and the plain name second. "ude" has no font entry and gets "plain"; "vb" finds
    // neither form of K5_grid, so callers must expect null.
    EXPECT_STREQ(env.findForTool("K5_font", "vb")->value.chars(), "for vb");
    EXPECT_STREQ(env.findForTool("K5_font", "ude")->value.chars(), "plain");
    EXPECT_STREQ(env.findForTool("K5_grid", "ude")->value.chars(), "8");
    EXPECT_EQ(env.findForTool("K5_grid", "vb"), nullptr);

    // An empty tool never looks for "K5_font__".
    env.set("K5_font__", "wrong", K5_RW);
    EXPECT_STREQ(env.findForTool("K5_font", "")->value.chars(), "plain");
}

TEST(K5EnvironmentStore, CopiesOwnTheirVariables) {
    PlainEnvironment env;
    env.set("K5_a", "1", K5_PW);
    PlainEnvironment copy;
    copy = env;
    // Changing the original after the assignment shows that the copy does not share its variables.
    // Value, access kind and changed mark must all stay as they were when copied.
    env.set("K5_a", "2", K5_RW);
    EXPECT_STREQ(copy.find("K5_a")->value.chars(), "1");
    EXPECT_EQ(copy.find("K5_a")->access, K5_PW);
    EXPECT_EQ(copy.find("K5_a")->changed, 1);
    EXPECT_NE(copy.find("K5_a"), env.find("K5_a"));
}

TEST(K5EnvironmentDefaults, TableAsShipped) {
    int count = 0;
    // The table ends with an entry whose name is null, which is not counted. Code that walks the
    // table relies on that entry to stop.
    for (const K5Default* d = builtInDefaults; d->name; ++d)
        ++count;
    // Adding or removing a default means changing this number; the check of the last entry below
    // depends on the same count.
    EXPECT_EQ(count, 88);
    EXPECT_STREQ(builtInDefaults[0].name, K5_imphost);
    EXPECT_STREQ(builtInDefaults[0].value, "localhost");
    EXPECT_STREQ(builtInDefaults[count - 1].name, K5_orb_linger);
}

using K5EnvironmentFile = ConfigurationFixture;

TEST_F(K5EnvironmentFile, ReadsSettingsSkipsTheRest) {
    // The first 511 characters of the long line end just before "K5_split",
    // where a reader in fixed pieces would start a second setting.
    std::string longValue(511 - std::string("K5_long=").size(), 'v');
    // The last line has no line end on purpose, to show that the end of the file also completes a
    // setting.
    writeFile(userFile(), "# K5_comment=1\n"
                          "% K5_comment2=1\n"
                          "K5_a = one\n"
                          "K5_B=two;RO\n"
                          "not a setting\n"
                          "OTHER=3\n"
                          "K5_=4\n"
                          "K5_long=" +
                              longValue + "K5_split=1\n" + "K5_last=no newline");
    K5FileEnvironment env(PathName(userFile().c_str()));
    // Lines that are skipped do not make the load fail; the result is still 0.
    EXPECT_EQ(env.load(), 0);
    EXPECT_EQ(valueOf(env, "K5_a"), "one");
    // The file spells it "K5_B": names read from a file are normalized just like those given to
    // set.
    EXPECT_EQ(valueOf(env, "K5_b"), "two");
    EXPECT_EQ(accessOf(env, "K5_b"), K5_RO);
    EXPECT_EQ(valueOf(env, "K5_comment"), "(absent)");
    EXPECT_EQ(valueOf(env, "K5_comment2"), "(absent)");
    // A name without the prefix, or with nothing after it, is not stored, even though its line has
    // the form of a setting.
    EXPECT_EQ(env.find("OTHER"), nullptr);
    EXPECT_EQ(env.find("K5_"), nullptr);
    // A line longer than any read buffer is one setting.
    EXPECT_EQ(valueOf(env, "K5_long"), longValue + "K5_split=1");
    EXPECT_EQ(valueOf(env, "K5_split"), "(absent)");
    EXPECT_EQ(valueOf(env, "K5_last"), "no newline");
    EXPECT_EQ(env.find("K5_a")->changed, 0);

    // A file that does not exist is reported as -1, which a caller can tell from a file that was
    // read.
    K5FileEnvironment missing(PathName((root / "missing.txt").c_str()));
    EXPECT_EQ(missing.load(), -1);
}

} // namespace
