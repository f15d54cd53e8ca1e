// ORB_Scheduler: the broker runtime's reactor, with the one operation the
// client uses: waiting for a single socket to become readable.
#pragma once

#include "orb/Reactor.h"

class TimeInterval;

class ORB_Scheduler : public Reactor {
public:
    // Waits until the socket is readable or the time-out (broker time,
    // OrbClock) has passed; a wait cut short by a signal is repeated. 1 when
    // the socket is ready, 0 on time-out, -1 when the wait failed (the
    // system's error stays the last error).
    static int waitReadable(int handle, const TimeInterval& timeout);
    // The same for room to send.
    static int waitWritable(int handle, const TimeInterval& timeout);
};
