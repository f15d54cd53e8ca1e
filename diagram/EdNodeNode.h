// `EdNodeNode`, the connected node that sits on another node and stays
// inside it: it keeps its offset from the owner, every move is clamped into
// the owner (centred on it by resize modes 4 and 5), and the connector ends
// of the owner it covers follow its vertical moves once collected.
#pragma once

#include "diagram/EditorCoNode.h"
#include "foundation/IdentSet.h"

class EditorConnector;

class EdNodeNode : public EditorCoNode {
public:
    EdNodeNode(FIGraph* content, CompFact* fact, GrNode* shape, FIGraphComponent* owner);
    EdNodeNode(FIGraph* content, const ConnectedNode& record, int copy, CompFact* fact, GrNode* shape);
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void show() override;
    void hide() override;
    void moveTo(const FPoint& point) override;
    void setRect(const FRectangle& rectangle) override;
    void ownerMoved() override;
    void followOwner() override;
    void relocate() override;
    void updateRelativePosition() override;
    FPoint anchorPoint() override { return requestedOrigin; }

    // The owner's drawable side as a graph node, or null.
    EGraphNode* ownerNode();
    void reattachOwnerConnectors();
    // The visible connector ends on the owner (and its owners, while they
    // sit on nodes too) that lie within this node and no earlier connected
    // node of the owner claimed.
    void collectConnectors(EditorCoNode* start);

    FPoint ownerOffset;
    IdentSet<EditorConnector> endConnectors{2};
    IdentSet<EditorConnector> startConnectors{2};
    FPoint requestedOrigin;

protected:
    // Set while a move of this node is under way: loaded data whose owners
    // form a cycle would otherwise relocate each other without end.
    bool onTheWay = false;
};

// The history state of a super state: re-measured, it is clamped into its
// owner again.
class HistoryState : public EdNodeNode {
public:
    using EdNodeNode::EdNodeNode;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void remeasure() override;
};
