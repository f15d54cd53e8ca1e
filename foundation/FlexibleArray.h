// `FlexibleArray`, a raw resizable array of untyped pointers: the storage of
// every pointer list. It never owns what the pointers point to. Its index and
// allocation errors write one line to standard error and stop the program at
// once, without a numbered message.
#pragma once

class FlexibleArray {
public:
    // `capacity` slots, all null; 0 allocates nothing.
    explicit FlexibleArray(int capacity = 0);
    FlexibleArray(const FlexibleArray& other);
    FlexibleArray& operator=(const FlexibleArray& other);
    ~FlexibleArray();

    // Reallocates to `n` slots (new ones null); 0 frees the array.
    void resize(int n);
    // Stores `pointer` in every slot.
    void fill(void* pointer);

    int capacity() const { return capacity_; }

    // "[INDEXRANGE] Index out of range in FlexibleArray" and stop.
    [[noreturn]] static void indexError();
    // "[ALLOCFAILED] Memory allocation failed for FlexibleArray" and stop.
    [[noreturn]] static void allocError();

protected:
    void** items_;
    int capacity_;
};
