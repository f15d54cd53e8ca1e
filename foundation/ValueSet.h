// `ValueSet<T>`, a set of values: each entry is a heap copy of a T and is its
// own key. `ValueSetIter<T>` walks it in slot order.
#pragma once

#include "foundation/HashTable.h"

template <class T> class ValueSet : public HashTable {
public:
    using HashFunction = int32_t (*)(const T& element);
    using EqualFunction = bool (*)(const T& a, const T& b);

    explicit ValueSet(HashFunction hashFunction, int requestedSize = 0,
                      EqualFunction equalFunction = nullptr)
        : HashTable(requestedSize), hashFunction_(hashFunction), equalFunction_(equalFunction) {}
    ValueSet(const ValueSet& other)
        : HashTable(other), hashFunction_(other.hashFunction_),
          equalFunction_(other.equalFunction_) {
        cloneEntries(1);
    }
    ValueSet& operator=(const ValueSet& other) {
        if (this != &other) {
            clear(1);
            HashTable::operator=(other);
            hashFunction_ = other.hashFunction_;
            equalFunction_ = other.equalFunction_;
            cloneEntries(1);
        }
        return *this;
    }
    ~ValueSet() override { clear(1); }

    // Adds a copy of `element` unless an equal one is present; answers
    // whether it was added.
    bool add(const T& element) {
        const int slot = findSlot(&element);
        if (entryAt(slot))
            return false;
        insertAt(slot, new T(element));
        return true;
    }
    // The stored element equal to `element`, or null.
    const T* find(const T& element) const {
        return static_cast<const T*>(entryAt(findSlot(&element)));
    }
    bool contains(const T& element) const { return find(element) != nullptr; }
    bool remove(const T& element, int depth = 1) {
        const int slot = findSlot(&element);
        if (!entryAt(slot))
            return false;
        removeAt(slot, depth);
        return true;
    }

    int32_t hash(const void* key) const override {
        return hashFunction_(*static_cast<const T*>(key));
    }
    const void* key(const void* entry) const override { return entry; }
    bool equal(const void* entryKey, const void* key) const override {
        const T& a = *static_cast<const T*>(entryKey);
        const T& b = *static_cast<const T*>(key);
        return equalFunction_ ? equalFunction_(a, b) : a == b;
    }
    void* copy(const void* entry, int) const override {
        return new T(*static_cast<const T*>(entry));
    }
    void destroy(void* entry, int) const override { delete static_cast<T*>(entry); }

private:
    HashFunction hashFunction_;
    EqualFunction equalFunction_;
};

template <class T> class ValueSetIter : public HashTableIter {
public:
    explicit ValueSetIter(const ValueSet<T>& set) : HashTableIter(set) {}

    T* first() { return static_cast<T*>(HashTableIter::first()); }
    T* next() { return static_cast<T*>(HashTableIter::next()); }
    T* current() const { return static_cast<T*>(HashTableIter::current()); }
};
