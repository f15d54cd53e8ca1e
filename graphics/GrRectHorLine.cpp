#include "graphics/GrRectHorLine.h"

#include "graphics/GrDevice.h"

void GrRectHorLine::drawWith(const Pen* withPen, const Brush* withBrush) {
    GrRectangle::drawWith(withPen, withBrush);
    if (!withPen)
        return;
    // One device unit short of the right edge, where the outline runs.
    const float ly = rectangle.y() + lineOffset;
    device()->drawLine(FPoint(rectangle.x(), ly), FPoint(rectangle.x() + rectangle.width - 1 / device()->zoom, ly),
                       *withPen);
}
