// `EditorConnector`, the drawable connector: one labelled polyline through
// the vertices of its visible segments and its own end point, its first and
// last points cut at the borders of the components it joins.
#pragma once

#include "content/FIConnector.h"
#include "diagram/EditorComponent.h"

class FIGraph;
class EditorNode;
class EditorSegment;
class GrLabeledLine;

class EditorConnector : public FIConnector, public EditorComponent {
public:
    // A new connector from `from` to `to` (either may be null) with its first
    // segment, shown.
    EditorConnector(FIGraph* content, CompFact* fact, GrLabeledLine* line, const FPoint& point,
                    FIGraphComponent* from, FIGraphComponent* to);
    EditorConnector(FIGraph* content, const Connector& record, int copy, CompFact* fact, GrLabeledLine* line);
    // A label of a segment stays the content model's: the line lets go of
    // it before the line goes.
    ~EditorConnector() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void select() override;
    void show() override;
    void hide() override;
    void redraw() override;
    int contains(const FPoint& point) override;
    int hasLabels() override;
    FILabel* singleLabel(const FPoint& point) override;
    void collectRelated(IdentSet<EditorConnector>& connectors, IdentSet<EditorCoNode>& connectedNodes) override;
    void relocateConnectedNodes() override {}
    void storeIntoModel() override;
    // The segments in chain order, each shown; then the own labels.
    void loadFromModel() override;
    FIGraphComponent* graphPart() override { return nullptr; }
    FIGraphComponent* attachmentPart() override { return nullptr; }
    FIComponent* fiPart() override { return this; }
    FIComponent* labelOwner() override { return this; }
    FILabel* nameLabel(FILabel* label) override;
    FILabel* otherLabel(FILabel* label) override;
    void enlistSelected() override;
    void delistSelected() override;

    virtual void copyFrom(EditorConnector* other);
    // Subclasses re-align their end decorations.
    virtual void endSegmentMoved() {}
    virtual FPoint startPoint();
    virtual FPoint endPoint() { return endPt; }
    virtual void setFirstEnd(EditorComponent* component, const FPoint& point);
    virtual void setSecondEnd(EditorComponent* component, const FPoint& point);

    EditorComponent* fromComponent();
    EditorComponent* toComponent();
    void setStart(const FPoint& point);
    void setEnd(const FPoint& point);
    using FIConnector::setEnd;
    // The visible segment the point hits, or null.
    EditorSegment* segmentAt(const FPoint& point);
    // Moves the connector along with a group of components that move
    // together; an end outside the group stays where it is attached.
    void moveBy(const FPoint& newStart, IdentSet<EditorNode>& nodes, IdentSet<EditorConnector>& connectors,
                IdentSet<EditorCoNode>& connectedNodes, IdentSet<EditorSegment>& segments);
    void resetStart();
    EditorSegment* segmentOfVertex(int index);
    void moveLabelToSegmentAt(const FPoint& point);

    // The chain from the first segment, at most one pass over the segments:
    // a chain that runs into a cycle ends there and is reported once.
    CVList<EditorSegment> chain();
    EditorSegment* firstVisibleSegment();
    EditorSegment* lastVisibleSegment();

    FPoint endPt;
    FPoint startPt;
    FPoint previousStart;
    // The line's last vertex.
    FPoint* endVertex = nullptr;
    // Owned.
    GrLabeledLine* line = nullptr;

private:
    // Each segment of `chain` in order, without making the list.
    template <class Visit> void walkChain(Visit visit);

    int cycleReported = 0;
};
