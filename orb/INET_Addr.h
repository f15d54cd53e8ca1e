// INET_Addr: an IPv4 socket address, the only kind of address the broker's
// transports connect to.
//
// The 16 bytes are those of the socket address the system takes: the family
// (2) as a host-order u_short, the port and the IPv4 address in network
// order, then 8 zero bytes.
#pragma once

#include <cstdint>

#include "orb/Addr.h"
#include "platform/Sockets.h"

class INET_Addr : public Addr {
public:
    // Family 2, every address byte 0.
    INET_Addr();
    // The port (host order) and an IPv4 number whose 4 bytes are stored as
    // they lie in memory, so a number already in network order stays so.
    INET_Addr(unsigned short port, uint32_t ipNumber);
    // A copy of length address bytes (at most 16 are kept).
    INET_Addr(const void* bytes, int length);

    // Clears the address and stores the port; the host is read as dotted
    // numbers, else looked up by name for its first IPv4 address. 0, or -1
    // when the host has no address.
    int set(unsigned short port, const char* host);

    const void* addressBytes() const override { return bytes_; }
    // Same size and the same address bytes.
    bool operator==(const Addr& other) const override;

    unsigned short portNumber() const;
    // The IPv4 address in network byte order.
    uint32_t ipAddress() const;

private:
    void clear();

    unsigned char bytes_[platform::inetAddressSize];
};
