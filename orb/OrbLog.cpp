// OrbLog: record formatting and delivery, and the writing of collected
// messages into the log.
#include "orb/OrbLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "foundation/ConsoleText.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "platform/Clock.h"
#include "platform/ProcessInfo.h"
#include "platform/SystemError.h"

namespace {

// A record under construction: appends never run past the buffer, the
// excess is dropped.
class RecordText {
public:
    // One byte stays reserved for the terminator, so the text holds at most 2047 bytes. With 2040
    // held, room is 7 and a 10-byte piece loses its last 3.
    void append(const char* text, size_t n) {
        const size_t room = sizeof buffer_ - 1 - length_;
        if (n > room)
            n = room;
        std::memcpy(buffer_ + length_, text, n);
        length_ += n;
        buffer_[length_] = '\0';
    }
    void append(const char* text) { append(text, std::strlen(text)); }
    void appendFormatted(const char* spec, ...) {
        char piece[OrbLog::recordSize];
        va_list args;
        va_start(args, spec);
        // vsnprintf answers the length the whole text would have had, which can exceed what piece
        // holds. The count is therefore cut to 2047 before the copy; a negative answer appends
        // nothing.
        const int n = std::vsnprintf(piece, sizeof piece, spec, args);
        va_end(args);
        if (n > 0)
            append(piece, static_cast<size_t>(n) < sizeof piece ? static_cast<size_t>(n)
                                                                : sizeof piece - 1);
    }
    const char* text() const { return buffer_; }
    size_t length() const { return length_; }

private:
    char buffer_[OrbLog::recordSize] = {};
    size_t length_ = 0;
};

// The date as the C library's date text has it, without the weekday and the
// line feed: "Jun  3 21:49:08 1993".
std::string dateText() {
    return platform::formatLocalTime(platform::calendarTimeNow(), "%b %e %H:%M:%S %Y");
}

// One C conversion, "%" to the conversion letter, formatted with the next
// argument(s) of the size it calls for. Answers the end of the conversion.
const char* formatConversion(const char* start, RecordText& record, va_list& args) {
    // args comes by reference, so that the arguments taken here are also used up for the caller,
    // whose next directive goes on behind them.
    const char* p = start + 1;
    // The test for the terminator is needed because strchr also finds the '\0' that ends its
    // string, and the loop would run past the format.
    while (*p != '\0' && std::strchr("-+ #0'", *p) != nullptr)
        ++p;
    int stars = 0;
    int starValues[2] = {0, 0};
    if (*p == '*') {
        // A star's value stands before the value to be formatted in the argument list, so it is
        // fetched now, width first and then precision.
        starValues[stars++] = va_arg(args, int);
        ++p;
    } else {
        while (*p >= '0' && *p <= '9')
            ++p;
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            starValues[stars++] = va_arg(args, int);
            ++p;
        } else {
            while (*p >= '0' && *p <= '9')
                ++p;
        }
    }
    int longs = 0;
    bool half = false;
    bool sized = false;
    for (;; ++p) {
        if (*p == 'l')
            ++longs;
        else if (*p == 'h')
            half = true;
        else if (*p == 'z' || *p == 'j' || *p == 't')
            sized = true;
        else if (*p == 'L' || *p == 'q')
            longs = 2;
        else
            break;
    }
    // The format ended inside a conversion. What there is of it is copied as text, and the answer
    // points at the terminator, which ends the caller's loop.
    if (*p == '\0') {
        record.append(start);
        return p;
    }
    const char conversion = *p;
    // The directive without "*": the star values are written into it, so that
    // one call of the formatter takes exactly one argument.
    std::string spec;
    // The stars are replaced in the order their values were fetched: "%-*.*f" with 8 and 2 becomes
    // "%-8.2f".
    int star = 0;
    for (const char* q = start; q <= p; ++q) {
        if (*q == '*')
            spec += std::to_string(starValues[star++]);
        else
            spec += *q;
    }
    (void)half;
    switch (conversion) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        // The type fetched must match the size in the directive, or the arguments after it would
        // be misread. Variadic char and short arguments arrive as int, so "h" needs no branch of
        // its own.
        if (longs >= 2)
            record.appendFormatted(spec.c_str(), va_arg(args, long long));
        else if (longs == 1 || sized)
            record.appendFormatted(spec.c_str(), va_arg(args, long));
        else
            record.appendFormatted(spec.c_str(), va_arg(args, int));
        break;
    case 'c':
        record.appendFormatted(spec.c_str(), va_arg(args, int));
        break;
    case 's': {
        const char* text = va_arg(args, const char*);
        // Passing a null pointer for "%s" is undefined in the C library, so a text is put in its
        // place.
        record.appendFormatted(spec.c_str(), text != nullptr ? text : "(null)");
        break;
    }
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'A':
        if (longs >= 2)
            record.appendFormatted(spec.c_str(), va_arg(args, long double));
        else
            record.appendFormatted(spec.c_str(), va_arg(args, double));
        break;
    // No argument is fetched for an unknown letter, so the conversions that follow still find
    // theirs. The copy comes from the original format, not from spec.
    default:
        // Not a conversion: the characters stand for themselves.
        record.append(start, static_cast<size_t>(p - start + 1));
        break;
    }
    return p + 1;
}

} // namespace

OrbLog& OrbLog::instance() {
    // The object is made on the first call and never deleted, so destructors of static objects can
    // still log while the process ends.
    static OrbLog* log = new OrbLog;
    return *log;
}

void OrbLog::open(const char* programName, int flags, const char* loggerKey) {
    (void)loggerKey;
    programName_ = String(programName != nullptr ? programName : "");
    processId_ = platform::processId();
    // The log is opened once per process, so the state is the flags' alone.
    state_ = 0;
    // The flags are not the state bits: flag 2 sets state bit 1, while 4 and 8 keep their values.
    // Flags 6 give state 5, flags 10 give state 8, and flag 1 alone selects no delivery.
    if (flags & 8) {
        state_ |= asMessages;
        state_ &= ~3;
    } else if (flags & 2) {
        state_ |= toStandardError;
    }
    if (flags & 4)
        state_ |= longForm;
    else
        state_ &= ~longForm;
}

// The format is walked once, and the directives take their arguments from one list in order.
// Delivery follows when the record is complete. With neither delivery bit set the record is still
// formatted, so "%r" still calls its function and "%a" still ends the process.
int OrbLog::log(int priority, const char* format, ...) {
    RecordText record;
    const std::string date = dateText();
    if (state_ & longForm) {
        record.append(programName_.chars());
        record.append("|");
    }
    // "%a" only notes the status here; the exit waits until the rest of the format is handled and
    // the record delivered.
    int exitStatus = -1;
    bool exitAsked = false;
    va_list args;
    va_start(args, format);
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            // Plain text is copied in one run up to the next '%' or the end of the format.
            const char* next = std::strchr(p, '%');
            const size_t n = next != nullptr ? static_cast<size_t>(next - p) : std::strlen(p);
            record.append(p, n);
            p += n;
            continue;
        }
        // The log's own directives are recognised only directly behind the '%'. With a flag or
        // width between, as in "%5n", formatConversion gets them and copies them as text.
        switch (p[1]) {
        case '%':
            record.append("%");
            p += 2;
            break;
        case 'P':
            record.appendFormatted("%lu", processId_);
            p += 2;
            break;
        case 'S':
            record.appendFormatted("signal %d", va_arg(args, int));
            p += 2;
            break;
        case 'n':
            record.append(programName_.length() > 0 ? programName_.chars() : "<unknown>");
            p += 2;
            break;
        case 'p': {
            const char* text = va_arg(args, const char*);
            // The error is read when the walk reaches this directive, so a function called by an
            // earlier "%r" can change it. It is kept in a local so that the fallback shows the
            // same number that was looked up.
            const int error = platform::lastSystemError();
            char errorText[512];
            if (platform::systemErrorText(error, errorText, sizeof errorText))
                record.appendFormatted("%s: %s", text != nullptr ? text : "", errorText);
            else
                record.appendFormatted("%s: <unknown error> %d", text != nullptr ? text : "",
                                       error);
            p += 2;
            break;
        }
        case 'r': {
            using Callback = void (*)();
            Callback callback = va_arg(args, Callback);
            // The function runs while the record is still being built, so anything it prints
            // itself comes out ahead of this record.
            if (callback != nullptr)
                callback();
            p += 2;
            break;
        }
        case 't':
            record.append("1");
            p += 2;
            break;
        case 'a':
            exitStatus = va_arg(args, int);
            exitAsked = true;
            p += 2;
            break;
        default:
            // A lone '%' at the end of the format also lands here and is copied as it stands.
            p = formatConversion(p, record, args);
            break;
        }
    }
    va_end(args);

    // No line feed is added on this path; the format has to bring its own.
    if (state_ & toStandardError) {
        if (state_ & longForm) {
            std::cerr << date << "@<localhost>@" << processId_ << '@' << priority << '@'
                      << consoleText(record.text());
        } else {
            std::cerr << consoleText(record.text());
        }
        std::cerr.flush();
    }
    if (state_ & asMessages) {
        std::string text(record.text(), record.length());
        // Only one closing line feed is dropped; others stay in the message.
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (state_ & longForm) {
            Message message(MESSAGE, "%1@%2@%3@%4@%5");
            message << String(date.c_str()) << "<localhost>" << processId_ << priority
                    << String(text.c_str());
            message.print();
        } else {
            Message message(MESSAGE, "Info from ORB: %1");
            message << String(text.c_str());
            message.print();
        }
    }
    if (exitAsked) {
        // _Exit runs no static destructors or exit handlers and flushes no C++ streams, so both
        // are flushed by hand first.
        std::cerr.flush();
        std::cout.flush();
        std::_Exit(exitStatus);
    }
    return 0;
}

void logRaisedMessages(const ExceptionHandler& handler) {
    OrbLog& log = OrbLog::instance();
    for (int i = handler.count() - 1; i >= 0; --i) {
        const Message* message = handler[i];
        const int severity = message->severity();
        if (severity == MESSAGE) {
            // The text goes through "%s", so a percent sign inside a message is not taken for a
            // directive.
            log.log(4, "%s\n", message->text().chars());
            continue;
        }
        // A severity that none of the tests below names keeps priority 4.
        int priority = 4;
        if (severity == WARNING)
            priority = 5;
        else if (severity == ERROR || severity == SYSERR)
            priority = 8;
        else if (severity == INTERNAL || severity == FATAL)
            priority = 9;
        // The number is padded with zeros to six digits: 42 is written as [000042].
        log.log(priority, "%s [%06d]: %s\n", severityName(severity), message->number(),
                message->text().chars());
    }
}

void logCurrentMessages() {
    logRaisedMessages(currentExceptionHandler());
}
