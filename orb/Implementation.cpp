// The implementation base: its settings, their record in the configuration,
// and the call time-out.
#include "orb/Implementation.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/ExceptionHandler.h"
#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/LocalNames.h"
#include "foundation/MessageMark.h"

// Holds a server implementation's settings, starting from the broker's descriptor, and mirrors
// later changes of the numeric ones into the process configuration. A setter stores its field
// first and then passes the text to record, so the field keeps the new value even when the
// configuration refuses it. The call time-out works differently: it has no field, and setTimeout
// only writes the variable that timeoutMilliseconds looks up again at every use.
Implementation::Implementation(const ImpDescriptor& d)
    : id(d.id), name(d.name), policy(d.policy), linger(d.linger), report(d.report),
      maxInstances(d.maxInstances),
      maxClients(d.maxClients), probeControl{d.probeControl[0], d.probeControl[1]},
      probeMaxDelay(d.probeMaxDelay), probeTimeout(d.probeTimeout), flags(d.flags),
      parameters(*this), host_(d.host), protocol_(d.protocol) {}

Implementation::~Implementation() = default;

int Implementation::setHost(const String& host) {
    host_ = host;
    return 0;
}

int Implementation::setProtocol(const String& protocol) {
    protocol_ = protocol;
    return 0;
}

String Implementation::getParameter(const String& name) {
    return parameters.get(name);
}

int Implementation::setParameter(const String& name, const String& value) {
    return parameters.set(name, value);
}

namespace {

constexpr long defaultTimeout = 60000;

// The text last refused, so that a setting read at every wait is told once.
String& refusedTimeout() {
    // One text serves the whole process, so implementations share the memory of what was last
    // refused.
    static String text;
    return text;
}

// The whole text must be the number: a reader that stops at the first
// character it does not know turns "1e3" into 1 and "-1" into a wait that
// never waits.
bool readTimeout(const char* text, long& milliseconds) {
    const char* end = text + std::strlen(text);
    long value = 0;
    const auto [stop, error] = std::from_chars(text, end, value);
    // from_chars takes a leading minus, so "-5" parses to its end and only the sign test refuses
    // it. "1e3" stops at the e, and empty text gives an error. 2147483648 fails the comparison
    // where long has 64 bits and gives a range error where it has 32.
    if (error != std::errc() || stop != end || text[0] == '-' || value > Implementation::largestTimeout)
        return false;
    milliseconds = value;
    return true;
}

} // namespace

long Implementation::timeoutMilliseconds() const {
    static const String variable("K5_orb_timeout");
    const K5Var* var = globalEnvironment().findForTool(variable, host());
    if (var == nullptr || var->value.length() == 0)
        return defaultTimeout;
    long ms = 0;
    if (readTimeout(var->value.chars(), ms)) {
        // A readable value forgets the refused text, so the same bad text is warned about again if
        // it comes back.
        refusedTimeout() = String();
        return ms == 0 ? defaultTimeout : ms;
    }
    if (refusedTimeout() != var->value) {
        refusedTimeout() = var->value;
        Message warning(WARNING, 120077);
        if (var->personal)
            warning << shownLocalName(var->value.chars());
        else
            warning << var->value;
        warning << largestTimeout << defaultTimeout;
        warning.print();
    }
    return defaultTimeout;
}

TimeInterval Implementation::timeout() const {
    long ms = timeoutMilliseconds();
    // 1500 ms becomes 1 second and 500000 microseconds.
    return TimeInterval(ms / 1000, (ms % 1000) * 1000);
}

TimeInterval Implementation::setTimeout(const TimeInterval& timeout) {
    // Read before record replaces the variable, else the new time-out would be returned.
    TimeInterval previous = this->timeout();
    char text[32];
    // 2 seconds and 500000 microseconds give "2500"; what is left below a millisecond is dropped.
    std::snprintf(text, sizeof text, "%ld",
                  timeout.seconds() * 1000 + timeout.microseconds() / 1000);
    record("K5_orb_timeout", host(), text);
    return previous;
}

int Implementation::record(const char* variable, const String& tool, const String& text) {
    if (globalEnvironment().setForTool(variable, tool, text, K5_PW) == 0)
        return 0;
    currentExceptionHandler().add(WARNING, 10100) << variable;
    return -1;
}

int Implementation::recordNumber(const char* variable, long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    return record(variable, name, text);
}

// Both values share one variable, so each probe-control setter writes the other's present value
// too. Going from 0 0 to 3 5, applySettings records "3 0" and then "3 5".
int Implementation::recordProbeControl() {
    char text[32];
    std::snprintf(text, sizeof text, "%d %d", static_cast<int>(probeControl[0]),
                  static_cast<int>(probeControl[1]));
    return record("K5_probe_control", name, text);
}

int Implementation::setLinger(long value) {
    linger = static_cast<int32_t>(value);
    // The narrowed field is recorded, not the argument, so the configuration gets the value in
    // use.
    return recordNumber("K5_orb_linger", linger);
}

int Implementation::setReport(long value) {
    report = static_cast<int32_t>(value);
    return recordNumber("K5_orb_report", report);
}

int Implementation::setMaxInstances(int value) {
    maxInstances = value;
    return recordNumber("K5_orb_maxinstances", value);
}

int Implementation::setMaxClients(int value) {
    maxClients = value;
    return recordNumber("K5_orb_maxclients", value);
}

int Implementation::setProbeControlFirst(int value) {
    probeControl[0] = value;
    return recordProbeControl();
}

int Implementation::setProbeControlSecond(int value) {
    probeControl[1] = value;
    return recordProbeControl();
}

int Implementation::setProbeMaxDelay(long value) {
    probeMaxDelay = static_cast<int32_t>(value);
    return recordNumber("K5_probe_maxdelay", probeMaxDelay);
}

int Implementation::setProbeTimeout(long value) {
    probeTimeout = static_cast<int32_t>(value);
    return recordNumber("K5_probe_timeout", probeTimeout);
}

int Implementation::applySettings(const ImpDescriptor& d) {
    // The mark has to precede the setters: their results are ignored, and a refusal is noticed
    // only by the message it posts. One refused setting therefore does not keep the later ones
    // from being applied.
    const MessageMark mark;
    setLinger(d.linger);
    setReport(d.report);
    setMaxInstances(d.maxInstances);
    setMaxClients(d.maxClients);
    setProbeControlFirst(d.probeControl[0]);
    setProbeControlSecond(d.probeControl[1]);
    setProbeMaxDelay(d.probeMaxDelay);
    setProbeTimeout(d.probeTimeout);
    return mark.anyErrorSince() ? -1 : 0;
}
