// `AfmCharInfo`, one glyph of a font's width table: its name in the
// Latin-1 encoding, its advance width and the box of its ink, in
// thousandths of the font size.
#pragma once

#include "foundation/String.h"

struct AfmCharInfo {
    // Empty for a code without a glyph.
    String name;
    // -1 while the metrics file has not given one.
    int width = -1;
    // From the glyph's origin on the baseline, y upwards; all 0 for a glyph
    // the file gives no box (it prints nothing).
    int llx = 0, lly = 0, urx = 0, ury = 0;
};
