// `GrDevice`, the abstract surface graphic objects draw on: the mapping
// parameters every device shares (size, origin, zoom), a hold count, and
// the drawing, font-metric and clipping operations each device implements.
// The printing and preview roles (`PrintDevice`, `PreviewDevice`) derive
// from it virtually, so a device that plays both holds one `GrDevice` part.
//
// A drawing point (x, y) lies at (x * zoom - originX, y * zoom - originY) on
// the device, from its top-left corner with y downward. Arc angles are
// radians counter-clockwise as seen on the output (pi/2 is the top of the
// ellipse); a negative sweep runs clockwise. Lengths the metric operations
// answer are in drawing units.
//
// While the device is held, every drawing operation (`drawArc` to
// `fillRectangles`) does nothing; the metric and clipping operations work
// regardless. Each device tests `isHeld` at the top of its drawing
// operations.
#pragma once

#include "foundation/CVList.h"

#include <algorithm>
#include <climits>
#include <cmath>

class Brush;
class Color;
class FLineSegment;
class FPoint;
class FRectangle;
class FontSpec;
class Pen;
class SubString;

class GrDevice {
public:
    GrDevice() = default;
    GrDevice(const GrDevice&) = delete;
    GrDevice& operator=(const GrDevice&) = delete;

    // The table below is in the order devices have always laid it out.
    virtual ~GrDevice() = default;
    virtual void setFactors(float x, float y);
    virtual void setSize(float width, float height);
    virtual void setOriginX(float x);
    virtual void setOriginY(float y);
    virtual void setZoom(float zoom);
    // Holds nest; a release without a hold leaves the count at 0.
    virtual void hold();
    virtual void release();

    virtual void drawArc(const FRectangle& bounds, float start, float sweep, const Pen& pen) = 0;
    // Through the points of an `FBezier` of 5 steps made from `points`.
    virtual void drawBezier(const CVList<FPoint>& points, const Pen& pen) = 0;
    virtual void drawLine(const FPoint& from, const FPoint& to, const Pen& pen) = 0;
    // An open polyline.
    virtual void drawLines(const CVList<FPoint>& points, const Pen& pen) = 0;
    // In the pen's colour.
    virtual void drawPoint(const FPoint& point, const Pen& pen) = 0;
    virtual void drawPoints(const CVList<FPoint>& points, const Pen& pen) = 0;
    virtual void drawRectangle(const FRectangle& rectangle, const Pen& pen) = 0;
    virtual void drawSegments(const CVList<FLineSegment>& segments, const Pen& pen) = 0;
    // `at` is the left end of the baseline. The text's box (from
    // fontAscentNoLeading above the baseline to fontDescent below it,
    // textWidth wide) is filled with the background first; an underlined
    // font draws the text underlined.
    virtual void drawString(const FPoint& at, const SubString& text, const FontSpec& font, const Color& foreground,
                            const Color& background) = 0;
    // The filled sector (pie).
    virtual void fillArc(const FRectangle& bounds, float start, float sweep, const Brush& brush) = 0;
    virtual void fillPolygon(const CVList<FPoint>& points, const Brush& brush) = 0;
    virtual void fillRectangle(const FRectangle& rectangle, const Brush& brush) = 0;
    virtual void fillRectangles(const CVList<FRectangle>& rectangles, const Brush& brush) = 0;

    // Ascent without leading plus descent.
    virtual float fontHeight(const FontSpec& font) = 0;
    virtual float fontAscentNoLeading(const FontSpec& font) = 0;
    virtual float fontAscent(const FontSpec& font) = 0;
    virtual float fontDescent(const FontSpec& font) = 0;
    // How far a text line may reach below its baseline.
    virtual float fontMaxDescent(const FontSpec& font) = 0;
    // The five metrics above, each as its own call answers it. A text asks
    // for them together at every layout and drawing; a device answers them
    // from one look-up of the font.
    struct FontMetrics {
        float height = 0;
        float ascentNoLeading = 0;
        float ascent = 0;
        float descent = 0;
        float maxDescent = 0;
    };
    virtual FontMetrics fontMetrics(const FontSpec& font);
    virtual float maxCharWidth(const FontSpec& font) = 0;
    // How far the first character reaches left of its cell, and the last
    // right of its cell.
    virtual float leftOverhang(const SubString& text, const FontSpec& font);
    virtual float rightOverhang(const SubString& text, const FontSpec& font);
    // Overhangs included.
    virtual float textWidth(const SubString& text, const FontSpec& font) = 0;
    // Restricts all drawing to the rectangle, until `unclip`.
    virtual void clip(const FRectangle& rectangle) = 0;
    virtual void unclip() = 0;

    bool isHeld() const { return holdCount > 0; }

    // A drawing coordinate on the device, before any resolution of its own.
    double deviceX(float x) const { return static_cast<double>(x) * zoom - originX; }
    double deviceY(float y) const { return static_cast<double>(y) * zoom - originY; }

    // The integer a device coordinate lands on: 0.5 added to a value of 0 or
    // more, 0.4999 taken from a negative one, then truncated toward zero
    // (so -0.5 lands on 0). Values beyond the int range land on its bounds.
    // Inline: every coordinate and size a device takes goes through it.
    static int roundToDevice(double v) {
        // Far-off coordinates (those of FPoint::noPoint) must not overflow the
        // conversion.
        if (std::isnan(v))
            return 0;
        const double rounded = std::trunc(v >= 0 ? v + 0.5 : v - 0.4999);
        return static_cast<int>(std::clamp<double>(rounded, INT_MIN, INT_MAX));
    }

    // Stored by setFactors and read by nothing.
    float factorX = 1;
    float factorY = 1;
    // The drawing area in device units (points on print devices).
    float width = 1;
    float height = 1;
    // Subtracted after zooming, in device units.
    float originX = 0;
    float originY = 0;
    // Drawing units to device units.
    float zoom = 1;
    int holdCount = 0;
};
