// The record-file reader as a stream: each ">>" takes the next field of the
// current record and converts it to the target's type; the manipulator
// CustomInput::endRecord checks that the record is used up and moves to the
// next one. Every error is posted as numbered messages carrying the field,
// line and column, and leaves the stream failed.
#pragma once

#include "foundation/CustomBase.h"
#include "foundation/CustomInputParser.h"
#include "foundation/String.h"

#include <streambuf>

class CustomInput : public CustomBase {
public:
    // The format flag that lets the fields of the current record be empty or
    // missing; an empty field then leaves its target unchanged.
    static constexpr std::ios::fmtflags optionalFieldsFlag = std::ios::fmtflags(0x10000);

    // Reads from buffer with a parser of its own.
    explicit CustomInput(std::streambuf* buffer);
    // Reads from buffer with the caller's parser, which stays the caller's.
    CustomInput(std::streambuf* buffer, CustomInputParser* parser);
    ~CustomInput() override;

    // Replaces the parser by the caller's (deleting an owned one), or with null
    // creates an owned one when there is none; then starts over at the first
    // record.
    void setParser(CustomInputParser* parser);
    CustomInputParser* parser() const { return parser_; }

    // The text of the last field read.
    const char* token() const { return token_; }

    CustomInput& operator>>(String& value);
    CustomInput& operator>>(char& value);
    CustomInput& operator>>(unsigned char& value);
    CustomInput& operator>>(short& value);
    CustomInput& operator>>(unsigned short& value);
    CustomInput& operator>>(int& value);
    CustomInput& operator>>(unsigned& value);
    CustomInput& operator>>(long& value);
    CustomInput& operator>>(unsigned long& value);
    CustomInput& operator>>(float& value);
    CustomInput& operator>>(double& value);
    CustomInput& operator>>(CustomBase& (*manipulator)(CustomBase&)) {
        manipulator(*this);
        return *this;
    }

    // Manipulators. endRecord ends the record of a reader or a writer;
    // optionalFields and mandatoryFields switch the optional-fields flag,
    // which holds for the rest of the current record only.
    static CustomBase& endRecord(CustomBase& stream);
    static CustomBase& optionalFields(CustomBase& stream);
    static CustomBase& mandatoryFields(CustomBase& stream);

    // Moves to the next record, or reports the fields left unread.
    void endRecord() override;

protected:
    // For streams that connect their own buffer once it exists.
    CustomInput();

    // Reads the next field into token: its length, 0 for an empty optional
    // field, or -1 on failure (messages posted, stream failed).
    int readField();

    // Posts the record error at a column of the current field (11006 with
    // field, line and column, then the given number) and fails the stream.
    void fieldError(int column, int number);

    // The base of number fields from the stream's base flags; 0 when none is
    // set.
    int numberBase() const;
    // Reads a signed or an unsigned number; false after an error.
    bool readSigned(long& value);
    bool readUnsigned(unsigned long& value);
    bool readReal(double& value);

    enum ParserOwnership : int { noParser = 0, ownParser = 1, callersParser = 2 };

    CustomInputParser* parser_ = nullptr;
    const char* token_ = "";
    int parserOwnership = noParser;
};
