// A range of character positions (start, length) within a string: the
// argument of every view of a string and, through message fields, of every
// placeholder of a message text.
#pragma once

#include <iosfwd>

class Range {
public:
    Range(int start = 0, int length = 0) : start(start), length(length) {}

    int start;  // first position, 0-based
    int length; // number of positions
};

// Writes start, ":" and length in decimal.
std::ostream& operator<<(std::ostream& out, const Range& range);
