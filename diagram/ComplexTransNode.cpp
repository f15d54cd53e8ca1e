/*
 * Works with the labels of one type and ignores the node's others when arranging, showing, hiding
 * and copying. `labelAdded` remembers such a label, and checking, committing and refreshing its
 * text go through the transition parser and the `transitionText` helpers. Until that label has
 * been added the remembered pointer is null.
 */
#include "diagram/ComplexTransNode.h"

#include "diagram/SyntaxLabels.h"
#include "diagram/TransitConnector.h"
#include "graphics/GrNode.h"

namespace {

// The type decides, not the label's class, so callers still ask `drawable` and skip a null result.
bool shownOnly(FILabel* label) {
    return label->type == "editor_only";
}

} // namespace

ComplexTransNode::ComplexTransNode(FIGraph* content, CompFact* fact, GrNode* shape)
    : TransitParser(1), EditorNode(content, fact, shape) {}

ComplexTransNode::ComplexTransNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape)
    : TransitParser(1), EditorNode(content, record, copy, fact, shape) {}

const std::type_info& ComplexTransNode::typeInfo() const {
    return typeid(ComplexTransNode);
}

void* ComplexTransNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<ComplexTransNode, EditorNode>(this, type);
}

// A later label of this type replaces the remembered one.
void ComplexTransNode::labelAdded(FILabel* label) {
    if (shownOnly(label)) {
        transitionLabel = label;
        transitionText::shown(label, this);
    }
}

ExtVerifiedLabel* ComplexTransNode::shownLabel() {
    return transitionText::shown(transitionLabel, this);
}

// Turns the parser's result round: its 0 becomes 1, anything else 0. The label type plays no part.
int ComplexTransNode::verifyLabel(const String&, const String& text) {
    return checkTransition(*this, text, 0) == 0 ? 1 : 0;
}

void ComplexTransNode::arrangeLabels() {
    CVList<FILabel>& all = labels;
    if (all.isEmpty())
        return;
    const FPoint at = origin();
    const FRectangle box = shape->boundingBox();
    // One anchor serves every label of the shown type, so several of them would lie on top of each
    // other.
    const FPoint anchor(placementCoordinate(at.x, box.width, hLabelPlacement),
                        placementCoordinate(at.y, box.height, vLabelPlacement));
    for (int i = all.count() - 1; i >= 0; --i)
        if (EditorLabel* label = shownOnly(all[i]) ? drawable(all[i]) : nullptr)
            label->moveAlignedTo(anchor);
}

void ComplexTransNode::showLabels() {
    for (int i = labels.count() - 1; i >= 0; --i)
        if (EditorLabel* label = shownOnly(labels[i]) ? drawable(labels[i]) : nullptr)
            label->GrText::show();
}

void ComplexTransNode::hideLabels() {
    for (int i = labels.count() - 1; i >= 0; --i)
        if (EditorLabel* label = shownOnly(labels[i]) ? drawable(labels[i]) : nullptr)
            label->GrText::hide();
}

// Pairs labels by type and writes only into own labels of the shown type. Both loops run
// backwards, so if the other component has several of that type, its first drawable one is written
// last and stays.
void ComplexTransNode::copyLabelTexts(EditorComponent* other) {
    CVList<FILabel>& theirs = other->labelOwner()->labels;
    for (int i = theirs.count() - 1; i >= 0; --i) {
        EditorLabel* from = drawable(theirs[i]);
        for (int j = labels.count() - 1; j >= 0 && from; --j)
            if (labels[j]->type == theirs[i]->type && shownOnly(labels[j]))
                if (EditorLabel* own = drawable(labels[j]))
                    own->GrText::setText(from->text);
    }
}

void ComplexTransNode::commitLabelTexts() {
    transitionText::commit(shownLabel(), *this);
}

void ComplexTransNode::refreshLabelTexts() {
    transitionText::refresh(shownLabel(), this);
}

QualSpec ComplexTransNode::qualifier() {
    return transitionText::diagramQualifier(this);
}
