// The datagram transport against the Python peer: the size limit of a call
// datagram, resending and the allowance, replies to other requests, the
// message list at the offset the reply gives, and replies that do not decode.
#include "tests/orb/TransportTestSupport.h"

#include <cerrno>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

class UdpTransport : public PeerTest {};

TEST_F(UdpTransport, ACallIsOneDatagramAndItsReplyBringsResultsAndMessages) {
    start("udp", R"({"default": {"messages": [[0, 120999, "from the peer"]]}})");
    int sum = 0;
    ASSERT_EQ(callAdd(object(), 41, &sum), 0);
    EXPECT_EQ(sum, 42);
    ASSERT_EQ(handler.count(), 1);
    EXPECT_EQ(handler[0]->number(), 120999);
    EXPECT_EQ(textOf(0), "from the peer");
    auto calls = peer->awaitCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].number("version"), 101);
    EXPECT_EQ(calls[0].text("interface"), "Fixture");
    EXPECT_EQ(calls[0].number("op"), 1);
    EXPECT_EQ(calls[0].text("args_hex"), "00000029");
    EXPECT_EQ(calls[0].number("trailing"), 0) << "a datagram carries no record marks";
}

TEST_F(UdpTransport, ACallRecordOfExactly4096BytesIsSentAndOneMoreIsNot) {
    start("udp", R"({})");
    // 112 bytes of record around the argument bytes; a text of 3964 bytes
    // makes 3968 bytes of argument record, 3984 with its four fragment
    // headers.
    int length = 0;
    ASSERT_EQ(callLength(object(), 3964, &length), 0);
    EXPECT_EQ(length, 3964);
    auto calls = peer->awaitCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].number("datagram_length"), 4096);

    // One byte more does not fit: nothing goes out.
    EXPECT_EQ(callLength(object(), 3965), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{120036, 120056, 120048}));
    ASSERT_EQ(callAdd(object(), 1), 0);
    EXPECT_EQ(peer->awaitCalls(2).size(), 2u);
    EXPECT_EQ(peer->calls()[1].number("op"), 1) << "the oversized call never arrived";
}

TEST_F(UdpTransport, ASilentPeerGetsTheDatagramUntilTheAllowanceHasPassed) {
    start("udp", R"({"default": {"action": "silence"}})");
    setTimeout("25000");
    OrbClock::setSpeedUp(1000);
    EXPECT_EQ(callAdd(object(), 1), -1);
    // Sent at 0, 10 and 20 seconds; the third wait ends at 30.
    EXPECT_EQ(peer->awaitCalls(3).size(), 3u);
    ASSERT_EQ(numbers(), (std::vector<int>{120014}));
    EXPECT_NE(textOf(0).find("25000"), std::string::npos) << textOf(0);
    const auto calls = peer->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].number("id"), calls[2].number("id")) << "the same datagram again";
}

TEST_F(UdpTransport, TheDefaultAllowanceSendsSixTimes) {
    start("udp", R"({"default": {"action": "silence"}})");
    OrbClock::setSpeedUp(2000);
    EXPECT_EQ(callAdd(object(), 1), -1);
    EXPECT_EQ(peer->awaitCalls(6).size(), 6u);
    ASSERT_EQ(numbers(), (std::vector<int>{120014}));
    EXPECT_NE(textOf(0).find("60000"), std::string::npos) << textOf(0);
}

TEST_F(UdpTransport, AMissingServerShowsOnlyAsATimeOut) {
    // Nobody listens at the port: the system's refusals are not failures.
    peer = new OrbPeer("{}");
    const unsigned short port = peer->udpPort();
    peer->stop();
    imp = new PeerImplementation("udp", port);
    ORB_admin::instance().enterImplementation(imp);
    setTimeout("30000");
    OrbClock::setSpeedUp(1000);
    EXPECT_EQ(callAdd(object(), 1), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{120014}));
}

TEST_F(UdpTransport, AReplyToAnotherRequestNeitherEndsTheCallNorResends) {
    // The real reply follows a tenth of a second later, well inside one
    // resend interval of the slowed clock.
    start("udp", R"({"default": {"stale_first": true, "stale_gap": 0.1}})");
    OrbClock::setSpeedUp(10);
    int sum = 0;
    ASSERT_EQ(callAdd(object(), 9, &sum), 0);
    EXPECT_EQ(sum, 10);
    EXPECT_EQ(handler.count(), 0);
    EXPECT_EQ(peer->calls().size(), 1u);
}

TEST_F(UdpTransport, TheMessageListIsReadAtTheOffsetTheReplyGives) {
    start("udp", R"({"default": {"msg_gap": 12, "messages": [[2, 120998, "late"]]}})");
    int sum = 0;
    ASSERT_EQ(callAdd(object(), 1, &sum), 0);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(numbers(), (std::vector<int>{120998}));
}

// What a datagram that cannot be read whole shows: a reply whose message
// list lies outside it was used without its messages; one that does not
// decode was ignored, and the wait went on to the real one.
TEST_F(UdpTransport, APartlyUnreadableReplyIsShownWithWhatBecameOfIt) {
    const struct {
        const char* name;
        const char* scenario;
        const char* shown;
        const char* notShown;
    } cases[] = {
        {"a message list offset outside the datagram",
         R"({"default": {"msg_offset": 5000, "messages": [[2, 120998, "lost"]]}})", "WARNING [120138]",
         "WARNING [120040]"},
        {"an undecodable reply first", R"({"default": {"garbage_first": true}})", "WARNING [120040]",
         "WARNING [120138]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        start("udp", c.scenario);
        int sum = 0;
        CaptureStderr();
        const int answer = callAdd(object(), 1, &sum);
        const std::string err = GetCapturedStderr();
        ASSERT_EQ(answer, 0);
        EXPECT_EQ(sum, 2) << "the results were read";
        EXPECT_EQ(handler.count(), 0);
        EXPECT_NE(err.find(c.shown), std::string::npos) << err;
        EXPECT_EQ(err.find(c.notShown), std::string::npos) << err;
        EXPECT_EQ(peer->calls().size(), 1u);
    }
}

TEST_F(UdpTransport, InformationRepliesArePrintedAndTheCallGoesOn) {
    start("udp", R"({"default": {"info": ["working", "still working"]}})");
    CaptureStdout();
    int sum = 0;
    const int answer = callAdd(object(), 1, &sum);
    const std::string out = GetCapturedStdout();
    ASSERT_EQ(answer, 0);
    EXPECT_EQ(sum, 2);
    Message first(MESSAGE, 120037), second(MESSAGE, 120037);
    first << "fixtures"
          << "working";
    second << "fixtures"
           << "still working";
    EXPECT_EQ(out, std::string(first.text().chars()) + "\n" + second.text().chars() + "\n");
    EXPECT_EQ(handler.count(), 0);
}

TEST_F(UdpTransport, ASocketThatCannotBeOpenedGivesNoConnection) {
    start("udp", R"({})");
    INET_Addr address;
    address.set(peer->udpPort(), "127.0.0.1");
    // No socket of family 99 exists.
    udp_ServerConnection connection(imp, address, 99, 0);
    EXPECT_TRUE(connection.failed());
    EXPECT_EQ(posted(),
              (std::vector<Posted>{{SYSERR, EAFNOSUPPORT}, {FATAL, 120059}, {ERROR, 120013}}));
    EXPECT_NE(textOf(1).find(std::to_string(peer->udpPort())), std::string::npos) << textOf(1);
}

TEST_F(UdpTransport, ARejectionIsResentWithARenewedCredential) {
    start("udp", R"({"calls": [{"reject": [1, 3]}], "default": {}})");
    int sum = 0;
    ASSERT_EQ(callAdd(object(), 5, &sum), 0);
    EXPECT_EQ(sum, 6);
    const auto calls = peer->awaitCalls(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].number("id"), calls[1].number("id"));
}

} // namespace
