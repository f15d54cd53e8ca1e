// The numbered error of method handlers: see TclError.h.
#include "script/TclError.h"

#include "foundation/ExceptionHandler.h"
#include "script/TclErrorStack.h"

// Holds at most one ERROR message, which the << operators fill in and report() adds to the current
// exception handler. Since report() answers TCL_ERROR, a handler can return the whole chain as its
// result.
TclError::TclError(int number) : message_(new Message(ERROR, number)) {}

TclError::TclError(const String& text) : message_(new Message(ERROR, text.chars())) {}

// message_ stays null here, so later insertions and report() add nothing: the interpreter's error
// already reached the handler during construction.
TclError::TclError() {
    takeTclError();
}

TclError::~TclError() {
    delete message_;
}

template <class T> TclError& TclError::insert(T value) {
    if (message_ != nullptr) {
        *message_ << value;
    }
    return *this;
}

TclError& TclError::operator<<(const String& value) {
    // Without the explicit argument, T would be deduced as String and the text copied.
    return insert<const String&>(value);
}
TclError& TclError::operator<<(const char* value) {
    return insert(value);
}
TclError& TclError::operator<<(char value) {
    return insert(value);
}
TclError& TclError::operator<<(short value) {
    return insert(value);
}
TclError& TclError::operator<<(unsigned short value) {
    return insert(value);
}
TclError& TclError::operator<<(int value) {
    return insert(value);
}
TclError& TclError::operator<<(unsigned value) {
    return insert(value);
}
TclError& TclError::operator<<(long value) {
    return insert(value);
}
TclError& TclError::operator<<(unsigned long value) {
    return insert(value);
}
TclError& TclError::operator<<(float value) {
    return insert(value);
}
TclError& TclError::operator<<(double value) {
    return insert(value);
}

int TclError::report() {
    if (message_ != nullptr) {
        // The message remains owned by this object, so a second report() would add it again.
        currentExceptionHandler().add(*message_);
    }
    return TCL_ERROR;
}
