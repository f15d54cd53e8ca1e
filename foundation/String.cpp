// The string handle: sharing, copy on write, search, comparison,
// concatenation and line input.
#include "foundation/String.h"

#include "foundation/Allocation.h"
#include "foundation/FatalSeam.h"

#include <cstring>
#include <istream>
#include <new>
#include <ostream>

namespace {

// Implements a string handle over a counted buffer. Constructors either share a buffer or build
// one, and the handle then counts itself as an owner; release gives that up and frees the buffer
// with its last owner. Edits call makeUnique before they touch the characters, so other handles on
// the same buffer do not see them. Text from C strings, files and streams is copied in, and empty
// results mostly go back to the one static empty buffer.
char sharedEmptyText[1] = {0};

// A body of length `n` and its n + 1 bytes, the NUL at the end, made in
// one allocation: the characters follow the body (StringBuffer knows them by
// that place).
StringBuffer* bufferOfLength(unsigned n) {
    // The extra byte is for the NUL. The characters must start directly behind the body, because
    // StringBuffer compares that address to decide whether they have a block of their own to free.
    void* body = StringBuffer::operator new(sizeof(StringBuffer) + n + 1);
    char* chars = static_cast<char*>(body) + sizeof(StringBuffer);
    chars[n] = '\0';
    return ::new (body) StringBuffer(chars, n);
}

// A body holding `n` characters of `text`.
StringBuffer* bufferOf(const char* text, unsigned n) {
    StringBuffer* buffer = bufferOfLength(n);
    std::memcpy(buffer->chars(), text, n);
    return buffer;
}

// strcmp promises only the sign of its result, so just the sign is used.
std::strong_ordering ordering(int comparison) {
    return comparison < 0   ? std::strong_ordering::less
           : comparison > 0 ? std::strong_ordering::greater
                            : std::strong_ordering::equal;
}

} // namespace

// Holds the shared empty buffer without ever running its destructor, which
// would free the static text.
union StringBuffer::SharedEmptyHolder {
    StringBuffer buffer;
    constexpr SharedEmptyHolder() : buffer(SharedEmptyTag{}, sharedEmptyText) {}
    ~SharedEmptyHolder() {}
};

// Both are constant-initialised, so they are valid before any static
// constructor runs, whatever the order of initialisation.
constinit StringBuffer::SharedEmptyHolder StringBuffer::sharedEmptyHolder;

constexpr String::String(StaticEmpty) : buffer_(&StringBuffer::sharedEmptyHolder.buffer) {}

constinit const String emptyString(String::StaticEmpty{});

StringBuffer* StringBuffer::sharedEmpty() {
    return &sharedEmptyHolder.buffer;
}

// New buffers from the helpers above get their owner here; without this count the first release
// would not bring them to 0 correctly.
String::String(StringBuffer* buffer) : buffer_(buffer) {
    ++buffer_->refCount_;
}

String::String() : String(StringBuffer::sharedEmpty()) {}

String::String(const String& other) : String(other.buffer_) {}

String::String(String&& other) noexcept : buffer_(other.buffer_) {
    // The count for the taken buffer moves along with it. The other string needs a counted buffer
    // again, since its destructor will release one.
    other.buffer_ = StringBuffer::sharedEmpty();
    ++other.buffer_->refCount_;
}

String::String(const char* text)
    : String(text && *text ? bufferOf(text, static_cast<unsigned>(std::strlen(text)))
                           : StringBuffer::sharedEmpty()) {}

namespace {

StringBuffer* prefixBuffer(const char* text, int n) {
    // strnlen looks at no more than n characters, so the text needs no NUL within them. A length
    // of 5 on "ab" gives 2, and a negative n gives the empty text.
    const unsigned length =
        n > 0 ? static_cast<unsigned>(strnlen(text, static_cast<unsigned>(n))) : 0;
    return length > 0 ? bufferOf(text, length) : StringBuffer::sharedEmpty();
}

StringBuffer* repeatBuffer(char c, unsigned n) {
    // Repeated NULs would give a buffer whose length disagrees with its C text, so they count as
    // empty.
    if (n == 0 || c == '\0')
        return StringBuffer::sharedEmpty();
    StringBuffer* buffer = bufferOfLength(n);
    std::memset(buffer->chars(), c, n);
    return buffer;
}

} // namespace

String::String(const char* text, int n) : String(prefixBuffer(text, n)) {}

String::String(char c, unsigned n) : String(repeatBuffer(c, n)) {}

String::String(const SubString& view)
    : String(bufferOf(view.chars(), view.length())) {}

String::~String() {
    release();
}

void String::release() {
    if (--buffer_->refCount_ == 0)
        delete buffer_;
}

void String::adopt(StringBuffer* buffer) {
    // Counting comes before releasing: if both are the same buffer with a single owner, the
    // reverse order would delete it and then keep it.
    ++buffer->refCount_;
    release();
    buffer_ = buffer;
}

String& String::operator=(const String& other) {
    if (buffer_ != other.buffer_)
        adopt(other.buffer_);
    return *this;
}

String& String::operator=(String&& other) noexcept {
    if (this != &other) {
        // Ownership passes without raising the count, and the old buffer of this string is
        // released only after the other string holds the empty one.
        StringBuffer* taken = other.buffer_;
        other.buffer_ = StringBuffer::sharedEmpty();
        ++other.buffer_->refCount_;
        release();
        buffer_ = taken;
    }
    return *this;
}

String& String::operator=(const SubString& view) {
    // The view may be of this very string: build the new buffer first.
    adopt(bufferOf(view.chars(), view.length()));
    return *this;
}

String& String::operator=(const char* text) {
    // The new buffer is complete before adopt releases the old one, so the text may point into
    // this very string.
    adopt(text && *text ? bufferOf(text, static_cast<unsigned>(std::strlen(text)))
                        : StringBuffer::sharedEmpty());
    return *this;
}

String& String::operator=(char c) {
    adopt(c ? bufferOf(&c, 1) : StringBuffer::sharedEmpty());
    return *this;
}

String::CharRef String::operator[](unsigned index) {
    if (index > length())
        indexError(index);
    makeUnique();
    // The reference keeps the string and the index, not an address, so it still works after the
    // string has changed buffers.
    return CharRef(this, index);
}

char String::operator[](unsigned index) const {
    if (index > length())
        indexError(index);
    return chars()[index];
}

String::CharRef& String::CharRef::operator=(char c) {
    // Only a NUL may be stored where the terminator is.
    if (index_ == string_->length() && c != '\0')
        string_->indexError(index_);
    // The string may have been copied since the reference was made, which shares the buffer again;
    // writing without this would change the copy too.
    string_->makeUnique();
    string_->buffer_->chars_[index_] = c;
    return *this;
}

void String::indexError(unsigned index) const {
    char number[16];
    std::snprintf(number, sizeof number, "%u", index);
    fatalError(11002, number, chars());
}

int String::indexOf(char c, unsigned from) const {
    // strchr would find the terminator when asked for a NUL, so that case is answered first.
    if (c == '\0' || from > length())
        return -1;
    const char* found = std::strchr(chars() + from, c);
    return found ? static_cast<int>(found - chars()) : -1;
}

int String::lastIndexOf(char c, unsigned before) const {
    // The search may start on the terminator itself, so from the end a NUL is found at the length,
    // unlike in indexOf.
    unsigned i = before < length() ? before : length();
    for (;;) {
        if (chars()[i] == c)
            return static_cast<int>(i);
        // The index is unsigned, so 0 must be caught before the decrement, which would wrap.
        if (i == 0)
            return -1;
        --i;
    }
}

void String::makeUnique() {
    if (buffer_->refCount_ >= 2) {
        // At least one other owner remains, so the old buffer is left alive and needs no check for
        // deletion. The copy gets its count set directly because no handle constructor runs for
        // it.
        --buffer_->refCount_;
        buffer_ = new StringBuffer(*buffer_);
        buffer_->refCount_ = 1;
    }
}

void String::truncate(unsigned n) {
    if (n >= length())
        return;
    makeUnique();
    // Only the length and terminator change; the block keeps its size.
    buffer_->length_ = n;
    buffer_->chars_[n] = '\0';
}

String& String::operator+=(const String& other) {
    // Keeps the other text alive (and in place) when it is this string.
    String source(other);
    if (source.length() == 0)
        return *this;
    makeUnique();
    buffer_->append(source.chars(), source.length());
    return *this;
}

String& String::operator+=(const SubString& view) {
    if (view.length() == 0)
        return *this;
    makeUnique();
    buffer_->append(view.chars(), view.length());
    return *this;
}

String& String::operator+=(const char* text) {
    if (!text || !*text)
        return *this;
    // The text may lie in this string: a shared buffer survives with its other owners, and append
    // finds a source in its own block again after growing.
    makeUnique();
    buffer_->append(text, static_cast<unsigned>(std::strlen(text)));
    return *this;
}

String& String::operator+=(char c) {
    if (c == '\0')
        return *this;
    makeUnique();
    buffer_->append(&c, 1);
    return *this;
}

void String::toLower() {
    makeUnique();
    buffer_->toLower();
}

void String::toUpper() {
    makeUnique();
    buffer_->toUpper();
}

SubString String::operator()(const Range& range) {
    return SubString(*this, range);
}

const SubString String::operator()(const Range& range) const {
    return SubString(const_cast<String&>(*this), range);
}

std::ostream& String::print(std::ostream& out) const {
    return out << chars();
}

int String::readLine(std::FILE* file) {
    truncate(0);
    // A NUL inside a line ends its text but not the line: the rest up to
    // the newline is skipped, so the line does not run on into the next.
    char piece[512];
    size_t used = 0;
    bool textEnded = false;
    int result = -1;
    // Locking once for the whole line allows the unlocked read per character and keeps other
    // threads from taking parts of it.
    flockfile(file);
    for (int c; (c = getc_unlocked(file)) != EOF;) {
        if (c == '\n') {
            result = 0;
            break;
        }
        if (c == '\0')
            textEnded = true;
        if (textEnded)
            continue;
        piece[used++] = static_cast<char>(c);
        // One place stays free for the NUL. A line of 600 characters is added as 511 here and 89
        // after the loop.
        if (used == sizeof piece - 1) {
            piece[used] = '\0';
            *this += piece;
            used = 0;
        }
    }
    funlockfile(file);
    piece[used] = '\0';
    *this += piece;
    return result;
}

bool operator==(const String& a, const String& b) {
    // Strings sharing a buffer are equal without looking at the text.
    return a.buffer_ == b.buffer_ || std::strcmp(a.chars(), b.chars()) == 0;
}

bool operator==(const String& a, const char* b) {
    return std::strcmp(a.chars(), b ? b : "") == 0;
}

std::strong_ordering operator<=>(const String& a, const String& b) {
    // strcmp orders by unsigned byte value, not by locale, so bytes above 127 come after all ASCII
    // letters.
    return ordering(std::strcmp(a.chars(), b.chars()));
}

std::strong_ordering operator<=>(const String& a, const char* b) {
    return ordering(std::strcmp(a.chars(), b ? b : ""));
}

int32_t hashString(const char* text) {
    // Unsigned arithmetic makes overflow wrap, and the signed char cast gives the same hash
    // whether plain char is signed or not. "a" gives 12798 * 33 + 97 = 422431; null and empty text
    // both give 12798.
    uint32_t h = 12798;
    if (text)
        for (; *text; ++text)
            h = h * 33 +
                static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
    return static_cast<int32_t>(h);
}

int32_t hashString(const String& text) {
    return hashString(text.chars());
}

String string_detail::concatenate(const char* a, unsigned na, const char* b, unsigned nb) {
    if (na + nb == 0)
        return String();
    StringBuffer* buffer = bufferOfLength(na + nb);
    std::memcpy(buffer->chars(), a, na);
    std::memcpy(buffer->chars() + na, b, nb);
    return String(buffer);
}

using string_detail::concatenate;

namespace {

unsigned lengthOf(const char* text) {
    // A null pointer counts as empty text in the concatenations.
    return text ? static_cast<unsigned>(std::strlen(text)) : 0;
}

} // namespace

String operator+(const String& a, const String& b) {
    return concatenate(a.chars(), a.length(), b.chars(), b.length());
}

String operator+(const String& a, const SubString& b) {
    return concatenate(a.chars(), a.length(), b.chars(), b.length());
}

String operator+(const String& a, const char* b) {
    return concatenate(a.chars(), a.length(), b, lengthOf(b));
}

String operator+(const String& a, char b) {
    // The address of one character serves as text without a NUL because concatenate copies by
    // count; a NUL character adds nothing.
    return concatenate(a.chars(), a.length(), &b, b ? 1 : 0);
}

String operator+(const char* a, const String& b) {
    return concatenate(a, lengthOf(a), b.chars(), b.length());
}

String operator+(char a, const String& b) {
    return concatenate(&a, a ? 1 : 0, b.chars(), b.length());
}

std::ostream& operator<<(std::ostream& out, const String& text) {
    return text.print(out);
}

std::istream& operator>>(std::istream& in, String& text) {
    if (!in.good())
        return in;
    // Skips the newline that the previous line read left in the stream.
    const auto first = in.get();
    // After "ab" is read from "ab", newline, "cd", the newline is still waiting and is dropped
    // here; any other character belongs to this line and goes back.
    if (first != '\n' && first != std::istream::traits_type::eof())
        in.putback(static_cast<char>(first));
    constexpr std::streamsize pieceSize = 512;
    // The stream's get stores at most one character less than the size it is given, then a NUL, so
    // 513 bytes hold pieces of 512.
    char piece[pieceSize + 1];
    if (!in.get(piece, pieceSize + 1, '\n'))
        return in;
    text = String(piece, static_cast<int>(in.gcount()));
    // A line of exactly 512 characters (or a multiple) ends at a newline that
    // a further read would fail on: look before reading on.
    while (in.good() && in.gcount() == pieceSize && in.peek() != '\n' &&
           in.peek() != std::istream::traits_type::eof()) {
        // The loop condition tests gcount before peek, since peek resets it to 0; this call sets
        // it again for the next round. A line of 600 characters arrives as 512 and 88.
        if (!in.get(piece, pieceSize + 1, '\n'))
            break;
        text += piece;
    }
    return in;
}
