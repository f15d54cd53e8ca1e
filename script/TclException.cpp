// The host commands' raised error: see TclException.h.
#include "script/TclException.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/LocalText.h"
#include "script/TclErrorStack.h"

// A message whose << operators return TclException rather than the base type, so that raise() can
// end the chain. raise() passes it through the current exception handler, and everything collected
// there, not this message alone, becomes the Tcl error.
TclException::TclException(int number) : Message(ERROR, number) {}

TclException::TclException(const String& text) : Message(ERROR, text.chars()) {}

// Copying as TclException keeps the dynamic type when the message is cloned through a Message
// pointer.
Message* TclException::clone() const {
    return new TclException(*this);
}

template <class T> TclException& TclException::insert(T value) {
    // The qualified name matters: a plain << on this object would choose the overloads below,
    // which call insert again without end.
    Message::operator<<(value);
    return *this;
}

TclException& TclException::operator<<(const String& value) {
    return insert<const String&>(value);
}
TclException& TclException::operator<<(const LocalText& value) {
    return insert<const LocalText&>(value);
}
TclException& TclException::operator<<(const char* value) {
    return insert(value);
}
TclException& TclException::operator<<(char value) {
    return insert(value);
}
TclException& TclException::operator<<(short value) {
    return insert(value);
}
TclException& TclException::operator<<(unsigned short value) {
    return insert(value);
}
TclException& TclException::operator<<(int value) {
    return insert(value);
}
TclException& TclException::operator<<(unsigned value) {
    return insert(value);
}
TclException& TclException::operator<<(long value) {
    return insert(value);
}
TclException& TclException::operator<<(unsigned long value) {
    return insert(value);
}
TclException& TclException::operator<<(float value) {
    return insert(value);
}
TclException& TclException::operator<<(double value) {
    return insert(value);
}

int TclException::raise() {
    // Must come first, as reportMessagesToTcl turns the handler's messages into the result and
    // then clears them.
    currentExceptionHandler().add(*this);
    return reportMessagesToTcl();
}
