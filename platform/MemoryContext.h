// The memory context: a device context that paints a one-bit bitmap of its
// own, which the EPS preview is read from.
//
// Every pixel it paints takes the nearest of its two colours to what it is
// painted with: black or white, whichever lies nearer by the squared
// distance over red, green and blue. Pens of width 0 and 1 are one pixel
// wide and step by Bresenham's rule, leaving the last point of a line-to
// and of a polyline unpainted; wider pens paint a band of their width with
// round caps and joins; dashes and gaps are three times the pen's width.
// Filled figures paint the pixels whose centres lie inside them (the
// rectangle fill: x in [left, right), y in [top, bottom)). Arcs and pies lie
// on the ellipse inscribed in [left, right - 1] x [top, bottom - 1]. Text
// is filled from the font engine's glyph outlines, so a huge font costs no
// glyph bitmap. All drawing is clipped to the bitmap and the clip rectangle
// before it is scanned. Glyphs of ordinary sizes are filled once per
// face and height and copied where they are drawn.
//
// The size comes from a drawing's bounding box, so it may be anything. A
// width or height below 1, or more than `maxPixels` pixels, is refused: the
// context then has no bitmap, draws nothing and reads every pixel white.
#pragma once

#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"

#include <memory>
#include <vector>

namespace platform {

class Rasteriser;
struct RasterPoint;

class MemoryContext : public DeviceContext {
public:
    // 32 MiB of pixels.
    static constexpr long long maxPixels = 1LL << 28;

    static constexpr ColorValue black = 0x000000;
    static constexpr ColorValue white = 0xffffff;

    // A white bitmap of width x height pixels, unless the size is refused.
    MemoryContext(int width, int height);
    ~MemoryContext() override;

    // False when the size was refused.
    bool hasBitmap() const { return bitmap_ != nullptr; }
    // Null when the size was refused.
    const Bitmap* bitmap() const { return bitmap_.get(); }

    // What opaque text is written on; white on a new context. Kept as the
    // nearest colour, so that it reads back as the pixels it paints do.
    // Answers the earlier one.
    ColorValue setBackgroundColor(ColorValue color);
    ColorValue backgroundColor() const { return background_; }
    // Black or white; white outside the bitmap.
    ColorValue pixel(int x, int y) const;

    void lineTo(DevicePoint to) override;
    void polyline(const DevicePoint* points, int count) override;
    void polyBezier(const DevicePoint* points, int count) override;
    void setPixel(DevicePoint at, ColorValue color) override;
    void rectangle(const DeviceRect& box) override;
    void roundRectangle(const DeviceRect& box, int cornerWidth, int cornerHeight) override;
    void arc(const DeviceRect& box, DevicePoint start, DevicePoint end) override;
    void pie(const DeviceRect& box, DevicePoint start, DevicePoint end) override;
    void fillRectangle(const DeviceRect& box, const BrushDescription& brush) override;
    void fillPolygon(const DevicePoint* points, int count, const BrushDescription& brush) override;
    void textOut(DevicePoint at, const char* text, std::size_t length) override;

    ColorValue nearestColor(ColorValue color) override;

private:
    // Runs `paint` (Rasteriser&) unless nothing can be seen.
    template <class Paint> void draw(Paint paint);
    // Fills the figure with the brush, then outlines it with the pen.
    void closedFigure(Rasteriser& raster, const std::vector<RasterPoint>& figure);

    struct GlyphMasks;

    std::unique_ptr<Bitmap> bitmap_;
    ColorValue background_ = white;
    std::unique_ptr<GlyphMasks> glyphs_;
    // The outline of a polyline or a box, kept from one to the next: a
    // drawing has one of each a class and connector.
    std::vector<RasterPoint> figure_;
};

} // namespace platform
