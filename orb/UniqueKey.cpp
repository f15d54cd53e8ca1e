// Unique keys: an owned copy of their bytes.
#include "orb/UniqueKey.h"

#include <cstdlib>
#include <cstring>

#include "foundation/Allocation.h"

namespace {
unsigned char* copyOf(const void* bytes, uint32_t length) {
    if (length == 0)
        return nullptr;
    auto* copy = static_cast<unsigned char*>(allocOrFail(length));
    std::memcpy(copy, bytes, length);
    return copy;
}
} // namespace

UniqueKey::UniqueKey(const void* bytes, uint32_t length)
    : length_(length), bytes_(copyOf(bytes, length)) {}

UniqueKey::UniqueKey(const UniqueKey& other) : UniqueKey(other.bytes_, other.length_) {}

UniqueKey& UniqueKey::operator=(const UniqueKey& other) {
    if (&other != this) {
        unsigned char* copy = copyOf(other.bytes_, other.length_);
        std::free(bytes_);
        bytes_ = copy;
        length_ = other.length_;
    }
    return *this;
}

UniqueKey::~UniqueKey() {
    std::free(bytes_);
}
