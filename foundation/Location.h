// Location: a directory path held as its text. "." stands for "nowhere in
// particular" and is what an empty or missing text becomes. The text always
// uses "/" as separator (a "\" given in is read as "/").
#pragma once

#include "foundation/String.h"

#include <iosfwd>

class Location : public String {
public:
    // "."
    Location();
    // The text with "\" read as "/"; null or empty gives ".".
    Location(const char* text);
    Location(const String& text);
    Location(const Location&) = default;
    ~Location() = default;

    Location& operator=(const Location&) = default;
    Location& operator=(const char* text);
    Location& operator=(const String& text);

    // Joins a relative location on: "." adds nothing, "./x" adds "/x", any
    // other text is added behind one separator (never a doubled one). The
    // location's own text must not be empty (an index error otherwise).
    Location& append(const Location& relative);
    Location& operator+=(const Location& relative) { return append(relative); }

    // False for a network path, for a text beginning with "/" and for a drive
    // and colon followed by "/"; true otherwise ("c:dir" and "c:" are
    // relative).
    bool isRelative() const;

    // Puts the process's current directory in front of a relative location:
    // "." becomes the current directory, "./x" the current directory and
    // "/x", any other text the current directory, "/" and the text. Network
    // and absolute locations stay as they are. Returns 0, or -1 when the
    // current directory cannot be read (the text is then unchanged).
    int makeAbsolute();
};

// A new location: `left` appended with `right`.
Location operator+(const Location& left, const Location& right);

// Writes the location's text.
std::ostream& operator<<(std::ostream& out, const Location& location);
