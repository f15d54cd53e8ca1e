// Release of counted references.
#include "foundation/RefCounted.h"

// Runs the hook while the object is still whole, then deletes it.
RefCounted::~RefCounted() = default;

void RefCounted::released() {}

void RefCounted::release() {
    if (--count_ == 0) {
        released();
        delete this;
    }
}
