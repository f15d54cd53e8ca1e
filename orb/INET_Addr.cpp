// INET_Addr: building an IPv4 socket address from numbers, bytes or a host
// name.
#include "orb/INET_Addr.h"

#include "orb/XdrWord.h"

#include <cstring>

namespace {

// Keeps an IPv4 socket address as raw bytes: the family at offset 0 in the machine's own order,
// the port at 2 in network order and the address at 4, copied unchanged. clear() zeroes the bytes
// and stores the family, and it runs before a port and address are filled in, so leftover bytes
// cannot upset a comparison.
void storeFamily(unsigned char* bytes) {
    const uint16_t family = platform::inetFamily;
    std::memcpy(bytes, &family, 2);
}

} // namespace

INET_Addr::INET_Addr() : Addr(platform::inetFamily, platform::inetAddressSize) {
    std::memset(bytes_, 0, sizeof bytes_);
}

INET_Addr::INET_Addr(unsigned short port, uint32_t ipNumber) : INET_Addr() {
    clear();
    // Port 8080, which is 0x1F90, is stored as the bytes 1F 90 on every machine.
    writeXdrHalfWord(bytes_ + 2, port);
    // ipNumber must already be in network order, since its bytes go in as they lie in memory;
    // ipAddress() returns them the same way.
    std::memcpy(bytes_ + 4, &ipNumber, 4);
}

INET_Addr::INET_Addr(const void* bytes, int length) : INET_Addr() {
    if (length > platform::inetAddressSize)
        length = platform::inetAddressSize;
    if (bytes != nullptr && length > 0)
        std::memcpy(bytes_, bytes, static_cast<size_t>(length));
}

void INET_Addr::clear() {
    family_ = platform::inetFamily;
    size_ = platform::inetAddressSize;
    std::memset(bytes_, 0, sizeof bytes_);
    storeFamily(bytes_);
}

int INET_Addr::set(unsigned short port, const char* host) {
    clear();
    writeXdrHalfWord(bytes_ + 2, port);
    // Dotted text is tried first, so a numeric address needs no name lookup. If both fail, the
    // port is already stored and the address bytes stay zero.
    uint32_t address = 0;
    // "255.255.255.255" reads as a valid dotted address here, so the
    // broadcast address never reaches the resolver either.
    if (!platform::parseDottedAddress(host, address) && !platform::lookupHostAddress(host, address))
        return -1;
    std::memcpy(bytes_ + 4, &address, 4);
    return 0;
}

bool INET_Addr::operator==(const Addr& other) const {
    if (size_ != other.size())
        return false;
    const void* theirs = other.addressBytes();
    return theirs != nullptr && std::memcmp(bytes_, theirs, sizeof bytes_) == 0;
}

unsigned short INET_Addr::portNumber() const {
    return readXdrHalfWord(bytes_ + 2);
}

uint32_t INET_Addr::ipAddress() const {
    uint32_t address;
    std::memcpy(&address, bytes_ + 4, 4);
    return address;
}
