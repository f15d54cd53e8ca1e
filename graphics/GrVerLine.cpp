/*
 * Places a vertical line at the middle of its rectangle's width.
 */
#include "graphics/GrVerLine.h"

void GrVerLine::recomputeOutline() {
    const float cx = rectangle.x() + rectangle.width / 2;
    *segments.first() = FLineSegment(FPoint(cx, rectangle.y()), FPoint(cx, rectangle.y() + rectangle.height));
}
