// AddrDescriptor: a network address as a broker hands it out: an address
// family (2 is the internet family) and the socket address bytes (for family
// 2: 2 bytes family, 2 bytes port and 4 bytes IPv4 address, in network order,
// then padding).
#pragma once

#include <cstdint>

#include "foundation/String.h"

class ORB_istream;
class ORB_ostream;

class AddrDescriptor {
public:
    static constexpr int32_t internetFamily = 2;
    static constexpr uint32_t maxBytes = 110;

    AddrDescriptor() = default;
    AddrDescriptor(const AddrDescriptor& other);
    AddrDescriptor& operator=(const AddrDescriptor& other);
    ~AddrDescriptor();

    // For family 2: the port in host order and the IPv4 address (first octet
    // in the most significant byte); 0 when the bytes are too short.
    uint16_t port() const;
    uint32_t address() const;

    // "Addr[AF_INET: a.b.c.d, port]" for family 2, else
    // "Addr[(family): unknown]".
    String text() const;

    int32_t family = 0;
    uint32_t length = 0;
    // Owned.
    char* bytes = nullptr;
};

// int family, then the bytes as u_int length and opaque. The reader refuses
// more than 110 bytes and drops the bytes it held before it reads new ones.
ORB_ostream& operator<<(ORB_ostream& s, const AddrDescriptor& address);
ORB_istream& operator>>(ORB_istream& s, AddrDescriptor& address);
