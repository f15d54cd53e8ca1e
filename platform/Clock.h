// Wall-clock time and its local calendar form: the current time in seconds
// and in microseconds, and local-time formatting of a point in time.
#pragma once

#include <ctime>
#include <string>

namespace platform {

// A wall-clock reading with microsecond resolution.
struct WallTime {
    long long seconds = 0; // since 1 January 1970, UTC
    long microseconds = 0; // 0 .. 999999
};

// The current wall-clock time, to the microsecond.
WallTime wallClockNow();

// The current calendar time in whole seconds since 1970.
std::time_t calendarTimeNow();

// `when` converted to local time and formatted with the strftime layout
// `layout`. The result is empty when the time cannot be converted or the
// layout expands to nothing.
std::string formatLocalTime(std::time_t when, const char* layout);

} // namespace platform
