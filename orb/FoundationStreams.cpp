// Broker stream operators of Date, Location, PathName and VersionNumber.
#include "orb/FoundationStreams.h"

#include <cstdint>

#include "foundation/Date.h"
#include "foundation/Location.h"
#include "foundation/PathName.h"
#include "foundation/VersionNumber.h"
#include "orb/ORB_streamOperators.h"

// Sends and receives the foundation's value types as plain integers and strings. The readers share
// one pattern: return at once if the stream is not good, read into locals, and assign only if
// nothing failed. XDR carries no field names or tags, so each writer and its reader must keep the
// same fields in the same order.
ORB_ostream& operator<<(ORB_ostream& s, const Date& v) {
    std::time_t t = v.seconds();
    // Clamping sends 2147483648 as 2147483647, where a bare cast would wrap to a negative number
    // and a date in 1901.
    int32_t seconds = t > INT32_MAX   ? INT32_MAX
                      : t < INT32_MIN ? INT32_MIN
                                      : static_cast<int32_t>(t);
    return s << seconds;
}

ORB_istream& operator>>(ORB_istream& s, Date& v) {
    if (!s.good())
        return s;
    int32_t seconds = 0;
    s >> seconds;
    if (!s.failed())
        v.set(seconds);
    return s;
}

ORB_ostream& operator<<(ORB_ostream& s, const Location& v) {
    // The cast selects the String operator; without it this operator would call itself without
    // end.
    return s << static_cast<const String&>(v);
}

ORB_istream& operator>>(ORB_istream& s, Location& v) {
    if (!s.good())
        return s;
    String text;
    s >> text;
    if (!s.failed())
        v = Location(text);
    return s;
}

ORB_ostream& operator<<(ORB_ostream& s, const PathName& v) {
    return s << v.dir() << v.base() << v.ext();
}

ORB_istream& operator>>(ORB_istream& s, PathName& v) {
    if (!s.good())
        return s;
    // Being a Location, dir is read by the operator above, so an empty directory text becomes "."
    // here too.
    Location dir;
    String base, ext;
    s >> dir >> base >> ext;
    if (!s.failed())
        v = PathName(dir, base, ext);
    return s;
}

ORB_ostream& operator<<(ORB_ostream& s, const VersionNumber& v) {
    return s << v.text();
}

ORB_istream& operator>>(ORB_istream& s, VersionNumber& v) {
    if (!s.good())
        return s;
    String text;
    s >> text;
    if (!s.failed())
        v.set(text.chars());
    return s;
}
