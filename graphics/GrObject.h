// `GrObject`, a drawable object listed by one picture. It starts hidden;
// `show` draws it in by recording damage, `hide` paints it over. An object
// may outlive its picture, and a picture may have no device yet: then it
// draws, erases and damages nothing.
#pragma once

#include "graphics/FRectangle.h"

class FPoint;
class GrDevice;
class GrPicture;

class GrObject {
public:
    // Appended to the picture's list (when there is one), hidden.
    explicit GrObject(GrPicture* picture);
    GrObject(const GrObject&) = delete;
    GrObject& operator=(const GrObject&) = delete;
    // Leaves the picture's list.
    virtual ~GrObject();

    // A hidden object draws nothing.
    virtual void draw() = 0;
    virtual void drawIfIntersects(const FRectangle& rectangle);
    // Records the bounding box as damage, when visible.
    virtual void invalidate();
    // Paints over the object in the picture's background colour.
    virtual void erase() = 0;
    // Objects that measure text measure again here.
    virtual void relayout();
    virtual void show();
    virtual void hide();
    virtual bool contains(const FPoint& point) const = 0;
    virtual bool intersects(const FRectangle& rectangle) const;
    virtual FRectangle boundingBox() const = 0;
    // Asks memory for what the object keeps apart from itself, ahead of a
    // walk's turn; changes nothing.
    virtual void fetchParts() const {}

    // The picture's device, or null.
    GrDevice* device() const;
    // To the end of the picture's list: drawn after all others.
    void raise();
    // To the end of another picture's list (or of none).
    void setPicture(GrPicture* picture);

    int visible = 0;
    GrPicture* picture = nullptr;
};
