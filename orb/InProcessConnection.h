// InProcessConnection: a server connection whose server is a function in this
// process. It takes the encoded call record and answers with the bytes a
// server sends back, so that the whole encoding and decoding of calls and
// replies runs as on the network. Tests and the in-process services use it
// in place of a socket.
//
// Both directions are record-marked byte streams, as on a stream connection:
// the call record is one record; the answer holds any number of records,
// normally the reply record and the message-list record (an information reply
// or a reply for another request id before them is read and passed over, as a
// server may send them). An answer that ends before the reply to the call is
// the server closing the connection: status 4, connection lost.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "orb/ServerConnection.h"

class MemRecStream;

class InProcessConnection : public ServerConnection {
public:
    using Bytes = std::vector<uint8_t>;
    // Given the call record's bytes, the bytes the server answers. One-way
    // calls are delivered too; their answer is ignored.
    using Server = std::function<Bytes(const Bytes& call)>;

    InProcessConnection(Implementation* implementation, Server server);

    int call(PendingRequest& pending) override;

private:
    // Reads records until the reply to the pending request: 0 found, -1 when
    // the answer ended first.
    int findReply(MemRecStream& in, ReplyHeader& header, const PendingRequest& pending);

    Server server_;
};
