// `STDCompCollection`, the collection of a state transition diagram
// ("STD"): which component class and shape each state-diagram type gets,
// and which label class each label.
#pragma once

#include "diagram/CompCollection.h"

class CompFact;
class GrLabeledLine;
class GrNode;
class NodeConoFact;

class STDCompCollection : public CompCollection {
public:
    STDCompCollection(FontColor* normalFont, FontColor* normalFocusFont, FontColor* boldFont,
                      FontColor* boldFocusFont, FontColor* annotationFont, FontColor* annotationFocusFont,
                      Brush* fillBrush, Brush* hollowBrush, Brush* handleBrush, Pen* solidPen, Pen* dashedPen,
                      Pen* heavyPen);

    FINode* createNode(const String& type, const FPoint& point) override;
    FIConnector* createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                 FIGraphComponent* to) override;
    FIConnectedNode* createConnectedNode(const String& type, const FPoint& point, FIGraphComponent* owner) override;
    FILabel* labelFromRecord(const CompLabel& record, int copy) override;
    FILabel* createLabel(FIComponent* component, LabelFact* fact) override;
    FIConnector* connectorFromRecord(const Connector& record, int copy) override;
    FINode* nodeFromRecord(const Node& record, int copy) override;
    FIConnectedNode* connectedNodeFromRecord(const ConnectedNode& record, int copy) override;

    // Null, with the error of the kind posted, for a type that is not the
    // diagram's.
    GrNode* nodeShape(NodeConoFact* fact, const String& type, const FPoint& point);
    GrLabeledLine* connectorShape(CompFact* fact, const String& type);
    GrNode* connectedNodeShape(NodeConoFact* fact, const String& type, const FPoint& point);

    // Set: interactive region splits are vertical (regions side by side);
    // clear: horizontal. Nothing in this system sets it.
    int splitVertically = 0;
    // Borrowed: the outline of complex-transition bars.
    Pen* heavyPen;

private:
    // The label of the class its owner's type and its own type choose; a
    // label on a segment counts as one of the segment's connector.
    FILabel* makeTypedLabel(FIComponent* owner, const String& labelType, LabelFact* fact, const CompLabel* record,
                            int copy);
};
