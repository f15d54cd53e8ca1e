/*
 * Joins the content-model side of a connected node to its shape and keeps its place relative to
 * the owner current. Loading, copying geometry, `moveTo` and `setRect` each let `EGraphNode` do
 * its part first and then call `updateRelativePosition`, which works from the absolute place that
 * results.
 */
#include "diagram/EditorCoNode.h"
#include "diagram/ComponentCast.h"

#include "context/CompFact.h"
#include "diagram/CompCollection.h"
#include "foundation/ExceptionHandler.h"
#include "graphics/GrNode.h"

EditorCoNode::EditorCoNode(FIGraph* content, CompFact* fact, GrNode* shape, FIGraphComponent* owner)
    : FIConnectedNode(content, fact->type, owner), EGraphNode(fact, shape) {
    FIConnectedNode::setSize(initialWidth, initialHeight);
}

EditorCoNode::EditorCoNode(FIGraph* content, const ConnectedNode& record, int copy, CompFact* fact, GrNode* shape)
    : FIConnectedNode(content, record, copy), EGraphNode(fact, shape) {}

EditorCoNode::~EditorCoNode() {
    // Has to happen here: `deselect` may call `delistSelected`, which `EditorComponent` leaves
    // pure, so its own destructor would be too late.
    deselect();
    // The owner may keep where this node was.
    placementChanged();
}

const std::type_info& EditorCoNode::typeInfo() const {
    return typeid(EditorCoNode);
}

void* EditorCoNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<EditorCoNode, FIConnectedNode, EGraphNode>(this, type);
}

void EditorCoNode::loadFromModel() {
    EGraphNode::loadFromModel();
    updateRelativePosition();
}

void EditorCoNode::enlistSelected() {
    if (CompCollection* owner = collection())
        owner->selectedConnectedNodes.append(this);
}

void EditorCoNode::delistSelected() {
    if (CompCollection* owner = collection())
        owner->selectedConnectedNodes.remove(this);
}

void EditorCoNode::setModelPosition(const FPoint& point) {
    storeModelPosition<FIConnectedNode>(*this, point);
}

void EditorCoNode::setModelSize(float width, float height) {
    storeModelSize<FIConnectedNode>(*this, width, height);
}

int EditorCoNode::copyGeometryFrom(EGraphNode* other) {
    EGraphNode::copyGeometryFrom(other);
    updateRelativePosition();
    return 0;
}

void EditorCoNode::moveTo(const FPoint& point) {
    EGraphNode::moveTo(point);
    updateRelativePosition();
}

void EditorCoNode::setRect(const FRectangle& rectangle) {
    EGraphNode::setRect(rectangle);
    updateRelativePosition();
}

void EditorCoNode::placementChanged() {
    // An owner that is no graph node, such as a segment, gets no notice.
    if (auto* owner = componentCast<EGraphNode>(EditorComponent::of(from)))
        owner->connectedNodeChanged();
}

FRectangle EditorCoNode::ownerBounds() {
    auto* owner = rttiCast<EGraphNode>(from);
    return owner ? owner->rect() : FRectangle();
}

void EditorCoNode::raise() {
    if (!visible)
        return;
    // With A on B and B on A, raising A comes back to A through B; the second call warns and
    // returns, and the first goes on.
    if (raising) {
        postMessage(WARNING, 251014) << componentType();
        return;
    }
    raising = true;
    // The node's own shape comes first, so that those on it end up above it.
    shape->raise();
    for (int i = 0; i < connectedNodes.count(); ++i)
        if (auto* node = rttiCast<EditorCoNode>(connectedNodes[i]))
            node->raise();
    raising = false;
}
