// Process records of server statistics.
#include "orb/ORBProcessInfo.h"

#include "orb/ORB_streamOperators.h"

// Gives process records a hash, an equality and a stream form. The hash skips the second text, so
// records differing only there collide, while equal records still hash alike. The sum is unsigned
// so that overflow wraps.
int32_t ORBProcessInfo::hash(const ORBProcessInfo& info) {
    return static_cast<int32_t>(static_cast<uint32_t>(hashString(info.first)) +
                                static_cast<uint32_t>(info.pid));
}

bool operator==(const ORBProcessInfo& a, const ORBProcessInfo& b) {
    return a.pid == b.pid && a.first == b.first && a.second == b.second;
}

ORB_ostream& operator<<(ORB_ostream& s, const ORBProcessInfo& info) {
    return s << info.pid << info.first << info.second;
}

ORB_istream& operator>>(ORB_istream& s, ORBProcessInfo& info) {
    if (s.good())
        s >> info.pid >> info.first >> info.second;
    return s;
}
