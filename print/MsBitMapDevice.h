// `MsBitMapDevice`, a drawing device on a one-bit off-screen bitmap
// (platform::MemoryContext) that can tell pixel by pixel whether anything
// was painted: what the EPS preview is read from.
//
// Its size comes from a drawing's bounding box in repository coordinates:
// the box rounded, plus the one column and row its right and bottom borders
// are drawn on. It is bounded: a side above `maxSide` pixels reduces the
// whole drawing (zoom and origins alike) until the longer side is
// `maxSide`; a size that is not finite or is negative gives an empty
// bitmap. Nothing is posted either way: the preview is a picture, not a
// result.
#pragma once

#include "graphics/GrWDevice.h"

namespace platform {
class Bitmap;
class MemoryContext;
} // namespace platform

class MsBitMapDevice : public GrWDevice {
public:
    static constexpr int maxSide = 8192;

    // A new white bitmap of the rounded size and its border pixels (bounded
    // as above); an earlier one is dropped.
    void setSize(float width, float height) override;
    // Scaled by the reduction `setSize` chose.
    void setZoom(float zoom) override;
    void setOriginX(float x) override;
    void setOriginY(float y) override;

    // 1 when the pixel differs from the background; 0 outside the bitmap.
    int isInk(int x, int y) const;
    // The pixels, packed with ink as set bits; null when the memory
    // context refused the size or before `setSize`.
    const platform::Bitmap* bitmap() const;

    // The bitmap's size in pixels.
    int pixelWidth = 0;
    int pixelHeight = 0;
    // The GDI colour the bitmap was cleared to.
    platform::ColorValue background = 0;
    // Device pixels per device unit the caller asked for (1 when unbounded).
    float reduction = 1;

private:
    platform::MemoryContext* memory = nullptr;
};
