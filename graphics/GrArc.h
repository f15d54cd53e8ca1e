// `GrArc`, the ellipse (or circle) inscribed in the node's rectangle. An
// ellipse squashed to a line has no shape of its own to test against and
// behaves as its rectangle.
#pragma once

#include "graphics/GrNode.h"

class GrArc : public GrNode {
public:
    using GrNode::GrNode;

    bool contains(const FPoint& point) const override;
    FPoint borderCrossing(const FLineSegment& segment) const override;
    void drawWith(const Pen* withPen, const Brush* withBrush) override;

private:
    bool isCircle() const;
    bool isFlat() const;
};
