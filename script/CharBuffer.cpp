// The character buffer of text sections: see CharBuffer.h.
#include "script/CharBuffer.h"

#include "foundation/Allocation.h"

#include <cstdlib>
#include <cstring>

// Appends text at the fill position, moving it out of the object's inline array at the first
// growth and reallocating the heap block at later ones.
CharBuffer::~CharBuffer() {
    if (onHeap()) {
        std::free(start_);
    }
}

void CharBuffer::append(const char* text, int n) {
    reserve(n);
    std::memcpy(fill_, text, static_cast<std::size_t>(n));
    fill_ += n;
}

void CharBuffer::grow(int n) {
    std::size_t filled = static_cast<std::size_t>(fill_ - start_);
    std::size_t needed = static_cast<std::size_t>(capacity()) + static_cast<std::size_t>(n);
    // n is added to the whole capacity, so from 496 a request for 600 needs 1096, passes 1008 and
    // gets 2032.
    std::size_t size = (static_cast<std::size_t>(capacity()) + 16) * 2 - 16;
    while (size < needed) {
        size = (size + 16) * 2 - 16;
    }
    if (onHeap()) {
        start_ = static_cast<char*>(reallocOrFail(start_, size));
    } else {
        start_ = static_cast<char*>(allocOrFail(size));
        std::memcpy(start_, inline_, inlineSize);
    }
    fill_ = start_ + filled;
    end_ = start_ + size;
}
