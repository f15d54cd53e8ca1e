// The scanline rasteriser behind the memory context: it paints figures in
// one colour (black or white) on a one-bit bitmap, inside a clip box.
//
// Two coordinate spaces meet here. Fills work on pixel edges: the pixel
// (x, y) is the square from (x, y) to (x + 1, y + 1) and is painted when its
// centre lies inside the figure, taking the figure's top and left edges in
// and leaving its bottom and right edges out. Strokes work on pixel
// centres: the point (x, y) is the pixel (x, y) itself, as the thin lines
// of a device context count them.
//
// Everything is clipped before it is scanned: curves are flattened only
// where they come near the clip box, dash patterns are worked out from the
// part of a segment that can be seen, and rows and spans are cut to the box.
// So the work of a figure is bounded by the size of the bitmap and the
// number of points it is given, whatever its coordinates.
#pragma once

#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

struct RasterPoint {
    double x = 0;
    double y = 0;
};

// A closed range of coordinates on both axes.
struct RasterBox {
    double left = 0;
    double top = 0;
    double right = -1;
    double bottom = -1;

    bool isEmpty() const { return !(left <= right && top <= bottom); }
    // Whether the box around the points meets this one, edges included.
    bool meetsHullOf(const RasterPoint* points, int count) const;
    RasterBox grownBy(double margin) const { return {left - margin, top - margin, right + margin, bottom + margin}; }
};

// How a stroke looks. Widths of 1 and below are one pixel wide.
struct StrokeStyle {
    int width = 0;
    bool dashed = false;
    bool black = true;
};

class Rasteriser {
public:
    // Drawing stays inside the bitmap and, when `clip` is not null, inside
    // it (right column and bottom row excluded).
    Rasteriser(Bitmap& bitmap, const DeviceRect* clip);

    bool isEmpty() const { return right_ <= left_ || bottom_ <= top_; }
    // The visible pixels, in pixel-centre coordinates.
    RasterBox visibleBox() const {
        return {double(left_), double(top_), double(right_) - 1, double(bottom_) - 1};
    }

    void setPixel(int64_t x, int64_t y, bool black);
    // x in [left, right), y in [top, bottom).
    void fillRectangle(int64_t left, int64_t top, int64_t right, int64_t bottom, bool black);

    // Paints the black pixels of `mask` with its top left pixel at (x, y);
    // false, painting nothing, unless it lies wholly inside the visible
    // pixels. Only its rows firstRow <= r < endRow are read: the caller
    // knows the others blank.
    // Inline: a text paints one mask a character.
    bool paintMask(const Bitmap& mask, int64_t x, int64_t y, bool black, int firstRow, int endRow) {
        if (x < left_ || y < top_ || x + mask.width() > right_ || y + mask.height() > bottom_)
            return false;
        const int first = std::max(firstRow, 0);
        const int end = std::min(endRow, mask.height());
        if (first < end)
            bitmap_.paintBits(static_cast<int>(y) + first, static_cast<int>(x), mask.row(first), mask.rowBytes(),
                              mask.rowBytes(), end - first, black);
        return true;
    }

    // One figure, in pixel-centre coordinates. Thin pens step from point to
    // point by Bresenham's rule, leaving the last point of an open figure
    // unpainted; wider pens paint a band of their width with round caps and
    // joins. Dashes and gaps are three widths long, the pattern starting
    // with a dash at the figure's first point and running on through its
    // corners.
    void stroke(const std::vector<RasterPoint>& figure, bool closed, const StrokeStyle& style);
    // Where a stroke of this width can still reach the visible pixels:
    // curves beyond it may be flattened to chords.
    RasterBox strokeReach(int width) const;

    // Contours on pixel edges, filled by the non-zero winding rule.
    class Path {
    public:
        // Curves are flattened to within a quarter pixel where they come
        // near `reach`, and to their chords elsewhere, which leaves the
        // winding inside it unchanged.
        explicit Path(const RasterBox& reach) : reach_(reach) {}

        void moveTo(RasterPoint to);
        void lineTo(RasterPoint to);
        void quadraticTo(RasterPoint control, RasterPoint to);
        void cubicTo(RasterPoint control1, RasterPoint control2, RasterPoint to);
        // Closes the open contour; moveTo and fill close it too.
        void close();

    private:
        friend class Rasteriser;
        struct Edge {
            double x0, y0, x1, y1;
            int direction;
        };
        void addEdge(RasterPoint from, RasterPoint to);

        RasterBox reach_;
        std::vector<Edge> edges_;
        // The points of the curve being added.
        std::vector<RasterPoint> flattened_;
        RasterPoint start_;
        RasterPoint current_;
        bool open_ = false;
    };
    // Where a fill can still change the visible pixels, on pixel edges.
    RasterBox fillReach() const;
    void fill(Path& path, bool black);

private:
    void thinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t& phase, const StrokeStyle& style);
    // The undashed steps first to last of a thin line, whose first lands
    // on minor coordinate v with the given remainder.
    void runs(bool xMajor, int64_t u0, int64_t su, int64_t v, int64_t sv, int64_t first, int64_t last, int64_t major,
              int64_t minor, int64_t remainder, bool black);
    void wideSegment(RasterPoint from, RasterPoint to, double width, bool black);
    void disc(RasterPoint centre, double radius, bool black);
    void convex(const RasterPoint* points, int count, bool black);
    void span(int64_t y, double fromX, double toX, bool black);

    Bitmap& bitmap_;
    int left_;
    int top_;
    int right_;
    int bottom_;
};

// Appends the points of a flattened curve after its start point, to
// within a quarter pixel where the curve comes near `reach` and as chords
// elsewhere.
void flattenCubic(std::vector<RasterPoint>& points, RasterPoint p0, RasterPoint p1, RasterPoint p2, RasterPoint p3,
                  const RasterBox& reach);
// The ellipse (cx + rx cos t, cy - ry sin t), t running from t0 up to t1;
// the points at t0 and t1 included, and those at every quarter turn
// between them (the ellipse's extremes).
void flattenEllipseArc(std::vector<RasterPoint>& points, RasterPoint centre, double rx, double ry, double t0,
                       double t1, const RasterBox& reach);

} // namespace platform
