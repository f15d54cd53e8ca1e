// The stream transport against the Python peer: record marking of calls,
// the endless wait with its notices, a peer that goes away, replies that are
// skipped or do not decode, the idle probe and the first-exchange notice.
#include "tests/orb/TransportTestSupport.h"

#include <cerrno>
#include <chrono>

#include "orb/OrbLog.h"
#include "orb/PendingRequest.h"
#include "orb/SwitchSubscriber.h"
#include "orb/TimeInterval.h"
#include "platform/Sockets.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

class TcpTransport : public PeerTest {};

// What a call that had to wait printed: at least `atLeast` waiting notices,
// nothing else, then the one that says the server answered.
void expectWaitedAndAnswered(const std::string& out, std::size_t atLeast) {
    Message waiting(MESSAGE, 120060);
    waiting << "fixtures";
    Message answered(MESSAGE, 120061);
    answered << "fixtures";
    const std::string w = std::string(waiting.text().chars()) + "\n";
    const std::string a = std::string(answered.text().chars()) + "\n";
    ASSERT_TRUE(out.size() > a.size() && out.ends_with(a)) << out;
    const std::string waits = out.substr(0, out.size() - a.size());
    ASSERT_EQ(waits.size() % w.size(), 0u) << out;
    EXPECT_GE(waits.size() / w.size(), atLeast) << out;
    for (std::size_t at = 0; at < waits.size(); at += w.size())
        EXPECT_EQ(waits.substr(at, w.size()), w) << out;
}

TEST_F(TcpTransport, ACallRecordOf10000BytesGoesOutInThreeFragments) {
    start("tcp", R"({})");
    // 112 bytes of record around the argument bytes; a text of 9844 bytes
    // makes 9848 bytes of argument record, 9888 with its ten fragment
    // headers.
    int length = 0;
    ASSERT_EQ(callLength(object(), 9844, &length), 0);
    EXPECT_EQ(length, 9844);
    const auto calls = peer->awaitCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].number("record_length"), 10000);
    EXPECT_EQ(calls[0].text("fragments"), "3996,3996,2008*");
    EXPECT_EQ(calls[0].number("trailing"), 0);
}

// A long call record leaves in sends of many fragments, cut where one send
// buffer would cut them: 3996 bytes each, the last one marked.
TEST_F(TcpTransport, LongCallRecordsKeepTheirFragmentsWhateverTheSendsCarry) {
    struct Case {
        const char* name;
        size_t text; // the record is 156 bytes longer
    };
    const Case cases[] = {
        {"sixteen full fragments", 16 * 3996 - 156},
        {"one word past sixteen", 16 * 3996 - 152},
        {"seventy-six fragments", 300000},
        {"thirty-two and a half", 32 * 3996 + 2000 - 156},
    };
    start("tcp", R"({})");
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int length = 0;
        ASSERT_EQ(callLength(object(), c.text, &length), 0);
        EXPECT_EQ(length, static_cast<int>(c.text));
        const auto calls = peer->awaitCalls(++seen);
        ASSERT_EQ(calls.size(), seen);
        // Identifiers released since the last call make the record longer.
        const long record = calls.back().number("record_length");
        EXPECT_GE(record, static_cast<long>(c.text + 156));
        std::string fragments;
        for (long left = record; left > 0;) {
            const long piece = left < 3996 ? left : 3996;
            if (!fragments.empty())
                fragments += ',';
            fragments += std::to_string(piece);
            if (left == piece)
                fragments += '*';
            left -= piece;
        }
        EXPECT_EQ(calls.back().text("fragments"), fragments);
        EXPECT_EQ(calls.back().number("trailing"), 0);
    }
}

TEST_F(TcpTransport, AFailedConnectGivesNoConnection) {
    start("tcp", R"({})");
    peer->stop();
    EXPECT_EQ(callAdd(object(), 1), -1);
    EXPECT_EQ(posted(),
              (std::vector<Posted>{
                  {SYSERR, ECONNREFUSED}, {ERROR, 120013}, {ERROR, 120020}, {ERROR, 120048}}));
}

// A listener whose queue is full drops every connect attempt: the connect
// is waited for as a reply is, with the notice after each period, and gives
// up after a few periods with a numbered failure instead of the system's
// minutes of silence. The broker's clock runs fast, so each period is
// milliseconds.
TEST_F(TcpTransport, AConnectThatIsNotAcceptedEndsAfterAFewPeriods) {
    const struct {
        const char* timeout;
        int speedUp;
        const char* waited;
    } cases[] = {
        {"500", 10, "1500 milliseconds"},
        {"0", 1000, "180000 milliseconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeout);
        fresh();
        start("tcp", R"({"full_backlog": true})");
        setTimeout(c.timeout);
        OrbClock::setSpeedUp(c.speedUp);
        const auto began = std::chrono::steady_clock::now();
        CaptureStdout();
        const int answer = callAdd(object(), 1);
        const std::string out = GetCapturedStdout();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        OrbClock::setSpeedUp(1);
        EXPECT_EQ(answer, -1);
        EXPECT_EQ(posted(), (std::vector<Posted>{
                                {ERROR, 120076}, {ERROR, 120013}, {ERROR, 120020}, {ERROR, 120048}}));
        EXPECT_NE(textOf(0).find(c.waited), std::string::npos) << textOf(0);
        Message waiting(MESSAGE, 120060);
        waiting << "fixtures";
        const std::string w = std::string(waiting.text().chars()) + "\n";
        EXPECT_EQ(out, w + w) << "a notice after each period but the last";
        EXPECT_EQ(imp->connectionsMade, 1);
        EXPECT_LT(seconds, 10.0);
        EXPECT_EQ(peer->count("fault"), 1) << "the queue was full";
        EXPECT_EQ(peer->count("accept"), 0);
    }
}

TEST_F(TcpTransport, ResultsAndTheServersMessagesArrive) {
    start("tcp", R"({"default": {"messages": [[1, 120997, "first"], [2, 120996, "second"]]}})");
    int sum = 0;
    ASSERT_EQ(callAdd(object(), 41, &sum), 0);
    EXPECT_EQ(sum, 42);
    EXPECT_EQ(numbers(), (std::vector<int>{120997, 120996}));
    // The connection stays for the next call.
    ASSERT_EQ(callAdd(object(), 1, &sum), 0);
    EXPECT_EQ(imp->connectionsMade, 1);
}

// The one case on the wall clock: a time-out of 200 ms and an answer after
// a second. A loaded machine shifts where the time-outs fall, so the count
// of waiting lines is checked from below only.
TEST_F(TcpTransport, ACallWaitsWithoutLimitAndSaysSoAfterEachTimeOut) {
    start("tcp", R"({"default": {"delay": 1.0}})");
    setTimeout("200");
    CaptureStdout();
    int sum = 0;
    const int answer = callAdd(object(), 1, &sum);
    const std::string out = GetCapturedStdout();
    ASSERT_EQ(answer, 0);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(handler.count(), 0);
    expectWaitedAndAnswered(out, 2);
}

// A reply whose bytes stop coming for a while, wherever that is: the rest
// is waited for as a reply is, with the notice after each period, and the
// reply arrives whole. The broker's clock runs fast, so each period is
// milliseconds.
TEST_F(TcpTransport, AReplyThatStopsHalfWayIsWaitedForWithTheNotices) {
    const struct {
        long stall;
        const char* where;
    } cases[] = {
        {2, "in the first fragment's header"},
        {150000, "within a reply of several reads"},
        {1L << 30, "before the message list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        fresh();
        start("tcp", R"({"host_bytes": 300000, "default": {"stall_after": [)" + std::to_string(c.stall) +
                         R"(, 0.4], "messages": [[1, 120997, "late"]]}})");
        setTimeout("500");
        OrbClock::setSpeedUp(10);
        CaptureStdout();
        String text;
        const int answer = callHost(object(), &text);
        const std::string out = GetCapturedStdout();
        OrbClock::setSpeedUp(1);
        ASSERT_EQ(answer, 0);
        EXPECT_EQ(text.length(), 300000u);
        EXPECT_EQ(std::string(text.chars()), std::string(300000, 'h'));
        EXPECT_EQ(numbers(), std::vector<int>{120997});
        expectWaitedAndAnswered(out, 1);
        EXPECT_EQ(peer->count("fault"), 1);
    }
}

// A server that takes the connection and never reads: the call stops fitting
// into the socket's buffers and its send is waited for as a reply is, with
// the same notice each period, until the server closes. (A megabyte fills
// the peer's small window and the send buffer; the argument buffer's growth
// makes larger ones slow under the sanitizers.)
TEST_F(TcpTransport, ASendThatCannotGoOnWaitsAndSaysSoAfterEachTimeOut) {
    start("tcp", R"({"never_read": 1.0})");
    setTimeout("200");
    CaptureStdout();
    const int answer = callLength(object(), 1024 * 1024);
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(answer, -1);
    Message waiting(MESSAGE, 120060);
    waiting << "fixtures";
    EXPECT_NE(out.find(std::string(waiting.text().chars()) + "\n"), std::string::npos) << out;
    EXPECT_GE(peer->count("fault"), 1);
}

// One large reply does not leave its buffer with the connection.
TEST_F(TcpTransport, AConnectionGivesBackTheBufferOfALargeReply) {
    start("tcp", R"({"host_bytes": 30000000})");
    String text;
    ASSERT_EQ(callHost(object(), &text), 0);
    EXPECT_EQ(text.length(), 30000000u);
    auto* connection = dynamic_cast<tcp_ServerConnection*>(imp->connection());
    ASSERT_NE(connection, nullptr);
    EXPECT_LT(connection->recordCapacity(), 1000000u);
    for (int i = 0; i < 3; ++i) {
        int sum = 0;
        ASSERT_EQ(callAdd(object(), i, &sum), 0);
        EXPECT_EQ(sum, i + 1);
    }
    EXPECT_EQ(imp->connection(), connection) << "the same connection";
    EXPECT_LT(connection->recordCapacity(), 1000000u);
}

TEST_F(TcpTransport, APeerClosingDuringTheWaitLosesTheConnection) {
    start("tcp", R"({"default": {"action": "close_after_delay", "delay": 0.05}})");
    ServerConnection* connection = imp->getConnection(object(), 1, String());
    ASSERT_NE(connection, nullptr);
    int value = 1, result = 0;
    ORB_IntArg out(2), in(1);
    out.value = &result;
    in.value = &value;
    ORB_AbstractArgument* holders[] = {&out, &in, nullptr};
    ORB_Args args(holders, 0);
    const OBID target = object();
    ORB_Request request(target, fixtureInterface, 1, args);
    PendingRequest pending(request, connection, 0);
    EXPECT_EQ(connection->call(pending), ServerConnection::lost);
    EXPECT_EQ(pending.status, PendingRequest::waiting);
    ASSERT_EQ(handler.count(), 1);
    EXPECT_EQ(handler[0]->severity(), SYSERR);
    out.value = in.value = nullptr;
}

TEST_F(TcpTransport, ThreeLostConnectionsLeaveOnlyTheLastAttemptsMessages) {
    start("tcp", R"({"default": {"action": "close"}})");
    handler.add(ERROR, 120013);
    EXPECT_EQ(callAdd(object(), 1), -1);
    EXPECT_EQ(imp->connectionsMade, 3);
    EXPECT_EQ(peer->awaitCalls(3).size(), 3u);
    EXPECT_EQ(posted(),
              (std::vector<Posted>{
                  {ERROR, 120013}, {SYSERR, platform::connectionResetError()}, {ERROR, 120063}}))
        << "one SYSERR: the earlier attempts' messages are gone";
}

TEST_F(TcpTransport, AReplyForAnotherRequestIsSkippedWithoutAMessage) {
    start("tcp", R"({"default": {"stale_first": true}})");
    int sum = 0;
    ASSERT_EQ(callAdd(object(), 2, &sum), 0);
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(TcpTransport, InformationRepliesArePrintedAndTheCallGoesOn) {
    start("tcp", R"({"default": {"info": ["one", "two", "three"]}})");
    CaptureStdout();
    int sum = 0;
    const int answer = callAdd(object(), 1, &sum);
    const std::string out = GetCapturedStdout();
    ASSERT_EQ(answer, 0);
    EXPECT_EQ(sum, 2);
    int lines = 0;
    for (char c : out)
        lines += c == '\n';
    EXPECT_EQ(lines, 3) << out;
    EXPECT_NE(out.find("three"), std::string::npos);
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(TcpTransport, TheMessageListOfAnotherCallsReplyIsLoggedAndLeavesTheCallersMessages) {
    // An empty message list does not read as a reply: it is skipped with a
    // warning that goes to the log with what the handler held.
    start("tcp", R"({"default": {"stale_first": true, "stale_list": true}})");
    OrbLog::instance().open("zidirid", 2, nullptr);
    handler.add(ERROR, 120013);
    CaptureStderr();
    int sum = 0;
    const int answer = callAdd(object(), 1, &sum);
    const std::string log = GetCapturedStderr();
    OrbLog::instance().open("zidirid", 4, nullptr);
    ASSERT_EQ(answer, 0);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(numbers(), (std::vector<int>{120013})) << "the caller's message stays";
    EXPECT_NE(log.find("WARNING [120040]"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR [120013]"), std::string::npos) << log;
    ASSERT_EQ(callAdd(object(), 2, &sum), 0);
    EXPECT_EQ(imp->connectionsMade, 1);
}

// A reply that cannot be read whole leaves the stream out of step: the call
// fails with 120036 and 120048, which names it, and is not sent again; the
// connection is closed, and the next call goes out on a new one.
struct LostStep {
    const char* name;
    const char* fault;
    std::vector<int> messages;
};

void PrintTo(const LostStep& c, std::ostream* os) {
    *os << c.name;
}

class TcpLostStep : public PeerTest, public testing::WithParamInterface<LostStep> {};

TEST_P(TcpLostStep, FailsTheCallAndTheNextGoesOutOnANewConnection) {
    const LostStep& c = GetParam();
    start("tcp", std::string(R"({"calls": [)") + c.fault + R"(], "default": {}})");
    handler.add(ERROR, 120013);
    int sum = 0;
    EXPECT_EQ(callAdd(object(), 1, &sum), -1);
    std::vector<int> expected{120013};
    expected.insert(expected.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(numbers(), expected) << "the reply could not be read; nobody says it was not sent";
    handler.clear();
    ASSERT_EQ(callAdd(object(), 6, &sum), 0);
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(handler.count(), 0);
    EXPECT_EQ(imp->connectionsMade, 2);
    const auto calls = peer->awaitCalls(2);
    ASSERT_EQ(calls.size(), 2u) << "the failed call was sent once";
    EXPECT_EQ(calls[0].number("conn"), 1);
    EXPECT_EQ(calls[1].number("conn"), 2);
}

const LostStep lostSteps[] = {
    {"AnEmptyFragment", R"({"empty_fragments": 1})", {120036, 120048}},
    {"AMillionEmptyFragments", R"({"empty_fragments": 1000000})", {120036, 120048}},
    // Eight bytes more: the record takes in the whole empty message list.
    {"AFragmentLongerThanItsBytes", R"({"length_lie": 8})", {120036, 120048}},
    // Four bytes fewer: the record ends inside the results.
    {"AFragmentShorterThanItsBytes", R"({"length_lie": -4})", {120036, 120048}},
    {"ARecordThatEndsBeforeItsReplyKind", R"({"no_reply": "short"})", {120036, 120048}},
    {"AReplyOfAnUnknownKind", R"({"no_reply": "kind"})", {120036, 120048}},
    {"ARecordThatIsNoReplyBeforeTheReply", R"({"garbage_first": true})", {120036, 120048}},
    // A result opaque that claims 2 GB: refused before anything is
    // allocated, from the bytes that really arrived.
    {"AResultLengthBeyondTheRecord", R"({"fragment_size": 8, "results_raw_hex": "7ffffff000000000"})",
     {120036, 120048}},
};

INSTANTIATE_TEST_SUITE_P(Replies, TcpLostStep, testing::ValuesIn(lostSteps),
                         [](const testing::TestParamInfo<LostStep>& info) { return info.param.name; });

TEST_F(TcpTransport, ResultsThatDoNotDecodeInAWholeRecordLeaveTheConnection) {
    // An opaque of 4 bytes whose result record claims more: the reply was
    // consumed, and the next record is where it should be.
    start("tcp", R"({"calls": [{"results_raw_hex": "000000047fffffff"}], "default": {}})");
    int sum = 0;
    ASSERT_EQ(callAdd(object(), 1, &sum), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{120018, 120048, 120036}));
    handler.clear();
    ASSERT_EQ(callAdd(object(), 1, &sum), 0);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(imp->connectionsMade, 1);
}

TEST_F(TcpTransport, WithoutAProbeTimeOutNoProbeIsSent) {
    start("tcp", R"({})", 0);
    OrbClock::setSpeedUp(100000);
    ASSERT_EQ(callAdd(object(), 1), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(callAdd(object(), 1), 0);
    for (const auto& call : peer->awaitCalls(2))
        EXPECT_EQ(call.number("kind"), 1);
    EXPECT_EQ(peer->calls().size(), 2u);
}

TEST_F(TcpTransport, AProbeGoesOutOnceTheProbeTimeOutHasPassed) {
    start("tcp", R"({})", 30);
    OrbClock::setSpeedUp(100);
    ASSERT_EQ(callAdd(object(), 1), 0); // made the connection: nothing idle yet
    ASSERT_EQ(callAdd(object(), 1), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400)); // 40 s of broker time
    ASSERT_EQ(callAdd(object(), 1), 0);
    ASSERT_EQ(callAdd(object(), 1), 0); // the watch started again at the probe
    const auto calls = peer->awaitCalls(5);
    ASSERT_EQ(calls.size(), 5u);
    const long kinds[] = {1, 1, 5, 1, 1};
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].number("kind"), kinds[i]) << i << ": " << calls[i].line();
    const long now = TimeInterval::now().seconds();
    EXPECT_LE(std::labs(calls[2].number("probe") - now), 5) << "the probe carries the time";
    EXPECT_EQ(handler.count(), 0);
}

class SwitchWatcher : public SwitchSubscriber {
public:
    void serverSwitched(ServerConnection* connection) override {
        ++switches;
        depth = connection->implementation()->switchDepth;
    }
    int switches = 0;
    int depth = -1;
};

// A probe that finds that the server forgot the client, or whose reply
// cannot be read, ends its connection: the call goes out on a new one, and
// only a server that forgot the client makes the switch subscribers hear of
// it.
TEST_F(TcpTransport, AProbeThatEndsItsConnectionLeavesTheCallANewOne) {
    struct Case {
        const char* probe;
        int switches;
    };
    for (const Case& c : {Case{R"({"probe_result": 1})", 1}, Case{R"({"empty_fragments": 1})", 0}}) {
        SCOPED_TRACE(c.probe);
        start("tcp", std::string(R"({"calls": [{}, )") + c.probe + R"(], "default": {}})", 30);
        SwitchWatcher watcher;
        OrbClock::setSpeedUp(100);
        ASSERT_EQ(callAdd(object(), 1), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        int sum = 0;
        ASSERT_EQ(callAdd(object(), 6, &sum), 0);
        EXPECT_EQ(sum, 7);
        EXPECT_EQ(imp->connectionsMade, 2);
        EXPECT_EQ(watcher.switches, c.switches);
        if (c.switches > 0) {
            EXPECT_EQ(watcher.depth, 1) << "no probes while the subscribers are told";
        }
        const auto calls = peer->awaitCalls(3);
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[1].number("kind"), 5);
        EXPECT_EQ(calls[1].number("conn"), 1);
        EXPECT_EQ(calls[2].number("conn"), 2);
        EXPECT_EQ(handler.count(), 0) << "the probe's messages go with it";
        OrbClock::setSpeedUp(1);
        fresh();
    }
}

TEST_F(TcpTransport, AFailedProbeLeavesNoMessageAndTheCallGoesOn) {
    // The probe meets a rejection it may not retry: it posts its reason,
    // which the queue removes again.
    start(
        "tcp",
        R"({"calls": [{}, {"reject": [0, 0]}, {"reject": [0, 0]}, {"reject": [0, 0]}, {"reject": [0, 0]},
                        {"reject": [0, 0]}], "default": {}})",
        30);
    OrbClock::setSpeedUp(100);
    ASSERT_EQ(callAdd(object(), 1), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    int sum = 0;
    ASSERT_EQ(callAdd(object(), 1, &sum), 0);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(imp->connectionsMade, 1);
    EXPECT_EQ(handler.count(), 0);
    EXPECT_EQ(peer->awaitCalls(7).size(), 7u) << "the probe was sent five times";
}

} // namespace
