// Bit sets: byte-wise set operations and the search for a clear bit.
#include "foundation/BitSet.h"

#include "foundation/FlexibleArray.h"
#include "foundation/String.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace {

// Rounds up to whole bytes: 8 bits need 1 byte, 9 need 2. Subtracting first avoids the overflow
// that `size + 7` could have, and size 0 still gets one byte.
unsigned bytesFor(unsigned size) {
    return size == 0 ? 1 : (size - 1) / 8 + 1;
}

uint8_t* allocateBytes(unsigned count) {
    // `calloc` zeroes the spare bits of the last byte as well, which matters because `operator==`
    // compares whole bytes.
    auto* bytes = static_cast<uint8_t*>(std::calloc(count, 1));
    if (!bytes)
        FlexibleArray::allocError();
    return bytes;
}

// The position of the lowest clear bit of each 4-bit value (4 when all set).
constexpr int lowestClearBit[16] = {0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0, 4};

} // namespace

BitSet::BitSet(unsigned size)
    : bytes_(allocateBytes(bytesFor(size))), size_(size), byteCount_(bytesFor(size)) {}

// 256 bits give every byte value a place. Without the cast, a character above 127 could turn
// negative and become a huge bit number.
BitSet::BitSet(const String& characters) : BitSet(256) {
    for (unsigned i = 0; i < characters.length(); ++i)
        set(static_cast<unsigned char>(characters.chars()[i]));
}

BitSet::BitSet(const BitSet& other)
    : bytes_(allocateBytes(other.byteCount_)), size_(other.size_), byteCount_(other.byteCount_) {
    std::memcpy(bytes_, other.bytes_, byteCount_);
}

BitSet& BitSet::operator=(const BitSet& other) {
    if (this != &other) {
        // The new block is filled before the old one is freed, and it takes the other set's size,
        // so sets of different sizes can be assigned.
        uint8_t* bytes = allocateBytes(other.byteCount_);
        std::memcpy(bytes, other.bytes_, other.byteCount_);
        std::free(bytes_);
        bytes_ = bytes;
        size_ = other.size_;
        byteCount_ = other.byteCount_;
    }
    return *this;
}

BitSet::~BitSet() {
    std::free(bytes_);
}

void BitSet::resize(unsigned size) {
    const unsigned count = bytesFor(size);
    auto* bytes = static_cast<uint8_t*>(std::realloc(bytes_, count));
    if (!bytes)
        FlexibleArray::allocError();
    // `realloc` leaves added bytes undefined, so they are cleared here: growing from 8 to 20 bits
    // clears bytes 1 and 2. Bits within the kept bytes stay as they were.
    if (count > byteCount_)
        std::memset(bytes + byteCount_, 0, count - byteCount_);
    bytes_ = bytes;
    size_ = size;
    byteCount_ = count;
}

void BitSet::setBits(int count, ...) {
    va_list bits;
    va_start(bits, count);
    // Variadic arguments arrive promoted to int, hence the type read here; `count` must not exceed
    // the number of values passed.
    for (int i = 0; i < count; ++i)
        set(static_cast<unsigned>(va_arg(bits, int)));
    va_end(bits);
}

void BitSet::clearAll() {
    std::memset(bytes_, 0, byteCount_);
}

bool BitSet::isEmpty() const {
    for (unsigned bit = 0; bit < size_; ++bit)
        if (test(bit))
            return false;
    return true;
}

int BitSet::firstClear() const {
    for (unsigned i = 0; i < byteCount_; ++i) {
        const unsigned byte = bytes_[i];
        if (byte == 0xFF)
            continue;
        const int low = lowestClearBit[byte & 0xF];
        // The high half is looked up only when the low half is full, and as the byte is not 0xFF
        // the high half then has a clear bit. Byte 2 holding 0x1F gives 16 + 4 + 1 = 21.
        const int bit = static_cast<int>(i * 8) + (low < 4 ? low : 4 + lowestClearBit[byte >> 4]);
        // A clear spare bit of the last byte is no bit of the set.
        return static_cast<unsigned>(bit) < size_ ? bit : -1;
    }
    return -1;
}

namespace {

// Bounds the loops below to the bytes both sets have, so none reads or writes past the shorter
// array.
unsigned common(unsigned a, unsigned b) {
    return a < b ? a : b;
}

} // namespace

BitSet& BitSet::operator|=(const BitSet& other) {
    for (unsigned i = 0, n = common(byteCount_, other.byteCount_); i < n; ++i)
        bytes_[i] |= other.bytes_[i];
    return *this;
}

BitSet& BitSet::operator&=(const BitSet& other) {
    for (unsigned i = 0, n = common(byteCount_, other.byteCount_); i < n; ++i)
        bytes_[i] &= other.bytes_[i];
    return *this;
}

void BitSet::clearBitsOf(const BitSet& bits) {
    for (unsigned i = 0, n = common(byteCount_, bits.byteCount_); i < n; ++i)
        bytes_[i] &= static_cast<uint8_t>(~bits.bytes_[i]);
}

BitSet& BitSet::operator^=(const BitSet& other) {
    // The shared bits must be taken before the union changes this set. With 1100 and 1010, `both`
    // is 1000, the union 1110 and the result 0110.
    const BitSet both = *this & other;
    *this |= other;
    clearBitsOf(both);
    return *this;
}

BitSet& BitSet::operator-=(const BitSet& other) {
    const BitSet both = *this & other;
    clearBitsOf(both);
    return *this;
}

BitSet BitSet::operator|(const BitSet& other) const {
    // Works on a copy of the left operand, so neither operand changes and the result has the left
    // one's size. The next three operators do the same.
    return BitSet(*this) |= other;
}
BitSet BitSet::operator&(const BitSet& other) const {
    return BitSet(*this) &= other;
}
BitSet BitSet::operator^(const BitSet& other) const {
    return BitSet(*this) ^= other;
}
BitSet BitSet::operator-(const BitSet& other) const {
    return BitSet(*this) -= other;
}

// The intersection has this set's size and `==` compares sizes, so a set of another size is never
// contained. An empty set of equal size is.
bool BitSet::contains(const BitSet& other) const {
    return (*this & other) == other;
}

bool BitSet::operator==(const BitSet& other) const {
    // Equal sizes imply equal byte counts, so the size test must come first to keep `memcmp`
    // inside both arrays.
    return size_ == other.size_ && std::memcmp(bytes_, other.bytes_, byteCount_) == 0;
}

void BitSet::print(std::ostream& out) const {
    for (unsigned bit = 0; bit < size_; ++bit)
        if (test(bit))
            out << bit << ' ';
    out << '\n';
}
