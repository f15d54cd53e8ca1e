// A stream whose bytes are held until they are copied out whole: in a file
// without a name in a directory, so that a large output does not stay in
// memory beside what it is made from, or in memory where no such file can
// be made or written on (a full disk, a quota, a file size limit). The bytes
// the file took move into memory with the rest, so that they are the same
// wherever they were held, and the file goes with the stream.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <sys/types.h>

namespace platform {

class HeldStream {
public:
    // Holds in a nameless file in `directory`, else in memory.
    explicit HeldStream(const char* directory);
    ~HeldStream();
    HeldStream(const HeldStream&) = delete;
    HeldStream& operator=(const HeldStream&) = delete;

    // Written to like any stream; ftell answers the bytes written. Null
    // with the system error set when no stream could be made.
    std::FILE* stream() const { return stream_; }

    // Ends the writing, its size known; false with the cause in `error`
    // when the bytes could not all be kept.
    bool close();
    // Copies the bytes [from, to) of the closed stream to `output`; false
    // with the cause in `error` when they could not be read back.
    bool copy(std::size_t from, std::size_t to, std::FILE* output);

    // The bytes held.
    std::size_t size() const { return size_; }
    // Whether they are in a file.
    bool onDisk() const { return descriptor_ >= 0; }
    // Why close or copy failed.
    int error() const { return error_; }

private:
    static ssize_t write(void* cookie, const char* data, std::size_t size);
    static int seek(void* cookie, off64_t* offset, int whence);
    ssize_t take(const char* data, std::size_t size);
    bool intoMemory(std::size_t room);
    bool remember(const char* data, std::size_t size);

    std::FILE* stream_ = nullptr;
    int descriptor_ = -1;
    char* memory_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    int error_ = 0;
    // Freed after the stream is closed.
    std::unique_ptr<char[]> buffer_;
};

} // namespace platform
