// `ValueDict<K,V>`, the keyed table whose entries `ValueAssoc<K,V>` hold the
// value itself, and its iterator `ValueDictIter<K,V>`. Setting a present key
// overwrites the stored value.
#pragma once

#include "foundation/HashTable.h"

template <class K, class V> struct ValueAssoc {
    K key;
    V value;
};

template <class K, class V> class ValueDict : public HashTable {
public:
    using HashFunction = int32_t (*)(const K& key);
    using EqualFunction = bool (*)(const K& a, const K& b);

    explicit ValueDict(HashFunction hashFunction, int requestedSize = 0,
                       EqualFunction equalFunction = nullptr)
        : HashTable(requestedSize), hashFunction_(hashFunction), equalFunction_(equalFunction) {}
    ValueDict(const ValueDict& other)
        : HashTable(other), hashFunction_(other.hashFunction_),
          equalFunction_(other.equalFunction_) {
        cloneEntries(1);
    }
    ValueDict& operator=(const ValueDict& other) {
        if (this != &other) {
            clear(1);
            HashTable::operator=(other);
            hashFunction_ = other.hashFunction_;
            equalFunction_ = other.equalFunction_;
            cloneEntries(1);
        }
        return *this;
    }
    ~ValueDict() override { clear(1); }

    void put(const K& key, const V& value) {
        const int slot = findSlot(&key);
        if (auto* entry = static_cast<ValueAssoc<K, V>*>(entryAt(slot)))
            entry->value = value;
        else
            insertAt(slot, new ValueAssoc<K, V>{key, value});
    }
    // The stored value of `key` (valid until the table changes), or null.
    V* find(const K& key) const {
        auto* entry = findAssoc(key);
        return entry ? &entry->value : nullptr;
    }
    ValueAssoc<K, V>* findAssoc(const K& key) const {
        return static_cast<ValueAssoc<K, V>*>(entryAt(findSlot(&key)));
    }
    bool contains(const K& key) const { return findAssoc(key) != nullptr; }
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
    const void* key(const void* entry) const override {
        return &static_cast<const ValueAssoc<K, V>*>(entry)->key;
    }
    bool equal(const void* entryKey, const void* key) const override {
        const K& a = *static_cast<const K*>(entryKey);
        const K& b = *static_cast<const K*>(key);
        return equalFunction_ ? equalFunction_(a, b) : a == b;
    }
    void* copy(const void* entry, int) const override {
        return new ValueAssoc<K, V>(*static_cast<const ValueAssoc<K, V>*>(entry));
    }
    void destroy(void* entry, int) const override { delete static_cast<ValueAssoc<K, V>*>(entry); }

private:
    HashFunction hashFunction_;
    EqualFunction equalFunction_;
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
