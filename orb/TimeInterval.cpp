// TimeInterval: normalisation, arithmetic and the current time.
#include "orb/TimeInterval.h"

#include "platform/Clock.h"

namespace {
constexpr long oneSecond = 1000000;
}

TimeInterval::TimeInterval(long seconds, long microseconds)
    : seconds_(seconds), microseconds_(microseconds) {
    normalize();
}

void TimeInterval::normalize() {
    // Carry whole seconds out of the microseconds, then move a second across
    // when the two parts disagree in sign.
    while (microseconds_ >= oneSecond || (seconds_ < 0 && microseconds_ > 0)) {
        // For example, -2 s and 300000 become -1 s and -700000, the same value with both signs
        // alike.
        microseconds_ -= oneSecond;
        ++seconds_;
    }
    // This loop cannot undo the first: it leaves the microseconds positive only when the seconds
    // are still 0 or more. For example, 2 s and -300000 become 1 s and 700000.
    while (microseconds_ <= -oneSecond || (seconds_ > 0 && microseconds_ < 0)) {
        microseconds_ += oneSecond;
        --seconds_;
    }
}

TimeInterval& TimeInterval::operator+=(const TimeInterval& other) {
    seconds_ += other.seconds_;
    microseconds_ += other.microseconds_;
    // Adding the parts can leave the range or mix the signs: 1 s 600000 plus 2 s 700000 gives 3 s
    // 1300000, carried to 4 s 300000.
    normalize();
    return *this;
}

const TimeInterval& TimeInterval::now() {
    static TimeInterval current;
    const platform::WallTime t = platform::wallClockNow();
    current.seconds_ = static_cast<long>(t.seconds);
    current.microseconds_ = t.microseconds;
    current.normalize();
    return current;
}

bool operator==(const TimeInterval& a, const TimeInterval& b) {
    return a.seconds() == b.seconds() && a.microseconds() == b.microseconds();
}

bool operator<(const TimeInterval& a, const TimeInterval& b) {
    // Equal signs make this hold below zero too: -1 s -500000 sorts before -1 s -200000.
    return a.seconds() < b.seconds() ||
           (a.seconds() == b.seconds() && a.microseconds() < b.microseconds());
}
