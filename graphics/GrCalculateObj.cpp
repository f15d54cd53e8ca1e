/*
 * Turns moves and resizes into a new rectangle, and updates the outline only when that rectangle
 * differs.
 */
#include "graphics/GrCalculateObj.h"

void GrCalculateObj::moveTo(const FPoint& point) {
    const FRectangle box = boundingBox();
    setRectangle(FRectangle(point, box.width, box.height));
}

void GrCalculateObj::setRectangle(const FRectangle& newRectangle) {
    if (newRectangle == rectangle)
        return;
    // Erasing comes first, while the rectangle and outline still describe the old place.
    erase();
    assignRectangle(newRectangle);
    recomputeOutline();
    invalidate();
}

void GrCalculateObj::setSize(float width, float height) {
    setRectangle(FRectangle(boundingBox().origin, width, height));
}
