// `BitSet`, a fixed-size set of bit numbers stored least significant bit
// first (bit i is bit i mod 8 of byte i div 8). Operations do not check bit
// numbers or sizes: callers keep bit numbers below the size and combine sets
// of equal size.
#pragma once

#include <cstdint>
#include <iosfwd>

class String;

class BitSet {
public:
    // `size` bits (at least 1), all clear.
    explicit BitSet(unsigned size);
    // 256 bits with the bit of each character of `characters` (as an
    // unsigned byte) set.
    explicit BitSet(const String& characters);
    BitSet(const BitSet& other);
    BitSet& operator=(const BitSet& other);
    ~BitSet();

    unsigned size() const { return size_; }
    unsigned byteCount() const { return byteCount_; }

    // New size; bytes beyond the old ones are clear.
    void resize(unsigned size);

    bool test(unsigned bit) const { return bytes_[bit >> 3] & (1u << (bit & 7)); }
    void set(unsigned bit) { bytes_[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7)); }
    void clear(unsigned bit) { bytes_[bit >> 3] &= static_cast<uint8_t>(~(1u << (bit & 7))); }

    // Sets `count` bits, whose numbers (ints) follow.
    void setBits(int count, ...);
    void clearAll();
    // No bit set below the size.
    bool isEmpty() const;
    // The lowest clear bit, or -1 when every bit below the size is set.
    int firstClear() const;

    BitSet& operator|=(const BitSet& other);
    BitSet& operator&=(const BitSet& other);
    BitSet& operator^=(const BitSet& other);
    // This set without the bits of `other`.
    BitSet& operator-=(const BitSet& other);
    BitSet operator|(const BitSet& other) const;
    BitSet operator&(const BitSet& other) const;
    BitSet operator^(const BitSet& other) const;
    BitSet operator-(const BitSet& other) const;

    // Every bit of `other` is also set here.
    bool contains(const BitSet& other) const;
    // Equal sizes and equal bytes.
    bool operator==(const BitSet& other) const;

    // Each set bit's number followed by a blank, in ascending order, then an
    // end of line.
    void print(std::ostream& out) const;

private:
    void clearBitsOf(const BitSet& bits);

    uint8_t* bytes_;
    unsigned size_;
    unsigned byteCount_;
};
