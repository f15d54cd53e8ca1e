/*
 * Keeps a connected node inside its owner and drags along the connector ends it covers. A move
 * goes through moveTo, which clamps the point, moves the node, shifts the collected ends
 * vertically and has the owner's connectors attached again. When the owner moves, ownerMoved has
 * the sets emptied, follows and then collects the ends anew. Both paths share the flag onTheWay.
 */
#include "diagram/EdNodeNode.h"

#include "content/FIConnector.h"
#include "diagram/CompCollection.h"
#include "diagram/ComponentCast.h"
#include "diagram/EditorConnector.h"
#include "foundation/ExceptionHandler.h"
#include "graphics/GrNode.h"

#include <algorithm>

EdNodeNode::EdNodeNode(FIGraph* content, CompFact* fact, GrNode* shape, FIGraphComponent* owner)
    : EditorCoNode(content, fact, shape, owner) {
    // The loading constructor does not set this; there it keeps its default until a move or
    // ownerMoved fills it.
    requestedOrigin = origin();
}

EdNodeNode::EdNodeNode(FIGraph* content, const ConnectedNode& record, int copy, CompFact* fact, GrNode* shape)
    : EditorCoNode(content, record, copy, fact, shape) {}

const std::type_info& EdNodeNode::typeInfo() const {
    return typeid(EdNodeNode);
}

void* EdNodeNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<EdNodeNode, EditorCoNode>(this, type);
}

EGraphNode* EdNodeNode::ownerNode() {
    return from ? componentCast<EGraphNode>(EditorComponent::of(from)) : nullptr;
}

void EdNodeNode::show() {
    EGraphNode::show();
    reattachOwnerConnectors();
}

void EdNodeNode::hide() {
    EGraphNode::hide();
    reattachOwnerConnectors();
}

void EdNodeNode::reattachOwnerConnectors() {
    EGraphNode* owner = ownerNode();
    if (!owner)
        return;
    CompCollection* placing = collection();
    // The collection may take over the work by returning nonzero. Otherwise the zero offset
    // re-attaches the owner's visible connectors without shifting them.
    if (!placing || !placing->reattachAfterLayout(owner))
        owner->moveConnectorEnds(FPoint(0, 0));
}

void EdNodeNode::moveTo(const FPoint& point) {
    if (onTheWay) {
        postMessage(WARNING, 251014) << componentType();
        return;
    }
    onTheWay = true;
    // Stored before clamping, so anchorPoint can differ from origin when the request lay outside
    // the owner.
    requestedOrigin = point;
    const FPoint before = origin();
    FPoint p = point;
    // Without an owner node there is nothing to clamp into.
    if (EGraphNode* owner = ownerNode()) {
        const FPoint o = owner->origin();
        const float W = owner->width(), H = owner->height(), w = width(), h = height();
        const FPoint c = owner->center();
        // A centred axis stays centred, also where the node is the wider
        // (an activation box on its thinner lifeline); on the other axis
        // the top or left edge wins when the node is the larger.
        if (resizeMode() == 5)
            p.x = c.x - w / 2;
        else
            p.x = std::max(std::min(p.x, o.x + W - w), o.x);
        // For an owner at y 100 with height 80 and a node of height 30, a request for 170 becomes
        // min(170, 150) = 150 and one for 90 becomes max(90, 100) = 100. A node of height 100
        // gives min(170, 80) = 80 and then 100, the top edge.
        if (resizeMode() == 4)
            p.y = c.y - h / 2;
        else
            p.y = std::max(std::min(p.y, o.y + H - h), o.y);
    }
    // Uses the clamped point, not the request: a node at 120 that asked for 170 and got 150 shifts
    // its ends by 30.
    const float dy = p.y - before.y;
    EditorCoNode::moveTo(p);
    IdentSetIter<EditorConnector> ends(endConnectors);
    for (EditorConnector* c = ends.first(); c; c = ends.next())
        c->setEnd(c->endPoint() + FPoint(0, dy));
    IdentSetIter<EditorConnector> starts(startConnectors);
    for (EditorConnector* c = starts.first(); c; c = starts.next())
        c->setStart(c->startPoint() + FPoint(0, dy));
    reattachOwnerConnectors();
    onTheWay = false;
}

void EdNodeNode::setRect(const FRectangle& rectangle) {
    EditorCoNode::setRect(rectangle);
    reattachOwnerConnectors();
}

void EdNodeNode::ownerMoved() {
    // followOwner empties both sets, so collecting must come after it, when the node stands at its
    // new place.
    followOwner();
    requestedOrigin = origin();
    collectConnectors(this);
}

void EdNodeNode::followOwner() {
    if (onTheWay) {
        postMessage(WARNING, 251014) << componentType();
        return;
    }
    onTheWay = true;
    endConnectors.clear(0);
    startConnectors.clear(0);
    EGraphNode::followOwner();
    onTheWay = false;
}

void EdNodeNode::relocate() {
    // The offset is applied to the owner's present origin and the result is clamped again, so the
    // node may land elsewhere if the owner has shrunk.
    if (EGraphNode* owner = ownerNode())
        moveTo(owner->origin() + ownerOffset);
    else
        EditorCoNode::moveTo(origin());
}

void EdNodeNode::updateRelativePosition() {
    if (EGraphNode* owner = ownerNode())
        ownerOffset = origin() - owner->origin();
}

namespace {

// Whether a connected node of the owner before `start` claimed the
// connector already.
bool claimedBefore(FIGraphComponent* owner, EditorCoNode* start, EditorConnector* connector, bool atEnd) {
    for (int i = 0; i < owner->connectedNodes.count(); ++i) {
        auto* walked = rttiCast<EditorCoNode>(EditorComponent::of(owner->connectedNodes[i]));
        // The search ends at the start node, but also at the first entry that is no EditorCoNode
        // or has no selection; claims of later entries do not count.
        if (!walked || walked == start || !walked->selection)
            return false;
        if (auto* attached = rttiCast<EdNodeNode>(walked))
            if ((atEnd ? attached->endConnectors : attached->startConnectors).contains(connector))
                return true;
    }
    return false;
}

} // namespace

void EdNodeNode::collectConnectors(EditorCoNode* start) {
    IdentSet<FIGraphComponent> walked;
    EditorCoNode* s = start;
    // Climbs as long as the owner is itself an EdNodeNode. For a node on a box on a lifeline, the
    // connectors of the box and then of the lifeline are tested, both times against this node's
    // own area.
    while (s && s->from) {
        FIGraphComponent* owner = s->from;
        // An owner met again: the loaded owners form a cycle.
        if (!walked.add(owner)) {
            postMessage(WARNING, 251014) << componentType();
            return;
        }
        for (int i = owner->connectorsIn.count() - 1; i >= 0; --i) {
            auto* c = rttiCast<EditorConnector>(owner->connectorsIn[i]);
            if (c && c->visible && contains(c->endPoint()) && !claimedBefore(owner, s, c, true))
                endConnectors.add(c);
        }
        for (int i = owner->connectorsOut.count() - 1; i >= 0; --i) {
            auto* c = rttiCast<EditorConnector>(owner->connectorsOut[i]);
            if (c && c->visible && contains(c->startPoint()) && !claimedBefore(owner, s, c, false))
                startConnectors.add(c);
        }
        s = rttiCast<EdNodeNode>(EditorComponent::of(owner));
    }
}

const std::type_info& HistoryState::typeInfo() const {
    return typeid(HistoryState);
}

void* HistoryState::castTo(const std::type_info& type) {
    return RTTI::castThrough<HistoryState, EdNodeNode>(this, type);
}

void HistoryState::remeasure() {
    shape->relayout();
    // A move to the present origin still has an effect: moveTo clamps with the size as it is after
    // the relayout.
    moveTo(origin());
}
