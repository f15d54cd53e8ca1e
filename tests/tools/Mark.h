// A record that compiled.iface passes through a stub that carries records.
#pragma once

#include "orb/ORB_streamOperators.h"

class Mark {
public:
    int at = 0;
};

inline ORB_ostream& operator<<(ORB_ostream& s, const Mark& m) { return s << m.at; }
inline ORB_istream& operator>>(ORB_istream& s, Mark& m) { return s >> m.at; }
