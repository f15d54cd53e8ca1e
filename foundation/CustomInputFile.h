// The record-file reader over a file.
#pragma once

#include "foundation/CustomInput.h"
#include "foundation/FileBuffer.h"
#include "foundation/String.h"

class CustomInputFile : public CustomInput {
public:
    // No file yet: the stream is bad until open or attach succeeds.
    CustomInputFile();
    // Reads an open descriptor, which the stream closes.
    explicit CustomInputFile(int descriptor);
    // Opens path for reading (mode is or-ed with input). A file that cannot be
    // opened leaves the stream bad, without a message: the caller posts its
    // own. Opened for reading alone, it is read as platform::openBoundedInput
    // reads a file, within the size a record file can have.
    explicit CustomInputFile(const String& path, std::ios::openmode mode = std::ios::in,
                             int protection = platform::defaultFileProtection);
    ~CustomInputFile() override;

    void open(const String& path, std::ios::openmode mode = std::ios::in,
              int protection = platform::defaultFileProtection);
    void attach(int descriptor);
    // A failure to close sets the bad state.
    void close();

    // Ends the record as every reader does; a file that could not be read
    // sets the bad state.
    void endRecord() override;
    using CustomInput::endRecord;

private:
    // Sets the bad state when reading the file failed.
    void checkFile();

    // After a successful open: clears the state and starts at the first record.
    void start();

    FileBuffer file;
};
