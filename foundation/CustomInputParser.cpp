// The record-file parser. The states follow one field at a time: at the
// start of a field, inside it, inside blanks that may turn out to be
// trailing, after an escape, at a separator, at the end of the record, and
// used up. Blanks are kept only when more of the field follows them.
#include "foundation/CustomInputParser.h"

#include "foundation/Allocation.h"
#include "foundation/CustomInput.h"

#include <cstdlib>

namespace {
// The token buffer starts at this size and grows by it whenever it is full.
constexpr int tokenChunk = 512;
} // namespace

// The scanner keeps a pointer to the parser's position and updates it while reading, so the
// position must outlive the scanner.
CustomInputParser::Scanner::Scanner(CustomPosition* where)
    : token_(static_cast<char*>(allocOrFail(tokenChunk))), capacity(tokenChunk), position(where) {
    token_[0] = '\0';
}

CustomInputParser::Scanner::~Scanner() {
    std::free(token_);
}

void CustomInputParser::Scanner::restart(std::streambuf* source) {
    buffer = source;
    // A made-up line end stands before the input. beginRecord skips it like any other, and that
    // first advance reads the first real character.
    current_ = '\n';
    clearToken();
}

void CustomInputParser::Scanner::advance() {
    // The position is moved past the character being left before the next one is read, so it
    // describes the current character.
    advanceCustomPosition(*position, current_);
    if (buffer == nullptr) {
        current_ = -1;
        return;
    }
    std::streambuf::int_type c = buffer->sbumpc();
    current_ = std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())
                   ? -1
                   : static_cast<unsigned char>(std::streambuf::traits_type::to_char_type(c));
}

void CustomInputParser::Scanner::clearToken() {
    length = 0;
    marked = 0;
    token_[0] = '\0';
}

void CustomInputParser::Scanner::keep(int c) {
    // Leaves room for the character and the terminator: with 512 bytes, the 511th character still
    // fits and the 512th makes the buffer grow to 1024. Growing may move the buffer, so a pointer
    // obtained earlier from token() must not be used afterwards.
    if (length + 1 >= capacity) {
        token_ = static_cast<char*>(reallocOrFail(token_, capacity + tokenChunk));
        capacity += tokenChunk;
    }
    token_[length++] = static_cast<char>(c);
    token_[length] = '\0';
}

void CustomInputParser::Scanner::markLength() {
    marked = length;
}

// Drops blanks that turned out to be trailing: for "ab  |" the mark is 2, the length grows to 4
// and is cut back to 2.
void CustomInputParser::Scanner::cutToMarkedLength() {
    length = marked;
    token_[length] = '\0';
}

CustomInputParser::CustomInputParser() : scanner(&position_) {}

CustomInputParser::~CustomInputParser() = default;

// Starting over needs a buffer that can seek to its beginning; without one the parser and its
// owner both fail. The seek comes before beginRecord, which reads the first character.
void CustomInputParser::reset() {
    position_ = CustomPosition();
    std::streambuf* buffer = owner != nullptr ? owner->rdbuf() : nullptr;
    scanner.restart(buffer);
    state_ = created;
    if (buffer == nullptr ||
        buffer->pubseekpos(0, std::ios_base::in) == std::streambuf::pos_type(-1)) {
        if (owner != nullptr) {
            owner->setstate(std::ios::failbit);
        }
        state_ = failed;
        return;
    }
    beginRecord();
}

void CustomInputParser::skipBlanks() {
    while (customCharClass(scanner.current()) == customBlank) {
        scanner.advance();
    }
}

// Skips blank lines, leading blanks and comments. It does not skip unread fields, so it relies on
// the last record being used up, with the scanner at its line end or trailing comment.
void CustomInputParser::beginRecord() {
    for (;;) {
        CustomCharClass kind = customCharClass(scanner.current());
        if (kind == customBlank || kind == customEndOfLine) {
            scanner.advance();
        } else if (kind == customComment) {
            // Stops in front of the line end, which the outer loop then consumes as it would an
            // empty line.
            while (customCharClass(scanner.current()) != customEndOfLine &&
                   scanner.current() != -1) {
                scanner.advance();
            }
        } else {
            break;
        }
    }
    if (scanner.current() == -1) {
        if (owner != nullptr) {
            // Sets the end state without failbit, so the endRecord that led here still counts as a
            // success; the next field read is what fails.
            owner->setstate(std::ios::eofbit);
        }
        state_ = failed;
        position_.field = 0;
    } else {
        state_ = fieldStart;
        position_.field = 1;
    }
}

// Most steps change the state without consuming the character, which the next turn looks at again.
// For "a\|b|c" the first call drops the backslash, keeps the "|" after it and returns "a|b"; the
// second returns "c". The text lies in the scanner's buffer and lasts until the next call.
const char* CustomInputParser::nextField() {
    scanner.clearToken();
    for (;;) {
        CustomCharClass kind = customCharClass(scanner.current());
        bool endsRecord =
            kind == customEndOfLine || kind == customComment || kind == customEndOfInput;
        switch (state_) {
        case fieldStart:
            if (kind == customBlank) {
                scanner.advance();
            } else if (endsRecord) {
                state_ = endOfRecord;
            } else if (kind == customSeparator) {
                state_ = atSeparator;
            } else if (kind == customEscape) {
                state_ = afterEscape;
            } else {
                state_ = inField;
            }
            break;
        case inField:
            if (kind == customOrdinary) {
                scanner.keep(scanner.current());
                scanner.advance();
            } else if (kind == customBlank) {
                state_ = inBlanks;
                // Marked before the first blank is kept, so that a cut removes the whole run.
                scanner.markLength();
            } else if (endsRecord) {
                state_ = endOfRecord;
            } else if (kind == customSeparator) {
                state_ = atSeparator;
            } else {
                state_ = afterEscape;
            }
            break;
        case inBlanks:
            if (kind == customBlank) {
                scanner.keep(scanner.current());
                scanner.advance();
            } else if (endsRecord) {
                scanner.cutToMarkedLength();
                state_ = endOfRecord;
            } else if (kind == customSeparator) {
                scanner.cutToMarkedLength();
                state_ = atSeparator;
            } else if (kind == customEscape) {
                // The blanks stay, because an escaped character after them continues the field.
                state_ = afterEscape;
            } else {
                state_ = inField;
            }
            break;
        case afterEscape:
            scanner.advance();
            // A backslash at the very end of the input escapes nothing.
            if (scanner.current() != -1) {
                // Kept whatever its class: an escaped line feed carries the field on to the next
                // line, and an escaped blank at the end is not trimmed, since the mark is set
                // after it.
                scanner.keep(scanner.current());
                scanner.advance();
            }
            state_ = inField;
            break;
        case atSeparator:
            scanner.advance();
            position_.field += 1;
            // Skipping the blanks now leaves the position at the next field's first character,
            // where readField picks it up before calling again.
            skipBlanks();
            state_ = fieldStart;
            return scanner.token();
        case endOfRecord:
            if (owner != nullptr && !owner->recordEnded()) {
                // This is the flag that CustomInput::endRecord checks. The line end itself is left
                // for beginRecord.
                owner->setRecordEnded();
            }
            position_.field += 1;
            state_ = recordUsedUp;
            return scanner.token();
        case failed:
            if (owner != nullptr) {
                owner->setstate(std::ios::failbit);
            }
            return nullptr;
        default: // created, recordUsedUp
            // Reading beyond the last field gives an empty token, which readField accepts if
            // fields are optional and otherwise reports as missing.
            return scanner.token();
        }
    }
}
