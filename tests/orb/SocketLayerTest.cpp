// The socket layer of the broker: addresses, whole-count transfers, connects
// and the single-socket wait. The peers here are plain sockets made by the
// test on this machine.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "orb/Addr.h"
#include "orb/INET_Addr.h"
#include "orb/ORB_Scheduler.h"
#include "orb/OrbClock.h"
#include "orb/SOCK.h"
#include "orb/SOCK_CODgram.h"
#include "orb/SOCK_Stream.h"
#include "orb/TimeInterval.h"
#include "platform/SystemError.h"

namespace {

// A loopback port that nothing listens on: bound once to learn a free port,
// then closed.
unsigned short unusedPort(int type) {
    const int s = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // The port was left 0 in the bind, so the system chose one; getsockname tells which.
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

// A listening stream socket on a free loopback port, its address in `at`:
// the handle, or -1.
int loopbackListener(INET_Addr& at) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    // The steps run in this order and stop at the first failure. A started listener completes
    // connects from its backlog, so a test can connect first and accept later on the same thread.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        ::close(listener);
        return -1;
    }
    // Set only on success. The caller has to close the handle returned.
    at.set(ntohs(a.sin_port), "127.0.0.1");
    return listener;
}

TEST(INET_Addr, SetReadsDottedNumbersWithoutALookUp) {
    struct Case {
        const char* host;
        uint32_t want; // host byte order
    } cases[] = {
        {"255.255.255.255", 0xFFFFFFFFu},
        {"127.0.0.1", 0x7F000001u},
        {"10.1.2.3", 0x0A010203u},
    };
    for (const auto& c : cases) {
        INET_Addr a;
        ASSERT_EQ(a.set(4711, c.host), 0) << c.host;
        EXPECT_EQ(ntohl(a.ipAddress()), c.want) << c.host;
        EXPECT_EQ(a.portNumber(), 4711);
        EXPECT_EQ(a.family(), 2);
        EXPECT_EQ(a.size(), 16);
        // The bytes are a socket address the system takes as it is.
        const auto* in = static_cast<const sockaddr_in*>(a.addressBytes());
        EXPECT_EQ(in->sin_family, AF_INET);
        EXPECT_EQ(ntohs(in->sin_port), 4711);
    }
}

TEST(INET_Addr, SetLooksUpAHostName) {
    INET_Addr a;
    ASSERT_EQ(a.set(80, "localhost"), 0);
    // Only the first byte is compared: any address in 127.x.x.x is loopback.
    EXPECT_EQ(ntohl(a.ipAddress()) >> 24, 127u);
}

TEST(INET_Addr, EqualityIsSizeAndBytes) {
    INET_Addr a, b, c;
    a.set(1, "127.0.0.1");
    b.set(1, "127.0.0.1");
    // Differs from the others in the port alone, which is enough to make it unequal.
    c.set(2, "127.0.0.1");
    // As the broker compares them, through the base: with both sides of the
    // derived type, C++20 could read each comparison either way round.
    const Addr &x = a, &y = b, &z = c;
    // This constructor takes the address in network byte order, hence htonl; its bytes must then
    // match those that set() produced.
    const INET_Addr loopback(1, htonl(0x7F000001u));
    EXPECT_TRUE(x == y);
    EXPECT_TRUE(x != z);
    EXPECT_TRUE(x != Addr::anyAddress);
    EXPECT_TRUE(static_cast<const Addr&>(loopback) == x);
}

TEST(ReceiveAll, AnswersTheCountSoFarWhenThePeerCloses) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Two of the four bytes asked for are sent before the close, so the read ends at the end of
    // the stream with a short count instead of waiting or failing.
    ASSERT_EQ(::write(pair[1], "ab", 2), 2);
    ::close(pair[1]);
    char buffer[4];
    EXPECT_EQ(receiveAll(pair[0], buffer, 4, 0), 2);
    EXPECT_EQ(std::memcmp(buffer, "ab", 2), 0);
    ::close(pair[0]);
}

TEST(SendAll, SendsEveryByteOrFails) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // The values count up and wrap after 256, so lost or shifted bytes show in the comparison.
    char out[3000];
    for (size_t i = 0; i < sizeof out; ++i)
        out[i] = static_cast<char>(i);
    // Nobody reads yet; 3000 bytes fit into the socket's buffer, so the one thread can send all
    // before it receives.
    EXPECT_EQ(sendAll(pair[0], out, sizeof out, 0), 3000);
    char in[3000];
    EXPECT_EQ(receiveAll(pair[1], in, sizeof in, 0), 3000);
    EXPECT_EQ(std::memcmp(in, out, sizeof in), 0);
    // A peer that went away gives an error, not a signal that ends the test.
    ::close(pair[1]);
    EXPECT_EQ(sendAll(pair[0], out, sizeof out, 0), -1);
    EXPECT_EQ(receiveAll(-1, in, 4, 0), -1);
    ::close(pair[0]);
}

TEST(SOCK_Stream, AFailedConnectLeavesNoHandleAndItsError) {
    INET_Addr to;
    to.set(unusedPort(SOCK_STREAM), "127.0.0.1");
    SOCK_Stream s;
    // Cleared first, so that the error found below stems from this connect.
    platform::setLastSystemError(0);
    EXPECT_EQ(s.connect(to, 2, 0), -1);
    // The handle is given up on failure, and doing so must not overwrite the error of the connect,
    // which is read next.
    EXPECT_EQ(s.handle(), -1);
    EXPECT_EQ(platform::lastSystemError(), ECONNREFUSED);
}

TEST(SOCK_Stream, ConnectsToAListener) {
    INET_Addr to;
    const int listener = loopbackListener(to);
    ASSERT_NE(listener, -1);
    SOCK_Stream s;
    ASSERT_EQ(s.connect(to, 2, 0), 0);
    EXPECT_NE(s.handle(), -1);
    const int accepted = ::accept(listener, nullptr, nullptr);
    EXPECT_EQ(::write(accepted, "x", 1), 1);
    // The byte was written before the wait, so this returns 1 well within its second.
    EXPECT_EQ(ORB_Scheduler::waitReadable(s.handle(), TimeInterval(1, 0)), 1);
    EXPECT_EQ(s.close(), 0);
    EXPECT_EQ(s.handle(), -1);
    ::close(accepted);
    ::close(listener);
}

// A connect started without waiting ends as the blocking one does, and
// leaves a connected socket that blocks again, as the transport expects.
TEST(SOCK_Stream, AConnectStartedWithoutWaitingEndsAsTheBlockingOne) {
    INET_Addr listening;
    const int listener = loopbackListener(listening);
    ASSERT_NE(listener, -1);
    INET_Addr refusing;
    refusing.set(unusedPort(SOCK_STREAM), "127.0.0.1");
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "a listener" : "no listener");
        SOCK_Stream s;
        platform::setLastSystemError(0);
        // 0 means connected at once, 1 still under way and -1 failed. A loopback connect may end
        // in any of these, so the wait below runs only for 1.
        int outcome = s.startConnect(accepted ? listening : refusing, 2, 0);
        if (outcome == 1) {
            // A socket becomes writable when its connect ends, whether well or badly;
            // finishConnect() tells which and gives the final result.
            EXPECT_EQ(ORB_Scheduler::waitWritable(s.handle(), TimeInterval(5, 0)), 1);
            outcome = s.finishConnect();
        }
        if (accepted) {
            ASSERT_EQ(outcome, 0);
            // The non-blocking mode was needed only for the connect and must be gone, or later
            // reads would return early.
            EXPECT_EQ(::fcntl(s.handle(), F_GETFL) & O_NONBLOCK, 0);
            const int peer = ::accept(listener, nullptr, nullptr);
            EXPECT_EQ(::write(peer, "x", 1), 1);
            char got = 0;
            EXPECT_EQ(::recv(s.handle(), &got, 1, 0), 1);
            ::close(peer);
        } else {
            EXPECT_EQ(outcome, -1);
            // A refused connect leaves the same state as the blocking form: no handle, and the
            // refusal as the last error.
            EXPECT_EQ(s.handle(), -1);
            EXPECT_EQ(platform::lastSystemError(), ECONNREFUSED);
        }
    }
    ::close(listener);
}

TEST(SOCK_CODgram, ConnectedDatagramsReachTheirPeer) {
    const int peer = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(peer, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t n = sizeof a;
    ::getsockname(peer, reinterpret_cast<sockaddr*>(&a), &n);
    INET_Addr to;
    to.set(ntohs(a.sin_port), "127.0.0.1");
    SOCK_CODgram s;
    // anyAddress as the local address leaves the choice of port to the system.
    ASSERT_EQ(s.open(to, Addr::anyAddress, 2, 0), 0);
    EXPECT_EQ(s.send("hello", 5), 5);
    char buffer[16];
    // Receives the sender's address, which the peer needs for its answer because it knows no other
    // way back.
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    EXPECT_EQ(
        ::recvfrom(peer, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize),
        5);
    EXPECT_NE(ntohs(from.sin_port), 0) << "the system chose a local port";
    EXPECT_EQ(::sendto(peer, "back", 4, 0, reinterpret_cast<sockaddr*>(&from), fromSize), 4);
    EXPECT_EQ(ORB_Scheduler::waitReadable(s.handle(), TimeInterval(1, 0)), 1);
    EXPECT_EQ(s.receive(buffer, sizeof buffer), 4);
    ::close(peer);
}

TEST(ORB_Scheduler, WaitsInBrokerTime) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Broker time runs 1000 times faster, so the 10-second wait below takes 10 real milliseconds.
    const int previous = OrbClock::setSpeedUp(1000);
    const auto start = std::chrono::steady_clock::now();
    // Nothing is ever written to the pair, so the wait ends by time and returns 0.
    EXPECT_EQ(ORB_Scheduler::waitReadable(pair[0], TimeInterval(10, 0)), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    // Put back before the checks, because the setting is shared with whatever runs next in this
    // process.
    OrbClock::setSpeedUp(previous);
    EXPECT_GE(took, std::chrono::milliseconds(10));
    // Far above the expected 10 milliseconds, to allow for a busy machine, yet well below the 10
    // seconds of an unscaled wait.
    EXPECT_LT(took, std::chrono::seconds(2));
    ::close(pair[0]);
    ::close(pair[1]);
}

} // namespace
