/*
 * Hit tests and connector ends treat the ellipse as a circle of radius width / 2, by scaling y
 * with width / height. True circles skip the scaling, and flat ellipses use the base class's
 * answers instead. Drawing passes the rectangle to the device as a full turn, fill before outline.
 */
#include "graphics/GrArc.h"

#include "graphics/FLine.h"
#include "graphics/GrDevice.h"

#include <cmath>

// A rectangle with both sides zero counts as a circle, so it is not flat and never reaches the
// scaling.
bool GrArc::isCircle() const {
    return std::fabs(rectangle.width / 2 - rectangle.height / 2) < 0.0001f;
}

// The ellipse's formulas scale y by width / height and back: a zero side
// would divide by zero.
bool GrArc::isFlat() const {
    return !isCircle() && (rectangle.width == 0 || rectangle.height == 0);
}

bool GrArc::contains(const FPoint& point) const {
    if (isFlat())
        return GrNode::contains(point);
    const float rx = rectangle.width / 2;
    const FPoint c = rectangle.center();
    if (isCircle())
        return point.squaredDistanceTo(c) <= rx * rx;
    // At 40 by 20, k is 2: a point 10 below the centre counts as 20 away, exactly rx, and is
    // inside.
    const float k = rectangle.width / rectangle.height;
    const float dx = point.x - c.x;
    const float dy = (point.y - c.y) * k;
    return dx * dx + dy * dy <= rx * rx;
}

FPoint GrArc::borderCrossing(const FLineSegment& segment) const {
    if (isFlat())
        return GrNode::borderCrossing(segment);
    if (contains(segment.end))
        return segment.start;
    // The radius is measured from the segment's start, so the result is on the border when the
    // segment starts at the centre.
    const float rx = rectangle.width / 2;
    if (isCircle())
        return segment.pointAtDistance(segment.start, rx);
    // On the circle the ellipse becomes when y is scaled by k.
    const FPoint c = rectangle.center();
    const float k = rectangle.width / rectangle.height;
    const FLine line(segment.start, segment.end.x - c.x, (segment.end.y - c.y) * k);
    const FPoint q = line.pointAtDistance(segment.start, rx);
    return FPoint(q.x, (q.y - c.y) / k + c.y);
}

void GrArc::drawWith(const Pen* withPen, const Brush* withBrush) {
    if (withBrush)
        device()->fillArc(rectangle, 0, FAngle::fullTurn, *withBrush);
    if (withPen)
        device()->drawArc(rectangle, 0, FAngle::fullTurn, *withPen);
}
