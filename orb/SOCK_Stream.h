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
};
