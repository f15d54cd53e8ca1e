// `AfmInfo`, the metrics of one PostScript font read from its AFM file under
// "K5_home"/etc/ps: ascender, descender and a width for each of the 256
// codes of the `ISOLATIN1` encoding the print devices use.
#pragma once

#include "print/AfmCharInfo.h"

#include <array>
#include <cstdio>

class SubString;

class AfmInfo {
public:
    // Reads the file of the PostScript font `fontName`: 0, or -1 after
    // posting messages. A missing file leaves the metrics as they were; a
    // file lacking a letter or digit, or whose ascender and descender give
    // no height, leaves them partly filled. A metric beyond a thousand times
    // the font size is no font's: an ascender or descender gives no height,
    // a width leaves its glyph without one.
    int load(const String& fontName);
    int charWidth(unsigned char code) const { return glyphs[code].width; }
    int textWidth(const SubString& text) const;
    // The box of the glyphs' ink, from the text's origin on the baseline
    // (llx, lly, urx, ury, y upwards): false when no glyph has ink.
    bool inkBox(const SubString& text, long long box[4]) const;
    // The `ISOLATIN1` array definition written after the prolog; 0.
    static int writeEncodingVector(std::FILE* output);

    int height = -1;
    int ascender = -1;
    // Positive: the depth below the baseline.
    int descender = -1;
    String name;
    // Index = character code.
    std::array<AfmCharInfo, 256> glyphs;
};
