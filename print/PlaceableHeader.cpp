#include "print/PlaceableHeader.h"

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
        int units = static_cast<int>(std::clamp<long long>(largest * 2540LL / side + 1, 1, 999));
        while (units > 1 && !fits(frameWidth, frameHeight, units))
            --units;
        header.unitsPerInch = units;
    }
    header.right = std::min(platform::toMetafileUnits(frameWidth, header.unitsPerInch), largest);
    header.bottom = std::min(platform::toMetafileUnits(frameHeight, header.unitsPerInch), largest);
    return header;
}

std::string PlaceableHeader::bytes() const {
    const uint16_t words[10] = {
        static_cast<uint16_t>(key & 0xffff), static_cast<uint16_t>(key >> 16), 0, 0, 0,
        static_cast<uint16_t>(right), static_cast<uint16_t>(bottom), static_cast<uint16_t>(unitsPerInch), 0, 0};
    uint16_t checksum = 0;
    std::string out;
    for (uint16_t w : words) {
        checksum ^= w;
        out += static_cast<char>(w & 0xff);
        out += static_cast<char>(w >> 8);
    }
    out += static_cast<char>(checksum & 0xff);
    out += static_cast<char>(checksum >> 8);
    return out;
}
