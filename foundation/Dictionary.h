// `Dictionary<K,V>`, the keyed table of value pointers over `HashTable`, its
// entries `Assoc<K,V>` and its iterator `DictIter<K,V>`. Keys are held by
// value; values are pointers the dictionary does not own, except when an
// entry is destroyed with depth 2. The hash function is given at
// construction (`hashString` for text keys); keys compare with `==` unless
// an equality is given too (some tables compare text without regard to case,
// and then hash it the same way).
#pragma once

#include "foundation/KeyedHashTable.h"

template <class K, class V> struct Assoc {
    K key;
    V* value;
};

template <class K, class V> class Dictionary : public KeyedHashTable<K> {
public:
    using typename KeyedHashTable<K>::HashFunction;
    using typename KeyedHashTable<K>::EqualFunction;

    explicit Dictionary(HashFunction hashFunction, int requestedSize = 0,
                        EqualFunction equalFunction = nullptr)
        : KeyedHashTable<K>(hashFunction, requestedSize, equalFunction) {}
    // Keys are copied, value pointers shared.
    Dictionary(const Dictionary& other) : KeyedHashTable<K>(other) { this->cloneEntries(1); }
    // The own entries and keys are freed first (values kept).
    Dictionary& operator=(const Dictionary& other) {
        if (this != &other) {
            this->clear(1);
            KeyedHashTable<K>::operator=(other);
            this->cloneEntries(1);
        }
        return *this;
    }
    // Frees entries and keys, never the values (removal with depth 2 deletes
    // the value too).
    ~Dictionary() override { this->clear(1); }

    // Sets the value of `key`; an existing entry gets the new pointer (the
    // old value is not deleted).
    void put(const K& key, V* value) {
        const int slot = this->findSlot(&key);
        if (auto* entry = static_cast<Assoc<K, V>*>(this->entryAt(slot)))
            entry->value = value;
        else
            this->insertAt(slot, new Assoc<K, V>{key, value});
    }
    // The value of `key`, or null.
    V* find(const K& key) const {
        auto* entry = findAssoc(key);
        return entry ? entry->value : nullptr;
    }
    // The entry of `key`, or null.
    Assoc<K, V>* findAssoc(const K& key) const {
        return static_cast<Assoc<K, V>*>(this->entryAt(this->findSlot(&key)));
    }
    bool contains(const K& key) const { return findAssoc(key) != nullptr; }

    const void* key(const void* entry) const override {
        return &static_cast<const Assoc<K, V>*>(entry)->key;
    }
    void* copy(const void* entry, int) const override {
        return new Assoc<K, V>(*static_cast<const Assoc<K, V>*>(entry));
    }
    void destroy(void* entry, int depth) const override {
        auto* assoc = static_cast<Assoc<K, V>*>(entry);
        if (depth > 1)
            delete assoc->value;
        delete assoc;
    }
};

template <class K, class V> class DictIter : public HashTableIter {
public:
    explicit DictIter(const Dictionary<K, V>& dictionary) : HashTableIter(dictionary) {}

    Assoc<K, V>* first() { return static_cast<Assoc<K, V>*>(HashTableIter::first()); }
    Assoc<K, V>* next() { return static_cast<Assoc<K, V>*>(HashTableIter::next()); }
    Assoc<K, V>* current() const { return static_cast<Assoc<K, V>*>(HashTableIter::current()); }
};
