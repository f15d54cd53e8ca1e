/*
 * Keeps a node's rectangle in step with its contents and its attached lines. Moving the node or
 * giving it a rectangle sets the geometry first and then calls the subclass's resize, which can
 * hand the measured size to resizeTo for the final rectangle.
 */
#include "diagram/AutoResizeNode.h"
#include "diagram/ComponentCast.h"

#include <algorithm>

#include "content/FIConnector.h"
#include "context/NodeConoFact.h"
#include "diagram/EditorConnector.h"
#include "diagram/EditorSegment.h"
#include "graphics/GrNode.h"

const std::type_info& AutoResizeNode::typeInfo() const {
    return typeid(AutoResizeNode);
}

void* AutoResizeNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<AutoResizeNode, EditorNode>(this, type);
}

void AutoResizeNode::moveTo(const FPoint& point) {
    EGraphNode::moveTo(point);
    resize(2);
}

void AutoResizeNode::setRect(const FRectangle& rectangle) {
    EGraphNode::setRect(rectangle);
    resize(2);
}

void AutoResizeNode::resizeTo(int mode, const FPoint& at, float w, float h, float marginX, float marginY) {
    // The fact's size is a floor in all modes: contents of 30 by 25 with a fact of 40 by 20 give
    // 40 by 25.
    if (nodeFact) {
        w = std::max(w, static_cast<float>(nodeFact->width));
        h = std::max(h, static_cast<float>(nodeFact->height));
    }
    if (mode == 0) {
        w = std::max(w, width());
        h = std::max(h, height());
    } else if (mode == 1) {
        const FRectangle r = connectorBounds(marginX, marginY);
        w = std::max(w, r.width);
        h = std::max(h, r.height);
    }
    // The virtual setRect would call resize again and, from a resize that ends here, recurse
    // without end.
    EGraphNode::setRect(FRectangle(at, w, h));
}

FRectangle AutoResizeNode::connectorBounds(float marginX, float marginY) {
    FRectangle r(origin(), 0, 0);
    for (int i = 0; i < connectorsIn.count(); ++i) {
        auto* connector = componentCast<EditorConnector>(connectorsIn[i]);
        EditorSegment* segment = connector ? connector->lastVisibleSegment() : nullptr;
        if (!segment)
            continue;
        const FPoint end = connector->endPoint();
        // A vertical segment meets the node at a fixed x, so the width must reach it; a horizontal
        // one does the same for the height. A slanted segment extends both.
        if (!segment->isHorizontal())
            r.extendX(end, marginX);
        if (!segment->isVertical())
            r.extendY(end, marginY);
    }
    for (int i = 0; i < connectorsOut.count(); ++i) {
        auto* connector = componentCast<EditorConnector>(connectorsOut[i]);
        EditorSegment* segment = connector ? connector->firstVisibleSegment() : nullptr;
        if (!segment)
            continue;
        if (!segment->isHorizontal())
            r.extendX(segment->vertex, marginX);
        if (!segment->isVertical())
            r.extendY(segment->vertex, marginY);
    }
    return r;
}
