// UniqueKey: a byte string that servers use as a key. Nothing in this client
// makes one; the type exists so that the broker's records are complete.
#pragma once

#include <cstdint>

class UniqueKey {
public:
    UniqueKey() = default;
    UniqueKey(const void* bytes, uint32_t length);
    UniqueKey(const UniqueKey& other);
    UniqueKey& operator=(const UniqueKey& other);
    ~UniqueKey();

    uint32_t length() const { return length_; }
    const unsigned char* bytes() const { return bytes_; }

private:
    uint32_t length_ = 0;
    unsigned char* bytes_ = nullptr;
};
