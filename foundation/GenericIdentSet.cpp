// Identity sets of object pointers.
#include "foundation/GenericIdentSet.h"

GenericIdentSet::~GenericIdentSet() = default;

bool GenericIdentSet::remove(const void* object, int depth) {
    const int slot = findSlot(object);
    // For an absent object findSlot answers a free slot, and removing that would still lower the
    // entry count.
    if (!entryAt(slot))
        return false;
    removeAt(slot, depth);
    return true;
}

int32_t GenericIdentSet::hash(const void* key) const {
    return hashPointer(key);
}
