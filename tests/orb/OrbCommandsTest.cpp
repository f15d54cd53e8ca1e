// The "ORB::" commands: implementation ids and identifiers both ways, their
// plain Tcl error texts, the process facts, and the service entry points
// (the lock manager's server with and without the name server's check).
#include <gtest/gtest.h>
#include <tcl.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "foundation/ExceptionHandler.h"
#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/MessageModule.h"
#include "foundation/Scramble.h"
#include "foundation/UserInformation.h"
#include "orb/BrokerClasses.h"
#include "orb/CommunicationStartup.h"
#include "orb/ORB_admin.h"
#include "script/TgTclGlobs.h"
#include "script/TgTclInterp.h"
#include "tests/orb/BrokerTestSupport.h"
#include "tests/support/OrbPeer.h"

namespace {

class TestConfiguration : public K5Environment {
public:
    int load() override { return 0; }
};

// A fresh interpreter with the broker's commands and classes, over a fresh
// broker administration.
class OrbCommands : public BrokerTest {
protected:
    void SetUp() override {
        previousConfiguration = setGlobalEnvironment(&configuration);
        BrokerTest::SetUp();
        wrapper = new TgTclInterp;
        interp = TgTclGlobs::interp;
        registerBrokerClasses();
    }
    void TearDown() override {
        delete wrapper;
        // The interpreter's own message handler replaced the test's.
        ExceptionHandler* tclHandler = setExceptionHandler(&handler);
        if (tclHandler != &handler)
            delete tclHandler;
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

    TestConfiguration configuration;
    K5Environment* previousConfiguration = nullptr;
    TgTclInterp* wrapper = nullptr;
    Tcl_Interp* interp = nullptr;
    std::unique_ptr<OrbPeer> peer;
};

TEST_F(OrbCommands, ImplementationIdsAndObjectIdentifiers) {
    struct Case {
        const char* script;
        int code;
        const char* result;
    } cases[] = {
        {"ORB::makeImplemId 100 1", TCL_OK, "6553601"},
        {"ORB::makeImplemId 65636 1", TCL_OK, "6553601"},
        {"ORB::makeImplemId { 100 } 1", TCL_OK, "6553601"},
        {"ORB::makeImplemId -1 1", TCL_ERROR, "expected unsigned integer but got \"-1\""},
        {"ORB::makeImplemId 1", TCL_ERROR,
         "wrong # args, should be \"ORB::makeImplemId implemId implemVersion\""},
        {"ORB::splitImplemId 6553601 n v; list $n $v", TCL_OK, "100 1"},
        {"ORB::splitImplemId 6553601 n", TCL_ERROR,
         "wrong # args, should be \"ORB::splitImplemId fullId implemIdVar implemVersionVar\""},
        {"array set a {}; ORB::splitImplemId 1 a v", TCL_ERROR,
         "can't set \"a\": variable is array"},
        {"ORB::decodeObjectId [ORB::newObjectId Foo 5 2 -7]", TCL_OK, "Foo 5 2 -7"},
        {"ORB::newObjectId Foo 5 2 x", TCL_ERROR, "expected integer but got \"x\""},
        {"ORB::newObjectId Foo 5 2", TCL_ERROR,
         "wrong # args, should be \"ORB::newObjectId className implemId implemVersion userData\""},
        {"ORB::decodeObjectId abc", TCL_ERROR, "invalid object ID specified"},
        {"ORB::decodeObjectId", TCL_ERROR,
         "wrong # args, should be \"ORB::decodeObjectId objectId\""},
        {"ORB::cryptPassword", TCL_ERROR,
         "wrong # args, should be \"ORB::cryptPassword plainPassword\""},
        {"ORB::lockManager -check", TCL_ERROR,
         "wrong # args, should be \"ORB::lockManager ?-nocheck?\""},
        {"ORB::lockManager -nocheck x", TCL_ERROR,
         "wrong # args, should be \"ORB::lockManager ?-nocheck?\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(eval(c.script), c.code);
        EXPECT_EQ(result(), c.result);
    }
    // Number errors are Tcl's, not messages.
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

TEST_F(OrbCommands, ProcessFactsIgnoreExtraWords) {
    EXPECT_EQ(ok("ORB::currentUser extra words"), currentUserName().chars());
    EXPECT_EQ(ok("ORB::currentProcessId"), std::to_string(::getpid()));
    const std::string host = ok("ORB::currentHost x");
    EXPECT_EQ(host, ok("string tolower [ORB::currentHost]"));
    EXPECT_EQ(ok("ORB::nil a b"), ok("ORB::nil"));
    EXPECT_EQ(ok("[ORB::nil] isNil"), "1");
}

TEST_F(OrbCommands, APasswordScramblesBackToItself) {
    const std::string scrambled = ok("ORB::cryptPassword {top secret}");
    EXPECT_NE(scrambled, "top secret");
    EXPECT_EQ(decipherScript(String(scrambled.c_str())), "top secret");
}

TEST_F(OrbCommands, TheLockManagerWithoutCheckIsNoCall) {
    const std::string name = ok("ORB::lockManager -nocheck");
    EXPECT_EQ(name, "@LockManager:UVyGGcC7HYAUAAAAAAGQAAQAAAAAA&");
    EXPECT_EQ(ok(name + " ORB_class"), "LockManager");
    EXPECT_EQ(ok(name + " objType"), "BrokerImplemServer");
    // Nothing was asked of anybody: there is no broker to ask.
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

TEST_F(OrbCommands, TheLockManagerAsTheNameServerAndTheBrokersKnowIt) {
    const std::string record =
        R"({"name": "locks", "id": 100, "version": 1, "protocol": "tcp", "host": "h"})";
    const std::string broker =
        R"({"counter": 9, "host": 2130706433, "time": 1000, "class": "BrokerProxy", "user1": 458753, "user2": 0})";
    const std::string implementation =
        R"({"counter": 10, "host": 2130706433, "time": 1000, "class": "BrokerImplem", "user1": 458753, "user2": 0})";
    const std::string server =
        R"({"counter": 11, "host": 2130706433, "time": 1000, "class": "DbServer", "user1": 458753, "user2": 0})";
    startPeer(R"({"interface": "NameServer", "op": 7, "results": [["record", {}]], "once": true},)"
              R"({"interface": "NameServer", "op": 7, "results": [["record", )" +
              record +
              "]]},"
              R"({"interface": "NameServer", "op": 2, "results": [["obids", [)" +
              broker +
              "]]]},"
              R"({"interface": "BrokerProxy", "op": 2, "results": [["ref", null]], "once": true},)"
              R"({"interface": "BrokerProxy", "op": 2, "results": [["ref", )" +
              implementation +
              "]]},"
              R"({"interface": "BrokerImplem", "op": 2, "results": [["obids", []]], "once": true},)"
              R"({"interface": "BrokerImplem", "op": 2, "results": [["obids", [)" +
              server + "]]]}");
    EXPECT_EQ(error("ORB::lockManager"),
              "Lockserver implementation (100.1) is not defined in objects servers file.");
    // No broker knows it, then no server runs: the nil wrapper.
    EXPECT_EQ(ok("ORB::lockManager"), ok("ORB::nil"));
    EXPECT_EQ(ok("ORB::lockManager"), ok("ORB::nil"));
    const std::string name = ok("ORB::lockManager");
    EXPECT_EQ(name.substr(0, 10), "@DbServer:");
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

TEST_F(OrbCommands, ASecondRegistrationIsHarmless) {
    registerBrokerClasses();
    EXPECT_EQ(ok("ORB::makeImplemId 1 2"), "65538");
    EXPECT_EQ(ok("[ORB::nil] isNil"), "1");
}

} // namespace
