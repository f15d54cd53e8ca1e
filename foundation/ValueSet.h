// `ValueSet<T>`, a set of values: each entry is a heap copy of a T and is its
// own key. `ValueSetIter<T>` walks it in slot order.
#pragma once

#include "foundation/KeyedHashTable.h"

template <class T> class ValueSet : public KeyedHashTable<T> {
public:
    using typename KeyedHashTable<T>::HashFunction;
    using typename KeyedHashTable<T>::EqualFunction;

    explicit ValueSet(HashFunction hashFunction, int requestedSize = 0,
                      EqualFunction equalFunction = nullptr)
        : KeyedHashTable<T>(hashFunction, requestedSize, equalFunction) {}
    ValueSet(const ValueSet& other) : KeyedHashTable<T>(other) { this->cloneEntries(1); }
    ValueSet& operator=(const ValueSet& other) {
        if (this != &other) {
            this->clear(1);
            KeyedHashTable<T>::operator=(other);
            this->cloneEntries(1);
        }
        return *this;
    }
    ~ValueSet() override { this->clear(1); }

    // Adds a copy of `element` unless an equal one is present; answers
    // whether it was added.
    bool add(const T& element) {
        const int slot = this->findSlot(&element);
        if (this->entryAt(slot))
            return false;
        this->insertAt(slot, new T(element));
        return true;
    }
    // The stored element equal to `element`, or null.
    const T* find(const T& element) const {
        return static_cast<const T*>(this->entryAt(this->findSlot(&element)));
    }
    bool contains(const T& element) const { return find(element) != nullptr; }

    const void* key(const void* entry) const override { return entry; }
    void* copy(const void* entry, int) const override {
        return new T(*static_cast<const T*>(entry));
    }
    void destroy(void* entry, int) const override { delete static_cast<T*>(entry); }
};

template <class T> class ValueSetIter : public HashTableIter {
public:
    explicit ValueSetIter(const ValueSet<T>& set) : HashTableIter(set) {}

    T* first() { return static_cast<T*>(HashTableIter::first()); }
    T* next() { return static_cast<T*>(HashTableIter::next()); }
    T* current() const { return static_cast<T*>(HashTableIter::current()); }
};
