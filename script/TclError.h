// `TclError`: the numbered error a method handler raises. The handler makes
// the error, gives it its parameters and returns its report:
//     return (TclError(210023) << name).report();
// The message goes to the process-wide exception handler, and the command
// that called the method turns the collected messages into its Tcl error.
#pragma once

#include "foundation/String.h"
#include "script/TgTclGlobs.h"

class Message;

class TclError : public TgTclGlobs {
public:
    // An ERROR with the number's text.
    explicit TclError(int number);
    // An ERROR of literal text, number 0.
    explicit TclError(const String& text);
    // No message of its own: the interpreter's current error becomes messages
    // on the handler at once (takeTclError).
    TclError();
    ~TclError() override;
    TclError(const TclError&) = delete;
    TclError& operator=(const TclError&) = delete;

    // Each fills the next placeholder of the message.
    TclError& operator<<(const String& value);
    TclError& operator<<(const char* value);
    TclError& operator<<(char value);
    TclError& operator<<(short value);
    TclError& operator<<(unsigned short value);
    TclError& operator<<(int value);
    TclError& operator<<(unsigned value);
    TclError& operator<<(long value);
    TclError& operator<<(unsigned long value);
    TclError& operator<<(float value);
    TclError& operator<<(double value);

    // Adds a copy of the message (if any) to the exception handler; answers
    // TCL_ERROR.
    int report();

    const Message* message() const { return message_; }

private:
    template <class T> TclError& insert(T value);

    Message* message_ = nullptr;
};
