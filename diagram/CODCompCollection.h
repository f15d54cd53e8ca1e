// `CODCompCollection`, the collection of a collaboration diagram ("COD"):
// instances, actors, n-ary link nodes, links and the messages on them, and
// the label class of each label. `EdMessage` is the message: a small arrow
// on a link segment whose label names predecessor, sequence expression and
// the operation sent, and whose arrowhead shows kind and direction.
#pragma once

#include "diagram/CompCollection.h"
#include "diagram/EdNonosNode.h"
#include "diagram/LabelVerifier.h"

class CompFact;
class GrLabeledLine;
class GrNode;
class NodeConoFact;

class EdMessage : public LabelVerifier, public EdPropagation {
public:
    using EdPropagation::EdPropagation;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // 0 with the position at the end (and, with build, the label's value,
    // references and the "msg_pred" and "msg_seq_expr" properties set), -1
    // with it unchanged.
    int parse(const String& text, unsigned& position, int build);
    void parseOperation(const String& text, unsigned& position);
    int check(const String& text, int build);
    // The head by "msg_type" at the end ("msg_direction" "forward") or the
    // start of the arrow; once.
    void applyArrowheads();
    int verifyLabel(const String& labelType, const String& text) override;
    void commitLabelTexts() override;
    void refreshLabelTexts() override;
    void loadFromModel() override;
    void labelAdded(FILabel* label) override;
    int copyGeometryFrom(EGraphNode* other) override;

    FILabel* messageLabel();

    int arrowsApplied = 0;
};

class CODCompCollection : public CompCollection {
public:
    CODCompCollection(FontColor* normalFont, FontColor* normalFocusFont, FontColor* boldFont,
                      FontColor* boldFocusFont, FontColor* annotationFont, FontColor* annotationFocusFont,
                      Brush* fillBrush, Brush* hollowBrush, Brush* handleBrush, Pen* solidPen, Pen* dashedPen,
                      FontColor* instanceNameFont, FontColor* instanceNameFocusFont);

    FINode* createNode(const String& type, const FPoint& point) override;
    FIConnector* createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                 FIGraphComponent* to) override;
    FIConnectedNode* createConnectedNode(const String& type, const FPoint& point, FIGraphComponent* owner) override;
    FILabel* labelFromRecord(const CompLabel& record, int copy) override;
    FILabel* createLabel(FIComponent* component, LabelFact* fact) override;
    FIConnector* connectorFromRecord(const Connector& record, int copy) override;
    FINode* nodeFromRecord(const Node& record, int copy) override;
    FIConnectedNode* connectedNodeFromRecord(const ConnectedNode& record, int copy) override;

    GrNode* nodeShape(NodeConoFact* fact, const String& type, const FPoint& point);
    GrLabeledLine* connectorShape(CompFact* fact, const String& type);
    GrNode* connectedNodeShape(NodeConoFact* fact, const String& type, const FPoint& point);

    String defaultDirection;
    String defaultMessageType;
    String defaultStartStereotype;
    String defaultEndStereotype;
    // Borrowed: the underlined pair of instance and link names.
    FontColor* instanceNameFont;
    FontColor* instanceNameFocusFont;

private:
    FILabel* makeTypedLabel(FIComponent* owner, const String& labelType, LabelFact* fact, const CompLabel* record,
                            int copy);
};
