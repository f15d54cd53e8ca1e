/*
 * Derives a head and four limb segments from the rectangle's proportions and draws from those
 * stored shapes, so recomputeOutline must follow a change of the rectangle.
 */
#include "graphics/GrStickFigure.h"

#include "graphics/GrDevice.h"

GrStickFigure::GrStickFigure(GrPicture* picture, const FPoint& origin, float width, float height)
    : GrCalculateObj(picture, origin, width, height), segments(4) {
    // recomputeOutline assigns through the pointers in slots 0 to 3, so the segments must exist
    // first.
    addNew(segments, 4);
    recomputeOutline();
}

GrStickFigure::~GrStickFigure() {
    segments.deleteAll();
}

void GrStickFigure::recomputeOutline() {
    const float x = rectangle.x();
    const float y = rectangle.y();
    const float w = rectangle.width;
    const float h = rectangle.height;
    const float cx = x + w / 2;
    const FPoint neck(cx, y + 0.2f * h);
    const FPoint hip(cx, y + 0.7f * h);
    // A 30 x 100 rectangle at (0, 0) gives a 10 x 20 head at (10, 0), touching the neck at (15,
    // 20).
    head = FRectangle(FPoint(x + w / 3, y), w / 3, 0.2f * h);
    *segments[0] = FLineSegment(neck, hip);
    *segments[1] = FLineSegment(FPoint(x, y + 0.4f * h), FPoint(x + w, y + 0.4f * h));
    *segments[2] = FLineSegment(hip, FPoint(x, y + h));
    *segments[3] = FLineSegment(hip, FPoint(x + w, y + h));
}

void GrStickFigure::drawWith(const Pen* withPen, const Brush* withBrush) {
    if (withBrush)
        device()->fillArc(head, 0, FAngle::fullTurn, *withBrush);
    if (withPen) {
        device()->drawArc(head, 0, FAngle::fullTurn, *withPen);
        device()->drawSegments(segments, *withPen);
    }
}
