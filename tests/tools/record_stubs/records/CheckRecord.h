// The record of Check.iface; only the records library can see it.
#pragma once

#include "orb/ORB_streamOperators.h"

class CheckRecord {
public:
    int value = 0;
};

inline ORB_ostream& operator<<(ORB_ostream& s, const CheckRecord& r) { return s << r.value; }
inline ORB_istream& operator>>(ORB_istream& s, CheckRecord& r) { return s >> r.value; }
