/*
 * Does the work that drawable components share: their labels, their selection and the walk over
 * what hangs on them. Loading makes missing labels and then refreshes their texts; storing commits
 * the texts. `select`, `setVisible` and `deselect` together keep the collection's selection list
 * in step with `visible` and `selection`, so a subclass has to go through them. Labels are reached
 * through `fiPart` in some methods and `labelOwner` in others, and a subclass may return different
 * objects for the two.
 */
#include "diagram/EditorComponent.h"
#include "diagram/ComponentCast.h"

#include <vector>

#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FIGraph.h"
#include "content/FILabel.h"
#include "content/FISegment.h"
#include "context/CompFact.h"
#include "context/LabelFact.h"
#include "diagram/CompCollection.h"
#include "diagram/EditorCoNode.h"
#include "diagram/EditorConnector.h"
#include "diagram/EditorLabel.h"
#include "graphics/GrSelection.h"

EditorComponent::EditorComponent(CompFact* fact) : fact(fact) {}

// Leaves `selection` alone: the handles go in `deselect`, which a subclass destructor has to call
// while `delistSelected` still has a body.
EditorComponent::~EditorComponent() = default;

const std::type_info& EditorComponent::typeInfo() const {
    return typeid(EditorComponent);
}

void* EditorComponent::castTo(const std::type_info& type) {
    return RTTI::castThrough<EditorComponent, RTTI>(this, type);
}

EditorComponent* EditorComponent::of(FIComponent* component) {
    return componentCast<EditorComponent>(component);
}

EditorLabel* EditorComponent::drawable(FILabel* label) {
    return componentDynamicCast<EditorLabel>(label);
}

void EditorComponent::select() {
    // Has to run before the subclass sets its handles, or nothing is enlisted. A hidden component
    // is left out; `setVisible` enlists it once it appears with handles.
    if (!selection && visible)
        enlistSelected();
}

void EditorComponent::show() {
    showLabels();
}

void EditorComponent::hide() {
    hideLabels();
}

void EditorComponent::redraw() {
    redrawLabels();
}

// The qualified `GrText` calls here and in the next methods bypass any override in `EditorLabel`.
void EditorComponent::showLabels() {
    CVList<FILabel>& labels = fiPart()->labels;
    for (int i = labels.count() - 1; i >= 0; --i)
        if (EditorLabel* label = drawable(labels[i]))
            label->GrText::show();
}

void EditorComponent::hideLabels() {
    CVList<FILabel>& labels = fiPart()->labels;
    for (int i = labels.count() - 1; i >= 0; --i)
        if (EditorLabel* label = drawable(labels[i]))
            label->GrText::hide();
}

void EditorComponent::redrawLabels() {
    const CVList<FILabel> labels = fiPart()->labels;
    for (int i = labels.count() - 1; i >= 0; --i)
        if (EditorLabel* label = drawable(labels[i]))
            label->GrText::draw();
}

int EditorComponent::hasLabels() {
    return labelOwner()->labels.isEmpty() ? 0 : 1;
}

FILabel* EditorComponent::singleLabel(const FPoint&) {
    CVList<FILabel>& labels = labelOwner()->labels;
    return labels.count() == 1 ? labels[0] : nullptr;
}

void EditorComponent::createMissingLabels() {
    if (!fact)
        return;
    CompCollection* owner = collection();
    FIComponent* part = fiPart();
    DictIter<String, LabelFact> it = fact->labelFactIter();
    for (Assoc<String, LabelFact>* entry = it.first(); entry; entry = it.next()) {
        LabelFact* labelFact = entry->value;
        if (labelFact->onSegment != 0)
            continue;
        // Labels count as present by type alone, so a repeated call adds none for a type already
        // there.
        bool present = false;
        for (int i = 0; i < part->labels.count() && !present; ++i)
            present = part->labels[i]->type == labelFact->type;
        if (!present && owner)
            owner->createLabel(part, labelFact);
    }
}

CVList<FIComponent> EditorComponent::subComponents(int&) {
    return CVList<FIComponent>();
}

void EditorComponent::collectRelated(IdentSet<EditorConnector>& connectors, IdentSet<EditorCoNode>& connectedNodes) {
    FIGraphComponent* part = attachmentPart();
    if (!part)
        return;
    for (CVList<FIConnector>* list : {&part->connectorsIn, &part->connectorsOut})
        for (int i = list->count() - 1; i >= 0; --i) {
            auto* connector = componentCast<EditorConnector>((*list)[i]);
            if (connector && connector->visible && !connectors.contains(connector)) {
                // Entered before the walk goes on: in a ring of connectors the walk meets this one
                // again and stops there, where otherwise it would recurse without end.
                connectors.add(connector);
                connector->collectRelated(connectors, connectedNodes);
            }
        }
    for (int i = part->connectedNodes.count() - 1; i >= 0; --i) {
        auto* node = componentCast<EditorCoNode>(part->connectedNodes[i]);
        if (node && node->visible && !connectedNodes.contains(node)) {
            connectedNodes.add(node);
            node->collectRelated(connectors, connectedNodes);
        }
    }
}

void EditorComponent::relocateConnectedNodes() {
    FIGraphComponent* part = graphPart();
    if (!part)
        return;
    for (int i = 0; i < part->connectedNodes.count(); ++i)
        if (auto* node = componentCast<EditorCoNode>(part->connectedNodes[i]))
            node->relocate();
}

void EditorComponent::commitLabelTexts() {
    CVList<FILabel>& labels = fiPart()->labels;
    for (int i = labels.count() - 1; i >= 0; --i)
        if (EditorLabel* label = drawable(labels[i]))
            label->commitText();
}

void EditorComponent::refreshLabelTexts() {
    CVList<FILabel>& labels = fiPart()->labels;
    for (int i = labels.count() - 1; i >= 0; --i)
        if (EditorLabel* label = drawable(labels[i]))
            label->refreshText();
}

void EditorComponent::storeIntoModel() {
    commitLabelTexts();
}

void EditorComponent::loadFromModel() {
    // Labels made here still need their texts, so the refresh comes second.
    createMissingLabels();
    refreshLabelTexts();
}

FIGraphComponent* EditorComponent::graphPart() {
    return componentCast<FIGraphComponent>(fiPart());
}

FIGraphComponent* EditorComponent::attachmentPart() {
    return componentCast<FIGraphComponent>(labelOwner());
}

void EditorComponent::copyLabelTexts(EditorComponent* other) {
    CVList<FILabel>& theirs = other->labelOwner()->labels;
    CVList<FILabel>& mine = fiPart()->labels;
    // Runs backwards, so when the other has several labels of one type, the first in its list is
    // written last and stays. Each drawable label of that type here gets the text.
    for (int i = theirs.count() - 1; i >= 0; --i) {
        EditorLabel* from = drawable(theirs[i]);
        if (!from)
            continue;
        for (int j = mine.count() - 1; j >= 0; --j)
            if (mine[j]->type == theirs[i]->type)
                if (EditorLabel* to = drawable(mine[j]))
                    to->setText(copiedText(to, from));
    }
}

String EditorComponent::copiedText(EditorLabel*, EditorLabel* from) {
    return from->text;
}

FPoint EditorComponent::borderPoint(const FLineSegment& segment) {
    return segment.start;
}

FPoint EditorComponent::attachPoint(const FPoint& point, int) {
    return point;
}

// With two labels, a given one yields its partner; without one, the label of type "name" is taken,
// or the second if the first is no name. So for the types "type" and "name", null gives the second
// and the second gives the first. A single label is returned even when it is the one passed in;
// none or more than two give null.
FILabel* EditorComponent::nameLabel(FILabel* label) {
    CVList<FILabel>& labels = labelOwner()->labels;
    switch (labels.count()) {
    case 1:
        return labels[0];
    case 2:
        if (label)
            return label == labels[0] ? labels[1] : labels[0];
        return labels[0]->type == "name" ? labels[0] : labels[1];
    default:
        return nullptr;
    }
}

// Without a label this is the counterpart of `nameLabel`'s choice; with one, `nameLabel` already
// returns the partner.
FILabel* EditorComponent::otherLabel(FILabel* label) {
    CVList<FILabel>& labels = labelOwner()->labels;
    if (labels.count() == 2 && !label)
        return labels[0]->type == "name" ? labels[1] : labels[0];
    return nameLabel(label);
}

void EditorComponent::setVisible(int flag) {
    // An unchanged flag must stop here, or a selected component would be enlisted twice.
    if (flag == visible)
        return;
    visible = flag;
    if (selection) {
        if (visible)
            enlistSelected();
        else
            delistSelected();
    }
}

CompCollection* EditorComponent::collection() {
    FIComponent* owner = labelOwner();
    return owner ? componentDynamicCast<CompCollection>(owner->fileInfo) : nullptr;
}

String EditorComponent::componentType() {
    return labelOwner()->type;
}

Brush* EditorComponent::selectionBrush() {
    CompCollection* owner = collection();
    return owner ? owner->handleBrush : nullptr;
}

void EditorComponent::deselect() {
    if (!selection)
        return;
    // A hidden component was delisted by `setVisible` already.
    if (visible)
        delistSelected();
    selection->hide();
    delete selection;
    selection = nullptr;
}
