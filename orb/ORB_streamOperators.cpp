// The String operators of the broker streams.
#include "orb/ORB_streamOperators.h"

#include <cstdlib>
#include <cstring>

#include "foundation/String.h"

ORB_ostream& operator<<(ORB_ostream& s, const String& v) {
    if (s.good() && !s.engine().putString(v.chars(), v.length()))
        s.setFail();
    return s;
}

namespace {

String copyText(const char* text, uint32_t n) {
    return String(text, static_cast<int>(n));
}

// Longer texts are seldom repeated and would only push the short ones out.
constexpr uint32_t recentLength = 32;

// A string that lies whole in the engine's window is used where it is;
// one split by a fragment boundary is gathered first, a short one on the
// stack and only a longer one in a heap block. `use` gets the bytes of a
// string that arrived whole.
template <class Use> ORB_istream& readBytes(ORB_istream& s, Use use) {
    if (!s.good())
        return s;
    uint32_t n;
    if (!s.engine().getUInt(n)) {
        s.setFail();
        return s;
    }
    // Bytes in the window are bytes of the record: no length check needed.
    if (const uint8_t* inPlace = s.engine().viewOpaque(n)) {
        use(reinterpret_cast<const char*>(inPlace), n);
        return s;
    }
    if (n > s.bytesLeft() || n > INT32_MAX) {
        s.setFail();
        return s;
    }
    char local[256];
    char* text = n < sizeof local ? local : static_cast<char*>(std::malloc(n + 1));
    if (text == nullptr) {
        s.setBad();
        return s;
    }
    if (s.engine().getOpaque(text, n)) {
        use(text, n);
    } else {
        s.setFail();
    }
    if (text != local)
        std::free(text);
    return s;
}

} // namespace

ORB_istream& readString(ORB_istream& s, String& v, const String& (*shared)(const char* text, uint32_t n)) {
    return readBytes(s, [&](const char* text, uint32_t n) {
        const String& kept = shared(text, n);
        if (v.buffer() != kept.buffer())
            v = kept;
    });
}

bool readStringMatches(ORB_istream& s, const char* text) {
    bool same = false;
    readBytes(s, [&](const char* read, uint32_t n) {
        // The text has no NUL before its end: the bytes read match when they
        // hold it and end there or with a NUL.
        const size_t length = std::strlen(text);
        same = n >= length && std::memcmp(read, text, length) == 0 && (n == length || read[length] == '\0');
    });
    return same;
}

void RecentTexts::keep(Slot& slot, const char* text, uint32_t n, uint32_t key) {
    slot.text = copyText(text, n);
    // Shorter than n when the bytes hold a NUL: such a text never matches.
    slot.length = slot.text.length();
    slot.key = key;
}

// The images of a reply give every object the same few short texts (kinds,
// types, names) between texts of their own: a short one read lately is
// shared instead of copied again.
ORB_istream& operator>>(ORB_istream& s, String& v) {
    static RecentTexts recent;
    return readBytes(s, [&](const char* text, uint32_t n) {
        if (n == 0 || n > recentLength) {
            v = copyText(text, n);
            return;
        }
        const String& kept = recent.of(text, n);
        if (v.buffer() != kept.buffer())
            v = kept;
    });
}
