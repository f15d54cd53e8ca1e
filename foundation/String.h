// `String`, the text type of the whole system: a one-pointer handle to a
// shared, reference-counted `StringBuffer`. Copying shares the buffer (one
// pointer copy and one count change); every write first gives the string a
// buffer of its own. All empty strings share one static buffer, so making an
// empty string allocates nothing. Text is 8-bit and NUL-terminated; a NUL
// inside a string is not supported. Not thread-safe: counts are plain ints.
//
// Errors are fatal: an index past the end stops the program with message
// 11002, a view outside its string with 11003 (see `SubString`).
#pragma once

#include "foundation/Range.h"
#include "foundation/StringBuffer.h"

#include <compare>
#include <cstdint>
#include <cstdio>
#include <iosfwd>

class String;
class SubString;

namespace string_detail {
// One new string holding `na` characters of `a` followed by `nb` of `b`, in
// one allocation: the body of every concatenation.
String concatenate(const char* a, unsigned na, const char* b, unsigned nb);
} // namespace string_detail

class String {
public:
    // The writable reference to one character that the non-const
    // `operator[]` answers. Reading any position up to the length is
    // allowed; writing a non-NUL character at the length (the terminator's
    // position) stops the program with the index error.
    class CharRef {
    public:
        operator char() const { return string_->chars()[index_]; }
        CharRef& operator=(char c);
        CharRef& operator=(const CharRef& other) { return *this = static_cast<char>(other); }

    private:
        friend class String;
        CharRef(String* string, unsigned index) : string_(string), index_(index) {}
        String* string_;
        unsigned index_;
    };

    // Shares the empty buffer.
    String();
    String(const String& other);
    // Takes the buffer over; the moved-from string is left empty.
    String(String&& other) noexcept;
    // Empty (or null) text shares the empty buffer; other text is copied.
    String(const char* text);
    // The first `n` characters of `text` (fewer when a NUL comes first).
    String(const char* text, int n);
    // `n` copies of `c`.
    String(char c, unsigned n);
    // The characters of the view.
    String(const SubString& view);
    // Only for the definition of `emptyString`: holds the empty buffer
    // without counting, so that it needs no constructor to run.
    struct StaticEmpty {};
    constexpr explicit String(StaticEmpty);
    ~String();

    String& operator=(const String& other);
    // Takes the buffer over; the moved-from string is left empty.
    String& operator=(String&& other) noexcept;
    String& operator=(const SubString& view);
    String& operator=(const char* text);
    String& operator=(char c);

    unsigned length() const { return buffer_->length_; }
    // The NUL-terminated text, valid while the string is unchanged.
    const char* chars() const { return buffer_->chars_; }
    // The shared body (to see which strings share one).
    const StringBuffer* buffer() const { return buffer_; }

    // The character at `index` (0..length; length is the NUL). A larger
    // index is fatal 11002. The string is made unique first, also when the
    // character is only read.
    CharRef operator[](unsigned index);
    // Reads without detaching; the same index check.
    char operator[](unsigned index) const;

    // Position of the first `c` at or after `from`, or -1 (also for NUL
    // and when `from` lies past the length).
    int indexOf(char c, unsigned from = 0) const;
    // Position of the last `c` at or before min(before, length), or -1; the
    // default searches from the end.
    int lastIndexOf(char c, unsigned before = static_cast<unsigned>(-1)) const;

    // Gives the string a buffer of its own when it shares one.
    void makeUnique();
    // Cuts the text to `n` characters; nothing (no detach) when n >= length.
    void truncate(unsigned n);

    String& operator+=(const String& other);
    String& operator+=(const SubString& view);
    String& operator+=(const char* text);
    String& operator+=(char c);

    void toLower();
    void toUpper();

    // The view of `range`, checked (fatal 11003 when outside the string).
    SubString operator()(const Range& range);
    const SubString operator()(const Range& range) const;

    // Writes the text with the stream's usual width and fill handling.
    std::ostream& print(std::ostream& out) const;

    // Reads one line of `file` into the string, without its newline:
    // 0 when a newline ended it, -1 at end of file (the string then holds
    // a last line that had no newline, or nothing).
    int readLine(std::FILE* file);

    // The fatal index error 11002 for `index` on this string.
    [[noreturn]] void indexError(unsigned index) const;

    friend bool operator==(const String& a, const String& b);
    friend bool operator==(const String& a, const char* b);
    friend std::strong_ordering operator<=>(const String& a, const String& b);
    friend std::strong_ordering operator<=>(const String& a, const char* b);

private:
    friend class SubString;
    friend String string_detail::concatenate(const char* a, unsigned na, const char* b,
                                             unsigned nb);
    explicit String(StringBuffer* buffer);
    void adopt(StringBuffer* buffer);
    void release();

    StringBuffer* buffer_;
};

// The empty text, for assigning or returning an empty string; usable from
// any static constructor.
extern const String emptyString;

// The standard hash of text keys: h starts at 12798 and becomes h * 33 + c for
// each character c taken as a signed byte, modulo 2^32.
int32_t hashString(const char* text);
int32_t hashString(const String& text);

String operator+(const String& a, const String& b);
String operator+(const String& a, const SubString& b);
String operator+(const String& a, const char* b);
String operator+(const String& a, char b);
String operator+(const char* a, const String& b);
String operator+(char a, const String& b);

std::ostream& operator<<(std::ostream& out, const String& text);
// Reads the rest of the current line (skipping the newline a previous line
// read left behind); at most 512 characters are taken at a time. The string
// stays unchanged when the stream is not ready or the read fails.
std::istream& operator>>(std::istream& in, String& text);

#include "foundation/SubString.h"
