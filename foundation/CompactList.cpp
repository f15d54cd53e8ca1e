// Growth, insertion and removal of the pointer list.
#include "foundation/CompactList.h"

#include <cstdlib>
#include <cstring>

namespace {

// The process-wide growth factor of positive rules and the first capacity
// of an empty array.
constexpr int growthFactor = 2;

std::size_t bytes(int slots) {
    return sizeof(void*) * static_cast<std::size_t>(slots);
}

} // namespace

// The sign of the stored rule selects the arithmetic in `ensureCapacity`: 5 is stored as 10 and
// added, -2 is stored as -3 and its negation 3 is the multiplier.
CompactList::CompactList(int initialSize, int growth)
    : FlexibleArray(initialSize), growth_(growth > 0   ? growth * growthFactor
                                          : growth < 0 ? growth - 1
                                                       : 0) {}

void CompactList::resize(int n) {
    FlexibleArray::resize(n);
    count_ = 0;
}

void CompactList::shrinkToFit() {
    // The base's `resize` is named explicitly because this class's own one would set the count to
    // 0.
    if (capacity_ > count_)
        FlexibleArray::resize(count_);
}

void CompactList::ensureCapacity(int n) {
    if (capacity_ >= n)
        return;
    if (growth_ == 0)
        allocError();
    // The wider type lets the last growth step pass the int range without overflow, so the check
    // after the loop can catch it. An empty array with stored rule -3 that needs 5 slots goes from
    // 2 to 6.
    long long capacity = capacity_ == 0 ? growthFactor : capacity_;
    while (capacity < n)
        capacity = growth_ > 0 ? capacity + growth_ : capacity * -growth_;
    if (capacity > 0x7FFFFFFF)
        allocError();
    FlexibleArray::resize(static_cast<int>(capacity));
}

void** CompactList::append(void* pointer) {
    ensureCapacity(count_ + 1);
    items_[count_] = pointer;
    // The address points into the array itself, so it is good only until the slots are next
    // reallocated or shifted.
    return &items_[count_++];
}

void CompactList::appendList(const CompactList& other) {
    insertList(count_, other);
}

void CompactList::insertAt(int index, void* pointer) {
    if (index < 0 || index > count_)
        indexError();
    // Room must be made before the shift, which writes one slot past the old end. The ranges
    // overlap, hence `memmove`.
    ensureCapacity(count_ + 1);
    std::memmove(items_ + index + 1, items_ + index, bytes(count_ - index));
    items_[index] = pointer;
    ++count_;
}

void CompactList::insertList(int index, const CompactList& other) {
    if (index < 0 || index > count_)
        indexError();
    const int n = other.count_;
    if (n == 0)
        return;
    // A copy first: the other list may be this one, whose slots move.
    void** inserted = static_cast<void**>(std::malloc(bytes(n)));
    if (!inserted)
        allocError();
    // The copy must precede `ensureCapacity`, which may reallocate the very slots being read.
    // Inserting the list a, b into itself at 1 gives a, a, b, b.
    std::memcpy(inserted, other.items_, bytes(n));
    ensureCapacity(count_ + n);
    std::memmove(items_ + index + n, items_ + index, bytes(count_ - index));
    std::memcpy(items_ + index, inserted, bytes(n));
    count_ += n;
    std::free(inserted);
}

void CompactList::removeLast() {
    if (count_ == 0)
        indexError();
    --count_;
}

void CompactList::removeAt(int index) {
    checkIndex(index);
    // For the last element this moves zero bytes. The capacity stays as it is, here and in the
    // other removals.
    std::memmove(items_ + index, items_ + index + 1, bytes(count_ - index - 1));
    --count_;
}

void CompactList::removeRange(int first, int last) {
    if (first < 0 || first > last || last >= count_)
        indexError();
    // With 6 elements, removing 1..3 moves the 2 slots after the range down to index 1 and leaves
    // a count of 3.
    std::memmove(items_ + first, items_ + last + 1, bytes(count_ - last - 1));
    count_ -= last - first + 1;
}

void CompactList::remove(const void* pointer) {
    const int index = indexOf(pointer);
    if (index >= 0)
        removeAt(index);
}

void CompactList::removeLastOf(const void* pointer) {
    // Searching backwards decides which duplicate goes: the last one here, the first in `remove`.
    for (int i = count_ - 1; i >= 0; --i) {
        if (items_[i] == pointer) {
            removeAt(i);
            return;
        }
    }
}

void CompactList::removeNearEnd(const void* pointer) {
    // The two indexes close in on each other: 5 slots are tested as 0 and 4, 1 and 3, then 2
    // twice. At equal distance the front slot wins.
    for (int front = 0, back = count_ - 1; front <= back; ++front, --back) {
        if (items_[front] == pointer) {
            removeAt(front);
            return;
        }
        if (items_[back] == pointer) {
            removeAt(back);
            return;
        }
    }
}

// Compares addresses, not what they point to, so a null slot can be looked up as well.
int CompactList::indexOf(const void* pointer) const {
    for (int i = 0; i < count_; ++i)
        if (items_[i] == pointer)
            return i;
    return -1;
}
