// `EncloseNode`, the super state: a rounded box with a name compartment and
// a body other states lie in. The body may be divided into concurrent
// regions by separators, which it derives from its loaded regions, owns,
// draws, and moves and stretches with its body. It is hit only on its
// frame, so that what lies inside stays reachable.
#pragma once

#include "diagram/StateNode.h"

class ConcurrentStateSeparator;
class StateRegion;

class EncloseNode : public StateNode {
public:
    EncloseNode(FIGraph* content, CompFact* fact, GrNode* shape);
    EncloseNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape);
    // The separators go with it; the regions are the diagram's.
    ~EncloseNode() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void createCompartments() override;
    int keepsSeparatorsInOmtLook() override { return 1; }
    // A new region's point, moved into the area it splits; 0 when that area
    // is too small to split.
    int acceptsPoint(FPoint& point) override;
    // The graph node's load, then the separators from the regions.
    void loadFromModel() override;
    // Never smaller than now.
    float layoutMinWidth() override { return rect().width; }
    float layoutMinHeight() override { return rect().height; }
    float minWidth() override { return 15.0f; }
    float minHeight() override;
    int contains(const FPoint& point) override;
    FPoint borderPoint(const FLineSegment& segment) override;
    int enclosesNode(EGraphNode* node) override;
    int enclosesSegment(EditorSegment* segment) override;
    int containsInside(const FPoint& point) override { return EGraphNode::contains(point); }
    void redraw() override;
    void show() override;
    void hide() override;
    void moveTo(const FPoint& point) override;
    void remeasure() override;
    void labelTextChanged(FILabel* label) override;
    void setRect(const FRectangle& rectangle) override;

    // The shape's rectangle below the name compartment.
    FRectangle bodyRect();
    float compartmentLineY();
    ConcurrentStateSeparator* addSeparator(const FPoint& from, const FPoint& to);
    // Overlapping separators on one line collapse into one; the survivor.
    ConcurrentStateSeparator* mergeSeparator(ConcurrentStateSeparator* separator);
    // Afterwards separators meet only at their ends.
    void splitCrossingSeparators();
    // Out of the list; the perpendicular pieces it had split join again.
    void removeSeparator(ConcurrentStateSeparator* separator);
    FPoint borderStartPoint(ConcurrentStateSeparator* separator);
    FPoint borderEndPoint(ConcurrentStateSeparator* separator);
    StateRegion* regionAt(const FPoint& point);
    void separatorsFromRegion(StateRegion* region);
    void growRegions(const FRectangle& oldBody, const FRectangle& newBody);
    // Set: splits run along x (regions side by side).
    int splitsVertically();
    ConcurrentStateSeparator* newSeparator(const FPoint& from, const FPoint& to);

    // Not owned.
    CVList<StateRegion> regions;
    // Owned.
    CVList<ConcurrentStateSeparator> stateSeparators;

    // The smallest width or height of a region.
    static constexpr float minRegionExtent = 30.0f;
    static constexpr float frameBand = 6.0f;

private:
    float inset(float d);
    void recordRegionBorders();
};
