// The main job (examples/print.tcl run by the program) against a peer that
// fails one way per run, into a folder a clean run has filled: the script's
// error carries the numbered messages, the program ends with status 1, every
// file it printed is the clean run's, every other one is kept byte for byte,
// and a run without the fault prints every file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#include "tests/program/ProgramRun.h"
#include "tests/support/CreationDate.h"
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
        const ScriptFile onAFixedDay(mainJob::onAFixedDay(script));
        const ProgramResult result =
            ProgramRun({onAFixedDay.path(), "--", out})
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
        expectWholeFiles(again, mainJob::expectedFiles());
    }
    // A run without a fault fills the folder; its files are the right ones.
    void printClean() {
        const ProgramResult result = run();
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(mainJob::filesIn(out), mainJob::expectedFiles());
        for (const std::string& name : mainJob::expectedFiles())
            clean[name] = contents(name);
    }
    // The run printed the files `printed` (the paths it names on its
    // output), each the clean run's apart from its creation date, and kept
    // every other file as it was.
    void expectWholeFiles(const ProgramResult& result, const std::vector<std::string>& printed) {
        std::vector<std::string> named;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(out + "/", 0) == 0)
                named.push_back(line.substr(out.size() + 1));
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, printed) << result.out;
        EXPECT_EQ(mainJob::filesIn(out), mainJob::expectedFiles());
        for (const auto& [name, before] : clean) {
            const bool wasPrinted = std::find(printed.begin(), printed.end(), name) != printed.end();
            if (wasPrinted)
                EXPECT_TRUE(undated(contents(name)) == undated(before)) << name << " is not the clean run's";
            else
                EXPECT_TRUE(contents(name) == before) << name << " was not kept as it was";
        }
    }
    std::string contents(const std::string& name) const {
        std::ifstream in(out + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TestTree tree;
    const std::string out = tree / "out";
    const std::string user = tree.write("user.txt", "K5_levelpath=;\n");
    std::vector<OrbPeer::Entry> journal;
    // The clean run's files by name.
    std::map<std::string, std::string> clean;
};

// A reply broken off or unreadable on every call that matches. A look-up
// of a class box's definition that fails so is no "there is none": like a
// failed load of the diagram, every print of Orders fails, naming the
// diagram as the script knows it, and keeps its old file.
struct BrokenReply {
    const char* name;
    std::string matching;
    const char* fault;
    bool ordersOnly; // only Orders' prints fail; else the walk, before any
    const char* message = "ERROR [120063]"; // a lost connection's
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

TEST_P(MainJobWithABrokenReply, EndsTheRunWithTheFaultsMessagesAndWholeFilesOnly) {
    const BrokenReply& c = GetParam();
    printClean();
    const ProgramResult result = run(R"("matching": [)" + c.matching + "]");
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    // Three attempts of a lost call, each on a fresh connection; an
    // unreadable reply in each of Orders' four prints.
    EXPECT_GE(faults(c.fault), 3u);
    const auto at = result.err.find(c.ordersOnly ? "Error: ERROR [260048]: Orders (cad) " : "Error: ");
    ASSERT_NE(at, std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.message, at), std::string::npos) << result.err;
    expectWholeFiles(result, c.ordersOnly ? withoutOrders() : std::vector<std::string>{});
    expectTheNextRunPrintsEveryFile();
}

const std::string analysis = "Corp/Proj/Main/1/Analysis";

const BrokenReply brokenReplies[] = {
    // Every load of Orders is cut inside its results: its four prints fail,
    // the others are made.
    {"CutReplyDuringLoadGraph",
     R"({"interface": "Graph", "op": 4, "path": ")" + orders + R"(", "cut_after": 60})", "cut_after", true},
    // The phase version's look-up is reset: the walk ends before any print.
    {"ResetDuringALevelLookUp", R"({"interface": "ConfigVersion", "op": 7, "reset_after": 20})", "reset_after",
     false},
    // The look-up of Stock's definition in Billing.
    {"CutReplyOfTheSystemsDefinitionLookUp",
     R"({"interface": "SystemVersion", "op": 15, "path": ")" + analysis +
         R"(/Billing", "name": "Stock", "cut_after": 20})",
     "cut_after", true},
    // Customer's: Billing has none, the phase version names its owner
    // Parties, which holds it.
    {"UnreadableReplyOfThePhasesDefinitionLookUp",
     R"({"interface": "ItemFinder", "op": 2, "path": ")" + analysis + R"(", "name": "Customer", "length_lie": 8})",
     "length_lie", true, "ERROR [120036]"},
    {"CutReplyOfTheOwningSystemsDefinitionLookUp",
     R"({"interface": "SystemVersion", "op": 15, "path": ")" + analysis +
         R"(/Parties", "name": "Customer", "cut_after": 20})",
     "cut_after", true},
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
    printClean();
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
    expectWholeFiles(result, printed);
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

// The error the example ends with is the failed print's, messages and all,
// newest first: the print's, that names the diagram as the script knows it,
// the load's, then the broker's.
TEST_F(MainJobUnderFaults, TheScriptsErrorCarriesTheMessagesOfTheFailedPrint) {
    ScriptFile wrapper("catch {source {" ZIDIRID_SOURCE_DIR "/examples/print.tcl}} m o\n"
                       "set e [dict get $o -errorcode]\n"
                       "puts \"code [lindex $e 0] [lmap t [lindex $e 1] {lindex $t 1}]\"\n");
    const ProgramResult result = run(R"("matching": [)" + brokenReplies[0].matching + "]", wrapper.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("code ErrorStack 260048 112149 "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" 120063"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("[260048]: Orders (cad) "), std::string::npos) << result.err;
}

// A late reply over TCP is waited for, however late: each time-out period
// shows 120060, the reply 120061, and the run ends well.
TEST_F(MainJobUnderFaults, ALateImageReplyIsWaitedForAndEveryFileIsPrinted) {
    printClean();
    const ProgramResult result = run(R"("matching": [{"op": 0, "path": "Corp", "delay": 0.8}])");
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(faults("delay"), 1u);
    // The texts of the two messages (their severity prints no number).
    const auto waiting = result.out.find("Still waiting for the answer of server Corp.\n");
    EXPECT_NE(waiting, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Server Corp has answered.\n", waiting), std::string::npos) << result.out;
    expectWholeFiles(result, mainJob::expectedFiles());
}

} // namespace
