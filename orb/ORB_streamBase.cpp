// The shared state of the broker streams and their byte-block transfers.
#include "orb/ORB_streamBase.h"

#include <cstdlib>

#include "foundation/ExceptionHandler.h"

// Keeps the record of images already packed and moves byte blocks through the XDR engine. The
// transfers report failure only through the stream's flags, so output arguments count only after
// those are checked.
void ORB_streamBase::setPacking(int on, int clear) {
    packing_ = on ? 1 : 0;
    if (clear && packed_)
        packed_->clear(1);
}

void ORB_streamBase::notePacked(const OBID& id) {
    if (!packed_)
        packed_ = std::make_unique<ValueSet<OBID>>(hashOBID, 2);
    packed_->add(id);
}

ORB_istream& ORB_istream::readOpaque(void* buffer, uint32_t length) {
    if (!good())
        return *this;
    if (length > bytesLeft() || !engine().getOpaque(buffer, length))
        setFail();
    return *this;
}

ORB_istream& ORB_istream::readCountedBytes(char** buffer, uint32_t* length, uint32_t maximum,
                                           void* (*allocate)(size_t)) {
    if (!good())
        return *this;
    uint32_t n;
    // The count is checked before *length is set or memory allocated: with maximum 100 and 40
    // bytes left, 41 fails.
    if (!engine().getUInt(n) || n > maximum || n > bytesLeft()) {
        setFail();
        return *this;
    }
    *length = n;
    if (n == 0)
        return *this;
    // A buffer passed in must have room for maximum bytes, since its size is not known here.
    if (*buffer == nullptr) {
        *buffer = static_cast<char*>(allocate ? allocate(n) : std::malloc(n));
        if (*buffer == nullptr) {
            currentExceptionHandler().add(FATAL, 10000);
            setFail();
            return *this;
        }
    }
    // A buffer allocated above stays in *buffer even when this fails.
    if (!engine().getOpaque(*buffer, n))
        setFail();
    return *this;
}

ORB_ostream& ORB_ostream::writeCountedBytes(const void* bytes, uint32_t length) {
    if (good() && !(engine().putUInt(length) && engine().putOpaque(bytes, length)))
        setFail();
    return *this;
}
