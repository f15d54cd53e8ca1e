/*
 * Connects the one visible text of a transition to the four stored part labels. Checking a typed
 * text runs the parser with build off, committing runs it with build on so that the parts are
 * written, and refreshing joins the parts into the visible label again. The work sits in free
 * functions that take the component as parser, verifier or source; the class passes itself for
 * each role.
 */
#include "diagram/TransitConnector.h"

#include "content/FISegment.h"
#include "diagram/EditorSegment.h"
#include "diagram/SyntaxLabels.h"

ExtVerifiedLabel* transitionText::shown(FILabel* label, LabelVerifier* verifier) {
    // While a label is still under construction its dynamic type is only the base, so the cast
    // gives null; asking again later succeeds.
    auto* text = label ? dynamic_cast<ExtVerifiedLabel*>(label) : nullptr;
    if (text)
        text->setVerifier(verifier);
    return text;
}

void transitionText::commit(ExtVerifiedLabel* label, TransitParser& parser) {
    if (label)
        checkTransition(parser, label->text, 1);
}

void transitionText::refresh(ExtVerifiedLabel* label, FIComponent* source) {
    if (!label)
        return;
    String composed;
    TransitParser::composeText(composed, source);
    // The qualified call runs GrText's own setText and bypasses virtual dispatch, so no override
    // in the label's class takes part.
    label->GrText::setText(composed);
}

QualSpec transitionText::diagramQualifier(FIComponent* component) {
    return QualSpec(diagramFileQualifier(component->fileInfo));
}

TransitConnector::TransitConnector(FIGraph* content, CompFact* fact, GrLabeledLine* line, const FPoint& point,
                                   FIGraphComponent* from, FIGraphComponent* to)
    : TransitParser(1), EditorConnector(content, fact, line, point, from, to) {
    // Virtual calls made while the EditorConnector base is built cannot reach this class's
    // labelAdded, so a label already on the first segment is handed over here.
    if (!segments.isEmpty() && !segments[0]->labels.isEmpty())
        labelAdded(segments[0]->labels[0]);
}

TransitConnector::TransitConnector(FIGraph* content, const Connector& record, int copy, CompFact* fact,
                                   GrLabeledLine* line)
    : TransitParser(1), EditorConnector(content, record, copy, fact, line) {}

const std::type_info& TransitConnector::typeInfo() const {
    return typeid(TransitConnector);
}

void* TransitConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<TransitConnector, EditorConnector>(this, type);
}

void TransitConnector::labelAdded(FILabel* label) {
    if (label->type == "editor_only") {
        // The plain pointer is kept even when the cast below fails, which lets shownLabel repeat
        // the cast and set the verifier later.
        transitionLabel = label;
        transitionText::shown(label, this);
    }
}

ExtVerifiedLabel* TransitConnector::shownLabel() {
    return transitionText::shown(transitionLabel, this);
}

int TransitConnector::verifyLabel(const String&, const String& text) {
    // Build is 0, so judging a text changes no part label; the parser's 0 or -1 becomes 1 or 0.
    return checkTransition(*this, text, 0) == 0 ? 1 : 0;
}

void TransitConnector::commitLabelTexts() {
    transitionText::commit(shownLabel(), *this);
}

void TransitConnector::refreshLabelTexts() {
    transitionText::refresh(shownLabel(), this);
}

QualSpec TransitConnector::qualifier() {
    return transitionText::diagramQualifier(this);
}
