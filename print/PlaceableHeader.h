// The 22-byte header in front of a placeable Windows metafile: a key, the
// picture's box in metafile units and how many of those make an inch, and
// a checksum, all little-endian. Programs that open such a file take the
// picture's size from it.
#pragma once

#include <string>

class PlaceableHeader {
public:
    static constexpr unsigned key = 0x9AC6CDD7;

    // For a frame of that size in hundredths of a millimetre: 1000 units per
    // inch, unless the box would not fit the header's 16-bit fields; then
    // the largest number of units per inch with which both sides fit.
    static PlaceableHeader forFrame(long long frameWidth, long long frameHeight);

    // The header's bytes: left and top 0, the checksum the exclusive or of
    // the ten 16-bit words before it.
    std::string bytes() const;

    int right = 0;
    int bottom = 0;
    int unitsPerInch = 1000;
};
