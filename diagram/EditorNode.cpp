/*
 * Ties the drawn graph node to its model node: geometry changes are written to the FINode part,
 * and selection changes to the node list of the collection, if there is one.
 */
#include "diagram/EditorNode.h"

#include "context/CompFact.h"
#include "diagram/CompCollection.h"

EditorNode::EditorNode(FIGraph* content, CompFact* fact, GrNode* shape)
    : EGraphNode(fact, shape), FINode(content, fact->type) {
    // Only a new node takes the shape's initial size; a loaded one is built from its record.
    FINode::setSize(initialWidth, initialHeight);
}

EditorNode::EditorNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape)
    : EGraphNode(fact, shape), FINode(content, record, copy) {}

EditorNode::~EditorNode() {
    // Done here because in a base destructor virtual calls no longer reach this class's
    // delistSelected.
    deselect();
}

const std::type_info& EditorNode::typeInfo() const {
    return typeid(EditorNode);
}

void* EditorNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<EditorNode, EGraphNode, FINode>(this, type);
}

void EditorNode::enlistSelected() {
    if (CompCollection* owner = collection())
        owner->selectedNodes.append(this);
}

void EditorNode::delistSelected() {
    if (CompCollection* owner = collection())
        owner->selectedNodes.remove(this);
}

void EditorNode::setModelPosition(const FPoint& point) {
    storeModelPosition<FINode>(*this, point);
}

void EditorNode::setModelSize(float width, float height) {
    storeModelSize<FINode>(*this, width, height);
}
