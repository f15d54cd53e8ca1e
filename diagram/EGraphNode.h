// `EGraphNode`, the drawable side of everything drawn as a box-like shape:
// nodes and connected nodes. It keeps the shape and the model's geometry in
// step, puts the labels around or inside the shape, lets connector ends meet
// its border and takes attached connectors and connected nodes along when it
// moves.
#pragma once

#include "diagram/EditorComponent.h"
#include "graphics/FRectangle.h"

class EditorSegment;
class GrNode;
class NodeConoFact;

// The model side's position and size setters, called only with a value
// that differs, compared exactly.
template <class Part> void storeModelPosition(Part& part, const FPoint& point) {
    if (point.x != part.x || point.y != part.y)
        part.setPosition(point.x, point.y);
}
template <class Part> void storeModelSize(Part& part, float width, float height) {
    if (width != part.sizeX || height != part.sizeY)
        part.setSize(width, height);
}

class EGraphNode : public EditorComponent {
public:
    // The shape is owned from here on; its rectangle now is the initial size.
    EGraphNode(CompFact* fact, GrNode* shape);
    ~EGraphNode() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void select() override;
    void show() override;
    void hide() override;
    void redraw() override;
    int contains(const FPoint& point) override;
    void storeIntoModel() override;
    // Labels first, then the model's position and, by resize mode, its size.
    void loadFromModel() override;
    FPoint borderPoint(const FLineSegment& segment) override;
    FPoint attachPoint(const FPoint& point, int flag) override;

    // The index of the resize handle at the point, or -1.
    virtual int handleAt(const FPoint& point);
    // Every label's alignment point on the one anchor of the placement modes.
    virtual void arrangeLabels();
    virtual float labelGap() { return 4.0f; }
    virtual void setModelPosition(const FPoint& point) = 0;
    virtual FPoint modelPosition() = 0;
    virtual void setModelSize(float width, float height) = 0;
    virtual float modelWidth() = 0;
    virtual float modelHeight() = 0;
    virtual FPoint origin();
    virtual FPoint center();
    virtual float minWidth() { return 9.0f; }
    virtual float minHeight() { return 9.0f; }
    virtual int copyGeometryFrom(EGraphNode* other);
    virtual void ownerMoved() { followOwner(); }
    virtual void followOwner();
    virtual void moveTo(const FPoint& point);
    virtual void setRect(const FRectangle& rectangle);
    virtual FRectangle rect();
    virtual int enclosesNode(EGraphNode*) { return 0; }
    virtual int enclosesSegment(EditorSegment*) { return 0; }
    // Told when a node that sits on this one is shown, hidden, moved or
    // resized.
    virtual void connectedNodeChanged() {}
    // Tells the node this one sits on, if any, that this one changed.
    virtual void placementChanged() {}

    // Re-attaches the ends of the visible connectors on this node, each moved
    // by the offset.
    void moveConnectorEnds(const FPoint& offset);
    float placementCoordinate(float start, float size, int mode);
    void collectEnclosed(IdentSet<EGraphNode>& nodes, IdentSet<EditorSegment>& segments);
    // The point that puts the node's alignment point of its fact on the grid.
    FPoint snapToGrid(const FPoint& point, int gridSize);
    float width();
    float height();
    int resizeMode();
    int attachMode();

    float initialWidth = 0;
    float initialHeight = 0;
    int hLabelPlacement = 2;
    int vLabelPlacement = 2;
    // Owned.
    GrNode* shape = nullptr;
    // The same fact as `fact`; null when that is no node fact.
    NodeConoFact* nodeFact = nullptr;
};
