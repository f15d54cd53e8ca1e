// The one table of the code page's bytes 0x80 to 0x9F.
#include "platform/Windows1252.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace platform {

namespace {

// Converts text between Windows-1252, UTF-16 and the encoding of the user's locale. The two UTF-16
// directions share this table, indexed by the byte less 0x80; bytes outside its range equal their
// character numbers. The way to the locale does not use it but goes through iconv, with plain
// ASCII as the last resort.
const char16_t high1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// U+20AC stands at index 0 and gives 0x80. Undefined bytes are in the table under their own
// number, so they survive the way there and back.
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
        // char may be signed, and a byte such as 0x80 would then be negative and miss the table.
        auto byte = static_cast<unsigned char>(c);
        result += byte >= 0x80 && byte < 0xA0 ? high1252[byte - 0x80] : char16_t(byte);
    }
    return result;
}

std::string utf16ToWindows1252(const std::u16string& text) {
    std::string result;
    result.reserve(text.size());
    // Works on single UTF-16 units, so a character stored as a surrogate pair becomes two question
    // marks.
    for (char16_t c : text)
        result += byteOf(c);
    return result;
}

namespace {

// The codeset the environment's locale names; the C locale's when it names
// none this system has.
std::string localeCodeset() {
    locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
    if (locale == locale_t(nullptr))
        return "ANSI_X3.4-1968";
    // Copied before the locale is freed, since the text may belong to it. The process's own locale
    // is not changed.
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return codeset;
}

} // namespace

std::string windows1252ToLocale(const std::string& text) {
    const std::string codeset = localeCodeset();
    iconv_t converter = iconv_open((codeset + "//TRANSLIT").c_str(), "WINDOWS-1252");
    // Tries again without transliteration, which not every iconv offers.
    if (converter == iconv_t(-1))
        converter = iconv_open(codeset.c_str(), "WINDOWS-1252");
    if (converter == iconv_t(-1)) {
        std::string ascii = text;
        for (char& c : ascii)
            if (static_cast<unsigned char>(c) >= 0x80)
                c = '?';
        return ascii;
    }
    std::string out;
    std::string input = text;
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        // E2BIG only means that the buffer is full: its contents are already appended, and the
        // loop goes on with the rest of the input.
        if (done == std::size_t(-1) && errno != E2BIG) {
            // A byte no conversion takes (one of the five undefined ones).
            out += '?';
            ++in;
            --inLeft;
        }
    }
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    // A null input writes what a stateful encoding needs to return to its initial state.
    iconv(converter, nullptr, nullptr, &to, &toLeft);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    iconv_close(converter);
    return out;
}

} // namespace platform
