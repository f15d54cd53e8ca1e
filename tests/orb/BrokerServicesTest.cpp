// The broker-service interfaces against the Python peer of tests/peers: the
// hand-written operations of running servers, implementations, the broker's
// administration proxy and the name server, the images of the services, and
// what the connections ask of the broker (the stale-client disconnect, the
// first-exchange notice, the host of unshared objects).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "orb/Broker.h"
#include "orb/BrokerImplem.h"
#include "orb/BrokerImplemServer.h"
#include "orb/BrokerProxy.h"
#include "orb/BrokerServiceHooks.h"
#include "orb/CommunicationStartup.h"
#include "orb/DbServer.h"
#include "orb/HeartBeatReceiver.h"
#include "orb/NameServer.h"
#include "orb/ORBClient.h"
#include "orb/ORB_admin.h"
#include "orb/ServerConnection.h"
#include "tests/orb/BrokerTestSupport.h"
#include "tests/support/OrbPeer.h"

namespace {

class TestConfiguration : public K5Environment {
public:
    // Reports success without reading anything, so loading brings in no settings from outside the
    // test.
    int load() override { return 0; }
};

// Implementation 7, version 1: 7 * 65536 + 1 = 458753, the decimal id used in the peer's scenario.
const uint32_t fixtures = 0x00070001;

// The JSON form of an identifier for the peer's scenario.
std::string json(const OBID& id) {
    // The class name goes between the quotes without escaping, so it must not contain quotes or
    // backslashes.
    return "{\"counter\": " + std::to_string(id.counter) +
           ", \"host\": " + std::to_string(id.hostId) + ", \"time\": " + std::to_string(id.time) +
           ", \"class\": \"" + id.className.chars() + "\", \"user1\": " + std::to_string(id.user1) +
           ", \"user2\": " + std::to_string(id.user2) + "}";
}

// The JSON list of identifiers.
std::string json(std::initializer_list<OBID> ids) {
    std::string list = "[";
    for (const OBID& id : ids) {
        // A size above 1 means that something already follows the opening bracket, so the first
        // element gets no comma and an empty list comes out as "[]".
        if (list.size() > 1)
            list += ", ";
        list += json(id);
    }
    return list + "]";
}

// One scripted answer of the peer: interface, operation, the target's counter
// (0: any target), result items as JSON pairs, and extra fields.
std::string answer(const std::string& interface, int op, uint32_t counter,
                   const std::string& results, const std::string& extra = "") {
    std::string a = "{\"interface\": \"" + interface + "\", \"op\": " + std::to_string(op);
    if (counter != 0)
        a += ", \"counter\": " + std::to_string(counter);
    return a + ", \"results\": [" + results + "]" + extra + "}";
}

// The value must already be JSON, with the quotes of a string supplied by the caller: "string" and
// "\"42\"" give ["string", "42"].
std::string item(const std::string& kind, const std::string& value) {
    return "[\"" + kind + "\", " + value + "]";
}

// Gives the hex text a string argument has in the peer's log. "linger" becomes 00000006, then
// 6c696e676572, then 0000 to fill the last word.
std::string hexString(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    Bytes b = xdrString(text);
    for (uint8_t c : b) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The peer is the broker (UDP) and serves, over TCP, the fixture
// implementation 7.1, the name server's implementation 2.1 and an unshared
// implementation 8.1; the services' objects of the tests belong to 7.1.
class BrokerServices : public BrokerTest {
protected:
    void SetUp() override {
        // The test's configuration is installed before the base fixture is set up, so anything
        // that step looks up is found there. The old pointer is kept for TearDown.
        previousConfiguration = setGlobalEnvironment(&configuration);
        BrokerTest::SetUp();
    }
    void TearDown() override {
        // The client is closed while the peer is still running, and the peer goes after the base
        // fixture is done. The global environment is restored last but must not be forgotten: it
        // points to a member that dies with this fixture.
        orbClose();
        BrokerTest::TearDown();
        peer.reset();
        setGlobalEnvironment(previousConfiguration);
    }

    // Starts a peer with the given answers and binds the client to it. Extra is added inside the
    // scenario object after the answers, so it has to begin with a comma when it is not empty.
    void start(const std::vector<std::string>& answers, const std::string& extra = "") {
        std::string list;
        for (const auto& a : answers)
            list += (list.empty() ? "" : ", ") + a;
        // The ids are the packed forms of 7.1 (458753), 2.1 (131073) and 8.1 (524289). Policy 1 on
        // the last makes its objects unshared.
        std::string scenario =
            R"({"implementations": [)"
            R"({"id": 458753, "name": "fixtures", "host": "127.0.0.1", "protocol": "tcp", "policy": 0},)"
            R"({"id": 131073, "name": "nameserver", "host": "127.0.0.1", "protocol": "tcp", "policy": 0},)"
            R"({"id": 524289, "name": "unshared", "host": "127.0.0.1", "protocol": "tcp", "policy": 1}],)"
            R"( "addresses": [{"implementation": 458753, "address": "127.0.0.1", "port": "tcp"},)"
            R"( {"implementation": 131073, "address": "127.0.0.1", "port": "tcp"},)"
            R"( {"implementation": 524289, "address": "127.0.0.1", "port": "tcp"}],)"
            R"( "answers": [)" +
            list + "]" + extra + "}";
        peer = std::make_unique<OrbPeer>(scenario);
        // The port is known only once the peer exists, and binding needs it. So the order is peer,
        // setting, bindBroker.
        configuration.set("K5_brokerport", std::to_string(peer->udpPort()).c_str(), K5_RW);
        ASSERT_EQ(ORB_admin::instance().bindBroker(), 0);
    }

    // The method calls that reached the peer over TCP, as "Interface.op".
    std::vector<std::string> tcpCalls() const {
        std::vector<std::string> found;
        for (auto& e : peer->calls())
            if (e.text("transport") == "tcp")
                found.push_back(e.text("interface") + "." + e.text("op"));
        return found;
    }
    // Those from the nth on.
    std::vector<std::string> tcpCallsFrom(size_t n) const {
        std::vector<std::string> all = tcpCalls();
        // The start is held to the size of the list. When fewer than n calls were made, the result
        // is empty and a comparison fails cleanly, where an iterator past the end would be
        // undefined.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(n, all.size())),
                                        all.end());
    }
    // Unlike tcpCalls, this does not filter by transport, so it can also count the requests made
    // to the broker itself over UDP.
    std::vector<OrbPeer::Entry> callsOf(const std::string& interface, int op) const {
        std::vector<OrbPeer::Entry> found;
        for (auto& e : peer->calls())
            if (e.text("interface") == interface && e.number("op") == op)
                found.push_back(e);
        return found;
    }

    // Identifiers belong to implementation 7.1 unless a test names another, so most calls share
    // the fixture's TCP address.
    static OBID id(const char* className, uint32_t counter, uint32_t implementation = fixtures) {
        return makeId(className, counter, implementation);
    }

    TestConfiguration configuration;
    K5Environment* previousConfiguration = nullptr;
    // Empty until start() runs; tests must call that before anything that uses the peer.
    std::unique_ptr<OrbPeer> peer;
};

// --- Overrides, narrowing and images --------------------------------------------

TEST_F(BrokerServices, ABaseHandleOnTheAdministrationProxyCallsItsOwnOperations) {
    start({answer("BrokerProxy", 5, 0, item("string", "\"42\""))});
    BrokerProxy administration(id("BrokerProxy", 1));
    // Narrowing to the base type starts from the same proxy. A call through the base handle must
    // still use the operation numbers of "BrokerProxy", here 5 and 7, and not those of the base
    // interface.
    BrokerImplemServer server(ORB_object(administration.proxy()));
    ASSERT_FALSE(server.isNil());
    EXPECT_EQ(server->getParameter("linger"), "42");
    // No answer is scripted for this operation. What counts is that the request reached the peer
    // under the derived interface's name.
    server->shutdown();
    EXPECT_EQ(tcpCalls(), (std::vector<std::string>{"BrokerProxy.5", "BrokerProxy.7"}));
    EXPECT_EQ(callsOf("BrokerProxy", 5)[0].text("args_hex"), hexString("linger"));

    // A name server overrides only the shutdown.
    NameServer names(id("NameServer", 2));
    BrokerImplemServer asServer(ORB_object(names.proxy()));
    asServer->shutdown();
    asServer->getParameter("x");
    // getParameter is not overridden here, so it goes out as the base interface's operation 12,
    // while the shutdown one place earlier in the list is "NameServer.20".
    EXPECT_EQ(tcpCalls().back(), "BrokerImplemServer.12");
    EXPECT_EQ(tcpCalls()[tcpCalls().size() - 2], "NameServer.20");
    // Narrowing succeeds only along the inheritance line: a name server is an ORBProcess but not a
    // BrokerImplem, and the failed attempt gives a nil handle.
    EXPECT_TRUE(BrokerImplem(ORB_object(names.proxy())).isNil());
    EXPECT_FALSE(ORBProcess(ORB_object(names.proxy())).isNil());
    // The counts pin the size of the operation tables, so adding or dropping an operation in one
    // of these interfaces shows up here.
    EXPECT_EQ(NameServer_proxy::descriptor.operationCount, 22);
    EXPECT_EQ(BrokerProxy_proxy::descriptor.operationCount, 12);
    EXPECT_EQ(BrokerImplem_proxy::descriptor.operationCount, 16);
    EXPECT_EQ(DbServer_proxy::descriptor.operationCount, 1);
    EXPECT_EQ(ORBClient_proxy::descriptor.operationCount, 4);
}

TEST_F(BrokerServices, TheNameServerImageIsReadTagByTag) {
    // Each case lists the tags the peer sends as the image, the load state expected from them and
    // the message numbers that must be reported.
    struct Case {
        const char* title;
        const char* tags;
        int state;
        std::vector<int> messages;
    } cases[] = {
        {"every tag, a stray string skipped",
         R"(["Extra", "ORBProcess", "HeartBeatReceiver", "BrokerImplemServer", "NameServer"])",
         ORB_proxy::loaded,
         {}},
        {"the last tag missing",
         R"(["ORBProcess", "HeartBeatReceiver", "BrokerImplemServer"])",
         ORB_proxy::notLoaded,
         {120026}},
        {"a base tag missing: one message for the image",
         R"(["HeartBeatReceiver", "BrokerImplemServer", "NameServer"])",
         ORB_proxy::notLoaded,
         {120026}},
    };
    std::vector<std::string> answers;
    // The counter binds each answer to one object, so the nth case loads the nth image. It starts
    // again at 1 below to give the objects the same numbers.
    uint32_t counter = 1;
    for (const auto& c : cases)
        answers.push_back(answer("NameServer", 0, counter++, item("image", c.tags)));
    start(answers);
    counter = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Messages of the previous case are dropped first, since the whole list is compared with
        // the expected one.
        handler.clear();
        NameServer names(id("NameServer", counter++));
        EXPECT_EQ(names->loadImage(), c.state);
        // A missing base tag leads to a single 120026. The failure must not be reported again at
        // each level of the inheritance chain.
        EXPECT_EQ(numbers(), c.messages);
    }
    // One request per object: the whole chain of classes reads its tags from the same image.
    EXPECT_EQ(callsOf("NameServer", 0).size(), 3u);
}

// --- Hand-written operations ------------------------------------------------------

TEST_F(BrokerServices, FindServerAsksEachServerInTurn) {
    // The third server is a DbServer, so the search also has to work for a class derived from the
    // one that findServer returns.
    const OBID s1 = id("BrokerImplemServer", 11), s2 = id("BrokerImplemServer", 12),
               s3 = id("DbServer", 13), me = id("ORBClient", 20), other = id("ORBClient", 21);
    // The entry for counter 13 stands before the one for any target, so server 13 knows this
    // client while 11 and 12 answer null. For operation 10 server 12 is set up the same way.
    start({answer("BrokerImplem", 2, 0,
                  item("obids", json({s1, s2, s3}))),
           answer("BrokerImplemServer", 9, 13, item("ref", json(me))),
           answer("BrokerImplemServer", 9, 0, item("ref", "null")),
           answer("BrokerImplemServer", 10, 12, item("ref", json(me))),
           answer("BrokerImplemServer", 10, 0, item("ref", "null")),
           answer("ORBProcess", 2, 21, item("int", "4711")),
           answer("ORBProcess", 1, 21, item("string", "\"client.host\""))});
    BrokerImplem implementation(id("BrokerImplem", 1));

    // A nil client stands for this process, and the servers are asked with operation 9. All three
    // are tried, because the last is the first to give a client back.
    BrokerImplemServer found = implementation->findServer(ORBClient());
    ASSERT_FALSE(found.isNil());
    EXPECT_EQ(OBID::compare(found.proxy()->obid(), s3), 0);
    EXPECT_EQ(tcpCalls(),
              (std::vector<std::string>{"BrokerImplem.2", "BrokerImplemServer.9",
                                        "BrokerImplemServer.9", "BrokerImplemServer.9"}));
    EXPECT_EQ(handler.count(), 0);

    // A client of its own: its pid and host are asked again for every server.
    found = implementation->findServer(ORBClient(other));
    ASSERT_FALSE(found.isNil());
    EXPECT_EQ(OBID::compare(found.proxy()->obid(), s2), 0);
    // Skips the four calls of the first search. This one ends at the second server, so the third
    // is not asked at all.
    EXPECT_EQ(tcpCallsFrom(4),
              (std::vector<std::string>{"BrokerImplem.2", "ORBProcess.2", "ORBProcess.1",
                                        "BrokerImplemServer.10", "ORBProcess.2", "ORBProcess.1",
                                        "BrokerImplemServer.10"}));
    // Entry 1 is the request to the second server. The host goes before the pid, and 4711 is
    // 0x1267.
    EXPECT_EQ(callsOf("BrokerImplemServer", 10)[1].text("args_hex"),
              hexString("client.host") + "00001267");
}

TEST_F(BrokerServices, TheLogIsGatheredChunkByChunk) {
    // Answers marked "once" are used up in order, so object 2 sends "first ", then "second", and
    // then the empty string. Object 1 is empty from the start.
    start({answer("BrokerProxy", 9, 1, item("string", "\"\"")),
           answer("BrokerProxy", 9, 2, item("string", "\"first \""), R"(, "once": true)"),
           answer("BrokerProxy", 9, 2, item("string", "\"second\""), R"(, "once": true)"),
           answer("BrokerProxy", 9, 2, item("string", "\"\""))});
    BrokerProxy empty(id("BrokerProxy", 1));
    EXPECT_EQ(empty->logFileContents(), "");
    // An empty chunk ends the reading, so even an empty log costs one call.
    EXPECT_EQ(callsOf("BrokerProxy", 9).size(), 1u);

    BrokerProxy full(id("BrokerProxy", 2));
    EXPECT_EQ(full->logFileContents(), "first second");
    // One call for the empty log plus three for the full one: two chunks and the empty string that
    // ends them.
    EXPECT_EQ(callsOf("BrokerProxy", 9).size(), 4u);
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(BrokerServices, TheBrokerAndTheImplementationOfAServer) {
    const OBID administration = id("BrokerProxy", 30), known = id("BrokerImplem", 31);
    // The first request for a broker gets null and later ones get the administration object, so
    // the first server finds no broker and the second does.
    start({answer("ORBProcess", 1, 1, item("string", "\"lonely\"")),
           answer("ORBProcess", 1, 2, item("string", "\"busy\"")),
           answer("NameServer", 19, 0, item("obid", "null"), R"(, "once": true)"),
           answer("NameServer", 19, 0, item("obid", json(administration))),
           answer("BrokerImplemServer", 3, 2, item("uint", "458753")),
           answer("BrokerProxy", 2, 30, item("ref", json(known)))});
    // No broker registered for the host: no implementation id is asked.
    BrokerImplemServer lonely(id("BrokerImplemServer", 1));
    EXPECT_TRUE(lonely->implementation().isNil());
    EXPECT_EQ(tcpCalls(), (std::vector<std::string>{"ORBProcess.1", "NameServer.19"}));
    // The host name the server gave for itself is the key under which the name server is asked for
    // that host's broker.
    EXPECT_EQ(callsOf("NameServer", 19)[0].text("args_hex"), hexString("lonely"));

    BrokerImplemServer busy(id("BrokerImplemServer", 2));
    // Four steps lead to the result: the server's host, the broker registered for it, the server's
    // implementation id, and that broker's object for the id.
    BrokerImplem found = busy->implementation();
    ASSERT_FALSE(found.isNil());
    EXPECT_EQ(OBID::compare(found.proxy()->obid(), known), 0);
    EXPECT_EQ(tcpCallsFrom(2), (std::vector<std::string>{"ORBProcess.1", "NameServer.19",
                                                         "BrokerImplemServer.3", "BrokerProxy.2"}));
    // The id 458753 that the server returned is passed on unchanged; in hex it is 00070001.
    EXPECT_EQ(callsOf("BrokerProxy", 2)[0].text("args_hex"), "00070001");
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(BrokerServices, RemovingADefinitionAsksTheBrokersFirstBelowNumber1000) {
    const OBID b1 = id("BrokerProxy", 41), b2 = id("BrokerProxy", 42);
    // The first broker agrees. The second refuses and sends a message along, which the client must
    // pass on before adding its own.
    start({answer("NameServer", 2, 0, item("obids", json({b1, b2}))),
           answer("BrokerProxy", 3, 41, item("int", "0")),
           answer("BrokerProxy", 3, 42, item("int", "-1"), R"(, "messages": [[2, 999, "busy"]])"),
           answer("ORBProcess", 1, 42, item("string", "\"far.away\"")),
           answer("NameServer", 12, 0, item("int", "0"))});
    NameServer names(ORB_admin::instance().nameServer());
    ASSERT_FALSE(names.isNil());

    // Number 1000 is the first that skips the brokers, so the name server is called at once. The
    // argument is (1000 << 16) | 1 = 0x03e80001.
    EXPECT_EQ(names->removeServerDefinition((1000u << 16) | 1), 0);
    EXPECT_EQ(tcpCalls(), (std::vector<std::string>{"NameServer.12"}));
    EXPECT_EQ(callsOf("NameServer", 12)[0].text("args_hex"), "03e80001");

    // Number 7 is below the limit, so both brokers are asked. As the second refuses, operation 12
    // of the name server is not called and the definition stays; the last call fetches that
    // broker's host for the message.
    EXPECT_EQ(names->removeServerDefinition((7u << 16) | 3), -1);
    EXPECT_EQ(tcpCallsFrom(1), (std::vector<std::string>{"NameServer.2", "BrokerProxy.3",
                                                         "BrokerProxy.3", "ORBProcess.1"}));
    // The broker's own message comes first and the client's 120073 second, which is why the checks
    // below look at index 1.
    EXPECT_EQ(numbers(), (std::vector<int>{999, 120073}));
    EXPECT_EQ(handler[1]->severity(), ERROR);
    const std::string text = textOf(1);
    // The message shows the id unpacked, (7 << 16) | 3 as "7.3".
    EXPECT_NE(text.find("7.3"), std::string::npos) << text;
    EXPECT_NE(text.find("far.away"), std::string::npos) << text;
}

TEST_F(BrokerServices, ChangingADefinitionTellsEveryBroker) {
    const OBID b1 = id("BrokerProxy", 51), b2 = id("BrokerProxy", 52);
    // The "once" entries serve the first change: it succeeds at the name server and finds two
    // brokers. Later requests fall through to the -1 and the empty list.
    start({answer("NameServer", 11, 0, item("int", "0"), R"(, "once": true)"),
           answer("NameServer", 11, 0, item("int", "-1")),
           answer("NameServer", 2, 0, item("obids", json({b1, b2})),
                  R"(, "once": true)"),
           answer("NameServer", 2, 0, item("obids", "[]")),
           answer("BrokerProxy", 4, 51, item("int", "-1"), R"(, "messages": [[2, 998, "no"]])"),
           answer("BrokerProxy", 4, 52, item("int", "0"))});
    NameServer names(ORB_admin::instance().nameServer());
    // Both brokers are told although the first fails.
    EXPECT_EQ(names->changeServerDefinition(9, 2, "n", "shared", "tcp", "x", "", "h"), -1);
    // The name server is changed before the brokers are listed and told, so that no broker hears
    // of a change that was refused.
    EXPECT_EQ(tcpCalls(), (std::vector<std::string>{"NameServer.11", "NameServer.2",
                                                    "BrokerProxy.4", "BrokerProxy.4"}));
    // Each broker gets just the packed id, (9 << 16) | 2, and none of the new values.
    EXPECT_EQ(callsOf("BrokerProxy", 4)[1].text("args_hex"), "00090002");
    EXPECT_EQ(numbers(), std::vector<int>{998});
    // The stub fails: no broker is told.
    handler.clear();
    EXPECT_EQ(names->changeServerDefinition(9, 2, "n", "shared", "tcp", "x", "", "h"), -1);
    // One more call than before: the refused operation 11. Neither the list of brokers nor a
    // broker is asked after it.
    EXPECT_EQ(tcpCalls().size(), 5u);
}

TEST_F(BrokerServices, ServerRecordsHoldTheirHostInLowerCase) {
    start(
        {answer("NameServer", 7, 0,
                item("record", R"({"name": "Locks", "id": 100, "version": 1, "policy": 1,)"
                               R"( "protocol": "tcp", "executable": "lockd", "commandLine": "-q",)"
                               R"( "host": "Big.HOST", "lifeTime": 1})"))});
    NameServer names(ORB_admin::instance().nameServer());
    // The id is 100 * 65536 + 1, and the same value must come back as the record's full id.
    ServerRecord record = names->findServerDefinition(6553601);
    // The name keeps its capital letter; only the host is put into lower case.
    EXPECT_EQ(record.name, "Locks");
    EXPECT_EQ(record.fullId, 6553601u);
    EXPECT_EQ(record.policy, unsharedPolicy);
    EXPECT_EQ(record.host, "big.host");
    EXPECT_EQ(record.lifeTime, 1);
}

// --- What the connections ask of the broker ---------------------------------------

TEST_F(BrokerServices, TheFirstExchangeTellsTheServerThisCommandLine) {
    // The walk goes from the administration object to the implementation and its two servers. Only
    // the second server knows this process, as client 64.
    const OBID administration = id("BrokerProxy", 60), implementation = id("BrokerImplem", 61),
               s1 = id("BrokerImplemServer", 62), s2 = id("BrokerImplemServer", 63),
               me = id("ORBClient", 64);
    start({answer("BrokerProxy", 2, 60, item("ref", json(implementation))),
           answer("BrokerImplem", 2, 61, item("obids", json({s1, s2}))),
           answer("BrokerImplemServer", 9, 63, item("ref", json(me))),
           answer("BrokerImplemServer", 9, 0, item("ref", "null")),
           answer("ORBClient", 3, 64, item("int", "0")),
           answer("ORBProcess", 2, 1, item("int", "12"))},
          R"(, "broker_proxy": )" + json(administration));
    // The words are writable arrays with a null pointer after the last, like the arguments of
    // main. The count leaves the null out.
    char w0[] = "zidirid", w1[] = "-K5_x=1", w2[] = "a b", w3[] = "c";
    char* words[] = {w0, w1, w2, w3, nullptr};
    int count = 4;
    // The command line has to be handed over before the first exchange, since the notice sent then
    // carries it.
    ASSERT_EQ(orbOpen(count, words), 0);

    ORBProcess process(id("ORBProcess", 1));
    process->host();
    // The requested call goes first and the notice follows it. Server 62 answers null, so 63 is
    // asked too, and its client object receives operation 3.
    EXPECT_EQ(tcpCalls(), (std::vector<std::string>{"ORBProcess.1", "BrokerProxy.2",
                                                    "BrokerImplem.2", "BrokerImplemServer.9",
                                                    "BrokerImplemServer.9", "ORBClient.3"}));
    EXPECT_EQ(callsOf("Broker", 1).size(), 1u);
    EXPECT_EQ(callsOf("BrokerProxy", 2)[0].text("args_hex"), "00070001");
    // The words are joined by blanks, and the one that holds a blank itself is put in quotes so
    // that its limits stay visible. The option word is sent along as well.
    EXPECT_EQ(callsOf("ORBClient", 3)[0].text("args_hex"), hexString("zidirid -K5_x=1 \"a b\" c"));
    // Once per connection.
    process->pid();
    EXPECT_EQ(callsOf("ORBClient", 3).size(), 1u);
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(BrokerServices, AStaleClientIsDisconnectedAtTheFirstServerThatKnowsIt) {
    // One server is enough here: it gives back client 73 on operation 9 and answers the
    // disconnect, operation 11, with 5, which disconnectStaleClient returns.
    const OBID administration = id("BrokerProxy", 70), implementation = id("BrokerImplem", 71),
               s1 = id("BrokerImplemServer", 72), me = id("ORBClient", 73);
    start({answer("BrokerProxy", 2, 70, item("ref", json(implementation))),
           answer("BrokerImplem", 2, 71, item("obids", json({s1}))),
           answer("BrokerImplemServer", 9, 72, item("ref", json(me))),
           answer("BrokerImplemServer", 11, 72, item("int", "5")),
           answer("ORBClient", 3, 73, item("int", "0"))},
          R"(, "broker_proxy": )" + json(administration));
    Implementation* fixturesImp = ORB_admin::instance().implementation(fixtures);
    ASSERT_NE(fixturesImp, nullptr);
    // The connection is fetched directly, without a method call on an object, because
    // disconnectStaleClient works on a connection.
    ServerConnection* connection = fixturesImp->getConnection(id("ORBProcess", 1), 1, String());
    ASSERT_NE(connection, nullptr);
    // The first exchange on the connection also brings the command-line
    // notice, which walks the same way.
    EXPECT_EQ(disconnectStaleClient(connection), 5);
    // The notice also looks for this client among the servers but must not disconnect it, so
    // operation 11 appears once.
    EXPECT_EQ(callsOf("BrokerImplemServer", 11).size(), 1u);
    // The argument is a nil identifier: six zero words, 24 bytes, which make 48 hex digits.
    EXPECT_EQ(callsOf("BrokerImplemServer", 11)[0].text("args_hex"), std::string(48, '0'));
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(BrokerServices, WithoutAnAdministrationProxyThereIsNobodyToAsk) {
    // The scenario has no "broker_proxy" entry, so the broker has no administration object to give
    // and the walk ends at its first step.
    start({});
    Implementation* fixturesImp = ORB_admin::instance().implementation(fixtures);
    ServerConnection* connection = fixturesImp->getConnection(id("ORBProcess", 1), 1, String());
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(disconnectStaleClient(connection), -1);
    // The broker is asked once, over UDP. With no answer to go on, the function returns -1 and no
    // server is called.
    EXPECT_EQ(callsOf("Broker", 1).size(), 1u);
    EXPECT_EQ(tcpCalls().size(), 0u);
}

TEST_F(BrokerServices, UnsharedObjectsLiveWhereTheNameServerSays) {
    // Operation 16 returns two values, the status 0 and the host as an output string.
    start({answer("NameServer", 16, 0, item("int", "0") + ", " + item("string", "\"127.0.0.1\""))});
    // Both objects belong to implementation 8.1, which the scenario declares as unshared.
    ORBProcess first(id("ORBProcess", 1, 0x00080001)), second(id("ORBProcess", 2, 0x00080001));
    first->host();
    second->host();
    first->host();
    // The host is looked up once per object and not per call: three method calls, but two lookups,
    // since the third call uses the first object again.
    EXPECT_EQ(callsOf("NameServer", 16).size(), 2u);
    EXPECT_EQ(callsOf("ORBProcess", 1).size(), 3u);
    // The name server's connection and one per object.
    EXPECT_EQ(peer->count("accept"), 3);
    EXPECT_EQ(handler.count(), 0);
}

} // namespace
