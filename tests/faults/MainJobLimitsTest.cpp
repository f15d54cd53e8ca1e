// The main job at the limits of the process: under a table of address-space
// limits and of descriptor limits (the script holding some descriptors
// itself). Whatever the limit, the program ends with a status of its own
// (never an abort), with either every file printed or a numbered message,
// leaves no temporary file, and each file of the folder is either a right
// print or the old file as it was.
// And what a large print leaves resident once its diagram is dropped.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "tests/program/ProgramRun.h"
#include "tests/support/CreationDate.h"
#include "tests/support/FixtureRepository.h"
#include "tests/support/MainJob.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/PlainProgram.h"
#include "tests/support/TestTree.h"

namespace {

std::string oldContents(const std::string& name) {
    return "the old " + name + "\n";
}

class MainJobAtTheLimits : public testing::Test {
protected:
    void SetUp() override {
        const char* other = unsanitized::program();
        if (other == nullptr)
            GTEST_SKIP() << "a sanitized build cannot run at the limits; "
                            "set ZIDIRID_UNSANITIZED_PROGRAM to a plain build of the program";
        program = other;
    }

    struct Limits {
        rlim_t addressSpace = RLIM_INFINITY;
        rlim_t descriptors = RLIM_INFINITY;
        int held = 0; // descriptors the script opens before the job
    };

    // The example into "out", which holds an old file of every name, under
    // the limits.
    ProgramResult run(const Limits& limits) {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        for (const std::string& name : mainJob::expectedFiles())
            tree.write("out/" + name, oldContents(name));
        OrbPeer peer(fixtureRepository::scenario(mainJob::variant));
        std::ostringstream script;
        script << "for {set i 0} {$i < " << limits.held << "} {incr i} {lappend held [open /dev/null]}\n"
               << mainJob::onAFixedDay(ZIDIRID_SOURCE_DIR "/examples/print.tcl");
        ScriptFile wrapper(script.str());
        ProgramRun job({wrapper.path(), "--", out});
        if (!program.empty())
            job.program(program);
        return job.environment("K5_brokerport", std::to_string(peer.udpPort()))
            .environment("K5_ORB_TIMEOUT", "300")
            .environment("KadmoUserEnv", user)
            .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
            .beforeStart([limits] {
                const rlimit space{limits.addressSpace, limits.addressSpace};
                const rlimit files{limits.descriptors, limits.descriptors};
                setrlimit(RLIMIT_AS, &space);
                setrlimit(RLIMIT_NOFILE, &files);
            })
            .run();
    }

    // The files of a run without limits, to compare with.
    const std::map<std::string, std::string>& rightPrints() {
        if (right.empty()) {
            const ProgramResult clean = run(Limits());
            EXPECT_EQ(clean.status, 0) << clean.err;
            for (const std::string& name : mainJob::expectedFiles())
                right[name] = undated(readWholeFile(out + "/" + name));
        }
        return right;
    }

    // What every run under a limit must show; answers whether it printed
    // every file.
    bool expectAnEndOfItsOwn(const ProgramResult& result, const std::string& limit) {
        SCOPED_TRACE(limit);
        const auto& prints = rightPrints();
        // Below some limit the system's loader cannot start the program.
        const bool notStarted =
            result.status == 127 && result.err.find("error while loading shared libraries") != std::string::npos;
        EXPECT_EQ(result.signal, 0) << result.err;
        EXPECT_TRUE(result.status == 0 || result.status == 1 || notStarted) << result.status << "\n" << result.err;
        // Or Tcl's own word that the script could not be read or could not
        // hold its descriptors (then the job has not begun), or that a
        // command of it found no memory without Tcl having to stop (its
        // expression parser says "not enough memory").
        static const std::regex numbered("(ERROR|FATAL) \\[[0-9]{5,6}\\]|"
                                         "Error: couldn't (read file|open) \"[^\"]*\": too many open files|"
                                         "Error: [^\n]*(out of memory|not enough memory)");
        if (result.status != 0 && !notStarted) {
            EXPECT_TRUE(std::regex_search(result.err, numbered)) << result.err;
        }
        EXPECT_EQ(mainJob::filesIn(out), mainJob::expectedFiles()) << "nothing beside the files";
        int printed = 0;
        for (const std::string& name : mainJob::expectedFiles()) {
            const std::string bytes = readWholeFile(out + "/" + name);
            if (bytes == oldContents(name))
                continue;
            ++printed;
            EXPECT_EQ(undated(bytes), prints.at(name)) << name << " is neither the old file nor a right print";
        }
        if (result.status == 0) {
            EXPECT_EQ(printed, 32);
        }
        return result.status == 0;
    }

    TestTree tree;
    const std::string out = tree / "out";
    const std::string user = tree.write("user.txt", "K5_levelpath=;\n");
    std::map<std::string, std::string> right;
    std::string program; // empty: the test build's
};

// From too few descriptors to start with to enough for every print; the
// script holds three and, at 20, eleven.
TEST_F(MainJobAtTheLimits, ShortOfDescriptors) {
    rightPrints();
    struct Case {
        rlim_t descriptors;
        int held;
    };
    std::vector<Case> cases;
    for (rlim_t n = 4; n <= 20; ++n)
        cases.push_back({n, 3});
    cases.push_back({20, 11});
    cases.push_back({40, 3});
    int printedAll = 0;
    for (const Case& c : cases) {
        Limits limits;
        limits.descriptors = c.descriptors;
        limits.held = c.held;
        const ProgramResult result = run(limits);
        printedAll += expectAnEndOfItsOwn(
            result, "ulimit -n " + std::to_string(c.descriptors) + ", " + std::to_string(c.held) + " held");
    }
    EXPECT_GT(printedAll, 0) << "the table reaches where everything is printed";
}

TEST_F(MainJobAtTheLimits, ShortOfMemory) {
    rightPrints();
    // What the job needs depends on the machine (fontconfig's configuration
    // grows with the fonts installed): the least limit, to 250 KB, under
    // which it prints everything.
    const auto printsEverything = [this](rlim_t k) {
        Limits limits;
        limits.addressSpace = k * 1024;
        return run(limits).status == 0;
    };
    rlim_t below = 12 * 1024;
    rlim_t need = 32 * 1024;
    while (!printsEverything(need)) {
        below = need;
        need *= 2;
        ASSERT_LE(need, rlim_t(4) * 1024 * 1024) << "the job prints nothing under 4 GB";
    }
    while (need - below > 250) {
        const rlim_t middle = below + (need - below) / 2;
        if (printsEverything(middle))
            need = middle;
        else
            below = middle;
    }
    RecordProperty("kilobytesNeeded", std::to_string(need));
    // 1 MB steps through the start-up, 250 KB steps through the prints, and
    // 25 KB steps through the last 5 MB up to that need, where a limit meets
    // every kind of allocation and library load (Tcl's object allocator,
    // its list growth and its locks were once seen to run out there), then
    // room enough for everything.
    const rlim_t prints = need > 25 * 1024 ? need - 13 * 1024 : 12 * 1024;
    const rlim_t fine = need > 17 * 1024 ? need - 5 * 1024 : 12 * 1024;
    std::vector<rlim_t> kilobytes;
    for (rlim_t k = 12 * 1024; k < prints; k += 1024)
        kilobytes.push_back(k);
    for (rlim_t k = prints; k < fine; k += 250)
        kilobytes.push_back(k);
    for (rlim_t k = fine; k <= need + 1024; k += 25)
        kilobytes.push_back(k);
    for (rlim_t more : {2, 6, 10, 14})
        kilobytes.push_back(need + more * 1024);
    int printedAll = 0;
    for (rlim_t k : kilobytes) {
        Limits limits;
        limits.addressSpace = k * 1024;
        const ProgramResult result = run(limits);
        printedAll += expectAnEndOfItsOwn(result, "ulimit -v " + std::to_string(k));
    }
    EXPECT_GT(printedAll, 0) << "the table reaches where everything is printed";
}

// A script that makes objects until none can be had: Tcl's object allocator
// and its list creation each run out first at some of these limits, and
// say so in words of their own; every one ends in the program's
// out-of-memory stop.
TEST_F(MainJobAtTheLimits, AScriptThatUsesUpMemoryStopsInOrder) {
    ScriptFile script("set x {}\nwhile 1 {set x [list $x [expr {rand()}]]}\n");
    for (rlim_t k = 30000; k <= 32000; k += 250) {
        SCOPED_TRACE("ulimit -v " + std::to_string(k));
        ProgramRun job({script.path()});
        if (!program.empty())
            job.program(program);
        const ProgramResult result = job.beforeStart([k] {
                                            const rlimit space{k * 1024, k * 1024};
                                            setrlimit(RLIMIT_AS, &space);
                                        })
                                         .run();
        EXPECT_EQ(result.signal, 0) << result.err;
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find("FATAL [010000]"), std::string::npos) << result.err;
    }
}

// A script that prints a diagram of 30,000 classes, drops it and collects
// keeps little more resident than before the print: the heap the diagram's
// parts took is handed back when its content is unloaded.
TEST(LargePrint, MemoryGoesBackWhenTheDiagramIsDropped) {
    const char* program = unsanitized::program();
    if (program == nullptr)
        GTEST_SKIP() << "a sanitized build's allocator keeps what is freed; "
                        "set ZIDIRID_UNSANITIZED_PROGRAM to a plain build of the program";
    TestTree tree;
    const std::string scenario = tree / "scenario.json";
    const std::string generate = "python3 " ZIDIRID_SOURCE_DIR "/bench/compare_graph.py 30000 '" + scenario +
                                 "' '" + (tree / "graph.dot") + "' --without-definitions";
    ASSERT_EQ(std::system(generate.c_str()), 0);
    OrbPeer peer(readWholeFile(scenario));
    ScriptFile script(R"(
proc resident {} {
    set f [open /proc/self/status]
    regexp {VmRSS:\s+(\d+)} [read $f] -> kilobytes
    close $f
    return $kilobytes
}
set context [ClientContext::global]
$context setLevelPath /Corp
set config [[[$context currentCorporate] findProject Proj] findConfigVersion Main 1]
set system [[$config findPhaseVersion Analysis Analysis] findSystemVersion Billing system]
set printer [Printer new]
GCControl collect
set before [resident]
set po [CADPrintOut new]
$po doInfoBox 0
$po diagram [$system findFileVersion Generated cad]
$po configVersion $config
$po systemVersion $system
$printer printEncapsulated $po Generated [lindex $argv 0] EPSI
set printing [resident]
$po delete
GCControl collect
set collected [resident]
$system findFileVersion Generated cad
puts "resident $before $printing $collected [resident]"
)");
    ProgramRun job({script.path(), "--", tree / "generated.eps"});
    if (*program != '\0')
        job.program(program);
    const ProgramResult result = job.environment("K5_brokerport", std::to_string(peer.udpPort()))
                                     .environment("K5_ORB_TIMEOUT", "300")
                                     .environment("KadmoUserEnv", tree.write("user.txt", "K5_levelpath=;\n"))
                                     .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
                                     .run();
    ASSERT_EQ(result.status, 0) << result.err;
    std::smatch figures;
    ASSERT_TRUE(std::regex_search(result.out, figures, std::regex("resident (\\d+) (\\d+) (\\d+) (\\d+)")))
        << result.out;
    const long before = std::stol(figures[1]), printing = std::stol(figures[2]),
               collected = std::stol(figures[3]), after = std::stol(figures[4]);
    // The print itself takes some hundred megabytes.
    EXPECT_GT(printing, 8 * before) << before << " KB before the print, " << printing << " KB during it";
    // Until the next call the connection keeps the identifiers of the
    // released proxies to tell the server (some megabytes here); the call
    // record takes them.
    EXPECT_LT(2 * collected, 7 * before)
        << before << " KB before the print, " << collected << " KB once collected";
    EXPECT_LT(after, 2 * before) << before << " KB before the print, " << after
                                 << " KB after the next call";
}

} // namespace
