// Helpers of the transport and request-queue tests: an implementation whose
// one connection is a real TCP or UDP connection to the Python peer, the
// "Fixture" interface the peer's handlers answer, and calls on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/MessageMark.h"
#include "orb/INET_Addr.h"
#include "orb/ORB_Arg.h"
#include "orb/ORB_Args.h"
#include "orb/ORB_Request.h"
#include "orb/OrbClock.h"
#include "orb/tcp_ServerConnection.h"
#include "orb/udp_ServerConnection.h"
#include "tests/orb/BrokerTestSupport.h"
#include "tests/support/OrbPeer.h"

// "Fixture": operation 1 "add(int)" answers the int plus one, 2 "length"
// the length of a string, 3 "host()" a text (tests/peers/fixtures.py).
extern const InterfaceDescriptor fixtureInterface;

// The implementation 7.1 ("fixtures" on "127.0.0.1") with one connection at
// a time to the peer, made on demand by the given protocol as the broker's
// connection caches make theirs.
class PeerImplementation : public Implementation {
public:
    PeerImplementation(const char* protocol, unsigned short port, int32_t probeSeconds = 0)
        : Implementation(descriptor(protocol, probeSeconds)), port_(port) {}
    ~PeerImplementation() override { delete connection_; }

    ServerConnection* getConnection(const OBID& id, int, const String&) override {
        if (connection_ != nullptr)
            return connection_;
        INET_Addr address;
        address.set(port_, "127.0.0.1");
        const MessageMark before;
        if (protocol() == "tcp")
            connection_ = new tcp_ServerConnection(this, address, 2, 0, id);
        else
            connection_ = new udp_ServerConnection(this, address, 2, 0);
        ++connectionsMade;
        if (before.anyErrorSince()) {
            delete connection_;
            connection_ = nullptr;
        }
        return connection_;
    }
    void connectionClosed(ServerConnection* connection) override {
        if (connection == connection_)
            connection_ = nullptr;
    }
    void proxyImaged(ORB_proxy* proxy) override {
        if (connection_)
            connection_->watch(ORB_object(proxy));
    }

    ServerConnection* connection() const { return connection_; }
    int connectionsMade = 0;

private:
    static ImpDescriptor descriptor(const char* protocol, int32_t probeSeconds) {
        ImpDescriptor d;
        d.id = 0x00070001;
        d.name = "fixtures";
        d.host = "127.0.0.1";
        d.protocol = protocol;
        d.probeTimeout = probeSeconds;
        return d;
    }

    unsigned short port_;
    ServerConnection* connection_ = nullptr;
};

// A broker test with a peer: the peer runs with the test's scenario, the
// implementation of its objects is entered in the administration, and the
// configuration and clock changes of the test are undone at its end.
class PeerTest : public BrokerTest {
protected:
    void TearDown() override {
        OrbClock::setSpeedUp(1);
        globalEnvironment().set("K5_orb_timeout", "0", K5_RW);
        BrokerTest::TearDown();
        delete peer;
    }

    // Starts the peer and enters an implementation that reaches it.
    PeerImplementation* start(const char* protocol, const std::string& scenario,
                              int32_t probeSeconds = 0) {
        peer = new OrbPeer(scenario);
        const unsigned short port =
            std::string(protocol) == "tcp" ? peer->tcpPort() : peer->udpPort();
        imp = new PeerImplementation(protocol, port, probeSeconds);
        ORB_admin::instance().enterImplementation(imp);
        return imp;
    }

    // A new administration, no peer and no messages, for the next case of a
    // table.
    void fresh() {
        delete peer;
        peer = nullptr;
        ORB_admin::destroyInstance();
        ORB_admin::instance().bindFactories();
        handler.clear();
    }

    static void setTimeout(const char* milliseconds) {
        globalEnvironment().set("K5_orb_timeout", milliseconds, K5_RW);
    }

    // "add(int)" on the object: the invocation's answer, the result in *sum.
    int callAdd(const OBID& target, int value, int* sum = nullptr) {
        int result = -1;
        ORB_IntArg out(2);
        ORB_IntArg in(1);
        out.value = &result;
        in.value = &value;
        ORB_AbstractArgument* holders[] = {&out, &in, nullptr};
        ORB_Args args(holders, 0);
        ORB_Request request(target, fixtureInterface, 1, args);
        const int answer = request.invoke();
        out.value = in.value = nullptr;
        if (sum)
            *sum = result;
        return answer;
    }

    // "length(String const &)" with a text of n bytes: the invocation's
    // answer; the peer answers n.
    int callLength(const OBID& target, size_t n, int* length = nullptr) {
        int result = -1;
        String text(std::string(n, 'x').c_str());
        ORB_IntArg out(2);
        ORB_StringArg in(1);
        out.value = &result;
        in.value = &text;
        ORB_AbstractArgument* holders[] = {&out, &in, nullptr};
        ORB_Args args(holders, 0);
        ORB_Request request(target, fixtureInterface, 2, args);
        const int answer = request.invoke();
        out.value = nullptr;
        in.value = nullptr;
        if (length)
            *length = result;
        return answer;
    }

    // "host()": the invocation's answer; the peer's text in *text.
    int callHost(const OBID& target, String* text) {
        ORB_StringArg out(2);
        out.value = text;
        ORB_AbstractArgument* holders[] = {&out, nullptr};
        ORB_Args args(holders, 0);
        ORB_Request request(target, fixtureInterface, 3, args);
        const int answer = request.invoke();
        out.value = nullptr;
        return answer;
    }

    // n bytes of every value, the same for the same n.
    static std::string bytesOf(size_t n) {
        std::string bytes;
        for (size_t i = 0; i < n; ++i)
            bytes += char(i * 7 % 251);
        return bytes;
    }

    OBID object(uint32_t counter = 1) const { return makeId("Fixture", counter, 0x00070001); }

    OrbPeer* peer = nullptr;
    PeerImplementation* imp = nullptr;
};
