/*
 * Lays an inner node inside an outer one; the composite's own rectangle is set first, because
 * `layout` derives the inner node from it.
 */
#include "graphics/GrRectCentered.h"

GrRectCentered::GrRectCentered(GrPicture* picture, GrNode* outer, GrNode* inner, float margin)
    : GrComposite(picture, outer->rectangle.origin, outer->rectangle.width,
                  outer->rectangle.height),
      margin(margin) {
    // The order matters: child 0 is resized as the outer node, child 1 as the inner.
    addChild(outer);
    addChild(inner);
    layout();
}

void GrRectCentered::setRectangle(const FRectangle& newRectangle) {
    if (newRectangle == rectangle)
        return;
    GrPositional::setRectangle(newRectangle);
    children[0]->setRectangle(newRectangle);
    layout();
}

void GrRectCentered::layout() {
    const FRectangle& r = rectangle;
    // With a margin of 5, a rectangle of 100 x 40 leaves 90 x 30.
    children[1]->setRectangle(FRectangle(FPoint(r.x() + margin, r.y() + margin),
                                         r.width - 2 * margin, r.height - 2 * margin));
}
