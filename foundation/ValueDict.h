// `ValueDict<K,V>`, the keyed table whose entries `ValueAssoc<K,V>` hold the
// value itself, and its iterator `ValueDictIter<K,V>`. Setting a present key
// overwrites the stored value.
#pragma once

#include "foundation/KeyedHashTable.h"

// Stores key and value pairs as heap entries owned by the table, on top of a hash table that
// handles them as untyped pointers. Lookups turn a key into a slot and read the entry there, and
// insertion reuses that same slot. The virtual overrides at the end supply what depends on the
// entry type: reaching the key, copying and deleting. An entry's key must not be altered in place,
// since its slot was found from the old key.
template <class K, class V> struct ValueAssoc {
    K key;
    V value;
};

template <class K, class V> class ValueDict : public KeyedHashTable<K> {
public:
    using typename KeyedHashTable<K>::HashFunction;
    using typename KeyedHashTable<K>::EqualFunction;

    explicit ValueDict(HashFunction hashFunction, int requestedSize = 0,
                       EqualFunction equalFunction = nullptr)
        : KeyedHashTable<K>(hashFunction, requestedSize, equalFunction) {}
    ValueDict(const ValueDict& other) : KeyedHashTable<K>(other) { this->cloneEntries(1); }
    ValueDict& operator=(const ValueDict& other) {
        // Without this test, self-assignment would clear the entries it is about to copy.
        if (this != &other) {
            // The old entries go first, while the table still refers to them. The base assignment
            // then takes over the other table, and cloning gives this one entries of its own.
            this->clear(1);
            KeyedHashTable<K>::operator=(other);
            this->cloneEntries(1);
        }
        return *this;
    }
    // Clearing has to happen here, because in the base destructor the overrides of this class are
    // no longer in effect.
    ~ValueDict() override { this->clear(1); }

    void put(const K& key, const V& value) {
        // The slot holds good only until the table changes, so nothing may be inserted or removed
        // between this search and insertAt.
        const int slot = this->findSlot(&key);
        if (auto* entry = static_cast<ValueAssoc<K, V>*>(this->entryAt(slot)))
            entry->value = value;
        else
            this->insertAt(slot, new ValueAssoc<K, V>{key, value});
    }
    // The stored value of `key` (valid until the table changes), or null.
    V* find(const K& key) const {
        auto* entry = findAssoc(key);
        return entry ? &entry->value : nullptr;
    }
    ValueAssoc<K, V>* findAssoc(const K& key) const {
        return static_cast<ValueAssoc<K, V>*>(this->entryAt(this->findSlot(&key)));
    }
    bool contains(const K& key) const { return findAssoc(key) != nullptr; }

    const void* key(const void* entry) const override {
        return &static_cast<const ValueAssoc<K, V>*>(entry)->key;
    }
    void* copy(const void* entry, int) const override {
        return new ValueAssoc<K, V>(*static_cast<const ValueAssoc<K, V>*>(entry));
    }
    void destroy(void* entry, int) const override { delete static_cast<ValueAssoc<K, V>*>(entry); }
};

template <class K, class V> class ValueDictIter : public HashTableIter {
public:
    explicit ValueDictIter(const ValueDict<K, V>& dictionary) : HashTableIter(dictionary) {}

    ValueAssoc<K, V>* first() { return static_cast<ValueAssoc<K, V>*>(HashTableIter::first()); }
    ValueAssoc<K, V>* next() { return static_cast<ValueAssoc<K, V>*>(HashTableIter::next()); }
    ValueAssoc<K, V>* current() const {
        return static_cast<ValueAssoc<K, V>*>(HashTableIter::current());
    }
};
