// The program against a broker that answers nothing: binding it sends
// nothing, so the program starts; the first call that needs the broker
// fails by time-out, and the script's error ends the program.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/program/ProgramRun.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/TestTree.h"

namespace {

TEST(SilentBroker, TheFirstCallAtTheBrokerTimesOutAndTheProgramEndsWithItsError) {
    const struct {
        const char* name;
        const char* levelPath;
        const char* firstCall;
        std::vector<int> numbers;
    } cases[] = {
        // The context's look-up of the saved level's corporate, which says
        // that no answer came, not that the corporate is unknown.
        {"ClientContext::global", "/Corp/Proj", "set cc [ClientContext::global]",
         {115001, 120014, 120136, 115088}},
        // No level to look up: the script's first remote method, the
        // broker's "proxy()", is what meets the silence.
        {"a remote method", ";", "ClientContext::global\nset broker [ORB::broker]", {120014}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrbPeer peer(R"({"default": {"action": "silence"}})");
        TestTree tree;
        const std::string user = tree.write("user.txt", std::string("K5_levelpath=") + c.levelPath + "\n");
        ScriptFile script(std::string(c.firstCall) + "\nputs reached\n");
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
        for (int number : c.numbers) {
            char shown[16];
            std::snprintf(shown, sizeof shown, "[%06d]", number);
            EXPECT_NE(result.err.find(shown), std::string::npos) << number << "\n" << result.err;
        }
        for (const char* untrue : {"[120072]", "[115024]"})
            EXPECT_EQ(result.err.find(untrue), std::string::npos) << untrue << "\n" << result.err;
        // The broker's look-up times out after its first wait (ten seconds,
        // which exceed the configured 500 milliseconds).
        EXPECT_NE(result.err.find("500 milliseconds"), std::string::npos) << result.err;
        EXPECT_LT(seconds, 40.0);
        int silences = 0;
        for (const auto& e : peer.journal())
            if (e.text("event") == "fault" && e.text("fault") == "silence")
                ++silences;
        EXPECT_EQ(silences, 1) << "a single datagram within the allowance";
    }
}

} // namespace
