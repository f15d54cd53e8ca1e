// Reading a label syntax pattern and checking words against it.
#include "context/LabSyntaxChecker.h"

#include "foundation/CharacterClass.h"

#include <climits>

namespace {

// A count text longer than this makes the pattern bad.
constexpr int longestCount = 20;

// The count the way the C library's atoi reads it (leading blanks, a sign,
// digits up to the first other character), held at the int limits instead of
// overflowing.
int32_t readCount(const String& pattern, unsigned end) {
    unsigned at = 0;
    while (at < end && isLocaleSpace(pattern[at]))
        ++at;
    bool negative = false;
    if (at < end && (pattern[at] == '+' || pattern[at] == '-'))
        negative = pattern[at++] == '-';
    int64_t count = 0;
    for (; at < end && pattern[at] >= '0' && pattern[at] <= '9'; ++at)
        if (count <= INT_MAX)
            count = count * 10 + (pattern[at] - '0');
    if (negative)
        return count > INT_MAX ? INT_MIN : static_cast<int32_t>(-count);
    return count > INT_MAX ? INT_MAX : static_cast<int32_t>(count);
}

} // namespace

LabSyntaxChecker::LabSyntaxChecker(const String& pattern, int maximumLength, const char* specials) {
    const int colon = pattern.indexOf(':');
    if (colon >= 0 && colon <= longestCount) {
        lengthLimit = readCount(pattern, static_cast<unsigned>(colon));
        maxLength = lengthLimit == 0 ? maximumLength - 1 : lengthLimit;
        if (maxLength > maximumLength - 1)
            maxLength = maximumLength - 1;
    }
    if (colon >= 0) {
        unsigned at = readSet(pattern, static_cast<unsigned>(colon) + 1, firstChars);
        at = readSet(pattern, at, otherChars);
        if (at < pattern.length()) {
            maxLength = 0;
            lengthLimit = -1;
        }
    }
    for (const char* special = specials; special && *special; ++special) {
        firstChars.clear(static_cast<unsigned char>(*special));
        otherChars.clear(static_cast<unsigned char>(*special));
    }
}

// The opening character is taken for "[" without looking at it. "\" makes
// the next character literal; "x-y" is a range of byte values (nothing when
// y is below x), and reading goes on after y, so a "]" ending a range does
// not close the set. A pattern that ends inside a set, even after a "\" or a
// "-", closes it there.
unsigned LabSyntaxChecker::readSet(const String& pattern, unsigned at, BitSet& set) {
    const unsigned end = pattern.length();
    if (at >= end) {
        maxLength = 0;
        return end;
    }
    ++at;
    if (at < end && pattern[at] == ']') {
        for (unsigned c = 0; c < 256; ++c)
            set.set(c);
        return at + 1;
    }
    while (at < end && pattern[at] != ']') {
        if (pattern[at] == '\\' && ++at == end)
            break;
        const auto lower = static_cast<unsigned char>(pattern[at++]);
        if (at < end && pattern[at] == '-') {
            ++at;
            if (at < end && pattern[at] == '\\')
                ++at;
            if (at >= end)
                break;
            const auto upper = static_cast<unsigned char>(pattern[at++]);
            for (unsigned c = lower; c <= upper; ++c)
                set.set(c);
        } else {
            set.set(lower);
        }
    }
    return at < end ? at + 1 : end;
}

int LabSyntaxChecker::checkChar(unsigned char c, int position, bool enforceMaximum) const {
    if (position < 0)
        return -1;
    if (enforceMaximum && position >= maxLength)
        return -1;
    if (lengthLimit != 0 && position >= lengthLimit)
        return -1;
    const BitSet& allowed = position == 0 ? firstChars : otherChars;
    return allowed.test(c) ? 0 : -1;
}

int LabSyntaxChecker::check(const String& text, bool enforceMaximum) const {
    return checkWords(text, -1, enforceMaximum);
}

int LabSyntaxChecker::check(const String& text, char separator, bool enforceMaximum) const {
    return checkWords(text, static_cast<unsigned char>(separator), enforceMaximum);
}

// `separator` is a byte value, or -1 for none.
int LabSyntaxChecker::checkWords(const String& text, int separator, bool enforceMaximum) const {
    int position = 0;
    for (const char* p = text.chars(); *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == separator) {
            position = 0;
        } else if (!isLocaleSpace(c)) {
            if (checkChar(c, position, enforceMaximum) != 0)
                return -1;
            ++position;
        }
    }
    return 0;
}
