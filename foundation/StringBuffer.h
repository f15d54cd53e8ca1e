// The shared body of a `String`: a reference count, a length and an owned
// block of length + 1 bytes holding the characters and a NUL. Bodies and their
// blocks come from `allocOrFail`, so running out of memory is a fatal stop,
// never a null body. One statically allocated empty body is shared by every
// empty `String`; its count never falls below 1, so it is never freed.
#pragma once

#include <cstddef>
#include <cstdint>

class Range;

class StringBuffer {
public:
    // An empty buffer: a one-byte block holding only the NUL.
    StringBuffer();
    // A copy of NUL-terminated text.
    explicit StringBuffer(const char* text);
    // Same length and text as `other`; the count starts at 0.
    StringBuffer(const StringBuffer& other);
    // Takes over `block` (from `allocOrFail`, length + 1 bytes, NUL-terminated).
    StringBuffer(char* block, unsigned length);
    // Copies length and text of `other`; the count becomes 0.
    StringBuffer& operator=(const StringBuffer& other);
    ~StringBuffer();

    static void* operator new(std::size_t size);
    static void operator delete(void* body);

    // The one shared empty buffer.
    static StringBuffer* sharedEmpty();

    int32_t refCount() const { return refCount_; }
    unsigned length() const { return length_; }
    const char* chars() const { return chars_; }
    char* chars() { return chars_; }

    // Appends the first `n` characters of `text` (which may lie in this
    // buffer) and terminates.
    void append(const char* text, unsigned n);

    // Replaces the characters of `range` (already checked against this
    // buffer) by the first `n` characters of `text`. The text may lie inside
    // this buffer: the result is as if it had been copied first.
    void replace(const Range& range, const char* text, unsigned n);

    // Case conversion in place over all characters, by the fixed
    // character classes.
    void toLower();
    void toUpper();

    // `hashString` of the text.
    int32_t hash() const;

private:
    friend class String;
    struct SharedEmptyTag {};
    union SharedEmptyHolder;
    // The count starts at 2: one that is never given back, and the
    // uncounted hold of `emptyString`, whose destructor still gives one back.
    constexpr StringBuffer(SharedEmptyTag, char* emptyText)
        : refCount_(2), length_(0), chars_(emptyText) {}
    static SharedEmptyHolder sharedEmptyHolder;
    void resizeBlock(unsigned length);

    int32_t refCount_ = 0;
    uint32_t length_ = 0;
    char* chars_ = nullptr;
};
