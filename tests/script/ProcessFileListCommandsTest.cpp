// The process, file and list commands of the Tcl extension tradition (plain
// Tcl errors) and "eval_encrypted" (numbered messages), and the number
// helpers that command handlers share.
#include "HostCommandFixture.h"

#include "foundation/Scramble.h"
#include "foundation/String.h"
#include "script/TclConversions.h"
#include "tests/support/TestTree.h"

#include <climits>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

namespace {

// Runs the list, file, process and decryption commands as scripts and checks their results, error
// texts and effects on a temporary tree, then calls the C++ number helpers directly. The list
// commands are rows of a table that one parameterized test works through. The other commands have
// fixtures of their own, where a test prepares files or a scrambled script, evaluates a command
// and looks at what is left behind. The number helpers get tables of texts with the expected code,
// value and message.
class ListCommandCases : public HostCaseTest {};
TEST_P(ListCommandCases, Behave) {
    runCase();
}

const char* const none = "";
const char* const abc = "set v {a b c}";

// The index of "lvarpop" is an expression in which end and len have values. For the three elements
// of abc end is 2 and len is 3, so "end-1" pops b and "1+1" pops c. An index outside 0 to 2, such
// as len, 5 or -1, pops nothing and leaves the list as it was. A replacement goes in as one
// element, so {x y} stays a nested list.
const ScriptCase listCommandCases[] = {
    // lempty reads text, not a list
    {none, "lempty {}", "1", 0},
    {none, "lempty {  }", "1", 0},
    {none, "lempty \"\\t\\n \"", "1", 0},
    {none, "lempty {{}}", "0", 0},
    {none, "lempty x", "0", 0},
    {none, "lempty", "wrong # args: lempty list", -1},
    {none, "lempty a b", "wrong # args: lempty list", -1},
    // lvarpop
    {abc, "list [lvarpop v] $v", "a {b c}", 0},
    {abc, "list [lvarpop v end] $v", "c {a b}", 0},
    {abc, "list [lvarpop v end-1] $v", "b {a c}", 0},
    {abc, "list [lvarpop v len] $v", "{} {a b c}", 0},
    {abc, "list [lvarpop v 1+1] $v", "c {a b}", 0},
    {abc, "list [lvarpop v 5] $v", "{} {a b c}", 0},
    {abc, "list [lvarpop v -1] $v", "{} {a b c}", 0},
    {abc, "list [lvarpop v 1 {x y}] $v", "b {a {x y} c}", 0},
    {"set v {}", "list [lvarpop v] $v", "{} {}", 0},
    {"set v {{two words} b}", "list [lvarpop v] $v", "{two words} b", 0},
    {abc, "proc p {} {set w {1 2}; lvarpop w; set w}; list [p] $v", "2 {a b c}", 0},
    {abc, "lvarpop v nonsense",
     "invalid bareword \"nonsense\"\nin expression \"nonsense\";\nshould be \"$nonsense\" or "
     "\"{nonsense}\" or \"nonsense(...)\" or ...",
     -1},
    {none, "lvarpop missing", "can't read \"missing\": no such variable", -1},
    {"set v \"{unbalanced\"", "lvarpop v", "unmatched open brace in list", -1},
    {none, "lvarpop", "wrong # args: lvarpop var ?indexExpr? ?string?", -1},
    {abc, "lvarpop v 0 x y", "wrong # args: lvarpop var ?indexExpr? ?string?", -1},
    // logdrives
    {none, "logdrives", "/", 0},
    {none, "logdrives x", "wrong # args: should be \"logdrives\"", -1},
    // system: usage
    {none, "system", "wrong # args: system command", -1},
    {none, "system a b", "wrong # args: system command", -1},
    // eval_encrypted: usage and texts that do not decipher
    {none, "eval_encrypted", "", 210091},
    {none, "eval_encrypted {}", "", 210192},
    {none, "list [catch {eval_encrypted {}} r] [string match {*Error in encrypted tcl*} $r]", "1 1", 0},
    {none, "eval_encrypted {not a scrambled text}", "", 210192},
};

// Each row becomes a test of its own, numbered by its place in the table, so a row added in the
// middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(HostCommands, ListCommandCases, ::testing::ValuesIn(listCommandCases));

class FileCommandTest : public HostCommandTest {
protected:
    bool exists(const std::string& name) const { return std::filesystem::exists(tree() / name); }
    // This runs a script and so replaces the interpreter's result; a test must check result()
    // before it asks for the error code.
    std::string errorCode() { return ok("set errorCode"); }
};

TEST_F(FileCommandTest, UnlinkRemovesEachFileInOrderAndStopsAtTheFirstFailure) {
    tree().write("a", "");
    tree().write("c", "");
    // "list" quotes each path, so a directory name with blanks would still be one element.
    EXPECT_EQ(eval("unlink [list $dir/a $dir/b $dir/c]"), TCL_ERROR);
    // The "/" binds tighter than the "+", so the message is appended to the finished path of b.
    EXPECT_EQ(result(), tree() / "b" + ": no such file or directory");
    EXPECT_EQ(errorCode(), "POSIX ENOENT {no such file or directory}");
    EXPECT_FALSE(exists("a"));
    // c comes after the failing b and is therefore never reached.
    EXPECT_TRUE(exists("c"));
}

TEST_F(FileCommandTest, UnlinkWithoutComplaintGoesOn) {
    tree().write("a", "");
    tree().write("c", "");
    // The flag covers the missing b as well as the unknown user in "~nobody/x"; c is still removed
    // after both.
    EXPECT_EQ(ok("unlink -nocomplain [list $dir/a $dir/b ~nobody/x $dir/c]"), "");
    EXPECT_FALSE(exists("a"));
    EXPECT_FALSE(exists("c"));
}

TEST_F(FileCommandTest, UnlinkReadsBackslashesAsSeparators) {
    tree().makeDirectory("sub");
    tree().write("sub/f", "");
    // The list text holds "\sub\f": no list escapes, two separators.
    std::string script = "unlink \"$dir\\\\sub\\\\f\"";
    // The C++ literal turns four backslashes into two and Tcl's quotes turn two into one, so the
    // command receives a single backslash before "sub" and before "f".
    EXPECT_EQ(ok(script), "");
    EXPECT_FALSE(exists("sub/f"));
}

TEST_F(FileCommandTest, RmdirSplitsBackslashesAsListEscapes) {
    tree().makeDirectory("sub");
    // Unbraced, "\s" is a list escape for "s": the name loses its separator.
    EXPECT_EQ(eval("rmdir \"$dir\\\\sub\""), TCL_ERROR);
    // For a tree at /t/dir the name becomes /t/dirsub, a path beside the tree, so the directory
    // inside it is untouched.
    EXPECT_EQ(result(), tree().path() + "sub: no such file or directory");
    EXPECT_TRUE(exists("sub"));
    // Braced, the backslash survives the split and is a separator.
    EXPECT_EQ(ok("rmdir \"{$dir\\\\sub}\""), "");
    EXPECT_FALSE(exists("sub"));
}

TEST_F(FileCommandTest, RmdirRemovesOnlyEmptyDirectories) {
    tree().makeDirectory("empty");
    tree().makeDirectory("full");
    tree().write("full/f", "");
    EXPECT_EQ(eval("rmdir [list $dir/empty $dir/full]"), TCL_ERROR);
    EXPECT_EQ(result(), tree() / "full" + ": directory not empty");
    // The empty directory comes first in the list and stays removed although the command as a
    // whole fails.
    EXPECT_FALSE(exists("empty"));
    EXPECT_TRUE(exists("full/f"));
    // Neither the full directory nor the missing one is reported.
    EXPECT_EQ(ok("rmdir -nocomplain [list $dir/full $dir/missing]"), "");
}

TEST_F(FileCommandTest, MkdirMakesDirectoriesAndAcceptsExistingOnes) {
    tree().makeDirectory("old");
    // An existing directory is no error even without "-path".
    EXPECT_EQ(ok("mkdir [list $dir/old $dir/new]"), "");
    EXPECT_TRUE(std::filesystem::is_directory(tree() / "new"));
}

TEST_F(FileCommandTest, MkdirWithPathMakesEveryMissingParent) {
    EXPECT_EQ(eval("mkdir $dir/a/b/c"), TCL_ERROR);
    // Without "-path" the parents are not made, and the message names the whole path asked for,
    // not the first missing part.
    EXPECT_EQ(result(), tree() / "a/b/c" + ": no such file or directory");
    EXPECT_EQ(ok("mkdir -path $dir/a/b/c/"), "");
    EXPECT_TRUE(std::filesystem::is_directory(tree() / "a/b/c"));
    // A backslash that survives the list split is a separator.
    EXPECT_EQ(ok("mkdir -path {{" + tree().path() + "\\x\\y}}"), "");
    // Tcl's parser takes off the outer braces and the list split the inner ones. The backslashes
    // reach the command unchanged, and both x and y are made.
    EXPECT_TRUE(std::filesystem::is_directory(tree() / "x/y"));
}

TEST_F(FileCommandTest, MkdirFailsWhereAFileStands) {
    tree().write("file", "");
    EXPECT_EQ(eval("mkdir [list $dir/first $dir/file $dir/after]"), TCL_ERROR);
    EXPECT_EQ(result(), tree() / "file" + ": file already exists");
    // Directories made before the failure are not taken back.
    EXPECT_TRUE(exists("first"));
    EXPECT_FALSE(exists("after"));
    EXPECT_EQ(eval("mkdir -path $dir/file/sub"), TCL_ERROR);
    // A file in the place of a parent gives the same message, with the path that was asked for and
    // not the path of the file.
    EXPECT_EQ(result(), tree() / "file/sub" + ": file already exists");
}

TEST_F(FileCommandTest, TildeOfAnotherUserIsRefused) {
    EXPECT_EQ(eval("mkdir ~somebody/x"), TCL_ERROR);
    EXPECT_EQ(result(), "user \"somebody\" doesn't exist");
    EXPECT_EQ(eval("unlink ~somebody/x"), TCL_ERROR);
    EXPECT_EQ(result(), "user \"somebody\" doesn't exist");
}

TEST_F(FileCommandTest, UsageTexts) {
    const std::pair<const char*, const char*> usages[] = {
        {"unlink", "wrong # args: unlink ?-nocomplain? filelist"},
        {"unlink -other x", "wrong # args: unlink ?-nocomplain? filelist"},
        {"rmdir a b c", "wrong # args: rmdir ?-nocomplain? dirlist"},
        {"mkdir", "wrong # args: mkdir ?-path? dirlist"},
        {"mkdir -nocomplain x", "wrong # args: mkdir ?-path? dirlist"},
    };
    for (const auto& [script, text] : usages) {
        EXPECT_EQ(eval(script), TCL_ERROR) << script;
        EXPECT_EQ(result(), text);
        // These commands report plain Tcl errors, so no numbered message may be attached to them.
        EXPECT_TRUE(errorNumbers().empty()) << script;
    }
}

class EvalEncryptedTest : public HostCommandTest {
protected:
    // Puts the scrambled form of script into the Tcl variable "hidden".
    void hide(const char* script) {
        // The scrambled text is a temporary that lives to the end of this statement, which is
        // enough because Tcl copies the value. The variable is global, so a proc has to read it as
        // $::hidden.
        Tcl_SetVar(interp, "hidden", scramblePassword(script).chars(), TCL_GLOBAL_ONLY);
    }
};

TEST_F(EvalEncryptedTest, RunsThePlainScriptInTheCallersScope) {
    hide("set inner 5; expr {$inner * 2}");
    // The hidden script sets inner in the frame of p, which is why p can read it afterwards; the
    // other value is 5 * 2 = 10.
    EXPECT_EQ(ok("proc p {} {set r [eval_encrypted $::hidden]; list $r $inner}; p"), "10 5");
}

TEST_F(EvalEncryptedTest, AFailingScriptShowsNothingOfItself) {
    // The marker stands both in the script's source and in its error message, so a leak of either
    // one would be found.
    hide("set secret-text 1; error secret-text");
    EXPECT_EQ(eval("eval_encrypted $hidden"), TCL_ERROR);
    EXPECT_EQ(result(), "ERROR [210098]: The command \"eval_encrypted\" failed without saying why.");
    // The trace in errorInfo could quote the failing script, so it is searched as well. The catch
    // lets the script go on to read it.
    EXPECT_EQ(eval("catch {eval_encrypted $hidden}; set errorInfo"), TCL_OK);
    EXPECT_EQ(result().find("secret"), std::string::npos) << result();
}

TEST_F(EvalEncryptedTest, OtherCodesPassThroughWithAnEmptyResult) {
    hide("break");
    // The break reaches the foreach loop: 1 is appended, the loop ends in its first round, and 2
    // never gets in.
    EXPECT_EQ(ok("set l {}; foreach i {1 2} {lappend l $i; eval_encrypted $hidden}; set l"), "1");
    hide("return -code return value");
    // The return code makes p itself return, so "after" is never answered. The word "value" is
    // dropped too, which leaves the empty element {}.
    EXPECT_EQ(ok("proc p {} {eval_encrypted $::hidden; return after}; list [p]"), "{}");
}

class SystemCommandTest : public HostCommandTest {};

TEST_F(SystemCommandTest, WaitsForTheProgramWhateverItsStatus) {
    // The file is made only after the pause, so finding it right after the call shows that the
    // command waited. The exit status 3 does not change the answer "0".
    EXPECT_EQ(ok("system \"sh -c 'sleep 0.2; touch $dir/done; exit 3'\""), "0");
    EXPECT_TRUE(std::filesystem::exists(tree() / "done"));
}

TEST_F(SystemCommandTest, PassesShellCharactersToTheProgramAsTheyAre) {
    // After the C++ and Tcl quoting the inner shell runs a loop that writes each of its arguments
    // on a line. Tcl fills in $dir, while the escaped dollar signs reach the program as they are.
    // The word "sh" after the loop becomes the shell's $0 and is not printed.
    EXPECT_EQ(ok("system \"sh -c 'for a in \\\"\\$@\\\"; do echo \\\"\\$a\\\"; done > $dir/args' "
                 "sh a;b \\$(touch $dir/ran) |x 'c d'\""),
              "0");
    // The words are split at blanks only, so "$(touch" and the path behind it are two arguments,
    // while the single quotes keep "c d" together.
    EXPECT_EQ(readWholeFile(tree() / "args"),
              "a;b\n$(touch\n" + tree().path() + "/ran)\n|x\nc d\n");
    EXPECT_FALSE(std::filesystem::exists(tree() / "ran"));
}

TEST_F(SystemCommandTest, InBackgroundReturnsAtOnceAndLeavesNoZombie) {
    EXPECT_EQ(ok("system \"sh -c 'sleep 2; touch $dir/later' &\""), "0");
    // The program sleeps for two seconds first, so the file can be missing here only if the call
    // did not wait for it.
    EXPECT_FALSE(std::filesystem::exists(tree() / "later"));
    // The steady clock keeps the limit of 30 seconds independent of changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(tree() / "later") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(std::filesystem::exists(tree() / "later"));
    // Neither the program nor anything started for it is a child left to
    // this process.
    int status = 0;
    // Cleared so that the ECHILD below can come only from this waitpid.
    errno = 0;
    // With WNOHANG a running child would give 0 and a finished one its process id; only a process
    // without any children gets -1 with ECHILD.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(SystemCommandTest, AProgramThatCannotStartIsTheError) {
    const char* const scripts[] = {"system {no-such-program-here a b}",
                                   "system {no-such-program-here a b&}"};
    for (const char* script : scripts) {
        EXPECT_EQ(eval(script), TCL_ERROR);
        // The background form fails in the same way, and its message shows the command without the
        // "&".
        EXPECT_EQ(result(), "'no-such-program-here a b' failed:\n    No such file or directory");
    }
    EXPECT_EQ(eval("system {}"), TCL_ERROR);
    EXPECT_EQ(result(), "'' failed:\n    No such file or directory");
}

TEST_F(SystemCommandTest, TheProgramGetsTheScriptsEnvironment) {
    tree().makeDirectory("bin");
    std::string program = tree().write("bin/tell", "#!/bin/sh\necho \"$ZD_MARK\" > \"$1\"\n");
    // The file must be executable, as it is started by its name through the search path.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // The bare name "tell" is found only if the PATH set in the script takes effect, and the line
    // it writes shows that the new variable arrived too.
    EXPECT_EQ(ok("set env(PATH) $dir/bin:$env(PATH); set env(ZD_MARK) seen; "
                 "system \"tell $dir/out\""),
              "0");
    EXPECT_EQ(readWholeFile(tree() / "out"), "seen\n");
    // Tcl's env array writes through to the environment of the process, which outlives this
    // interpreter.
    ok("unset env(ZD_MARK)");
}

// The number helpers.
struct NumberCase {
    const char* text;
    int code;
    // Compared only where code is TCL_OK; the error rows carry a 0 that nothing reads.
    long value;
    const char* message;
};

class NumberHelperTest : public ObjectModelTest {};

TEST_F(NumberHelperTest, GetLongReadsTheCLibrarysNumbers) {
    // The prefix sets the base, so 0x1f is 31 and 010 is octal 8. Blanks are accepted on both
    // sides, but the rest must be a number as a whole: "12a" and a bare "0x" are refused.
    const NumberCase cases[] = {
        {"12", TCL_OK, 12, ""},
        {"-12", TCL_OK, -12, ""},
        {" 0x1f ", TCL_OK, 31, ""},
        {"010", TCL_OK, 8, ""},
        {"+7\t", TCL_OK, 7, ""},
        {"", TCL_ERROR, 0, "expected integer but got \"\""},
        {"12a", TCL_ERROR, 0, "expected integer but got \"12a\""},
        {"x", TCL_ERROR, 0, "expected integer but got \"x\""},
        {"0x", TCL_ERROR, 0, "expected integer but got \"0x\""},
        // The limits of a long, and past them: refused, never clamped.
        {"9223372036854775807", TCL_OK, LONG_MAX, ""},
        {"-9223372036854775808", TCL_OK, LONG_MIN, ""},
        {"9223372036854775808", TCL_ERROR, 0, "expected integer but got \"9223372036854775808\""},
        {"-9223372036854775809", TCL_ERROR, 0, "expected integer but got \"-9223372036854775809\""},
        {"99999999999999999999", TCL_ERROR, 0, "expected integer but got \"99999999999999999999\""},
    };
    for (const NumberCase& c : cases) {
        // A value that no row expects, so a write on the failure path would be noticed.
        long value = -99;
        EXPECT_EQ(getLong(interp, c.text, value), c.code) << c.text;
        if (c.code == TCL_OK) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(result(), c.message);
            EXPECT_EQ(value, -99) << "unchanged on failure";
        }
    }
}

TEST_F(NumberHelperTest, GetUnsignedRefusesSigns) {
    // Blanks are trimmed before the message is made, so " -1" is quoted as "-1" and two blanks as
    // an empty text. The sign itself is refused, even in "-0".
    const NumberCase cases[] = {
        {"0x10 ", TCL_OK, 16, ""},
        {"  42", TCL_OK, 42, ""},
        {"017", TCL_OK, 15, ""},
        {" -1", TCL_ERROR, 0, "expected unsigned integer but got \"-1\""},
        {"-0", TCL_ERROR, 0, "expected unsigned integer but got \"-0\""},
        {"1.5", TCL_ERROR, 0, "expected unsigned integer but got \"1.5\""},
        {"  ", TCL_ERROR, 0, "expected unsigned integer but got \"\""},
        {"18446744073709551615", TCL_OK, -1, ""},
        {"18446744073709551616", TCL_ERROR, 0, "expected unsigned integer but got "
                                              "\"18446744073709551616\""},
    };
    for (const NumberCase& c : cases) {
        unsigned long value = 99;
        EXPECT_EQ(getUnsigned(interp, c.text, value), c.code) << c.text;
        if (c.code == TCL_OK) {
            // The table holds a signed long, so the largest value, 18446744073709551615, is
            // written as -1 and becomes 2^64 - 1 again through the cast.
            EXPECT_EQ(value, static_cast<unsigned long>(c.value)) << c.text;
        } else {
            EXPECT_EQ(result(), c.message);
        }
    }
}

TEST_F(NumberHelperTest, NumbersPastTheirTypesLimitAreRefusedNeverCut) {
    struct Case {
        const char* text;
        int code;
        const char* message;
    };
    // Unsigned at a 32-bit limit.
    const Case unsignedCases[] = {
        {"4294967295", TCL_OK, ""},
        {"0xffffffff", TCL_OK, ""},
        {"4294967296", TCL_ERROR, "expected unsigned integer but got \"4294967296\""},
    };
    for (const Case& c : unsignedCases) {
        unsigned long value = 99;
        // The last argument is the largest value allowed, itself included: 4294967295 passes and
        // 4294967296 is refused.
        EXPECT_EQ(getUnsigned(interp, c.text, value, 0xFFFFFFFFUL), c.code) << c.text;
        if (c.code == TCL_OK)
            EXPECT_EQ(value, 0xFFFFFFFFUL) << c.text;
        else
            EXPECT_EQ(result(), c.message);
    }
    // An int through Tcl's parser, which itself takes up to 2^64 - 1.
    const Case intCases[] = {
        {"2147483647", TCL_OK, ""},
        {"-2147483648", TCL_OK, ""},
        {"2147483648", TCL_ERROR,
         "expected integer but got \"2147483648\""},
        {"4294967295", TCL_ERROR,
         "expected integer but got \"4294967295\""},
        {"18446744073709551615", TCL_ERROR,
         "expected integer but got \"18446744073709551615\""},
        {"-2147483649", TCL_ERROR,
         "expected integer but got \"-2147483649\""},
        {"1e3", TCL_ERROR, "expected integer but got \"1e3\""},
    };
    for (const Case& c : intCases) {
        int value = 99;
        Tcl_Obj* word = Tcl_NewStringObj(c.text, -1);
        // A new Tcl object starts without references; this one keeps the word alive across the
        // call until it is released below.
        Tcl_IncrRefCount(word);
        EXPECT_EQ(getInt(interp, word, value), c.code) << c.text;
        Tcl_DecrRefCount(word);
        // The number is turned back into text and compared with the input, so a row that succeeds
        // has to be written in plain decimal.
        if (c.code == TCL_OK)
            EXPECT_EQ(std::to_string(value), c.text);
        else
            EXPECT_EQ(result(), c.message);
    }
}

TEST_F(NumberHelperTest, GetRelativeIndexCountsFromTheEnd) {
    // Builds an expression of 83 characters, 3 for "end" and 40 times 2 for "+0", whose value is
    // still that of end. The string must outlive the table, which keeps only a pointer to its
    // characters.
    std::string longText = "end";
    for (int i = 0; i < 40; ++i) {
        longText += "+0";
    }
    const NumberCase cases[] = {
        {"end", TCL_OK, 4, ""},     {"end-1", TCL_OK, 3, ""}, {"len", TCL_OK, 5, ""},
        {"len-5", TCL_OK, 0, ""},   {"2*2", TCL_OK, 4, ""},   {longText.c_str(), TCL_OK, 4, ""},
        {"endx", TCL_ERROR, 0, ""},
    };
    for (const NumberCase& c : cases) {
        long value = -99;
        // With a length of 5, end is 4 and len is 5, so "len-5" gives 0. The helper only
        // evaluates: len is answered as 5 although it lies past the last element.
        EXPECT_EQ(getRelativeIndex(interp, c.text, 5, value), c.code) << c.text;
        if (c.code == TCL_OK) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
