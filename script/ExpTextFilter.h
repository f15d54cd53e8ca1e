// `ExpTextFilter`, a template text without the indentation all its lines
// share, so that a template written indented inside a script expands as if
// it stood at the left margin.
#pragma once

#include "foundation/String.h"

class ExpTextFilter : public String {
public:
    // A leading line feed is dropped; then the smallest indentation of the
    // lines that hold more than blanks and tabs (a tab reaching the next
    // multiple of 8 columns) is taken off every line. Lines of blanks and
    // tabs only lose their white space up to that indentation too.
    explicit ExpTextFilter(const String& text);
};
