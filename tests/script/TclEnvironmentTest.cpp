// The `env` binding of the main interpreter and of slave interpreters, in
// both directions, and the expansion of "~" in file names.
#include "foundation/ProcessEnvironment.h"
#include "script/TgTclInterp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks that changes made in an interpreter's env array reach the program's copy of the
// environment, and that native changes reach the arrays of the main interpreter and its slaves.
// eval() runs scripts in the fixture's interpreter and copied() reads the program's copy. A
// derived fixture saves the home variables, lets tests change them to see how "~" expands, and
// restores them. The environment belongs to the whole process, so tests unset the variables they
// add.
class TclEnvironmentTest : public ::testing::Test {
protected:
    // Evaluates a script; the result, or "error: " and the result.
    std::string eval(const std::string& script) {
        int code = Tcl_Eval(TgTclGlobs::interp, script.c_str());
        std::string result = Tcl_GetStringResult(TgTclGlobs::interp);
        return code == TCL_OK ? result : "error: " + result;
    }

    static std::string copied(const char* name) {
        const char* value = lookupProcessEnvironment(name);
        return value ? value : "<unset>";
    }

    TgTclInterp wrapper_;
};

TEST_F(TclEnvironmentTest, ArrayStartsAsTheEnvironmentCopy) {
    int entries = 0;
    EnvironIter walk;
    for (const char* entry = walk.first(); entry; entry = walk.next()) {
        ++entries;
    }
    EXPECT_EQ(eval("array size env"), std::to_string(entries));
    EXPECT_EQ(eval("set env(PATH)"), copied("PATH"));
}

TEST_F(TclEnvironmentTest, ScriptChangesReachTheCopyAndTheSystem) {
    EXPECT_EQ(eval("set env(ZIDIRID_A) one"), "one");
    EXPECT_EQ(copied("ZIDIRID_A"), "one");
    EXPECT_STREQ(std::getenv("ZIDIRID_A"), "one");

    eval("array set env {ZIDIRID_B two ZIDIRID_C three}");
    EXPECT_EQ(copied("ZIDIRID_B"), "two");
    EXPECT_EQ(copied("ZIDIRID_C"), "three");

    eval("unset env(ZIDIRID_A) env(ZIDIRID_B)");
    EXPECT_EQ(copied("ZIDIRID_A"), "<unset>");
    EXPECT_EQ(std::getenv("ZIDIRID_A"), nullptr);
    EXPECT_EQ(eval("catch {unset env(ZIDIRID_NEVER)}"), "1");
    unsetProcessEnvironment("ZIDIRID_C");
}

TEST_F(TclEnvironmentTest, NativeChangesShowInEverySlave) {
    // Three ways to come by a slave: created directly, created by another slave, and created with
    // "cr", an abbreviation Tcl accepts for "create". Each must take part in the binding.
    eval("interp create s; s eval {interp create t}; interp cr u");
    setProcessEnvironment("ZIDIRID_N", "native");
    EXPECT_EQ(eval("list $env(ZIDIRID_N) [s eval {set env(ZIDIRID_N)}] "
                   "[s eval {t eval {set env(ZIDIRID_N)}}] [u eval {set env(ZIDIRID_N)}]"),
              "native native native native");
    unsetProcessEnvironment("ZIDIRID_N");
    EXPECT_EQ(eval("list [info exists env(ZIDIRID_N)] [s eval {info exists env(ZIDIRID_N)}] "
                   "[s eval {t eval {info exists env(ZIDIRID_N)}}]"),
              "0 0 0");
}

TEST_F(TclEnvironmentTest, SlaveChangesReachTheMainInterpreter) {
    eval("interp create s; s eval {set env(ZIDIRID_S) fromSlave}");
    EXPECT_EQ(eval("set env(ZIDIRID_S)"), "fromSlave");
    EXPECT_EQ(copied("ZIDIRID_S"), "fromSlave");
    // Deleting the slave leaves the environment alone, and later changes no
    // longer go to it.
    eval("interp delete s");
    EXPECT_EQ(copied("ZIDIRID_S"), "fromSlave");
    // This change comes after s is gone; a slave still registered for changes would be used after
    // its deletion.
    unsetProcessEnvironment("ZIDIRID_S");
    EXPECT_EQ(eval("info exists env(ZIDIRID_S)"), "0");
}

TEST_F(TclEnvironmentTest, SafeSlaveHasNoEnvironment) {
    eval("interp create -safe q");
    // Set after q exists, because a native change must not create the array in an interpreter that
    // has none.
    setProcessEnvironment("ZIDIRID_Q", "1");
    EXPECT_EQ(eval("q eval {info exists env}"), "0");
    unsetProcessEnvironment("ZIDIRID_Q");
}

TEST_F(TclEnvironmentTest, UnsettingTheArrayEndsTheBinding) {
    eval("unset env");
    setProcessEnvironment("ZIDIRID_U", "1");
    EXPECT_EQ(eval("info exists env"), "0");
    // This makes a new, ordinary array that happens to be called env; writing to it changes
    // nothing outside the interpreter.
    eval("set env(ZIDIRID_V) 2");
    EXPECT_EQ(copied("ZIDIRID_V"), "<unset>");
    unsetProcessEnvironment("ZIDIRID_U");
}

TEST_F(TclEnvironmentTest, TextCrossesInTheLocalesEncoding) {
    // The environment is the person's: its bytes are read and written in
    // Tcl's system encoding, whatever locale the test runs under.
    setProcessEnvironment("ZIDIRID_E", "\xc3\xa4\x80");
    // Tcl decodes the same three bytes itself, so the check holds in whatever system encoding is
    // set, even though the last byte does not complete a UTF-8 character.
    EXPECT_EQ(eval("expr {$env(ZIDIRID_E) eq [encoding convertfrom [encoding system] \"\\xc3\\xa4\\x80\"]}"), "1");
    eval("set env(ZIDIRID_F) \"\\u00fc\"");
    Tcl_DString local;
    // A null encoding means the system encoding. The call initializes the string itself, so no
    // Tcl_DStringInit is needed, but the string must be freed.
    Tcl_UtfToExternalDString(nullptr, "\xc3\xbc", -1, &local);
    EXPECT_EQ(copied("ZIDIRID_F"), std::string(Tcl_DStringValue(&local), Tcl_DStringLength(&local)));
    Tcl_DStringFree(&local);
    unsetProcessEnvironment("ZIDIRID_E");
    unsetProcessEnvironment("ZIDIRID_F");
}

// The home variables are changed through the environment copy, as scripts
// change them, and put back afterwards.
class TildeExpansionTest : public TclEnvironmentTest {
protected:
    void SetUp() override {
        for (const char* name : names) {
            const char* value = lookupProcessEnvironment(name);
            // An unset variable is kept as nullopt, so that restoring unsets it again instead of
            // leaving it empty.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(names); ++i) {
            setHome(names[i], saved_[i]);
        }
    }
    static void setHome(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setProcessEnvironment(name, value->c_str());
        } else {
            unsetProcessEnvironment(name);
        }
    }

    static constexpr const char* names[] = {"HOME", "HOMEDRIVE", "HOMEPATH"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(TildeExpansionTest, HomeComesFromDriveAndPathElseHome) {
    using Home = std::optional<std::string>;
    // Drive and path win over HOME, but just as a pair: /d and /p give /d/p/x even with HOME at
    // /h1, while /d alone falls back to /h1/x. Without HOME, a path alone ends in the error.
    struct Case {
        Home home, drive, path;
        const char* expanded;
    } cases[] = {
        {"/h1", std::nullopt, std::nullopt, "/h1/x"},
        {"/h1", "/d", "/p", "/d/p/x"},
        {"/h1", "/d", std::nullopt, "/h1/x"},
        {std::nullopt, "/d", "/p", "/d/p/x"},
        {std::nullopt, std::nullopt, "/p",
         "error: couldn't find HOME environment variable to expand path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expanded);
        setHome("HOME", c.home);
        setHome("HOMEDRIVE", c.drive);
        setHome("HOMEPATH", c.path);
        EXPECT_EQ(eval("file normalize ~/x"), c.expanded);
    }
}

TEST_F(TildeExpansionTest, OtherUsersAreRefusedEverywhere) {
    // The list covers opening, matching, changing directory, taking names apart, sourcing and
    // redirecting input, as each of them has to refuse the name. Plain Tcl on Unix would look root
    // up in the user database.
    const char* commands[] = {"open ~root/x",           "glob ~root/*",    "cd ~root",
                              "file normalize ~root",   "file tail ~root", "source ~root/x",
                              "exec /bin/true <~root/x"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        EXPECT_EQ(eval(command), "error: user \"root\" doesn't exist");
    }
}

TEST_F(TildeExpansionTest, GlobFindsFilesInTheHomeDirectory) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/zidirid-home-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string home = pattern;
    setHome("HOME", home);
    // With the drive unset the pair is incomplete, so HOME decides, whatever HOMEPATH holds.
    setHome("HOMEDRIVE", std::nullopt);
    eval("close [open ~/found w]");
    EXPECT_EQ(eval("glob ~/*"), home + "/found");
    std::system(("rm -rf " + home).c_str());
}

} // namespace
