/*
 * Keeps the text of an attribute box and the nodes behind its rows in step. Loading sorts the
 * nodes and joins their texts into the first label; storing hands that label's text to
 * applyText(). Typed text runs through the inherited row parser, which, when building, asks
 * component() for the node to fill and qualifier() for the item that qualifies its name.
 */
#include "diagram/LinkAttrBox.h"

#include "content/FIConnector.h"
#include "content/FILabel.h"
#include "content/FISegment.h"
#include "diagram/EditorConnector.h"
#include "diagram/EditorLabel.h"
#include "diagram/EditorSegment.h"
#include "diagram/QualSpec.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "graphics/GrRectHorLine.h"

LinkAttrBox::LinkAttrBox(FIGraph* content, CompFact* fact, GrNode* shape) : EdNonosNode(content, fact, shape) {
    // A virtual call from the base constructor cannot reach this override, so it is run here.
    LinkAttrBox::createCompartments();
}

LinkAttrBox::LinkAttrBox(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape)
    : EdNonosNode(content, record, copy, fact, shape) {
    LinkAttrBox::createCompartments();
}

const std::type_info& LinkAttrBox::typeInfo() const {
    return typeid(LinkAttrBox);
}

void* LinkAttrBox::castTo(const std::type_info& type) {
    return RTTI::castThrough<LinkAttrBox, EdNonosNode>(this, type);
}

void LinkAttrBox::createCompartments() {
    auto* box = dynamic_cast<GrRectHorLine*>(shape);
    // A shape that is not a GrRectHorLine counts as having its line at 10, so the extra height is
    // then 12.
    extraHeight = (box ? box->lineOffset : 10.0f) + 2.0f;
    CompartmentNode::createCompartments();
}

void LinkAttrBox::labelAdded(FILabel* label) {
    EditorLabel* shown = drawable(label);
    if (!shown)
        return;
    attachLabel(0, shown);
    if (auto* verified = dynamic_cast<ExtVerifiedLabel*>(shown))
        verified->setVerifier(this);
}

int LinkAttrBox::verifyText(const String& text, int create) {
    // Each successful parse() moves position past one row, and one that reads nothing fails, so
    // the loop cannot stall. Empty text passes; anything left over posts the message and returns
    // -1.
    unsigned position = 0;
    while (position < text.length())
        if (parse(text, position, create) != 0)
            break;
    if (position >= text.length())
        return 0;
    postMessage(MESSAGE, 251007);
    return -1;
}

FIComponent* LinkAttrBox::attributeNode(const String& name) {
    return findOrCreateNono(name, "link_attrib", "de");
}

// The qualifier comes from the component at the start of the first incoming connector: a node's
// first label or, for a segment, the single label of its association. A missing side, label or
// reference gives an empty QualSpec.
QualSpec LinkAttrBox::itemQualifier() {
    if (connectorsIn.isEmpty())
        return QualSpec();
    FIConnector* link = connectorsIn[0];
    EditorComponent* side = EditorComponent::of(link->from);
    if (!side)
        return QualSpec();
    side->storeIntoModel();
    FILabel* label = nullptr;
    if (auto* node = rttiCast<EditorNode>(side)) {
        label = node->labels.isEmpty() ? nullptr : node->labels[0];
    } else if (auto* segment = rttiCast<EditorSegment>(side)) {
        if (EditorConnector* association = segment->drawnConnector())
            label = association->singleLabel(FPoint(0, 0));
    }
    if (!label || label->itemRefs.isEmpty())
        return QualSpec();
    return QualSpec(label->itemRefs[0]);
}

String LinkAttrBox::rowsText() {
    sortByPosition();
    TextAssembly text;
    for (int i = 0; i < nonos.count(); ++i)
        composeText(text, nonos[i]);
    return text.text();
}

void LinkAttrBox::loadFromModel() {
    EGraphNode::loadFromModel();
    if (EditorLabel* shown = labels.isEmpty() ? nullptr : drawable(labels[0]))
        shown->setText(rowsText());
}

void LinkAttrBox::storeIntoModel() {
    EGraphNode::storeIntoModel();
    if (EditorLabel* shown = labels.isEmpty() ? nullptr : drawable(labels[0]))
        applyText(shown->text);
}
