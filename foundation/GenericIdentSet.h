// `GenericIdentSet`, a set of object pointers compared by identity: the
// entries are the pointers themselves, hashed by address. It never deletes
// the objects; `IdentSet<T>` adds that for removals with a depth.
#pragma once

#include "foundation/HashTable.h"

class GenericIdentSet : public HashTable {
public:
    explicit GenericIdentSet(int requestedSize = 0) : HashTable(requestedSize) {}
    GenericIdentSet(const GenericIdentSet& other) = default;
    GenericIdentSet& operator=(const GenericIdentSet& other) = default;
    // Frees the slots only.
    ~GenericIdentSet() override;

    // Adds `object` unless present; answers whether it was added.
    bool add(void* object) { return HashTable::add(object, 0); }
    bool contains(const void* object) const { return entryAt(findSlot(object)) != nullptr; }
    // Removes `object` (destroying it when depth > 0); answers whether it
    // was present.
    bool remove(const void* object, int depth = 0);

    // The address divided by 4 (signed).
    int32_t hash(const void* key) const override;
    const void* key(const void* entry) const override { return entry; }
    bool equal(const void* entryKey, const void* key) const override { return entryKey == key; }
    void* copy(const void* entry, int) const override { return const_cast<void*>(entry); }
    // The generic set owns nothing.
    void destroy(void*, int) const override {}
};
