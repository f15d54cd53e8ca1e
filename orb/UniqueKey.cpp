// Unique keys: an owned copy of their bytes.
#include "orb/UniqueKey.h"

#include <cstdlib>

#include "foundation/Allocation.h"

// Each key owns a separate heap copy of its bytes, so assigning or destroying one leaves the
// others' bytes alone.
UniqueKey::UniqueKey(const void* bytes, uint32_t length)
    : length_(length), bytes_(static_cast<unsigned char*>(copyOrFail(bytes, length))) {}

UniqueKey::UniqueKey(const UniqueKey& other) : UniqueKey(other.bytes_, other.length_) {}

UniqueKey& UniqueKey::operator=(const UniqueKey& other) {
    if (&other != this) {
        // Copied before the old bytes are freed, so bytes_ stays valid until its replacement
        // exists.
        auto* copy = static_cast<unsigned char*>(copyOrFail(other.bytes_, other.length_));
        std::free(bytes_);
        bytes_ = copy;
        length_ = other.length_;
    }
    return *this;
}

UniqueKey::~UniqueKey() {
    std::free(bytes_);
}
