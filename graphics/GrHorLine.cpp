/*
 * Rewrites the bar's single segment in place whenever the outline is recomputed.
 */
#include "graphics/GrHorLine.h"

void GrHorLine::recomputeOutline() {
    const float cy = rectangle.y() + rectangle.height / 2;
    *segments.first() = FLineSegment(FPoint(rectangle.x(), cy), FPoint(rectangle.x() + rectangle.width, cy));
}
