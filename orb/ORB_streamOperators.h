// The stream operators of the base types on the broker streams.
//
// Each operator does nothing on a stream that is not good for its direction;
// a failing XDR item sets the stream's fail flag and leaves the variable as it
// was. Items the broker's peers call long or unsigned long are 32 bits on the
// wire and are carried in int and unsigned here: there are no operators for
// the 64-bit long types, so that no value is silently cut on the way out.
// A char and a short travel as a whole 4-byte XDR integer, sign-extended; the
// unsigned forms zero-extended.
#pragma once

#include <cstring>

#include "foundation/String.h"
#include "orb/ORB_streamBase.h"

class String;

namespace orb_detail {

template <class Wire, class T> inline ORB_ostream& putUnsigned(ORB_ostream& s, T v) {
    if (s.good() && !s.engine().putUInt(static_cast<Wire>(v)))
        s.setFail();
    return s;
}
template <class Wire, class T> inline ORB_ostream& putSigned(ORB_ostream& s, T v) {
    if (s.good() && !s.engine().putInt(static_cast<Wire>(v)))
        s.setFail();
    return s;
}
template <class T> inline ORB_istream& getUnsigned(ORB_istream& s, T& v) {
    uint32_t u;
    if (s.good()) {
        if (s.engine().getUInt(u))
            v = static_cast<T>(u);
        else
            s.setFail();
    }
    return s;
}
template <class T> inline ORB_istream& getSigned(ORB_istream& s, T& v) {
    int32_t i;
    if (s.good()) {
        if (s.engine().getInt(i))
            v = static_cast<T>(i);
        else
            s.setFail();
    }
    return s;
}

} // namespace orb_detail

inline ORB_ostream& operator<<(ORB_ostream& s, int v) {
    return orb_detail::putSigned<int32_t>(s, v);
}
inline ORB_ostream& operator<<(ORB_ostream& s, unsigned v) {
    return orb_detail::putUnsigned<uint32_t>(s, v);
}
inline ORB_ostream& operator<<(ORB_ostream& s, short v) {
    return orb_detail::putSigned<int32_t>(s, v);
}
inline ORB_ostream& operator<<(ORB_ostream& s, unsigned short v) {
    return orb_detail::putUnsigned<uint32_t>(s, v);
}
inline ORB_ostream& operator<<(ORB_ostream& s, char v) {
    return orb_detail::putSigned<int32_t>(s, static_cast<signed char>(v));
}
inline ORB_ostream& operator<<(ORB_ostream& s, unsigned char v) {
    return orb_detail::putUnsigned<uint32_t>(s, v);
}
inline ORB_ostream& operator<<(ORB_ostream& s, float v) {
    if (s.good() && !s.engine().putFloat(v))
        s.setFail();
    return s;
}
inline ORB_ostream& operator<<(ORB_ostream& s, double v) {
    if (s.good() && !s.engine().putDouble(v))
        s.setFail();
    return s;
}

inline ORB_istream& operator>>(ORB_istream& s, int& v) {
    return orb_detail::getSigned(s, v);
}
inline ORB_istream& operator>>(ORB_istream& s, unsigned& v) {
    return orb_detail::getUnsigned(s, v);
}
inline ORB_istream& operator>>(ORB_istream& s, short& v) {
    return orb_detail::getSigned(s, v);
}
inline ORB_istream& operator>>(ORB_istream& s, unsigned short& v) {
    return orb_detail::getUnsigned(s, v);
}
// The low byte of the 4-byte integer is stored.
inline ORB_istream& operator>>(ORB_istream& s, char& v) {
    return orb_detail::getSigned(s, v);
}
inline ORB_istream& operator>>(ORB_istream& s, unsigned char& v) {
    return orb_detail::getUnsigned(s, v);
}
inline ORB_istream& operator>>(ORB_istream& s, float& v) {
    float f;
    if (s.good()) {
        if (s.engine().getFloat(f))
            v = f;
        else
            s.setFail();
    }
    return s;
}
inline ORB_istream& operator>>(ORB_istream& s, double& v) {
    double d;
    if (s.good()) {
        if (s.engine().getDouble(d))
            v = d;
        else
            s.setFail();
    }
    return s;
}

// A String as an XDR string of any length. The read checks the length against
// the bytes left in the record before it allocates, and assigns the target
// only when the whole string arrived.
ORB_ostream& operator<<(ORB_ostream& s, const String& v);
ORB_istream& operator>>(ORB_istream& s, String& v);

// The texts read last, one in each of 64 slots chosen by the length and
// three of the characters: `of` answers the String of the n bytes, the kept
// one when its slot holds them, else a new one that takes the slot. Cheaper
// than hashing every character, and enough to keep a few dozen names apart.
class RecentTexts {
public:
    const String& of(const char* text, uint32_t n) {
        uint32_t key = n;
        if (n > 0)
            key = ((key * 33 + static_cast<unsigned char>(text[0])) * 33 +
                   static_cast<unsigned char>(text[n / 2])) * 33 +
                  static_cast<unsigned char>(text[n - 1]);
        Slot& slot = slots_[key & 63];
        if (slot.length != n || slot.key != key || std::memcmp(slot.text.chars(), text, n) != 0)
            keep(slot, text, n, key);
        return slot.text;
    }

private:
    // The length and the key beside each text: a slot that holds another
    // text is told so without reading that text's body.
    struct Slot {
        uint32_t length = 0;
        uint32_t key = 0;
        String text;
    };
    static void keep(Slot& slot, const char* text, uint32_t n, uint32_t key);

    Slot slots_[64];
};

// Reads an XDR string as operator>> does, but lets shared find the String of
// the n bytes read among texts it has seen and keeps; v takes its buffer
// unless it holds that one already.
ORB_istream& readString(ORB_istream& s, String& v, const String& (*shared)(const char* text, uint32_t n));

// Reads an XDR string as operator>> does and answers whether it is the text
// given, as a String made of it would compare (up to a NUL it holds); a short
// one is compared where it was decoded, without an allocation.
bool readStringMatches(ORB_istream& s, const char* text);
