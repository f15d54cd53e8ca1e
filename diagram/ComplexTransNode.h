// `ComplexTransNode`, the bar that joins or splits concurrent transitions:
// a node whose only shown label is its transition text.
#pragma once

#include "diagram/EditorNode.h"
#include "diagram/LabelVerifier.h"
#include "diagram/TransitParser.h"

class ExtVerifiedLabel;

// The node is its own parser: `verifyLabel` hands the node itself to the transition check, which
// is why the parser is a base and not a member.
class ComplexTransNode : public LabelVerifier, public TransitParser, public EditorNode {
public:
    ComplexTransNode(FIGraph* content, CompFact* fact, GrNode* shape);
    ComplexTransNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape);
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    int verifyLabel(const String& labelType, const String& text) override;
    int isAuxiliary() override { return 1; }
    // The point does not matter, as there is a single label to offer. This and the next two return
    // null until `labelAdded` has seen a label of the shown type.
    FILabel* singleLabel(const FPoint&) override { return transitionLabel; }
    FILabel* nameLabel(FILabel*) override { return transitionLabel; }
    FILabel* otherLabel(FILabel*) override { return transitionLabel; }
    void labelAdded(FILabel* label) override;
    void arrangeLabels() override;
    void showLabels() override;
    void hideLabels() override;
    void copyLabelTexts(EditorComponent* other) override;
    void commitLabelTexts() override;
    void refreshLabelTexts() override;
    // The node answers for itself, whatever name is asked for.
    FIComponent* component(const String&) override { return this; }
    QualSpec qualifier() override;

    ExtVerifiedLabel* shownLabel();

    // Not owned.
    FILabel* transitionLabel = nullptr;
};
