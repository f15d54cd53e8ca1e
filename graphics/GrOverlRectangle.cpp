/*
 * Handles a node made of two equal rectangles, one shifted by offset to the right and up. The
 * stored rectangle is the front one; back derives the other from it, and the outline holds the
 * part of the back's edge that shows.
 */
#include "graphics/GrOverlRectangle.h"

#include "graphics/GrDevice.h"

GrOverlRectangle::GrOverlRectangle(GrPicture* picture, const FPoint& origin, float width, float height)
    : GrCalculateObj(picture, origin, width, height), outline(5) {
    // Five separate points of an open path, so the destructor can delete the whole list as it is.
    addNew(outline, 5);
    recomputeOutline();
}

GrOverlRectangle::~GrOverlRectangle() {
    outline.deleteAll();
}

FRectangle GrOverlRectangle::back() const {
    return FRectangle(FPoint(rectangle.x() + offset, rectangle.y() - offset), rectangle.width, rectangle.height);
}

void GrOverlRectangle::recomputeOutline() {
    const float x = rectangle.x();
    const float y = rectangle.y();
    const float w = rectangle.width;
    // The path leaves the front's top side, goes round the back's top and right, and ends on the
    // front's right side.
    const float h = rectangle.height;
    *outline[0] = FPoint(x + offset, y);
    *outline[1] = FPoint(x + offset, y - offset);
    *outline[2] = FPoint(x + w + offset, y - offset);
    *outline[3] = FPoint(x + w + offset, y + h - offset);
    *outline[4] = FPoint(x + w, y + h - offset);
}

FRectangle GrOverlRectangle::boundingBox() const {
    return FRectangle(FPoint(rectangle.x(), rectangle.y() - offset),
                      FPoint(rectangle.x() + rectangle.width + offset, rectangle.y() + rectangle.height));
}

void GrOverlRectangle::setRectangle(const FRectangle& box) {
    // The box given is the outer one, the reverse of boundingBox. With offset 5, a 50 by 30 box at
    // (0, 0) stores a 45 by 25 rectangle at (0, 5), whose bounding box is the given one again.
    GrCalculateObj::setRectangle(
        FRectangle(FPoint(box.x(), box.y() + offset), box.width - offset, box.height - offset));
}

bool GrOverlRectangle::contains(const FPoint& point) const {
    return rectangle.contains(point) || back().contains(point);
}

FPoint GrOverlRectangle::borderCrossing(const FLineSegment& segment) const {
    const FRectangle front = rectangle;
    const FRectangle behind = back();
    const bool inFront = front.contains(segment.start);
    const bool inBack = behind.contains(segment.start);
    if (!inFront && !inBack)
        return front.center();
    const FPoint pf = front.borderCrossing(segment);
    const FPoint pb = behind.borderCrossing(segment);
    // From a start inside both, the crossing nearer the segment's end is where it leaves the
    // combined shape.
    if (inFront && inBack)
        return pf.squaredDistanceTo(segment.end) < pb.squaredDistanceTo(segment.end) ? pf : pb;
    // Leaving one box may be entering the other: go on to where that one is
    // left.
    if (inBack)
        return front.contains(pb) ? front.borderCrossing(FLineSegment(pb, segment.end)) : pb;
    return behind.contains(pf) ? behind.borderCrossing(FLineSegment(pf, segment.end)) : pf;
}

void GrOverlRectangle::drawWith(const Pen* withPen, const Brush* withBrush) {
    if (withBrush) {
        device()->fillRectangle(rectangle, *withBrush);
        device()->fillRectangle(back(), *withBrush);
    }
    // Lines follow both fills, because the back's fill covers part of the front's edge.
    if (withPen) {
        device()->drawRectangle(rectangle, *withPen);
        device()->drawLines(outline, *withPen);
    }
}
