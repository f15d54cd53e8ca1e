// Line-end conversion of transferred text.
#include "orb/UnixRFFilter.h"

#include "foundation/Allocation.h"
#include "foundation/ExceptionHandler.h"

#include <cstdlib>

UnixRFFilter::UnixRFFilter(std::FILE* file, SOCK_Stream& socket)
    : RFFilter(file, socket), buffer_(static_cast<unsigned char*>(allocOrFail(maxChunk))),
      capacity_(maxChunk) {}

UnixRFFilter::~UnixRFFilter() {
    std::free(buffer_);
}

int UnixRFFilter::sendChunk() {
    // Every character takes at most two bytes, so reading stops while two
    // bytes of room are left and nothing read has to wait for the next chunk.
    int n = 0;
    bool atEnd = false;
    while (capacity_ - n >= 2) {
        const int c = std::fgetc(file_);
        if (c == EOF) {
            atEnd = true;
            break;
        }
        if (c == '\n') {
            buffer_[n++] = '\r';
            buffer_[n++] = '\n';
        } else if (c == '\r') {
            buffer_[n++] = '\r';
            buffer_[n++] = '\0';
        } else {
            buffer_[n++] = static_cast<unsigned char>(c);
        }
    }
    if (atEnd && std::ferror(file_)) {
        currentExceptionHandler().add(systemErrorMessage());
        state_ = failed;
        return writeHeader(0);
    }
    state_ = atEnd ? lastChunk : moreChunks;
    return sendData(buffer_, static_cast<uint32_t>(n));
}

bool UnixRFFilter::put(int c) {
    if (std::fputc(c, file_) == EOF) {
        fileWriteFailed();
        return false;
    }
    return true;
}

int UnixRFFilter::receiveChunk() {
    uint32_t remaining = 0;
    if (readHeader(remaining) >= failed || remaining == 0) {
        return state_;
    }
    while (remaining > 0) {
        const uint32_t part = remaining < maxChunk ? remaining : maxChunk;
        if (!receiveExactly(buffer_, part)) {
            return state_;
        }
        remaining -= part;
        for (uint32_t i = 0; i < part; ++i) {
            const unsigned char c = buffer_[i];
            bool written;
            if (carriageReturnSeen_) {
                // CR and a zero byte stood for a carriage return; CR and any
                // other byte (a line feed) for that byte alone.
                carriageReturnSeen_ = false;
                written = put(c == '\0' ? '\r' : c);
            } else if (c == '\r') {
                carriageReturnSeen_ = true;
                written = true;
            } else {
                written = put(c);
            }
            if (!written) {
                skipData(remaining);
                return state_;
            }
        }
    }
    return state_;
}
