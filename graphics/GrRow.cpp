/*
 * Spreads children along a row, sharing the free width equally among them, and does so again on
 * each show or resize.
 */
#include "graphics/GrRow.h"

void GrRow::show() {
    GrComposite::show();
    layout();
}

bool GrRow::contains(const FPoint& point) const {
    return rectangle.contains(point);
}

FPoint GrRow::borderCrossing(const FLineSegment& segment) const {
    return rectangle.borderCrossing(segment);
}

void GrRow::setRectangle(const FRectangle& newRectangle) {
    // Stores the rectangle first, as `layout` reads it.
    GrPositional::setRectangle(newRectangle);
    layout();
}

void GrRow::layout() {
    const int n = children.count();
    if (n == 0)
        return;
    float sum = 0;
    for (int i = 0; i < n; ++i)
        sum += children[i]->boundingBox().width;
    // Children wider than the row overlap its right edge.
    const float gap =
        rectangle.width - sum >= 0 ? (rectangle.width - sum) / static_cast<float>(n) : 0;
    // In a row 100 wide, children of 20 and 30 leave a gap of 25: they start at 12.5 and 57.5, and
    // 12.5 remains at the end.
    float x = rectangle.x() + gap / 2;
    const float cy = rectangle.y() + rectangle.height / 2;
    for (int i = 0; i < n; ++i) {
        const FRectangle b = children[i]->boundingBox();
        children[i]->moveTo(FPoint(x, cy - b.height / 2));
        x += b.width + gap;
    }
}
