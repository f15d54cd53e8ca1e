// Segments: range tests, the nearest point and crossings, through the line
// each segment lies on.
#include "graphics/FLineSegment.h"

#include "graphics/FLine.h"
#include "graphics/GeometryTolerance.h"

#include <algorithm>

// Answers queries on a segment by building the line through its ends for each call, so a changed
// end takes effect at once. Nearest points and crossings are found on that infinite line first,
// then tested with inRange.
FAngle FLineSegment::angle() const {
    return FAngle(start, end);
}

float FLineSegment::xAt(float y) const {
    return FLine(*this).xAt(y);
}

float FLineSegment::yAt(float x) const {
    return FLine(*this).yAt(x);
}

bool FLineSegment::inRange(const FPoint& p) const {
    const auto [left, right] = std::minmax(start.x, end.x);
    // A vertical segment has almost no width, so an x test could reject its own points through
    // rounding.
    if (isNearZero(static_cast<double>(right) - left)) {
        const auto [top, bottom] = std::minmax(start.y, end.y);
        return p.y >= top && p.y <= bottom;
    }
    return p.x >= left && p.x <= right;
}

bool FLineSegment::contains(const FPoint& p) const {
    // Both tests are needed: the range looks at one axis, the line has no ends.
    return inRange(p) && FLine(*this).contains(p);
}

FPoint FLineSegment::nearestPoint(const FPoint& p) const {
    const FPoint foot = FLine(*this).projection(p);
    if (inRange(foot))
        return foot;
    // For (0,0) to (10,0) and p = (12,3), the foot (12,0) is out of range; the squares 153 and 13
    // pick the end.
    return p.squaredDistanceTo(start) < p.squaredDistanceTo(end) ? start : end;
}

float FLineSegment::distanceTo(const FPoint& p) const {
    return p.distanceTo(nearestPoint(p));
}

FPoint FLineSegment::intersectLine(const FLine& line) const {
    const FLine own(*this);
    if (own.isParallel(line))
        return FPoint::noPoint;
    const FPoint crossing = line.intersection(own);
    return inRange(crossing) ? crossing : FPoint::noPoint;
}

FPoint FLineSegment::intersect(const FLineSegment& other) const {
    const FLine own(*this);
    const FLine others(other);
    // Overlapping segments on one line also stop here and give no point.
    if (own.isParallel(others))
        return FPoint::noPoint;
    const FPoint crossing = others.intersection(own);
    return inRange(crossing) && other.inRange(crossing) ? crossing : FPoint::noPoint;
}

FPoint FLineSegment::pointAtDistance(const FPoint& from, float d) const {
    // The result is not held to the segment and may lie beyond its ends.
    return FLine(*this).pointAtDistance(from, d);
}

FPoint FLineSegment::offsetPerpendicular(const FPoint& p, float d) const {
    return FLine(*this).offsetPerpendicular(p, d);
}
