// Helpers of the broker stream tests: expected bytes are spelt out word by
// word here, never produced by the stream writers under test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "orb/MemRecStream.h"
#include "orb/XdrMemEngine.h"

using Bytes = std::vector<uint8_t>;

inline void addWord(Bytes& b, uint32_t w) {
    b.push_back(static_cast<uint8_t>(w >> 24));
    b.push_back(static_cast<uint8_t>(w >> 16));
    b.push_back(static_cast<uint8_t>(w >> 8));
    b.push_back(static_cast<uint8_t>(w));
}

inline Bytes words(std::initializer_list<uint32_t> ws) {
    Bytes b;
    for (uint32_t w : ws)
        addWord(b, w);
    return b;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The bytes as one record of a single last fragment.
inline Bytes record(const Bytes& body) {
    return words({0x80000000u | static_cast<uint32_t>(body.size())}) + body;
}

inline Bytes unreadOf(const MemRecStream& s) {
    return Bytes(s.unreadBytes(), s.unreadBytes() + s.unreadCount());
}

// A read stream holding the given raw bytes, positioned at its first record.
struct RecordReader {
    MemRecStream stream{1};
    explicit RecordReader(const Bytes& raw, bool begin = true) {
        stream.writeFragment(raw.data(), static_cast<int>(raw.size()));
        if (begin)
            stream.beginRecord();
    }
};

// A broker stream over a fixed buffer, the form the datagram transport uses.
class DatagramStream : public ORB_iostream {
public:
    DatagramStream(uint32_t size, XdrEngine::Op op)
        : buffer_(size), xdr_(buffer_.data(), size, op) {
        setEngine(&xdr_);
    }
    DatagramStream(const Bytes& bytes)
        : buffer_(bytes),
          xdr_(buffer_.data(), static_cast<uint32_t>(buffer_.size()), XdrEngine::Decode) {
        setEngine(&xdr_);
    }
    Bytes written() const { return Bytes(buffer_.begin(), buffer_.begin() + xdr_.position()); }

private:
    Bytes buffer_;
    XdrMemEngine xdr_;
};
