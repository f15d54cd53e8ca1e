// `GrPositional`, a graphic object with a rectangle, the alignments that
// say which of its points stays put when a text resizes it, and the node
// selection that marks it, which it owns.
#pragma once

#include "graphics/GrObject.h"

class FLineSegment;
class GrNodeSelection;

class GrPositional : public GrObject {
public:
    GrPositional(GrPicture* picture, const FPoint& origin, float width, float height);
    // Normalised from two opposite corners.
    GrPositional(GrPicture* picture, const FPoint& a, const FPoint& b);
    // Deletes the selection.
    ~GrPositional() override;

    void show() override;
    void hide() override;
    // Objects smaller than minHitWidth x minHitHeight are hit within that
    // size around their centre.
    bool contains(const FPoint& point) const override;
    FRectangle boundingBox() const override { return rectangle; }
    // Size kept.
    virtual void moveTo(const FPoint& point);
    virtual FPoint borderPoint(const FLineSegment& segment) const;
    virtual FPoint borderCrossing(const FLineSegment& segment) const;
    virtual void setRectangle(const FRectangle& newRectangle);
    virtual int minHitWidth() const { return 20; }
    virtual int minHitHeight() const { return 20; }

    // Keeps the selection in step; neither erases nor invalidates this.
    void assignRectangle(const FRectangle& newRectangle);

    FRectangle rectangle;
    // 0 start, 1 centre, 2 end.
    int hAlign = 1;
    int vAlign = 1;
    GrNodeSelection* selection = nullptr;
};
