// `EditorSegment`, the drawable segment: one vertex of its connector's line
// while it is visible. It keeps the line's vertices on the stored points,
// carries the connector's segment labels, and takes the ends of other
// connectors and the connected nodes that hang on it along when it changes.
#pragma once

#include "content/FISegment.h"
#include "diagram/EditorComponent.h"

class FIGraph;
class EditorConnector;
class GrLabeledLine;

class EditorSegment : public EditorComponent, public FISegment {
public:
    EditorSegment(FIGraph* content, const String& type, const FPoint& point, FIConnector* connector,
                  FISegment* previous);
    EditorSegment(FIGraph* content, const Segment& record, int copy);
    ~EditorSegment() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // The first point of a line cannot be selected.
    void select() override;
    // Inserts the vertex into the line after the previous visible one.
    void show() override;
    // Takes the vertex out; the previous visible segment takes over.
    void hide() override;
    int contains(const FPoint& point) override;
    void labelAdded(FILabel* label) override;
    // The first label becomes the line's label, on this segment's part.
    void placeLabels() override;
    // The connector's segment labels live on one segment only.
    void createMissingLabels() override;
    void storeIntoModel() override;
    FIComponent* fiPart() override { return this; }
    FIComponent* labelOwner() override { return this; }
    FPoint attachPoint(const FPoint& point, int flag) override;
    FILabel* nameLabel(FILabel* label) override;
    FILabel* otherLabel(FILabel* label) override;
    void enlistSelected() override;
    void delistSelected() override;

    virtual void takeLabelsFrom(EditorSegment* other);

    // Moves the line vertex to the start clip and the next vertex to the
    // end clip, and takes attached ends along.
    void route();
    void setVertex(const FPoint& point);
    int isHorizontal();
    int isVertical();
    // Moves what is attached to the segment in proportion, from the old
    // start and length to the current ones.
    void stretch(const FPoint& oldStart, float oldLength);
    // For a segment just split off the previous visible one (in the chain
    // after it, not yet shown): that segment's first label, and the ends
    // of connectors and the connected nodes beyond this vertex, come over
    // to this segment, the nodes' positions rescaled to both parts; `show`
    // then places them where they were.
    void redistribute();
    // 0 near the line vertex, 2 near the next vertex, else 1.
    int classifyPoint(const FPoint& point);
    // 2 when the point lies beyond the factor's share of the segment, else 0.
    int classifyByFactor(const FPoint& point, float factor);
    void setNextPoint(const FPoint& point);
    int hasLineVertex(int index);

    EditorConnector* drawnConnector();
    GrLabeledLine* line();
    EditorSegment* previousVisible();
    EditorSegment* nextVisible();
    // The line vertex of the next visible segment, or the connector's end
    // vertex; its stored point likewise.
    FPoint* nextVertex();
    FPoint nextStoredPoint();
    FPoint startClip();
    FPoint endClip();
    // The number of visible segments before this one in the chain.
    int visibleIndex();

    FPoint vertex;
    int stretchFlag = 0;
    // A vertex of the connector's line, or null while invisible.
    FPoint* lineVertex = nullptr;

private:
    // The first visible segment along the link, within one pass over the
    // connector's segments.
    EditorSegment* visibleAlong(FISegment* FISegment::*link);
    // The segment before this one is routed again when it starts the line,
    // its stretch flag down while this one's is.
    void rerouteLineStart(EditorSegment* before);

    // Set while the segment moves what sits on it: loaded connectors that
    // end on each other's segments (or on their own) would otherwise move
    // each other without end.
    bool stretching = false;
};
