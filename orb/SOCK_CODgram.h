// SOCK_CODgram: a datagram socket, connected to one peer when a remote
// address is given, the carrier of the UDP transport.
#pragma once

#include <cstddef>

#include "orb/SOCK.h"

class Addr;

class SOCK_CODgram : public SOCK_Connect {
public:
    // Opens a datagram socket. With a local address (not Addr::anyAddress)
    // it is bound there; with a remote one it is then connected, the system
    // choosing the local port when none was given. 0, or -1 with the handle
    // closed again.
    int open(const Addr& remote, const Addr& local, int family, int protocol);

    // Sends one datagram to the connected peer: the count sent, or -1.
    long send(const void* bytes, size_t n);
    // Receives one datagram of at most n bytes: its length, or -1.
    long receive(void* buffer, size_t n);
};
