// Where the record-file reader or writer stands: line, column and field. The
// reader's error messages carry these three numbers so that a user can find
// the bad field in the file.
#pragma once

#include <ostream>

struct CustomPosition {
    int line = 0;   // from 1 once the first character is read
    int column = 0; // from 0; a tab moves to the next multiple of 8
    int field = 0;  // field of the current record, from 1
};

// "line L, column C, field F".
std::ostream& operator<<(std::ostream& out, const CustomPosition& position);
