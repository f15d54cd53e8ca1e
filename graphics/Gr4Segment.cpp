/*
 * Recomputes the corner radius from the current size, then rewrites the four existing segments
 * with it.
 */
#include "graphics/Gr4Segment.h"

#include <algorithm>

void Gr4Segment::recomputeOutline() {
    const float x = rectangle.x();
    const float y = rectangle.y();
    const float w = rectangle.width;
    const float h = rectangle.height;
    const float r = cornerRadius = radiusFor(w, h);
    *segments[0] = FLineSegment(FPoint(x + r, y), FPoint(x + w - r, y));
    *segments[1] = FLineSegment(FPoint(x + w, y + r), FPoint(x + w, y + h - r));
    *segments[2] = FLineSegment(FPoint(x + r, y + h), FPoint(x + w - r, y + h));
    *segments[3] = FLineSegment(FPoint(x, y + r), FPoint(x, y + h - r));
}

// A 100 by 50 rectangle gives 10, so its top edge runs from x + 10 to x + 90.
float Gr4Segment::radiusFor(float width, float height) {
    return 0.2f * std::min(width, height);
}
