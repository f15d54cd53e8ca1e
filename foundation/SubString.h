// `SubString`, a checked view of a range of a `String`, made for one
// expression: it holds a plain pointer to the string (not a counted
// reference), so the string must outlive the view and stay unchanged by
// others while the view is used. A range is valid when its start and length
// are 0 or more and start + length - 1 is at most the string's length; a view
// may so reach the terminator's position, which counts as no character.
// Any other range stops the program with fatal message 11003.
#pragma once

#include "foundation/Range.h"
#include "foundation/String.h"

#include <iosfwd>

class SubString {
public:
    // A view of `range` of `string`, checked (fatal 11003).
    SubString(String& string, const Range& range);
    SubString(const SubString& other) = default;

    // Replaces the viewed characters by the new text. A negative range
    // length is fatal 11004; the range is checked again against the string.
    SubString& operator=(const String& text);
    SubString& operator=(const char* text);
    SubString& operator=(char c);
    // Assigning one view to another would silently re-aim the view.
    SubString& operator=(const SubString&) = delete;

    // The first viewed character (not NUL-terminated) and the number of
    // viewed characters.
    const char* chars() const { return string_->chars() + range_.start; }
    unsigned length() const;
    const Range& range() const { return range_; }
    String& string() const { return *string_; }

    // Byte-wise comparison of the common prefix, then the shorter first:
    // negative, 0 or positive.
    int compare(const char* text) const;
    int compare(const String& text) const;
    int compare(const SubString& other) const;
    // The same rule in the collation order of the current locale.
    int collate(const char* text) const;
    int collate(const String& text) const;
    int collate(const SubString& other) const;

    // Writes the viewed characters, then "[", the whole string, "(", the
    // range as start:length and ")]".
    std::ostream& dump(std::ostream& out) const;

private:
    void check() const;
    void replaceBy(const char* text, unsigned n);

    String* string_;
    Range range_;
};

String operator+(const SubString& a, const SubString& b);
String operator+(const SubString& a, const String& b);
String operator+(const SubString& a, const char* b);
String operator+(const SubString& a, char b);
String operator+(const char* a, const SubString& b);
String operator+(char a, const SubString& b);

// Writes the viewed characters.
std::ostream& operator<<(std::ostream& out, const SubString& view);
