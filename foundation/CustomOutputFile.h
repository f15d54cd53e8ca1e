// The record-file writer over a file.
#pragma once

#include "foundation/CustomOutput.h"
#include "foundation/FileBuffer.h"
#include "foundation/String.h"

class CustomOutputFile : public CustomOutput {
public:
    // No file yet: the stream is bad until open or attach succeeds.
    CustomOutputFile();
    // Writes to an open descriptor, which the stream closes.
    explicit CustomOutputFile(int descriptor);
    // Opens path for writing (mode is or-ed with output); a failed open sets
    // the bad state.
    explicit CustomOutputFile(const String& path, std::ios::openmode mode = std::ios::out,
                              int protection = platform::defaultFileProtection);
    // Ends a deferred record and closes the file.
    ~CustomOutputFile() override;

    void open(const String& path, std::ios::openmode mode = std::ios::out,
              int protection = platform::defaultFileProtection);
    void attach(int descriptor);
    // Ends a deferred record first; a failure to write or close sets the bad
    // state.
    void close();

private:
    FileBuffer file;
};
