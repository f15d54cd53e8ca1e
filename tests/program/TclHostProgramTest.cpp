// The program as a Tcl host next to tclsh: where the program starts decides
// nothing about the code it runs, its own path is known to scripts, a time
// zone a script sets counts at once, the closing line never lands in a file
// a script opened, a reader gone ends nothing, coroutines yield through the
// host's "interp", and what the person gives in the environment or on the
// command line is read from the locale.
#include "ProgramRun.h"
#include "tests/support/FixtureRepository.h"
#include "tests/support/MainJob.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/PlainProgram.h"
#include "tests/support/PrinterTable.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const std::string banner = "ZiDirid V7.1.1-E\tFri Nov 28 19:32:56  1997";
const std::string finished = "ZiDirid V7.1.1-E finished";

Lines framed(Lines middle) {
    Lines lines = {banner};
    lines.insert(lines.end(), middle.begin(), middle.end());
    lines.push_back(finished);
    return lines;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ProgramResult runIn(const std::string& directory, ProgramRun run) {
    return run.environment("K5_dbms", "oracle")
        .beforeStart([directory] {
            if (chdir(directory.c_str()) != 0)
                _exit(126);
        })
        .run();
}

// A folder whose lib/ holds what Tcl would source if it took the current
// directory for its installation: each leaves a mark beside itself.
class StartedInAStrangeFolder : public testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path lib = folder.directory() + "/lib";
        writeFile(lib / "tclIndex",
                  "# Tcl autoload index file, version 2.0\n"
                  "set f [open [file join $dir mark-tclIndex] w]; close $f\n"
                  "set auto_index(strangeCommand) [list source [file join $dir strange.tcl]]\n");
        writeFile(lib / "strange" / "pkgIndex.tcl",
                  "set f [open [file join $dir .. mark-pkgIndex] w]; close $f\n"
                  "package ifneeded strange 1.0 {package provide strange 1.0}\n");
    }

    Lines marks() const {
        Lines found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.directory()))
            if (entry.path().filename().string().rfind("mark-", 0) == 0)
                found.push_back(entry.path().filename().string());
        return found;
    }

    ScriptFile folder{"", "unused.tcl"};
};

TEST_F(StartedInAStrangeFolder, RunsNoCodeOfItAndKnowsItsOwnPath) {
    ScriptFile script("puts [clock format 0 -gmt 1 -format %Y]\n"
                      "puts [catch {package require strange}]\n"
                      "puts [catch {package require nonexistent}]\n"
                      "puts [catch strangeCommand]\n"
                      "puts [info nameofexecutable]\n");
    ProgramResult result = runIn(folder.directory(), ProgramRun({script.path()}));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.outLines(), framed({"1970", "1", "1", "1", std::filesystem::canonical(ZIDIRID_PROGRAM).string()}));
    EXPECT_EQ(marks(), Lines{});
}

// In a mount namespace of its own with an empty /proc, as in a chroot or a
// container without one; false when this machine cannot make one.
bool hideProc() {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
}

bool procCanBeHidden() {
    const pid_t child = fork();
    if (child == 0)
        _exit(hideProc() && access("/proc/self/exe", F_OK) != 0 ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(StartedInAStrangeFolder, WithoutProcItFindsItselfAsItWasStarted) {
    if (!procCanBeHidden())
        GTEST_SKIP() << "no mount namespace with an empty /proc can be made here (needs CAP_SYS_ADMIN)";
    const char* plain = unsanitized::program();
    if (plain == nullptr)
        GTEST_SKIP() << "a sanitized program cannot run without /proc; "
                        "set ZIDIRID_UNSANITIZED_PROGRAM to a plain build of the program";
    namespace fs = std::filesystem;
    const fs::path program = fs::canonical(*plain != '\0' ? plain : ZIDIRID_PROGRAM);
    const std::string folderName = folder.directory();
    // A program of the same name in the folder, which PATH's relative
    // entries would find first.
    writeFile(folderName + "/zidirid", "#!/bin/sh\nexit 9\n");
    fs::permissions(folderName + "/zidirid", fs::perms::owner_all);
    const std::string installed =
        (fs::path(ZIDIRID_INSTALL_ROOT).parent_path().parent_path() / "bin" / "zidirid").string();
    ScriptFile script("puts [clock format 0 -gmt 1 -format %Y]\n"
                      "puts [catch {package require strange}]\n"
                      "puts [catch {package require nonexistent}]\n"
                      "puts [catch strangeCommand]\n"
                      "puts [info nameofexecutable]\n");
    struct Case {
        const char* how;
        std::string argument0;
        std::string path;
        std::string found;
    } cases[] = {
        {"by its path", program.string(), "/usr/bin:/bin", program.string()},
        {"by a path from the folder", fs::relative(program, folderName).string(), "/usr/bin:/bin", program.string()},
        {"along PATH", "zidirid", ".::lib:" + program.parent_path().string() + ":/usr/bin:/bin", program.string()},
        {"by a name PATH does not know", "zidirid", ".::/usr/bin:/bin", installed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ProgramResult result = ProgramRun({script.path()})
                                   .program(program.string())
                                   .argument0(c.argument0)
                                   .environment("K5_dbms", "oracle")
                                   .environment("PATH", c.path)
                                   .beforeStart([folderName] {
                                       if (!hideProc() || chdir(folderName.c_str()) != 0)
                                           _exit(126);
                                   })
                                   .run();
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.outLines(), framed({"1970", "1", "1", "1", c.found}));
        EXPECT_EQ(marks(), Lines{});
    }
}

TEST_F(StartedInAStrangeFolder, TheMainJobRunsNoCodeOfItEither) {
    // The main job formats the date of its information boxes.
    OrbPeer peer(fixtureRepository::scenario(mainJob::variant));
    const std::string user = folder.directory() + "/user.txt";
    writeFile(user, "K5_levelpath=;\n");
    ProgramResult result =
        runIn(folder.directory(), ProgramRun({ZIDIRID_SOURCE_DIR "/examples/print.tcl", "--", "out"})
                                      .environment("K5_brokerport", std::to_string(peer.udpPort()))
                                      .environment("K5_ORB_TIMEOUT", "300")
                                      .environment("KadmoUserEnv", user)
                                      .environment("K5_HOME", ZIDIRID_SOURCE_DIR));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(mainJob::filesIn(folder.directory() + "/out"), mainJob::expectedFiles());
    EXPECT_EQ(marks(), Lines{});
}

TEST(TclHostTest, ATimeZoneAScriptSetsCountsAtOnce) {
    // Three zones within far less than a second, each answered as tclsh
    // answers; then the zone removed again, which is UTC here.
    ScriptFile script("foreach zone {EST5EDT JST-9 CET-1CEST} {\n"
                      "    set env(TZ) $zone\n"
                      "    puts [clock format 0 -timezone :localtime -format %z]\n"
                      "    puts [clock scan {1970-01-01 00:00:00} -timezone :localtime -format {%Y-%m-%d %H:%M:%S}]\n"
                      "}\n"
                      "unset env(TZ)\n"
                      "puts [clock format 0 -timezone :localtime -format %z]\n");
    ProgramResult result = runIn("/", ProgramRun({script.path()}).environment("TZ", "UTC0"));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.outLines(), framed({"-0500", "18000", "+0900", "-32400", "+0100", "-3600", "+0000"}));
}

TEST(TclHostTest, TheClosingLineGoesToStandardOutputAsItWasAtStart) {
    ScriptFile script("close stdout\n"
                      "set f [open [file join [file dirname [info script]] out.txt] w]\n"
                      "puts $f data\n"
                      "close $f\n");
    ProgramResult closed = runIn("/", ProgramRun({script.path()}));
    EXPECT_EQ(closed.status, 0) << closed.err;
    EXPECT_EQ(readFile(script.directory() + "/out.txt"), "data\n");
    EXPECT_EQ(closed.outLines(), Lines{banner});

    // The same file with standard output left open: framed as always.
    ScriptFile open("set f [open [file join [file dirname [info script]] out.txt] w]\n"
                    "puts $f data\n"
                    "close $f\n"
                    "puts done\n");
    ProgramResult opened = runIn("/", ProgramRun({open.path()}));
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(readFile(open.directory() + "/out.txt"), "data\n");
    EXPECT_EQ(opened.outLines(), framed({"done"}));
}

TEST(TclHostTest, TclsOwnAnswersThroughTheHostsCommands) {
    struct Case {
        const char* script;
        const char* answer;
    } cases[] = {
        // A coroutine yields inside "interp invokehidden".
        {"interp hide {} yield\n"
         "puts [coroutine demo interp invokehidden {} yield ok]\n"
         "interp expose {} yield",
         "ok"},
        // A slave made in a coroutine still gets the bound environment.
        {"set env(ZD_SEEN) here\n"
         "coroutine c apply {{} {set s [interp create]; yield; puts [$s eval {set env(ZD_SEEN)}]}}\n"
         "c",
         "here"},
        // The script is a file: its commands know their lines.
        {"proc where {} {dict get [info frame -1] line}\nputs [where]\n\nputs [where]", "2\n4"},
        // A literal body that "eval" runs counts the file's lines.
        {"\n\neval {\n    puts [dict get [info frame 0] line]\n    puts [dict get [info frame 0] type]\n}",
         "4\nsource"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptFile script(c.script);
        ProgramResult result = runIn("/", ProgramRun({script.path()}));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, banner + "\n" + c.answer + "\n" + finished + "\n");
    }
}

// Standard output a pipe whose reader has gone before the banner: the script
// runs to its end and its exit status is the program's, as under tclsh; the
// programs it starts get the default disposition of SIGPIPE back.
TEST(TclHostTest, AReaderGoneBeforeTheBannerEndsNothing) {
    ScriptFile script("set dir [file dirname [info script]]\n"
                      "proc ignoresPipe {status} {\n"
                      "    regexp {SigIgn:\\s*([0-9a-f]+)} $status -> mask\n"
                      "    expr {(\"0x$mask\" >> ([exec kill -l PIPE] - 1)) & 1}\n"
                      "}\n"
                      "system \"sh -c 'cat /proc/self/status > $dir/waited'\"\n"
                      "system \"sh -c 'cat /proc/self/status > $dir/part; mv $dir/part $dir/started' &\"\n"
                      "for {set i 0} {![file exists $dir/started] && $i < 1000} {incr i} {after 10}\n"
                      "set f [open $dir/answers w]\n"
                      "foreach name {waited started} {\n"
                      "    set g [open $dir/$name]\n"
                      "    puts $f \"$name [ignoresPipe [read $g]]\"\n"
                      "    close $g\n"
                      "}\n"
                      "puts $f \"exec [ignoresPipe [exec cat /proc/self/status]]\"\n"
                      "close $f\n"
                      "exit 3\n");
    ProgramResult result = runIn("/", ProgramRun({script.path()}).beforeStart([] {
        int ends[2];
        if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], 1) < 0)
            _exit(125);
        std::signal(SIGPIPE, SIG_DFL);
    }));
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(readFile(script.directory() + "/answers"), "waited 0\nstarted 0\nexec 0\n");
}

// A printer of the table named beyond ASCII is chosen wherever the name is
// given: the user's file holds Windows-1252 as the table does, the
// environment and the command line the locale's bytes, which are read into
// the suite's text there; what child processes inherit stays as it was.
TEST(TclHostTest, APrinterNamedBeyondAsciiIsChosenWhereverItIsNamed) {
    PrinterTableFixture printers;
    const std::string office = "Office | 9 2100 2970 | 9 | 5 | 600 | spool | default\n";
    printers.writeTable(office + "B\xFCro | 9 2100 2970 | 9 | 5 | 600 | spool\n");
    const std::string user = printers.tree.write("user.txt", "K5_levelpath=;\nK5_ps_printer=B\xFCro;\n");
    const std::string none = printers.tree.write("none.txt", "K5_levelpath=;\n");
    ScriptFile script("set pr [Printer new]\nputs [$pr id]\n$pr openPrinter T\n$pr close\nputs printed\n"
                      "puts [string trim [exec sh -c {printf %s \"$K5_ps_printer\" | od -An -tx1}]]\n");
    struct Case {
        const char* source;
        const char* inherited; // K5_ps_printer's bytes in a child process
    } cases[] = {
        {"user's file", ""},
        {"environment", "42 c3 bc 72 6f"},
        {"command line", "42 c3 bc 72 6f 3b 50 57"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = c.source;
        std::vector<std::string> words = {script.path()};
        if (source == "command line")
            words.insert(words.begin(), "-K5_ps_printer=B\xC3\xBCro");
        ProgramRun run(words);
        run.environment("LC_ALL", "C.UTF-8").environment("KadmoUserEnv", source == "user's file" ? user : none);
        if (source == "environment")
            run.environment("K5_ps_printer", "B\xC3\xBCro");
        ProgramResult result = runIn("/", run);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.outLines(), framed({"B\xC3\xBCro", "printed", c.inherited}));
    }
}

// A value the person gave is shown as it was written: a time-out that is
// no number in the warning that refuses it, and in the script's answer.
TEST(TclHostTest, AValueThePersonGaveIsShownAsWritten) {
    OrbPeer peer(fixtureRepository::scenario());
    ScriptFile script("[ClientContext::global] setLevelPath /Corp\nputs [k5_var get K5_orb_timeout]\n");
    const std::string user = script.directory() + "/user.txt";
    writeFile(user, "K5_levelpath=;\n");
    for (const bool onCommandLine : {false, true}) {
        SCOPED_TRACE(onCommandLine ? "command line" : "environment");
        std::vector<std::string> words = {script.path()};
        if (onCommandLine)
            words.insert(words.begin(), "-K5_orb_timeout=5\xC3\xA9");
        ProgramRun run(words);
        run.environment("LC_ALL", "C.UTF-8")
            .environment("K5_brokerport", std::to_string(peer.udpPort()))
            .environment("KadmoUserEnv", user)
            .environment("K5_HOME", ZIDIRID_SOURCE_DIR);
        if (!onCommandLine)
            run.environment("K5_orb_timeout", "5\xC3\xA9");
        ProgramResult result = runIn("/", run);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find("WARNING [120077]"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("\"5\xC3\xA9\""), std::string::npos) << result.err;
        EXPECT_EQ(result.outLines(), framed({"5\xC3\xA9"}));
    }
}

} // namespace
