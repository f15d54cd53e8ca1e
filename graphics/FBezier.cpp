// The B-spline to Bezier conversion. The weights are the decimal constants
// the curves have always been drawn with (0.167 and 0.333, not exact sixths
// and thirds), so that output stays as it was.
#include "graphics/FBezier.h"

namespace {

// w1 a + w2 b, in double.
FPoint blend(double w1, const FPoint& a, double w2, const FPoint& b) {
    // Each pair of weights used here adds up to 1, so blending two equal points gives that point
    // back, apart from rounding.
    return FPoint(static_cast<float>(w1 * a.x + w2 * b.x), static_cast<float>(w1 * a.y + w2 * b.y));
}

FPoint mid(const FPoint& a, const FPoint& b) {
    return blend(0.5, a, 0.5, b);
}

} // namespace

// The list is held by reference and must outlive this object. compute() runs in the body, when
// both result lists exist.
FBezier::FBezier(const CVList<FPoint>& points, int steps) : steps(steps), points(points) {
    compute();
}

FBezier::~FBezier() {
    sampledPoints.deleteAll();
    controlPoints.deleteAll();
}

void FBezier::compute() {
    sampledPoints.deleteAll();
    const int n = points.count();
    // Below two points there is no segment; the closed-list rule would
    // read before the list's start.
    if (n < 2) {
        if (n == 1)
            sampledPoints.append(new FPoint(*points[0]));
        return;
    }
    const FPoint& first = *points[0];
    const FPoint& last = *points[n - 1];
    // Closed means equal coordinates at both ends, whether or not they are the same object.
    const bool closed = last.x == first.x && last.y == first.y;
    if (closed) {
        // A closed curve has no end point to start from, so it starts halfway along its last leg
        // and first rounds the shared point. The loop's last segment ends at that same midpoint,
        // which closes the curve.
        const FPoint start = mid(*points[n - 2], first);
        sampledPoints.append(new FPoint(start));
        addSegment(start, blend(0.167, *points[n - 2], 0.833, first), blend(0.833, first, 0.167, *points[1]),
                   mid(first, *points[1]));
    } else {
        sampledPoints.append(new FPoint(first));
    }
    for (int i = 1; i <= n - 2; ++i) {
        const FPoint& before = *points[i - 1];
        const FPoint& here = *points[i];
        const FPoint& after = *points[i + 1];
        FPoint start, control1, control2, end;
        // An open curve starts at its first point itself, and below it ends at its last. With
        // three points both cases apply to the one segment: (0,0), (30,0), (30,30) give the
        // controls (20.01,0) and (30,9.99).
        if (i == 1 && !closed) {
            start = before;
            control1 = blend(0.333, before, 0.667, here);
        } else {
            start = mid(before, here);
            control1 = blend(0.167, before, 0.833, here);
        }
        if (i == n - 2 && !closed) {
            control2 = blend(0.667, here, 0.333, after);
            end = after;
        } else {
            control2 = blend(0.833, here, 0.167, after);
            end = mid(here, after);
        }
        // This compares the pointers in the list, not the coordinates. The end is sampled even at
        // a cut, because the next segment starts there and does not sample its own start.
        if (points[i - 1] != points[i] && points[i] != points[i + 1])
            addSegment(start, control1, control2, end);
        else
            sampledPoints.append(new FPoint(end));
    }
}

void FBezier::addSegment(const FPoint& start, const FPoint& control1, const FPoint& control2, const FPoint& end) {
    // Later segments start where the one before ended, so only the first start is stored.
    if (controlPoints.count() == 0)
        controlPoints.append(new FPoint(start));
    controlPoints.append(new FPoint(control1));
    controlPoints.append(new FPoint(control2));
    controlPoints.append(new FPoint(end));
    // Counting starts at 1 because the start is already in the list. The last step has t = 1,
    // where the other three weights are 0 and the sample is the end itself.
    for (int k = 1; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        sampledPoints.append(new FPoint(static_cast<float>(a * start.x + b * control1.x + c * control2.x + d * end.x),
                                        static_cast<float>(a * start.y + b * control1.y + c * control2.y + d * end.y)));
    }
}
