// `Indentation`, what a text section writes at the start of every line: a
// prefix text, then the section's indentation unit `level` times.
#pragma once

#include "foundation/String.h"

class Indentation {
public:
    void append(char c) { prefix += c; }
    void append(const String& text) { prefix += text; }

    String prefix;
    // May become negative; a negative level writes no units.
    int level = 0;
};
