// SOCK_Stream: a connected stream socket, the carrier of the TCP transport
// and of remote-file data connections.
#pragma once

#include "orb/SOCK.h"

class Addr;

class SOCK_Stream : public SOCK_Connect {
public:
    // Opens a stream socket and connects it to the address: 0, or -1 with
    // the handle closed again (the system's error stays the last error).
    int connect(const Addr& address, int family, int protocol);
    // The same without waiting for the peer: 0 when connected, 1 when the
    // connect is under way (wait for room to send, then finishConnect), -1
    // with the handle closed again.
    int startConnect(const Addr& address, int family, int protocol);
    // The outcome of a connect under way: 0, or -1 with the handle closed
    // again.
    int finishConnect();

private:
    // Closes the handle, keeping the system's error: -1.
    int fail();
};
