// Radix-64 text form: alphabet, count encoding and the 3-to-4 groups.
#include "foundation/Radix64.h"

#include <climits>
#include <cstring>

// Turns bytes into a text that carries its own length, and back. Encoding writes the count, then
// the groups; decoding reads the count, checks it against the remaining text and the buffer, and
// only then writes bytes. Both directions rest on the alphabet: encoding indexes it, decoding uses
// a reverse table filled from it. Its last character also opens counts of 63 and more, which are
// read and written by recursion as two smaller counts.
const char radix64Alphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.";

namespace {

struct ReverseTable {
    signed char value[128];
    ReverseTable() {
        // Filling with 0xFF bytes makes each entry -1. The loop below leaves out the terminator,
        // so NUL stays -1 and a count cut short by the end of its text is refused there.
        std::memset(value, -1, sizeof value);
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(radix64Alphabet[i])] = static_cast<signed char>(i);
    }
};

const ReverseTable reverseTable;

// "." doubles as the prefix of long counts: its value is never a count.
constexpr int countPrefix = 63;

// An int needs at most five nested prefixes (63^5 * 62 is beyond INT_MAX);
// deeper nesting is bad input, and bounding it bounds the recursion.
constexpr int maximumCountDepth = 5;

const char* decodeCountAt(const char* text, long long& n, int depth) {
    const int value = radix64Value(*text);
    if (value < 0)
        return nullptr;
    if (value != countPrefix) {
        n = value;
        return text + 1;
    }
    if (depth >= maximumCountDepth)
        return nullptr;
    long long high = 0;
    long long low = 0;
    const char* p = decodeCountAt(text + 1, high, depth + 1);
    if (p == nullptr)
        return nullptr;
    p = decodeCountAt(p, low, depth + 1);
    if (p == nullptr)
        return nullptr;
    // Each part is at most INT_MAX, so the sum stays below 2^37 and cannot overflow before the
    // check.
    n = high * 63 + low;
    if (n > INT_MAX)
        return nullptr;
    return p;
}

} // namespace

int radix64Value(char c) {
    return reverseTable.value[static_cast<unsigned char>(c) & 0x7f];
}

char* encodeCount(int n, char* out) {
    if (n < countPrefix) {
        *out++ = radix64Alphabet[n < 0 ? 0 : n];
        return out;
    }
    *out++ = radix64Alphabet[countPrefix];
    // The remainder is at most 62 and takes one character, so only the quotient nests: 4000 is 63
    // * 63 + 31 and becomes "..BAf".
    out = encodeCount(n / 63, out);
    return encodeCount(n % 63, out);
}

// On failure n keeps the value the caller gave it.
const char* decodeCount(const char* text, int& n) {
    long long value = 0;
    const char* after = decodeCountAt(text, value, 0);
    if (after != nullptr)
        n = static_cast<int>(value);
    return after;
}

String encodeRadix64(const void* bytes, int n) {
    if (n < 0)
        n = 0;
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    const long long groups = (static_cast<long long>(n) + 2) / 3;
    String text;
    char count[maximumCountEncoding + 1];
    *encodeCount(n, count) = '\0';
    text += count;
    for (long long g = 0; g < groups; ++g) {
        const long long at = g * 3;
        const unsigned b0 = in[at];
        // Missing bytes of the last group count as 0: the single byte 0xFF gives "B.wAA", count 1
        // and then the digits 63, 48, 0, 0.
        const unsigned b1 = at + 1 < n ? in[at + 1] : 0;
        const unsigned b2 = at + 2 < n ? in[at + 2] : 0;
        const char group[5] = {
            radix64Alphabet[b0 >> 2], radix64Alphabet[((b0 << 4) & 0x3f) | (b1 >> 4)],
            radix64Alphabet[((b1 << 2) & 0x3f) | (b2 >> 6)], radix64Alphabet[b2 & 0x3f], '\0'};
        text += group;
    }
    return text;
}

int decodeRadix64(const String& text, void* buffer, int bufferSize) {
    int count = 0;
    const char* p = decodeCount(text.chars(), count);
    if (p == nullptr)
        return -1;
    if (count <= 0)
        return 0;
    const long long left = static_cast<long long>(text.length()) - (p - text.chars());
    // Computed in long long because count + 2 would overflow an int near INT_MAX.
    const long long groups = (static_cast<long long>(count) + 2) / 3;
    if (left < groups * 4 || count > bufferSize)
        return -1;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    for (int remaining = count; remaining > 0; remaining -= 3, p += 4) {
        // Characters outside the alphabet inside a group are not detected;
        // they decode as the low six bits of -1.
        const unsigned c0 = radix64Value(p[0]) & 0x3f;
        const unsigned c1 = radix64Value(p[1]) & 0x3f;
        const unsigned c2 = radix64Value(p[2]) & 0x3f;
        const unsigned c3 = radix64Value(p[3]) & 0x3f;
        *out++ = static_cast<unsigned char>(c0 << 2 | c1 >> 4);
        // The last group may stand for one or two bytes: a count of 4 writes three bytes, then
        // one.
        if (remaining >= 2)
            *out++ = static_cast<unsigned char>(c1 << 4 | c2 >> 2);
        if (remaining >= 3)
            *out++ = static_cast<unsigned char>(c2 << 6 | c3);
    }
    return 0;
}
