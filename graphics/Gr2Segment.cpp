/*
 * Writes new coordinates into the two segments the constructor added, so they must exist first;
 * both run left to right.
 */
#include "graphics/Gr2Segment.h"

void Gr2Segment::recomputeOutline() {
    const float x = rectangle.x();
    const float y = rectangle.y();
    const float right = x + rectangle.width;
    const float bottom = y + rectangle.height;
    *segments[0] = FLineSegment(FPoint(x, y), FPoint(right, y));
    *segments[1] = FLineSegment(FPoint(x, bottom), FPoint(right, bottom));
}
