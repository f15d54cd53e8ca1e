/*
 * Couples a labelled line with the node rectangle around it, so that showing, hiding, moving and
 * turning act on both.
 */
#include "graphics/GrPropagation.h"

GrPropagation::GrPropagation(GrPicture* picture, const FPoint& start, int length, int height,
                             int symbolLength, Pen* pen, Brush* brush, bool triangle)
    : GrDirectedNode(picture, FPoint(start.x, start.y - static_cast<float>(height) / 2),
                     static_cast<float>(length), static_cast<float>(height)),
      line(picture) {
    setPen(pen);
    setBrush(brush);
    initLine(line, start, start + FPoint(static_cast<float>(length), 0), static_cast<float>(height),
             static_cast<float>(symbolLength), brush, triangle);
}

void GrPropagation::show() {
    GrPositional::show();
    line.show();
}

void GrPropagation::hide() {
    GrPositional::hide();
    line.hide();
}

void GrPropagation::moveTo(const FPoint& point) {
    // Before the base call, which overwrites the origin this shift is measured from.
    shiftLine(line, point - rectangle.origin);
    GrPositional::moveTo(point);
}

void GrPropagation::setDirection(const FPoint& point, const FAngle& angle) {
    moveAnchorTo(point);
    direction = angle;
    // Begins empty at the start point and is handed to `layoutLine` before it becomes the node's
    // rectangle.
    FRectangle area(point, 0, 0);
    layoutLine(line, area, angle, 0);
    GrPositional::setRectangle(area);
}

FPoint GrPropagation::anchor() const {
    return *line.points[0];
}
