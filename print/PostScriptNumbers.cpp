#include "print/PostScriptNumbers.h"

#include <charconv>
#include <cstdint>
#include <cstring>

char* writeOneDecimal(char* out, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    const int exponent = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0)
        mantissa |= uint64_t(1) << 52;
    // v = mantissa * 2^exponent. Not a number, an infinity and values of
    // 2^63 and more go the long way.
    if (biased == 0x7ff || exponent > 10)
        return std::to_chars(out, out + oneDecimalMost, v, std::chars_format::fixed, 1).ptr;
    uint64_t whole = 0, tenths = 0;
    if (exponent >= 0) {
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
        if (rest > half || (rest == half && (tenths & 1) != 0)) {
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
    p = std::to_chars(p, p + 20, whole).ptr;
    *p++ = '.';
    *p++ = static_cast<char>('0' + tenths);
    return p;
}

void appendOneDecimal(std::string& out, double v) {
    char buffer[oneDecimalMost];
    out.append(buffer, static_cast<std::size_t>(writeOneDecimal(buffer, v) - buffer));
}
