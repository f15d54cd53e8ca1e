/*
 * Connects a drawable object with its picture's list and turns changes of visibility into damage
 * or erasing. Without a picture, the listing and damage steps are skipped and device gives null.
 */
#include "graphics/GrObject.h"

#include "graphics/GrPicture.h"

GrObject::GrObject(GrPicture* picture) {
    if (picture)
        picture->add(this);
}

GrObject::~GrObject() {
    if (picture)
        picture->remove(this);
}

void GrObject::drawIfIntersects(const FRectangle& rectangle) {
    if (intersects(rectangle))
        draw();
}

void GrObject::invalidate() {
    if (visible && picture)
        picture->addDamage(boundingBox());
}

void GrObject::relayout() {}

void GrObject::show() {
    if (visible)
        return;
    // Set before invalidate, which ignores a hidden object.
    visible = 1;
    invalidate();
}

void GrObject::hide() {
    if (!visible)
        return;
    // Erased while the object still counts as visible.
    erase();
    visible = 0;
}

bool GrObject::intersects(const FRectangle& rectangle) const {
    return rectangle.intersects(boundingBox());
}

GrDevice* GrObject::device() const {
    return picture ? picture->device : nullptr;
}

void GrObject::raise() {
    if (!picture)
        return;
    // Removing it first keeps the object from being listed twice.
    picture->objects.remove(this);
    picture->objects.append(this);
}

void GrObject::setPicture(GrPicture* newPicture) {
    if (picture)
        picture->remove(this);
    if (newPicture)
        newPicture->add(this);
}
