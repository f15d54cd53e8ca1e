// The device on a device context: conversion to device units, the shared
// point buffer and font cache, drawing, measuring and clipping.
#include "graphics/GrWDevice.h"

#include "foundation/SubString.h"
#include "graphics/Brush.h"
#include "graphics/FBezier.h"
#include "graphics/FLineSegment.h"
#include "graphics/FPoint.h"
#include "graphics/FRectangle.h"
#include "graphics/FontSpec.h"
#include "graphics/Pen.h"
#include "platform/Fonts.h"
#include "platform/ScreenContext.h"
#include "platform/Window.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

using platform::DevicePoint;
using platform::DeviceRect;

namespace {

// Shared by every device and never freed, like the devices' own users
// expect: a point list converted by one device is read before the next
// call on any device.
struct PointBuffer {
    // Owned here; toPointArray frees the array and allocates another when a list does not fit.
    DevicePoint* points = nullptr;
    // Points allocated, not points in use: after a list of 10 and then one of 4 it is still 10.
    int capacity = 0;
};

// The static holds only a pointer, so no destructor runs at program end and a device used late
// still finds its buffer.
PointBuffer& pointBuffer() {
    static PointBuffer* buffer = new PointBuffer;
    return *buffer;
}

// A drawing alternates between a few fonts (a class's name in bold, its
// compartments in the normal face), each at the zoom of the layout and of
// the preview; one font kept alone was made again at every alternation.
struct FontCache {
    // One made font under the key spec and height. The scale enters through the height, so one
    // spec drawn at two zooms normally takes two entries.
    struct Entry {
        FontSpec spec;
        int height = 0;
        // Owned by the entry. selectFont hands out the bare pointer, which ends when the entry is
        // made again.
        std::unique_ptr<platform::Font> font;
        // A face's reason never changes; asked once, when the font is made.
        bool standIn = false;
        // When last answered: the least recently used entry is made again
        // for a font not kept. A stamp, so that a hit moves no entry.
        unsigned long long used = 0;
    };
    // A ninth combination of spec and height pushes out the entry with the lowest stamp.
    static constexpr std::size_t capacity = 8;
    // Growing the vector moves the entries but not the fonts, which live on the heap, so pointers
    // already handed out stay valid.
    std::vector<Entry> entries;
    // A counter, not a time: raised by one whenever a font is answered, kept or newly made.
    unsigned long long clock = 0;
};

FontCache& fontCache() {
    static FontCache* cache = new FontCache;
    return *cache;
}

// Sums of device values, kept inside int.
int32_t clampToInt(long long v) {
    // The sum has to be made in 64 bits before it comes here: 3000000000 then becomes 2147483647
    // instead of wrapping round.
    return static_cast<int32_t>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// How far the first character reaches left of its cell and the last right
// of its cell, in device units; 0 where the context cannot tell.
struct Overhangs {
    long long left = 0;
    long long right = 0;
};

// Only a negative a or c width is an overhang, and its sign is turned: an a width of -2 gives left
// 2, one of 3 gives 0. The widths are asked only for the sides wanted. The font must already be
// selected in the context.
Overhangs overhangsOf(platform::DeviceContext& context, const SubString& text, bool left, bool right) {
    Overhangs result;
    // Without this the first and last character below would be read from an empty text.
    if (text.length() == 0)
        return result;
    platform::CharWidths widths;
    // Through unsigned char, since a character above 127 may be negative as a plain char and would
    // ask for the wrong code.
    if (left && context.charWidths(static_cast<unsigned char>(text.chars()[0]), widths) && widths.a < 0)
        result.left = -static_cast<long long>(widths.a);
    if (right && context.charWidths(static_cast<unsigned char>(text.chars()[text.length() - 1]), widths) &&
        widths.c < 0)
        result.right = -static_cast<long long>(widths.c);
    return result;
}

// The width a text occupies with its overhangs, and its left overhang.
struct TextBox {
    long long width = 0;
    long long leftOverhang = 0;
};

// Shared by drawString and textWidth, so the measured width is the width of the painted box. An
// extent of 40 with overhangs of 2 and 3 gives a width of 45 and a left overhang of 2.
TextBox textBoxOf(platform::DeviceContext& context, const SubString& text) {
    TextBox box;
    if (text.length() == 0)
        return box;
    int extent = 0;
    // A failed call counts as no extent; the overhangs are still added.
    if (!context.textExtent(text.chars(), text.length(), extent))
        extent = 0;
    const Overhangs overhangs = overhangsOf(context, text, true, true);
    box.width = extent + overhangs.left + overhangs.right;
    box.leftOverhang = overhangs.left;
    return box;
}

// On failure the result is replaced by a default one, so nothing the failed call may have written
// is used.
platform::TextMetrics metricsOf(platform::DeviceContext& context) {
    platform::TextMetrics metrics;
    if (!context.textMetrics(metrics))
        metrics = platform::TextMetrics();
    return metrics;
}

} // namespace

GrWDevice::~GrWDevice() {
    delete dc;
}

// The resolution is set back even without a context, so a device with its own resolution must set
// it after this call, not before.
void GrWDevice::resetDrawingMode() {
    resolution = 1;
    if (dc == nullptr)
        return;
    dc->setMixMode(platform::MixMode::copyPen);
    dc->selectBrush(platform::BrushDescription{platform::BrushStyle::none, 0});
}

// Red ends in the low byte, green in the next, blue in the third: red 255, green 128, blue 0 give
// 255 + 32768 = 33023.
platform::ColorValue GrWDevice::colorValue(const Color& color) {
    const uint32_t value = (static_cast<uint32_t>(color.red) & 0xff) | static_cast<uint32_t>(color.green) << 8 |
                           static_cast<uint32_t>(color.blue) << 16;
    return value & 0xffffff;
}

double GrWDevice::withinDeviceRange(double v) {
    constexpr double limit = 1 << 30;
    // Tested before the clamp: comparisons with a NaN are false, so clamp would hand it on
    // unchanged. Infinities need no test and end at the bound.
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -limit, limit);
}

int GrWDevice::pointBufferCapacity() {
    return pointBuffer().capacity;
}

// Rounding comes last, after zoom and resolution, so no rounding error is multiplied by the
// resolution.
DevicePoint GrWDevice::toDevicePoint(const FPoint& p) const {
    return DevicePoint{toDeviceUnits(deviceX(p.x) * resolution), toDeviceUnits(deviceY(p.y) * resolution)};
}

// Both corners go through the same conversion, so rectangles sharing an edge also share it in
// device units. At 1.4 device units per unit, edges at 1 and 2 become 1 and 3: a width of 2,
// though 1.4 alone rounds to 1.
DeviceRect GrWDevice::toDeviceRect(const FRectangle& r) const {
    const DevicePoint topLeft = toDevicePoint(r.origin);
    const DevicePoint bottomRight = toDevicePoint(FPoint(r.origin.x + r.width, r.origin.y + r.height));
    return DeviceRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Uses dc without a test; callers check canDraw first.
platform::BrushDescription GrWDevice::solidBrush(const Color& color) {
    return platform::BrushDescription{platform::BrushStyle::solid, dc->nearestColor(colorValue(color))};
}

// Selects the pen, runs the drawing and puts the earlier pen back, so one drawing leaves no pen
// behind for the next. Like solidBrush it needs an attached context. Any points from toPointArray
// must be converted before, and `draw` must not convert another list while it still reads them.
template <class Draw> void GrWDevice::withPen(const Pen& pen, Draw draw) {
    const WPen wpen = makeWPen(pen, deviceScale());
    const platform::PenDescription previous = dc->selectPen(wpen);
    draw(*dc);
    dc->selectPen(previous);
}

// Runs `query` (context -> device measure) with the font selected and puts
// the earlier font back; without a context, on a screen context attached
// for the call only.
template <class Query> float GrWDevice::measure(const FontSpec& font, Query query) {
    const float scale = deviceScale();
    // Written as a negation so that a NaN scale is caught too. The query is then not run at all,
    // which fontMetrics relies on.
    if (!(scale > 0) || !std::isfinite(scale))
        return 0;
    // Made only for a device without a context of its own.
    std::optional<platform::ScreenContext> screen;
    // Takes the temporary context off the device however the function is left, also by an
    // exception. Declared after `screen`, it is destroyed before it, so dc never points to a
    // destroyed screen context.
    struct Attachment {
        GrWDevice& device;
        bool temporary;
        ~Attachment() {
            if (temporary)
                device.dc = nullptr;
        }
    } attachment{*this, dc == nullptr};
    // Put into dc and not only into a local variable, so that an overridden selectFont that looks
    // at dc finds the context being measured on.
    if (attachment.temporary)
        dc = &screen.emplace();
    platform::DeviceContext& context = *dc;
    // The inner call is the device's own selectFont, which finds or makes the font; the outer one
    // selects it in the context. Putting the earlier font back afterwards matters because the
    // cache may later destroy this one.
    const platform::Font* previous = context.selectFont(selectFont(font));
    const double value = query(context);
    context.selectFont(previous);
    // Narrowed to float before the division; fontMetrics divides in the same way, so both give
    // equal results for equal device values.
    return static_cast<float>(value) / scale;
}

// The brush is only a filler: it is not read when `fill` is false.
void GrWDevice::drawArc(const FRectangle& bounds, float start, float sweep, const Pen& pen) {
    drawArcOrSector(bounds, start, sweep, pen, Brush(), false);
}

void GrWDevice::drawBezier(const CVList<FPoint>& points, const Pen& pen) {
    if (!canDraw())
        return;
    FBezier bezier(points, 5);
    // Converted before the pen is selected. The array lies in the shared buffer, so no other list
    // may be converted until polyBezier has read it.
    const DevicePoint* devicePoints = toPointArray(bezier.controlPoints);
    withPen(pen, [&](platform::DeviceContext& context) {
        // The count is that of the curve's control points, which are what was converted, not that
        // of the points passed in.
        context.polyBezier(devicePoints, bezier.controlPoints.count());
    });
}

void GrWDevice::drawLine(const FPoint& from, const FPoint& to, const Pen& pen) {
    if (!canDraw())
        return;
    withPen(pen, [&](platform::DeviceContext& context) {
        context.moveTo(toDevicePoint(from));
        context.lineTo(toDevicePoint(to));
    });
}

void GrWDevice::drawLines(const CVList<FPoint>& points, const Pen& pen) {
    if (!canDraw())
        return;
    const DevicePoint* devicePoints = toPointArray(points);
    withPen(pen, [&](platform::DeviceContext& context) { context.polyline(devicePoints, points.count()); });
}

void GrWDevice::drawPoint(const FPoint& point, const Pen& pen) {
    if (!canDraw())
        return;
    dc->setPixel(toDevicePoint(point), colorValue(pen.color));
}

void GrWDevice::drawPoints(const CVList<FPoint>& points, const Pen& pen) {
    if (!canDraw())
        return;
    const DevicePoint* devicePoints = toPointArray(points);
    withPen(pen, [&](platform::DeviceContext& context) {
        for (int i = 0; i < points.count(); ++i) {
            const DevicePoint p = devicePoints[i];
            context.moveTo(p);
            // The sum cannot overflow, since toDevicePoint keeps x within 2^30.
            context.lineTo(DevicePoint{p.x + 1, p.y});
        }
    });
}

void GrWDevice::drawRectangle(const FRectangle& rectangle, const Pen& pen) {
    if (!canDraw())
        return;
    withPen(pen, [&](platform::DeviceContext& context) { context.rectangle(toDeviceRect(rectangle)); });
}

void GrWDevice::drawSegments(const CVList<FLineSegment>& segments, const Pen& pen) {
    if (!canDraw())
        return;
    // One pen serves the whole list. The ends are converted one at a time, so the shared point
    // buffer is not touched.
    withPen(pen, [&](platform::DeviceContext& context) {
        for (int i = 0; i < segments.count(); ++i) {
            context.moveTo(toDevicePoint(segments[i]->start));
            context.lineTo(toDevicePoint(segments[i]->end));
        }
    });
}

void GrWDevice::drawString(const FPoint& at, const SubString& text, const FontSpec& font, const Color& foreground,
                           const Color& background) {
    if (!canDraw())
        return;
    platform::DeviceContext& context = *dc;
    // The font has to be selected before anything is measured: the metrics and the text box below
    // are those of the selected font.
    const platform::Font* previousFont = context.selectFont(selectFont(font));
    context.setTextAlign(platform::TextAlign::baseline);
    // The box is painted separately below, so the text must not bring a background of its own,
    // which could cover the leading that stays unpainted.
    const platform::BackgroundMode previousMode = context.setBackgroundMode(platform::BackgroundMode::transparent);
    context.setTextColor(colorValue(foreground));
    const DevicePoint baseline = toDevicePoint(at);
    // With the baseline at 100, ascent 12, internal leading 3 and descent 4, the box runs from 100
    // - 12 + 3 = 91 to 104.
    const platform::TextMetrics metrics = metricsOf(context);
    const TextBox box = textBoxOf(context, text);
    // The leading above the characters stays unpainted.
    const DeviceRect filled{baseline.x, clampToInt(static_cast<long long>(baseline.y) - metrics.ascent +
                                                   metrics.internalLeading),
                            clampToInt(baseline.x + box.width), clampToInt(static_cast<long long>(baseline.y) +
                                                                           metrics.descent)};
    // Before the text, or the box would cover the characters.
    context.fillRectangle(filled, solidBrush(background));
    // Moved right by the left overhang so that the first character's ink starts at the box edge:
    // at x 50 with an overhang of 2 the text goes to 52 and its ink reaches back to 50.
    context.textOut(DevicePoint{clampToInt(baseline.x + box.leftOverhang), baseline.y}, text.chars(), text.length());
    // Only mode and font are put back. Alignment and text colour stay as set here; drawString sets
    // them anew at each call.
    context.setBackgroundMode(previousMode);
    context.selectFont(previousFont);
}

void GrWDevice::fillArc(const FRectangle& bounds, float start, float sweep, const Brush& brush) {
    drawArcOrSector(bounds, start, sweep, Pen(), brush, true);
}

void GrWDevice::fillPolygon(const CVList<FPoint>& points, const Brush& brush) {
    if (!canDraw())
        return;
    const DevicePoint* devicePoints = toPointArray(points);
    dc->fillPolygon(devicePoints, points.count(), solidBrush(brush.color));
}

void GrWDevice::fillRectangle(const FRectangle& rectangle, const Brush& brush) {
    if (!canDraw())
        return;
    dc->fillRectangle(toDeviceRect(rectangle), solidBrush(brush.color));
}

void GrWDevice::fillRectangles(const CVList<FRectangle>& rectangles, const Brush& brush) {
    for (int i = 0; i < rectangles.count(); ++i)
        fillRectangle(*rectangles[i], brush);
}

// This and the three getters below fetch the whole set for one value. A caller needing several
// saves font selections by calling fontMetrics once.
float GrWDevice::fontHeight(const FontSpec& font) {
    return fontMetrics(font).height;
}

float GrWDevice::fontAscentNoLeading(const FontSpec& font) {
    return fontMetrics(font).ascentNoLeading;
}

float GrWDevice::fontAscent(const FontSpec& font) {
    return fontMetrics(font).ascent;
}

float GrWDevice::fontDescent(const FontSpec& font) {
    return fontMetrics(font).descent;
}

float GrWDevice::fontMaxDescent(const FontSpec& font) {
    return fontDescent(font);
}

// Uses measure only for its font selection and temporary context. The metrics leave through the
// captured `m`, and the value returned to measure is ignored.
GrDevice::FontMetrics GrWDevice::fontMetrics(const FontSpec& font) {
    platform::TextMetrics m;
    // Stays false when measure refuses the scale. The default metrics are then returned and the
    // division by that scale is not reached.
    bool measured = false;
    const float scale = deviceScale();
    measure(font, [&](platform::DeviceContext& context) {
        m = metricsOf(context);
        measured = true;
        return 0.0;
    });
    FontMetrics metrics;
    if (!measured)
        return metrics;
    // Divided as `measure` divides what it measures.
    const auto inUnits = [scale](double v) { return static_cast<float>(v) / scale; };
    // With ascent 12, descent 4, internal leading 3 and scale 2: height 13 / 2 = 6.5, ascent
    // without leading 4.5, ascent 6, descent 2.
    metrics.height = inUnits(static_cast<double>(m.ascent) + m.descent - m.internalLeading);
    metrics.ascentNoLeading = inUnits(static_cast<double>(m.ascent) - m.internalLeading);
    metrics.ascent = inUnits(double(m.ascent));
    metrics.descent = metrics.maxDescent = inUnits(double(m.descent));
    return metrics;
}

float GrWDevice::maxCharWidth(const FontSpec& font) {
    return measure(font, [](platform::DeviceContext& context) {
        const int widest = metricsOf(context).maxCharWidth;
        // The limit is compared in device units, before the division by the scale: 1000 is still
        // taken as it is, 1001 becomes 1.
        return widest > 1000 ? 1.0 : double(widest);
    });
}

float GrWDevice::leftOverhang(const SubString& text, const FontSpec& font) {
    return measure(font, [&](platform::DeviceContext& context) {
        return double(overhangsOf(context, text, true, false).left);
    });
}

float GrWDevice::rightOverhang(const SubString& text, const FontSpec& font) {
    return measure(font, [&](platform::DeviceContext& context) {
        return double(overhangsOf(context, text, false, true).right);
    });
}

float GrWDevice::textWidth(const SubString& text, const FontSpec& font) {
    return measure(font, [&](platform::DeviceContext& context) { return double(textBoxOf(context, text).width); });
}

void GrWDevice::clip(const FRectangle& rectangle) {
    if (dc == nullptr)
        return;
    DeviceRect region = toDeviceRect(rectangle);
    // The context's clip region leaves out its right column and bottom row, so each is moved out
    // by one to keep the rectangle's own edges visible.
    ++region.right;
    ++region.bottom;
    dc->setClipRectangle(region);
}

void GrWDevice::unclip() {
    if (dc != nullptr)
        dc->clearClip();
}

// Only the three colour channels are replaced in the copy; the other properties stay those of
// `pen`. Without a context there is no surface to ask and the colour stays as given.
WPen GrWDevice::makeWPen(const Pen& pen, float widthFactor) {
    Pen shown = pen;
    if (dc != nullptr) {
        const platform::ColorValue nearest = dc->nearestColor(colorValue(pen.color));
        shown.color.red = platform::redOf(nearest);
        shown.color.green = platform::greenOf(nearest);
        shown.color.blue = platform::blueOf(nearest);
    }
    return WPen(shown, widthFactor, 1);
}

// For an empty list nothing is written, and the pointer may be null if no list came before;
// callers pass the count 0 along with it.
const DevicePoint* GrWDevice::toPointArray(const CVList<FPoint>& points) {
    PointBuffer& buffer = pointBuffer();
    const int count = points.count();
    // The old points need not be copied over, since the loop below writes the whole list again.
    if (count > buffer.capacity) {
        delete[] buffer.points;
        buffer.points = new DevicePoint[count];
        buffer.capacity = count;
    }
    for (int i = 0; i < count; ++i)
        buffer.points[i] = toDevicePoint(*points[i]);
    return buffer.points;
}

platform::Font* GrWDevice::selectFont(const FontSpec& font) {
    // In single precision, as the sizes always were.
    const float size = deviceScale() * static_cast<float>(font.size);
    // Scale 1.5 and size 10 give 15. Scale 0.02 gives 0.2, which rounds to 0 and is raised to 1.
    const int height = std::max(toDeviceUnits(size), 1);
    FontCache& cache = fontCache();
    std::vector<FontCache::Entry>& entries = cache.entries;
    auto found = std::find_if(entries.begin(), entries.end(), [&](const FontCache::Entry& entry) {
        return entry.height == height && entry.spec == font;
    });
    // A stand-in face is asked for again: its files may open now, and a
    // print that measures with it must see that it does.
    if (found != entries.end() && found->font->engineSerial() == platform::fontEngineSerial() &&
        !found->standIn) {
        found->used = ++cache.clock;
        return found->font.get();
    }
    // An entry that was found but is out of date keeps its slot, so one key never fills two. Only
    // an unknown key takes a new slot or, when all are taken, the one answered longest ago.
    if (found == entries.end()) {
        if (entries.size() < FontCache::capacity) {
            entries.emplace_back();
            found = entries.end() - 1;
        } else {
            found = std::min_element(entries.begin(), entries.end(),
                                     [](const FontCache::Entry& a, const FontCache::Entry& b) { return a.used < b.used; });
        }
    }
    // The old font goes before the new one is made; a pointer to it from an earlier call is dead
    // from here on.
    found->font.reset();
    FontCache::Entry& entry = *found;
    entry.used = ++cache.clock;
    entry.height = height;
    entry.spec = font;
    // Style 1 is bold, 2 italic, 3 both; other values give the plain face.
    const bool bold = font.style == 1 || font.style == 3;
    const bool italic = font.style == 2 || font.style == 3;
    entry.font = std::make_unique<platform::Font>(platform::FontDescription{
        height, bold ? 700 : 400, italic, font.underline != 0, std::string(font.family.chars(), font.family.length())});
    entry.standIn = !entry.font->face().standInReason().empty();
    return entry.font.get();
}

void GrWDevice::drawRoundedRectangle(const FRectangle& rectangle, const Pen& pen) {
    if (!canDraw())
        return;
    // The corner size goes to the context without the device scale, unlike the rectangle.
    withPen(pen, [&](platform::DeviceContext& context) { context.roundRectangle(toDeviceRect(rectangle), 20, 20); });
}

void GrWDevice::scrollBy(const FPoint& from, const FPoint& to) {
    if (isHeld() || window == nullptr)
        return;
    const double scale = deviceScale();
    // The difference is scaled directly instead of converting two points, so it is rounded once
    // and the picture's origin plays no part.
    window->scroll(toDeviceUnits((to.x - from.x) * scale), toDeviceUnits((to.y - from.y) * scale));
    window->update();
}

void GrWDevice::invalidateRect(const FRectangle& rectangle) {
    if (isHeld() || window == nullptr)
        return;
    window->invalidate(toDeviceRect(rectangle), true);
}

// Turns the angles into two points on the ellipse and hands them with the box to the context,
// which draws from the first to the second. Outline and sector share this geometry and differ only
// in the call made and in the pen and brush selected.
void GrWDevice::drawArcOrSector(const FRectangle& bounds, float start, float sweep, const Pen& pen,
                                const Brush& brush, bool fill) {
    if (!canDraw())
        return;
    // Unrounded until the context takes them, in double.
    const double left = deviceX(bounds.x()) * resolution;
    const double top = deviceY(bounds.y()) * resolution;
    const double scale = deviceScale();
    const double width = bounds.width * scale;
    const double height = bounds.height * scale;
    const double rx = width / 2;
    const double ry = height / 2;
    // After the swap below, b is not less than a: start pi/2 with sweep -pi/2 becomes a = 0 and b
    // = pi/2.
    double a = start;
    double b = static_cast<double>(start) + sweep;
    // The same points as the clockwise sweep from start.
    if (sweep < 0)
        std::swap(a, b);
    // Device y grows downward, hence 1 minus the sine. In a box of 100 by 60 at the origin, angle
    // 0 gives (100, 30) and pi/2 gives (50, 0).
    const auto radial = [&](double angle) {
        return DevicePoint{toDeviceUnits(left + (std::cos(angle) + 1) * rx),
                           toDeviceUnits(top + (1 - std::sin(angle)) * ry)};
    };
    const DevicePoint from = radial(a);
    const DevicePoint to = radial(b);
    const DeviceRect box{toDeviceUnits(left), toDeviceUnits(top), toDeviceUnits(left + width),
                         toDeviceUnits(top + height)};
    // A whole turn goes as two halves through the left of the box, so that
    // no surface has to read equal end points as the whole ellipse.
    const double turnError = b - 2 * std::numbers::pi - a;
    const bool fullTurn = turnError > -0.000001 && turnError < 0.000001;
    const auto figure = [&](platform::DeviceContext& context) {
        const auto call = [&](DevicePoint p, DevicePoint q) {
            if (fill)
                context.pie(box, p, q);
            else
                context.arc(box, p, q);
        };
        if (fullTurn) {
            // For start 0 in the 100 by 60 box, from is (100, 30) and split (0, 30). The second
            // call ends where the first began, which closes the figure.
            const DevicePoint split{box.left, from.y};
            call(from, split);
            call(split, from);
        } else {
            call(from, to);
        }
    };
    if (fill) {
        // Without a null pen the context would outline the sector with whatever pen is selected.
        // Pen and brush are both put back afterwards.
        const platform::PenDescription previousPen =
            dc->selectPen(platform::PenDescription{platform::PenStyle::null, 1, 0});
        const platform::BrushDescription previousBrush = dc->selectBrush(solidBrush(brush.color));
        figure(*dc);
        dc->selectBrush(previousBrush);
        dc->selectPen(previousPen);
    } else {
        withPen(pen, figure);
    }
}
