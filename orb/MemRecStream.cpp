// The memory record stream: its buffer, its fragments and the opaque copies
// that move its bytes into and out of call and reply records.
#include "orb/MemRecStream.h"

#include <cstddef>
#include <cstdint>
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
    if (owned_)
        std::free(start_);
}

void MemRecStream::dropBuffer() {
    if (owned_)
        std::free(start_);
    owned_ = true;
    start_ = end_ = nullptr;
    capacity_ = 0;
}

// Bytes read in place belong to someone else: a reset that keeps the buffer
// gives them up all the same.
void MemRecStream::reset(int mode) {
    clearFlags();
    if (mode == 2 || !owned_)
        dropBuffer();
    if (mode == 2)
        xdr_.reset(xdr_.op());
    else
        xdr_.reset(mode == 1 ? XdrEngine::Decode : XdrEngine::Encode);
    readPos_ = writePos_ = start_;
    lent_ = nullptr;
}

void MemRecStream::readInPlace(const void* bytes, uint32_t n) {
    dropBuffer();
    xdr_.reset(xdr_.op());
    lent_ = nullptr;
    if (n == 0) {
        readPos_ = writePos_ = nullptr;
        return;
    }
    owned_ = false;
    start_ = readPos_ = const_cast<char*>(static_cast<const char*>(bytes));
    writePos_ = end_ = start_ + n;
    capacity_ = n;
}

bool MemRecStream::takeInPlace(ORB_istream& in, uint32_t n) {
    if (start_ != nullptr)
        return false;
    const uint8_t* bytes = in.engine().viewOpaque(n);
    if (bytes == nullptr)
        return false;
    owned_ = false;
    start_ = readPos_ = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    writePos_ = end_ = start_ + n;
    capacity_ = n;
    return true;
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

namespace {

// The length of an opaque, checked against the bytes left in in's record:
// -1 (both streams failed) when it cannot be read or is too large.
int64_t opaqueLength(ORB_istream& in, MemRecStream& to) {
    if (!in.good()) {
        to.setFail();
        return -1;
    }
    uint32_t n;
    if (!in.engine().getUInt(n) || n > in.bytesLeft()) {
        in.setFail();
        to.setFail();
        return -1;
    }
    return n;
}

} // namespace

int MemRecStream::appendOpaque(ORB_istream& in) {
    return copyOpaque(in, opaqueLength(in, *this));
}

int MemRecStream::viewOpaque(ORB_istream& in) {
    const int64_t n = opaqueLength(in, *this);
    if (n > 0 && takeInPlace(in, static_cast<uint32_t>(n)))
        return 0;
    return copyOpaque(in, n);
}

int MemRecStream::copyOpaque(ORB_istream& in, int64_t length) {
    if (length < 0)
        return -1;
    const uint32_t n = static_cast<uint32_t>(length);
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

int MemRecStream::lendBytes(const uint8_t*& bytes) {
    uint32_t avail = unreadCount();
    if (avail == 0) {
        bytes = nullptr;
        setFail();
        return -1;
    }
    bytes = reinterpret_cast<const uint8_t*>(readPos_);
    if (lent_ == nullptr)
        lent_ = readPos_;
    readPos_ = writePos_;
    return static_cast<int>(avail);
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
        owned_ = true;
        start_ = readPos_ = writePos_ = block;
        capacity_ = n;
        end_ = start_ + capacity_;
        return 0;
    }
    // The bytes lent to the engine are kept with the unread ones, and the
    // engine follows them when they move.
    char* keep = lent_ ? lent_ : readPos_;
    uint32_t consumed = static_cast<uint32_t>(keep - start_);
    uint32_t kept = static_cast<uint32_t>(writePos_ - keep);
    uint32_t readOffset = static_cast<uint32_t>(readPos_ - keep);
    char* block;
    uint32_t size;
    if (!owned_) {
        // Bytes read in place are copied into a block of the stream's own.
        uint64_t wanted = static_cast<uint64_t>(kept) + n;
        if (wanted > UINT32_MAX)
            return growFailed(*this);
        size = static_cast<uint32_t>(wanted);
        block = static_cast<char*>(std::malloc(size));
        if (block == nullptr)
            return growFailed(*this);
        if (kept > 0)
            std::memcpy(block, keep, kept);
        owned_ = true;
    } else {
        uint64_t wanted = static_cast<uint64_t>(capacity_) + n - consumed;
        if (wanted > UINT32_MAX)
            return growFailed(*this);
        size = static_cast<uint32_t>(wanted);
        // Growing reallocates first and moves afterwards, so that a failure
        // leaves the buffer as it was; shrinking (a large part already read)
        // has to move the kept bytes down before the block gets smaller.
        if (size >= capacity_) {
            block = static_cast<char*>(std::realloc(start_, size));
            if (block == nullptr)
                return growFailed(*this);
            std::memmove(block, block + consumed, kept);
        } else {
            std::memmove(start_, keep, kept);
            block = static_cast<char*>(std::realloc(start_, size));
            if (block == nullptr) {
                // The old block still holds the moved bytes and stays as large.
                block = start_;
                size = capacity_;
            }
        }
    }
    if (lent_ != nullptr) {
        // The old block may be gone: the distance is taken from the addresses.
        xdr_.relocate(static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(block) -
                                                  reinterpret_cast<std::uintptr_t>(keep)));
        lent_ = block;
    }
    start_ = block;
    readPos_ = block + readOffset;
    writePos_ = block + kept;
    capacity_ = size;
    end_ = start_ + capacity_;
    return 0;
}
