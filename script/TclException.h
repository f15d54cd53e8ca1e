// `TclException`: a numbered ERROR that the host's own commands raise as
// their Tcl error at once:
//     return (TclException(210090) << text).raise();
#pragma once

#include "foundation/LocalText.h"
#include "foundation/Message.h"

class TclException : public Message {
public:
    // An ERROR with the number's text.
    explicit TclException(int number);
    // An ERROR of literal text, number 0.
    explicit TclException(const String& text);

    Message* clone() const override;

    // Each fills the next placeholder.
    TclException& operator<<(const String& value);
    TclException& operator<<(const char* value);
    TclException& operator<<(const LocalText& value);
    TclException& operator<<(char value);
    TclException& operator<<(short value);
    TclException& operator<<(unsigned short value);
    TclException& operator<<(int value);
    TclException& operator<<(unsigned value);
    TclException& operator<<(long value);
    TclException& operator<<(unsigned long value);
    TclException& operator<<(float value);
    TclException& operator<<(double value);

    // Adds a copy to the exception handler and makes the handler's messages
    // the Tcl error (reportMessagesToTcl); answers TCL_ERROR.
    int raise();

private:
    template <class T> TclException& insert(T value);
};
