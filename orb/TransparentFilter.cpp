// Byte-for-byte transfer of file contents.
#include "orb/TransparentFilter.h"

#include "foundation/ExceptionHandler.h"

// Copies one chunk per call between the file and the peer through a stack buffer. When sending,
// state_ is set before writeHeader or sendData, as neither is handed a status.
int TransparentFilter::sendChunk() {
    unsigned char bytes[maxChunk];
    const size_t n = std::fread(bytes, 1, maxChunk, file_);
    if (n == 0 && std::ferror(file_)) {
        currentExceptionHandler().add(systemErrorMessage());
        state_ = failed;
        return writeHeader(0);
    }
    // A file of exactly maxChunk bytes does not meet its end in the first read, so an empty last
    // chunk follows it.
    state_ = std::feof(file_) ? lastChunk : moreChunks;
    return sendData(bytes, static_cast<uint32_t>(n));
}

int TransparentFilter::receiveChunk() {
    uint32_t remaining = 0;
    if (readHeader(remaining) >= failed || remaining == 0) {
        return state_;
    }
    unsigned char bytes[maxChunk];
    while (remaining > 0) {
        const uint32_t part = remaining < maxChunk ? remaining : maxChunk;
        if (!receiveExactly(bytes, part)) {
            return state_;
        }
        // Counted down before the write, so that a failed write skips only bytes still unread.
        remaining -= part;
        if (std::fwrite(bytes, 1, part, file_) != part) {
            skipData(remaining);
            return fileWriteFailed();
        }
    }
    return state_;
}
