// `CharBuffer`, the growing character store of a text section: the first
// 496 characters live inside the object, so most sections never allocate;
// beyond that the text moves to the heap, and each growth roughly doubles
// the capacity so that appending character by character stays cheap.
#pragma once

#include <cstddef>

class CharBuffer {
public:
    static constexpr int inlineSize = 496;

    CharBuffer() = default;
    CharBuffer(const CharBuffer&) = delete;
    CharBuffer& operator=(const CharBuffer&) = delete;
    ~CharBuffer();

    // Makes room for n more characters after the fill position.
    void reserve(int n) {
        if (n > end_ - fill_) {
            grow(n);
        }
    }
    // Appends n characters (room is made first).
    void append(const char* text, int n);
    void append(char c) {
        reserve(1);
        *fill_++ = c;
    }

    const char* start() const { return start_; }
    char* fill() const { return fill_; }
    int length() const { return static_cast<int>(fill_ - start_); }
    int capacity() const { return static_cast<int>(end_ - start_); }
    bool onHeap() const { return start_ != inline_; }

    // Called when n more characters do not fit: the new capacity is the
    // smallest (capacity + 16) * 2^k - 16, k >= 1, that holds them (1008,
    // 2032, 4080 ... from the inline area). The fill keeps its distance from
    // the start.
    void grow(int n);

private:
    char inline_[inlineSize];
    char* start_ = inline_;
    char* fill_ = inline_;
    char* end_ = inline_ + inlineSize;
};
