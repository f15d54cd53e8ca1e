// The little-endian word: an unsigned 16- or 32-bit integer as two or four
// bytes, the least significant first, as the Windows file formats keep
// every number (metafiles, the placeable header, shell links). Every reader
// and writer of one in those formats goes through these; orb/XdrWord.h is
// the broker's big-endian counterpart.
#pragma once

#include <cstdint>

namespace platform {

// Over the bytes of a std::string as well as of a byte vector.
template <class Byte> uint16_t readLittleEndian16(const Byte* p) {
    static_assert(sizeof(Byte) == 1);
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}

template <class Byte> uint32_t readLittleEndian32(const Byte* p) {
    return readLittleEndian16(p) | static_cast<uint32_t>(readLittleEndian16(p + 2)) << 16;
}

template <class Byte> void writeLittleEndian32(Byte* p, uint32_t v) {
    static_assert(sizeof(Byte) == 1);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<Byte>(v >> (8 * i));
}

// Appended byte by byte: a resize then indexed stores, inlined at -O2, reads
// to GCC 12 as a write past the buffer.
template <class Bytes> void appendLittleEndian16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<typename Bytes::value_type>(v & 0xff));
    out.push_back(static_cast<typename Bytes::value_type>(v >> 8));
}

template <class Bytes> void appendLittleEndian32(Bytes& out, uint32_t v) {
    appendLittleEndian16(out, static_cast<uint16_t>(v));
    appendLittleEndian16(out, static_cast<uint16_t>(v >> 16));
}

} // namespace platform
