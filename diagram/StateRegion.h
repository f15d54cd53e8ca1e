// `StateRegion`, one concurrent region of a super state: an invisible
// connected node whose rectangle is its area of the super state's body.
// Made interactively it splits the region under it when shown; deleted, it
// lets a neighbour grow over it and keeps the separator it took away, to
// put both back when shown again.
#pragma once

#include "diagram/EditorCoNode.h"
#include "foundation/CVList.h"

class ConcurrentStateSeparator;
class EncloseNode;

class StateRegion : public EditorCoNode {
public:
    // Width 0 at the point: it follows the pointer until shown.
    StateRegion(FIGraph* content, CompFact* fact, GrNode* shape, FIGraphComponent* owner, const FPoint& point);
    StateRegion(FIGraph* content, const ConnectedNode& record, int copy, CompFact* fact, GrNode* shape);
    // Leaves the region lists of its separators and of its super state; a
    // removed separator it kept goes with it.
    ~StateRegion() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void show() override;
    void hide() override;
    int contains(const FPoint& point) override;
    int containsInside(const FPoint& point) override;
    // The super state derives the separators.
    void loadFromModel() override {}
    void relocate() override {}
    void updateRelativePosition() override {}
    void moveTo(const FPoint& point) override;
    void setRect(const FRectangle& rectangle) override;
    float minWidth() override { return 15.0f; }
    float minHeight() override { return 15.0f; }
    FRectangle bounds() override;
    FRectangle outerBounds() override;
    FRectangle ownerBounds() override;

    EncloseNode* encloser();
    // Rebuilds both separator lists, and the region lists of the separators
    // found.
    void findSeparators();
    // Which sides lie on the sides of the body.
    void recordBorderFlags(const FRectangle& body);
    // The rectangle as the connected node sets it, with no separator moved.
    void placeAt(const FRectangle& rectangle) { EditorCoNode::setRect(rectangle); }
    // The union with the other region along the axis they neighbour on.
    void growOver(StateRegion* other);
    void forgetSeparator(ConcurrentStateSeparator* separator);

    int onTopBorder = 1;
    int onBottomBorder = 1;
    int onLeftBorder = 1;
    int onRightBorder = 1;
    int asLoaded = 0;
    int madeInteractively = 0;
    int firstPart = 0;
    // Not owned: on the left or top side.
    CVList<ConcurrentStateSeparator> separatorsBefore;
    // Taken away by the region's deletion, kept for a restore; owned while
    // held.
    ConcurrentStateSeparator* removedSeparator = nullptr;
    CVList<StateRegion> coveringRegions;
    // Not owned: on the right or bottom side.
    CVList<ConcurrentStateSeparator> separatorsAfter;

private:
    void split();
    void restore(bool hadRegions);
};
