/*
 * Draws a box, the fill before the outline so that the outline stays on top; a null brush or pen
 * skips its step.
 */
#include "graphics/GrRectangle.h"

#include "graphics/GrDevice.h"

void GrRectangle::setCorners(const FPoint& a, const FPoint& b) {
    setRectangle(FRectangle(a, b));
}

void GrRectangle::drawWith(const Pen* withPen, const Brush* withBrush) {
    if (withBrush)
        device()->fillRectangle(rectangle, *withBrush);
    if (withPen)
        device()->drawRectangle(rectangle, *withPen);
}
