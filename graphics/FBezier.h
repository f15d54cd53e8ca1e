// `FBezier`, the smooth curve through a list of points (a quadratic B-spline)
// as cubic Bezier segments. It borrows the caller's point list and owns the
// two lists it computes and every point in them; it is built, read and
// destroyed within one drawing call, so it cannot be copied.
#pragma once

#include "foundation/CVList.h"
#include "graphics/FPoint.h"

class FBezier {
public:
    // Computes both lists from `points` with `steps` samples per segment.
    FBezier(const CVList<FPoint>& points, int steps);
    FBezier(const FBezier&) = delete;
    FBezier& operator=(const FBezier&) = delete;
    ~FBezier();

    int steps;
    // The start point, then `steps` points along each segment (the end
    // point alone where no segment was made).
    CVList<FPoint> sampledPoints;
    // The start point, then per segment its two control points and its end:
    // what a poly-Bezier primitive or PostScript "curveto" takes.
    CVList<FPoint> controlPoints;
    const CVList<FPoint>& points;

private:
    // Fills both lists from the borrowed points. Points that are the same
    // object at two neighbouring positions (not merely equal) cut the curve
    // there: no segment is made for them.
    void compute();
    void addSegment(const FPoint& start, const FPoint& control1, const FPoint& control2, const FPoint& end);
};
