// The common base of the record-file reader and writer. Record files are the
// installation's shared text format (message files, type tables, copy
// specifications, the dump-on-exception list): one record per line, fields
// separated by "|" or "!", "#" comments, and a backslash that takes the next
// character literally. Both directions classify characters by one table and
// keep the same position, so that what the writer escapes is exactly what
// the reader would otherwise treat specially.
#pragma once

#include "foundation/CustomPosition.h"

#include <ios>

// Character classes of the record format; every character that is not listed
// (and every character from 128 on) is ordinary data.
enum CustomCharClass : int {
    customOrdinary,
    customBlank,     // tab, blank
    customEndOfLine, // line feed, vertical tab
    customComment,   // "#"
    customSeparator, // "!", "|"
    customEscape,    // backslash
    customEndOfInput,
};

// The class of a character read as an unsigned byte, or of -1 for the end of
// the input.
CustomCharClass customCharClass(int c);

// Moves a position past one character as both reader and writer count: a
// tab to the next multiple of 8, a line feed or form feed to a new line.
void advanceCustomPosition(CustomPosition& position, int c);

class CustomBase : public virtual std::ios {
public:
    ~CustomBase() override;

    // Notes that the current record has been used up.
    virtual void setRecordEnded();
    // Moves to the next record; the reader and the writer each say what that
    // means for them.
    virtual void endRecord();

    const CustomPosition& position() const { return position_; }
    bool recordEnded() const { return recordEnded_ != 0; }

protected:
    CustomBase();

    // Connects the stream to its buffer. Called by the constructor of each
    // concrete stream once its buffer exists. The base flags are cleared so
    // that numbers are read in automatic base (a leading 0 octal, 0x
    // hexadecimal) until a caller asks for one.
    void initStream(std::streambuf* buffer);

    CustomPosition position_;
    int recordEnded_ = 0;
};
