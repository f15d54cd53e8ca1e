// StopWatch: intervals measured on the wall clock in microseconds.
#include "foundation/StopWatch.h"

// Sums intervals between wall-clock readings; total pauses and restarts, which keeps the sum.
void StopWatch::start() {
    if (!paused_)
        total_ = 0;
    paused_ = 0;
    startTime_ = platform::wallClockNow();
}

int StopWatch::lap() {
    paused_ = 0;
    stopTime_ = platform::wallClockNow();
    long microseconds = stopTime_.microseconds - startTime_.microseconds;
    // Borrows one second: from 1.9 s to 3.1 s the difference is -800000, which becomes 200000 plus
    // 1 s, so 1200 ms.
    if (microseconds < 0) {
        stopTime_.seconds -= 1;
        stopTime_.microseconds += 1000000;
        microseconds += 1000000;
    }
    const int interval =
        static_cast<int>(microseconds / 1000 + (stopTime_.seconds - startTime_.seconds) * 1000);
    total_ += interval;
    return interval;
}

void StopWatch::pause() {
    if (!paused_) {
        lap();
        paused_ = 1;
    }
}

int StopWatch::total() {
    if (!paused_) {
        pause();
        start();
    }
    return total_;
}
