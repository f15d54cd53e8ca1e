// OrbClock: how fast the broker's clock runs against the wall clock.
//
// Every wait of the transports (the 10-second resend interval of a datagram
// call, the call time-out of a stream call) and the idle time before a probe
// are broker time. In the program the two clocks agree. Tests speed the
// broker's clock up so that a wait of seconds passes in milliseconds of wall
// time; the intervals, the time-outs, what is counted against them and what
// the messages report stay the configured values.
#pragma once

class TimeInterval;

class OrbClock {
public:
    // How many broker milliseconds pass per wall-clock millisecond: 1 unless
    // a test changed it.
    static int speedUp();
    // Sets the factor (values below 1 count as 1) and answers the previous.
    static int setSpeedUp(int factor);

    // The wall-clock milliseconds a wait of broker time takes, rounded up
    // (a wait longer than zero never becomes no wait at all).
    static long wallMilliseconds(const TimeInterval& wait);
    // The broker milliseconds that pass in the given wall-clock ones.
    static long brokerMilliseconds(long wallMilliseconds);
};
