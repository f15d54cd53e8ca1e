// udp_ServerConnection: the server connection of implementations reached
// over "udp"; the broker's own implementation is one.
//
// A call record travels in one datagram of at most 4096 bytes, without
// record marks, and goes out again every 10 seconds until a reply with the
// call's request id arrives or the implementation's time-out has passed. The
// reply, its results and the server's message list come back together in
// one datagram that begins with the offset of the message list. There are
// no probes over datagrams.
#pragma once

#include <memory>

#include "orb/ORB_streamBase.h"
#include "orb/SOCK_CODgram.h"
#include "orb/ServerConnection.h"
#include "orb/XdrMemEngine.h"

class Addr;

class udp_ServerConnection : public ServerConnection, public SOCK_CODgram {
public:
    static constexpr uint32_t datagramSize = 4096;
    // Broker time between two sends of the same call datagram.
    static constexpr long resendSeconds = 10;

    // Opens the datagram socket connected to the address, the system
    // choosing the local port. Failure posts the system's error as SYSERR,
    // FATAL 120059 (the port) and ERROR 120013, and leaves both streams bad.
    udp_ServerConnection(Implementation* implementation, const Addr& address, int family,
                         int protocol);
    ~udp_ServerConnection() override;

    // One exchange (see the class comment): answers the connection status.
    int call(PendingRequest& pending) override;

    bool failed() const { return out_.failed() || in_.failed(); }

private:
    class OutStream : public ORB_ostream {
    public:
        explicit OutStream(XdrEngine* engine) { setEngine(engine); }
    };
    // Decodes one received datagram: its engine covers exactly the bytes
    // that arrived, so nothing beyond them is ever read.
    class InStream : public ORB_istream {
    public:
        void attach(const unsigned char* bytes, uint32_t n);
        // Moves to a position of the attached bytes: false beyond them.
        bool seek(uint32_t position);

    private:
        std::unique_ptr<XdrMemEngine> engine_;
    };

    // Sends the first n bytes of the send buffer as one datagram: true when
    // all went out.
    bool sendDatagram(uint32_t n);

    unsigned char sendBuffer_[datagramSize];
    XdrMemEngine encoder_;
    OutStream out_;
    unsigned char receiveBuffer_[datagramSize];
    uint32_t received_ = 0;
    InStream in_;
};
