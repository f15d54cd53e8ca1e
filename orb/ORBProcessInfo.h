// ORBProcessInfo: one process inside a server's statistics report to the
// broker: a process id and two texts. The client only encodes and compares
// them; what the texts say is the servers' and the broker's business.
#pragma once

#include <cstdint>

#include "foundation/String.h"

class ORB_istream;
class ORB_ostream;

struct ORBProcessInfo {
    ORBProcessInfo() = default;
    ORBProcessInfo(int32_t pid, const String& first, const String& second)
        : pid(pid), first(first), second(second) {}

    // hashString of the first text plus the process id.
    static int32_t hash(const ORBProcessInfo& info);

    int32_t pid = -1;
    String first;
    String second;
};

// Equal process ids and both texts equal byte for byte.
bool operator==(const ORBProcessInfo& a, const ORBProcessInfo& b);

// int process id, then the two texts as XDR strings. The reader reads
// nothing from a stream that is not good.
ORB_ostream& operator<<(ORB_ostream& s, const ORBProcessInfo& info);
ORB_istream& operator>>(ORB_istream& s, ORBProcessInfo& info);
