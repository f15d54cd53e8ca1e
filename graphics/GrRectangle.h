// `GrRectangle`, the plain box node; `GrRectHorLine` adds a line a fixed
// distance below its top edge.
#pragma once

#include "graphics/GrNode.h"

class GrRectangle : public GrNode {
public:
    using GrNode::GrNode;

    // Redrawn as the rectangle the two opposite corners span.
    void setCorners(const FPoint& a, const FPoint& b);
    void drawWith(const Pen* withPen, const Brush* withBrush) override;
};
