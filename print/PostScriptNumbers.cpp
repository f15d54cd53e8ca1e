#include "print/PostScriptNumbers.h"

#include <charconv>
#include <cstdint>
#include <cstring>

void appendOneDecimal(std::string& out, double v) {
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
    if (biased == 0x7ff || exponent > 10) {
        char buffer[400];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1).ptr;
        out.append(buffer, static_cast<std::size_t>(end - buffer));
        return;
    }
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
    char buffer[24];
    // Appended by length below: the iterator form goes through a replace.
    char* p = buffer;
    if (negative)
        *p++ = '-';
    p = std::to_chars(p, buffer + sizeof buffer, whole).ptr;
    *p++ = '.';
    *p++ = static_cast<char>('0' + tenths);
    out.append(buffer, static_cast<std::size_t>(p - buffer));
}
