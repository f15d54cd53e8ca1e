// ServerStatistics: the report a server sends the broker about itself. Only a
// server process builds one; this client carries the type so that the
// broker interface is complete, and needs no more of it than its encoding.
// The field names say only where each value stands.
#pragma once

#include <cstdint>

#include "foundation/String.h"
#include "orb/OBID.h"
#include "orb/ORBProcessInfo.h"
#include "orb/ORB_Sequence.h"

struct ServerStatistics {
    // The index of a process equal to info, or -1.
    int find(const ORBProcessInfo& info) const;

    uint32_t implemId = 0;
    String name;
    OBID server;
    int32_t first = 0;
    int32_t second = 0;
    ORB_Sequence<ORBProcessInfo> processes;
    int32_t third = 0;
    int32_t fourth = 0;
};

// u_long, string, OBID, long, long, the processes (int count, then each),
// long, long. A read stops at the first field that fails.
ORB_ostream& operator<<(ORB_ostream& s, const ServerStatistics& stats);
ORB_istream& operator>>(ORB_istream& s, ServerStatistics& stats);
