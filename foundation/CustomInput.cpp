// Field extraction of the record-file reader. Numbers are read with the C
// library's conversions in the base the stream's flags ask for; a field with
// characters left over fails at the column of the first of them. The
// system's long numbers were 32 bits wide, so short, int and unsigned
// fields saturate where a 32-bit conversion would; long fields take the full
// width of long here.
#include "foundation/CustomInput.h"

#include "foundation/ExceptionHandler.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
// The record-error messages of the reader.
constexpr int recordErrorMessage = 11006;
constexpr int extraFieldsMessage = 11007;
constexpr int missingFieldMessage = 11008;
constexpr int longCharacterMessage = 11009;
constexpr int badSignedMessage = 11010;
constexpr int badUnsignedMessage = 11011;

// Matters where long is wider than int: 3000000000 becomes 2147483647 instead of losing its upper
// bits in a later cast.
long clampToInt32(long value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return value;
}
} // namespace

CustomInput::CustomInput() = default;

CustomInput::CustomInput(std::streambuf* buffer) {
    // The buffer must be connected before setParser, because the parser's reset fetches it from
    // this stream and reads the first character at once.
    initStream(buffer);
    setParser(nullptr);
}

CustomInput::CustomInput(std::streambuf* buffer, CustomInputParser* parser) {
    initStream(buffer);
    setParser(parser);
}

CustomInput::~CustomInput() {
    if (parserOwnership == ownParser) {
        delete parser_;
    }
}

// Null keeps a parser that is already there, whoever owns it, and just restarts it. Passing in the
// parser the stream owns does not delete it but makes it the caller's. The owner is set before
// reset, since reset reaches the buffer and reports failure through it.
void CustomInput::setParser(CustomInputParser* parser) {
    if (parser != nullptr) {
        if (parserOwnership == ownParser && parser != parser_) {
            delete parser_;
        }
        parser_ = parser;
        parserOwnership = callersParser;
    } else if (parser_ == nullptr) {
        parser_ = new CustomInputParser();
        parserOwnership = ownParser;
    }
    parser_->setOwner(this);
    // The old token may point into the buffer of a parser deleted above, so it is replaced by a
    // literal before anything can read it.
    token_ = "";
    recordEnded_ = 0;
    parser_->reset();
}

// Posts two messages, first the place and then the cause. The column is a separate argument
// because the fault may lie inside the field, while position_ stays at its start. Failing the
// parser too makes later nextField calls return null.
void CustomInput::fieldError(int column, int number) {
    currentExceptionHandler().add(ERROR, recordErrorMessage)
        << position_.field << position_.line << column;
    currentExceptionHandler().add(ERROR, number);
    if (parser_ != nullptr) {
        parser_->setState(CustomInputParser::failed);
    }
    setstate(std::ios::failbit);
}

int CustomInput::readField() {
    // good() is also false once beginRecord has found the end of the input. The next read then
    // fails without a message, which lets a loop over records end quietly.
    if (!good() || parser_ == nullptr) {
        if (parser_ != nullptr) {
            parser_->setState(CustomInputParser::failed);
        }
        setstate(std::ios::failbit);
        return -1;
    }
    // Taken before nextField moves on, so that errors point at the start of this field and not at
    // the one after it.
    position_ = parser_->position();
    const char* text = parser_->nextField();
    if (text == nullptr) {
        parser_->setState(CustomInputParser::failed);
        setstate(std::ios::failbit);
        return -1;
    }
    token_ = text;
    if (*text != '\0') {
        return static_cast<int>(std::strlen(text));
    }
    if (flags() & optionalFieldsFlag) {
        return 0;
    }
    fieldError(position_.column, missingFieldMessage);
    return -1;
}

CustomInput& CustomInput::operator>>(String& value) {
    // Both an empty optional field (0) and a failure (-1) leave the target as it was; the other
    // extractors use the same test.
    if (readField() > 0) {
        value = token_;
    }
    return *this;
}

CustomInput& CustomInput::operator>>(char& value) {
    if (readField() > 0) {
        if (token_[1] != '\0') {
            // The error names the second character: "AB" starting at column 4 is reported at
            // column 5.
            fieldError(position_.column + 1, longCharacterMessage);
        } else {
            value = token_[0];
        }
    }
    return *this;
}

CustomInput& CustomInput::operator>>(unsigned char& value) {
    // Starting from the present value means that a failed or empty read writes the same value
    // back.
    char c = static_cast<char>(value);
    *this >> c;
    value = static_cast<unsigned char>(c);
    return *this;
}

int CustomInput::numberBase() const {
    switch (flags() & std::ios::basefield) {
    case std::ios::dec:
        return 10;
    case std::ios::oct:
        return 8;
    case std::ios::hex:
        return 16;
    default:
        return 0; // a leading 0 means octal, 0x hexadecimal
    }
}

// The whole token must be consumed. For "12x" at column 4, end stops two characters in and the
// error names column 6. A number too large for long is no error here: strtol uses up its digits
// and returns the nearest limit. The target is set on success alone.
bool CustomInput::readSigned(long& value) {
    char* end = nullptr;
    long read = std::strtol(token_, &end, numberBase());
    if (*end != '\0') {
        fieldError(position_.column + static_cast<int>(end - token_), badSignedMessage);
        return false;
    }
    value = read;
    return true;
}

bool CustomInput::readUnsigned(unsigned long& value) {
    // strtoul would accept a minus sign and return the negated value as a huge positive number, so
    // the sign is refused first.
    if (token_[0] == '-') {
        fieldError(position_.column, badUnsignedMessage);
        return false;
    }
    char* end = nullptr;
    unsigned long read = std::strtoul(token_, &end, numberBase());
    if (*end != '\0') {
        fieldError(position_.column + static_cast<int>(end - token_), badUnsignedMessage);
        return false;
    }
    value = read;
    return true;
}

// The stream's base flags have no effect here, and leftover characters are reported with the same
// message as for signed numbers.
bool CustomInput::readReal(double& value) {
    char* end = nullptr;
    double read = std::strtod(token_, &end);
    if (*end != '\0') {
        fieldError(position_.column + static_cast<int>(end - token_), badSignedMessage);
        return false;
    }
    value = read;
    return true;
}

CustomInput& CustomInput::operator>>(short& value) {
    long read = 0;
    if (readField() > 0 && readSigned(read)) {
        // The clamped value is cut to its low 16 bits, not limited to the range of short: 70000 is
        // stored as 4464.
        value = static_cast<short>(clampToInt32(read) & 0xFFFF);
    }
    return *this;
}

CustomInput& CustomInput::operator>>(unsigned short& value) {
    unsigned long read = 0;
    if (readField() > 0 && readUnsigned(read)) {
        value = static_cast<unsigned short>(read & 0xFFFF);
    }
    return *this;
}

CustomInput& CustomInput::operator>>(int& value) {
    long read = 0;
    if (readField() > 0 && readSigned(read)) {
        value = static_cast<int>(clampToInt32(read));
    }
    return *this;
}

CustomInput& CustomInput::operator>>(unsigned& value) {
    unsigned long read = 0;
    if (readField() > 0 && readUnsigned(read)) {
        // Saturates instead of wrapping: where long has 64 bits, 5000000000 becomes 4294967295.
        value = read > UINT_MAX ? UINT_MAX : static_cast<unsigned>(read);
    }
    return *this;
}

CustomInput& CustomInput::operator>>(long& value) {
    long read = 0;
    if (readField() > 0 && readSigned(read)) {
        value = read;
    }
    return *this;
}

CustomInput& CustomInput::operator>>(unsigned long& value) {
    unsigned long read = 0;
    if (readField() > 0 && readUnsigned(read)) {
        value = read;
    }
    return *this;
}

CustomInput& CustomInput::operator>>(float& value) {
    double read = 0;
    if (readField() > 0 && readReal(read)) {
        value = static_cast<float>(read);
    }
    return *this;
}

CustomInput& CustomInput::operator>>(double& value) {
    double read = 0;
    if (readField() > 0 && readReal(read)) {
        value = read;
    }
    return *this;
}

// Succeeds only after the parser has met the end of the record while delivering a field. In "a|b"
// the first read stops at the separator, so calling this then reports extra fields; after the
// second read the flag is set and the next record begins.
void CustomInput::endRecord() {
    if (!good() || parser_ == nullptr) {
        return;
    }
    position_ = parser_->position();
    if (recordEnded_) {
        recordEnded_ = 0;
        // Each record starts with mandatory fields again, so a caller has to ask for optional ones
        // anew.
        unsetf(optionalFieldsFlag);
        parser_->beginRecord();
        return;
    }
    currentExceptionHandler().add(ERROR, recordErrorMessage)
        << position_.field << position_.line << position_.column;
    currentExceptionHandler().add(ERROR, extraFieldsMessage);
    setstate(std::ios::failbit);
    parser_->setState(CustomInputParser::failed);
}

CustomBase& CustomInput::endRecord(CustomBase& stream) {
    // The call is virtual, so the one manipulator runs whatever the actual stream does at the end
    // of a record.
    stream.endRecord();
    return stream;
}

CustomBase& CustomInput::optionalFields(CustomBase& stream) {
    stream.setf(optionalFieldsFlag);
    return stream;
}

CustomBase& CustomInput::mandatoryFields(CustomBase& stream) {
    stream.unsetf(optionalFieldsFlag);
    return stream;
}
