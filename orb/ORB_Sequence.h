// ORB_Sequence<T>: the segmented list type of every list argument, list result
// and list field of a remote call, with its broker stream reader and writer.
//
// It lives with the broker rather than with the repository client because the
// broker's own calls (released-object queues, reply deltas, list results of
// the broker services) pass sequences too, and the broker library must not
// depend on the repository's.
//
// The elements lie in a chain of separately allocated chunks. Growth links a
// new chunk as large as the current count and never moves an element, so
// references into a sequence stay valid while it grows; a cursor remembers the
// chunk of the last access, so a walk in index order costs constant time per
// element. Copies, assignments and reads make one chunk of exactly the count.
// An index outside the chunks is the containers' fatal index error.
#pragma once

#include <cstdint>

#include "foundation/FlexibleArray.h"
#include "orb/ORB_streamOperators.h"

template <class T> class ORB_Sequence {
public:
    struct SeqChunk {
        // Value-initialised elements, so that an element at or beyond the
        // count that at() hands out is 0 for a number, never indeterminate.
        SeqChunk(int first, int n)
            : elements(n > 0 ? new T[n]() : nullptr), firstIndex(first), size(n) {}
        ~SeqChunk() {
            // Deleting an incomplete type would skip the elements' destructors.
            static_assert(sizeof(T) > 0, "ORB_Sequence needs the element's definition where it is destroyed");
            delete[] elements;
        }
        SeqChunk(const SeqChunk&) = delete;
        SeqChunk& operator=(const SeqChunk&) = delete;

        T* elements;
        int firstIndex;
        int size;
        SeqChunk* next = nullptr;
    };

    // Empty; with n > 0 it already holds a first chunk of n elements.
    explicit ORB_Sequence(int n = 0) {
        if (n > 0)
            reserve(n);
    }
    ORB_Sequence(const ORB_Sequence& other) { copyFrom(other); }
    ORB_Sequence(const T* array, unsigned n) { assign(array, n); }
    ~ORB_Sequence() { clear(); }

    ORB_Sequence& operator=(const ORB_Sequence& other) {
        if (&other != this) {
            clear();
            copyFrom(other);
        }
        return *this;
    }

    // Replaces the contents by copies of the n array elements in one chunk.
    void assign(const T* array, unsigned n) {
        clear();
        if (n == 0)
            return;
        if (n > static_cast<unsigned>(INT32_MAX))
            FlexibleArray::indexError();
        reserve(static_cast<int>(n));
        T* to = first->elements;
        while (count < static_cast<int>(n)) {
            to[count] = array[count];
            ++count;
        }
    }

    // Appends the elements of other after the last element in use. The count
    // of other is taken once, so appending a sequence to itself doubles it.
    void append(const ORB_Sequence& other) {
        int n = other.count;
        for (int i = 0; i < n; ++i) {
            const T& element = other.at(i);
            T& slot = at(count, 1);
            slot = element;
        }
    }

    // The element at index. An index inside the chunks at or beyond the count
    // raises the count to index + 1; with grow set, the index just past the
    // last chunk links a new chunk as large as the count. Any other index is
    // outside the sequence: the fatal index error.
    T& at(int index, int grow) {
        if (index < 0)
            FlexibleArray::indexError();
        if (first == nullptr)
            reserve(4);
        SeqChunk* c = index < cursor->firstIndex ? first : cursor;
        SeqChunk* last = c;
        while (c != nullptr && index > c->firstIndex + c->size - 1) {
            last = c;
            c = c->next;
        }
        if (c == nullptr) {
            int start = last->firstIndex + last->size;
            if (!grow || index >= start + count)
                FlexibleArray::indexError();
            c = new SeqChunk(start, count);
            last->next = c;
        }
        if (index >= count)
            count = index + 1;
        cursor = c;
        return c->elements[index - c->firstIndex];
    }

    // An element in use (0 <= index < count), read without growing.
    const T& at(int index) const {
        if (index < 0 || index >= count)
            FlexibleArray::indexError();
        SeqChunk* c = index < cursor->firstIndex ? first : cursor;
        while (index > c->firstIndex + c->size - 1)
            c = c->next;
        cursor = c;
        return c->elements[index - c->firstIndex];
    }

    // Frees every chunk with its elements, those beyond the count included.
    void clear() {
        while (first != nullptr) {
            SeqChunk* c = first;
            first = c->next;
            delete c;
        }
        count = 0;
        cursor = nullptr;
    }

    // A first chunk of n elements; only on a sequence without chunks.
    void reserve(int n) {
        if (first != nullptr)
            clear();
        first = cursor = new SeqChunk(0, n);
    }

    SeqChunk* first = nullptr;
    mutable SeqChunk* cursor = nullptr;
    int count = 0;

private:
    void copyFrom(const ORB_Sequence& other) {
        if (other.count <= 0)
            return;
        reserve(other.count);
        T* to = first->elements;
        int i = 0;
        for (const SeqChunk* c = other.first; c != nullptr && i < other.count; c = c->next)
            for (int k = 0; k < c->size && i < other.count; ++k)
                to[i++] = c->elements[k];
        count = other.count;
    }
};

// The count as an XDR int, then exactly count elements in index order, chunk
// by chunk, stopping at the first stream error.
template <class T> ORB_ostream& operator<<(ORB_ostream& s, const ORB_Sequence<T>& seq) {
    if (!s.good())
        return s;
    s << seq.count;
    int remaining = seq.count;
    for (const auto* c = seq.first; c != nullptr && remaining > 0 && !s.failed(); c = c->next) {
        int n = c->size < remaining ? c->size : remaining;
        for (int i = 0; i < n && !s.failed(); ++i)
            s << c->elements[i];
        remaining -= n;
    }
    return s;
}

// Reads the count, then the elements into a new chunk of exactly count
// elements; the sequence is replaced by that chunk only when every element
// arrived, so a failure anywhere leaves it as it was. A zero count empties it.
// A negative count, or one that the bytes left in the record cannot hold
// (every element takes at least one 4-byte XDR unit), fails before anything
// is allocated.
template <class T> ORB_istream& operator>>(ORB_istream& s, ORB_Sequence<T>& seq) {
    if (!s.good())
        return s;
    int n = 0;
    s >> n;
    if (s.failed())
        return s;
    if (n == 0) {
        seq.assign(nullptr, 0);
        return s;
    }
    if (n < 0 || static_cast<uint64_t>(n) > s.bytesLeft() / 4) {
        s.setFail();
        return s;
    }
    auto* chunk = new typename ORB_Sequence<T>::SeqChunk(0, n);
    T* elements = chunk->elements;
    for (int i = 0; i < n && !s.failed(); ++i)
        s >> elements[i];
    if (s.failed()) {
        delete chunk;
        return s;
    }
    seq.clear();
    seq.first = seq.cursor = chunk;
    seq.count = n;
    return s;
}
