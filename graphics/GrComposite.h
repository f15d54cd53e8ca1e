// `GrComposite`, a node made of child objects under one rectangle. The
// children are objects of the same picture and draw and erase themselves;
// the composite owns them and passes visibility and moves on to them.
#pragma once

#include "foundation/CVList.h"
#include "graphics/GrNode.h"

class GrComposite : public GrNode {
public:
    using GrNode::GrNode;
    // Deletes the children in list order.
    ~GrComposite() override;

    // Draws each child again after the picture has drawn it.
    void draw() override;
    void drawIfIntersects(const FRectangle&) override {}
    void erase() override {}
    void show() override;
    void hide() override;
    bool contains(const FPoint& point) const override;
    void moveTo(const FPoint& point) override;
    // The first child's; the centre while there is none.
    FPoint borderCrossing(const FLineSegment& segment) const override;
    void drawWith(const Pen*, const Brush*) override {}

    void addChild(GrPositional* child) { children.append(child); }

    CVList<GrPositional> children;
};
