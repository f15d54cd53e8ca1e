// A stream buffer over a file descriptor: the file buffer beneath the record
// file reader and writer. Unlike the standard file buffer it can take over a
// descriptor that is already open, and it reaches the file only through the
// platform layer.
#pragma once

#include "platform/FileDescriptor.h"

#include <ios>
#include <streambuf>

class FileBuffer : public std::streambuf {
public:
    FileBuffer();
    ~FileBuffer() override;
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    // Opens path with the stream open mode (in, out, app, trunc); a file opened
    // for writing is created with the given protection when missing. Returns
    // this buffer, or null when the buffer is already open or the open failed
    // (the system error then tells why).
    FileBuffer* open(const char* path, std::ios_base::openmode mode,
                     int protection = platform::defaultFileProtection);

    // Takes over an open descriptor, which close then closes. Null when the
    // buffer is already open or the descriptor is negative.
    FileBuffer* attach(int descriptor);

    // Writes what is buffered and closes the file; null when nothing was open
    // or writing or closing failed.
    FileBuffer* close();

    bool isOpen() const { return descriptor >= 0; }
    // True once a read or write of the open file failed; the buffer then
    // answers end of file, so a stream over it learns of the failure here.
    bool hasFailed() const { return failed; }
    int fd() const { return descriptor; }

protected:
    int_type underflow() override;
    int_type overflow(int_type c) override;
    int sync() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    static constexpr int bufferSize = 4096;

    bool flushOutput();

    int descriptor = -1;
    bool failed = false;
    char readArea[bufferSize];
    char writeArea[bufferSize];
};
