// Checked views of strings: assignment into the string, comparison,
// concatenation and output.
#include "foundation/SubString.h"

#include "foundation/FatalSeam.h"

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

using string_detail::concatenate;

namespace {

// Lets a range of a string be read, compared, joined and overwritten in place. Construction checks
// the range, and assignments go through one replacing step that checks it again before touching
// the buffer. Reading uses the clipped length, so a range reaching the terminator yields real
// characters only. Comparisons and concatenations pass pointer and length pairs to shared helpers,
// since a view has no NUL at its own end.
[[noreturn]] void rangeError(int number, const Range& range) {
    std::ostringstream text;
    text << range;
    fatalError(number, text.str().c_str());
}

// When one text is a prefix of the other, the lengths decide: "ab" against "abc" compares 2 equal
// bytes and answers -1.
int compareBytes(const char* a, unsigned na, const char* b, unsigned nb) {
    const unsigned common = na < nb ? na : nb;
    if (int order = std::memcmp(a, b, common))
        return order;
    return na == nb ? 0 : na < nb ? -1 : 1;
}

// Only the common length is collated, and a tie goes to the shorter text. For "abc" against "abcd"
// strcoll sees "abc" twice, and the lengths then give -1.
int collateText(const char* a, unsigned na, const char* b, unsigned nb) {
    const unsigned common = na < nb ? na : nb;
    // strcoll needs terminated texts.
    const std::string left(a, common), right(b, common);
    if (int order = std::strcoll(left.c_str(), right.c_str()))
        return order;
    return na == nb ? 0 : na < nb ? -1 : 1;
}

unsigned lengthOf(const char* text) {
    return text ? static_cast<unsigned>(std::strlen(text)) : 0;
}

} // namespace

SubString::SubString(String& string, const Range& range) : string_(&string), range_(range) {
    check();
}

void SubString::check() const {
    // The sum is made in long long because start + length can exceed an int. For a string of 5,
    // range 3:3 ends at 5 and passes, while 3:4 ends at 6 and is fatal.
    const long long end = static_cast<long long>(range_.start) + range_.length - 1;
    if (range_.length < 0 || range_.start < 0 || end > static_cast<long long>(string_->length()))
        rangeError(11003, range_);
}

unsigned SubString::length() const {
    // The terminator's position, when the range reaches it, is no character.
    const unsigned available = string_->length() - static_cast<unsigned>(range_.start);
    const unsigned wanted = static_cast<unsigned>(range_.length);
    // In a string of 5, range 3:3 has 2 characters available and so answers 2.
    return wanted < available ? wanted : available;
}

void SubString::replaceBy(const char* text, unsigned n) {
    // Tested ahead of the general check, which would report a negative length as 11003 instead.
    if (range_.length < 0)
        rangeError(11004, range_);
    check();
    // The body may be shared with other strings, so it must be made this string's own before the
    // edit, or their text would change too.
    string_->makeUnique();
    string_->buffer_->replace(range_, text, n);
}

SubString& SubString::operator=(const String& text) {
    // A copy keeps the text alive should it be the viewed string itself.
    String source(text);
    replaceBy(source.chars(), source.length());
    return *this;
}

SubString& SubString::operator=(const char* text) {
    replaceBy(text ? text : "", lengthOf(text));
    return *this;
}

SubString& SubString::operator=(char c) {
    // A NUL counts as no text, so assigning '\0' deletes the viewed characters.
    replaceBy(&c, c ? 1 : 0);
    return *this;
}

int SubString::compare(const char* text) const {
    return compareBytes(chars(), length(), text ? text : "", lengthOf(text));
}

int SubString::compare(const String& text) const {
    return compareBytes(chars(), length(), text.chars(), text.length());
}

int SubString::compare(const SubString& other) const {
    return compareBytes(chars(), length(), other.chars(), other.length());
}

int SubString::collate(const char* text) const {
    return collateText(chars(), length(), text ? text : "", lengthOf(text));
}

int SubString::collate(const String& text) const {
    return collateText(chars(), length(), text.chars(), text.length());
}

int SubString::collate(const SubString& other) const {
    return collateText(chars(), length(), other.chars(), other.length());
}

std::ostream& SubString::dump(std::ostream& out) const {
    // Range 1:3 of "hello" is written as ell[hello(1:3)].
    out.write(chars(), length());
    return out << '[' << *string_ << '(' << range_ << ")]";
}

String operator+(const SubString& a, const SubString& b) {
    return concatenate(a.chars(), a.length(), b.chars(), b.length());
}

String operator+(const SubString& a, const String& b) {
    return concatenate(a.chars(), a.length(), b.chars(), b.length());
}

String operator+(const SubString& a, const char* b) {
    return concatenate(a.chars(), a.length(), b, lengthOf(b));
}

String operator+(const SubString& a, char b) {
    return concatenate(a.chars(), a.length(), &b, b ? 1 : 0);
}

String operator+(const char* a, const SubString& b) {
    return concatenate(a, lengthOf(a), b.chars(), b.length());
}

String operator+(char a, const SubString& b) {
    return concatenate(&a, a ? 1 : 0, b.chars(), b.length());
}

std::ostream& operator<<(std::ostream& out, const SubString& view) {
    return out.write(view.chars(), view.length());
}
