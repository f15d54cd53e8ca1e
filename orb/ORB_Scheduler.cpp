// ORB_Scheduler: the single-socket wait through the platform's poll.
#include "orb/ORB_Scheduler.h"

#include "orb/OrbClock.h"
#include "orb/TimeInterval.h"
#include "platform/Sockets.h"

// Waits on one socket by converting the broker-time limit to wall milliseconds through OrbClock
// and returning the platform layer's answer unchanged.
int ORB_Scheduler::waitReadable(int handle, const TimeInterval& timeout) {
    return platform::waitForInput(handle, OrbClock::wallMilliseconds(timeout));
}

int ORB_Scheduler::waitWritable(int handle, const TimeInterval& timeout) {
    return platform::waitForOutput(handle, OrbClock::wallMilliseconds(timeout));
}
