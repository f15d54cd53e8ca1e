// `EdDirectNode`, a segment node whose shape points along its segment and
// turns with it; its labels sit beside the shape's reference point, on the
// side the direction calls for.
#pragma once

#include "diagram/EdSegmNode.h"

class GrDirectedNode;

class EdDirectNode : public EdSegmNode {
public:
    // The shape must be a `GrDirectedNode`.
    using EdSegmNode::EdSegmNode;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // The shape's reference point.
    FPoint origin() override;
    void relocate() override;
    void moveTo(const FPoint& point) override;
    void arrangeLabels() override;

    GrDirectedNode* directedShape();
};
