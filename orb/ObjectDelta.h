// ObjectDelta: an identifier and what happened to its object, carried in call
// records (the client's released proxies) and in replies (objects the server
// changed or destroyed).
#pragma once

#include <cstdint>

#include "orb/OBID.h"
#include "orb/ORB_Sequence.h"

struct ObjectDelta {
    // Kinds 1 and 2 are read and ignored; 5 and above are an error.
    enum Kind { released = 0, stale = 3, destroyed = 4 };

    OBID obid;
    int32_t kind = released;
};

// The identifier in its XDR form, then the int kind. A kind outside 0 to 4
// posts ERROR 120036 and fails the stream.
ORB_ostream& operator<<(ORB_ostream& s, const ObjectDelta& delta);
ORB_istream& operator>>(ORB_istream& s, ObjectDelta& delta);

// A sequence of deltas is an int count and the deltas (the template operators
// of ORB_Sequence): it is replaced only when all of them were read.
