// `EditorCoNode`, the drawable connected node: a small graph node that
// belongs to another component, its owner, and moves with it. How it follows
// its owner is the subclasses' business.
#pragma once

#include "content/FIConnectedNode.h"
#include "diagram/EGraphNode.h"

class FIGraph;

class EditorCoNode : public FIConnectedNode, public EGraphNode {
public:
    // A new connected node of the fact's type on `owner`, sized to the shape.
    EditorCoNode(FIGraph* content, CompFact* fact, GrNode* shape, FIGraphComponent* owner);
    EditorCoNode(FIGraph* content, const ConnectedNode& record, int copy, CompFact* fact, GrNode* shape);
    ~EditorCoNode() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // The shape from the model, then the place relative to the owner.
    void loadFromModel() override;
    FIComponent* fiPart() override { return this; }
    FIComponent* labelOwner() override { return this; }
    void enlistSelected() override;
    void delistSelected() override;
    void setModelPosition(const FPoint& point) override;
    FPoint modelPosition() override { return FPoint(x, y); }
    void setModelSize(float width, float height) override;
    float modelWidth() override { return sizeX; }
    float modelHeight() override { return sizeY; }
    int copyGeometryFrom(EGraphNode* other) override;
    void moveTo(const FPoint& point) override;
    void setRect(const FRectangle& rectangle) override;
    void placementChanged() override;

    // The absolute place from the owner.
    virtual void relocate() = 0;
    virtual FPoint anchorPoint() { return origin(); }
    virtual void moveToPoint(const FPoint& point) { moveTo(point); }
    virtual FRectangle bounds() { return rect(); }
    virtual FRectangle outerBounds() { return rect(); }
    // The owner must be a graph node.
    virtual FRectangle ownerBounds();
    // The place relative to the owner from the absolute one.
    virtual void updateRelativePosition() = 0;

    // Drawn last, with the connected nodes on it.
    void raise();

private:
    // Set while the nodes on this one are raised: loaded nodes that sit on
    // each other would otherwise raise each other without end.
    bool raising = false;
};
