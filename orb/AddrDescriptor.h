// AddrDescriptor: the network address of a server as a broker hands it out:
// an address family (2 is the internet family) and the bytes of a socket
// address (for family 2: 2 bytes family, 2 bytes port and 4 bytes IPv4
// address, all in network order, then padding).
//
// Copies are deep: each descriptor owns its bytes.
#pragma once

#include <cstdint>

#include "foundation/String.h"

class Addr;
class INET_Addr;
class ORB_istream;
class ORB_ostream;

class AddrDescriptor {
public:
    static constexpr int32_t internetFamily = 2;
    // The most address bytes the reader accepts.
    static constexpr uint32_t maxBytes = 110;
    // A family-2 body holds at least family, port and address.
    static constexpr uint32_t internetBytes = 8;

    // Family 0, no bytes.
    AddrDescriptor() = default;
    AddrDescriptor(int32_t family, const void* bytes, uint32_t length);
    // The family and the bytes of an address object.
    explicit AddrDescriptor(const Addr& address);
    // Copies take the bytes, not the cached internet address.
    AddrDescriptor(const AddrDescriptor& other);
    AddrDescriptor& operator=(const AddrDescriptor& other);
    ~AddrDescriptor();

    int32_t family() const { return family_; }
    uint32_t length() const { return length_; }
    const unsigned char* bytes() const { return bytes_; }

    // Whether the descriptor is a family-2 address with all its bytes.
    bool isInternet() const { return family_ == internetFamily && length_ >= internetBytes; }
    // For an internet address: the port in host order and the IPv4 address
    // with the first octet in the most significant byte; 0 otherwise.
    uint16_t port() const;
    uint32_t address() const;

    // The internet address of an internet descriptor, made on first use and
    // kept; the process-wide any address for every other descriptor.
    const Addr& inetAddr() const;

    // "Addr[AF_INET: a.b.c.d, port]" for an internet address, else
    // "Addr[(family): unknown]".
    String text() const;

    // Drops the bytes (the reader does this before it reads new ones).
    void clear();
    // Takes ownership of bytes allocated with std::malloc.
    void adopt(int32_t family, unsigned char* bytes, uint32_t length);

private:
    int32_t family_ = 0;
    uint32_t length_ = 0;
    unsigned char* bytes_ = nullptr;
    mutable INET_Addr* inet_ = nullptr;
};

// int family, then the bytes as u_int length and opaque. The reader first
// drops what the descriptor held; it refuses more than 110 bytes and a
// family-2 body shorter than 8, both before anything is allocated, and then
// fails the stream.
ORB_ostream& operator<<(ORB_ostream& s, const AddrDescriptor& address);
ORB_istream& operator>>(ORB_istream& s, AddrDescriptor& address);
