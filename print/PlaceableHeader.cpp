/*
 * Chooses the scale of a picture's box so that both sides fit a signed 16-bit field, then lays the
 * result out as bytes. The resolution found by forFrame also scales the conversion in
 * printMetafile, so header and picture agree.
 */
#include "print/PlaceableHeader.h"

#include "platform/LittleEndianWord.h"
#include "platform/Metafiles.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int largest = 32767;

bool fits(long long width, long long height, int unitsPerInch) {
    return platform::toMetafileUnits(width, unitsPerInch) <= largest &&
           platform::toMetafileUnits(height, unitsPerInch) <= largest;
}

} // namespace

PlaceableHeader PlaceableHeader::forFrame(long long frameWidth, long long frameHeight) {
    PlaceableHeader header;
    if (!fits(frameWidth, frameHeight, header.unitsPerInch)) {
        // Above 3,100 or so drawing units at 96 per inch: start from the
        // estimate and step down past rounding.
        const long long side = std::max(frameWidth, frameHeight);
        // A longer side of 100,000 gives 832 + 1 = 833 as the first try.
        int units = static_cast<int>(std::clamp<long long>(largest * 2540LL / side + 1, 1, 999));
        while (units > 1 && !fits(frameWidth, frameHeight, units))
            --units;
        header.unitsPerInch = units;
    }
    // The loop can stop at one unit per inch without a fit; the cap then keeps the sides within
    // the 16-bit fields.
    header.right = std::min(platform::toMetafileUnits(frameWidth, header.unitsPerInch), largest);
    header.bottom = std::min(platform::toMetafileUnits(frameHeight, header.unitsPerInch), largest);
    return header;
}

std::string PlaceableHeader::bytes() const {
    std::string out;
    platform::appendLittleEndian32(out, key);
    // No handle, then the box from (0, 0), then nothing reserved.
    for (int word : {0, 0, 0, right, bottom, unitsPerInch})
        platform::appendLittleEndian16(out, static_cast<uint16_t>(word));
    platform::appendLittleEndian32(out, 0);
    // Summed before it is appended, over the 20 bytes written so far.
    uint16_t checksum = 0;
    for (std::size_t at = 0; at < out.size(); at += 2)
        checksum ^= platform::readLittleEndian16(out.data() + at);
    platform::appendLittleEndian16(out, checksum);
    return out;
}
