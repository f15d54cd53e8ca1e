/*
 * Converts a node's place between absolute coordinates and a fraction along its segment plus a
 * signed distance beside it. `updateRelativePosition` projects the present origin onto the segment
 * and then calls `relocate`, which sets the place computed back from those two values. `relocate`
 * moves the shape itself, because `EditorCoNode::moveTo` would call `updateRelativePosition` again
 * and never return.
 */
#include "diagram/EdSegmNode.h"

#include <cmath>

#include "diagram/EditorConnector.h"
#include "diagram/EditorSegment.h"
#include "graphics/GrNode.h"

namespace {

bool degenerate(const FPoint& d) {
    return std::fabs(d.x) < 0.0001f && std::fabs(d.y) < 0.0001f;
}

} // namespace

const std::type_info& EdSegmNode::typeInfo() const {
    return typeid(EdSegmNode);
}

void* EdSegmNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<EdSegmNode, EditorCoNode>(this, type);
}

EditorSegment* EdSegmNode::ownerSegment() {
    return rttiCast<EditorSegment>(from);
}

bool EdSegmNode::ownerEnds(FPoint& start, FPoint& end) {
    EditorSegment* segment = ownerSegment();
    if (!segment)
        return false;
    // An invisible segment has no drawn points: its stored ones stand in.
    FPoint* following = segment->nextVertex();
    start = segment->lineVertex ? *segment->lineVertex : segment->vertex;
    end = segment->lineVertex && following ? *following : segment->nextStoredPoint();
    return true;
}

FPoint EdSegmNode::segmentPosition() {
    FPoint v, n;
    if (!ownerEnds(v, n))
        return origin();
    const FPoint d = n - v;
    if (degenerate(d))
        return FPoint(v.x + offset, v.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // From (0, 0) to (10, 0), position 0.5 and offset 2 give (5, -2), and `updateRelativePosition`
    // gets 0.5 and 2 back from it.
    return FPoint(v.x + position * d.x + (offset / length) * d.y, v.y + position * d.y - (offset / length) * d.x);
}

void EdSegmNode::relocate() {
    if (!ownerSegment())
        return;
    shape->moveTo(segmentPosition());
}

void EdSegmNode::updateRelativePosition() {
    FPoint v, n;
    if (!ownerEnds(v, n))
        return;
    const FPoint p = origin(), c = p - v, d = n - v;
    if (degenerate(d)) {
        // Without a length there is no direction to project on; `position` keeps its last value.
        offset = p.x - v.x;
    } else {
        position = (c.x * d.x + c.y * d.y) / (d.x * d.x + d.y * d.y);
        offset = (c.x * d.y - c.y * d.x) / std::sqrt(d.x * d.x + d.y * d.y);
    }
    relocate();
}
