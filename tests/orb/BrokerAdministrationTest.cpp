// Implementations and their settings, the connection caches, the broker's
// binding, port and implementation look-ups, the communication start-up, and
// the generated broker interfaces against the Python broker (UDP) and a
// fixture server (TCP) of tests/peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/MessageMark.h"
#include "orb/AddrBook.h"
#include "orb/Broker.h"
#include "orb/BrokerImplem.h"
#include "orb/BrokerImplemServer.h"
#include "orb/BrokerImplementation.h"
#include "orb/CommunicationStartup.h"
#include "orb/HeartBeatReceiver.h"
#include "orb/ImplementationDef.h"
#include "orb/ORBProcess.h"
#include "orb/ORB_ObjArg.h"
#include "orb/ORB_admin.h"
#include "orb/OrbClock.h"
#include "orb/ObjectImplementation.h"
#include "orb/PackedObject.h"
#include "orb/ServerConnection.h"
#include "orb/SharedImplementation.h"
#include "tests/orb/BrokerTestSupport.h"
#include "tests/orb/StreamTestSupport.h"
#include "tests/support/OrbPeer.h"

namespace {

// A configuration of the test's own, so that nothing it sets reaches the
// process environment or another test.
class TestConfiguration : public K5Environment {
public:
    // Reads nothing and returns 0, so a load during start-up adds no settings to those the test
    // makes itself.
    int load() override { return 0; }
};

// Runs each test on its own configuration, with the peer as broker only where startBroker is
// called. Tests that need no answers merely set a port, or bind nothing at all.
class BrokerAdministration : public BrokerTest {
protected:
    // The configuration goes in before the base set-up, so whatever that reads already comes from
    // the test's own settings.
    void SetUp() override {
        previousConfiguration = setGlobalEnvironment(&configuration);
        BrokerTest::SetUp();
    }
    // The order matters: the broker side is closed while the peer and the configuration still
    // exist. The previous environment goes back last, because the global one points at a member
    // that dies with the fixture. Tests that never opened anything come through here too, so
    // orbClose has to bear being called without an open.
    void TearDown() override {
        orbClose();
        BrokerTest::TearDown();
        peer.reset();
        setGlobalEnvironment(previousConfiguration);
    }

    void set(const char* name, const char* value) { configuration.set(name, value, K5_RW); }
    // An absent variable reads as "<unset>", which keeps it apart from one that is set to an empty
    // text.
    std::string value(const char* name) {
        const K5Var* var = configuration.find(name);
        return var ? var->value.chars() : "<unset>";
    }

    // Every descriptor has the same id, 0x00070001, whatever its name. Implementations created
    // from them through ORB_admin therefore replace one another in its table, which several tests
    // rely on.
    static ImpDescriptor descriptor(const char* name, uint16_t policy = sharedPolicy,
                                    uint16_t flags = 0, const char* protocol = "udp") {
        return ImpDescriptor(0x00070001, name, "127.0.0.1", protocol, policy, 0, 0, 0, 0, 0, 0, 0,
                             0, flags);
    }

    // The peer as broker on UDP; the fixture implementation 7.1 ("fixtures",
    // policy shared, the given protocol) served at the peer's own port.
    void startBroker(const std::string& protocol = "tcp", const std::string& extra = "") {
        // The id 458753 is 7 * 65536 + 1, that is 0x00070001, the same as in descriptor(). The
        // extra text is pasted in after the address list, so it has to start with a comma and hold
        // complete JSON members.
        std::string scenario = R"({"implementations": [)"
                               R"({"id": 458753, "name": "fixtures", "host": "127.0.0.1",)"
                               R"( "protocol": ")" +
                               protocol +
                               R"(", "policy": 0}],)"
                               R"( "addresses": [{"implementation": 458753,)"
                               R"( "address": "127.0.0.1", "port": ")" +
                               protocol + R"("}])" + extra + "}";
        // The peer has to exist before the port is set, since its UDP port is asked from it, and
        // the port before the binding, so that requests find it.
        peer = std::make_unique<OrbPeer>(scenario);
        set("K5_brokerport", std::to_string(peer->udpPort()).c_str());
        // A failed assertion here returns from this helper only; the calling test goes on.
        ASSERT_EQ(ORB_admin::instance().bindBroker(), 0);
    }

    // Picks the requests the peer has logged for one interface and operation number, in the order
    // of its log. The entries are copies, so later traffic does not change a list already taken.
    std::vector<OrbPeer::Entry> callsOf(const std::string& interface, int op) {
        std::vector<OrbPeer::Entry> found;
        for (auto& e : peer->calls())
            if (e.text("interface") == interface && e.number("op") == op)
                found.push_back(e);
        return found;
    }

    TestConfiguration configuration;
    // Holds what setGlobalEnvironment returned in SetUp, for TearDown to put back.
    K5Environment* previousConfiguration = nullptr;
    // Empty until startBroker fills it, so callsOf may be used only after that.
    std::unique_ptr<OrbPeer> peer;
};

// --- Settings -----------------------------------------------------------------

TEST_F(BrokerAdministration, ParameterNamesAndValues) {
    SharedImplementation imp(descriptor("params"));
    struct Case {
        const char* name;
        const char* value;
        int result;
        int first, second;
    };
    // The cases share one implementation and build on each other: the refused "x" has to leave the
    // 4 and 9 of the case before it. A single number is spread over both fields, 7 becoming 3 and
    // 6, while two numbers are taken as they are.
    for (Case c : {Case{"probe_control", "7", 0, 3, 6}, Case{"probe_control", "4 9", 0, 4, 9},
                   Case{"probe_control", "x", -1, 4, 9}}) {
        handler.clear();
        EXPECT_EQ(imp.setParameter(c.name, c.value), c.result) << c.value;
        EXPECT_EQ(imp.probeControl[0], c.first) << c.value;
        EXPECT_EQ(imp.probeControl[1], c.second) << c.value;
        if (c.result == -1) {
            EXPECT_EQ(numbers(), std::vector<int>{120066});
            EXPECT_NE(textOf(0).find("probe_control"), std::string::npos);
        } else {
            EXPECT_EQ(handler.count(), 0);
        }
    }
    // An unknown name is refused both ways, with -1 on setting and an empty text on reading. Each
    // attempt posts its own 120066, hence two of them.
    handler.clear();
    EXPECT_EQ(imp.setParameter("orb_lingering", "1"), -1);
    EXPECT_EQ(imp.getParameter("orb_lingering"), "");
    EXPECT_EQ(numbers(), (std::vector<int>{120066, 120066}));
    EXPECT_NE(textOf(0).find("orb_lingering"), std::string::npos);
}

TEST_F(BrokerAdministration, SettingsAreRecordedForTheNameAndTheTimeOutForTheHost) {
    SharedImplementation imp(descriptor("recorder"));
    EXPECT_EQ(imp.setParameter("orb_linger", "12"), 0);
    EXPECT_EQ(imp.linger, 12);
    // The variable's name is made of "K5_", the parameter, two underscores and the
    // implementation's name. It is recorded with access K5_PW, unlike the K5_RW that the fixture's
    // set() uses.
    EXPECT_EQ(value("K5_orb_linger__recorder"), "12");
    EXPECT_EQ(configuration.find("K5_orb_linger__recorder")->access, K5_PW);
    EXPECT_EQ(imp.setParameter("probe_control", "7"), 0);
    // What is recorded is the pair in effect, "3 6", and not the "7" that was given.
    EXPECT_EQ(value("K5_probe_control__recorder"), "3 6");
    EXPECT_EQ(imp.getParameter("probe_control"), "3 6");

    // With nothing configured the time-out is 60000 milliseconds. Once the plain variable is set,
    // the same object answers with the new value, so the setting is looked up when asked and not
    // just at construction.
    EXPECT_EQ(imp.getParameter("orb_timeout"), "60000");
    EXPECT_EQ(imp.timeout().seconds(), 60);
    set("K5_orb_timeout", "1500");
    EXPECT_EQ(imp.getParameter("orb_timeout"), "1500");
    EXPECT_EQ(imp.timeout().seconds(), 1);
    EXPECT_EQ(imp.timeout().microseconds(), 500000);
    // The old value comes back, 1500. The new one is 2 seconds and 250000 microseconds, 2250
    // milliseconds, stored under the host's name, where it wins over the plain variable that still
    // says 1500.
    TimeInterval before = imp.setTimeout(TimeInterval(2, 250000));
    EXPECT_EQ(before.milliseconds(), 1500);
    EXPECT_EQ(value("K5_orb_timeout__127.0.0.1"), "2250");
    EXPECT_EQ(imp.getParameter("orb_timeout"), "2250");
    EXPECT_EQ(handler.count(), 0);
}

// A time-out that no wait can use is refused once, by name, and the default
// holds: a negative or cut number would turn every wait into none at all.
TEST_F(BrokerAdministration, ATimeOutThatIsNoWholeNumberOfMillisecondsIsRefusedOnce) {
    SharedImplementation imp(descriptor("timer"));
    // The largest number taken is 2147483647, the top of a signed 32-bit integer; one more is
    // refused. "0" and the empty text also lead to the default, but silently. Only plain digits
    // pass: a sign, a leading blank, a fraction or an exponent is refused even where the number
    // itself would fit.
    const struct {
        const char* text;
        long used;
        bool refused;
    } cases[] = {
        {"500", 500, false},
        {"2147483647", 2147483647, false},
        {"0", 60000, false},
        {"", 60000, false},
        {"-1", 60000, true},
        {"-500", 60000, true},
        {"2147483648", 60000, true},
        {"9223372036854775808", 60000, true},
        {"1e30", 60000, true},
        {"1e3", 60000, true},
        {"2.5", 60000, true},
        {"abc", 60000, true},
        {" 500", 60000, true},
        {"+500", 60000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        set("K5_orb_timeout", c.text);
        // Both ways of asking run inside one capture, so a warning repeated by the second call
        // would be seen.
        testing::internal::CaptureStderr();
        const long first = imp.timeoutMilliseconds();
        const TimeInterval again = imp.timeout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(first, c.used);
        EXPECT_EQ(again.milliseconds(), c.used);
        EXPECT_GE(again.milliseconds(), 1);
        // The quotes are part of the search, so the warning has to show the text exactly,
        // including the blank in " 500".
        const std::string named = std::string("\"") + c.text + "\"";
        if (c.refused) {
            EXPECT_NE(err.find("WARNING [120077]"), std::string::npos) << err;
            EXPECT_NE(err.find(named), std::string::npos) << err;
            // The first and the last place of the number are the same only if it occurs once.
            EXPECT_EQ(err.find("120077"), err.rfind("120077")) << "told once: " << err;
        } else {
            EXPECT_EQ(err, "");
        }
        // The refusal goes to the error stream alone and must not reach the message handler.
        EXPECT_EQ(handler.count(), 0);
    }
    // A refused value is told again once a good one stood between.
    set("K5_orb_timeout", "-1");
    // This capture is not checked; it only keeps the first refusal out of the test's output.
    testing::internal::CaptureStderr();
    imp.timeoutMilliseconds();
    set("K5_orb_timeout", "500");
    // Asking here makes the good value the last one read before the refused one returns.
    imp.timeoutMilliseconds();
    testing::internal::GetCapturedStderr();
    set("K5_orb_timeout", "-1");
    testing::internal::CaptureStderr();
    imp.timeoutMilliseconds();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING [120077]"), std::string::npos);
}

TEST_F(BrokerAdministration, ConfigurationOverridesForTheImplementationsName) {
    set("K5_imphost", "plain.host");
    set("K5_imphost__widgets", "named.host");
    set("K5_probe_control__widgets", "7");
    set("K5_probe_timeout__widgets", "33 seconds");
    set("K5_protocol__widgets", "tcp");
    // The settings for a name are picked up when an implementation is built, which is why they are
    // all made first. A variable ending in the name wins over the plain one, and "33 seconds" is
    // read as 33. The second implementation has no entries of its own: it gets the plain host but
    // keeps its descriptor's protocol.
    SharedImplementation named(descriptor("widgets"));
    EXPECT_EQ(named.host(), "named.host");
    EXPECT_EQ(named.protocol(), "tcp");
    EXPECT_EQ(named.probeControl[0], 3);
    EXPECT_EQ(named.probeControl[1], 6);
    EXPECT_EQ(named.probeTimeout, 33);
    SharedImplementation other(descriptor("gadgets"));
    EXPECT_EQ(other.host(), "plain.host");
    EXPECT_EQ(other.protocol(), "udp");

    // The hostFixed flag holds the descriptor's host against both the configuration and setHost.
    // That call still returns 0, so the only sign that nothing changed is message 120016.
    SharedImplementation fixed(descriptor("widgets", sharedPolicy, ImpDescriptor::hostFixed));
    EXPECT_EQ(fixed.host(), "127.0.0.1");
    EXPECT_EQ(fixed.setHost("elsewhere"), 0);
    EXPECT_EQ(fixed.host(), "127.0.0.1");
    EXPECT_EQ(numbers(), std::vector<int>{120016});

    set("K5_probe_control__gizmos", "4 9");
    EXPECT_EQ(SharedImplementation(descriptor("gizmos")).probeControl[1], 9);
    set("K5_probe_control__gizmos", "none");
    // A text without numbers leaves the second field at 0. A fresh implementation is built for
    // each value, so nothing carries over from the "4 9" before.
    EXPECT_EQ(SharedImplementation(descriptor("gizmos")).probeControl[1], 0);
}

TEST_F(BrokerAdministration, HostAndProtocolChangesAreStored) {
    SharedImplementation imp(descriptor("movers"));
    EXPECT_EQ(imp.setHost("new.host"), 0);
    EXPECT_EQ(imp.setProtocol("tcp"), 0);
    EXPECT_EQ(value("K5_imphost__movers"), "new.host");
    EXPECT_EQ(value("K5_protocol__movers"), "tcp");
    EXPECT_EQ(SharedImplementation(descriptor("movers")).host(), "new.host");
}

// Policies 0 and 3 give a shared implementation, 1 an object one and 4 the broker's. Policies 2
// and 5 both give null, but only 2 posts a message, so a caller has to check the pointer and not
// the handler.
TEST_F(BrokerAdministration, PoliciesPickTheKind) {
    ORB_admin& admin = ORB_admin::instance();
    EXPECT_NE(dynamic_cast<SharedImplementation*>(admin.createImplementation(descriptor("a", 0))),
              nullptr);
    EXPECT_NE(dynamic_cast<ObjectImplementation*>(admin.createImplementation(descriptor("b", 1))),
              nullptr);
    EXPECT_NE(dynamic_cast<SharedImplementation*>(admin.createImplementation(descriptor("c", 3))),
              nullptr);
    EXPECT_NE(dynamic_cast<BrokerImplementation*>(admin.createImplementation(descriptor("d", 4))),
              nullptr);
    EXPECT_EQ(handler.count(), 0);
    EXPECT_EQ(admin.createImplementation(descriptor("e", 2)), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{120012});
    handler.clear();
    EXPECT_EQ(admin.createImplementation(descriptor("f", 5)), nullptr);
    EXPECT_EQ(handler.count(), 0);
    // The last one made for the id is the one the table holds.
    EXPECT_EQ(admin.knownImplementation(0x00070001)->name, "d");
    // The first drop empties the entry and the second finds none, returning -1 with two messages.
    // The list starts after the clear above, so 120012 is not in it.
    EXPECT_EQ(admin.dropImplementation(0x00070001), 0);
    EXPECT_EQ(admin.dropImplementation(0x00070001), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{120070, 120033}));
}

TEST_F(BrokerAdministration, ImplementationDefinitionsGoThroughTheAdministration) {
    ORB_admin::instance().createImplementation(descriptor("defined"));
    // The numbers 7 and 1 are the two halves of the id 0x00070001.
    auto def = ImplementationDef::byNumber(7, 1);
    ASSERT_TRUE(def.has_value());
    EXPECT_EQ(def->name(), "defined");
    EXPECT_EQ(def->setLinger(9), 0);
    EXPECT_EQ(def->linger(), 9);
    // Looking the definition up with a protocol changes the implementation behind it, so the older
    // definition shows "tcp" as well.
    auto switched = ImplementationDef::lookup(0x00070001, "tcp");
    ASSERT_TRUE(switched.has_value());
    EXPECT_EQ(def->protocol(), "tcp");
    // Replaced implementations are found anew.
    ORB_admin::instance().createImplementation(descriptor("redefined"));
    EXPECT_EQ(def->name(), "redefined");
    EXPECT_EQ(handler.count(), 0);
    // Without a broker an unknown id is no definition.
    EXPECT_FALSE(ImplementationDef::lookup(0x00080001).has_value());
    EXPECT_EQ(numbers(), (std::vector<int>{120071, 120033}));
}

// --- The broker's port and connections ------------------------------------------

TEST_F(BrokerAdministration, TheBrokerPortForTheHostBeatsThePlainOne) {
    set("K5_brokerport", "4711");
    // The entry for the host is preferred as soon as it exists, and other hosts go on using the
    // plain one. Each look-up reads the configuration anew.
    EXPECT_EQ(lookupBrokerPort("localhost", "udp"), 4711);
    set("K5_brokerport__localhost", "4712");
    EXPECT_EQ(lookupBrokerPort("localhost", "udp"), 4712);
    EXPECT_EQ(lookupBrokerPort("otherhost", "udp"), 4711);
}

TEST_F(BrokerAdministration, WithoutABrokerPortTheFirstRequestFailsAndLaterOnesFindNothing) {
    // Binding succeeds although no port is configured; the gap shows only when the first request
    // needs a connection.
    ASSERT_EQ(ORB_admin::instance().bindBroker(), 0);
    ImpDescriptor unknown;
    Broker broker = ORB_admin::instance().broker();
    ASSERT_FALSE(broker.isNil());
    EXPECT_EQ(broker->getImpById(0x00090001, unknown), -1);
    std::vector<int> first = numbers();
    // Only the first two messages are fixed, the cause before the failed call; more may follow
    // them.
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0], 120041);
    EXPECT_EQ(handler[0]->severity(), FATAL);
    EXPECT_EQ(first[1], 120020);
    // The failure is kept for the host: no second attempt, so no 120041.
    handler.clear();
    // The mark is set after the first failure and before the second request, so postedSince looks
    // only at what the repeat adds.
    const MessageMark second;
    EXPECT_EQ(broker->getImpById(0x00090001, unknown), -1);
    EXPECT_EQ(numbers()[0], 120020);
    EXPECT_FALSE(second.postedSince(120041));
}

TEST_F(BrokerAdministration, AnUpperCaseProtocolGivesNoConnectionAndNoMessage) {
    set("K5_brokerport", "4711");
    set("K5_protocol__cv_broker", "TCP");
    ASSERT_EQ(ORB_admin::instance().bindBroker(), 0);
    // The high word of an implementation's place in the table is not spelled out here: the
    // broker's own identifier supplies the key in its user1 field.
    Implementation* imp = ORB_admin::instance().knownImplementation(ORB_admin::brokerId().user1);
    ASSERT_NE(imp, nullptr);
    // The protocol is kept as written and compared with regard to case, so "TCP" matches no known
    // kind. Callers of connect have to expect null without any message.
    EXPECT_EQ(imp->protocol(), "TCP");
    EXPECT_EQ(imp->connect(ORB_admin::brokerId(), 2, String()), nullptr);
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(BrokerAdministration, TheBrokersConnectionsAreKeptPerHost) {
    set("K5_brokerport", "4711");
    ASSERT_EQ(ORB_admin::instance().bindBroker(), 0);
    auto* imp = dynamic_cast<BrokerImplementation*>(
        ORB_admin::instance().knownImplementation(ORB_admin::brokerId().user1));
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->host(), "localhost");
    // An empty host stands for the implementation's own, localhost. Asking again with another
    // second argument still gives the same connection.
    ServerConnection* local = imp->getConnection(ORB_admin::brokerId(), 2, String());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(imp->getConnection(ORB_admin::brokerId(), 3, String()), local);
    ServerConnection* other = imp->getConnection(ORB_admin::brokerId(), 4, "127.0.0.1");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, local);
    EXPECT_EQ(imp->connections().count(), 2u);
    // A lost connection leaves the cache with its entry.
    delete other;
    // Deleting the connection also takes it out of the implementation's cache, so no entry is left
    // pointing at freed memory.
    EXPECT_EQ(imp->connections().count(), 1u);
    EXPECT_EQ(handler.count(), 0);
}

// --- Start-up ---------------------------------------------------------------------

TEST(CommandLineText, QuotesWordsWithABlankOnly) {
    // Only a blank brings quotes: the quotation mark inside the third word is neither escaped nor
    // a reason to quote. The count rules how many words are read, so 0 gives an empty text even
    // though the array is filled.
    char w0[] = "zidirid", w1[] = "my script.tcl", w2[] = "say\"hi", w3[] = "--", w4[] = "a b";
    char* words[] = {w0, w1, w2, w3, w4, nullptr};
    EXPECT_EQ(commandLineText(5, words), "zidirid \"my script.tcl\" say\"hi -- \"a b\"");
    EXPECT_EQ(commandLineText(0, words), "");
}

TEST_F(BrokerAdministration, ASecondOpenDoesNothingAgain) {
    set("K5_brokerport", "4711");
    char w0[] = "/usr/bin/zidirid", w1[] = "-K5_first_option=1", w2[] = "script.tcl";
    char* words[] = {w0, w1, w2, nullptr};
    int count = 3;
    // Opening takes the "-K5_" options out of the caller's list and lowers the count, here from 3
    // to 2, with "script.tcl" moving up to index 1. The words kept for orbArguments are the full
    // list as given, with a null pointer after the last one.
    ASSERT_EQ(orbOpen(count, words), 0);
    EXPECT_TRUE(orbIsOpen());
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(words[1]), "script.tcl");
    EXPECT_EQ(value("K5_first_option"), "1");
    ASSERT_EQ(orbArgumentCount(), 3);
    EXPECT_EQ(std::string(orbArguments()[1]), "-K5_first_option=1");
    EXPECT_EQ(orbArguments()[3], nullptr);
    Broker_proxy* bound = ORB_admin::instance().broker().proxy();
    ASSERT_NE(bound, nullptr);

    // The second list has to come back untouched, option included, because the call returns 0
    // before it reads any of it. The broker's proxy and the kept arguments stay those of the first
    // opening.
    char v0[] = "zidirid", v1[] = "-K5_second_option=2";
    char* again[] = {v0, v1, nullptr};
    int againCount = 2;
    EXPECT_EQ(orbOpen(againCount, again), 0);
    EXPECT_EQ(againCount, 2);
    EXPECT_EQ(value("K5_second_option"), "<unset>");
    EXPECT_EQ(ORB_admin::instance().broker().proxy(), bound);
    EXPECT_EQ(orbArgumentCount(), 3);

    // Closing drops the kept arguments, so orbArguments gives null afterwards. TearDown closes
    // once more, which has to do no harm.
    orbClose();
    EXPECT_FALSE(orbIsOpen());
    EXPECT_EQ(orbArguments(), nullptr);
}

// --- Generated interfaces --------------------------------------------------------

TEST_F(BrokerAdministration, HandlesNarrowAlongTheirBases) {
    set("K5_brokerport", "4711");
    ASSERT_EQ(ORB_admin::instance().bindBroker(), 0);
    Broker broker = ORB_admin::instance().broker();
    ORB_object reference(broker.proxy());
    HeartBeatReceiver receiver(reference);
    // The handles have different proxy types, so both pointers are brought to ORB_proxy before
    // they are compared. A handle for a base of Broker accepts the reference and shares its proxy;
    // BrokerImplem is not on that chain and becomes nil.
    EXPECT_EQ(static_cast<ORB_proxy*>(receiver.proxy()), static_cast<ORB_proxy*>(broker.proxy()));
    EXPECT_TRUE(BrokerImplem(reference).isNil());
    EXPECT_TRUE(Broker(ORB_object()).isNil());
    // One proxy per identifier, whichever handle asks.
    ORBProcess process(ORB_admin::brokerId());
    EXPECT_EQ(static_cast<ORB_proxy*>(process.proxy()), static_cast<ORB_proxy*>(broker.proxy()));
    // The counts are those of each class by itself: Broker has 12 although its base
    // BrokerImplemServer has 15.
    EXPECT_EQ(Broker_proxy::descriptor.operationCount, 12);
    EXPECT_STREQ(Broker_proxy::descriptor.operations[0].signature, "_packObject()");
    EXPECT_EQ(BrokerImplemServer_proxy::descriptor.operationCount, 15);
    EXPECT_EQ(HeartBeatReceiver_proxy::descriptor.operationCount, 4);
    EXPECT_EQ(ORBProcess_proxy::descriptor.operationCount, 4);
}

TEST_F(BrokerAdministration, ObjectHoldersRefuseANilHandleWhenTold) {
    ORBProcess nil;
    struct Case {
        const char* name;
        int checkNil;
        const char* posted;
    };
    // With the check on, a nil handle is refused and the message carries the argument's name, or
    // "?" if it has none. With the check off it is written like any other.
    for (Case c : {Case{"client", 1, "client"}, Case{nullptr, 1, "?"}, Case{"other", 0, nullptr}}) {
        handler.clear();
        ORB_ObjArg<ORBProcess> holder(1, c.name, c.checkNil);
        // The holder gets only the address, so the handle has to live as long as the holder is
        // used.
        holder.value = &nil;
        DatagramStream out(64, XdrEngine::Encode);
        holder.marshal(out);
        if (c.posted) {
            EXPECT_TRUE(out.failed());
            ASSERT_EQ(numbers(), std::vector<int>{120039});
            EXPECT_NE(textOf(0).find(c.posted), std::string::npos);
            // The refusal comes before the first byte, so no half-written argument is left in the
            // stream.
            EXPECT_TRUE(out.written().empty());
        } else {
            EXPECT_FALSE(out.failed());
            EXPECT_EQ(handler.count(), 0);
            // The nil identifier: counter, host, time, empty class, two words.
            EXPECT_EQ(out.written(), words({0, 0, 0, 0, 0, 0}));
        }
    }
}

// An image of the given section tags, each its own record without fields.
void writeTags(PackedObject& image, std::initializer_list<const char*> tags) {
    for (const char* tag : tags) {
        // The record is closed after each tag, so that a reader can pass over a section it does
        // not know.
        image.writeSectionTag(tag);
        image.endRecord();
    }
}

void moveImage(PackedObject& from, PackedObject& to) {
    // Hands over the bytes as one fragment, from an image that was written to one that is read.
    // The count is taken from the source, since the data may contain zero bytes.
    to.writeFragment(from.unreadBytes(), static_cast<int>(from.unreadCount()));
}

TEST_F(BrokerAdministration, ImagesAreTheSectionTagsOfTheChain) {
    // No broker is bound here: packing and unpacking work on the image alone and need no request.
    Broker broker(OBID(String("Broker"), 0x00090001, 0));
    PackedObject out(0);
    broker->pack(out);
    PackedObject expected(0);
    // The base comes first and the class itself last, and unpacking expects the same order.
    writeTags(expected, {"ORBProcess", "HeartBeatReceiver", "BrokerImplemServer", "Broker"});
    EXPECT_EQ(std::string(out.unreadBytes(), out.unreadCount()),
              std::string(expected.unreadBytes(), expected.unreadCount()));

    PackedObject in(1);
    moveImage(out, in);
    broker->unpack(in);
    EXPECT_FALSE(in.failed());

    // Sections of unknown classes are passed over; a missing one fails.
    PackedObject extra(0), gap(0);
    writeTags(extra, {"ORBProcess", "Other", "HeartBeatReceiver", "BrokerImplemServer", "Broker"});
    writeTags(gap, {"ORBProcess", "BrokerImplemServer", "Broker"});
    PackedObject extraIn(1), gapIn(1);
    moveImage(extra, extraIn);
    moveImage(gap, gapIn);
    broker->unpack(extraIn);
    EXPECT_FALSE(extraIn.failed());
    EXPECT_EQ(handler.count(), 0);
    // HeartBeatReceiver is left out, so its section is looked for and not found although two known
    // ones follow. The handler was still empty after the image with the additional section, so the
    // one message belongs to this image.
    broker->unpack(gapIn);
    EXPECT_TRUE(gapIn.failed());
    // One message for the image, not one per section after the gap.
    EXPECT_EQ(numbers(), std::vector<int>{120026});
    EXPECT_NE(textOf(0).find("HeartBeatReceiver"), std::string::npos);
}

TEST_F(BrokerAdministration, TheBrokerIsAskedOncePerImplementationId) {
    startBroker();
    ORB_admin& admin = ORB_admin::instance();
    Implementation* first = admin.implementation(0x00070001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "fixtures");
    EXPECT_NE(dynamic_cast<SharedImplementation*>(first), nullptr);
    // The second look-up is answered from the table, which is why the peer has logged operation 2
    // only once. Its argument is the id as four bytes, highest first.
    EXPECT_EQ(admin.implementation(0x00070001), first);
    EXPECT_EQ(callsOf("Broker", 2).size(), 1u);
    EXPECT_EQ(callsOf("Broker", 2)[0].text("args_hex"), "00070001");
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(BrokerAdministration, ImplementationsByNameAskEveryTimeAndFollowAPolicyChange) {
    startBroker();
    ORB_admin& admin = ORB_admin::instance();
    // The table starts with an unshared implementation, while the broker reports policy 0 for the
    // same name and id. The answer replaces it with a shared one, so the old pointer is not used
    // again after the look-up.
    Implementation* old = admin.createImplementation(descriptor("fixtures", unsharedPolicy));
    ASSERT_NE(old, nullptr);
    Implementation* now = admin.implementationNamed("fixtures");
    ASSERT_NE(now, nullptr);
    EXPECT_NE(dynamic_cast<SharedImplementation*>(now), nullptr);
    EXPECT_EQ(admin.knownImplementation(0x00070001), now);
    EXPECT_EQ(admin.implementationNamed("fixtures"), now);
    // Unlike the look-up by id, one by name goes to the broker each time, even if the answer leads
    // to the implementation already known.
    EXPECT_EQ(callsOf("Broker", 3).size(), 2u);
    EXPECT_EQ(handler.count(), 0);

    EXPECT_EQ(admin.implementationNamed("nobody"), nullptr);
    EXPECT_EQ(numbers(), (std::vector<int>{120072, 120033}));
}

// What the tables know of an id is asked for by every image read: each
// change of the tables must show in the next answer.
TEST_F(BrokerAdministration, WhatIsKnownOfAnIdFollowsEveryChangeOfTheTables) {
    startBroker();
    ORB_admin& admin = ORB_admin::instance();
    const uint32_t id = 0x00070001;
    // Asks the table on every call and returns the name as a copy, because the implementation
    // behind it may be replaced by the next step.
    const auto knownName = [&]() -> std::string {
        Implementation* known = admin.knownImplementation(id);
        return known == nullptr ? "none" : known->name.chars();
    };
    EXPECT_EQ(knownName(), "none");
    admin.createImplementation(descriptor("first", unsharedPolicy));
    EXPECT_EQ(knownName(), "first");
    admin.createImplementation(descriptor("second", unsharedPolicy));
    EXPECT_EQ(knownName(), "second");
    admin.createImplementation(descriptor("fixtures", unsharedPolicy));
    EXPECT_EQ(knownName(), "fixtures");
    // The broker gives the name another policy: the one known is replaced.
    Implementation* named = admin.implementationNamed("fixtures");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(admin.knownImplementation(id), named);
    EXPECT_NE(dynamic_cast<SharedImplementation*>(admin.knownImplementation(id)), nullptr);
    EXPECT_EQ(admin.dropImplementation(id), 0);
    EXPECT_EQ(knownName(), "none");
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(BrokerAdministration, AnUnknownImplementationFailsTheCallWithItsPreset) {
    startBroker();
    ORBProcess process(OBID(String("ORBProcess"), 0x00630001, 0));
    // The handle is not nil although nobody knows implementation 0x0063; the identifier is
    // resolved only when a call is made.
    ASSERT_FALSE(process.isNil());
    EXPECT_EQ(process->host(), "");
    EXPECT_EQ(process->pid(), -1);
    std::vector<int> got = numbers();
    // The second call may add messages of its own, so only the first four are compared. They run
    // from the look-up that found nothing to the call that failed; the results are the presets, an
    // empty text and -1.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 4),
              (std::vector<int>{120071, 120033, 120020, 120048}));
}

// A broker that does not answer is not said to know nothing: the look-ups
// by name and by id say that no answer came.
TEST_F(BrokerAdministration, ASilentBrokerIsNotSaidToKnowNothing) {
    startBroker("tcp", R"(, "default": {"action": "silence"})");
    // The look-ups would otherwise wait for a peer that stays silent, so the clock is sped up. The
    // setting is static and outlives the test, hence the old value is kept for the end.
    const int previous = OrbClock::setSpeedUp(1000);
    ORB_admin& admin = ORB_admin::instance();
    const struct {
        const char* name;
        bool byName;
        int said;
    } cases[] = {
        {"by name", true, 120136},
        {"by id", false, 120137},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        EXPECT_EQ(c.byName ? admin.implementationNamed("fixtures") : admin.implementation(0x00630001), nullptr);
        // The closing pair tells the two look-ups apart: 120136 by name and 120137 by id, each
        // followed by 120033. The 120014 of the silent peer may stand anywhere in the list, so it
        // is searched for.
        const std::vector<int> got = numbers();
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(std::vector<int>(got.end() - 2, got.end()), (std::vector<int>{c.said, 120033}));
        EXPECT_NE(std::find(got.begin(), got.end(), 120014), got.end()) << testing::PrintToString(got);
    }
    OrbClock::setSpeedUp(previous);
}

TEST_F(BrokerAdministration, ReportServerExitIsOneRecordWithoutAReply) {
    startBroker("tcp", R"(, "default": {"action": "silence"})");
    Broker broker = ORB_admin::instance().broker();
    broker->reportServerExit(3);
    // The peer stays silent, so a call that waited for a reply would have posted a failure by now.
    EXPECT_EQ(handler.count(), 0);
    // Nothing comes back to show that the record has arrived, so the test waits for the peer to
    // log it.
    auto calls = peer->awaitCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text("interface"), "Broker");
    EXPECT_EQ(calls[0].number("op"), 9);
    // One last fragment of four bytes: the int 3.
    EXPECT_EQ(calls[0].text("args_fragments"), "4*");
    EXPECT_EQ(calls[0].text("args_hex"), "00000003");
}

TEST_F(BrokerAdministration, ABaseOperationOnTheBrokerGoesOutUnderTheBase) {
    startBroker();
    Broker broker = ORB_admin::instance().broker();
    BrokerImplemServer server(ORB_object(broker.proxy()));
    ASSERT_FALSE(server.isNil());
    // The operation number counts within the interface that declares it, so the request has to
    // name BrokerImplemServer and not Broker, although the proxy is the broker's.
    server->name();
    auto calls = callsOf("BrokerImplemServer", 2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text("transport"), "udp");
    // One request in all: making the base handle from the broker's proxy sent nothing.
    EXPECT_EQ(peer->calls().size(), 1u);
}

TEST_F(BrokerAdministration, SharedImplementationsKeepOneConnectionUntilItIsLost) {
    startBroker("udp");
    Implementation* imp = ORB_admin::instance().implementation(0x00070001);
    ASSERT_NE(imp, nullptr);
    // Two separate identifier objects with equal content, so the shared connection cannot depend
    // on which object asks.
    OBID a(String("ORBProcess"), 0x00070001, 0), b(String("ORBProcess"), 0x00070001, 0);
    ServerConnection* first = imp->getConnection(a, 1, String());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(imp->getConnection(b, 1, String()), first);
    // Operation 4 goes to the broker when a connection is made, so its count shows how many were
    // set up.
    EXPECT_EQ(callsOf("Broker", 4).size(), 1u);
    delete first;
    // The deleted connection has cleared the implementation's pointer itself. The next request
    // therefore builds a new one and asks the broker again, which brings the count to 2.
    EXPECT_EQ(static_cast<SharedImplementation*>(imp)->connection(), nullptr);
    ServerConnection* second = imp->getConnection(b, 1, String());
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(callsOf("Broker", 4).size(), 2u);
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(BrokerAdministration, TheFirstEndToEndCall) {
    startBroker("tcp", R"(, "host_text": "fixture.host")");
    ORBProcess process(OBID(String("ORBProcess"), 0x00070001, 0));
    ASSERT_FALSE(process.isNil());
    EXPECT_EQ(process->host(), "fixture.host");
    EXPECT_EQ(handler.count(), 0);
    // The first exchange over TCP asks the broker for its administration
    // proxy, which the peer does not have.
    auto calls = peer->calls();
    // The order shows the path of a first call: the implementation is looked up by id, then
    // operation 4 asks for the address, both over UDP, and then the call itself goes out over TCP.
    // The fourth entry is the request for the administration proxy, which posts no message when it
    // finds none.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].text("transport"), "udp");
    EXPECT_EQ(calls[0].text("interface"), "Broker");
    EXPECT_EQ(calls[0].number("op"), 2);
    EXPECT_EQ(calls[1].text("transport"), "udp");
    EXPECT_EQ(calls[1].text("interface"), "Broker");
    EXPECT_EQ(calls[1].number("op"), 4);
    EXPECT_EQ(calls[2].text("transport"), "tcp");
    EXPECT_EQ(calls[2].text("interface"), "ORBProcess");
    EXPECT_EQ(calls[2].number("op"), 1);
    EXPECT_EQ(calls[3].text("interface"), "Broker");
    EXPECT_EQ(calls[3].number("op"), 1);
}

} // namespace
