// VersionNumber: normalisation, counting up and branching.
#include "foundation/VersionNumber.h"

#include "foundation/CharacterClass.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Keeps version texts free of white space and within a maximum length, and derives successors from
// them. Counting up raises the last number or opens a branch, and the search for a free version
// tries such successors from the deepest level upwards. An empty version stands for "no result"
// throughout.
VersionNumber& VersionNumber::operator=(const VersionNumber& other) {
    if (this != &other)
        set(other.text_.chars());
    return *this;
}

void VersionNumber::set(const char* text) {
    // Collected apart from the member, so `text` may point into this version's own text.
    String kept;
    if (text != nullptr)
        for (const char* p = text; *p != '\0' && kept.length() < maximumLength; ++p)
            if (!isLocaleSpace(static_cast<unsigned char>(*p)))
                kept += *p;
    text_ = kept;
}

VersionNumber VersionNumber::next(int level) const {
    String result;
    if (level <= 1) {
        const int dot = text_.lastIndexOf('.', static_cast<unsigned>(-1));
        const char* last = text_.chars() + dot + 1;
        // strtoll reports overflow through errno but does not reset it on success.
        errno = 0;
        long long number = std::strtoll(last, nullptr, 10);
        // LLONG_MAX is refused as well, since adding 1 would overflow.
        if (errno == ERANGE || number == LLONG_MAX)
            return VersionNumber();
        char digits[32];
        std::snprintf(digits, sizeof digits, "%1lld", number + 1);
        // "1.2.9" keeps "1.2." and gains "10".
        result = String(text_.chars(), dot + 1);
        result += digits;
    } else {
        result = text_.length() == 0 ? String("0") : text_;
        for (int i = 2; i < level && result.length() <= maximumLength; ++i)
            result += ".0";
        result += ".1";
    }
    VersionNumber version;
    if (result.length() <= maximumLength)
        version.text_ = result;
    return version;
}

VersionNumber VersionNumber::nextFree(const SList<VersionNumber>& existing) const {
    VersionNumber lastFree;
    for (int level = 10; level >= 1; --level) {
        VersionNumber candidate = next(level);
        // An empty candidate would match any version in the prefix test below.
        if (candidate.text_.length() == 0)
            continue;
        bool used = false;
        SListIter<VersionNumber> walk(existing);
        while (const VersionNumber* version = walk.next()) {
            if (std::strncmp(version->text_.chars(), candidate.text_.chars(),
                             candidate.text_.length()) == 0) {
                used = true;
                break;
            }
        }
        // From "1.2" with "1.3" existing, "1.2.1" is free and "1.3" is used, so "1.2.1" is
        // answered.
        if (used)
            return lastFree;
        lastFree = candidate;
    }
    return lastFree; // the level-1 candidate: nothing collided
}
