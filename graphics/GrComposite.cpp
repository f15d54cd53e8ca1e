/*
 * Passes visibility and moves on to the owned children, and answers hit tests and connector ends
 * from them rather than from its own rectangle.
 */
#include "graphics/GrComposite.h"

GrComposite::~GrComposite() {
    children.deleteAll();
}

void GrComposite::draw() {
    GrNode::draw();
    for (int i = 0; i < children.count(); ++i)
        children[i]->draw();
}

void GrComposite::show() {
    GrPositional::show();
    for (int i = 0; i < children.count(); ++i)
        children[i]->show();
}

void GrComposite::hide() {
    GrPositional::hide();
    for (int i = 0; i < children.count(); ++i)
        children[i]->hide();
}

bool GrComposite::contains(const FPoint& point) const {
    for (int i = 0; i < children.count(); ++i)
        if (children[i]->contains(point))
            return true;
    // Gaps between children are outside, and without children every point is.
    return false;
}

void GrComposite::moveTo(const FPoint& point) {
    // Taken before the base moves: from (10, 10) to (30, 15) the offset is (20, 5), and a child at
    // (12, 14) goes to (32, 19).
    const FPoint delta = point - rectangle.origin;
    GrPositional::moveTo(point);
    for (int i = 0; i < children.count(); ++i)
        children[i]->moveTo(children[i]->rectangle.origin + delta);
}

FPoint GrComposite::borderCrossing(const FLineSegment& segment) const {
    if (children.count() == 0)
        return rectangle.center();
    return children[0]->borderCrossing(segment);
}
