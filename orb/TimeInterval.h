// TimeInterval: the seconds-and-microseconds value of every wait and time-out
// of the broker runtime.
//
// A value is always normalised: the microseconds lie strictly between
// -1000000 and 1000000 and carry the sign of the seconds (or the seconds are
// 0), so that comparing seconds first and microseconds second orders values
// correctly.
#pragma once

class TimeInterval {
public:
    // Stores and normalises.
    explicit TimeInterval(long seconds = 0, long microseconds = 0);
    TimeInterval(const TimeInterval&) = default;
    TimeInterval& operator=(const TimeInterval&) = default;

    long seconds() const { return seconds_; }
    long microseconds() const { return microseconds_; }
    // The whole value in milliseconds (microseconds cut toward zero).
    long milliseconds() const { return seconds_ * 1000 + microseconds_ / 1000; }

    // Brings the microseconds into range and to the sign of the seconds.
    void normalize();

    TimeInterval& operator+=(const TimeInterval& other);

    // The current time since 1970, in one process-wide value that every call
    // refreshes: copy what you need before the next call.
    static const TimeInterval& now();

private:
    long seconds_;
    long microseconds_;
};

bool operator==(const TimeInterval& a, const TimeInterval& b);
bool operator<(const TimeInterval& a, const TimeInterval& b);
inline bool operator>=(const TimeInterval& a, const TimeInterval& b) {
    return !(a < b);
}
