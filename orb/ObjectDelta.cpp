// Object deltas on the broker streams.
#include "orb/ObjectDelta.h"

#include "foundation/ExceptionHandler.h"

// Carries a delta as identifier then kind, the order both operators must share.
ORB_ostream& operator<<(ORB_ostream& s, const ObjectDelta& delta) {
    return s << delta.obid << delta.kind;
}

ORB_istream& operator>>(ORB_istream& s, ObjectDelta& delta) {
    OBID id;
    int32_t kind = 0;
    s >> id >> kind;
    if (s.failed())
        return s;
    if (kind < 0 || kind > ObjectDelta::destroyed) {
        currentExceptionHandler().add(ERROR, 120036);
        s.setFail();
        return s;
    }
    // Assigned only after both items passed, so a failed read leaves delta unchanged.
    delta.obid = id;
    delta.kind = kind;
    return s;
}
