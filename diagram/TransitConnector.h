// `TransitConnector`, the transition line of a state diagram. Its
// "editor_only" label shows and takes the whole transition text; the four
// part labels below it hold what is stored.
#pragma once

#include "diagram/EditorConnector.h"
#include "diagram/LabelVerifier.h"
#include "diagram/TransitParser.h"

class ExtVerifiedLabel;

class TransitConnector : public TransitParser, public LabelVerifier, public EditorConnector {
public:
    // The first label of the first segment is taken at once.
    TransitConnector(FIGraph* content, CompFact* fact, GrLabeledLine* line, const FPoint& point,
                     FIGraphComponent* from, FIGraphComponent* to);
    TransitConnector(FIGraph* content, const Connector& record, int copy, CompFact* fact, GrLabeledLine* line);
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    int isAuxiliary() override { return 1; }
    void copyLabelTexts(EditorComponent*) override {}
    void labelAdded(FILabel* label) override;
    int verifyLabel(const String& labelType, const String& text) override;
    void commitLabelTexts() override;
    void refreshLabelTexts() override;
    FIComponent* component(const String&) override { return this; }
    QualSpec qualifier() override;

    // The shown label, once it is fully made; null before.
    ExtVerifiedLabel* shownLabel();

    // Not owned.
    FILabel* transitionLabel = nullptr;
};

// The shared parts of the two transition components: the "editor_only"
// label as the shown text with the component as its verifier, its text
// parsed into the parts and composed from them.
namespace transitionText {
// The label, once fully made, with the verifier set; null before.
ExtVerifiedLabel* shown(FILabel* label, LabelVerifier* verifier);
void commit(ExtVerifiedLabel* label, TransitParser& parser);
void refresh(ExtVerifiedLabel* label, FIComponent* source);
QualSpec diagramQualifier(FIComponent* component);
} // namespace transitionText
