// StopWatch: elapsed wall-clock milliseconds over one or more intervals.
#pragma once

#include "platform/Clock.h"

class StopWatch {
public:
    StopWatch() = default;
    ~StopWatch() = default;

    // Starts an interval. After `pause` the total is kept and grows on;
    // otherwise it starts again from 0.
    void start();
    // Ends the current interval and adds it to the total; returns the
    // interval in whole milliseconds.
    int lap();
    // Ends the current interval (as `lap`) unless already paused.
    void pause();
    // The accumulated milliseconds, including the running interval, which
    // goes on running.
    int total();

private:
    platform::WallTime startTime_;
    platform::WallTime stopTime_;
    int paused_ = 0;
    int total_ = 0;
};
