// `GrDummyNode`, a node that has a place and a size but no look, for
// components shown only through what connects to them.
#pragma once

#include "graphics/GrNode.h"

class GrDummyNode : public GrNode {
public:
    using GrNode::GrNode;
    // At (0, 0), of size 0 x 0.
    explicit GrDummyNode(GrPicture* picture) : GrNode(picture, FPoint(0, 0), 0, 0) {}

    void drawWith(const Pen*, const Brush*) override {}
};
