// The server's message list on the broker streams.
#include "orb/MessageList.h"

#include "foundation/ExceptionHandler.h"
#include "orb/ORB_streamOperators.h"

// Keeps the two directions in step: both carry a count and then severity, number and text per
// message, and both stop once the stream has failed.
ORB_istream& operator>>(ORB_istream& s, ExceptionHandler& handler) {
    handler.clear();
    int32_t count = 0;
    s >> count;
    if (s.failed())
        return s;
    // Every entry takes at least three 4-byte units.
    if (count < 0 || static_cast<uint64_t>(count) > s.bytesLeft() / 12) {
        // With 30 bytes left, 30 / 12 gives 2, so a count of 3 fails here before the loop starts;
        // a count of 0 passes even with nothing left.
        s.setFail();
        return s;
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t severity = 0;
        int32_t number = 0;
        String text;
        s >> severity >> number >> text;
        if (s.failed())
            return s;
        handler.add(Message(severity, number, MessageTemplate::rendered(text)));
    }
    return s;
}

ORB_ostream& operator<<(ORB_ostream& s, const ExceptionHandler& handler) {
    s << handler.count();
    for (int i = 0; i < handler.count() && !s.failed(); ++i) {
        const Message* m = handler[i];
        s << m->severity() << m->number() << m->text();
    }
    return s;
}
