// Lines: evaluation, membership, distances, intersection, projection and
// walking along a line. Intermediate values are doubles.
#include "graphics/FLine.h"

#include "graphics/FLineSegment.h"
#include "graphics/GeometryTolerance.h"

#include <cmath>

// Answers queries about an infinite line held as a point and a direction of any length. Vertical
// lines are split off before dy / dx is formed, which would otherwise divide by zero or nearly so.
// yAt carries much of the rest: xAt, contains and intersection evaluate through it, projection
// builds on intersection, and distanceTo on projection. Two equal points give the direction (0,
// 0), which counts as both vertical and horizontal.
FLine::FLine(const FPoint& from, const FPoint& to) : point(from), dx(to.x - from.x), dy(to.y - from.y) {}

FLine::FLine(const FLineSegment& segment) : FLine(segment.start, segment.end) {}

bool FLine::isVertical() const {
    return isNearZero(dx);
}

bool FLine::isHorizontal() const {
    return isNearZero(dy);
}

float FLine::yAt(float x) const {
    if (isVertical())
        return point.y;
    return static_cast<float>((static_cast<double>(x) - point.x) * (static_cast<double>(dy) / dx) + point.y);
}

float FLine::xAt(float y) const {
    // Swapping the axes lets yAt do the work. For the point (1,2) and direction (2,4), y = 6 gives
    // (6 - 2) * 2/4 + 1 = 3.
    return FLine(FPoint(point.y, point.x), dy, dx).yAt(y);
}

bool FLine::contains(const FPoint& p) const {
    if (isVertical())
        return isNearZero(static_cast<double>(p.x) - point.x);
    // The gap is measured along y, so steep lines are stricter: at slope 100, a point 0.01 off in
    // x is 1 off in y.
    return isVeryNearZero(static_cast<double>(yAt(p.x)) - p.y);
}

float FLine::distanceTo(const FPoint& p) const {
    if (isVertical())
        return std::fabs(p.x - point.x);
    if (isHorizontal())
        return std::fabs(p.y - point.y);
    return p.distanceTo(projection(p));
}

bool FLine::isParallel(const FLine& other) const {
    if (isVertical() || other.isVertical())
        return isVertical() && other.isVertical();
    // Slopes ignore the sense of the direction, so (1,2) and (-1,-2) are parallel.
    return isNearZero(static_cast<double>(dy) / dx - static_cast<double>(other.dy) / other.dx);
}

FLine FLine::parallelThrough(const FPoint& p) const {
    return FLine(p, dx, dy);
}

FLine FLine::perpendicularThrough(const FPoint& p) const {
    // A quarter turn that keeps the length: a line heading right gets a perpendicular heading
    // down.
    return FLine(p, -dy, dx);
}

FPoint FLine::intersection(const FLine& other) const {
    if (isParallel(other))
        return FPoint::noPoint;
    if (isVertical())
        return FPoint(point.x, other.yAt(point.x));
    if (other.isVertical())
        return FPoint(other.point.x, yAt(other.point.x));
    // Here neither line is vertical and the slopes differ, so the divisor is not near zero. Slope
    // 1 through (0,0) and slope -1 through (0,4) give x = 4 / 2 = 2.
    const double m1 = static_cast<double>(dy) / dx;
    const double m2 = static_cast<double>(other.dy) / other.dx;
    const double x = (static_cast<double>(other.point.y) - point.y + point.x * m1 - other.point.x * m2) / (m1 - m2);
    const float fx = static_cast<float>(x);
    return FPoint(fx, yAt(fx));
}

FPoint FLine::projection(const FPoint& p) const {
    if (isVertical())
        return FPoint(point.x, p.y);
    if (isHorizontal())
        return FPoint(p.x, point.y);
    return intersection(perpendicularThrough(p));
}

FPoint FLine::pointAtDistance(const FPoint& from, float d) const {
    double distance = d;
    if (isVertical()) {
        if (dy < 0)
            distance = -distance;
        return FPoint(from.x, static_cast<float>(from.y + distance));
    }
    // A zero step would leave a length of 0 to divide by below.
    if (isVeryNearZero(distance))
        return from;
    if (dx < 0)
        distance = -distance;
    // q stays in double: as a float, from.x + distance may round back to
    // from.x on large coordinates and leave no length to scale by.
    const double slope = static_cast<double>(dy) / dx;
    // Steps by the distance along x, then scales that step back to the true length. From (0,0) in
    // direction (4,3) with d = 5, q is (5,3.75) at length 6.25, so x = 5 * 5 / 6.25 = 4 and y = 3.
    const double qx = from.x + distance;
    const double qy = (qx - point.x) * slope + point.y;
    const double length = std::hypot(qx - from.x, qy - from.y);
    const float x = static_cast<float>(from.x + (qx - from.x) * std::fabs(distance) / length);
    return FPoint(x, yAt(x));
}

FPoint FLine::offsetPerpendicular(const FPoint& p, float d) const {
    return perpendicularThrough(p).pointAtDistance(p, d);
}

FAngle FLine::angle() const {
    return FAngle(dx, dy);
}

void FLine::setAngle(const FAngle& a) {
    dx = static_cast<float>(std::cos(static_cast<double>(a.radians)));
    dy = static_cast<float>(std::sin(static_cast<double>(a.radians)));
}

bool FLine::operator==(const FLine& other) const {
    // Angles, unlike slopes, tell a line from its reverse, so two such lines are parallel but not
    // equal.
    return isNearZero(static_cast<double>(angle().radians) - other.angle().radians) &&
           isVeryNearZero(static_cast<double>(other.yAt(point.x)) - point.y);
}
