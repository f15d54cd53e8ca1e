// The call path: requests sent over an in-process connection, so that call
// records are encoded and replies decoded as on the network.
#include "tests/orb/BrokerTestSupport.h"

#include <cstdlib>
#include <set>

#include "orb/FileRequest.h"
#include "orb/ImageRequest.h"
#include "orb/NameServiceRequest.h"
#include "orb/ORB_Arg.h"
#include "orb/ORB_Args.h"
#include "orb/ORB_HostSpecificRequest.h"
#include "orb/ORB_Request.h"
#include "orb/PendingRequest.h"
#include "orb/ProbeRequest.h"
#include "orb/RequestQueue.h"
#include "orb/Subscriber.h"

namespace {

using CallPath = BrokerTest;

// A stub of "spin(int turns)" (position 1 of Widget): int result, int in.
struct SpinCall {
    // The -1 is a mark: invoke() returns this field, so a test that still sees -1 knows that no
    // reply value was decoded into it.
    int result = -1;
    int turns = 3;
    ORB_IntArg resultArg{ORB_AbstractArgument::out};
    ORB_IntArg turnsArg{ORB_AbstractArgument::in};
    // The result holder comes first, then the in-argument, and a null pointer ends the list. The
    // pointers lead to this object's own members, so a copy of a SpinCall would still read and
    // write the members of the original.
    ORB_AbstractArgument* holders[3] = {&resultArg, &turnsArg, nullptr};
    ORB_Args args{holders, 0};

    SpinCall() {
        resultArg.value = &result;
        turnsArg.value = &turns;
    }
    // Hands back the decoded result, not the status of the request. After a failed call the
    // previous value is still there, so a second use of the same SpinCall needs result set back to
    // -1 first.
    int invoke(const OBID& target, unsigned flags = 0) {
        ORB_Request request(target, widgetInterface, 1, args);
        request.invoke(flags);
        return result;
    }
};

// The call record of a spin call: the target, index 1, "Widget" and the
// argument record holding the turns.
Bytes spinBody(const OBID& target, uint32_t turns) {
    // The first 1 is the request kind, the 1 after the target is the operation index. The
    // arguments are a record wrapped in an opaque: for 3 turns the words 8, 0x80000004 and 3, that
    // is the opaque's length, the record header and the value.
    return words({1}) + xdrId(target) + words({1}) + xdrString("Widget") +
           xdrOpaque(record(words({turns})));
}

// With nothing released the head is 56 bytes: four words (16), the credential body (28), a null
// verifier of flavour 0 and length 0 (8) and the end of the release list (4). In that list a 1
// announces an identifier and a 0 ends it.
Bytes callHead(uint32_t id, const Bytes& released = words({0})) {
    return words({101, id, 0x204F5242, 28}) + fixedCredentialBody() + words({0, 0}) + released;
}

TEST_F(CallPath, TheCallRecordByteForByte) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(words({5}))));
    server.then(answerOk(resultBytes(words({6}))));
    OBID target = makeId("Widget", 1);

    SpinCall first;
    EXPECT_EQ(first.invoke(target), 5);
    ASSERT_EQ(server.calls.size(), 1u);
    // The expected id is taken from the record itself, because the count runs on through the whole
    // process and depends on the tests that ran before.
    uint32_t id = callId(server.calls[0]);
    Bytes expected = callHead(id) + spinBody(target, 3);
    EXPECT_EQ(server.calls[0], record(expected));

    // Without in-arguments the argument bytes are an empty record; the ids
    // count up by one per attempt.
    ORB_Args none{nullptr, 0};
    ORB_Request name(target, widgetInterface, 2, none);
    EXPECT_EQ(name.invoke(), 0);
    ASSERT_EQ(server.calls.size(), 2u);
    // An empty record is still a header: 0x80000000 marks a last fragment of 0 bytes, and the
    // opaque around it has length 4.
    Bytes second = callHead(id + 1) + words({1}) + xdrId(target) + words({2}) +
                   xdrString("Widget") + words({0x00000004, 0x80000000});
    EXPECT_EQ(server.calls[1], record(second));
    EXPECT_TRUE(posted().empty());
}

TEST_F(CallPath, TheFirstRequestOfAProcessIsNumberOne) {
    // The threadsafe style runs the test in a new process of its own.
    std::string style = GTEST_FLAG_GET(death_test_style);
    // The style is a setting of the whole test program, so the old value is kept and put back
    // after the check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Ids are given out when a PendingRequest is constructed, so nothing has to be sent. The child
    // process can report only through its exit code: 0 stands for the ids 1 and 2.
    EXPECT_EXIT(
        {
            ORB_Args none(nullptr, 0);
            ORB_Request request(nilOBID(), widgetInterface, 0, none);
            PendingRequest first(request, nullptr, 0);
            PendingRequest second(request, nullptr, 0);
            std::_Exit(first.id == 1 && second.id == 2 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Four retries after the first send make five sends at most, the number that the test of rejected
// calls counts at the server. Allowing a retry also sets the flag that asks for a new credential.
TEST_F(CallPath, RetriesAreAllowedFourTimes) {
    ORB_Args none{nullptr, 0};
    ProbeRequest probe(nullptr, 0, none);
    PendingRequest pending(probe, nullptr, 0);
    std::vector<int> answers;
    for (int i = 0; i < 5; ++i)
        answers.push_back(pending.allowRetry());
    EXPECT_EQ(answers, (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_TRUE(pending.flags & PendingRequest::renewCredential);
}

TEST_F(CallPath, TheServersMessagesComeBackInOrder) {
    ScriptedServer server;
    serve(server);
    // A warning and a plain message do not fail the call: invoke() still gives 0 and the result is
    // decoded.
    server.then(
        answerOk(resultBytes(words({5})), {{WARNING, 4001, "first"}, {MESSAGE, 4002, "second"}}));
    SpinCall spin;
    OBID target = makeId("Widget", 1);
    ORB_Request request(target, widgetInterface, 1, spin.args);
    EXPECT_EQ(request.invoke(), 0);
    EXPECT_EQ(spin.result, 5);
    EXPECT_EQ(numbers(), (std::vector<int>{4001, 4002}));
    EXPECT_EQ(textOf(0), "first");
    // The messages have been handed on to the caller, in the order of the server's list, and none
    // stays behind in the request's own handler.
    EXPECT_EQ(request.handler().count(), 0);
}

TEST_F(CallPath, RepliesForOtherCallsAndNoticesArePassedOver) {
    ScriptedServer server;
    serve(server);
    // Five replies come before or with the one that counts: a notice, a reply numbered one too
    // low, two more notices (the last with id 0), then the reply with this call's id and its
    // message list. Only that reply may end the wait, so the result has to be 8.
    server.then([](const Bytes& call) {
        uint32_t id = callId(call);
        return record(infoReply(id, "one")) + record(acceptedReply(id - 1, 1)) +
               record(infoReply(id, "two")) + record(infoReply(0, "three")) +
               record(acceptedReply(id, 1, resultBytes(words({8})))) + record(messageList());
    });
    // Notices are printed with the implementation's name in front instead of being posted as
    // messages, so standard output is where they can be checked.
    testing::internal::CaptureStdout();
    SpinCall spin;
    EXPECT_EQ(spin.invoke(makeId("Widget", 1)), 8);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("widgets: one"), std::string::npos);
    EXPECT_NE(out.find("widgets: two"), std::string::npos);
    EXPECT_NE(out.find("widgets: three"), std::string::npos);
    EXPECT_TRUE(posted().empty());
}

// Every call made with a credential built at another time, so that renewals
// show in the records.
int credentialTime = 0;
// The counter is never set back, so each credential built in the test program gets a time that no
// earlier one had.
void countingCredential(AuthORB_parms& parms) {
    fixedCredential(parms);
    parms.time = ++credentialTime;
}

// A rejected call and an accepted one with status 0 are treated alike: each is sent again until
// the retries are used up, and then one message is posted for the whole call, not one per attempt.
TEST_F(CallPath, RejectedCallsAreSentFourTimesMoreWithRenewedCredentials) {
    const struct {
        const char* title;
        ScriptedServer::Answer answer;
        int message;
    } cases[] = {
        {"rejection, reason 3", answerRejected(1, 3), 120004},
        {"accepted with status 0",
         [](const Bytes& call) {
             return record(acceptedReply(callId(call), 0)) + record(messageList());
         },
         120028},
    };
    setCredentialSource(countingCredential);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts with a new admin object, because the scripted server of the case before
        // went out of scope at the end of the loop body and must not be reached through an old
        // connection.
        ORB_admin::destroyInstance();
        ORB_admin::instance().bindFactories();
        handler.clear();
        ScriptedServer server;
        serve(server);
        for (int i = 0; i < 5; ++i)
            server.then(c.answer);
        SpinCall spin;
        EXPECT_EQ(spin.invoke(makeId("Widget", 1)), -1);
        ASSERT_EQ(server.calls.size(), 5u);
        std::vector<uint32_t> ids;
        std::vector<uint32_t> times;
        for (const Bytes& call : server.calls) {
            ids.push_back(callId(call));
            // The words 101, id, flavour and length take up 16 bytes, so the word at offset 16 is
            // the first of the credential body, its time.
            times.push_back(wordAt(recordBody(call), 16));
        }
        // A resend keeps the id of the pending request, so five records share one id. Their five
        // different times show that the credential was built anew before each resend.
        EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), 1u);
        EXPECT_EQ(std::set<uint32_t>(times.begin(), times.end()).size(), 5u);
        EXPECT_EQ(numbers(), std::vector<int>{c.message});
    }
    setCredentialSource(fixedCredential);
}

TEST_F(CallPath, ARejectionThatIsAcceptedOnResendSucceeds) {
    ScriptedServer server;
    serve(server);
    // The rejection is used up by the first send and the acceptance answers the second. Since the
    // call succeeds in the end, the rejection leaves no message.
    server.then(answerRejected(1, 1));
    server.then(answerOk(resultBytes(words({4}))));
    SpinCall spin;
    EXPECT_EQ(spin.invoke(makeId("Widget", 1)), 4);
    EXPECT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(posted().empty());
}

TEST_F(CallPath, AShortCredentialReplacesTheFullOneOnItsConnectionOnly) {
    ScriptedServer server;
    ScriptedServer other;
    serve(server);
    serve(other, 0x00060001, "others");
    // The reply carries a verifier of flavour 2 with a 4-byte body. The connection keeps that body
    // as its credential for the calls that follow.
    server.then([](const Bytes& call) {
        return record(acceptedReply(callId(call), 1, resultBytes(words({1})), words({0}), 2,
                                    words({0x544F4B4E}))) +
               record(messageList());
    });
    server.then(answerOk(resultBytes(words({2}))));
    other.then(answerOk(resultBytes(words({3}))));
    SpinCall spin;
    spin.invoke(makeId("Widget", 1));
    spin.invoke(makeId("Widget", 1));
    // The implementation number 0x00060001 leads this call to the other server, over a connection
    // that has never received a short credential.
    spin.invoke(makeId("Widget", 2, 0x00060001));
    Bytes second = recordBody(server.calls[1]);
    // Bytes 8 to 20 of a call are the credential's flavour, length and body. Here they are 2, 4
    // and the four bytes from the verifier, in place of the 28-byte credential.
    EXPECT_EQ(Bytes(second.begin() + 8, second.begin() + 20), words({2, 4, 0x544F4B4E}));
    Bytes elsewhere = recordBody(other.calls[0]);
    EXPECT_EQ(Bytes(elsewhere.begin() + 8, elsewhere.begin() + 16), words({0x204F5242, 28}));
}

TEST_F(CallPath, AnUnknownVerifierKeepsResultsOutButReadsTheMessages) {
    ScriptedServer server;
    serve(server);
    // Flavour 7 is refused, so the 9 in the reply never reaches the result. The message list is a
    // record of its own after the reply and is still read, which is why 4005 follows 120007.
    server.then([](const Bytes& call) {
        return record(acceptedReply(callId(call), 1, resultBytes(words({9})), words({0}), 7)) +
               record(messageList({{ERROR, 4005, "server side"}}));
    });
    SpinCall spin;
    EXPECT_EQ(spin.invoke(makeId("Widget", 1)), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{120007, 4005}));
}

TEST_F(CallPath, UnreadableResultsFailInsideASuccessfulExchange) {
    ScriptedServer server;
    serve(server);
    // The result record is empty, so there is no int to decode. The exchange itself went well and
    // invoke() returns 0: a caller can't take 0 as proof that the out-arguments were set, and has
    // to look at the messages as well.
    server.then(answerOk(resultBytes({})));
    SpinCall spin;
    OBID target = makeId("Widget", 1);
    ORB_Request request(target, widgetInterface, 1, spin.args);
    EXPECT_EQ(request.invoke(), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{120018, 120048, 120036}));
}

TEST_F(CallPath, DeltasMarkProxiesBeforeTheResultsAreRead) {
    ScriptedServer server;
    serve(server);
    OBID changed = makeId("Widget", 2);
    OBID gone = makeId("Widget", 3);
    ORB_object changedRef(changed);
    ORB_object goneRef(gone);
    // The proxy has to be loaded beforehand, otherwise the step back to notLoaded would not show.
    changedRef.proxy()->setState(ORB_proxy::loaded);

    struct Watcher : Subscriber {
        void objectDestroyed(const ORB_object&) override { ++destroyed; }
        int destroyed = 0;
    } watcher;
    watcher.subscribe(goneRef);

    // In the list of deltas a 2 goes before the identifier of a changed object, a 3 before that of
    // a destroyed one, and a 4 ends the list. The changed proxy loses its loaded state, while the
    // destroyed one also notifies its subscribers.
    server.then(answerOk(resultBytes(words({1})), {},
                         words({2}) + xdrId(changed) + words({3}) + xdrId(gone) + words({4})));
    SpinCall spin;
    spin.invoke(makeId("Widget", 1));
    EXPECT_EQ(changedRef.proxy()->state(), ORB_proxy::notLoaded);
    EXPECT_EQ(goneRef.proxy()->state(), ORB_proxy::destroyed);
    EXPECT_EQ(watcher.destroyed, 1);

    // A call on the destroyed object is refused before anything is sent.
    handler.clear();
    // The first call left 1 here, so the mark is set again to show that the refused call writes
    // nothing.
    spin.result = -1;
    EXPECT_EQ(spin.invoke(gone), -1);
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(numbers(), (std::vector<int>{120064, 120015, 120020, 120048}));
}

TEST_F(CallPath, ACacheResetMarksEverythingStaleAndSkipsTheDeltas) {
    ScriptedServer server;
    serve(server);
    OBID kept = makeId("Widget", 2);
    OBID gone = makeId("Widget", 3);
    ORB_object keptRef(kept);
    ORB_object goneRef(gone);
    keptRef.proxy()->setState(ORB_proxy::loaded);
    // The last argument of the reply, 1, is the cache reset. The loaded proxy becomes stale
    // although no delta names it, and the object that the list does name is only notLoaded.
    server.then([=](const Bytes& call) {
        return record(acceptedReply(callId(call), 1, resultBytes(words({1})),
                                    words({1}) + xdrId(gone) + words({4}), 0, {}, 1)) +
               record(messageList());
    });
    SpinCall spin;
    spin.invoke(makeId("Widget", 1));
    EXPECT_EQ(keptRef.proxy()->state(), ORB_proxy::notLoaded);
    EXPECT_EQ(goneRef.proxy()->state(), ORB_proxy::notLoaded);
}

TEST_F(CallPath, ImagesAreLoadedWithOneRequestUnderTheProxysInterface) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    // An image is a record of its own, with a class name before the values, and travels as a
    // single opaque result.
    Bytes image = record(xdrString("Widget") + words({42}));
    server.then(answerOk(resultBytes(xdrOpaque(image))));
    OBID id = makeId("Gadget", 1);
    ORB_object ref(id);
    ref->ensureLoaded();
    EXPECT_EQ(ref.proxy()->state(), ORB_proxy::loaded);
    EXPECT_EQ(static_cast<Widget_proxy*>(ref.castTo(typeid(Widget_proxy)))->colour, 42);
    ASSERT_EQ(server.calls.size(), 1u);
    // Loading uses the same request kind as a method call, with index 0 and no arguments. The
    // interface name is "Gadget", from the proxy, although the image that comes back names
    // "Widget".
    EXPECT_EQ(server.calls[0], record(callHead(callId(server.calls[0])) + words({1}) + xdrId(id) +
                                      words({0}) + xdrString("Gadget") + words({4, 0x80000000})));
    EXPECT_EQ(imp->imaged, 1);
    EXPECT_TRUE(posted().empty());

    // The connection now watches the proxy: its release goes out with the
    // next call on that connection, once.
    ASSERT_TRUE(imp->connection()->watches(ref.proxy()));
    // Giving up the reference ends the use of the proxy on this side. No call is made for that:
    // the identifier waits until the connection sends something anyway.
    ref = ORB_object();
    server.then(answerOk(resultBytes(words({1}))));
    server.then(answerOk(resultBytes(words({1}))));
    SpinCall spin;
    OBID other = makeId("Widget", 2);
    spin.invoke(other);
    spin.invoke(other);
    ASSERT_EQ(server.calls.size(), 3u);
    // The release list now holds a 1, the identifier and the closing 0. The call after this one
    // has the bare 0 again, so a release is not repeated.
    EXPECT_EQ(server.calls[1],
              record(callHead(callId(server.calls[1]), words({1}) + xdrId(id) + words({0})) +
                     spinBody(other, 3)));
    EXPECT_EQ(server.calls[2], record(callHead(callId(server.calls[2])) + spinBody(other, 3)));
}

TEST_F(CallPath, AnImageThatCannotBeLoaded) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    // The load fails before there is a connection, so the request adds its own message, 120050,
    // after 120020.
    imp->refuseConnections = true;
    ORB_object widget(makeId("Widget", 1));
    widget->ensureLoaded();
    EXPECT_EQ(widget.proxy()->state(), ORB_proxy::notLoaded);
    EXPECT_EQ(numbers(), (std::vector<int>{120020, 120050}));

    // A load that fails without a word gets 120010, also when older
    // messages are pending: they tell nothing of this load.
    ORB_object other(makeId("Other", 2));
    other->ensureLoaded();
    EXPECT_EQ(numbers(), (std::vector<int>{120020, 120050, 120010}));
    handler.clear();
    other->ensureLoaded();
    EXPECT_EQ(numbers(), std::vector<int>{120010});

    handler.clear();
    // A destroyed proxy is refused with 120064 alone. No request is started, so no message of a
    // request follows.
    widget.proxy()->markDestroyed();
    widget->ensureLoaded();
    EXPECT_EQ(numbers(), std::vector<int>{120064});
    EXPECT_TRUE(server.calls.empty());
}

// A widget whose owner in the process reports its image state.
class OwnedWidget_proxy : public Widget_proxy {
public:
    // Binding with noImage says that the proxy has no image state of its own, which makes the
    // guard ask imageState() instead.
    OwnedWidget_proxy(const OBID& id, int reported) : reported(reported) { bind(id, noImage); }
    int imageState() override { return reported; }
    int reported;
};

// The reported state is made to contradict the proxy's own wherever the proxy has one, so a guard
// that asked imageState() too early would fail the case. A request goes out only if the state that
// counts is notLoaded, and a destroyed proxy gives a message instead.
TEST_F(CallPath, TheAccessorGuardLoadsOnlyAnImageThatIsNotThere) {
    const struct {
        const char* title;
        int state;
        int reported; // what a proxy without an image of its own reports
        int after;
        size_t requests;
        std::vector<int> messages;
    } cases[] = {
        {"loaded", ORB_proxy::loaded, ORB_proxy::notLoaded, ORB_proxy::loaded, 0, {}},
        {"not loaded", ORB_proxy::notLoaded, ORB_proxy::loaded, ORB_proxy::loaded, 1, {}},
        {"no image, reported loaded",
         ORB_proxy::noImage,
         ORB_proxy::loaded,
         ORB_proxy::loaded,
         0,
         {}},
        {"no image, reported stale",
         ORB_proxy::noImage,
         ORB_proxy::notLoaded,
         ORB_proxy::loaded,
         1,
         {}},
        {"destroyed", ORB_proxy::destroyed, ORB_proxy::loaded, ORB_proxy::destroyed, 0, {120064}},
    };
    ScriptedServer server;
    serve(server);
    uint32_t counter = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        handler.clear();
        server.calls.clear();
        // Cases that send no request leave their answer in the script, so it is emptied before the
        // next answer is added.
        server.script.clear();
        server.then(answerOk(resultBytes(xdrOpaque(record(xdrString("Widget") + words({42}))))));
        // A new identifier for each case keeps it apart from the proxies of the cases before.
        ORB_object ref(new OwnedWidget_proxy(makeId("Widget", counter++), c.reported));
        ref.proxy()->setState(c.state);
        ref.proxy()->guardAccess();
        EXPECT_EQ(ref.proxy()->state(), c.after);
        EXPECT_EQ(server.calls.size(), c.requests);
        EXPECT_EQ(numbers(), c.messages);
    }
}

TEST_F(CallPath, AnUnknownImplementationFailsTheCall) {
    SpinCall spin;
    // No implementation has the number 0x00090002. The message shows it as "9.2", the upper 16
    // bits (9) and the lower 16 bits (2).
    EXPECT_EQ(spin.invoke(makeId("Widget", 1, 0x00090002)), -1);
    // The messages run from the innermost cause outwards and end with the one in which the method
    // call names itself.
    EXPECT_EQ(numbers(), (std::vector<int>{120071, 120033, 120020, 120048}));
    EXPECT_NE(textOf(0).find("9.2"), std::string::npos);
}

TEST_F(CallPath, ALostConnectionIsReplacedTwiceAndOnlyTheLastAttemptsMessagesStay) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    int attempt = 0;
    // The three answers share one counter by reference. Each posts its text while the call is
    // running and then returns no bytes, which the client takes as a lost connection.
    for (int i = 0; i < 3; ++i)
        server.then([&](const Bytes&) {
            std::string text = "attempt " + std::to_string(++attempt);
            currentExceptionHandler().add(ERROR, text.c_str());
            return Bytes();
        });
    SpinCall spin;
    EXPECT_EQ(spin.invoke(makeId("Widget", 1)), -1);
    // The first connection and two replacements make three. The texts of attempts 1 and 2 are
    // dropped when the next attempt begins, and 120063 is added once at the end.
    EXPECT_EQ(imp->connectionsMade, 3);
    EXPECT_EQ(server.calls.size(), 3u);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 120063}));
    EXPECT_EQ(textOf(0), "attempt 3");
}

TEST_F(CallPath, AOneWayCallReturnsOnceTheRecordIsSent) {
    ScriptedServer server;
    serve(server);
    // If the reply were read, this rejection would cause a resend. One call, no message and an
    // untouched result show that it is not, and the 0 from invoke() says only that the record was
    // sent.
    server.then(answerRejected(1, 1));
    SpinCall spin;
    OBID target = makeId("Widget", 1);
    ORB_Request request(target, widgetInterface, 1, spin.args);
    EXPECT_EQ(request.invoke(PendingRequest::oneWay), 0);
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(spin.result, -1);
    EXPECT_TRUE(posted().empty());
}

TEST_F(CallPath, ACredentialThatCannotBeBuiltFailsTheCallWithAMessage) {
    // The source is replaced before the first call, because the credential is built when the
    // connection's ClientAuth is constructed.
    setCredentialSource([](AuthORB_parms& parms) {
        fixedCredential(parms);
        parms.host = String();
    });
    ScriptedServer server;
    serve(server);
    SpinCall spin;
    EXPECT_EQ(spin.invoke(makeId("Widget", 1)), -1);
    EXPECT_TRUE(server.calls.empty());
    // The missing host name gives 120074. The call then counts as not sent, which adds 120056 and
    // the request's own 120048.
    EXPECT_EQ(numbers(), (std::vector<int>{120074, 120036, 120056, 120048}));
    setCredentialSource(fixedCredential);
}

TEST_F(CallPath, DestroyingAConnectionLeavesItsProxiesStale) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    ORB_object ref(makeId("Widget", 1));
    ServerConnection* connection = imp->getConnection(ref.proxy()->obid(), 0, String());
    connection->watch(ref);
    ref.proxy()->setState(ORB_proxy::loaded);
    // Deltas arrive with the replies of a connection, so without it a loaded image could grow old
    // unnoticed. The destructor therefore marks the watched proxies stale, ends its subscription
    // to them and clears the implementation's pointer to it.
    delete connection;
    EXPECT_EQ(ref.proxy()->state(), ORB_proxy::notLoaded);
    EXPECT_EQ(imp->connection(), nullptr);
    EXPECT_TRUE(ref.proxy()->subscribers().isEmpty());
}

TEST_F(CallPath, HostSpecificCallsNameTheirHost) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    server.then(answerOk(resultBytes(words({2}))));
    SpinCall spin;
    OBID target = makeId("Widget", 1);
    ORB_HostSpecificRequest request(target, "otherhost", widgetInterface, 1, spin.args);
    EXPECT_EQ(request.invoke(), 0);
    // The host given to the request is passed on when the connection is asked for. The rest of the
    // call runs like an ordinary one.
    EXPECT_EQ(imp->lastHost, "otherhost");
    EXPECT_EQ(spin.result, 2);
}

TEST_F(CallPath, NameServiceLookUps) {
    ScriptedServer server;
    serve(server, 0x00030001, "repository");
    // The result starts with a status word, 0 here, and the answer string follows.
    server.then(answerOk(resultBytes(words({0}) + xdrString("Corporate:ABC"))));
    String answer;
    EXPECT_EQ(nameServiceLookup("repository", "Corporate", answer), 0);
    EXPECT_EQ(answer, "Corporate:ABC");
    ASSERT_EQ(server.calls.size(), 1u);
    // A look-up is request kind 3 and has neither target, index nor interface name: the argument
    // record comes straight after the kind.
    EXPECT_EQ(server.calls[0], record(callHead(callId(server.calls[0])) + words({3}) +
                                      xdrOpaque(record(xdrString("Corporate")))));
    EXPECT_TRUE(posted().empty());

    // An unknown name gives 120072 where an unknown number gives 120071. It fails before anything
    // is sent, so the server's count stays at 1.
    EXPECT_EQ(nameServiceLookup("nowhere", "Corporate", answer), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{120072, 120033, 120020, 120051}));
    EXPECT_EQ(server.calls.size(), 1u);
}

TEST_F(CallPath, FileTransferRequests) {
    ScriptedServer server;
    serve(server);
    // The 8 is the number of address bytes that follow: family 2, port 0x1F90 = 8080 and
    // 0x7F000001 = 127.0.0.1.
    Bytes address = words({2, 8, 0x00021F90, 0x7F000001});
    server.then(answerOk(resultBytes(words({0}) + address)));
    // A status other than 0 means not ready. The address is in the reply all the same, but
    // dataAddress() gives null.
    server.then(answerOk(resultBytes(words({3}) + address)));
    OBID file = makeId("RemoteFile", 1);

    FileRequest download(file, FileRequest::download, 1);
    EXPECT_EQ(download.invoke(), 0);
    EXPECT_TRUE(download.ready());
    ASSERT_NE(download.dataAddress(), nullptr);
    EXPECT_EQ(download.dataAddress()->text(), "Addr[AF_INET: 127.0.0.1, 8080]");
    EXPECT_EQ(server.calls[0], record(callHead(callId(server.calls[0])) + words({2}) + xdrId(file) +
                                      words({2}) + xdrOpaque(record(words({1})))));

    FileRequest upload(file, FileRequest::upload, 0);
    EXPECT_EQ(upload.invoke(), 0);
    EXPECT_FALSE(upload.ready());
    EXPECT_EQ(upload.dataAddress(), nullptr);
    // After the head (56 bytes), the kind and the identifier: the transfer kind.
    EXPECT_EQ(wordAt(recordBody(server.calls[1]), 56 + 4 + xdrId(file).size()), 1u);
}

TEST_F(CallPath, RequestFailuresByCode) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    // An empty host stands for the implementation's own, "wshost" here, and a given one takes its
    // place. Codes 3 and 4 add no message at this level, and a null implementation is shown as
    // <unknown>.
    const struct {
        int code;
        const Implementation* imp;
        const char* host;
        std::vector<int> messages;
        std::string text;
    } cases[] = {
        {0, nullptr, "", {120020}, ""},
        {1, imp, "", {120056}, "widgets on wshost"},
        {2, imp, "elsewhere", {120057}, "widgets on elsewhere"},
        {3, imp, "", {}, ""},
        {4, imp, "", {}, ""},
        {5, imp, "", {120014}, "within 60000 milliseconds"},
        {6, nullptr, "", {120063}, "<unknown> on <unknown>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        handler.clear();
        reportRequestFailure(c.code, c.imp, c.host);
        EXPECT_EQ(numbers(), c.messages);
        if (!c.text.empty()) {
            EXPECT_NE(textOf(0).find(c.text), std::string::npos) << textOf(0);
        }
    }
}

// A request that was not sent (codes 0, 1) or whose reply could not be
// read whole (3) names itself.
TEST_F(CallPath, EachRequestKindNamesItselfWhenItsFailureWouldNotSayWhichCallItWas) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    ORB_object target(makeId("Widget", 1));
    ORB_Args none{nullptr, 0};
    PackedObject image(1);
    // The server is passed by reference so that the connection uses this object and not a copy of
    // it. Only the probe takes a connection directly, the other requests name a target or a
    // server.
    InProcessConnection connection(imp, std::ref(server));

    ORB_Request method(target.proxy()->obid(), widgetInterface, 1, none);
    ImageRequest imageRequest(target.proxy()->obid(), widgetInterface, image);
    ORB_HostSpecificRequest hostSpecific(target.proxy()->obid(), "h", widgetInterface, 1, none);
    FileRequest download(target.proxy()->obid(), FileRequest::download, 0);
    FileRequest upload(target.proxy()->obid(), FileRequest::upload, 0);
    NameServiceRequest names("widgets", "Corporate", none);
    ProbeRequest probe(&connection, 0, none);

    const struct {
        const char* title;
        AbstractRequest* request;
        int own;
        std::string text;
    } cases[] = {
        {"method call", &method, 120048, "spin(int turns)"},
        {"image", &imageRequest, 120050, "Widget"},
        {"host-specific", &hostSpecific, 120049, "on host h"},
        {"download", &download, 120053, "download"},
        {"upload", &upload, 120053, "upload"},
        {"name service", &names, 120051, "Corporate"},
        {"probe", &probe, 120052, "widgets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        for (int code = 0; code <= 6; ++code) {
            handler.clear();
            c.request->reportFailure(code);
            std::vector<int> got = numbers();
            // The request's own message has to be the last one, after the general message for the
            // code, if there is one.
            bool ownMessage = !got.empty() && got.back() == c.own;
            EXPECT_EQ(ownMessage, code <= 1 || code == 3) << "code " << code;
            if (code == 1) {
                EXPECT_NE(textOf(handler.count() - 1).find(c.text), std::string::npos)
                    << textOf(handler.count() - 1);
            }
        }
    }
}

TEST_F(CallPath, ARefusedPrepareSendsNothing) {
    ScriptedServer server;
    serve(server);
    ORB_Args none{nullptr, 0};
    OBID target = makeId("Widget", 1);
    // Index 7 is refused while the call is prepared. The failure is then handled like code 1, not
    // sent: 120045 gives the cause, 120056 and the request's own message follow.
    ORB_Request outside(target, widgetInterface, 7, none);
    EXPECT_EQ(outside.invoke(), -1);
    EXPECT_TRUE(server.calls.empty());
    EXPECT_EQ(numbers(), (std::vector<int>{120045, 120056, 120048}));
}

} // namespace
