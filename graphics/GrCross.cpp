/*
 * Owns two segments that are made once, rewritten in place at each recompute and deleted with the
 * object.
 */
#include "graphics/GrCross.h"

#include "graphics/GrDevice.h"

GrCross::GrCross(GrPicture* picture, const FPoint& origin, float width, float height)
    : GrCalculateObj(picture, origin, width, height), segments(2) {
    addNew(segments, 2);
    // The segments must already exist, as this writes through their pointers. Called from the
    // constructor, it runs this class's own version.
    recomputeOutline();
}

GrCross::~GrCross() {
    segments.deleteAll();
}

void GrCross::recomputeOutline() {
    const float x = rectangle.x();
    const float y = rectangle.y();
    const float w = rectangle.width;
    const float h = rectangle.height;
    *segments[0] = FLineSegment(FPoint(x, y), FPoint(x + w, y + h));
    *segments[1] = FLineSegment(FPoint(x, y + h), FPoint(x + w, y));
}

void GrCross::drawWith(const Pen* withPen, const Brush*) {
    if (withPen)
        device()->drawSegments(segments, *withPen);
}
