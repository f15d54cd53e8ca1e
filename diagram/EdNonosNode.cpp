/*
 * Keeps the lines of a box as components of their own and matches them with edited text. applyText
 * marks all lines stale, runs the verification, deletes the lines still marked and renumbers the
 * rest; findOrCreateNono clears the mark of a line it reuses. The list and each line's owner
 * pointer belong together, so lines enter and leave through addNono and removeNono. The
 * propagation arrow at the end is separate and only adds its own selection.
 */
#include "diagram/EdNonosNode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "diagram/CompCollection.h"
#include "graphics/GrPropagation.h"
#include "graphics/GrSelection.h"
#include "repository/Component.h"

EdNonosNode::~EdNonosNode() {
    // Works on a copy because deleting a line runs detach, which would otherwise call removeNono
    // on this box during the loop. With the owners cleared first, the line destructors leave the
    // box alone.
    const CVList<ReuseNono> held = nonos;
    for (int i = held.count() - 1; i >= 0; --i)
        held[i]->owner = nullptr;
    nonos.clear();
    for (int i = 0; i < held.count(); ++i)
        delete held[i];
}

const std::type_info& EdNonosNode::typeInfo() const {
    return typeid(EdNonosNode);
}

void* EdNonosNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<EdNonosNode, CompartmentNode>(this, type);
}

int EdNonosNode::verifyLabel(const String&, const String& text) {
    // Turns the result round: verifyText answers 0 for success, this method 1. It passes 0 where
    // applyText passes 1.
    return verifyText(text, 0) == 0 ? 1 : 0;
}

CVList<FIComponent> EdNonosNode::subComponents(int&) {
    CVList<FIComponent> parts(nonos.count());
    for (int i = 0; i < nonos.count(); ++i)
        parts.append(nonos[i]);
    return parts;
}

void EdNonosNode::markAllStale() {
    for (int i = 0; i < nonos.count(); ++i)
        nonos[i]->stale = 1;
}

void EdNonosNode::deleteStale() {
    // Runs backwards because each delete takes the line out of nonos through its destructor and
    // moves the later ones down.
    for (int i = nonos.count() - 1; i >= 0; --i)
        if (nonos[i]->stale)
            delete nonos[i];
}

namespace {

bool namesItem(FIComponent* component, const String& name, const String& itemType) {
    for (int i = 0; i < component->labels.count(); ++i) {
        FILabel* label = component->labels[i];
        if (label->type != "name" && label->type != "name_type")
            continue;
        for (int j = 0; j < label->itemRefs.count(); ++j) {
            const FICompItemRef* ref = label->itemRefs[j];
            if (ref->initialType == itemType && ref->name == name)
                return true;
        }
    }
    return false;
}

} // namespace

FIComponent* EdNonosNode::findOrCreateNono(const String& name, const String& type, const String& itemType) {
    for (int i = 0; i < nonos.count(); ++i) {
        ReuseNono* node = nonos[i];
        if (!node->stale || node->type != type || !namesItem(node, name, itemType))
            continue;
        // Clearing the mark claims the line, so a second equal entry skips it and gets another.
        // Removing and adding puts it at the end, which leaves the claimed lines in the order they
        // were asked for.
        node->stale = 0;
        removeNono(node);
        addNono(node);
        return node;
    }
    CompCollection* owner = collection();
    if (!owner)
        return nullptr;
    // The count still includes stale lines: with three held, a new one starts at (3, 3), and
    // renumber corrects it after the deletion.
    const auto n = static_cast<float>(nonos.count());
    return owner->createConnectedNode(type, FPoint(n, n), this);
}

int EdNonosNode::applyText(const String& text) {
    markAllStale();
    // On failure nothing is deleted or renumbered; marks left over do no harm to the next call,
    // which sets them all again.
    if (verifyText(text, 1) != 0)
        return -1;
    deleteStale();
    renumber();
    return 0;
}

void EdNonosNode::renumber() {
    for (int i = 0; i < nonos.count(); ++i) {
        const auto at = static_cast<float>(i);
        // Unchanged lines get no setPosition call; an x that is no number differs from every index
        // and is replaced.
        if (nonos[i]->x != at)
            nonos[i]->setPosition(at, at);
    }
}

void EdNonosNode::sortByPosition() {
    // Comparing the truncated difference would be no strict weak ordering
    // (0.6, 1.2 and 1.8): the truncated positions are. A loaded position
    // that is no number is line 0, as the device rounds it.
    const auto line = [](const ReuseNono* node) {
        // The positions 0.6, 1.2 and 1.8 become 0, 1 and 1; std::sort promises no order between
        // the last two.
        return std::isnan(node->x) ? 0.0f : std::trunc(node->x);
    };
    std::vector<ReuseNono*> sorted;
    for (int i = 0; i < nonos.count(); ++i)
        sorted.push_back(nonos[i]);
    std::sort(sorted.begin(), sorted.end(),
              [&](const ReuseNono* a, const ReuseNono* b) { return line(a) < line(b); });
    // The owners are already right, so the list is refilled directly.
    nonos.clear();
    for (ReuseNono* node : sorted)
        nonos.append(node);
}

void EdNonosNode::addNono(ReuseNono* node) {
    nonos.append(node);
    // Does not look at an earlier owner; setOwner therefore detaches first.
    node->owner = this;
}

void EdNonosNode::removeNono(ReuseNono* node) {
    nonos.remove(node);
    node->owner = nullptr;
}

ReuseNono::ReuseNono(FIGraph* content, CompFact* fact, GrNode* shape, FIGraphComponent* ownerComponent)
    : EditorCoNode(content, fact, shape, ownerComponent) {
    if (auto* box = rttiCast<EdNonosNode>(ownerComponent))
        box->addNono(this);
}

ReuseNono::ReuseNono(FIGraph* content, const ConnectedNode& record, int copy, CompFact* fact, GrNode* shape)
    : EditorCoNode(content, record, copy, fact, shape) {
    if (fromId.isNil() || !fileInfo)
        return;
    // The box must be findable by now: if the lookup gives no EdNonosNode, the line stays without
    // an owner.
    if (auto* box = rttiCast<EdNonosNode>(fileInfo->findComponent(Component(fromId))))
        box->addNono(this);
}

ReuseNono::~ReuseNono() {
    detach();
}

const std::type_info& ReuseNono::typeInfo() const {
    return typeid(ReuseNono);
}

void* ReuseNono::castTo(const std::type_info& type) {
    return RTTI::castThrough<ReuseNono, EditorCoNode>(this, type);
}

void ReuseNono::setOwner(EdNonosNode* node) {
    detach();
    if (node)
        node->addNono(this);
}

void ReuseNono::detach() {
    // removeNono clears the owner, so a repeated detach does nothing.
    if (owner)
        owner->removeNono(this);
}

EdPropagation::EdPropagation(FIGraph* content, CompFact* fact, GrNode* shape, FIGraphComponent* ownerComponent)
    : EdDirectNode(content, fact, shape, ownerComponent) {
    updateRelativePosition();
}

const std::type_info& EdPropagation::typeInfo() const {
    return typeid(EdPropagation);
}

void* EdPropagation::castTo(const std::type_info& type) {
    return RTTI::castThrough<EdPropagation, EdDirectNode>(this, type);
}

void EdPropagation::select() {
    // A node already selected keeps its selection object instead of getting a new one.
    if (selection)
        return;
    EditorComponent::select();
    // The selection refers to the line inside the shape; a shape of another class keeps what the
    // base select set up.
    if (auto* arrow = dynamic_cast<GrPropagation*>(shape))
        setSelection(new GrLineSelection(&arrow->line, selectionBrush()));
}
