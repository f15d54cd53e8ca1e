/*
 * Hit-tests, clips lines to and draws a box with rounded corners. Border points are first computed
 * on the plain rectangle, then passed through `snapToCorner`, which moves those lying in a cut-off
 * corner to where a straight edge ends. Drawing leaves the edges to the base class and adds the
 * four arcs.
 */
#include "graphics/GrRoundedRectangle.h"

#include "graphics/FAngle.h"
#include "graphics/GrDevice.h"

namespace {

// Where each corner's arc starts: right, top, left, bottom.
const FAngle& quarterTurns(int quarters) {
    // Counterclockwise on the screen, in radians; `quarters` indexes the table directly and must
    // be 0 to 3.
    static const FAngle angles[] = {FAngle(0.0f), FAngle(1.5707964f), FAngle(3.1415927f), FAngle(4.712389f)};
    return angles[quarters];
}

} // namespace

bool GrRoundedRectangle::contains(const FPoint& point) const {
    return roundedContains(rectangle, cornerRadius, point);
}

bool GrRoundedRectangle::roundedContains(const FRectangle& rectangle, float radius, const FPoint& point) {
    if (!rectangle.contains(point))
        return false;
    const float x = rectangle.x();
    const float y = rectangle.y();
    const float w = rectangle.width;
    const float h = rectangle.height;
    const float r = radius;
    // Two overlapping bands, one of full height and one of full width, cover everything but the
    // corner squares.
    if (FRectangle(FPoint(x + r, y), w - 2 * r, h).contains(point) ||
        FRectangle(FPoint(x, y + r), w, h - 2 * r).contains(point))
        return true;
    const FPoint centres[] = {FPoint(x + r, y + r), FPoint(x + r, y + h - r), FPoint(x + w - r, y + r),
                              FPoint(x + w - r, y + h - r)};
    // Only points in the corner squares are left, so lying in one of the circles is enough. With
    // the box at (0, 0) and radius 10, (4, 4) is 72 from the centre (10, 10) in squared distance
    // and inside 100; (2, 2) is 128 and outside.
    for (const FPoint& centre : centres)
        if (point.squaredDistanceTo(centre) <= r * r)
            return true;
    return false;
}

FPoint GrRoundedRectangle::snapToCorner(const FPoint& p) const {
    if (contains(p))
        return p;
    const float x = rectangle.x();
    const float y = rectangle.y();
    const float w = rectangle.width;
    const float h = rectangle.height;
    const float r = cornerRadius;
    // The larger distance to the arc's centre tells the nearer edge. With the box at (0, 0) and
    // radius 10, (2, 0) compares 10 > 8 and goes to (10, 0) on the top edge; (0, 2) goes to (0,
    // 10) on the left.
    if (FRectangle(FPoint(x, y), r, r).contains(p))
        return y + r - p.y > x + r - p.x ? FPoint(x + r, y) : FPoint(x, y + r);
    if (FRectangle(FPoint(x, y + h - r), r, r).contains(p))
        return x + r - p.x <= p.y - (y + h - r) ? FPoint(x + r, y + h) : FPoint(x, y + h - r);
    if (FRectangle(FPoint(x + w - r, y + h - r), r, r).contains(p))
        return y + h - p.y > x + w - p.x ? FPoint(x + w, y + h - r) : FPoint(x + w - r, y + h);
    if (FRectangle(FPoint(x + w - r, y), r, r).contains(p))
        return x + w - p.x <= p.y - y ? FPoint(x + w, y + r) : FPoint(x + w - r, y);
    // Points outside the rectangle come back unchanged.
    return p;
}

FPoint GrRoundedRectangle::borderPoint(const FLineSegment& segment) const {
    return snapToCorner(rectangle.lineCrossing(segment));
}

FPoint GrRoundedRectangle::borderCrossing(const FLineSegment& segment) const {
    // The start may itself lie in a cut-off corner, so it is snapped before the crossing is
    // sought, and the result again after.
    const FPoint start = snapToCorner(segment.start);
    return snapToCorner(rectangle.borderCrossing(FLineSegment(start, segment.end)));
}

void GrRoundedRectangle::drawWith(const Pen* withPen, const Brush* withBrush) {
    Gr4Segment::drawWith(withPen, withBrush);
    if (!withPen)
        return;
    const float x = rectangle.x();
    const float y = rectangle.y();
    // An arc is given by the square around its full circle, so the side is the diameter. With x =
    // 0, width 100 and radius 10, the right-hand squares start at 80.
    const float d = 2 * cornerRadius;
    const float right = x + rectangle.width - d;
    const float bottom = y + rectangle.height - d;
    const float quarter = quarterTurns(1).radians;
    // Each arc sweeps a quarter turn from its start angle; this one runs from the circle's top to
    // its left.
    device()->drawArc(FRectangle(FPoint(x, y), d, d), quarterTurns(1).radians, quarter, *withPen);
    device()->drawArc(FRectangle(FPoint(x, bottom), d, d), quarterTurns(2).radians, quarter, *withPen);
    device()->drawArc(FRectangle(FPoint(right, bottom), d, d), quarterTurns(3).radians, quarter, *withPen);
    device()->drawArc(FRectangle(FPoint(right, y), d, d), quarterTurns(0).radians, quarter, *withPen);
}
