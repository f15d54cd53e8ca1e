// `GrWDevice`, the drawing device on a device context (platform/
// DeviceContext.h): every drawing, font-metric and clipping operation of
// `GrDevice` becomes calls on the attached context, in integer device units.
//
// Two kinds of device use it. The bitmap, printer and metafile devices
// derive from it: each makes its own context, hands it over with `setDC`,
// calls `resetDrawingMode` and may then set `resolution`. A device with no
// context at all only measures: every metric call then measures on a
// screen context made for that call. It draws nothing, since there is
// nothing to draw on.
//
// Every drawing operation gets its pen from `makeWPen`, its device points
// from `toPointArray` and its font from `selectFont`, so a derived device
// that overrides one of them changes every operation using it. The point
// buffer behind `toPointArray` and the font cache behind `selectFont`
// are shared by all devices and outlive them.
//
// Coordinates that land beyond about a billion device units (2^30), or are
// not numbers, are taken as that bound or as 0: drawing data come from the
// repository, and sums of device coordinates must stay inside int.
#pragma once

#include "graphics/GrDevice.h"
#include "graphics/WPen.h"
#include "platform/DeviceContext.h"

class Brush;
class Color;
class FontSpec;
class FPoint;
class FRectangle;
class Pen;

namespace platform {
class Window;
}

class GrWDevice : public virtual GrDevice {
public:
    GrWDevice() = default;
    // Deletes the attached context.
    ~GrWDevice() override;

    // Hands `context` over to the device, which deletes it when it is
    // destroyed. A context attached before is neither deleted nor released:
    // whoever replaces one takes it back first.
    void setDC(platform::DeviceContext* context) { dc = context; }
    // Forgets the context without deleting it.
    void clearDC() { dc = nullptr; }
    void setWindow(platform::Window* w) { window = w; }
    void clearWindow() { window = nullptr; }

    // After attaching a context: resolution 1, and on the context the
    // copy-pen mix mode and no brush, so that outlines leave their inside
    // unpainted.
    void resetDrawingMode();
    // Device units per drawing unit: every size given to the context is a
    // size in drawing units times this, every metric a device measure
    // divided by it.
    float deviceScale() const { return zoom * resolution; }

    void drawArc(const FRectangle& bounds, float start, float sweep, const Pen& pen) override;
    void drawBezier(const CVList<FPoint>& points, const Pen& pen) override;
    void drawLine(const FPoint& from, const FPoint& to, const Pen& pen) override;
    void drawLines(const CVList<FPoint>& points, const Pen& pen) override;
    // In the pen's own colour, not the nearest the surface shows.
    void drawPoint(const FPoint& point, const Pen& pen) override;
    // Each a line one device unit long to the right.
    void drawPoints(const CVList<FPoint>& points, const Pen& pen) override;
    // Inside painted with the context's brush (none after resetDrawingMode).
    void drawRectangle(const FRectangle& rectangle, const Pen& pen) override;
    void drawSegments(const CVList<FLineSegment>& segments, const Pen& pen) override;
    // In the text colour exactly; the background box is filled with the
    // nearest colour the surface shows.
    void drawString(const FPoint& at, const SubString& text, const FontSpec& font, const Color& foreground,
                    const Color& background) override;
    void fillArc(const FRectangle& bounds, float start, float sweep, const Brush& brush) override;
    // By the winding rule, with no outline.
    void fillPolygon(const CVList<FPoint>& points, const Brush& brush) override;
    // Right column and bottom row stay unpainted.
    void fillRectangle(const FRectangle& rectangle, const Brush& brush) override;
    // Each element through `fillRectangle`.
    void fillRectangles(const CVList<FRectangle>& rectangles, const Brush& brush) override;

    // The metrics answer 0 when the device scale is 0 or less or is not a
    // number: there is no size to divide by.
    float fontHeight(const FontSpec& font) override;
    float fontAscentNoLeading(const FontSpec& font) override;
    float fontAscent(const FontSpec& font) override;
    float fontDescent(const FontSpec& font) override;
    float fontMaxDescent(const FontSpec& font) override;
    FontMetrics fontMetrics(const FontSpec& font) override;
    // A widest character above 1000 device units counts as 1.
    float maxCharWidth(const FontSpec& font) override;
    // From the first and the last character's a and c widths; 0 where the
    // context cannot tell, and for an empty text.
    float leftOverhang(const SubString& text, const FontSpec& font) override;
    float rightOverhang(const SubString& text, const FontSpec& font) override;
    float textWidth(const SubString& text, const FontSpec& font) override;
    // Drawing stays inside the rectangle, its right and bottom edges
    // included.
    void clip(const FRectangle& rectangle) override;
    void unclip() override;

    // The pen of an outline: `pen` in the nearest colour the surface shows,
    // `widthFactor` times as wide, at least 1 unit. Callers pass
    // `deviceScale`.
    virtual WPen makeWPen(const Pen& pen, float widthFactor);
    // The list in device points, in the shared buffer: valid until the next
    // call on any device. The buffer only grows, to exactly the longest
    // list so far.
    virtual const platform::DevicePoint* toPointArray(const CVList<FPoint>& points);
    // The font for `font` at the current scale: a character height of
    // round(deviceScale * size), at least 1. The fonts used last are kept
    // and answered again for an equal spec at the same height; the cache
    // owns them.
    virtual platform::Font* selectFont(const FontSpec& font);

    // With a 20 x 20 unit corner ellipse.
    void drawRoundedRectangle(const FRectangle& rectangle, const Pen& pen);
    // Scrolls the window by to - from, then repaints it; nothing without a
    // window or while held.
    void scrollBy(const FPoint& from, const FPoint& to);
    // Marks the rectangle of the window to be erased and repainted;
    // nothing without a window or while held.
    void invalidateRect(const FRectangle& rectangle);

    // The 24-bit value of a colour: red masked to 8 bits, green and blue
    // shifted over it unmasked, the whole cut to 24 bits. Names play no
    // part.
    static platform::ColorValue colorValue(const Color& color);
    // v within +-2^30; 0 for a value that is not a number.
    static double withinDeviceRange(double v);
    // How many points the shared buffer holds.
    static int pointBufferCapacity();

    // Device units per drawing unit at zoom 1. Printer devices set it.
    float resolution = 1;
    // The attached context, owned; null for a measuring device.
    platform::DeviceContext* dc = nullptr;
    // Not owned; nothing in the system sets one.
    platform::Window* window = nullptr;

protected:
    // A device coordinate as the context takes it.
    static int toDeviceUnits(double v) { return roundToDevice(withinDeviceRange(v)); }
    platform::DevicePoint toDevicePoint(const FPoint& p) const;
    // Each edge rounded on its own: the device width is not the rounded
    // width.
    platform::DeviceRect toDeviceRect(const FRectangle& r) const;

    // The outline (`fill` false, with the pen) or the filled sector (`fill`
    // true, with the brush and no outline) of the ellipse inscribed in
    // `bounds`, counter-clockwise from `start` over `sweep` radians.
    void drawArcOrSector(const FRectangle& bounds, float start, float sweep, const Pen& pen, const Brush& brush,
                         bool fill);

private:
    bool canDraw() const { return !isHeld() && dc != nullptr; }
    platform::BrushDescription solidBrush(const Color& color);
    template <class Draw> void withPen(const Pen& pen, Draw draw);
    template <class Query> float measure(const FontSpec& font, Query query);
};
