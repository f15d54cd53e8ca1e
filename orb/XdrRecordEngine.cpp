// The record-marking engine: fragments out of the send buffer, fragments into
// the receive buffer, skipping to record boundaries.
//
// While decoding, the window [cur_, lim_) covers received bytes of the current
// fragment only; fragLeft_ counts the fragment's bytes beyond the window, so
// the engine never hands out a header or the next record's bytes as data.
#include "orb/XdrRecordEngine.h"

XdrRecordEngine::XdrRecordEngine(uint32_t sendSize, uint32_t recvSize, Transport& transport, Op op,
                                 uint32_t slotsPerWrite)
    : XdrEngine(op), transport_(transport), sendSize_(fixSize(sendSize)),
      recvSize_(fixSize(recvSize)), slotsPerWrite_(slotsPerWrite > 1 ? slotsPerWrite : 1) {
    reset(op);
}

uint32_t XdrRecordEngine::fixSize(uint32_t size) {
    if (size < 100)
        size = 4000;
    return (size + 3) & ~3u;
}

void XdrRecordEngine::reset(Op op) {
    op_ = op;
    fragSent_ = false;
    fragLeft_ = 0;
    lastFrag_ = true;
    lent_ = false;
    if (op == Encode) {
        if (!out_)
            out_.reset(new uint8_t[static_cast<size_t>(sendSize_) * slotsPerWrite_]);
        fragHeader_ = out_.get();
        cur_ = out_.get() + 4;
        lim_ = out_.get() + sendSize_;
    } else {
        inEnd_ = in_.get();
        cur_ = lim_ = in_.get();
    }
}

bool XdrRecordEngine::flush(bool endOfRecord) {
    uint32_t len = static_cast<uint32_t>(cur_ - fragHeader_ - 4);
    writeXdrWord(fragHeader_, len | (endOfRecord ? lastFragment : 0));
    int total = static_cast<int>(cur_ - out_.get());
    if (transport_.writeFragment(out_.get(), total) != total)
        return false;
    fragHeader_ = out_.get();
    cur_ = out_.get() + 4;
    lim_ = out_.get() + sendSize_;
    return true;
}

bool XdrRecordEngine::endOfRecord(bool sendNow) {
    if (op_ != Encode)
        return false;
    if (sendNow || fragSent_ || cur_ + 4 >= lim_) {
        fragSent_ = false;
        return flush(true);
    }
    uint32_t len = static_cast<uint32_t>(cur_ - fragHeader_ - 4);
    writeXdrWord(fragHeader_, len | lastFragment);
    fragHeader_ = cur_;
    cur_ += 4;
    return true;
}

bool XdrRecordEngine::nextWindow() {
    if (op_ == Encode) {
        fragSent_ = true;
        // A full slot with another behind it: the fragment ends here as the
        // flush would end it, and the next one opens the next slot.
        if (lim_ != out_.get() + static_cast<size_t>(sendSize_) * slotsPerWrite_) {
            const auto len = static_cast<uint32_t>(cur_ - fragHeader_ - 4);
            writeXdrWord(fragHeader_, len);
            fragHeader_ = cur_;
            cur_ += 4;
            lim_ += sendSize_;
            return true;
        }
        return flush(false);
    }
    for (;;) {
        if (fragLeft_ == 0) {
            if (lastFrag_ || !nextFragment())
                return false;
            continue;
        }
        if (cur_ == inEnd_ && !fill())
            return false;
        uint32_t avail = static_cast<uint32_t>(inEnd_ - cur_);
        uint32_t take = avail < fragLeft_ ? avail : fragLeft_;
        lim_ = cur_ + take;
        fragLeft_ -= take;
        return true;
    }
}

bool XdrRecordEngine::fill() {
    if (transport_.lendsBytes()) {
        const uint8_t* bytes = nullptr;
        int n = transport_.lendBytes(bytes);
        if (n <= 0)
            return false;
        // Decoding only reads through the window.
        cur_ = lim_ = const_cast<uint8_t*>(bytes);
        inEnd_ = cur_ + n;
        lent_ = true;
        return true;
    }
    if (!in_)
        in_.reset(new uint8_t[recvSize_]);
    int n = transport_.readFragment(in_.get(), static_cast<int>(recvSize_));
    if (n <= 0)
        return false;
    cur_ = lim_ = in_.get();
    inEnd_ = in_.get() + n;
    lent_ = false;
    return true;
}

void XdrRecordEngine::relocate(std::ptrdiff_t delta) {
    if (op_ != Decode || !lent_)
        return;
    cur_ += delta;
    lim_ += delta;
    inEnd_ += delta;
}

bool XdrRecordEngine::readRaw(uint8_t* to, uint32_t n) {
    while (n > 0) {
        if (cur_ == inEnd_ && !fill())
            return false;
        uint32_t avail = static_cast<uint32_t>(inEnd_ - cur_);
        uint32_t take = avail < n ? avail : n;
        std::memcpy(to, cur_, take);
        cur_ += take;
        lim_ = cur_;
        to += take;
        n -= take;
    }
    return true;
}

bool XdrRecordEngine::skipRaw(uint32_t n) {
    while (n > 0) {
        if (cur_ == inEnd_ && !fill())
            return false;
        uint32_t avail = static_cast<uint32_t>(inEnd_ - cur_);
        uint32_t take = avail < n ? avail : n;
        cur_ += take;
        lim_ = cur_;
        n -= take;
    }
    return true;
}

// Reads the next fragment header. A header of 0 (an empty fragment that does
// not end the record) is refused: it carries nothing and would let a peer
// keep the reader busy forever.
bool XdrRecordEngine::nextFragment() {
    uint32_t h;
    if (inEnd_ - cur_ >= 4) {
        h = readXdrWord(cur_);
        cur_ += 4;
        lim_ = cur_;
    } else {
        uint8_t header[4];
        if (!readRaw(header, 4))
            return false;
        h = readXdrWord(header);
    }
    if (h == 0)
        return false;
    lastFrag_ = (h & lastFragment) != 0;
    fragLeft_ = h & ~lastFragment;
    return true;
}

bool XdrRecordEngine::skipRecord() {
    if (op_ != Decode)
        return false;
    fragLeft_ += static_cast<uint32_t>(lim_ - cur_);
    lim_ = cur_;
    while (fragLeft_ > 0 || !lastFrag_) {
        if (!skipRaw(fragLeft_))
            return false;
        fragLeft_ = 0;
        if (!lastFrag_ && !nextFragment())
            return false;
    }
    lastFrag_ = false;
    // At the start of lent bytes nothing has been borrowed yet: borrowing
    // them now lets the first record open here like every later one.
    if (!lent_ && cur_ == inEnd_ && transport_.lendsBytes() && transport_.pendingBytes() >= 4 &&
        !fill())
        return false;
    // In lent bytes the header of the next record's first fragment is there
    // already: opening the fragment now spares its first read the slow
    // path. A header of 0 is left to that read, which refuses it.
    if (lent_ && inEnd_ - cur_ >= 4 && readXdrWord(cur_) != 0) {
        // A fragment lying whole in them opens at once, as nextWindow would.
        const uint32_t h = readXdrWord(cur_);
        const uint32_t length = h & ~lastFragment;
        if (length <= static_cast<uint64_t>(inEnd_ - cur_ - 4)) {
            cur_ += 4;
            lim_ = cur_ + length;
            fragLeft_ = 0;
            lastFrag_ = (h & lastFragment) != 0;
        } else {
            nextWindow();
        }
    }
    return true;
}

uint64_t XdrRecordEngine::bytesLeft() const {
    if (op_ != Decode)
        return unknownLength;
    uint64_t inFragment = static_cast<uint64_t>(lim_ - cur_) + fragLeft_;
    uint64_t pending = transport_.pendingBytes();
    if (pending == unknownLength)
        return lastFrag_ ? inFragment : unknownLength;
    // A fragment header only claims its length: nothing can be decoded
    // beyond the bytes received and those the transport still holds.
    uint64_t available = static_cast<uint64_t>(inEnd_ - cur_) + pending;
    if (lastFrag_ && inFragment < available)
        return inFragment;
    return available;
}
