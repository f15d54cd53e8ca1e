// Time values of the broker: normalisation, order, and the clock speed-up
// that lets the transport tests pass seconds of broker time in milliseconds.
#include <gtest/gtest.h>

#include "orb/OrbClock.h"
#include "orb/TimeInterval.h"

namespace {

struct NormaliseCase {
    // The expected parts share one sign, that of the total, so a negative time under a second
    // shows it in the microseconds alone.
    long seconds, microseconds, wantSeconds, wantMicroseconds;
};

TEST(TimeInterval, NormalisesToTheSignOfTheSeconds) {
    // The total is cut toward zero: 2 s less 2500000 microseconds is -0.5 s, hence 0 and -500000.
    const NormaliseCase cases[] = {
        {1, -500000, 0, 500000},
        {-1, 500000, 0, -500000},
        {0, 2500000, 2, 500000},
        {0, -2500000, -2, -500000},
        {3, 1000000, 4, 0},
        {2, -2500000, 0, -500000},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TimeInterval t(c.seconds, c.microseconds);
        EXPECT_EQ(t.seconds(), c.wantSeconds) << c.seconds << "," << c.microseconds;
        EXPECT_EQ(t.microseconds(), c.wantMicroseconds) << c.seconds << "," << c.microseconds;
    }
}

TEST(TimeInterval, AddsAndCompares) {
    TimeInterval elapsed;
    for (int i = 0; i < 3; ++i)
        elapsed += TimeInterval(10, 0);
    EXPECT_EQ(elapsed, TimeInterval(30, 0));
    // At least the allowance: more seconds, or equal seconds and at least as
    // many microseconds.
    EXPECT_TRUE(TimeInterval(25, 0) >= TimeInterval(25, 0));
    EXPECT_TRUE(TimeInterval(25, 1) >= TimeInterval(25, 0));
    EXPECT_FALSE(TimeInterval(24, 999999) >= TimeInterval(25, 0));
    // Seconds decide first: -1 s lies before -1 microsecond although its microseconds are the
    // larger.
    EXPECT_TRUE(TimeInterval(-1, 0) < TimeInterval(0, -1));
    EXPECT_EQ(TimeInterval(25, 500000).milliseconds(), 25500);
}

TEST(TimeInterval, NowIsOneRefreshedValue) {
    const TimeInterval& first = TimeInterval::now();
    // now() hands out a reference to one object that the next call overwrites, so only a copy
    // keeps the earlier time for the comparison below.
    const TimeInterval copy = first;
    const TimeInterval& second = TimeInterval::now();
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second >= copy);
    EXPECT_GT(copy.seconds(), 1000000000L);
}

TEST(OrbClock, ScalesWaitsButNeverToNothing) {
    // The factor is shared by the whole process; the old one is put back at the end.
    const int previous = OrbClock::setSpeedUp(1000);
    EXPECT_EQ(OrbClock::wallMilliseconds(TimeInterval(10, 0)), 10);
    // 200 ms over 1000 is 0.2 ms, raised to 1; only a zero wait stays zero.
    EXPECT_EQ(OrbClock::wallMilliseconds(TimeInterval(0, 200000)), 1);
    EXPECT_EQ(OrbClock::wallMilliseconds(TimeInterval(0, 0)), 0);
    EXPECT_EQ(OrbClock::brokerMilliseconds(30), 30000);
    // A factor of 0 counts as 1.
    OrbClock::setSpeedUp(0);
    EXPECT_EQ(OrbClock::speedUp(), 1);
    // 1000.5 ms rounds up to 1001.
    EXPECT_EQ(OrbClock::wallMilliseconds(TimeInterval(1, 500)), 1001);
    OrbClock::setSpeedUp(previous);
}

} // namespace
