// Stand-in for the message module until it is merged.
#include "foundation/ExceptionHandler.h"

#include <cstdio>

// Names severity levels, adds integers to a message as decimal text, and gives access to one
// shared exception handler.
const char* severityName(int severity) {
    static const char* const names[] = {"MESSAGE", "WARNING", "ERROR", "SYSERR", "INTERNAL", "FATAL"};
    return severity >= 0 && severity <= 5 ? names[severity] : "UNKNOWN";
}

Message& Message::operator<<(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return *this << String(text);
}

ExceptionHandler& currentExceptionHandler() {
    // Created on first use and never deleted, so static destructors can still use it.
    static ExceptionHandler* handler = new ExceptionHandler;
    return *handler;
}
