// `IdentSet<T>`, the typed identity set of T objects, and `IdentSetIter<T>`.
// Destroying an entry (a removal or `clear` with a depth above 0) deletes
// the object; destruction of the set never does.
#pragma once

#include "foundation/GenericIdentSet.h"

template <class T> class IdentSet : public GenericIdentSet {
public:
    explicit IdentSet(int requestedSize = 0) : GenericIdentSet(requestedSize) {}

    bool add(T* object) { return GenericIdentSet::add(object); }
    bool contains(const T* object) const { return GenericIdentSet::contains(object); }
    bool remove(const T* object, int depth = 0) { return GenericIdentSet::remove(object, depth); }

    void destroy(void* entry, int depth) const override {
        if (depth > 0)
            delete static_cast<T*>(entry);
    }
};

template <class T> class IdentSetIter : public HashTableIter {
public:
    explicit IdentSetIter(const IdentSet<T>& set) : HashTableIter(set) {}

    T* first() { return static_cast<T*>(HashTableIter::first()); }
    T* next() { return static_cast<T*>(HashTableIter::next()); }
    T* current() const { return static_cast<T*>(HashTableIter::current()); }
};
