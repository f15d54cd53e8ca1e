// The raw pointer array and the fatal stops of all pointer lists.
#include "foundation/FlexibleArray.h"

#include "foundation/FatalSeam.h"

#include <cstdlib>
#include <cstring>

namespace {

void** allocateSlots(int n) {
    // A null array goes with a stored capacity of 0, so loops over the slots never touch it.
    if (n <= 0)
        return nullptr;
    void** slots = static_cast<void**>(std::calloc(static_cast<std::size_t>(n), sizeof(void*)));
    if (!slots)
        FlexibleArray::allocError();
    return slots;
}

} // namespace

FlexibleArray::FlexibleArray(int capacity)
    : items_(allocateSlots(capacity)), capacity_(capacity > 0 ? capacity : 0) {}

FlexibleArray::FlexibleArray(const FlexibleArray& other)
    : items_(allocateSlots(other.capacity_)), capacity_(other.capacity_) {
    // An empty array is null on both sides, and memcpy must not be given null even for zero bytes.
    if (capacity_)
        std::memcpy(items_, other.items_, sizeof(void*) * static_cast<std::size_t>(capacity_));
}

FlexibleArray& FlexibleArray::operator=(const FlexibleArray& other) {
    if (this != &other) {
        void** slots = allocateSlots(other.capacity_);
        if (other.capacity_)
            std::memcpy(slots, other.items_,
                        sizeof(void*) * static_cast<std::size_t>(other.capacity_));
        // The old slots go only once the new ones are filled; the objects they point to are left
        // alone.
        std::free(items_);
        items_ = slots;
        capacity_ = other.capacity_;
    }
    return *this;
}

FlexibleArray::~FlexibleArray() {
    std::free(items_);
}

void FlexibleArray::resize(int n) {
    if (n <= 0) {
        std::free(items_);
        items_ = nullptr;
        capacity_ = 0;
        return;
    }
    // realloc treats a null array as a fresh allocation, so an empty array grows the same way.
    void** slots =
        static_cast<void**>(std::realloc(items_, sizeof(void*) * static_cast<std::size_t>(n)));
    if (!slots)
        allocError();
    // realloc leaves added slots uninitialised: growing from 4 to 6 clears slots 4 and 5, and
    // shrinking clears none.
    for (int i = capacity_; i < n; ++i)
        slots[i] = nullptr;
    items_ = slots;
    capacity_ = n;
}

void FlexibleArray::fill(void* pointer) {
    for (int i = 0; i < capacity_; ++i)
        items_[i] = pointer;
}

void FlexibleArray::indexError() {
    stopWithLine("[INDEXRANGE] Index out of range in FlexibleArray");
}

void FlexibleArray::allocError() {
    stopWithLine("[ALLOCFAILED] Memory allocation failed for FlexibleArray");
}
