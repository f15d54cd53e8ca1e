/*
 * Shows a state as a box of one or two compartments and keeps the lines of the second in step with
 * nodes on the state. Labels arrive through labelAdded, which attaches them to their compartment,
 * and the lines between compartments are shortened to follow the rounded corners. On load the text
 * is composed from the sorted nodes; on store it is parsed back, two grammars being tried in turn
 * at each position. The same parse serves as the syntax check, and its create argument decides
 * whether nodes are found or made as well.
 */
#include "diagram/StateNode.h"

#include <cmath>

#include "content/FIConnectedNode.h"
#include "diagram/DiagramLook.h"
#include "diagram/EditorLabel.h"
#include "diagram/LabToken.h"
#include "diagram/EdNonosNode.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/ExceptionHandler.h"
#include "graphics/GrRoundedRectangle.h"
#include "graphics/GrZigZagLine.h"

StateNode::StateNode(FIGraph* content, CompFact* fact, GrNode* shape) : EdNonosNode(content, fact, shape) {
    // A virtual call in a constructor does not reach a derived class, so each class calls its own
    // version: a StateSymbol passes here with one compartment, then sets two in its own
    // constructor.
    StateNode::createCompartments();
}

StateNode::StateNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape)
    : EdNonosNode(content, record, copy, fact, shape) {
    StateNode::createCompartments();
}

const std::type_info& StateNode::typeInfo() const {
    return typeid(StateNode);
}

void* StateNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<StateNode, EdNonosNode>(this, type);
}

void StateNode::createCompartments() {
    compartmentCount = 1;
    CompartmentNode::createCompartments();
}

void StateNode::labelAdded(FILabel* label) {
    if (label->type == "name") {
        nameText = drawable(label);
        if (nameText)
            attachLabel(0, nameText);
    }
}

float StateNode::cornerRadius() {
    auto* rounded = dynamic_cast<Gr4Segment*>(shape);
    return rounded ? rounded->cornerRadius : 0.0f;
}

// Circle geometry: with r = 10 and d = 4 the inset is 10 - sqrt(100 - 36) = 2; at d = 0 it is the
// full 10.
float StateNode::cornerInset(float r, float d) {
    if (d >= r)
        return 0.0f;
    if (d < 0)
        d = 0;
    return r - std::sqrt(r * r - (r - d) * (r - d));
}

void StateNode::placeSeparators(float left, float right) {
    const FRectangle box = shape->boundingBox();
    const float top = box.origin.y, bottom = box.origin.y + box.height;
    const float r = cornerRadius();
    const bool collapse = diagramLook() == "OMT" && !keepsSeparatorsInOmtLook();
    for (int i = 0; i + 1 < compartments.count() && i < separators.count(); ++i) {
        // Separator i lies on the top of compartment i + 1 and is left where it was while that
        // compartment is hidden.
        if (!compartments[i + 1]->visible)
            continue;
        const float y = compartments[i + 1]->top;
        const float d = std::trunc(std::min(y - top, bottom - y));
        float inset = cornerInset(r, d);
        float l = left, rt = right;
        // Both ends meet at left + inset; inset is then zeroed so that the calls below do not add
        // it again.
        if (collapse) {
            l += inset;
            rt = l;
            inset = 0;
        }
        GrZigZagLine* line = separators[i];
        if (line->points.count() < 2)
            continue;
        line->movePoint(line->points[0], FPoint(l + inset, y));
        line->movePoint(line->points[1], FPoint(rt - inset, y));
    }
}

StateSymbol::StateSymbol(FIGraph* content, CompFact* fact, GrNode* shape)
    : TransitParser(0), StateNode(content, fact, shape) {
    StateSymbol::createCompartments();
}

StateSymbol::StateSymbol(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape)
    : TransitParser(0), StateNode(content, record, copy, fact, shape) {
    StateSymbol::createCompartments();
}

const std::type_info& StateSymbol::typeInfo() const {
    return typeid(StateSymbol);
}

void* StateSymbol::castTo(const std::type_info& type) {
    return RTTI::castThrough<StateSymbol, StateNode>(this, type);
}

void StateSymbol::createCompartments() {
    compartmentCount = 2;
    CompartmentNode::createCompartments();
}

void StateSymbol::labelAdded(FILabel* label) {
    if (!(label->type == "editor_only")) {
        StateNode::labelAdded(label);
        return;
    }
    // Kept even when the label is not drawable, so load and store ask drawable again before they
    // use it.
    compartmentLabel = label;
    if (EditorLabel* shown = drawable(label))
        attachLabel(1, shown);
    if (auto* verified = dynamic_cast<ExtVerifiedLabel*>(label))
        verified->setVerifier(this);
}

int StateSymbol::verifyText(const String& text, int create) {
    unsigned position = 0;
    while (position < text.length()) {
        // A grammar that returns 0 must have moved position on, or the loop would not end.
        // Activities are tried first and win where both grammars could read the text.
        if (ActivityParser::parse(text, position, create) == 0)
            continue;
        if (TransitParser::parse(text, position, create) == 0)
            continue;
        break;
    }
    if (position < text.length()) {
        postMessage(MESSAGE, 251007);
        return -1;
    }
    return 0;
}

FIComponent* StateSymbol::activityNode(const String& name) {
    return findOrCreateNono(name, "activity", "pe");
}

FIComponent* StateSymbol::stateActionNode(const String& eventText) {
    unsigned position = 0;
    LabIdent name(1, ":()[],/\n");
    name.parse(eventText, position);
    return findOrCreateNono(name.compactText(eventText), "state_action", "pe");
}

QualSpec StateSymbol::itemQualifier() {
    return QualSpec(diagramFileQualifier(fileInfo));
}

void StateSymbol::loadFromModel() {
    EGraphNode::loadFromModel();
    EditorLabel* shown = drawable(compartmentLabel);
    if (!shown)
        return;
    // The text takes its line order from the list, so the sort must come before the loop.
    sortByPosition();
    String text;
    for (int i = 0; i < nonos.count(); ++i) {
        String line;
        if (nonos[i]->type == "activity")
            ActivityParser::composeText(line, nonos[i]);
        else if (nonos[i]->type == "state_action")
            TransitParser::composeText(line, nonos[i]);
        else
            continue;
        // Lines the grammars stored end in their line feed; loaded ones
        // may not.
        if (text.length() > 0 && text[text.length() - 1] != '\n')
            text += '\n';
        text += line;
    }
    shown->GrText::setText(text);
}

void StateSymbol::storeIntoModel() {
    EGraphNode::storeIntoModel();
    EditorLabel* shown = drawable(compartmentLabel);
    if (!shown)
        return;
    // Mark, parse, sweep: nodes the parse does not find again are the ones deleteStale removes. A
    // failed parse returns before the sweep, since the lines after the error were never looked up.
    markAllStale();
    if (verifyText(shown->text, 1) != 0)
        return;
    deleteStale();
    renumber();
}
