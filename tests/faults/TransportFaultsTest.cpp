// The broker's transports and file transfers against a peer that fails on
// purpose: connections closed or reset in the middle of a reply, replies cut
// short, late or sent twice, and data ports that stop. Every case runs with
// a short call time-out, and the peer's journal shows that its fault
// happened.
#include "tests/orb/TransportTestSupport.h"

#include <chrono>

#include "orb/ImageRequest.h"
#include "orb/RemoteFile.h"
#include "platform/Sockets.h"
#include "platform/SystemError.h"
#include "tests/faults/LargestAllocation.h"
#include "tests/support/JournalText.h"
#include "tests/support/TestTree.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class TransportFaults : public PeerTest {
protected:
    void fresh() {
        PeerTest::fresh();
        OrbClock::setSpeedUp(1);
    }

    // How many faults of the name the peer wrote to its journal.
    int faults(const std::string& name) const {
        int n = 0;
        for (const auto& e : peer->journal())
            if (e.text("event") == "fault" && e.text("fault") == name)
                ++n;
        return n;
    }

    std::vector<int> severities() const {
        std::vector<int> result;
        for (int i = 0; i < handler.count(); ++i)
            result.push_back(handler[i]->severity());
        return result;
    }

    // Starts the peer and the case's clock: no case may come near a real
    // time-out of seconds (the peer's own start is not counted).
    void startCase(const char* protocol, const std::string& scenario) {
        start(protocol, scenario);
        began_ = std::chrono::steady_clock::now();
    }
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
    }

private:
    std::chrono::steady_clock::time_point began_;
};

// A stream whose reply breaks off counts as lost: the call is tried again on
// a fresh connection, and after three losses it fails with 120063 and only
// the last attempt's system error.
TEST_F(TransportFaults, ABrokenTcpReplyIsALostConnection) {
    struct Case {
        const char* name;
        const char* scenario;
        const char* fault;
        int answer;
        int connections;
        std::vector<int> severities;
    } cases[] = {
        {"closed on accept", R"({"close_on_accept": true})", "close_on_accept", -1, 3,
         {SYSERR, ERROR}},
        {"cut in the header, every time", R"({"default": {"cut_after": 6}})", "cut_after", -1, 3,
         {SYSERR, ERROR}},
        {"cut in the results, once", R"({"calls": [{"cut_after": -2}]})", "cut_after", 0, 2, {}},
        {"reset in the reply, once", R"({"calls": [{"reset_after": 10}]})", "reset_after", 0, 2,
         {}},
        // The reply came whole; its message list broke off.
        {"cut in the message list, once",
         R"({"calls": [{"messages": [[2, 120013, "from the first attempt"]], "cut_list_after": 10}]})",
         "cut_list_after", 0, 2, {}},
        {"cut in the message list, every time", R"({"default": {"cut_list_after": 2}})",
         "cut_list_after", -1, 3, {SYSERR, ERROR}},
        {"reset in the reply, every time", R"({"default": {"reset_after": 10}})", "reset_after",
         -1, 3, {SYSERR, ERROR}},
        // An opaque that claims two gigabytes and then ends: nothing is
        // allocated from its length.
        {"cut after a huge length", R"({"default": {"results_raw_hex": "7ffffff0000000000000",
                                                    "cut_after": -4}})",
         "cut_after", -1, 3, {SYSERR, ERROR}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        startCase("tcp", c.scenario);
        setTimeout("500");
        int sum = 0;
        EXPECT_EQ(callAdd(object(), 4, &sum), c.answer);
        if (c.answer == 0) {
            EXPECT_EQ(sum, 5);
        }
        EXPECT_EQ(imp->connectionsMade, c.connections);
        EXPECT_EQ(severities(), c.severities);
        if (c.answer != 0) {
            EXPECT_EQ(handler[handler.count() - 1]->number(), 120063);
        }
        peer->awaitEvent("close");
        EXPECT_GE(faults(c.fault), 1);
        EXPECT_LE(faults(c.fault), 3);
        EXPECT_LT(seconds(), 5.0);
    }
}

// An image reply whose stream ends inside the image is a lost connection
// like any other cut reply. Lengths that claim two gigabytes, sent in small
// fragments so that no fragment header bounds them, get no block of their
// size: what is kept grows with the bytes that came.
TEST_F(TransportFaults, ATcpReplyCutInsideAPackedImage) {
    // Two sections of a state image, each one record.
    const Bytes sections = record(xdrString("Fixture") + words({7, 8})) +
                           record(xdrString("Widget") + xdrString("the widget's name"));
    const auto hex = [](const Bytes& b) { return hexOf(std::string(b.begin(), b.end())); };
    const std::string whole = R"("results_hex": ")" + hex(xdrOpaque(sections)) + R"(")";
    struct Case {
        const char* name;
        std::string behaviour;
        const char* fault;
        bool once;
    } cases[] = {
        // The image's last section ends 6 bytes short.
        {"cut in the last section, once", whole + R"(, "cut_after": -6)", "cut_after", true},
        // After the first section's tag.
        {"cut in the first section, every time", whole + R"(, "cut_after": 60)", "cut_after", false},
        {"reset in the image, every time", whole + R"(, "reset_after": 64)", "reset_after", false},
        // The opaque of result bytes, its one record and the image inside it
        // each claim about two gigabytes.
        {"cut after huge lengths in small fragments",
         R"("results_raw_hex": "7ffffff0ffffffe07fffffd0)" + hex(sections) +
             R"(", "fragment_size": 16, "cut_after": -8)",
         "cut_after", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // A fault once, chosen by the operation: a call of another one
        // passes untouched, and the second connection gets the whole image.
        startCase("tcp", c.once ? R"({"matching": [{"interface": "Fixture", "op": 0, "nth": 1, )" + c.behaviour +
                                      R"(}, {"interface": "Fixture", "op": 0, )" + whole + "}]}"
                                : "{\"default\": {" + c.behaviour + "}}");
        setTimeout("500");
        const LargestAllocation largest;
        PackedObject packed(1);
        const OBID target = object();
        ImageRequest request(target, fixtureInterface, packed);
        if (c.once) {
            int sum = 0;
            EXPECT_EQ(callAdd(target, 2, &sum), 0);
            EXPECT_EQ(sum, 3);
            EXPECT_EQ(request.invoke(), 0);
            EXPECT_EQ(packed.seekSection("Widget"), 1);
            EXPECT_EQ(handler.count(), 0) << textOf(0);
        } else {
            EXPECT_EQ(request.invoke(), -1);
            EXPECT_EQ(severities(), (std::vector<int>{SYSERR, ERROR}));
            EXPECT_EQ(handler[handler.count() - 1]->number(), 120063);
        }
        EXPECT_EQ(imp->connectionsMade, c.once ? 2 : 3);
        if (LargestAllocation::visible()) {
            EXPECT_LT(largest.bytes(), std::size_t(1) << 24);
        }
        peer->awaitEvent("close");
        EXPECT_GE(faults(c.fault), 1);
        EXPECT_LT(seconds(), 5.0);
    }
}

// Over a stream the late first answer is waited for (with a notice per
// time-out), and the second call gets its own answer, not the first one's.
TEST_F(TransportFaults, ALateTcpReplyIsNotTakenForTheNextCallsAnswer) {
    startCase("tcp", R"({"calls": [{"delay": 0.4}, {"stale_first": true}]})");
    setTimeout("100");
    CaptureStdout();
    int first = 0, second = 0;
    EXPECT_EQ(callAdd(object(), 1, &first), 0);
    EXPECT_EQ(callAdd(object(), 10, &second), 0);
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 11);
    EXPECT_EQ(handler.count(), 0) << textOf(0);
    Message answered(MESSAGE, 120061);
    answered << "fixtures";
    EXPECT_NE(out.find(answered.text().chars()), std::string::npos) << out;
    EXPECT_EQ(faults("delay"), 1);
    EXPECT_EQ(faults("stale_first"), 1);
    EXPECT_EQ(imp->connectionsMade, 1);
}

TEST_F(TransportFaults, AnInformationReplyFirstIsPrintedAndTheCallCompletes) {
    for (const char* protocol : {"tcp", "udp"}) {
        SCOPED_TRACE(protocol);
        fresh();
        startCase(protocol, R"({"default": {"info": ["working on it"]}})");
        setTimeout("2000");
        CaptureStdout();
        int sum = 0;
        EXPECT_EQ(callAdd(object(), 6, &sum), 0);
        const std::string out = GetCapturedStdout();
        EXPECT_EQ(sum, 7);
        Message info(MESSAGE, 120037);
        info << "fixtures" << "working on it";
        EXPECT_NE(out.find(info.text().chars()), std::string::npos) << out;
        EXPECT_EQ(handler.count(), 0) << textOf(0);
        EXPECT_EQ(faults("info"), 1);
    }
}

// A datagram reply that is late, cut short or sent twice: the time-out's
// 120014 when no whole reply came, and never another call's answer.
TEST_F(TransportFaults, UdpRepliesThatAreLateCutOrDoubled) {
    struct Case {
        const char* name;
        const char* scenario;
        const char* fault;
        int firstAnswer;
        std::vector<int> firstNumbers;
    } cases[] = {
        // The first reply arrives while the second call waits.
        {"late", R"({"calls": [{"delay": 0.5}]})", "delay", -1, {120014}},
        {"cut in the header", R"({"calls": [{"cut_after": 10}]})", "cut_after", -1, {120014}},
        // The reply is consumed; its results fail to decode in the caller's
        // messages, which name the call.
        {"cut in the results", R"({"calls": [{"cut_after": -6}]})", "cut_after", 0,
         {120018, 120048, 120036}},
        {"sent twice", R"({"default": {"twice": true}})", "twice", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        startCase("udp", c.scenario);
        // One wait of ten seconds is a tenth of a second here.
        setTimeout("1000");
        OrbClock::setSpeedUp(100);
        CaptureStdout();
        int first = 0, second = 0;
        const int firstAnswer = callAdd(object(), 1, &first);
        GetCapturedStdout();
        EXPECT_EQ(firstAnswer, c.firstAnswer);
        EXPECT_EQ(numbers(), c.firstNumbers);
        if (c.firstNumbers == std::vector<int>{120014}) {
            EXPECT_NE(textOf(0).find("1000 milliseconds"), std::string::npos) << textOf(0);
        }
        if (c.firstNumbers.empty()) {
            EXPECT_EQ(first, 2);
        }
        handler.clear();
        // The next call waits in real time, long enough for whatever the
        // peer still sends of the first.
        OrbClock::setSpeedUp(1);
        setTimeout("5000");
        EXPECT_EQ(callAdd(object(), 20, &second), 0);
        EXPECT_EQ(second, 21);
        EXPECT_EQ(handler.count(), 0) << textOf(0);
        EXPECT_EQ(faults(c.fault), c.fault == std::string("twice") ? 2 : 1);
        EXPECT_LT(seconds(), 5.0);
    }
}

class TransferFaults : public TransportFaults {
protected:
    OBID fileId() const { return makeId("RemoteFile", 1, 0x00070001); }
    TestTree tree;
};

// A data port that stops in the middle of a chunk, by closing or by going
// silent: the download fails within the time-out and the target is as it
// was, with nothing left beside it.
TEST_F(TransferFaults, ADownloadThatStopsMidChunkLeavesTheTargetWhole) {
    const std::string content = bytesOf(1500);
    for (const char* stop : {R"("stop_close": true)", R"("stop_close": false)"}) {
        SCOPED_TRACE(stop);
        fresh();
        startCase("tcp", R"({"file": {"content_hex": ")" + hexOf(content) +
                         R"(", "stop_after": 700, )" + stop + "}}");
        setTimeout("300");
        const std::string target = tree.write("target", "old contents\n");
        RemoteFile file(fileId());
        EXPECT_EQ(file->downLoad(PathName(target.c_str()), RemoteFile::binary, "w"), -1);
        ASSERT_GE(handler.count(), 1);
        EXPECT_EQ(handler[handler.count() - 1]->number(), 120013);
        EXPECT_EQ(readWholeFile(target), "old contents\n");
        EXPECT_EQ(tree.names(), std::vector<std::string>{"target"}) << "no temporary file";
        EXPECT_EQ(faults("stop_after"), 1);
        EXPECT_LT(seconds(), 5.0);
    }
}

// Without a limit on the data connection an upload to a peer that stops
// acknowledging waited for ever.
TEST_F(TransferFaults, AnUploadWhosePeerStopsAcknowledgingEndsWithinTheTimeOut) {
    startCase("tcp", R"({"file": {"stop_acks_after": 1}})");
    setTimeout("300");
    const std::string source = tree.write("source", bytesOf(1500));
    RemoteFile file(fileId());
    EXPECT_EQ(file->upLoad(PathName(source.c_str()), RemoteFile::binary, "r"), -1);
    ASSERT_EQ(severities(), (std::vector<int>{SYSERR, ERROR}));
    EXPECT_EQ(handler[1]->number(), 120013);
    char timedOut[256];
    ASSERT_TRUE(platform::systemErrorText(platform::timedOutError(), timedOut, sizeof timedOut));
    EXPECT_NE(textOf(0).find(timedOut), std::string::npos) << textOf(0);
    EXPECT_EQ(faults("stop_acks_after"), 1);
    EXPECT_LT(seconds(), 5.0);
}

} // namespace
