// `EdSegmNode`, a connected node on a connector segment: it keeps its place
// as a fraction along the segment and a distance beside it, so that it stays
// put relative to the segment when the segment moves, turns or stretches.
#pragma once

#include "diagram/EditorCoNode.h"

class EditorSegment;

class EdSegmNode : public EditorCoNode {
public:
    using EditorCoNode::EditorCoNode;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // Neither does anything on an owner that is no segment.
    void relocate() override;
    void updateRelativePosition() override;

    EditorSegment* ownerSegment();
    // Where the fraction and distance put the node on its segment.
    FPoint segmentPosition();

    // 0 at the segment's line vertex, 1 at its next vertex.
    float position = 0;
    // Signed, perpendicular to the segment.
    float offset = 0;

protected:
    // The segment's drawn start and end; false without a segment owner.
    bool ownerEnds(FPoint& start, FPoint& end);
};
