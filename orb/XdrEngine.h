// XdrEngine: the XDR encoder and decoder under every broker stream.
//
// The broker speaks XDR (big-endian, 4-byte units) over memory buffers, TCP
// record streams and UDP datagrams. This engine does the encoding once for all
// of them: the primitives work on a window of bytes [cur_, lim_) inline, and a
// derived engine refills or flushes the window when it runs out (a fixed
// memory buffer fails, a record stream moves to the next fragment).
//
// Every item the broker calls long or unsigned long is 32 bits on the wire:
// there are deliberately no 64-bit integer primitives here.
#pragma once

#include "orb/XdrWord.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class XdrEngine {
public:
    enum Op { Encode = 0, Decode = 1 };

    // The largest byte count bytesLeft() answers when the source cannot tell.
    static constexpr uint64_t unknownLength = UINT64_MAX;

    virtual ~XdrEngine() = default;
    XdrEngine(const XdrEngine&) = delete;
    XdrEngine& operator=(const XdrEngine&) = delete;

    Op op() const { return op_; }

    // An upper bound on the bytes that can still be decoded from the current
    // record or buffer. Readers check every count and length they take from the
    // wire against it before they allocate anything.
    virtual uint64_t bytesLeft() const = 0;

    bool putUInt(uint32_t v) {
        if (lim_ - cur_ >= 4) {
            writeXdrWord(cur_, v);
            cur_ += 4;
            return true;
        }
        uint8_t b[4];
        writeXdrWord(b, v);
        return putBytesSlow(b, 4);
    }
    bool putInt(int32_t v) { return putUInt(static_cast<uint32_t>(v)); }

    bool getUInt(uint32_t& v) {
        if (lim_ - cur_ >= 4) {
            v = readXdrWord(cur_);
            cur_ += 4;
            return true;
        }
        uint8_t b[4];
        if (!getBytesSlow(b, 4))
            return false;
        v = readXdrWord(b);
        return true;
    }
    bool getInt(int32_t& v) {
        uint32_t u;
        if (!getUInt(u))
            return false;
        v = static_cast<int32_t>(u);
        return true;
    }

    bool putFloat(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return putUInt(u);
    }
    bool getFloat(float& f) {
        uint32_t u;
        if (!getUInt(u))
            return false;
        std::memcpy(&f, &u, 4);
        return true;
    }
    // A double travels as its IEEE bits, the high word first.
    bool putDouble(double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        return putUInt(static_cast<uint32_t>(u >> 32)) && putUInt(static_cast<uint32_t>(u));
    }
    bool getDouble(double& d) {
        uint32_t hi, lo;
        if (!getUInt(hi) || !getUInt(lo))
            return false;
        uint64_t u = (static_cast<uint64_t>(hi) << 32) | lo;
        std::memcpy(&d, &u, 8);
        return true;
    }

    // Opaque data of a known length: the bytes, then zero bytes up to a
    // multiple of 4. No bytes is nothing at all (the pointer may be null, as
    // that of an empty buffer is).
    bool putOpaque(const void* bytes, uint32_t n) {
        if (n == 0)
            return true;
        if (static_cast<uint64_t>(lim_ - cur_) >= static_cast<uint64_t>(n) + padding(n)) {
            std::memcpy(cur_, bytes, n);
            cur_ += n;
            for (uint32_t i = padding(n); i > 0; --i)
                *cur_++ = 0;
            return true;
        }
        static const uint8_t zeros[4] = {0, 0, 0, 0};
        return putBytesSlow(bytes, n) && putBytesSlow(zeros, padding(n));
    }
    bool getOpaque(void* bytes, uint32_t n) {
        if (n == 0)
            return true;
        if (static_cast<uint64_t>(lim_ - cur_) >= static_cast<uint64_t>(n) + padding(n)) {
            std::memcpy(bytes, cur_, n);
            cur_ += n + padding(n);
            return true;
        }
        uint8_t pad[4];
        return getBytesSlow(bytes, n) && getBytesSlow(pad, padding(n));
    }

    // Opaque data of a known length read where it lies: its n bytes when
    // they and their padding lie whole in the window, which then moves past
    // them; null (and nothing read) otherwise. The bytes stay valid as long
    // as the window's do.
    const uint8_t* viewOpaque(uint32_t n) {
        if (static_cast<uint64_t>(lim_ - cur_) < static_cast<uint64_t>(n) + padding(n))
            return nullptr;
        const uint8_t* at = cur_;
        cur_ += n + padding(n);
        return at;
    }

    // The next n bytes where they lie, when the window holds them; null
    // otherwise. Nothing is read.
    const uint8_t* peek(uint32_t n) const {
        return static_cast<uint64_t>(lim_ - cur_) >= n ? cur_ : nullptr;
    }

    // Room for n bytes written in place: the window's next n bytes, which
    // it then moves past, when it has them; null (nothing written) otherwise.
    uint8_t* reserve(uint64_t n) {
        if (static_cast<uint64_t>(lim_ - cur_) < n)
            return nullptr;
        uint8_t* at = cur_;
        cur_ += n;
        return at;
    }

    // A string: its u_int length, then its bytes as opaque.
    bool putString(const char* text, uint32_t n) { return putUInt(n) && putOpaque(text, n); }

    static uint32_t padding(uint32_t n) { return (4 - (n & 3)) & 3; }

protected:
    explicit XdrEngine(Op op) : op_(op) {}

    // Makes more room (encoding) or more bytes (decoding) available in the
    // window; false when there is none. Called only when the window is empty
    // or full.
    virtual bool nextWindow() = 0;

    bool putBytesSlow(const void* bytes, size_t n);
    bool getBytesSlow(void* bytes, size_t n);

    Op op_;
    uint8_t* cur_ = nullptr;
    uint8_t* lim_ = nullptr;
};
