// OrbLog: the broker runtime's log.
//
// A record is formatted from a printf-like format with a few directives of
// its own and goes to standard error, or is shown as a MESSAGE, or nowhere,
// by the flags the communication start-up opens the log with: records reach
// standard error only when "K5_logger_key" is set. logRaisedMessages writes
// collected messages into it, which is where the TCP transport leaves the
// messages around an undecodable reply.
#pragma once

#include "foundation/String.h"

class ExceptionHandler;

class OrbLog {
public:
    // State bits.
    static constexpr int toStandardError = 1;
    static constexpr int longForm = 4;
    static constexpr int asMessages = 8;

    // A record is cut to fit this buffer.
    static constexpr int recordSize = 2048;

    // The process-wide log.
    static OrbLog& instance();

    // Keeps the program name and the process id, then applies the flags:
    // 8 delivers records as messages (and turns standard error off, whatever
    // 1 and 2 say); otherwise 2 writes them to standard error; 4 selects the
    // long form, its absence the short one. The logger key is not used here.
    void open(const char* programName, int flags, const char* loggerKey);

    // Formats one record and delivers it: 0. Besides the C conversions (with
    // flags, width, precision and "*"), the directives are "%%"; "%P" the
    // process id; "%S" "signal " and the next int; "%n" the program name or
    // "<unknown>"; "%p" the next string, ": " and the text of the current
    // system error; "%r" calls the next argument, a void (*)(); "%t" "1";
    // "%a" the next int, an exit status: the process ends with it once the
    // record is out.
    int log(int priority, const char* format, ...);

    int state() const { return state_; }
    const String& programName() const { return programName_; }

private:
    OrbLog() = default;

    String programName_;
    unsigned long processId_ = 0;
    int state_ = 0;
};

// Writes every message of the handler into the log, newest first: a MESSAGE
// as its text with priority 4; the others as severity name, number in six
// digits and text, with priority 5 (WARNING), 8 (ERROR, SYSERR) or 9
// (INTERNAL, FATAL).
void logRaisedMessages(const ExceptionHandler& handler);

// logRaisedMessages for the process-wide handler.
void logCurrentMessages();
