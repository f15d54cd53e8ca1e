// Stand-in for numbered messages until the message module is merged: a
// severity, a number and the parameters joined into the text.
#pragma once

#include "foundation/String.h"

#include <cstdint>

enum MessageSeverity : int32_t {
    MESSAGE = 0,
    WARNING = 1,
    ERROR = 2,
    SYSERR = 3,
    INTERNAL = 4,
    FATAL = 5,
};

const char* severityName(int severity);

class Message {
public:
    Message() = default;
    Message(int severity, const char* text) : severity_(severity), text_(text) {}
    Message(int severity, int number) : severity_(severity), number_(number) {}
    virtual ~Message() = default;
    virtual Message* clone() const { return new Message(*this); }

    Message& operator<<(const String& value) {
        text_ += text_.length() ? " " : "";
        text_ += value;
        return *this;
    }
    Message& operator<<(const char* value) { return *this << String(value); }
    Message& operator<<(int value);

    int severity() const { return severity_; }
    int number() const { return number_; }
    const String& text() const { return text_; }

private:
    int32_t severity_ = MESSAGE;
    int32_t number_ = 0;
    String text_;
};
