// The program as a Tcl host next to tclsh: where the program starts decides
// nothing about the code it runs, its own path is known to scripts, a time
// zone a script sets counts at once, the closing line never lands in a file
// a script opened, coroutines yield through the host's "interp", and a
// printer named beyond ASCII is chosen where the README says.
#include "ProgramRun.h"
#include "tests/support/FixtureRepository.h"
#include "tests/support/MainJob.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/PrinterTable.h"

#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptFile script(c.script);
        ProgramResult result = runIn("/", ProgramRun({script.path()}));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, banner + "\n" + c.answer + "\n" + finished + "\n");
    }
}

// A printer of the table named beyond ASCII: the user's file, which is
// Windows-1252 as the table is, chooses it; the environment holds the
// locale's bytes, which name no printer there.
TEST(TclHostTest, APrinterNamedBeyondAsciiIsChosenInTheUsersFile) {
    PrinterTableFixture printers;
    const std::string office = "Office | 9 2100 2970 | 9 | 5 | 600 | spool | default\n";
    printers.writeTable(office + "B\xFCro | 9 2100 2970 | 9 | 5 | 600 | spool\n");
    const std::string user = printers.tree.write("user.txt", "K5_levelpath=;\nK5_ps_printer=B\xFCro;\n");
    const std::string none = printers.tree.write("none.txt", "K5_levelpath=;\n");
    ScriptFile script("set pr [Printer new]\nputs [$pr id]\n$pr openPrinter T\n$pr close\nputs printed\n");
    struct Case {
        const char* source;
        bool chosen;
    } cases[] = {{"user's file", true}, {"environment", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ProgramRun run({script.path()});
        run.environment("LC_ALL", "C.UTF-8").environment("KadmoUserEnv", c.chosen ? user : none);
        if (!c.chosen)
            run.environment("K5_ps_printer", "B\xC3\xBCro");
        ProgramResult result = runIn("/", run);
        if (c.chosen) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.outLines(), framed({"B\xC3\xBCro", "printed"}));
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find("260006"), std::string::npos) << result.err;
        }
    }
}

} // namespace
