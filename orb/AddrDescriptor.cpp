// Address descriptors: ownership of the bytes, the internet fields, the text
// form and the wire form.
#include "orb/AddrDescriptor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/Allocation.h"
#include "orb/INET_Addr.h"
#include "orb/ORB_streamOperators.h"
#include "orb/XdrWord.h"

// Holds a socket address as a private heap copy and derives port, IPv4 address, text and INET_Addr
// from it on demand. Construction and assignment copy the bytes, while the stream reader allocates
// a buffer and hands it over through adopt. Both assignment and adopt go through clear, which also
// drops the cached INET_Addr, so the cache cannot outlive the bytes it was made from.
AddrDescriptor::AddrDescriptor(int32_t family, const void* bytes, uint32_t length)
    : family_(family), length_(length), bytes_(static_cast<unsigned char*>(copyOrFail(bytes, length))) {}

// An address object without bytes gives length 0, whatever size it reports.
AddrDescriptor::AddrDescriptor(const Addr& address)
    : AddrDescriptor(address.family(), address.addressBytes(),
                     address.addressBytes() ? static_cast<uint32_t>(address.size()) : 0) {}

AddrDescriptor::AddrDescriptor(const AddrDescriptor& other)
    : AddrDescriptor(other.family_, other.bytes_, other.length_) {}

AddrDescriptor& AddrDescriptor::operator=(const AddrDescriptor& other) {
    if (&other != this) {
        // Copied before clear, so the old bytes are released only once the new ones exist.
        auto* copy = static_cast<unsigned char*>(copyOrFail(other.bytes_, other.length_));
        clear();
        family_ = other.family_;
        length_ = other.length_;
        bytes_ = copy;
    }
    return *this;
}

AddrDescriptor::~AddrDescriptor() {
    clear();
}

// The family is kept, but with length 0 isInternet is false, so port and address give 0 even for
// family 2.
void AddrDescriptor::clear() {
    delete inet_;
    inet_ = nullptr;
    std::free(bytes_);
    bytes_ = nullptr;
    length_ = 0;
}

void AddrDescriptor::adopt(int32_t family, unsigned char* bytes, uint32_t length) {
    // Frees the current bytes first, so the buffer passed in must not be the one already held.
    clear();
    family_ = family;
    bytes_ = bytes;
    // A null buffer forces length 0, whatever length was passed.
    length_ = bytes ? length : 0;
}

uint16_t AddrDescriptor::port() const {
    if (!isInternet())
        return 0;
    // The port follows the two family bytes: 0x1F 0x90 reads as 8080.
    return readXdrHalfWord(bytes_ + 2);
}

uint32_t AddrDescriptor::address() const {
    if (!isInternet())
        return 0;
    return readXdrWord(bytes_ + 4);
}

const Addr& AddrDescriptor::inetAddr() const {
    if (!isInternet())
        return Addr::anyAddress;
    // The reference returned stays valid until the descriptor is cleared, assigned to, given new
    // bytes or destroyed.
    if (inet_ == nullptr) {
        // The address bytes as they lie, which is network order.
        uint32_t ip;
        std::memcpy(&ip, bytes_ + 4, 4);
        inet_ = new INET_Addr(port(), ip);
    }
    return *inet_;
}

String AddrDescriptor::text() const {
    char text[80];
    if (isInternet())
        std::snprintf(text, sizeof text, "Addr[AF_INET: %u.%u.%u.%u, %u]", bytes_[4], bytes_[5],
                      bytes_[6], bytes_[7], static_cast<unsigned>(port()));
    else
        std::snprintf(text, sizeof text, "Addr[(%d): unknown]", static_cast<int>(family_));
    return String(text);
}

ORB_ostream& operator<<(ORB_ostream& s, const AddrDescriptor& address) {
    s << static_cast<int>(address.family());
    s.writeCountedBytes(address.bytes(), address.length());
    return s;
}

ORB_istream& operator>>(ORB_istream& s, AddrDescriptor& address) {
    address.clear();
    int family = 0;
    s >> family;
    if (s.failed())
        return s;
    // The length is looked at before the bytes are read, so that a family-2
    // body too short to hold its port and address is refused unread.
    uint32_t length = 0;
    s >> length;
    if (s.failed())
        return s;
    // Checking against the bytes left as well keeps a false length from causing an allocation the
    // stream cannot fill. For family 2 the accepted lengths are 8 to 110; other families may have
    // 0, which leaves the bytes null.
    if (length > AddrDescriptor::maxBytes || length > s.bytesLeft() ||
        (family == AddrDescriptor::internetFamily && length < AddrDescriptor::internetBytes)) {
        s.setFail();
        return s;
    }
    unsigned char* bytes = nullptr;
    if (length > 0) {
        bytes = static_cast<unsigned char*>(allocOrFail(length));
        s.readOpaque(bytes, length);
        if (s.failed()) {
            // The descriptor does not own the buffer until adopt, so a failed read has to free it
            // here.
            std::free(bytes);
            return s;
        }
    }
    address.adopt(family, bytes, length);
    return s;
}
