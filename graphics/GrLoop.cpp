/*
 * Derives four control points from a line's first and last vertex and draws a Bézier curve with
 * them. recompute has to follow a change of the vertices, because drawing and the bounding box use
 * the stored points, whereas hit tests read the vertices directly.
 */
#include "graphics/GrLoop.h"

#include "graphics/FLine.h"
#include "graphics/FLineSegment.h"
#include "graphics/GrDevice.h"

#include <algorithm>

namespace {

constexpr float halfWidth = 11;

} // namespace

GrLoop::~GrLoop() {
    loopPoints.deleteAll();
}

FRectangle GrLoop::boundingBox() const {
    if (loopPoints.count() != 4)
        return FRectangle();
    FRectangle box(*loopPoints[0], 0, 0);
    for (int i = 1; i < 4; ++i)
        box.extendTo(*loopPoints[i]);
    return box;
}

void GrLoop::recompute() {
    GrLabeledLine::recompute();
    // Cleared before the check, so that a line that has lost its vertices keeps no old curve.
    loopPoints.deleteAll();
    if (points.count() == 0)
        return;
    const FPoint& p = *points.first();
    const FPoint& q = *points.last();
    const FLine chord(p, q);
    const FLine atP = chord.perpendicularThrough(p);
    const FLine atQ = chord.perpendicularThrough(q);
    // For vertices (0, 0) and (40, 0), x runs 0, 40, 40, 0, with the first two points 11 to one
    // side of the chord and the last two 11 to the other.
    loopPoints.append(new FPoint(atP.pointAtDistance(p, -halfWidth)));
    loopPoints.append(new FPoint(atQ.pointAtDistance(q, -halfWidth)));
    loopPoints.append(new FPoint(atQ.pointAtDistance(q, halfWidth)));
    loopPoints.append(new FPoint(atP.pointAtDistance(p, halfWidth)));
}

void GrLoop::drawWith(const Pen& withPen) {
    device()->drawBezier(loopPoints, withPen);
}

int GrLoop::segmentAt(const FPoint& point) const {
    if (points.count() == 0)
        return -1;
    return FLineSegment(*points.first(), *points.last()).distanceTo(point) <= halfWidth ? 0 : -1;
}
