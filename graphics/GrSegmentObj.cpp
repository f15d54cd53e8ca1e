/*
 * Fills the rectangle, then draws the segments over it, and deletes the segments with the node.
 */
#include "graphics/GrSegmentObj.h"

#include "graphics/GrDevice.h"

GrSegmentObj::~GrSegmentObj() {
    segments.deleteAll();
}

void GrSegmentObj::drawWith(const Pen* withPen, const Brush* withBrush) {
    if (withBrush)
        device()->fillRectangle(rectangle, *withBrush);
    if (withPen)
        device()->drawSegments(segments, *withPen);
}
