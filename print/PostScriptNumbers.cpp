/*
 * Splits a double's bits into whole part and tenths with integer arithmetic, so that rounding
 * works on the exact binary value. The digits then come from a pair table when the whole part is
 * below 10000 and from std::to_chars otherwise.
 */
#include "print/PostScriptNumbers.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

// "00" to "99".
constexpr std::array<char, 200> decimalPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The digits of n < 10000, which most coordinates are.
char* writeSmall(char* p, unsigned n) {
    if (n < 10) {
        *p = static_cast<char>('0' + n);
        return p + 1;
    }
    if (n < 100) {
        std::memcpy(p, &decimalPairs[2 * n], 2);
        return p + 2;
    }
    if (n < 1000) {
        *p = static_cast<char>('0' + n / 100);
        std::memcpy(p + 1, &decimalPairs[2 * (n % 100)], 2);
        return p + 3;
    }
    // Two table pairs: 1234 is copied as "12" and "34". No terminating zero is written.
    std::memcpy(p, &decimalPairs[2 * (n / 100)], 2);
    std::memcpy(p + 2, &decimalPairs[2 * (n % 100)], 2);
    return p + 4;
}

} // namespace

char* writeOneDecimal(char* out, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    // Subnormals share one fixed exponent and lack the implicit leading bit added below. For 1.5,
    // biased is 1023 and the exponent -52.
    const int exponent = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0)
        mantissa |= uint64_t(1) << 52;
    // v = mantissa * 2^exponent. Not a number, an infinity and values of
    // 2^63 and more go the long way.
    if (biased == 0x7ff || exponent > 10)
        return std::to_chars(out, out + oneDecimalMost, v, std::chars_format::fixed, 1).ptr;
    uint64_t whole = 0, tenths = 0;
    if (exponent >= 0) {
        // A mantissa below 2^53 shifted by at most 10 stays below 2^63.
        whole = mantissa << exponent;
    } else if (exponent >= -60) {
        // Below that, |v| < 2^-8 rounds to zero. Ten times the fraction
        // stays within 64 bits.
        const int k = -exponent;
        const uint64_t low = (uint64_t(1) << k) - 1;
        whole = mantissa >> k;
        const uint64_t scaled = (mantissa & low) * 10;
        tenths = scaled >> k;
        const uint64_t rest = scaled & low, half = uint64_t(1) << (k - 1);
        // A tie goes to the even digit: 0.25 leaves 2 tenths and exactly half, giving 0.2, while
        // 0.75 leaves 7 and a half, giving 0.8.
        if (rest > half || (rest == half && (tenths & 1) != 0)) {
            // The carry: 9.96 has 9 tenths rounded up to 10, which becomes 10.0.
            if (++tenths == 10) {
                tenths = 0;
                ++whole;
            }
        }
    }
    char* p = out;
    if (negative)
        *p++ = '-';
    // Below 2^63: at most 19 digits.
    p = whole < 10000 ? writeSmall(p, static_cast<unsigned>(whole))
                      : std::to_chars(p, p + 20, whole).ptr;
    *p++ = '.';
    *p++ = static_cast<char>('0' + tenths);
    return p;
}

void appendOneDecimal(std::string& out, double v) {
    char buffer[oneDecimalMost];
    // The buffer is not terminated, so the returned end gives the length.
    out.append(buffer, static_cast<std::size_t>(writeOneDecimal(buffer, v) - buffer));
}
