/*
 * Keeps a node's rectangle and the handles that mark it in step. Moving and resizing follow one
 * path: nothing happens if the value is unchanged, else the node is erased where it was, the new
 * rectangle is stored through `assignRectangle`, and the new area is invalidated. Showing and
 * hiding pass on to the selection when there is one.
 */
#include "graphics/GrPositional.h"

#include "graphics/GrSelection.h"

GrPositional::GrPositional(GrPicture* picture, const FPoint& origin, float width, float height)
    : GrObject(picture), rectangle(origin, width, height) {}

GrPositional::GrPositional(GrPicture* picture, const FPoint& a, const FPoint& b)
    : GrObject(picture), rectangle(a, b) {}

GrPositional::~GrPositional() {
    if (selection) {
        // The selection's destructor writes to its node unless this pointer is null, so it is
        // cleared to keep it from reaching back into a node being destroyed.
        selection->node = nullptr;
        delete selection;
    }
}

void GrPositional::show() {
    GrObject::show();
    if (selection)
        selection->show();
}

void GrPositional::hide() {
    GrObject::hide();
    if (selection)
        selection->hide();
}

bool GrPositional::contains(const FPoint& point) const {
    const auto w = static_cast<float>(minHitWidth());
    const auto h = static_cast<float>(minHitHeight());
    FRectangle area = rectangle;
    // Widened about the centre: a node 10 wide at x = 100 is hit from 100 + 5 - 10 = 95 to 115.
    if (area.width < w) {
        area.origin.x = area.origin.x + area.width / 2 - w / 2;
        area.width = w;
    }
    if (area.height < h) {
        area.origin.y = area.origin.y + area.height / 2 - h / 2;
        area.height = h;
    }
    return area.contains(point);
}

void GrPositional::moveTo(const FPoint& point) {
    if (point == rectangle.origin)
        return;
    // Must come before the rectangle changes, while the old area is still known.
    erase();
    assignRectangle(FRectangle(point, rectangle.width, rectangle.height));
    invalidate();
    if (selection)
        selection->update();
}

FPoint GrPositional::borderPoint(const FLineSegment& segment) const {
    return rectangle.lineCrossing(segment);
}

FPoint GrPositional::borderCrossing(const FLineSegment& segment) const {
    return rectangle.borderCrossing(segment);
}

void GrPositional::setRectangle(const FRectangle& newRectangle) {
    if (newRectangle == rectangle)
        return;
    erase();
    assignRectangle(newRectangle);
    invalidate();
}

void GrPositional::assignRectangle(const FRectangle& newRectangle) {
    rectangle = newRectangle;
    if (selection)
        selection->update();
}
