// Named parameters of an implementation.
#include "orb/ORB_Parameters.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "orb/Implementation.h"

namespace {

// The parameter names; a name's code is its position.
const char* const parameterNames[] = {"orb_linger",       "orb_timeout",    "orb_report",
                                      "orb_maxinstances", "orb_maxclients", "probe_control",
                                      "probe_maxdelay",   "probe_timeout"};
// The count follows the table, so an added name is found at once. Without its own case, though,
// its code lands in the default branch of get and set, which serves "probe_timeout".
constexpr int parameterCount = sizeof parameterNames / sizeof parameterNames[0];

// The decimal number at the start of the text; 0 when there is none.
long decimalOf(const String& text) {
    return std::strtol(text.chars(), nullptr, 10);
}

} // namespace

ORB_Parameters::ORB_Parameters(Implementation& implementation) : implementation_(implementation) {}

// The result is the table position, for example 2 for "orb_report". The switches in get and set
// rely on these numbers, so the table and the cases must be reordered together.
int ORB_Parameters::code(const String& name) {
    for (int i = 0; i < parameterCount; ++i)
        if (name == parameterNames[i])
            return i;
    return -1;
}

String ORB_Parameters::get(const String& name) {
    int c = code(name);
    if (c < 0) {
        currentExceptionHandler().add(ERROR, 120066) << name;
        return String();
    }
    ExceptionHandler& handler = currentExceptionHandler();
    // Taken before the settings are read, so that messages already pending do not make this call
    // fail.
    const MessageMark mark;
    const Implementation& imp = implementation_;
    char text[48];
    switch (c) {
    case 0:
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(imp.linger));
        break;
    case 1:
        std::snprintf(text, sizeof text, "%ld", imp.timeoutMilliseconds());
        break;
    case 2:
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(imp.report));
        break;
    case 3:
        std::snprintf(text, sizeof text, "%d", static_cast<int>(imp.maxInstances));
        break;
    case 4:
        std::snprintf(text, sizeof text, "%d", static_cast<int>(imp.maxClients));
        break;
    case 5:
        std::snprintf(text, sizeof text, "%d %d", static_cast<int>(imp.probeControl[0]),
                      static_cast<int>(imp.probeControl[1]));
        break;
    case 6:
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(imp.probeMaxDelay));
        break;
    default:
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(imp.probeTimeout));
        break;
    }
    if (mark.anyErrorSince()) {
        handler.add(ERROR, 120067) << name;
        return String();
    }
    return String(text);
}

int ORB_Parameters::set(const String& name, const String& value) {
    int c = code(name);
    if (c < 0) {
        currentExceptionHandler().add(ERROR, 120066) << name;
        return -1;
    }
    ExceptionHandler& handler = currentExceptionHandler();
    const MessageMark mark;
    Implementation& imp = implementation_;
    // Parsed ahead for the single-number settings; "probe_control" ignores n and scans the text
    // itself.
    long n = decimalOf(value);
    switch (c) {
    case 0:
        imp.setLinger(n);
        break;
    case 1:
        // Splits milliseconds into seconds and microseconds: 2500 becomes 2 and 500000.
        imp.setTimeout(TimeInterval(n / 1000, (n % 1000) * 1000));
        break;
    case 2:
        imp.setReport(n);
        break;
    case 3:
        imp.setMaxInstances(static_cast<int>(n));
        break;
    case 4:
        imp.setMaxClients(static_cast<int>(n));
        break;
    case 5: {
        int first = 0, second = 0;
        int read = std::sscanf(value.chars(), "%d %d", &first, &second);
        // sscanf answers 0 when the text starts with no number and a negative value when it is
        // empty; both leave before a setter has run.
        if (read < 1) {
            handler.add(ERROR, 120066) << name;
            return -1;
        }
        if (read == 1) {
            // The second number is built from the already halved first, so it comes out even: 7
            // gives 3 and 6, 10 gives 5 and 10.
            first /= 2;
            second = first * 2;
        }
        imp.setProbeControlFirst(first);
        imp.setProbeControlSecond(second);
        break;
    }
    case 6:
        imp.setProbeMaxDelay(n);
        break;
    default:
        imp.setProbeTimeout(n);
        break;
    }
    // No setter's return value is looked at; a refusal shows only as a message posted since the
    // mark.
    if (mark.anyErrorSince()) {
        handler.add(ERROR, 120068) << name;
        return -1;
    }
    return 0;
}
