// XdrMemStream: a broker stream over one fixed memory buffer that belongs to
// the caller: encoding fails once the buffer is full, decoding once it is used
// up, and nothing is ever allocated. Credential bodies are encoded and decoded
// with it.
#pragma once

#include "orb/ORB_streamBase.h"
#include "orb/XdrMemEngine.h"

class XdrMemStream : public ORB_iostream {
public:
    XdrMemStream(void* buffer, uint32_t size, XdrEngine::Op op) : xdr_(buffer, size, op) {
        setEngine(&xdr_);
    }

    uint32_t position() const { return xdr_.position(); }

private:
    XdrMemEngine xdr_;
};
