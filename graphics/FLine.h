// `FLine`, the infinite line through a point with a direction (dx, dy). A
// plain value. A line is vertical when dx is near zero and horizontal when
// dy is near zero; the slope dy/dx is used only for lines that are not
// vertical. Queries without an answer return `FPoint::noPoint`.
#pragma once

#include "graphics/FAngle.h"
#include "graphics/FPoint.h"

class FLineSegment;

class FLine {
public:
    FLine() : point(0, 0), dx(1), dy(0) {}
    FLine(const FPoint& point, float dx, float dy) : point(point), dx(dx), dy(dy) {}
    // Through `from`, in the direction of `to`.
    FLine(const FPoint& from, const FPoint& to);
    explicit FLine(const FLineSegment& segment);
    // The vertical line through (x, 0) with direction (0, dy).
    FLine(float x, float dy) : point(x, 0), dx(0), dy(dy) {}

    bool isVertical() const;
    bool isHorizontal() const;

    // y at x; a vertical line answers its point's y.
    float yAt(float x) const;
    // x at y; a horizontal line answers its point's x.
    float xAt(float y) const;

    bool contains(const FPoint& p) const;
    float distanceTo(const FPoint& p) const;

    bool isParallel(const FLine& other) const;
    FLine parallelThrough(const FPoint& p) const;
    FLine perpendicularThrough(const FPoint& p) const;

    // The crossing point, or `FPoint::noPoint` for parallel lines.
    FPoint intersection(const FLine& other) const;
    // The foot of the perpendicular from `p`.
    FPoint projection(const FPoint& p) const;
    // The point of the line at distance |d| from `from` (which is expected
    // to lie on the line), along the direction for d > 0, against it for
    // d < 0.
    FPoint pointAtDistance(const FPoint& from, float d) const;
    // The point at distance d from `p` on the perpendicular through `p`.
    FPoint offsetPerpendicular(const FPoint& p, float d) const;

    FAngle angle() const;
    // The direction becomes (cos a, sin a).
    void setAngle(const FAngle& a);

    // The directions' angles differ by a near-zero amount and the other
    // line passes very near this line's point (measured at its x).
    bool operator==(const FLine& other) const;

    FPoint point;
    float dx;
    float dy;
};
