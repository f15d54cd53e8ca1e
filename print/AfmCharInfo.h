// `AfmCharInfo`, one glyph of a font's width table: its name in the
// Latin-1 encoding and its advance width in thousandths of the font size.
#pragma once

#include "foundation/String.h"

struct AfmCharInfo {
    // Empty for a code without a glyph.
    String name;
    // -1 while the metrics file has not given one.
    int width = -1;
};
