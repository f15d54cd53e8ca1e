// XdrMemEngine: XDR over one fixed memory buffer, the form of a datagram.
//
// Encoding fails once the buffer is full and decoding once it is used up;
// nothing is allocated. The position can be read and set so that a writer can
// come back and fill in a field it only knows later.
#pragma once

#include "orb/XdrEngine.h"

class XdrMemEngine : public XdrEngine {
public:
    XdrMemEngine(void* buffer, uint32_t size, Op op) : XdrEngine(op) {
        base_ = static_cast<uint8_t*>(buffer);
        cur_ = base_;
        lim_ = base_ + size;
    }

    uint32_t position() const { return static_cast<uint32_t>(cur_ - base_); }
    // Moves to a position inside the buffer; false (and no move) beyond its end.
    bool setPosition(uint32_t pos) {
        if (pos > static_cast<uint32_t>(lim_ - base_))
            return false;
        cur_ = base_ + pos;
        return true;
    }
    uint64_t bytesLeft() const override { return static_cast<uint64_t>(lim_ - cur_); }

protected:
    bool nextWindow() override { return false; }

private:
    uint8_t* base_;
};
