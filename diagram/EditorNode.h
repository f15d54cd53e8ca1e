// `EditorNode`, the diagram node: a graph node whose geometry is the model
// node's position (its top left) and size. Plain nodes are this class; the
// special nodes of the diagram types derive from it.
#pragma once

#include "content/FINode.h"
#include "diagram/EGraphNode.h"

class FIGraph;

class EditorNode : public EGraphNode, public FINode {
public:
    // A new node of the fact's type, sized to the shape.
    EditorNode(FIGraph* content, CompFact* fact, GrNode* shape);
    EditorNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape);
    ~EditorNode() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    FIComponent* fiPart() override { return this; }
    FIComponent* labelOwner() override { return this; }
    void enlistSelected() override;
    void delistSelected() override;
    // Store only what differs, compared exactly.
    void setModelPosition(const FPoint& point) override;
    FPoint modelPosition() override { return FPoint(x, y); }
    void setModelSize(float width, float height) override;
    float modelWidth() override { return sizeX; }
    float modelHeight() override { return sizeY; }

    virtual void fitToConnectors() {}
    virtual void setFoldState(int) {}
    virtual int hasFoldState(int) { return 0; }
};
