/*
 * Gives the components of a run their common base: membership in the run, labels and properties.
 * The set methods change the latest entry that matches and create one only when none does. Labels
 * are components of the run themselves and are merely let go on destruction, while properties are
 * deleted. As a label can own labels too, each one added is checked against the chain of owners
 * above it.
 */
#include "reveng/REComp.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/IdentSet.h"
#include "reveng/RECreation.h"
#include "reveng/REDiagram.h"
#include "reveng/RELabel.h"
#include "reveng/RELink.h"
#include "reveng/REProperty.h"

REComp::REComp(REDiagram* diagram) {
    if (diagram)
        diagram->addReComp(this);
}

REComp::~REComp() {
    if (reDiagram)
        reDiagram->removeReComp(this);
    // The derived part is already gone here, so the labelsChanged calls made by these removals
    // reach only the empty base version.
    while (reLabelSet.count() > 0)
        removeReLabel(reLabelSet.last());
    while (rePropertySet.count() > 0) {
        REProperty* property = rePropertySet.last();
        removeReProperty(property);
        delete property;
    }
}

const std::type_info& REComp::typeInfo() const {
    return typeid(REComp);
}

void* REComp::castTo(const std::type_info& type) {
    return RTTI::castThrough<REComp, REObject>(this, type);
}

String REComp::kindTag() const {
    return "obj";
}

int REComp::kindCode() const {
    return 8;
}

void REComp::calcSize() {}

RELabel* REComp::setLabel(const String& name, const String& value) {
    RELabel* label = findLabel(name);
    if (!label) {
        label = RECreation<RELabel, REDiagram*>::create(reDiagram);
        // The label gets its owner before its name and text, so that the owner can be told of
        // both.
        addReLabel(label);
    }
    label->setName(name);
    label->setValue(value);
    return label;
}

REProperty* REComp::setProp(const String& name, const String& value, const String& item) {
    REProperty* property = findProp(name, item);
    if (!property) {
        property = RECreation<REProperty>::create();
        addReProperty(property);
    }
    property->name = name;
    property->value = value;
    // Stored in normal form, as findProp compares: a property set for "de" is also found under
    // "pe" and "name".
    property->item = normalisedItem(item);
    return property;
}

RELabel* REComp::findLabel(const String& name) {
    for (int i = reLabelSet.count() - 1; i >= 0; --i)
        if (reLabelSet[i]->name() == name)
            return reLabelSet[i];
    return nullptr;
}

REProperty* REComp::findProp(const String& name, const String& item) {
    const String normal = normalisedItem(item);
    for (int i = rePropertySet.count() - 1; i >= 0; --i) {
        REProperty* property = rePropertySet[i];
        if (property->name == name && property->item == normal)
            return property;
    }
    return nullptr;
}

String REComp::normalisedItem(const String& item) {
    if (item == "de" || item == "pe")
        return "name";
    if (item == "cl")
        return "type";
    return item;
}

void REComp::setReDiagram(REDiagram* diagram) {
    // The old run is left first, so the component is never in two lists; null leaves it in no run.
    if (reDiagram)
        reDiagram->removeReComp(this);
    if (diagram)
        diagram->addReComp(this);
}

// An object is in the list of its owner only: one held in two lists would
// be left in the other when it is destroyed.
void REComp::addReLabel(RELabel* label) {
    // Checked before the label leaves its present owner, so a refusal changes nothing.
    if (refusesOwnerOf(label))
        return;
    if (label->reComp)
        label->reComp->removeReLabel(label);
    reLabelSet.append(label);
    label->reComp = this;
    labelsChanged();
}

bool REComp::refusesOwnerOf(RELabel* label) {
    // The owners above this component, as far as they are labels. Every
    // label added was checked, so the chain ends; the set only makes sure.
    IdentSet<REComp> walked;
    // If label B belongs to label A, adding A to B walks from B up to A, meets the label itself
    // and is refused. The walk starts at this component, so a label cannot own itself either.
    for (REComp* owner = this; owner != nullptr && walked.add(owner);) {
        if (owner == label) {
            currentExceptionHandler().add(ERROR, 210120) << label->scriptName() << scriptName();
            return true;
        }
        auto* above = dynamic_cast<RELabel*>(owner);
        owner = above ? above->reComp : nullptr;
    }
    return false;
}

void REComp::removeReLabel(RELabel* label) {
    reLabelSet.remove(label);
    // The owner is cleared only if it is this component; a label that belongs to another keeps its
    // owner.
    if (label->reComp == this)
        label->reComp = nullptr;
    labelsChanged();
}

void REComp::addReProperty(REProperty* property) {
    RELink<REComp, REProperty, &REComp::rePropertySet, &REProperty::reComp>::add(this, property);
}

void REComp::removeReProperty(REProperty* property) {
    RELink<REComp, REProperty, &REComp::rePropertySet, &REProperty::reComp>::remove(this, property);
}
