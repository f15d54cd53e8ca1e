// The main job (examples/print.tcl run by the program) against a peer that
// fails one way per run: the script's error carries the numbered messages,
// the program ends with status 1, the folder holds whole files only, and a
// run without the fault prints every file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>

#include "tests/program/ProgramRun.h"
#include "tests/support/FixtureRepository.h"
#include "tests/support/MainJob.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/TestTree.h"

namespace {

const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";

class MainJobUnderFaults : public testing::Test {
protected:
    // The example against a fresh peer whose scenario has `more` besides the
    // main job's fixture, into the folder "out" of the scratch directory.
    ProgramResult run(const std::string& more = "", const std::string& script = ZIDIRID_SOURCE_DIR "/examples/print.tcl") {
        OrbPeer peer(fixtureRepository::scenario(std::string(mainJob::variant) + (more.empty() ? "" : ", " + more)));
        const ProgramResult result =
            ProgramRun({script, "--", out})
                .environment("K5_brokerport", std::to_string(peer.udpPort()))
                .environment("K5_ORB_TIMEOUT", "300")
                .environment("KadmoUserEnv", user)
                .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
                .run();
        journal = peer.journal();
        return result;
    }
    size_t faults(const std::string& name) const {
        return static_cast<size_t>(std::count_if(journal.begin(), journal.end(), [&](const OrbPeer::Entry& e) {
            return e.text("event") == "fault" && e.text("fault") == name;
        }));
    }
    // The run without a fault that follows a failed one.
    void expectTheNextRunPrintsEveryFile() {
        const ProgramResult again = run();
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(mainJob::filesIn(out), mainJob::expectedFiles());
    }

    TestTree tree;
    const std::string out = tree / "out";
    const std::string user = tree.write("user.txt", "K5_levelpath=;\n");
    std::vector<OrbPeer::Entry> journal;
};

// A reply broken off on every call that matches: the call's three attempts
// fail as a lost connection.
struct BrokenReply {
    const char* name;
    std::string matching;
    const char* fault;
    bool ordersOnly; // only Orders' prints fail; else the walk, before any
};

void PrintTo(const BrokenReply& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> withoutOrders() {
    std::vector<std::string> names;
    for (const std::string& name : mainJob::expectedFiles())
        if (name.rfind("cad_Orders.", 0) != 0)
            names.push_back(name);
    return names;
}

class MainJobWithABrokenReply : public MainJobUnderFaults, public testing::WithParamInterface<BrokenReply> {};

TEST_P(MainJobWithABrokenReply, EndsTheRunWithTheLostConnectionsMessagesAndWholeFilesOnly) {
    const BrokenReply& c = GetParam();
    const ProgramResult result = run(R"("matching": [)" + c.matching + "]");
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    // Three attempts, each on a fresh connection.
    EXPECT_GE(faults(c.fault), 3u);
    const auto at = result.err.find("Error: ");
    ASSERT_NE(at, std::string::npos) << result.err;
    EXPECT_NE(result.err.find("ERROR [120063]", at), std::string::npos) << result.err;
    EXPECT_EQ(mainJob::filesIn(out), c.ordersOnly ? withoutOrders() : std::vector<std::string>{});
    expectTheNextRunPrintsEveryFile();
}

const BrokenReply brokenReplies[] = {
    // Every load of Orders is cut inside its results: its four prints fail,
    // the others are made.
    {"CutReplyDuringLoadGraph",
     R"({"interface": "Graph", "op": 4, "path": ")" + orders + R"(", "cut_after": 60})", "cut_after", true},
    // The phase version's look-up is reset: the walk ends before any print.
    {"ResetDuringALevelLookUp", R"({"interface": "ConfigVersion", "op": 7, "reset_after": 20})", "reset_after",
     false},
};

INSTANTIATE_TEST_SUITE_P(Faults, MainJobWithABrokenReply, testing::ValuesIn(brokenReplies),
                         [](const testing::TestParamInfo<BrokenReply>& info) { return info.param.name; });

// One reply of Orders' first load that cannot be read whole: that print
// fails with 120036 and nothing else is sent again; the connection that
// lost its step is closed and every other print is made on a new one.
struct UnreadableReply {
    const char* name;
    const char* fault;
    const char* behaviour;
};

void PrintTo(const UnreadableReply& c, std::ostream* os) {
    *os << c.name;
}

class MainJobWithAnUnreadableReply : public MainJobUnderFaults,
                                     public testing::WithParamInterface<UnreadableReply> {};

TEST_P(MainJobWithAnUnreadableReply, PrintsEveryOtherFile) {
    const UnreadableReply& c = GetParam();
    const ProgramResult result = run(R"("matching": [{"interface": "Graph", "op": 4, "path": ")" + orders +
                                     R"(", "nth": 1, )" + c.behaviour + "}]");
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_EQ(faults(c.fault), 1u);
    const auto at = result.err.find("Error: ");
    ASSERT_NE(at, std::string::npos) << result.err;
    EXPECT_NE(result.err.find("ERROR [120036]", at), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("[120057]"), std::string::npos) << result.err;
    std::vector<std::string> printed = mainJob::expectedFiles();
    printed.erase(std::find(printed.begin(), printed.end(), "cad_Orders.ps"));
    EXPECT_EQ(mainJob::filesIn(out), printed) << result.out << result.err;
    const size_t loads = static_cast<size_t>(std::count_if(journal.begin(), journal.end(), [](const OrbPeer::Entry& e) {
        return e.text("event").empty() && e.text("interface") == "Graph" && e.number("op") == 4 &&
               e.text("target_path") == orders;
    }));
    EXPECT_EQ(loads, 4u) << "the failed load was not sent again";
}

const UnreadableReply unreadableReplies[] = {
    {"AMillionEmptyFragments", "empty_fragments", R"("empty_fragments": 1000000)"},
    {"AFragmentLongerThanItsBytes", "length_lie", R"("length_lie": 8)"},
};

INSTANTIATE_TEST_SUITE_P(Faults, MainJobWithAnUnreadableReply, testing::ValuesIn(unreadableReplies),
                         [](const testing::TestParamInfo<UnreadableReply>& info) { return info.param.name; });

// The error the example ends with is the failed print's, messages and all:
// the load's, newest first, that names the diagram, then the broker's.
TEST_F(MainJobUnderFaults, TheScriptsErrorCarriesTheMessagesOfTheFailedPrint) {
    ScriptFile wrapper("catch {source {" ZIDIRID_SOURCE_DIR "/examples/print.tcl}} m o\n"
                       "set e [dict get $o -errorcode]\n"
                       "puts \"code [lindex $e 0] [lmap t [lindex $e 1] {lindex $t 1}]\"\n");
    const ProgramResult result = run(R"("matching": [)" + brokenReplies[0].matching + "]", wrapper.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("code ErrorStack 112149 "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" 120063"), std::string::npos) << result.out;
}

// A late reply over TCP is waited for, however late: each time-out period
// shows 120060, the reply 120061, and the run ends well.
TEST_F(MainJobUnderFaults, ALateImageReplyIsWaitedForAndEveryFileIsPrinted) {
    const ProgramResult result = run(R"("matching": [{"op": 0, "path": "Corp", "delay": 0.8}])");
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(faults("delay"), 1u);
    // The texts of the two messages (their severity prints no number).
    const auto waiting = result.out.find("Still waiting for the answer of server Corp.\n");
    EXPECT_NE(waiting, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Server Corp has answered.\n", waiting), std::string::npos) << result.out;
    EXPECT_EQ(mainJob::filesIn(out), mainJob::expectedFiles());
}

} // namespace
