// The program as a whole, run as a child process: the banner and the closing
// line around every normal end, the command line and `argv`, script errors
// and exit statuses, the interactive loop on a pipe and on a terminal, the
// start-up failures of the platform stand-ins, and the environment reaching
// child processes.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The database letter is fixed so that both lines are known exactly.
const std::string banner = "ZiDirid V7.1.1-E\tFri Nov 28 19:32:56  1997";
const std::string finished = "ZiDirid V7.1.1-E finished";

ProgramResult runProgram(ProgramRun run) {
    return run.environment("K5_dbms", "oracle").run();
}

ProgramResult runScript(const std::string& text, std::vector<std::string> after = {}) {
    ScriptFile script(text);
    std::vector<std::string> words = {script.path()};
    words.insert(words.end(), after.begin(), after.end());
    return runProgram(ProgramRun(words));
}

// Standard output is the banner, the given lines and the closing line.
Lines framed(Lines middle) {
    Lines lines = {banner};
    lines.insert(lines.end(), middle.begin(), middle.end());
    lines.push_back(finished);
    return lines;
}

TEST(ProgramTest, SecondWordBeforeDashesIsAUsageError) {
    ScriptFile script("puts ran");
    ProgramResult result = runProgram(ProgramRun({script.path(), script.path()}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Usage: ziDirid [tclScript] [-- tcl-args]\n");
    EXPECT_EQ(result.outLines(), framed({}));
}

TEST(ProgramTest, FailingScriptWritesOnlyTheResult) {
    struct Case {
        const char* script;
        const char* err;
        Lines out;
    } cases[] = {
        {"puts before\nerror {went wrong}\nputs after", "Error: went wrong\n", {"before"}},
        {"proc p {} {error deep}\np", "Error: deep\n", {}},
        {"set x {", "Error: missing close-brace\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ProgramResult result = runScript(c.script);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.outLines(), framed(c.out));
    }
}

TEST(ProgramTest, MissingScriptFileIsAScriptError) {
    ProgramResult result = runProgram(ProgramRun({"/nonexistent/s.tcl"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "Error: couldn't read file \"/nonexistent/s.tcl\": no such file or directory\n");
    EXPECT_EQ(result.outLines(), framed({}));
}

TEST(ProgramTest, ExitCommandSetsTheStatusAndTheClosingLineFollows) {
    ProgramResult result = runScript("puts -nonewline partial\nexit 3");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, banner + "\npartial" + finished + "\n");
}

TEST(ProgramTest, WordsAfterDashesBecomeArgv) {
    const char* text = "puts $argv\nforeach a $argv {puts <$a>}";
    struct Case {
        std::vector<std::string> after;
        Lines out;
    } cases[] = {
        {{}, {""}},
        {{"--"}, {""}},
        {{"--", "a", "b c"}, {"a {b c}", "<a>", "<b c>"}},
        {{"--", "--", "-K5_x=1"}, {"-- -K5_x=1", "<-->", "<-K5_x=1>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.size());
        ProgramResult result = runScript(text, c.after);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.outLines(), framed(c.out));
    }
}

TEST(ProgramTest, ConfigurationOptionsBeforeDashesAreAppliedAndRemoved) {
    ScriptFile script("puts $argv\nputs $env(K5_zoom)\nputs $env(K5_toolbar)");
    ProgramResult result =
        runProgram(ProgramRun({"-K5_zoom=2", script.path(), "+K5_toolbar", "--", "-K5_x=1"}));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.outLines(), framed({"-K5_x=1", "2;PW", "1;PW"}));
}

TEST(ProgramTest, ScriptSeesNoShellVariablesButTheTclLibrary) {
    ProgramResult result =
        runScript("puts [info exists argc][info exists argv0][info exists tcl_interactive]\n"
                  "puts [clock format 0 -gmt 1]\n"
                  "puts [info commands debug]");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.outLines(), framed({"000", "Thu Jan 01 00:00:00 GMT 1970", "debug"}));
}

TEST(ProgramTest, PipedLoopWritesNoPromptsButErrors) {
    ProgramResult result =
        runProgram(ProgramRun({"--", "x"})
                       .input("set a 1\nputs [expr {$a + 1}]\nerror bad\nputs $argv\nset b\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "bad\ncan't read \"b\": no such variable\n");
    EXPECT_EQ(result.outLines(), framed({"2", "x"}));
}

TEST(ProgramTest, LoopOnATerminalPromptsAndEchoes) {
    ProgramResult result =
        runProgram(ProgramRun().input("if 1 {\nset x 5\n}\nset y {}\n").onTerminal());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, banner + "\n% > > 5\n% % " + finished + "\n");
}

TEST(ProgramTest, ThePersonsTextFollowsTheLocale) {
    // "Grüße é" as an editor or a terminal here gives it: UTF-8. Under a
    // UTF-8 locale it is seven characters; under the C locale each byte is
    // one, as in tclsh. Either way it comes back as it went in.
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xC3\xA9";
    const std::string show = "puts $t\nputs [string length $t]\n";
    struct Case {
        const char* how;
        const char* locale;
        const char* length;
    } cases[] = {
        {"loop", "C.UTF-8", "7"}, {"script", "C.UTF-8", "7"}, {"argument", "C.UTF-8", "7"},
        {"environment", "C.UTF-8", "7"}, {"loop", "C", "10"}, {"script", "C", "10"},
        {"argument", "C", "10"}, {"environment", "C", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.locale);
        const std::string how = c.how;
        ScriptFile script(how == "script"     ? "set t \"" + text + "\"\n" + show
                          : how == "argument" ? "set t [lindex $argv 0]\n" + show
                                              : "set t $env(ZD_TEXT)\n" + show);
        ProgramRun run = how == "loop" ? ProgramRun().input("set t \"" + text + "\"\n" + show)
                                       : ProgramRun({script.path(), "--", text});
        ProgramResult result = runProgram(run.environment("LC_ALL", c.locale).environment("ZD_TEXT", text));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.outLines(), framed({text, c.length}));
    }
}

TEST(ProgramTest, LoopWhoseExitReturnsEndsNormally) {
    ProgramResult result = runProgram(ProgramRun().input("proc exit {args} {}\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.outLines(), framed({}));
}

// The failures come from the test build of the entry, whose start-up the
// environment makes fail; the program users run ignores those variables.
TEST(ProgramTest, PlatformStartFailures) {
    ScriptFile script("puts ran");
    struct Case {
        const char* variable;
        const char* value;
        const char* err;
        Lines out;
    } cases[] = {
        {"ZIDIRID_TEST_OLE_FAILURE", "1", "Error: Failed to initialize OLE\n", {finished}},
        {"ZIDIRID_TEST_SOCKET_FAILURE", "10091", "Windows Sockets Initialization Error: 10091\n",
         framed({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        ProgramResult result = runProgram(
            ProgramRun({script.path()}).program(ZIDIRID_FAILING_START_PROGRAM).environment(c.variable, c.value));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.outLines(), c.out);

        result = runProgram(ProgramRun({script.path()}).environment(c.variable, c.value));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.outLines(), framed({"ran"}));
    }
    // Not even the names are in the program.
    std::ifstream in(ZIDIRID_PROGRAM, std::ios::binary);
    const std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(program.empty());
    for (const Case& c : cases)
        EXPECT_EQ(program.find(c.variable), std::string::npos) << c.variable;
}

// Started where no installation is (K5_HOME naming an empty directory),
// the program says once where it looked for the message files, also when
// the first look-up is a script's own; the messages after that show their
// parameters.
TEST(ProgramTest, WithoutAnInstallationTheMissingMessageFilesAreNamedOnce) {
    for (const char* first : {"", "puts [k5_msg get 115001]\n"}) {
        SCOPED_TRACE(first);
        ScriptFile script(std::string(first) + "ClientContext::global");
        const std::string home = script.directory() + "/home";
        ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
        ProgramResult result = runProgram(ProgramRun({script.path()}).environment("K5_HOME", home));
        EXPECT_EQ(result.status, 1);
        const std::string said = "No message files were found in '" + home + "/etc/message'";
        EXPECT_NE(result.err.find(said), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(said, result.err.find(said) + 1), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("ERROR [115001]: (no text)\n"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("(Message not available)"), std::string::npos) << result.err;
    }
}

TEST(ProgramTest, EnvironmentChangesReachChildProcesses) {
    ProgramResult result = runScript("set env(PATH) /zidirid-probe:$env(PATH)\n"
                                     "puts [lindex [split [exec /usr/bin/printenv PATH] :] 0]\n"
                                     "unset env(HOME)\n"
                                     "puts [catch {exec /usr/bin/printenv HOME}]");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.outLines(), framed({"/zidirid-probe", "1"}));
}

} // namespace
