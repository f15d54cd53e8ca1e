// `FLineSegment`, the part of a line between two points. A plain value.
// Range tests look at one axis only (y for a vertical segment, x otherwise):
// they are meant for points already known to lie on the segment's line.
#pragma once

#include "graphics/FAngle.h"
#include "graphics/FPoint.h"

class FLine;

class FLineSegment {
public:
    FLineSegment() = default;
    FLineSegment(const FPoint& start, const FPoint& end) : start(start), end(end) {}

    FAngle angle() const;
    float xAt(float y) const;
    float yAt(float x) const;

    // Within the segment's y range when it is vertical, else within its x
    // range; the ends are included.
    bool inRange(const FPoint& p) const;
    bool contains(const FPoint& p) const;
    // The projection when in range, else the nearer end; the end when both
    // are equally far.
    FPoint nearestPoint(const FPoint& p) const;
    float distanceTo(const FPoint& p) const;

    // Where `line` crosses the segment, or `FPoint::noPoint`.
    FPoint intersectLine(const FLine& line) const;
    // Where the two segments cross, or `FPoint::noPoint`.
    FPoint intersect(const FLineSegment& other) const;

    FPoint pointAtDistance(const FPoint& from, float d) const;
    FPoint offsetPerpendicular(const FPoint& p, float d) const;

    FPoint start;
    FPoint end;
};
