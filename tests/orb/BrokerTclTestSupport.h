// The world of the tests of the broker's Tcl commands and classes: a fresh
// interpreter with them registered, over a fresh broker administration, and
// the Python peer as broker (UDP) and as the servers of the name server 2.1
// and the fixture implementation 7.1 (TCP), answering from a scripted table.
#pragma once

#include <gtest/gtest.h>
#include <tcl.h>

#include <memory>
#include <string>

#include "foundation/ExceptionHandler.h"
#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "orb/tcl/BrokerClasses.h"
#include "orb/CommunicationStartup.h"
#include "orb/ORB_admin.h"
#include "script/TgTclGlobs.h"
#include "script/TgTclInterp.h"
#include "tests/orb/BrokerTestSupport.h"
#include "tests/support/CollectorSettings.h"
#include "tests/support/OrbPeer.h"

class TclTestConfiguration : public K5Environment {
public:
    int load() override { return 0; }
};

// A fresh interpreter with the broker's commands and classes, over a fresh
// broker administration.
class BrokerTclTest : public BrokerTest {
protected:
    // The interpreter wrapper makes its own handler current the first time,
    // for the rest of the process; the test's handler goes over it and is
    // put back before the next test.
    void SetUp() override {
        previousConfiguration = setGlobalEnvironment(&configuration);
        wrapper = new TgTclInterp;
        interp = TgTclGlobs::interp;
        BrokerTest::SetUp();
        registerBrokerClasses();
    }
    void TearDown() override {
        collector.restore(interp);
        delete wrapper;
        orbClose();
        BrokerTest::TearDown();
        peer.reset();
        setGlobalEnvironment(previousConfiguration);
    }

    int eval(const std::string& script) {
        return Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    }
    std::string result() const { return Tcl_GetStringResult(interp); }
    std::string ok(const std::string& script) {
        EXPECT_EQ(eval(script), TCL_OK) << script << ": " << result();
        return result();
    }
    std::string error(const std::string& script) {
        EXPECT_EQ(eval(script), TCL_ERROR) << script << ": " << result();
        return result();
    }

    // The peer as broker (UDP) and, over TCP, as the name server 2.1 and
    // the fixture implementation 7.1.
    void startPeer(const std::string& answers) {
        peer = std::make_unique<OrbPeer>(
            R"({"implementations": [)"
            R"({"id": 458753, "name": "fixtures", "host": "127.0.0.1", "protocol": "tcp", "policy": 0},)"
            R"({"id": 131073, "name": "nameserver", "host": "127.0.0.1", "protocol": "tcp", "policy": 0}],)"
            R"( "addresses": [{"implementation": 458753, "address": "127.0.0.1", "port": "tcp"},)"
            R"( {"implementation": 131073, "address": "127.0.0.1", "port": "tcp"}],)"
            R"( "answers": [)" +
            answers + "]}");
        configuration.set("K5_brokerport", std::to_string(peer->udpPort()).c_str(), K5_RW);
        ASSERT_EQ(ORB_admin::instance().bindBroker(), 0);
    }

    TclTestConfiguration configuration;
    K5Environment* previousConfiguration = nullptr;
    CollectorSettings collector;
    TgTclInterp* wrapper = nullptr;
    Tcl_Interp* interp = nullptr;
    std::unique_ptr<OrbPeer> peer;
};

// The peer's JSON form of an identifier of the fixture implementation 7.1.
inline std::string peerId(const char* className, uint32_t counter) {
    return "{\"counter\": " + std::to_string(counter) +
           ", \"host\": 2130706433, \"time\": 1000, \"class\": \"" + className +
           "\", \"user1\": 458753, \"user2\": 0}";
}
