// Server statistics: finding a process and the wire form.
#include "orb/ServerStatistics.h"

// Finds a process by a linear search that answers the first equal entry's index, or -1 for no
// match or an empty list, and streams the statistics with both operators keeping one field order.
int ServerStatistics::find(const ORBProcessInfo& info) const {
    for (int i = 0; i < processes.count; ++i)
        if (processes.at(i) == info)
            return i;
    return -1;
}

ORB_ostream& operator<<(ORB_ostream& s, const ServerStatistics& stats) {
    s << stats.implemId << stats.name << stats.server << stats.first << stats.second
      << stats.processes << stats.third << stats.fourth;
    return s;
}

ORB_istream& operator>>(ORB_istream& s, ServerStatistics& stats) {
    s >> stats.implemId >> stats.name >> stats.server >> stats.first >> stats.second >>
        stats.processes >> stats.third >> stats.fourth;
    return s;
}
