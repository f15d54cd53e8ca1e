// The character table and the position rules shared by the record-file
// reader and writer.
#include "foundation/CustomBase.h"

// Bytes must arrive as unsigned values: a signed char holding 0xFF would be -1 and be taken for
// the end of the input.
CustomCharClass customCharClass(int c) {
    switch (c) {
    case -1:
        return customEndOfInput;
    case '\t':
    case ' ':
        return customBlank;
    case '\n':
    case '\v':
        return customEndOfLine;
    case '#':
        return customComment;
    case '!':
    case '|':
        return customSeparator;
    case '\\':
        return customEscape;
    default:
        return customOrdinary;
    }
}

void advanceCustomPosition(CustomPosition& position, int c) {
    if (c == '\t') {
        // Columns count from 0: from column 3 a tab adds 5 and reaches 8, and from column 8 it
        // adds a full 8 and reaches 16.
        position.column += 8 - position.column % 8;
    } else if (c == '\n' || c == '\f') {
        position.line += 1;
        position.column = 0;
    } else {
        position.column += 1;
    }
}

std::ostream& operator<<(std::ostream& out, const CustomPosition& position) {
    return out << "line " << position.line << ", column " << position.column << ", field "
               << position.field;
}

CustomBase::CustomBase() = default;

CustomBase::~CustomBase() = default;

void CustomBase::setRecordEnded() {
    recordEnded_ = 1;
}

void CustomBase::endRecord() {
    recordEnded_ = 0;
}

void CustomBase::initStream(std::streambuf* buffer) {
    init(buffer);
    // This has to follow init, which sets the stream's flags back to their standard values,
    // decimal base included.
    unsetf(std::ios::basefield);
}
