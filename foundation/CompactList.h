// `CompactList`, the list type of the whole system: a `FlexibleArray` whose
// first `count` slots hold the elements, with a growth rule. It never owns its
// elements. Operations by index check it: an index outside the list writes
// "[INDEXRANGE] ..." to standard error and stops the program at once.
//
// Growth: a positive rule g adds 2g slots at a time, a negative one multiplies
// the capacity by 1 - g (so -1 doubles, -2 triples); an empty array first
// becomes 2 slots. A rule of 0 is a fixed size: growing beyond it writes
// "[ALLOCFAILED] ..." and stops.
#pragma once

#include "foundation/FlexibleArray.h"

class CompactList : public FlexibleArray {
public:
    CompactList(int initialSize = 0, int growth = -1);
    CompactList(const CompactList& other) = default;
    CompactList& operator=(const CompactList& other) = default;
    ~CompactList() = default;

    int count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    // The rule as stored (2g for g > 0, g - 1 for g < 0, 0).
    int storedGrowth() const { return growth_; }

    // Forgets the elements (count 0); the elements are untouched.
    void clear() { count_ = 0; }
    // Reallocates to `n` slots and forgets the elements.
    void resize(int n);
    // Reallocates to as many slots as there are elements, which stay.
    void shrinkToFit();

    // Appends `pointer` and answers the address of its slot.
    void** append(void* pointer);
    void appendList(const CompactList& other);
    // Inserts at 0..count (count appends).
    void insertAt(int index, void* pointer);
    // Inserts all of `other` (which may be this list) at 0..count, in order.
    void insertList(int index, const CompactList& other);

    void removeLast();
    void removeAt(int index);
    // Removes first..last; requires 0 <= first <= last < count.
    void removeRange(int first, int last);
    // Removes the first slot holding `pointer`; nothing when absent.
    void remove(const void* pointer);
    // Removes the last slot holding `pointer`; nothing when absent. Where
    // elements leave in the reverse order of joining, it finds at once.
    void removeLastOf(const void* pointer);
    // Removes the slot holding `pointer` nearest to either end, searching
    // from both ends at once; nothing when absent. In a list that holds each
    // pointer once it is `remove`, and an element near either end is found
    // at once, whichever way a list is being emptied.
    void removeNearEnd(const void* pointer);
    // The index of the first slot holding `pointer`, or -1.
    int indexOf(const void* pointer) const;

    // Element access, checked against 0..count-1.
    void*& operator[](int index) {
        checkIndex(index);
        return items_[index];
    }
    void* operator[](int index) const {
        checkIndex(index);
        return items_[index];
    }

protected:
    void checkIndex(int index) const {
        if (index < 0 || index >= count_)
            indexError();
    }
    // Grows the array (by the rule) to hold at least `n` slots.
    void ensureCapacity(int n);

    int count_ = 0;
    int growth_;
};
