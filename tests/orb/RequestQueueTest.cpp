// The request queue over real connections to the Python peer: what a refused
// request sends, released identifiers, object deltas and cache resets, and
// the list operations the queue does not provide.
#include "tests/orb/TransportTestSupport.h"

#include "orb/ORB_object.h"
#include "orb/ORB_proxy.h"
#include "orb/PendingRequest.h"

namespace {

// Sends calls through the broker's queue over tcp and udp and compares return codes, messages and
// proxy states with what the peer logged. The scenario's "calls" entries answer the first calls in
// turn, and "default" answers those after them. Proxies are found by identifier, so a reply or a
// lost connection can change the state of a proxy that the test holds but never calls. A loop over
// protocols calls fresh() before each start. Tests that build their own arguments lend them
// pointers to local variables and take these back before the end.
class RequestQueueTest : public PeerTest {
protected:
    // The peer's JSON form of a test identifier.
    static std::string idJson(uint32_t counter) {
        // Has to equal object(counter) in every field, or a delta would miss the proxy it is meant
        // for. The numbers are decimal because JSON has no hex: host is 0x7F000001 and user1 is
        // 0x00070001.
        return R"({"class": "Fixture", "counter": )" + std::to_string(counter) +
               R"(, "host": 2130706433, "time": 1000, "user1": 458753, "user2": 0})";
    }
};

// Refuses in prepare(), the step the queue must pass before it may send.
class RefusingRequest : public ORB_Request {
public:
    using ORB_Request::ORB_Request;
    int prepare() override { return -1; }
};

TEST_F(RequestQueueTest, ARefusedRequestSendsNothing) {
    start("tcp", R"({})");
    int value = 1, result = 0;
    ORB_IntArg out(2), in(1);
    out.value = &result;
    in.value = &value;
    // The array of arguments ends with a null pointer.
    ORB_AbstractArgument* holders[] = {&out, &in, nullptr};
    ORB_Args args(holders, 0);
    const OBID target = object();
    RefusingRequest request(target, fixtureInterface, 1, args);
    // The queue answers 1 for a refusal, as distinct from its -1 for a failure; invoke() below
    // turns it into -1 and messages.
    EXPECT_EQ(ORB_admin::instance().requestQueue().send(request, 0), 1);
    EXPECT_EQ(imp->connectionsMade, 0);
    EXPECT_EQ(request.invoke(), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{120056, 120048}));
    // Takes back the pointers to the locals before the argument holders are destroyed.
    out.value = in.value = nullptr;
    // A call after it is the first thing the peer sees.
    ASSERT_EQ(callAdd(object(), 1), 0);
    EXPECT_EQ(peer->awaitCalls(1).size(), 1u);
    // One accept in total proves that neither refused attempt opened a connection.
    EXPECT_EQ(peer->count("accept"), 1);
}

TEST_F(RequestQueueTest, AReleasedProxyIsReportedOnceWithTheNextCall) {
    for (const char* protocol : {"tcp", "udp"}) {
        SCOPED_TRACE(protocol);
        fresh();
        start(protocol, R"({})");
        // This call makes the connection that watch() needs below.
        ASSERT_EQ(callAdd(object(), 1), 0);
        {
            // The inner block drops the reference before the second call. The release has no
            // message of its own: it travels in the header of the next call, and the third call
            // shows that it is not repeated.
            ORB_object watched(object(9));
            ASSERT_FALSE(watched.isNil());
            ASSERT_EQ(imp->connection()->watch(watched), 0);
        }
        ASSERT_EQ(callAdd(object(), 2), 0);
        ASSERT_EQ(callAdd(object(), 3), 0);
        const auto calls = peer->awaitCalls(3);
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].text("released"), "");
        EXPECT_EQ(calls[1].text("released"), "Fixture/9/0");
        EXPECT_EQ(calls[2].text("released"), "");
    }
}

TEST_F(RequestQueueTest, AnObjectDestroyedByAReplyIsNotCalledAgain) {
    // Kind 4 in a delta means destroyed. The first reply names object 3, although the call went to
    // another object.
    start("tcp", R"({"calls": [{"deltas": [[)" + idJson(3) + R"(, 4]]}], "default": {}})");
    // Held across the call so that the proxy exists when the delta arrives and its state can be
    // read afterwards.
    ORB_object held(object(3));
    ASSERT_EQ(callAdd(object(), 1), 0);
    EXPECT_EQ(held.proxy()->state(), ORB_proxy::destroyed);
    // A new reference with the same identifier meets the same destroyed state and fails before
    // anything is sent.
    EXPECT_EQ(callAdd(object(3), 1), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{120064, 120015, 120020, 120048}));
    EXPECT_EQ(peer->calls().size(), 1u) << "nothing was sent for the destroyed object";
}

TEST_F(RequestQueueTest, ACacheResetOverAStreamMarksEveryProxyStale) {
    const std::string scenario =
        R"({"default": {"reset": 1, "deltas": [[)" + idJson(5) + R"(, 4]]}})";
    // The reply holds both a reset and a delta that destroys object 5. Over tcp the reset wins and
    // even the named proxy ends as notLoaded; over udp the reset has no effect on the proxies and
    // the delta applies alone.
    struct Case {
        const char* protocol;
        int fourth; // the state of the untouched proxy afterwards
        int fifth;  // the state of the proxy the delta names
    } cases[] = {{"tcp", ORB_proxy::notLoaded, ORB_proxy::notLoaded},
                 {"udp", ORB_proxy::loaded, ORB_proxy::destroyed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        fresh();
        start(c.protocol, scenario);
        ORB_object fourth(object(4)), fifth(object(5));
        // Both start as loaded, so that a change to either one can be seen.
        fourth.proxy()->setState(ORB_proxy::loaded);
        fifth.proxy()->setState(ORB_proxy::loaded);
        ASSERT_EQ(callAdd(object(), 1), 0);
        EXPECT_EQ(fourth.proxy()->state(), c.fourth);
        EXPECT_EQ(fifth.proxy()->state(), c.fifth);
    }
}

TEST_F(RequestQueueTest, DroppingAConnectionLeavesItsProxiesStale) {
    // The first call is answered, the second meets a close, and its repeat falls to the default
    // answer.
    start("tcp", R"({"calls": [{}, {"action": "close"}], "default": {}})");
    ORB_object watched(object(8));
    ASSERT_EQ(callAdd(object(), 1), 0);
    watched.proxy()->setState(ORB_proxy::loaded);
    // Ties the proxy to the present connection, so that losing it concerns this proxy.
    ASSERT_EQ(imp->connection()->watch(watched), 0);
    // The second call loses the connection and succeeds on a new one.
    int sum = 0;
    ASSERT_EQ(callAdd(object(), 4, &sum), 0);
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(imp->connectionsMade, 2);
    EXPECT_EQ(watched.proxy()->state(), ORB_proxy::notLoaded);
    EXPECT_EQ(handler.count(), 0) << "the failed attempt's messages went with it";
}

// All three entry points answer -1 and post an INTERNAL message, and none of them reaches the
// peer.
TEST_F(RequestQueueTest, TheListOperationsAreNotProvided) {
    start("tcp", R"({})");
    int value = 1;
    ORB_IntArg in(1);
    in.value = &value;
    ORB_AbstractArgument* holders[] = {&in, nullptr};
    ORB_Args args(holders, 0);
    const OBID target = object();
    ORB_Request request(target, fixtureInterface, 1, args);
    RequestQueue& queue = ORB_admin::instance().requestQueue();
    EXPECT_EQ(queue.sendOnly(request, 0), -1);
    EXPECT_EQ(queue.awaitReply(request), -1);
    EXPECT_EQ(queue.cancel(request), -1);
    EXPECT_EQ(posted(),
              (std::vector<Posted>{{INTERNAL, 120017}, {INTERNAL, 120017}, {INTERNAL, 120017}}));
    EXPECT_NE(textOf(0).find("requestque"), std::string::npos) << textOf(0);
    in.value = nullptr;
    EXPECT_EQ(peer->calls().size(), 0u);
}

TEST_F(RequestQueueTest, AOneWayCallReturnsOnceSent) {
    for (const char* protocol : {"tcp", "udp"}) {
        SCOPED_TRACE(protocol);
        fresh();
        // The peer never answers here, so a result of 0 shows that the call did not depend on a
        // reply.
        start(protocol, R"({"default": {"action": "silence"}})");
        int value = 1;
        ORB_IntArg in(1);
        in.value = &value;
        ORB_AbstractArgument* holders[] = {&in, nullptr};
        ORB_Args args(holders, 0);
        const OBID target = object();
        ORB_Request request(target, fixtureInterface, 1, args);
        EXPECT_EQ(request.invoke(PendingRequest::oneWay), 0);
        // invoke() can return before the peer has read the call, hence the wait.
        EXPECT_EQ(peer->awaitCalls(1).size(), 1u);
        in.value = nullptr;
    }
}

} // namespace
