// Field insertion of the record-file writer. A field is first formatted in
// a string stream with the writer's flags, width and precision but with
// character 31 as fill, so that padding can be told from data: padding is
// written as the writer's fill character without an escape (the reader drops
// it as the blanks around a field), data characters that the reader would
// act on get a backslash.
#include "foundation/CustomOutput.h"

namespace {
constexpr char paddingMark = 31;
} // namespace

CustomOutput::CustomOutput() = default;

CustomOutput::CustomOutput(std::streambuf* buffer) {
    initStream(buffer);
    startFile();
}

CustomOutput::~CustomOutput() {
    finishRecord();
}

void CustomOutput::startFile() {
    position_ = CustomPosition();
    recordEnded_ = 0;
    if (good()) {
        position_.field = 1;
    }
}

void CustomOutput::finishRecord() {
    if (recordEnded_ && good()) {
        endRecord();
    }
}

bool CustomOutput::put(char c) {
    std::streambuf* buffer = rdbuf();
    if (buffer == nullptr || std::streambuf::traits_type::eq_int_type(
                                 buffer->sputc(c), std::streambuf::traits_type::eof())) {
        setstate(std::ios::failbit | std::ios::eofbit);
        return false;
    }
    advanceCustomPosition(position_, static_cast<unsigned char>(c));
    return true;
}

void CustomOutput::endRecord() {
    if (!good()) {
        return;
    }
    if (put('\n')) {
        position_.field = 1;
        recordEnded_ = 0;
    }
}

void CustomOutput::setRecordEnded() {
    if (good()) {
        recordEnded_ = 1;
    }
}

template <class T> CustomOutput& CustomOutput::writeField(const T& value) {
    fieldStream.str(std::string());
    fieldStream.clear();
    fieldStream.flags(flags());
    fieldStream.width(width());
    fieldStream.precision(precision());
    fieldStream.fill(paddingMark);
    if (!good()) {
        return *this;
    }
    fieldStream << value;
    writeFormatted(fieldStream.str());
    return *this;
}

void CustomOutput::writeFormatted(const std::string& text) {
    if (recordEnded_) {
        endRecord();
    }
    if (position_.field > 1) {
        if (!put('|') || (width() == 0 && !put(' '))) {
            return;
        }
    }
    for (char c : text) {
        if (c == paddingMark) {
            if (!put(fill())) {
                return;
            }
            continue;
        }
        if (customCharClass(static_cast<unsigned char>(c)) != customOrdinary && !put('\\')) {
            return;
        }
        if (!put(c)) {
            return;
        }
    }
    if (width() == 0 && !put('\t')) {
        return;
    }
    position_.field += 1;
}

CustomOutput& CustomOutput::operator<<(const String& value) {
    return writeField(value.chars());
}
CustomOutput& CustomOutput::operator<<(char value) {
    return writeField(value);
}
CustomOutput& CustomOutput::operator<<(unsigned char value) {
    return writeField(value);
}
CustomOutput& CustomOutput::operator<<(short value) {
    return writeField(value);
}
CustomOutput& CustomOutput::operator<<(unsigned short value) {
    return writeField(value);
}
CustomOutput& CustomOutput::operator<<(int value) {
    return writeField(value);
}
CustomOutput& CustomOutput::operator<<(unsigned value) {
    return writeField(value);
}
CustomOutput& CustomOutput::operator<<(long value) {
    return writeField(value);
}
CustomOutput& CustomOutput::operator<<(unsigned long value) {
    return writeField(value);
}
CustomOutput& CustomOutput::operator<<(float value) {
    return writeField(value);
}
CustomOutput& CustomOutput::operator<<(double value) {
    return writeField(value);
}
