// `CVList<T>`, the typed pointer list over `CompactList`. Like its base it
// never deletes elements on its own: only the deleting operations
// (`deleteRange`, `deleteAll`, `deleteAt`, `deleteLast`, `removeAndDelete`)
// do, and they take the elements out of the list before deleting them, so
// element destructors see a consistent list.
#pragma once

#include "foundation/CompactList.h"

#include <cstdlib>

template <class T> class CVList : public CompactList {
public:
    using Compare = int (*)(const T* a, const T* b);

    CVList(int initialSize = 0, int growth = -1) : CompactList(initialSize, growth) {}
    CVList(const CVList& other) = default;
    CVList& operator=(const CVList& other) = default;
    ~CVList() = default;

    // Element access, checked against 0..count-1.
    T* operator[](int index) const { return static_cast<T*>(CompactList::operator[](index)); }
    void set(int index, T* element) { CompactList::operator[](index) = element; }
    T* first() const { return (*this)[0]; }
    T* last() const { return (*this)[count_ - 1]; }

    void** append(T* element) { return CompactList::append(element); }
    void insertAt(int index, T* element) { CompactList::insertAt(index, element); }
    void remove(const T* element) { CompactList::remove(element); }
    void removeLastOf(const T* element) { CompactList::removeLastOf(element); }
    void removeNearEnd(const T* element) { CompactList::removeNearEnd(element); }
    bool contains(const T* element) const { return indexOf(element) >= 0; }

    // Sorts in place with the C library's quicksort. The comparison is held
    // in one variable per element type while the sort runs, so sorts of one
    // element type must not nest.
    void sort(Compare compare) {
        if (count_ < 2)
            return;
        sortCompare = compare;
        std::qsort(items_, static_cast<std::size_t>(count_), sizeof(void*), compareSlots);
        sortCompare = nullptr;
    }

    // Removes first..last (checked as `removeRange`), then deletes them.
    void deleteRange(int first, int last) {
        if (first < 0 || first > last || last >= count_)
            indexError();
        CVList removed(last - first + 1, 0);
        for (int i = first; i <= last; ++i)
            removed.append((*this)[i]);
        removeRange(first, last);
        for (int i = 0; i < removed.count(); ++i)
            delete removed[i];
    }
    void deleteAll() {
        if (count_ > 0)
            deleteRange(0, count_ - 1);
    }
    // Nothing (no error) for an index outside the list.
    void deleteAt(int index) {
        if (index < 0 || index >= count_)
            return;
        T* element = (*this)[index];
        removeAt(index);
        delete element;
    }
    void deleteLast() {
        if (count_ > 0)
            deleteAt(count_ - 1);
    }
    // Removes the first slot holding `element` and deletes it, also when it
    // was not in the list.
    void removeAndDelete(T* element) {
        remove(element);
        delete element;
    }

private:
    static int compareSlots(const void* a, const void* b) {
        return sortCompare(static_cast<const T*>(*static_cast<void* const*>(a)),
                           static_cast<const T*>(*static_cast<void* const*>(b)));
    }
    static inline Compare sortCompare = nullptr;
};
