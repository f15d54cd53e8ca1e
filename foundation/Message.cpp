// Construction, parameters and the static messages.
#include "foundation/Message.h"

#include "foundation/LocalText.h"
#include "foundation/MessageModule.h"
#include "foundation/Messenger.h"
#include "foundation/PathName.h"
#include "platform/SystemError.h"

#include <cstdio>

namespace {
const char* const noText = "-- NONE --";

// Number conversions write into these, as the texts are copied into the
// message at once.
char numberText[32];
char realText[32];

// Never deleted, so a reference handed out stays usable while other statics are destroyed at exit.
Message& sharedStaticMessage() {
    static Message* message = new Message();
    return *message;
}
} // namespace

// Shared by the whole program: text written here but never given to a message would turn up in
// front of the next parameter formatted with it.
std::ostringstream messageFormatStream;

const char* severityName(int severity) {
    // Indexed by severity, so the order must follow MessageSeverity: 5 gives "FATAL", while 6 and
    // -1 fail the range check and give "UNKNOWN".
    static const char* const names[] = {"MESSAGE", "WARNING",  "ERROR",
                                        "SYSERR",  "INTERNAL", "FATAL"};
    return severity >= MESSAGE && severity <= FATAL ? names[severity] : "UNKNOWN";
}

Message::Message() : severity_(MESSAGE), number_(0), text_(noText) {}

Message::Message(int severity, const char* text)
    : severity_(severity), number_(0), text_(text != nullptr ? text : "") {}

// The number splits into module and entry: 210145 asks module 210 for entry 145. The first number
// of a module makes that module load its file, so constructing a message can itself post others to
// the current handler.
Message::Message(int severity, int number)
    : severity_(severity), number_(number),
      text_(messageTemplateFor(number / 1000, number % 1000)) {}

Message::Message(int severity, int number, const MessageTemplate& text)
    : severity_(severity), number_(number), text_(text) {}

Message::Message(const Message& other)
    : severity_(other.severity_), number_(other.number_), text_(other.text_) {}

// refCount_ is left alone, because the collections that hold this object still hold it after its
// contents change.
Message& Message::operator=(const Message& other) {
    if (this != &other) {
        severity_ = other.severity_;
        number_ = other.number_;
        text_ = other.text_;
    }
    return *this;
}

Message::~Message() = default;

// The caller owns the copy. Its refCount_ starts at 0, as the copy constructor does not take over
// the count.
Message* Message::clone() const {
    return new Message(*this);
}

Message& Message::operator<<(const String& value) {
    text_.substitute(value);
    return *this;
}

Message& Message::operator<<(const LocalText& value) {
    text_.substitute(value);
    return *this;
}

Message& Message::operator<<(const Location& value) {
    // The cast picks the String overload; without it the call would choose this same operator
    // again and never end.
    return *this << static_cast<const String&>(value);
}

Message& Message::operator<<(const PathName& value) {
    return *this << String(value.fullName());
}

Message& Message::operator<<(char value) {
    return *this << String(value, 1);
}

Message& Message::operator<<(short value) {
    std::snprintf(numberText, sizeof numberText, "%d", static_cast<int>(value));
    return *this << String(numberText);
}

Message& Message::operator<<(unsigned short value) {
    std::snprintf(numberText, sizeof numberText, "%u", static_cast<unsigned>(value));
    return *this << String(numberText);
}

Message& Message::operator<<(int value) {
    std::snprintf(numberText, sizeof numberText, "%d", value);
    return *this << String(numberText);
}

Message& Message::operator<<(unsigned value) {
    std::snprintf(numberText, sizeof numberText, "%u", value);
    return *this << String(numberText);
}

Message& Message::operator<<(long value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters and the closing NUL, so
    // it fits the 32 bytes.
    std::snprintf(numberText, sizeof numberText, "%ld", value);
    return *this << String(numberText);
}

Message& Message::operator<<(unsigned long value) {
    std::snprintf(numberText, sizeof numberText, "%lu", value);
    return *this << String(numberText);
}

Message& Message::operator<<(float value) {
    return *this << static_cast<double>(value);
}

Message& Message::operator<<(double value) {
    // "%g" keeps six significant digits: 1234567.0 becomes "1.23457e+06". A caller who needs more
    // digits formats through messageFormatStream.
    std::snprintf(realText, sizeof realText, "%g", value);
    return *this << String(realText);
}

Message& Message::operator<<(std::ostringstream& stream) {
    *this << String(stream.str().c_str());
    // Replacing the text does not reset the stream's error state, so clear() follows, and it must
    // come before seekp, which does nothing on a failed stream. Format settings such as a changed
    // precision survive and apply to the next use.
    stream.str(std::string());
    stream.clear();
    stream.seekp(0);
    return *this;
}

void Message::print() const {
    Messenger& messenger = currentMessenger();
    switch (severity_) {
    case MESSAGE:
        messenger.printInfo(*this);
        break;
    case WARNING:
        messenger.printWarning(*this);
        break;
    case FATAL:
        messenger.printFatal(*this);
        break;
    // ERROR, SYSERR and INTERNAL come here, and so does any severity outside the enum.
    default:
        messenger.printError(*this);
        break;
    }
}

Message& infoMessage(int number) {
    // The new message is copied over the shared one, text included, so parameters filled in by the
    // previous use are gone.
    return sharedStaticMessage() = Message(MESSAGE, number);
}

Message& warningMessage(int number) {
    return sharedStaticMessage() = Message(WARNING, number);
}

Message& errorMessage(int number) {
    return sharedStaticMessage() = Message(ERROR, number);
}

Message& fatalMessage(int number) {
    return sharedStaticMessage() = Message(FATAL, number);
}

Message& systemErrorMessage() {
    static Message* message = new Message();
    static char text[1024];
    // The system's number is stored as it is, without a module part: error 2 gives message number
    // 2, not a six-digit one. When the number is 0, or the platform has no text for it, the fixed
    // text stays.
    int number = platform::lastSystemError();
    const char* found = "Undocumented system error";
    if (number != 0 && platform::systemErrorText(number, text, sizeof text)) {
        found = text;
    }
    *message = Message(SYSERR, number, MessageTemplate::rendered(String(found)));
    return *message;
}
