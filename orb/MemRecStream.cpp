// The memory record stream: its buffer, its fragments and the opaque copies
// that move its bytes into and out of call and reply records.
#include "orb/MemRecStream.h"

#include <cstdlib>
#include <cstring>

#include "foundation/ExceptionHandler.h"

namespace {

// The buffer could not grow: the stream is bad.
int growFailed(MemRecStream& s) {
    currentExceptionHandler().add(ERROR, 10000);
    currentExceptionHandler().add(ERROR, 120023);
    s.setBad();
    return -1;
}

} // namespace

MemRecStream::MemRecStream(int direction)
    : xdr_(bufferSize, bufferSize, *this, direction == 1 ? XdrEngine::Decode : XdrEngine::Encode) {
    setEngine(&xdr_);
}

MemRecStream::~MemRecStream() {
    std::free(start_);
}

void MemRecStream::reset(int mode) {
    clearFlags();
    if (mode == 2) {
        std::free(start_);
        start_ = end_ = nullptr;
        capacity_ = 0;
        xdr_.reset(xdr_.op());
    } else {
        xdr_.reset(mode == 1 ? XdrEngine::Decode : XdrEngine::Encode);
    }
    readPos_ = writePos_ = start_;
}

void MemRecStream::endRecord() {
    if (ORB_ostream::good() && !xdr_.endOfRecord(true))
        setFail();
}

int MemRecStream::writeAsOpaque(ORB_ostream& out) const {
    if (!out.good())
        return -1;
    uint32_t n = unreadCount();
    if (!out.engine().putUInt(n) || !out.engine().putOpaque(readPos_, n)) {
        out.setFail();
        return -1;
    }
    return 0;
}

int MemRecStream::appendOpaque(ORB_istream& in) {
    if (!in.good()) {
        setFail();
        return -1;
    }
    uint32_t n;
    if (!in.engine().getUInt(n) || n > in.bytesLeft()) {
        in.setFail();
        setFail();
        return -1;
    }
    if (n == 0)
        return 0;
    if (grow(n) != 0) {
        setFail();
        return -1;
    }
    if (!in.engine().getOpaque(writePos_, n)) {
        in.setFail();
        setFail();
        return -1;
    }
    writePos_ += n;
    return 0;
}

int MemRecStream::beginRecord() {
    if (!good())
        return -1;
    if (!xdr_.skipRecord()) {
        setFail();
        return -1;
    }
    return 0;
}

int MemRecStream::readFragment(void* buffer, int n) {
    uint32_t avail = unreadCount();
    if (avail == 0 || n <= 0) {
        setFail();
        return -1;
    }
    uint32_t take = static_cast<uint32_t>(n) < avail ? static_cast<uint32_t>(n) : avail;
    std::memcpy(buffer, readPos_, take);
    readPos_ += take;
    return static_cast<int>(take);
}

int MemRecStream::writeFragment(const void* bytes, int n) {
    if (n < 0)
        return -1;
    if (static_cast<uint32_t>(end_ - writePos_) < static_cast<uint32_t>(n) &&
        grow(static_cast<uint32_t>(n)) != 0)
        return -1;
    if (n > 0)
        std::memcpy(writePos_, bytes, static_cast<size_t>(n));
    writePos_ += n;
    return n;
}

int MemRecStream::grow(uint32_t n) {
    if (n == 0)
        return 0;
    if (start_ == nullptr) {
        char* block = static_cast<char*>(std::malloc(n));
        if (block == nullptr)
            return growFailed(*this);
        start_ = readPos_ = writePos_ = block;
        capacity_ = n;
        end_ = start_ + capacity_;
        return 0;
    }
    uint32_t consumed = static_cast<uint32_t>(readPos_ - start_);
    uint32_t unread = unreadCount();
    uint64_t wanted = static_cast<uint64_t>(capacity_) + n - consumed;
    if (wanted > UINT32_MAX)
        return growFailed(*this);
    uint32_t size = static_cast<uint32_t>(wanted);
    // Growing reallocates first and moves afterwards, so that a failure leaves
    // the buffer as it was; shrinking (a large part already read) has to move
    // the unread bytes down before the block gets smaller.
    char* block;
    if (size >= capacity_) {
        block = static_cast<char*>(std::realloc(start_, size));
        if (block == nullptr)
            return growFailed(*this);
        std::memmove(block, block + consumed, unread);
    } else {
        std::memmove(start_, readPos_, unread);
        block = static_cast<char*>(std::realloc(start_, size));
        if (block == nullptr) {
            // The old block still holds the moved bytes and stays as large.
            block = start_;
            size = capacity_;
        }
    }
    start_ = readPos_ = block;
    writePos_ = block + unread;
    capacity_ = size;
    end_ = start_ + capacity_;
    return 0;
}
