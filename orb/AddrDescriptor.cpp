// Broker addresses: their bytes, wire form and text form.
#include "orb/AddrDescriptor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orb/ORB_streamOperators.h"

namespace {
char* copyBytes(const char* bytes, uint32_t n) {
    if (n == 0 || bytes == nullptr)
        return nullptr;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, bytes, n);
    return copy;
}
} // namespace

AddrDescriptor::AddrDescriptor(const AddrDescriptor& other)
    : family(other.family), bytes(copyBytes(other.bytes, other.length)) {
    length = bytes ? other.length : 0;
}

AddrDescriptor& AddrDescriptor::operator=(const AddrDescriptor& other) {
    if (this != &other) {
        char* copy = copyBytes(other.bytes, other.length);
        std::free(bytes);
        bytes = copy;
        length = copy ? other.length : 0;
        family = other.family;
    }
    return *this;
}

AddrDescriptor::~AddrDescriptor() {
    std::free(bytes);
}

uint16_t AddrDescriptor::port() const {
    if (length < 4)
        return 0;
    auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<uint16_t>(b[2] << 8 | b[3]);
}

uint32_t AddrDescriptor::address() const {
    if (length < 8)
        return 0;
    auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<uint32_t>(b[4]) << 24 | static_cast<uint32_t>(b[5]) << 16 |
           static_cast<uint32_t>(b[6]) << 8 | b[7];
}

String AddrDescriptor::text() const {
    char buffer[64];
    if (family == internetFamily) {
        uint32_t a = address();
        std::snprintf(buffer, sizeof buffer, "Addr[AF_INET: %u.%u.%u.%u, %u]", a >> 24,
                      (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF, port());
    } else {
        std::snprintf(buffer, sizeof buffer, "Addr[(%d): unknown]", family);
    }
    return String(buffer);
}

ORB_ostream& operator<<(ORB_ostream& s, const AddrDescriptor& address) {
    static const char none = 0;
    s << address.family;
    s.writeCountedBytes(address.bytes ? address.bytes : &none, address.length);
    return s;
}

ORB_istream& operator>>(ORB_istream& s, AddrDescriptor& address) {
    std::free(address.bytes);
    address.bytes = nullptr;
    address.length = 0;
    int32_t family = 0;
    s >> family;
    char* bytes = nullptr;
    uint32_t length = 0;
    s.readCountedBytes(&bytes, &length, AddrDescriptor::maxBytes);
    if (s.failed()) {
        std::free(bytes);
        return s;
    }
    address.family = family;
    address.bytes = bytes;
    address.length = bytes ? length : 0;
    return s;
}
