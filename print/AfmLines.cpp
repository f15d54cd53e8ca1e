/*
 * Cuts a metrics text held in memory into NUL-terminated lines and picks numbers and names out of
 * them with a cursor that moves forward. The glyph and box readers chain the same small steps, and
 * the first step that fails ends the scan. Outputs filled before that point stay changed, so they
 * count only when the result is true.
 */
#include "print/AfmLines.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace afmLines {
namespace {

// The C locale's white space, which is every locale's for these bytes.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

const char* skipSpace(const char* text) {
    while (isSpace(*text))
        ++text;
    return text;
}

// A format's white space and then one of its other characters: any white
// space, or none, and then that character.
bool spaced(const char*& text, char c) {
    // The white space stays skipped even when the character does not match.
    text = skipSpace(text);
    if (*text != c)
        return false;
    ++text;
    return true;
}

} // namespace

bool nextLine(const std::string& text, std::size_t& at, char (&line)[512]) {
    if (at >= text.size())
        return false;
    const char* start = text.data() + at;
    // One byte is kept for the NUL: a 600-byte line comes as 511 bytes, then 89.
    const std::size_t most = std::min(text.size() - at, sizeof line - 1);
    const void* newline = std::memchr(start, '\n', most);
    const std::size_t length =
        newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1
                           : most;
    std::memcpy(line, start, length);
    line[length] = '\0';
    at += length;
    return true;
}

bool readLong(const char*& text, long& value) {
    const char* at = skipSpace(text);
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    if (*at < '0' || *at > '9')
        return false;
    // The magnitude, stopping at the nearest long.
    const unsigned long most = negative ? 0UL - static_cast<unsigned long>(LONG_MIN) : LONG_MAX;
    unsigned long magnitude = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        const unsigned long digit = static_cast<unsigned long>(*at - '0');
        // Tested before multiplying, so the product cannot wrap: with a limit of 2147483647,
        // 214748364 takes a 7 but a following 8 gives the limit. Later digits are still consumed.
        if (magnitude > most / 10 || (magnitude == most / 10 && digit > most % 10))
            magnitude = most;
        else if (magnitude != most)
            magnitude = magnitude * 10 + digit;
    }
    // Negated while unsigned, as the magnitude of LONG_MIN does not fit a long.
    value = negative ? static_cast<long>(0UL - magnitude) : static_cast<long>(magnitude);
    text = at;
    return true;
}

bool readGlyph(const char* line, long& width, char* name) {
    long code = 0;
    const char* at = line;
    // "C 65 ; WX 722 ; N A ;" gives 722 and "A"; a "CH" line fails at the H.
    if (*at++ != 'C' || !readLong(at, code) || !spaced(at, ';') || !spaced(at, 'W') || *at++ != 'X' ||
        !readLong(at, width) || !spaced(at, ';') || !spaced(at, 'N'))
        return false;
    at = skipSpace(at);
    int length = 0;
    // Only white space ends a name, so a semicolon directly after it would join it.
    while (length < 511 && at[length] != '\0' && !isSpace(at[length])) {
        name[length] = at[length];
        ++length;
    }
    name[length] = '\0';
    return length > 0;
}

bool readBox(const char* text, long box[4]) {
    const char* at = text;
    if (*at++ != ';' || !spaced(at, 'B'))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!readLong(at, box[i]))
            return false;
    return true;
}

} // namespace afmLines
