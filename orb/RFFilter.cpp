// Chunk headers and the common failures of the transfer filters.
#include "orb/RFFilter.h"

#include "foundation/ExceptionHandler.h"
#include "orb/SOCK_Stream.h"
#include "orb/TransparentFilter.h"
#include "orb/XdrWord.h"
#include "platform/Sockets.h"
#include "platform/SystemError.h"

namespace {

void postSystemError() {
    currentExceptionHandler().add(systemErrorMessage());
}

} // namespace

RFFilter::~RFFilter() = default;

RFFilter* RFFilter::create(int mode, std::FILE* file, SOCK_Stream& socket) {
    if (mode == 0 || mode == 1) {
        return new TransparentFilter(file, socket);
    }
    // Nothing is posted for an unknown mode, so the caller must test for null.
    return nullptr;
}

int RFFilter::socketFailed() {
    postSystemError();
    currentExceptionHandler().add(ERROR, 120013);
    state_ = failed;
    return state_;
}

int RFFilter::fileWriteFailed() {
    // Without the error indicator there is no system error to show, so 120023 stands alone.
    if (std::ferror(file_)) {
        postSystemError();
    } else {
        currentExceptionHandler().add(ERROR, 120023);
    }
    state_ = failed;
    return state_;
}

bool RFFilter::receiveExactly(void* buffer, uint32_t n) {
    // A peer that closes leaves no system error of its own: none is shown
    // rather than a stale one.
    platform::setLastSystemError(0);
    if (receiveAll(socket_.handle(), buffer, n, 0) != static_cast<long>(n)) {
        // This must come before socketFailed, which builds its message from the last system error:
        // an expired wait is then reported as a time-out.
        if (platform::isWaitExpired(platform::lastSystemError())) {
            platform::setLastSystemError(platform::timedOutError());
        }
        socketFailed();
        return false;
    }
    return true;
}

void RFFilter::limitWait(long milliseconds) {
    platform::limitReceiveWait(socket_.handle(), milliseconds);
}

// A header can announce up to 65535 bytes, more than scratch holds, so they are read in parts:
// 1200 bytes go as 512, 512 and 176. A failed receive ends the loop quietly and leaves state_
// unchanged.
void RFFilter::skipData(uint32_t n) {
    unsigned char scratch[maxChunk];
    while (n > 0) {
        const uint32_t part = n < maxChunk ? n : maxChunk;
        if (receiveAll(socket_.handle(), scratch, part, 0) != static_cast<long>(part)) {
            return;
        }
        n -= part;
    }
}

int RFFilter::readHeader(uint32_t& length) {
    length = 0;
    unsigned char bytes[4];
    if (!receiveExactly(bytes, 4)) {
        return state_;
    }
    // 0x00010200 splits into status 1 and length 512, the last chunk. 0x00030000 has status 3,
    // which is above lastChunk, so it ends as peerFailed with length 0.
    const uint32_t value = readXdrWord(bytes);
    const uint32_t status = value >> 16;
    if (status > lastChunk) {
        currentExceptionHandler().add(ERROR, 120036);
        state_ = peerFailed;
        return state_;
    }
    length = value & 0xFFFF;
    state_ = status == lastChunk ? lastChunk : moreChunks;
    return state_;
}

int RFFilter::writeHeader(uint32_t length) {
    // A failure on this side is 2 in state_ but travels as 3; state_ itself stays 2, and that is
    // the answer.
    const uint32_t status = static_cast<uint32_t>(state_ == failed ? int(peerFailed) : state_);
    // length must fit in 16 bits, since a larger one would carry into the status.
    const uint32_t value = length + (status << 16);
    unsigned char bytes[4];
    writeXdrWord(bytes, value);
    if (sendAll(socket_.handle(), bytes, 4, 0) != 4) {
        return socketFailed();
    }
    return state_;
}

int RFFilter::sendData(const void* bytes, uint32_t n) {
    const int header = writeHeader(n);
    // This relies on the order of State: 2 and 3 are both failures, and no data is sent after
    // either.
    if (header >= failed) {
        return header;
    }
    if (n > 0 && sendAll(socket_.handle(), bytes, n, 0) != static_cast<long>(n)) {
        return socketFailed();
    }
    return state_;
}
