// OrbClock: the speed-up factor and the conversions.
#include "orb/OrbClock.h"

#include "orb/TimeInterval.h"

namespace {
int factor = 1;
}

int OrbClock::speedUp() {
    return factor;
}

int OrbClock::setSpeedUp(int newFactor) {
    const int previous = factor;
    factor = newFactor < 1 ? 1 : newFactor;
    return previous;
}

long OrbClock::wallMilliseconds(const TimeInterval& wait) {
    if (wait.seconds() < 0 || (wait.seconds() == 0 && wait.microseconds() <= 0))
        return 0;
    // Adding perMilli - 1 before dividing rounds up. With factor 1000, 10 seconds give (10000000 +
    // 999999) / 1000000 = 10 ms, and one microsecond still gives 1.
    const long long micro = static_cast<long long>(wait.seconds()) * 1000000 + wait.microseconds();
    const long long perMilli = 1000LL * factor;
    return static_cast<long>((micro + perMilli - 1) / perMilli);
}

long OrbClock::brokerMilliseconds(long wallMilliseconds) {
    // The rounding up is not undone: with factor 100, a 50 ms wait takes 1 wall millisecond, which
    // counts as 100 here.
    return wallMilliseconds * factor;
}
