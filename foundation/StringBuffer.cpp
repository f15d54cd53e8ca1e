// The shared string body and its in-place edits.
#include "foundation/StringBuffer.h"

#include "foundation/Allocation.h"
#include "foundation/CharacterClass.h"
#include "foundation/Range.h"
#include "foundation/String.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool inBlock(const char* text, const char* block, unsigned length) {
    auto at = reinterpret_cast<std::uintptr_t>(text);
    auto begin = reinterpret_cast<std::uintptr_t>(block);
    return at >= begin && at <= begin + length;
}

char* copyOf(const char* text, unsigned length) {
    char* block = static_cast<char*>(allocOrFail(length + 1));
    std::memcpy(block, text, length);
    block[length] = '\0';
    return block;
}

// The characters a string made in one allocation holds right after its
// body; those go with the body, never on their own.
bool charsFollow(const StringBuffer* body, const char* chars) {
    return chars == reinterpret_cast<const char*>(body) + sizeof(StringBuffer);
}

} // namespace

StringBuffer::StringBuffer() : chars_(copyOf("", 0)) {}

StringBuffer::StringBuffer(const char* text)
    : length_(static_cast<uint32_t>(std::strlen(text))), chars_(copyOf(text, length_)) {}

StringBuffer::StringBuffer(const StringBuffer& other)
    : length_(other.length_), chars_(copyOf(other.chars_, other.length_)) {}

StringBuffer::StringBuffer(char* block, unsigned length) : length_(length), chars_(block) {}

StringBuffer& StringBuffer::operator=(const StringBuffer& other) {
    if (this != &other) {
        char* block = copyOf(other.chars_, other.length_);
        if (!charsFollow(this, chars_))
            std::free(chars_);
        chars_ = block;
        length_ = other.length_;
    }
    refCount_ = 0;
    return *this;
}

StringBuffer::~StringBuffer() {
    if (!charsFollow(this, chars_))
        std::free(chars_);
}

void* StringBuffer::operator new(std::size_t size) {
    return allocOrFail(size);
}

void StringBuffer::operator delete(void* body) {
    std::free(body);
}

// Characters that follow the body move to a block of their own when they
// grow, and stay where they are when they shrink.
void StringBuffer::resizeBlock(unsigned length) {
    if (!charsFollow(this, chars_)) {
        chars_ = static_cast<char*>(reallocOrFail(chars_, length + 1));
    } else if (length > length_) {
        char* block = static_cast<char*>(allocOrFail(length + 1));
        std::memcpy(block, chars_, length_ + 1);
        chars_ = block;
    }
}

void StringBuffer::append(const char* text, unsigned n) {
    if (n == 0)
        return;
    // Growing may move the block, so a source inside it is found again by
    // its offset.
    const bool own = inBlock(text, chars_, length_);
    const std::ptrdiff_t offset = text - chars_;
    resizeBlock(length_ + n);
    if (own)
        text = chars_ + offset;
    std::memmove(chars_ + length_, text, n);
    length_ += n;
    chars_[length_] = '\0';
}

void StringBuffer::replace(const Range& range, const char* text, unsigned n) {
    char* saved = nullptr;
    if (n > 0 && inBlock(text, chars_, length_))
        text = saved = copyOf(text, n);

    // A range may reach the position of the NUL; that position is not a
    // character, so replacing it must not cost the text its last character.
    // An empty range may even start just past the NUL: it inserts at the end.
    unsigned start = static_cast<unsigned>(range.start);
    if (start > length_)
        start = length_;
    unsigned replaced = static_cast<unsigned>(range.length);
    if (replaced > length_ - start)
        replaced = length_ - start;
    const unsigned end = start + replaced;
    const unsigned tail = length_ - end + 1; // with the NUL
    const unsigned newLength = length_ - replaced + n;

    if (newLength > length_) {
        resizeBlock(newLength);
        std::memmove(chars_ + start + n, chars_ + end, tail);
    } else if (newLength < length_) {
        std::memmove(chars_ + start + n, chars_ + end, tail);
        resizeBlock(newLength);
    }
    std::memcpy(chars_ + start, text, n);
    length_ = newLength;
    chars_[length_] = '\0';
    std::free(saved);
}

void StringBuffer::toLower() {
    for (unsigned i = 0; i < length_; ++i) {
        unsigned char c = static_cast<unsigned char>(chars_[i]);
        if (isLocaleUpper(c))
            chars_[i] = static_cast<char>(toLocaleLower(c));
    }
}

void StringBuffer::toUpper() {
    for (unsigned i = 0; i < length_; ++i) {
        unsigned char c = static_cast<unsigned char>(chars_[i]);
        if (isLocaleLower(c))
            chars_[i] = static_cast<char>(toLocaleUpper(c));
    }
}

int32_t StringBuffer::hash() const {
    return hashString(chars_);
}
