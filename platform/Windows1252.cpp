// The one table of the code page's bytes 0x80 to 0x9F.
#include "platform/Windows1252.h"

namespace platform {

namespace {

const char16_t high1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char byteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (high1252[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::u16string windows1252ToUtf16(const std::string& text) {
    std::u16string result;
    result.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        result += byte >= 0x80 && byte < 0xA0 ? high1252[byte - 0x80] : char16_t(byte);
    }
    return result;
}

std::string utf16ToWindows1252(const std::u16string& text) {
    std::string result;
    result.reserve(text.size());
    for (char16_t c : text)
        result += byteOf(c);
    return result;
}

} // namespace platform
