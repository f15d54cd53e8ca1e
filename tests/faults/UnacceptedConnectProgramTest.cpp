// The main job against a repository server that takes no connections: its
// listener's queue is full, so the system drops every connect attempt. The
// script hears after each time-out period that the program waits, and
// after a few periods the run ends with the numbered failure.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/program/ProgramRun.h"
#include "tests/support/FixtureRepository.h"
#include "tests/support/MainJob.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/TestTree.h"

namespace {

TEST(UnacceptedConnect, TheScriptIsToldWithinAFewPeriods) {
    OrbPeer peer(fixtureRepository::scenario(std::string(mainJob::variant) + R"(, "full_backlog": true)"));
    TestTree tree;
    const std::string user = tree.write("user.txt", "");
    const auto began = std::chrono::steady_clock::now();
    const ProgramResult result = ProgramRun({ZIDIRID_SOURCE_DIR "/examples/print.tcl", "--", tree / "out"})
                                     .environment("K5_brokerport", std::to_string(peer.udpPort()))
                                     .environment("K5_ORB_TIMEOUT", "500")
                                     .environment("KadmoUserEnv", user)
                                     .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
                                     .run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(result.status, 1) << result.err;
    const std::string waiting = "Still waiting for the answer of server Corp.\n";
    const auto first = result.out.find(waiting);
    ASSERT_NE(first, std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(waiting + waiting, first), first) << result.out;
    EXPECT_EQ(result.out.find(waiting, first + 2 * waiting.size()), std::string::npos) << result.out;
    for (const char* shown : {"[120076]", "within 1500 milliseconds", "[120013]", "[120020]"})
        EXPECT_NE(result.err.find(shown), std::string::npos) << shown << "\n" << result.err;
    EXPECT_LT(seconds, 30.0);
    int accepted = 0;
    for (const auto& e : peer.journal())
        accepted += e.text("event") == "accept";
    EXPECT_EQ(accepted, 0);
}

} // namespace
