// The Tcl classes of the broker services against the peer: inherited and own
// methods, argument conversions that fail before any call, optional numbers,
// results built from records, policies and sequences, and the entry points
// "ORB::nameServer" and "ORB::broker".
#include <gtest/gtest.h>

#include <string>

#include "foundation/ExceptionHandler.h"
#include "tests/orb/BrokerTclTestSupport.h"

namespace {

using BrokerClasses = BrokerTclTest;

// A script answer for the peer's table.
std::string answer(const std::string& interface, int op, uint32_t counter,
                   const std::string& results, const std::string& extra = "") {
    // A zero counter leaves the "counter" field out, so the entry is not tied to one target
    // object. The results text is pasted in as it is and must already be JSON pairs.
    return "{\"interface\": \"" + interface + "\", \"op\": " + std::to_string(op) +
           (counter ? ", \"counter\": " + std::to_string(counter) : std::string()) +
           ", \"results\": [" + results + "]" + extra + "}";
}

// Adds to the fixture a view of the calls the peer recorded, so that a test can check both which
// operations ran and that a failed conversion sent nothing.
class BrokerClassesWithPeer : public BrokerClasses {
protected:
    // Keeps the TCP entries alone, so exchanges with the broker over UDP do not shift the indexes
    // the tests use. Each entry reads "Interface.op args_hex"; a call without arguments ends in
    // the blank, as in "BrokerImplemServer.8 ".
    std::vector<std::string> calls() const {
        std::vector<std::string> found;
        for (auto& e : peer->calls())
            if (e.text("transport") == "tcp")
                found.push_back(e.text("interface") + "." + e.text("op") + " " +
                                e.text("args_hex"));
        return found;
    }
};

TEST_F(BrokerClassesWithPeer, TheEntryPointsAndTheMethodsOfTheAdministration) {
    startPeer(answer("Broker", 1, 0, "[\"ref\", " + peerId("BrokerProxy", 5) + "]") + "," +
              // The first exchange's notice finds no implementation.
              answer("BrokerProxy", 2, 5, R"(["ref", null])") + "," +
              answer("BrokerProxy", 5, 5, R"(["string", "7"])") + "," +
              answer("BrokerImplemServer", 8, 5, R"(["double", 0.5])") + "," +
              answer("BrokerProxy", 10, 5, R"(["int", 3])") + "," +
              answer("BrokerProxy", 1, 5,
                     "[\"refs\", [" + peerId("BrokerImplem", 6) + ", " + peerId("BrokerImplem", 7) +
                         "]]") +
              "," + answer("BrokerImplem", 7, 6, R"(["int", 9])") + "," +
              answer("BrokerImplem", 7, 7, R"(["int", 1])") + "," +
              answer("BrokerProxy", 8, 5, R"(["pathname", ["/var/log", "broker", "log"]])"));
    // The lookup itself, operation 1 of "Broker", does not travel over TCP and so does not show up
    // in calls() below.
    const std::string proxy = ok("ORB::broker");
    EXPECT_EQ(proxy.substr(0, 13), "@BrokerProxy:");
    EXPECT_EQ(ok(proxy + " objType"), "BrokerProxy");
    // Its own getParameter, operation 5; the inherited busyness.
    EXPECT_EQ(ok(proxy + " getParameter linger"), "7");
    EXPECT_EQ(ok(proxy + " busyness"), "0.5");
    // The argument is optional: left out, it goes to the broker as 0xff, while an explicit 0 goes
    // as 0. The last two entries checked below tell the two forms apart.
    EXPECT_EQ(ok(proxy + " logRegistrations"), "3");
    EXPECT_EQ(ok(proxy + " logRegistrations 0"), "3");
    auto got = calls();
    // Four script commands gave four calls, and the notice of the first exchange is the fifth. It
    // stands second, directly after the call that opened the connection, and carries
    // implementation 7, version 1 as 00070001.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].substr(0, 14), "BrokerProxy.5 ");
    EXPECT_EQ(got[1], "BrokerProxy.2 00070001");
    EXPECT_EQ(got[2], "BrokerImplemServer.8 ");
    EXPECT_EQ(got[3], "BrokerProxy.10 000000ff");
    EXPECT_EQ(got[4], "BrokerProxy.10 00000000");

    // The result is a Tcl list of object commands. Braces keep it one word when it is put back
    // into a script, and lindex then picks the command to run.
    const std::string list = ok(proxy + " implementations");
    EXPECT_EQ(ok("llength {" + list + "}"), "2");
    // Implementation 6 answers 9, which is no policy value, so the script gets the placeholder
    // text and no Tcl error. Implementation 7 answers 1, which is "unshared".
    EXPECT_EQ(ok("[lindex {" + list + "} 0] policy"), "<bad policy>");
    EXPECT_EQ(ok("[lindex {" + list + "} 1] policy"), "unshared");
    EXPECT_EQ(calls()[5], "BrokerProxy.1 00000000");
    // Directory, name and extension arrive as three strings and are joined into one path.
    EXPECT_EQ(ok(proxy + " logFile"), "/var/log/broker.log");
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

TEST_F(BrokerClassesWithPeer, ConversionsFailBeforeAnyCall) {
    startPeer(answer("NameServer", 7, 0, R"(["record", {}])"));
    const std::string names = ok("ORB::nameServer");
    EXPECT_EQ(names.substr(0, 12), "@NameServer:");
    // The bad last argument must stop the command during conversion, before the valid host
    // argument is sent anywhere.
    EXPECT_EQ(eval(names + " findClient host notanumber"), TCL_ERROR);
    EXPECT_NE(result().find("expected integer but got \"notanumber\""), std::string::npos)
        << result();
    // The name server itself is no client.
    EXPECT_EQ(eval(names + " disconnect " + names), TCL_ERROR);
    EXPECT_NE(result().find("210037"), std::string::npos) << result();
    // A negative number is refused as a definition id; like the two failures before it, it must
    // leave the peer's call list empty.
    EXPECT_EQ(eval(names + " findServerDefinition -1"), TCL_ERROR);
    EXPECT_TRUE(calls().empty());
    // An unknown definition: the empty result.
    EXPECT_EQ(ok(names + " findServerDefinition 6553601"), "");
    EXPECT_EQ(eval(names + " removeServerDefinition"), TCL_ERROR);
    EXPECT_NE(result().find("210023"), std::string::npos) << result();
    // The one call is the successful lookup of 6553601. The command with its argument missing
    // added nothing.
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(BrokerClassesWithPeer, TheNameServersListsAndRecords) {
    // Each odd value tests one conversion: policy 7 has no name, the command line holds a blank,
    // and the host has capitals.
    const std::string record =
        R"({"name": "locks", "id": 100, "version": 1, "policy": 7, "protocol": "tcp",)"
        R"( "executable": "lockd", "commandLine": "-q x", "host": "Big.Host", "lifeTime": 1})";
    startPeer(answer("NameServer", 6, 0, "[\"records\", [" + record + ", {}]]") + "," +
              answer("NameServer", 7, 0, "[\"record\", " + record + "]") + "," +
              answer("NameServer", 1, 0, "[\"obids\", [" + peerId("Thing", 3) + "]]") + "," +
              answer("NameServer", 2, 0, "[\"obids\", [" + peerId("BrokerProxy", 4) + "]]"));
    const std::string names = ok("ORB::nameServer");
    // The second element is the full id, 100 * 65536 + 1 = 6553601. Elements with a blank, such as
    // the policy text and the command line, come out in braces because the record is a proper Tcl
    // list.
    EXPECT_EQ(ok(names + " findServerDefinition 6553601"),
              "locks 6553601 100 1 {<bad policy>} tcp lockd {-q x} big.host 1");
    // The empty second record shows the defaults: empty strings and zeros, with policy 0 printed
    // as "shared".
    EXPECT_EQ(ok(names + " serverDefinitions 1"),
              "{locks 6553601 100 1 {<bad policy>} tcp lockd {-q x} big.host 1}"
              " {{} 0 0 0 shared {} {} {} {} 0}");
    EXPECT_EQ(calls()[1], "NameServer.6 00000001");
    // The list has a single element, so its text can be passed directly as one identifier.
    EXPECT_EQ(ok("ORB::decodeObjectId [" + names + " objects]"), "Thing 7 1 0");
    const std::string brokers = ok(names + " brokers");
    EXPECT_EQ(ok("[lindex {" + brokers + "} 0] objType"), "BrokerProxy");
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

} // namespace
