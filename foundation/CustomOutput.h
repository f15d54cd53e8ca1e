// The record-file writer as a stream: each "<<" writes one field, escaping
// every character the reader would take as a blank, line end, comment,
// separator or escape, so that reading the file back gives the same fields.
// Ending a record with CustomInput::endRecord writes the line end.
#pragma once

#include "foundation/CustomBase.h"
#include "foundation/String.h"

#include <sstream>
#include <streambuf>

class CustomOutput : public CustomBase {
public:
    explicit CustomOutput(std::streambuf* buffer);
    ~CustomOutput() override;

    CustomOutput& operator<<(const String& value);
    CustomOutput& operator<<(char value);
    CustomOutput& operator<<(unsigned char value);
    CustomOutput& operator<<(short value);
    CustomOutput& operator<<(unsigned short value);
    CustomOutput& operator<<(int value);
    CustomOutput& operator<<(unsigned value);
    CustomOutput& operator<<(long value);
    CustomOutput& operator<<(unsigned long value);
    CustomOutput& operator<<(float value);
    CustomOutput& operator<<(double value);
    CustomOutput& operator<<(CustomBase& (*manipulator)(CustomBase&)) {
        manipulator(*this);
        return *this;
    }

    // Writes the line end now.
    void endRecord() override;
    // Defers the line end to the next field or to closing.
    void setRecordEnded() override;

protected:
    // For streams that connect their own buffer once it exists.
    CustomOutput();

    // Starts a new file: position 0, field 1.
    void startFile();
    // Writes a deferred line end, if any.
    void finishRecord();

private:
    // Formats a value as the stream would and writes it as one field.
    template <class T> CustomOutput& writeField(const T& value);
    // Writes the formatted field text with escapes and the separators around.
    void writeFormatted(const std::string& text);
    // Writes one character and counts it in the position; false when the write
    // failed (the stream is then failed and at its end).
    bool put(char c);

    // The field being formatted; character 31 marks its padding.
    std::ostringstream fieldStream;
};
