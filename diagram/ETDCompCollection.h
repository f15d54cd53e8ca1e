// `ETDCompCollection`, the collection of a sequence diagram ("ETD"): the
// lifelines, events, activation boxes and termination marks, and the label
// class of each label.
#pragma once

#include "diagram/CompCollection.h"

class CompFact;
class GrLabeledLine;
class GrNode;
class NodeConoFact;

class ETDCompCollection : public CompCollection {
public:
    ETDCompCollection(FontColor* normalFont, FontColor* normalFocusFont, FontColor* boldFont,
                      FontColor* boldFocusFont, FontColor* annotationFont, FontColor* annotationFocusFont,
                      Brush* fillBrush, Brush* hollowBrush, Brush* handleBrush, Pen* solidPen, Pen* dashedPen,
                      FontColor* objectNameFont, FontColor* objectNameFocusFont, Pen* lifelinePen,
                      Pen* terminationPen);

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
    // diagram's; the node chooser decides before it reads a size.
    GrNode* nodeShape(NodeConoFact* fact, const String& type, const FPoint& point);
    GrLabeledLine* connectorShape(CompFact* fact, const String& type);
    GrNode* connectedNodeShape(NodeConoFact* fact, const String& type, const FPoint& point);

    // The "msg_type" of a new event.
    String defaultMessageType;
    // Borrowed.
    FontColor* objectNameFont;
    FontColor* objectNameFocusFont;
    Pen* lifelinePen;
    Pen* terminationPen;

private:
    FILabel* makeTypedLabel(FIComponent* owner, const String& labelType, LabelFact* fact, const CompLabel* record,
                            int copy);
};
