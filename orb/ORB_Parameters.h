// ORB_Parameters: the settings of one implementation reached by name, as the
// scripts and the broker's administration name them ("orb_linger",
// "orb_timeout", "probe_control", ...). Values travel as text.
#pragma once

#include "foundation/String.h"

class Implementation;

class ORB_Parameters {
public:
    explicit ORB_Parameters(Implementation& implementation);

    // The value as text: linger, report, the probe delay and time-out as
    // "%ld", the call time-out in milliseconds, the instance and client
    // limits as "%d", the probe control as "%d %d". An unknown name gives
    // ERROR 120066 (the name); messages posted while reading give ERROR
    // 120067 (the name); both answer the empty text.
    String get(const String& name);
    // Sets from text: decimal numbers; "probe_control" takes two numbers, or
    // one number n, which sets n / 2 and (n / 2) * 2. An unknown name or a
    // probe control without a number gives ERROR 120066 (the name) and -1;
    // messages posted while setting give ERROR 120068 (the name) and -1.
    int set(const String& name, const String& value);

    // The code of a parameter name (0 to 7), or -1.
    static int code(const String& name);

private:
    Implementation& implementation_;
};
