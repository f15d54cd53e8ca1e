// The program against a broker that answers nothing: binding it sends
// nothing, so the program starts; the first call that needs the broker
// fails by time-out, and the script's error ends the program.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/script/ProgramRun.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/TestTree.h"

namespace {

TEST(SilentBroker, TheFirstLookUpTimesOutAndTheProgramEndsWithItsError) {
    OrbPeer peer(R"({"default": {"action": "silence"}})");
    TestTree tree;
    const std::string user = tree.write("user.txt", "K5_levelpath=/Corp/Proj\n");
    ScriptFile script("set cc [ClientContext::global]\nputs reached\n");
    const auto began = std::chrono::steady_clock::now();
    const ProgramResult result = ProgramRun({script.path()})
                                     .environment("K5_brokerport", std::to_string(peer.udpPort()))
                                     .environment("K5_ORB_TIMEOUT", "500")
                                     .environment("KadmoUserEnv", user)
                                     .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
                                     .run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.out.find("reached"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("Error: "), std::string::npos) << result.err;
    // The corporate's look-up at the broker times out after its first wait
    // (ten seconds, which exceed the configured 500 milliseconds).
    EXPECT_NE(result.err.find("ERROR [120014]"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("500 milliseconds"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("ERROR [115001]"), std::string::npos) << result.err;
    EXPECT_LT(seconds, 40.0);
    int silences = 0;
    for (const auto& e : peer.journal())
        if (e.text("event") == "fault" && e.text("fault") == "silence")
            ++silences;
    EXPECT_EQ(silences, 1) << "a single datagram within the allowance";
}

} // namespace
