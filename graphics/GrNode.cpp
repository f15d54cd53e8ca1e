/*
 * Guards drawing by visibility and device, and turns a size change into a new rectangle for
 * setRectangle.
 */
#include "graphics/GrNode.h"

#include "graphics/ErasingLook.h"
#include "graphics/GrPicture.h"

void GrNode::draw() {
    if (visible && device())
        drawWith(pen, brush);
}

void GrNode::erase() {
    eraseShape(*this);
}

void GrNode::setSize(float width, float height) {
    setRectangle(FRectangle(rectangle.origin, width, height));
}
