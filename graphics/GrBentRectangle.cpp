/*
 * Keeps the sheet and its fold as one list of eight entries, some sharing a point object, so that
 * a single polyline draws both. The constructor appends them in the order of the index names, and
 * recomputeOutline then writes coordinates through the pointers, which updates the repeats as
 * well. Hit tests and connector ends leave out the folded corner.
 */
#include "graphics/GrBentRectangle.h"

#include "graphics/FLine.h"
#include "graphics/GrDevice.h"

namespace {

enum { p0, p1, p2, p3, originEntry, p0Again, p6, p1Again };

} // namespace

GrBentRectangle::GrBentRectangle(GrPicture* picture, const FPoint& at, float width, float height)
    : GrCalculateObj(picture, at, width, height), outline(8) {
    addNew(outline, 4);
    outline.append(&rectangle.origin);
    outline.append(outline[p0]);
    outline.append(new FPoint);
    outline.append(outline[p1]);
    recomputeOutline();
}

GrBentRectangle::~GrBentRectangle() {
    // The shared entries go first, highest index first so that the lower indices stay valid. Left
    // in, they would have deleteAll delete two points twice and the rectangle's own origin.
    outline.removeAt(p1Again);
    outline.removeAt(p0Again);
    outline.removeAt(originEntry);
    outline.deleteAll();
}

void GrBentRectangle::recomputeOutline() {
    const float x = rectangle.x();
    const float y = rectangle.y();
    const float w = rectangle.width;
    const float h = rectangle.height;
    *outline[p2] = FPoint(x + w, y + h);
    *outline[p6] = FPoint(x + w - bendWidth, y + bendHeight);
    *outline[p0] = FPoint(x + w - bendWidth, y);
    *outline[p1] = FPoint(x + w, y + bendHeight);
    *outline[p3] = FPoint(x, y + h);
}

FLineSegment GrBentRectangle::edge(int index) const {
    return FLineSegment(*outline[index], *outline[index + 1]);
}

bool GrBentRectangle::contains(const FPoint& point) const {
    if (!rectangle.contains(point))
        return false;
    const FPoint& cutStart = *outline[p0];
    const FPoint& cutEnd = *outline[p1];
    if (point.x <= cutStart.x || point.y >= cutEnd.y)
        return true;
    // With a bend of 20 by 20, a point 5 right of P0 and 10 below it gives -100 >= -200, inside;
    // 10 right and 5 below gives -200 >= -100, outside. Points on the cut are inside.
    return (cutStart.x - point.x) * bendHeight >= (cutEnd.y - point.y - bendHeight) * bendWidth;
}

FPoint GrBentRectangle::borderCrossing(const FLineSegment& segment) const {
    FPoint start = segment.start;
    if (!contains(start)) {
        // A start in the folded corner is brought onto the cut first.
        const FLineSegment cut = edge(p0);
        const FLine line(segment);
        const FLine cutLine(cut);
        start = cut.nearestPoint(line.isParallel(cutLine) ? start : line.intersection(cutLine));
    }
    const FLineSegment rest(start, segment.end);
    // Five edges, from the cut round to the top edge. A crossing equal to the start is skipped, as
    // a start moved onto the cut would otherwise be found again there.
    for (int i = p0; i < p0Again; ++i) {
        const FPoint crossing = edge(i).intersect(rest);
        if (crossing != FPoint::noPoint && crossing != start)
            return crossing;
    }
    return contains(start) ? start : rectangle.center();
}

void GrBentRectangle::drawWith(const Pen* withPen, const Brush* withBrush) {
    if (withBrush) {
        // The fold is no part of the area.
        FPoint* const fold = outline[p6];
        outline.removeLast();
        outline.removeLast();
        device()->fillPolygon(outline, *withBrush);
        outline.append(fold);
        outline.append(outline[p1]);
    }
    if (withPen)
        device()->drawLines(outline, *withPen);
}
