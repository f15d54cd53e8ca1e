/*
 * Places and turns a directed shape on its segment, with the shape's anchor as the node's origin.
 * A change of the segment comes in through relocate, which sets position and direction together;
 * moveTo changes the position alone and then updates the relative position. Both shift the
 * attached connector ends by the way the anchor travelled.
 */
#include "diagram/EdDirectNode.h"

#include "content/FILabel.h"
#include "diagram/EditorLabel.h"
#include "diagram/EditorSegment.h"
#include "graphics/FAngle.h"
#include "graphics/GrDirectedNode.h"

const std::type_info& EdDirectNode::typeInfo() const {
    return typeid(EdDirectNode);
}

void* EdDirectNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<EdDirectNode, EdSegmNode>(this, type);
}

GrDirectedNode* EdDirectNode::directedShape() {
    return static_cast<GrDirectedNode*>(shape);
}

FPoint EdDirectNode::origin() {
    return directedShape()->anchor();
}

void EdDirectNode::relocate() {
    FPoint v, n;
    if (!ownerEnds(v, n))
        return;
    const FAngle angle(v, n);
    // Read before setDirection moves the anchor; otherwise the offset for the connector ends would
    // be zero.
    const FPoint old = origin();
    const FPoint at = segmentPosition();
    directedShape()->setDirection(at, angle);
    moveConnectorEnds(origin() - old);
    arrangeLabels();
}

void EdDirectNode::moveTo(const FPoint& point) {
    const FPoint old = origin();
    if (point == old)
        return;
    directedShape()->moveAnchorTo(point);
    moveConnectorEnds(point - old);
    updateRelativePosition();
}

void EdDirectNode::arrangeLabels() {
    CVList<FILabel>& labels = labelOwner()->labels;
    if (labels.isEmpty())
        return;
    // The direction is single precision and compared with these doubles as
    // they stand: a direction of pi turns 0 into 2 and leaves 2 alone.
    const float a = directedShape()->direction.radians;
    // The last label decides the alignment for all; if it is not drawable, 1 keeps them level with
    // the origin.
    EditorLabel* last = drawable(labels[labels.count() - 1]);
    int m = last ? last->labelVAlign() : 1;
    if (m == 0) {
        if (a == 0.0f || a >= 3.141592653589793)
            m = 2;
    } else if (m == 2) {
        // Single-precision pi is about 3.14159274: above the limit for 0, below this one.
        if (a >= 3.1415927727990827)
            m = 0;
    }
    const FPoint r = origin();
    float y = r.y;
    if (m == 0)
        y = r.y + labelGap();
    else if (m == 2)
        y = r.y - labelGap();
    const FPoint anchor(r.x, y);
    for (int i = labels.count() - 1; i >= 0; --i)
        if (EditorLabel* label = drawable(labels[i])) {
            label->setAlignment(label->hAlign, m);
            label->moveAlignedTo(anchor);
        }
}
