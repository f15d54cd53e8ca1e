// Date: a point in time in whole seconds since 1 January 1970, printed in
// local time through the user's "DATE_FORMAT" layout. The seconds are held
// as time_t, so dates after 2038 are kept and printed right.
#pragma once

#include "foundation/String.h"

#include <ctime>

class Date {
public:
    // 1 January 1970, 00:00:00 UTC.
    Date() = default;
    Date(const Date&) = default;
    explicit Date(std::time_t seconds) : time_(seconds) {}
    virtual ~Date() = default;

    Date& operator=(const Date&) = default;
    void set(std::time_t seconds) { time_ = seconds; }

    // Seconds since 1970.
    std::time_t seconds() const { return time_; }

    // The date in local time, laid out by `dateFormat`; at most 99
    // characters (a longer expansion is cut).
    String asString() const;

private:
    std::time_t time_ = 0;
};

// The current calendar time in seconds since 1970.
std::time_t currentTime();

// The value of "DATE_FORMAT" when it is set and not empty, else
// "%a %b %e %H:%M:%S %Y".
String dateFormat();
