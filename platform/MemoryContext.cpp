// The memory context: its bitmap, its two colours, and each drawing call
// as figures for the rasteriser.
#include "platform/MemoryContext.h"

#include "platform/Fonts.h"
#include "platform/Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace platform {

namespace {

// Corners may come in either order. Once swapped, left <= right and top <= bottom, so the callers'
// test for equal edges is enough to find an empty box, and widths taken from the result are not
// negative.
DeviceRect normalized(DeviceRect box) {
    if (box.right < box.left)
        std::swap(box.left, box.right);
    if (box.bottom < box.top)
        std::swap(box.top, box.bottom);
    return box;
}

RasterPoint pointOf(DevicePoint p) {
    return {double(p.x), double(p.y)};
}

// The ellipse inscribed in the box's pixels, in pixel-centre coordinates.
struct BoxEllipse {
    // A box from 0 to 11 holds pixels 0 to 10, so its centre is 5 and its radius 5. The first
    // operand is made a double before the arithmetic, so edges near the ends of int do not
    // overflow. A box one pixel wide has radius 0.
    explicit BoxEllipse(const DeviceRect& box)
        : centre{(double(box.left) + box.right - 1) / 2, (double(box.top) + box.bottom - 1) / 2},
          rx((double(box.right) - 1 - box.left) / 2), ry((double(box.bottom) - 1 - box.top) / 2) {}

    // Of the point where the ray from the centre through p meets the
    // ellipse, counter-clockwise as seen on the bitmap.
    double angleOf(DevicePoint p) const {
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        // Dividing by the radii maps the ellipse onto the unit circle, so the answer is the
        // ellipse's parameter, which flattenEllipseArc takes, and not the plain angle of the ray.
        // The y is negated because rows grow downwards. With centre (5, 5) and radii 5, the point
        // (5, 0) gives (0, 1), a quarter turn. A zero radius skips the division.
        const double ux = rx > 0 ? dx / rx : dx, uy = ry > 0 ? -dy / ry : -dy;
        // A point on the centre has no direction and counts as angle 0.
        return ux == 0 && uy == 0 ? 0 : std::atan2(uy, ux);
    }

    RasterPoint centre;
    double rx;
    double ry;
};

// From the ray through `start` counter-clockwise to the ray through `end`;
// one ray twice is the whole ellipse.
void appendArc(std::vector<RasterPoint>& figure, const DeviceRect& box, DevicePoint start, DevicePoint end,
               const RasterBox& reach) {
    const BoxEllipse ellipse(box);
    const double t0 = ellipse.angleOf(start);
    double t1 = ellipse.angleOf(end);
    // The tolerance lets two points on one ray count as equal when rounding sets their angles
    // slightly apart. Otherwise an end angle below the start gains a turn, so the sweep runs
    // forwards: from pi/2 to -pi/2 becomes pi/2 to 3pi/2, half the ellipse.
    if (std::abs(t1 - t0) < 1e-12)
        t1 = t0 + 2 * std::numbers::pi;
    else if (t1 < t0)
        t1 += 2 * std::numbers::pi;
    flattenEllipseArc(figure, ellipse.centre, ellipse.rx, ellipse.ry, t0, t1, reach);
}

} // namespace

MemoryContext::MemoryContext(int width, int height) {
    // The product is taken in long long, since 65536 x 65536 would already overflow an int. A
    // refused size leaves bitmap_ null, which draw() and pixel() test for.
    if (width >= 1 && height >= 1 && static_cast<long long>(width) * height <= maxPixels)
        bitmap_ = std::make_unique<Bitmap>(width, height);
}

MemoryContext::~MemoryContext() = default;

ColorValue MemoryContext::setBackgroundColor(ColorValue color) {
    // textOut compares background_ with black directly, so an unreduced dark grey stored here
    // would be painted as white.
    return std::exchange(background_, nearestColor(color));
}

ColorValue MemoryContext::pixel(int x, int y) const {
    return bitmap_ != nullptr && bitmap_->isBlack(x, y) ? black : white;
}

ColorValue MemoryContext::nearestColor(ColorValue color) {
    // Grey 128 has squared distances 49152 to black and 48387 to white and turns white; grey 127
    // has them the other way round and turns black. Pure red is 65025 from black and 130050 from
    // white, so it turns black.
    const long r = redOf(color), g = greenOf(color), b = blueOf(color);
    const long toBlack = r * r + g * g + b * b;
    const long toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    // The two are never equal: their difference is odd times 255.
    return toWhite < toBlack ? white : black;
}

// The drawing methods all reach the bitmap through here. The rasteriser is built anew for each
// call, so it sees the clip rectangle of that moment, and `paint` runs before draw() returns,
// which is why the callers' lambdas may capture locals by reference.
template <class Paint> void MemoryContext::draw(Paint paint) {
    if (bitmap_ == nullptr)
        return;
    Rasteriser raster(*bitmap_, clipRectangle());
    if (!raster.isEmpty())
        paint(raster);
}

namespace {

// The caller has already reduced the pen's colour to black or not black. A null pen paints
// nothing, though the caller may still have filled the figure.
void strokeWith(const PenDescription& pen, bool black, Rasteriser& raster, const std::vector<RasterPoint>& figure,
                bool closed) {
    if (pen.style != PenStyle::null)
        raster.stroke(figure, closed, StrokeStyle{pen.width, pen.style == PenStyle::dashed, black});
}

} // namespace

void MemoryContext::closedFigure(Rasteriser& raster, const std::vector<RasterPoint>& figure) {
    if (brush().style == BrushStyle::solid && !figure.empty()) {
        // The outline runs through pixel centres; the fill is on edges.
        Rasteriser::Path path(raster.fillReach());
        path.moveTo({figure[0].x + 0.5, figure[0].y + 0.5});
        for (std::size_t i = 1; i < figure.size(); ++i)
            path.lineTo({figure[i].x + 0.5, figure[i].y + 0.5});
        // The fill comes before the stroke so that the outline lies on top where the two overlap.
        // In the reverse order the brush could cover the inner part of a wide pen's band.
        raster.fill(path, nearestColor(brush().color) == black);
    }
    strokeWith(pen(), nearestColor(pen().color) == black, raster, figure, true);
}

void MemoryContext::lineTo(DevicePoint to) {
    // The start is read before the position moves. The position moves even when there is no bitmap
    // or everything is clipped away, so a following lineTo starts from the right point.
    const DevicePoint from = position();
    setPosition(to);
    draw([&](Rasteriser& raster) {
        strokeWith(pen(), nearestColor(pen().color) == black, raster, {pointOf(from), pointOf(to)}, false);
    });
}

void MemoryContext::polyline(const DevicePoint* points, int count) {
    if (points == nullptr || count < 2)
        return;
    draw([&](Rasteriser& raster) {
        // Clearing keeps the vector's capacity for the next figure. The current position is
        // neither read nor changed by a polyline.
        figure_.clear();
        for (int i = 0; i < count; ++i)
            figure_.push_back(pointOf(points[i]));
        strokeWith(pen(), nearestColor(pen().color) == black, raster, figure_, false);
    });
}

void MemoryContext::polyBezier(const DevicePoint* points, int count) {
    // A chain of n curves takes 3n + 1 points: 4, 7, 10 and so on. Any other count is refused
    // whole, not drawn in part.
    if (points == nullptr || count < 4 || (count - 1) % 3 != 0)
        return;
    draw([&](Rasteriser& raster) {
        // The reach depends on the pen's width, as a wide pen can paint visible pixels from a
        // curve that itself runs outside the bitmap.
        const RasterBox reach = raster.strokeReach(pen().width);
        std::vector<RasterPoint> figure{pointOf(points[0])};
        // Neighbouring curves share an end point, hence the step of 3: with 7 points, i is 0 and
        // then 3, and point 3 ends the first curve and starts the second.
        for (int i = 0; i + 3 < count; i += 3)
            flattenCubic(figure, pointOf(points[i]), pointOf(points[i + 1]), pointOf(points[i + 2]),
                         pointOf(points[i + 3]), reach);
        strokeWith(pen(), nearestColor(pen().color) == black, raster, figure, false);
    });
}

void MemoryContext::setPixel(DevicePoint at, ColorValue color) {
    draw([&](Rasteriser& raster) { raster.setPixel(at.x, at.y, nearestColor(color) == black); });
}

void MemoryContext::rectangle(const DeviceRect& box) {
    const DeviceRect b = normalized(box);
    if (b.right == b.left || b.bottom == b.top)
        return;
    draw([&](Rasteriser& raster) {
        // The fill covers the whole box and the pen then goes over its border.
        if (brush().style == BrushStyle::solid)
            raster.fillRectangle(b.left, b.top, b.right, b.bottom, nearestColor(brush().color) == black);
        // The outline runs through the centres of the last pixels inside the box: for a box from 0
        // to 10 the right side is at 9. Four corners suffice, as the closed stroke joins the last
        // to the first.
        const double right = double(b.right) - 1, bottom = double(b.bottom) - 1;
        figure_.assign(
            {{double(b.left), double(b.top)}, {right, double(b.top)}, {right, bottom}, {double(b.left), bottom}});
        strokeWith(pen(), nearestColor(pen().color) == black, raster, figure_, true);
    });
}

void MemoryContext::roundRectangle(const DeviceRect& box, int cornerWidth, int cornerHeight) {
    const DeviceRect b = normalized(box);
    if (b.right == b.left || b.bottom == b.top)
        return;
    draw([&](Rasteriser& raster) {
        // Each corner a quarter of the corner ellipse, cut to the box.
        const double w = std::min<double>(std::abs(double(cornerWidth)), double(b.right) - b.left);
        // The conversion to double comes before abs, because the absolute value of the smallest
        // int does not fit an int. A negative corner size counts as its positive one.
        const double h = std::min<double>(std::abs(double(cornerHeight)), double(b.bottom) - b.top);
        // The corner ellipse is measured between pixel centres like the box. With a box from 0 to
        // 20 and a corner width of 7, rx is 3 and the corner centres lie at 3 and 16. A corner
        // size of 0 or 1 gives radius 0, which puts the centres on the box's corners.
        const double rx = std::max(w - 1, 0.0) / 2, ry = std::max(h - 1, 0.0) / 2;
        const double left = double(b.left) + rx, right = double(b.right) - 1 - rx;
        const double top = double(b.top) + ry, bottom = double(b.bottom) - 1 - ry;
        const RasterBox reach = raster.strokeReach(pen().width);
        constexpr double quarter = std::numbers::pi / 2;
        std::vector<RasterPoint> figure;
        // The quarters follow one another counter-clockwise from the right end of the top right
        // corner. Their order matters: the straight sides are the joins from the end of one arc to
        // the start of the next, and the closing join is the right side.
        flattenEllipseArc(figure, {right, top}, rx, ry, 0, quarter, reach);
        flattenEllipseArc(figure, {left, top}, rx, ry, quarter, 2 * quarter, reach);
        flattenEllipseArc(figure, {left, bottom}, rx, ry, 2 * quarter, 3 * quarter, reach);
        flattenEllipseArc(figure, {right, bottom}, rx, ry, 3 * quarter, 4 * quarter, reach);
        closedFigure(raster, figure);
    });
}

void MemoryContext::arc(const DeviceRect& box, DevicePoint start, DevicePoint end) {
    const DeviceRect b = normalized(box);
    if (b.right == b.left || b.bottom == b.top)
        return;
    draw([&](Rasteriser& raster) {
        std::vector<RasterPoint> figure;
        // appendArc takes the box already put in order, since its radii would be negative
        // otherwise. The figure stays open, so neither chord nor radii are drawn.
        appendArc(figure, b, start, end, raster.strokeReach(pen().width));
        strokeWith(pen(), nearestColor(pen().color) == black, raster, figure, false);
    });
}

void MemoryContext::pie(const DeviceRect& box, DevicePoint start, DevicePoint end) {
    const DeviceRect b = normalized(box);
    if (b.right == b.left || b.bottom == b.top)
        return;
    draw([&](Rasteriser& raster) {
        // The centre comes first, so joining it to the arc's start and closing the figure from the
        // arc's end give the two radii, both for the fill and for the outline.
        std::vector<RasterPoint> figure{BoxEllipse(b).centre};
        appendArc(figure, b, start, end, raster.strokeReach(pen().width));
        closedFigure(raster, figure);
    });
}

// Paints with the brush it is given and leaves the selected pen and brush out of it. Unlike
// rectangle(), it hands the edges on without putting them in order.
void MemoryContext::fillRectangle(const DeviceRect& box, const BrushDescription& brush) {
    if (brush.style != BrushStyle::solid)
        return;
    draw([&](Rasteriser& raster) {
        raster.fillRectangle(box.left, box.top, box.right, box.bottom, nearestColor(brush.color) == black);
    });
}

void MemoryContext::fillPolygon(const DevicePoint* points, int count, const BrushDescription& brush) {
    if (points == nullptr || count < 2 || brush.style != BrushStyle::solid)
        return;
    draw([&](Rasteriser& raster) {
        // Points are taken as pixel edges here, without the half-pixel shift of closedFigure: the
        // square with corners 0 and 10 covers pixels 0 to 9, as fillRectangle would.
        Rasteriser::Path path(raster.fillReach());
        path.moveTo(pointOf(points[0]));
        for (int i = 1; i < count; ++i)
            path.lineTo(pointOf(points[i]));
        raster.fill(path, nearestColor(brush.color) == black);
    });
}

namespace {

// Fills the outline with its pen position at (x, y).
void fillOutline(Rasteriser& raster, const GlyphOutline& outline, double x, double y, bool black) {
    Rasteriser::Path path(raster.fillReach());
    // Outline coordinates are relative to the pen position, and their y grows downwards like the
    // bitmap's rows.
    const auto place = [&](const OutlinePoint& p) { return RasterPoint{x + p.x, y + p.y}; };
    for (const OutlineStep& step : outline) {
        switch (step.kind) {
        case OutlineStep::move:
            path.moveTo(place(step.points[0]));
            break;
        case OutlineStep::line:
            path.lineTo(place(step.points[0]));
            break;
        case OutlineStep::conic:
            path.quadraticTo(place(step.points[0]), place(step.points[1]));
            break;
        case OutlineStep::cubic:
            path.cubicTo(place(step.points[0]), place(step.points[1]), place(step.points[2]));
            break;
        }
    }
    raster.fill(path, black);
}

// Glyphs up to this many pixels across are kept as bitmaps.
constexpr double largestMask = 256;

} // namespace

// A text repeats few glyphs at few heights: each is filled once into a
// bitmap of its own, which is then copied to every place it is drawn at.
// The pen positions are whole pixels, so the copy holds the pixels the fill
// would paint there.
struct MemoryContext::GlyphMasks {
    // A mask is in one of three states: not filled, when nothing is to be drawn; filled with a
    // bitmap to copy; or filled without one, when the glyph is too large to keep.
    struct Mask {
        // Of the mask's top left pixel, from the pen position.
        int left = 0;
        int top = 0;
        // None for a glyph without ink; the outline is filled where it is
        // drawn when it has no mask.
        std::unique_ptr<Bitmap> bitmap;
        // The rows of the bitmap that hold ink: the others are its margin.
        int inkFirst = 0;
        int inkEnd = 0;
        bool filled = false;
    };
    struct Set {
        // Keeps the face, whose address is the key, while its masks are kept.
        std::shared_ptr<const FontFace> face;
        Mask masks[256];
        // Kept apart from Mask::filled so that a glyph without an outline is also remembered and
        // the face is not asked again at every space.
        bool known[256] = {};
    };

    Set& of(const Font& font) {
        // Underlining is not part of the key, since textOut draws the bar itself and the glyph
        // masks stay the same.
        const auto key = std::make_pair(&font.face(), font.description().height);
        if (last != nullptr && lastKey == key)
            return *last;
        // The sets are held by pointer, so `last` stays valid when later fonts add entries to the
        // map. Nothing removes a set: they live as long as the context.
        std::unique_ptr<Set>& set = sets[key];
        if (set == nullptr) {
            set = std::make_unique<Set>();
            set->face = font.sharedFace();
        }
        lastKey = key;
        last = set.get();
        return *last;
    }

    // Made at a glyph's first drawing; every later one only looks it up.
    static const Mask& mask(Set& set, unsigned char byte, int height, GlyphOutline& outline) {
        return set.known[byte] ? set.masks[byte] : make(set, byte, height, outline);
    }

    static const Mask& make(Set& set, unsigned char byte, int height, GlyphOutline& outline) {
        Mask& mask = set.masks[byte];
        set.known[byte] = true;
        if (!set.face->outline(byte, height, outline))
            return mask;
        mask.filled = true;
        double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
        for (const OutlineStep& step : outline) {
            // Control points are counted in as well. A curve stays within the hull of its control
            // points, so the box may be larger than the ink but not smaller.
            const int points = step.kind == OutlineStep::cubic ? 3 : step.kind == OutlineStep::conic ? 2 : 1;
            for (int i = 0; i < points; ++i) {
                x0 = std::min(x0, step.points[i].x);
                x1 = std::max(x1, step.points[i].x);
                y0 = std::min(y0, step.points[i].y);
                y1 = std::max(y1, step.points[i].y);
            }
        }
        // A pixel centre in the hull of the points lies in a pixel of the
        // hull's floor and ceiling; a pixel more on each side.
        if (!(x1 - x0 <= largestMask && y1 - y0 <= largestMask))
            return mask;
        // With points from 1.3 to 6.2, left is 0 and the width 8: pixels 1 to 6 can hold ink, and
        // 0 and 7 are the margin.
        mask.left = static_cast<int>(std::floor(x0)) - 1;
        mask.top = static_cast<int>(std::floor(y0)) - 1;
        const int width = static_cast<int>(std::ceil(x1)) + 1 - mask.left;
        const int rows = static_cast<int>(std::ceil(y1)) + 1 - mask.top;
        mask.bitmap = std::make_unique<Bitmap>(width, rows);
        Rasteriser raster(*mask.bitmap, nullptr);
        // The shift by whole pixels puts the pixel (left, top) from the pen position at the mask's
        // (0, 0), leaving fractions of a pixel as they were. The mask is filled in black whatever
        // the text colour; paintMask is given the ink when it is copied.
        fillOutline(raster, outline, -double(mask.left), -double(mask.top), true);
        // Black pixels are set bits, so a row without ink has only zero bytes.
        const auto blank = [&](int r) {
            const uint8_t* row = mask.bitmap->row(r);
            return std::all_of(row, row + mask.bitmap->rowBytes(), [](uint8_t b) { return b == 0; });
        };
        mask.inkFirst = 0;
        mask.inkEnd = mask.bitmap->height();
        // The top is trimmed first and bounds the second loop. A bitmap without any ink ends with
        // inkFirst and inkEnd both at its height, an empty range.
        while (mask.inkFirst < mask.inkEnd && blank(mask.inkFirst))
            ++mask.inkFirst;
        while (mask.inkEnd > mask.inkFirst && blank(mask.inkEnd - 1))
            --mask.inkEnd;
        return mask;
    }

    std::map<std::pair<const FontFace*, int>, std::unique_ptr<Set>> sets;
    std::pair<const FontFace*, int> lastKey;
    Set* last = nullptr;
};

void MemoryContext::textOut(DevicePoint at, const char* text, std::size_t length) {
    const Font* font = this->font();
    if (font == nullptr || text == nullptr || length == 0)
        return;
    draw([&](Rasteriser& raster) {
        const TextMetrics metrics = font->metrics();
        const int height = font->description().height;
        const long long x = at.x;
        // With top alignment at y 100 and an ascent of 12, the baseline is 112; otherwise y
        // already is the baseline. The sums are in long long, so text placed near the ends of int
        // does not wrap.
        const long long baseline = at.y + (textAlign() == TextAlign::top ? static_cast<long long>(metrics.ascent) : 0);
        const long long extent = font->textExtent(text, length);
        // The background goes down before the first glyph, over the full advance width, so it
        // cannot cover a glyph that reaches into its neighbour's cell.
        if (backgroundMode() == BackgroundMode::opaque)
            raster.fillRectangle(x, baseline - metrics.ascent, x + extent, baseline + metrics.descent,
                                 background_ == black);
        const bool ink = nearestColor(textColor()) == black;
        if (glyphs_ == nullptr)
            glyphs_ = std::make_unique<GlyphMasks>();
        GlyphMasks::Set& set = glyphs_->of(*font);
        GlyphOutline outline;
        long long penX = x;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned char byte = static_cast<unsigned char>(text[i]);
            const GlyphMasks::Mask& mask = GlyphMasks::mask(set, byte, height, outline);
            // The order of the tests matters: a glyph with nothing to draw ends here, one with a
            // mask is copied, and the outline is fetched again when there is no mask or paintMask
            // answers false. `outline` may hold another glyph by then, so it cannot be reused.
            if (mask.filled &&
                (mask.bitmap == nullptr || !raster.paintMask(*mask.bitmap, penX + mask.left, baseline + mask.top, ink, mask.inkFirst,
                                  mask.inkEnd)) &&
                font->face().outline(byte, height, outline))
                fillOutline(raster, outline, double(penX), double(baseline), ink);
            // The pen advances for glyphs without ink too, which is what makes a space take up
            // room.
            penX += font->advance(byte);
        }
        if (font->description().underline) {
            const UnderlineMetrics bar = font->face().underline(height);
            raster.fillRectangle(x, baseline + bar.position, x + extent, baseline + bar.position + bar.thickness, ink);
        }
    });
}

} // namespace platform
