/*
 * Keeps a rhombus as a closed list of five point entries. recomputeOutline rewrites the corners in
 * place, and drawing, hit tests and border crossings read them from there, so the list has to be
 * refreshed after a change of the rectangle.
 */
#include "graphics/GrDiamond.h"

#include "graphics/GrDevice.h"

#include <cmath>

GrDiamond::GrDiamond(GrPicture* picture, const FPoint& origin, float width, float height)
    : GrCalculateObj(picture, origin, width, height), outline(5) {
    addNew(outline, 4);
    // Sharing the object means that rewriting corner 0 moves the closing point too.
    outline.append(outline.first());
    recomputeOutline();
}

GrDiamond::~GrDiamond() {
    // The repeated entry goes first, or deleteAll would delete the bottom point twice.
    outline.removeLast();
    outline.deleteAll();
}

void GrDiamond::recomputeOutline() {
    const float x = rectangle.x();
    const float y = rectangle.y();
    const float w = rectangle.width;
    const float h = rectangle.height;
    *outline[0] = FPoint(x + w / 2, y + h);
    *outline[1] = FPoint(x, y + h / 2);
    *outline[2] = FPoint(x + w / 2, y);
    *outline[3] = FPoint(x + w, y + h / 2);
}

bool GrDiamond::contains(const FPoint& point) const {
    const FPoint& bottom = *outline[0];
    const FPoint& left = *outline[1];
    const FPoint& top = *outline[2];
    const FPoint& right = *outline[3];
    if (point.x < left.x || point.x > right.x || point.y < top.y || point.y > bottom.y)
        return false;
    const float dx = std::fabs(point.x - (left.x + right.x) / 2);
    const float dy = std::fabs(point.y - (top.y + bottom.y) / 2);
    const float halfW = rectangle.width / 2;
    const float halfH = rectangle.height / 2;
    // This is dx / halfW + dy / halfH <= 1 multiplied out, so a zero size causes no division. In a
    // 20 by 10 rectangle, dx 5 and dy 2 give 10 * (2 - 5) + 5 * 5 = -5, inside.
    return halfW * (dy - halfH) + halfH * dx <= 0;
}

FPoint GrDiamond::borderCrossing(const FLineSegment& segment) const {
    // The first edge hit wins, going round from bottom to left; a segment that meets no edge gets
    // the centre.
    for (int i = 0; i < 4; ++i) {
        const FPoint crossing = FLineSegment(*outline[i], *outline[i + 1]).intersect(segment);
        if (crossing != FPoint::noPoint)
            return crossing;
    }
    return rectangle.center();
}

void GrDiamond::drawWith(const Pen* withPen, const Brush* withBrush) {
    if (withBrush)
        device()->fillPolygon(outline, *withBrush);
    if (withPen)
        device()->drawLines(outline, *withPen);
}
