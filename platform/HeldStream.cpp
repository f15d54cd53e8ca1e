// The stream writes through stdio's cookie interface, so that a file that
// stops taking bytes is left for memory in the middle of a write without
// the writer knowing.
#include "platform/HeldStream.h"

#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The page comes a line at a time: one write for 64 KB of lines rather than
// one for every 4 KB.
constexpr std::size_t bufferSize = 65536;

} // namespace

HeldStream::HeldStream(const char* directory) {
    descriptor_ = openNamelessFile(directory);
    const cookie_io_functions_t calls{nullptr, &HeldStream::write, &HeldStream::seek, nullptr};
    stream_ = fopencookie(this, "w", calls);
    if (stream_ == nullptr) {
        const int cause = errno;
        if (descriptor_ >= 0)
            closeFile(descriptor_);
        descriptor_ = -1;
        errno = cause;
        return;
    }
    buffer_.reset(new char[bufferSize]);
    std::setvbuf(stream_, buffer_.get(), _IOFBF, bufferSize);
}

HeldStream::~HeldStream() {
    if (stream_)
        std::fclose(stream_);
    if (descriptor_ >= 0)
        closeFile(descriptor_);
    std::free(memory_);
}

ssize_t HeldStream::write(void* cookie, const char* data, std::size_t size) {
    return static_cast<HeldStream*>(cookie)->take(data, size);
}

// The bytes are only ever appended: the one position there is to reach is
// the end, which is what ftell asks for.
int HeldStream::seek(void* cookie, off64_t* offset, int whence) {
    const auto* held = static_cast<HeldStream*>(cookie);
    const off64_t end = static_cast<off64_t>(held->size_);
    const off64_t wanted = whence == SEEK_SET ? *offset : end + *offset;
    if (wanted != end) {
        errno = EINVAL;
        return -1;
    }
    *offset = end;
    return 0;
}

ssize_t HeldStream::take(const char* data, std::size_t size) {
    if (descriptor_ >= 0 && writeFile(descriptor_, data, size) == static_cast<long>(size)) {
        size_ += size;
        return static_cast<ssize_t>(size);
    }
    if (descriptor_ >= 0 && !intoMemory(size))
        return -1;
    if (!remember(data, size))
        return -1;
    return static_cast<ssize_t>(size);
}

// What the file took before it failed, read back into memory with room for
// `room` bytes more; the file is closed. A write it failed part-way is
// taken whole again.
bool HeldStream::intoMemory(std::size_t room) {
    std::size_t done = 0;
    memory_ = static_cast<char*>(std::malloc(size_ + room));
    if (memory_ == nullptr) {
        error_ = ENOMEM;
        return false;
    }
    capacity_ = size_ + room;
    errno = 0;
    if (seekFile(descriptor_, 0, seekFromStart) == 0) {
        while (done < size_) {
            const long n = readFile(descriptor_, memory_ + done, size_ - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
    }
    if (done < size_) {
        error_ = errno ? errno : EIO;
        return false;
    }
    closeFile(descriptor_);
    descriptor_ = -1;
    return true;
}

bool HeldStream::remember(const char* data, std::size_t size) {
    if (size == 0)
        return true;
    if (size_ + size > capacity_) {
        std::size_t wanted = capacity_ < bufferSize ? bufferSize : capacity_;
        while (wanted < size_ + size)
            wanted *= 2;
        char* grown = static_cast<char*>(std::realloc(memory_, wanted));
        if (grown == nullptr) {
            error_ = ENOMEM;
            return false;
        }
        memory_ = grown;
        capacity_ = wanted;
    }
    std::memcpy(memory_ + size_, data, size);
    size_ += size;
    return true;
}

bool HeldStream::close() {
    if (stream_ == nullptr)
        return false;
    const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
    if (!written && error_ == 0)
        error_ = errno ? errno : EIO;
    return written;
}

bool HeldStream::copy(std::size_t from, std::size_t to, std::FILE* output) {
    if (descriptor_ < 0) {
        if (from < to)
            std::fwrite(memory_ + from, 1, to - from, output);
        return true;
    }
    errno = 0;
    if (seekFile(descriptor_, static_cast<long>(from), seekFromStart) < 0) {
        error_ = errno ? errno : EIO;
        return false;
    }
    char piece[65536];
    while (from < to) {
        const std::size_t wanted = to - from < sizeof piece ? to - from : sizeof piece;
        const long got = readFile(descriptor_, piece, wanted);
        if (got <= 0) {
            error_ = got < 0 && errno ? errno : EIO;
            return false;
        }
        std::fwrite(piece, 1, static_cast<std::size_t>(got), output);
        from += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace platform
