// `KeyedHashTable<K>`, what the keyed tables over `HashTable` share: the hash
// and equality functions of their keys (given at construction; keys compare
// with `==` when no equality is given) and removal by key. Copying and
// destroying entries stays with each table, since it knows its entries.
#pragma once

#include "foundation/HashTable.h"

template <class K> class KeyedHashTable : public HashTable {
public:
    using HashFunction = int32_t (*)(const K& key);
    using EqualFunction = bool (*)(const K& a, const K& b);

    // Removes the entry of `key` with `depth`; answers whether there was one.
    bool remove(const K& key, int depth = 1) {
        const int slot = findSlot(&key);
        if (!entryAt(slot))
            return false;
        removeAt(slot, depth);
        return true;
    }

    int32_t hash(const void* key) const override {
        return hashFunction_(*static_cast<const K*>(key));
    }
    bool equal(const void* entryKey, const void* key) const override {
        const K& a = *static_cast<const K*>(entryKey);
        const K& b = *static_cast<const K*>(key);
        return equalFunction_ ? equalFunction_(a, b) : a == b;
    }

protected:
    KeyedHashTable(HashFunction hashFunction, int requestedSize, EqualFunction equalFunction)
        : HashTable(requestedSize), hashFunction_(hashFunction), equalFunction_(equalFunction) {}
    KeyedHashTable(const KeyedHashTable& other) = default;
    // The derived table frees its own entries first and clones the other's
    // after (entry copies are its virtual operations).
    KeyedHashTable& operator=(const KeyedHashTable& other) = default;

private:
    HashFunction hashFunction_;
    EqualFunction equalFunction_;
};
