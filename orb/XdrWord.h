// The XDR word: an unsigned 32-bit integer as four bytes, the most
// significant first. Every reader and writer of one in the broker (the
// engines, fragment and chunk headers, identifiers, addresses) goes through
// these two; the port of an internet address, two bytes in the same order,
// through the two half-word ones.
#pragma once

#include <cstdint>

inline uint32_t readXdrWord(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

inline void writeXdrWord(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

inline uint16_t readXdrHalfWord(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

inline void writeXdrHalfWord(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
