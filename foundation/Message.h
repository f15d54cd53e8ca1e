// Numbered messages: every failure, warning and notice of the system. A
// message has a severity, a six-digit number whose thousands name its message
// module, and a text whose placeholders the poster fills in order with "<<".
// The texts come from the message files of the modules; only the five texts
// of module 1 are part of the program.
#pragma once

#include "foundation/LocalText.h"
#include "foundation/MessageTemplate.h"
#include "foundation/String.h"

#include <cstdint>
#include <sstream>

class Location;
class PathName;

// Severities, in rising order.
enum MessageSeverity : int32_t {
    MESSAGE = 0,
    WARNING = 1,
    ERROR = 2,
    SYSERR = 3,
    INTERNAL = 4,
    FATAL = 5,
};

// "MESSAGE", "WARNING", "ERROR", "SYSERR", "INTERNAL" or "FATAL"; "UNKNOWN"
// for any other number.
const char* severityName(int severity);

class Message {
public:
    // A MESSAGE without number, text "-- NONE --".
    Message();
    // A message of literal text (number 0); its placeholders count as usual.
    Message(int severity, const char* text);
    // The message of a number, its text from the number's module; a number
    // without a text reads "(Message not available)".
    Message(int severity, int number);
    // A message with the given text.
    Message(int severity, int number, const MessageTemplate& text);
    // Copies severity, number and text; the copy belongs to no collection.
    Message(const Message& other);
    // Copies severity, number and text, keeping this message's collections.
    Message& operator=(const Message& other);
    virtual ~Message();

    // A new heap copy.
    virtual Message* clone() const;

    // Parameters: each fills the next placeholder with its value as text.
    Message& operator<<(const String& value);
    Message& operator<<(const char* value) { return *this << String(value); }
    // The person's text, which reaches the console and the script as written.
    Message& operator<<(const LocalText& value);
    Message& operator<<(char value);
    Message& operator<<(short value);
    Message& operator<<(unsigned short value);
    Message& operator<<(int value);
    Message& operator<<(unsigned value);
    Message& operator<<(long value);
    Message& operator<<(unsigned long value);
    Message& operator<<(float value);
    Message& operator<<(double value);
    // A location's text; a path name's full text.
    Message& operator<<(const Location& value);
    Message& operator<<(const PathName& value);
    // The text written into the stream (normally messageFormatStream); the
    // stream is then emptied for its next use.
    Message& operator<<(std::ostringstream& stream);

    // Prints the message at once through the current messenger.
    void print() const;

    int severity() const { return severity_; }
    int number() const { return number_; }
    // The text as filled so far.
    const String& text() const { return text_.text(); }
    const MessageTemplate& textTemplate() const { return text_; }
    // How many collections hold the message.
    int refCount() const { return refCount_; }

private:
    friend class ExceptionHandler;

    int32_t severity_;
    int32_t number_;
    MessageTemplate text_;
    int32_t refCount_ = 0;
};

// A stream in which a parameter can be formatted with ordinary stream output
// before it is given to a message.
extern std::ostringstream messageFormatStream;

// The message of a number made into one shared static message, which the next
// call of any of the four overwrites: copy it or add it to a handler at once.
Message& infoMessage(int number);
Message& warningMessage(int number);
Message& errorMessage(int number);
Message& fatalMessage(int number);

// The SYSERR message of the last system error: its number and the system's
// text, or "Undocumented system error". Kept in a static message of its own,
// overwritten by the next call.
Message& systemErrorMessage();
