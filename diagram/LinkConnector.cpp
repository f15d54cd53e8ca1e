/*
 * Fits role labels onto association-shaped lines and carries stereotypes and qualifying references
 * between drawing and model. labelAdded() hands a label to the line by its type, and the role
 * getters later read it back from there, so the line holds the state the other methods share.
 * Loading refreshes the prefixes after the base has loaded; storing qualifies the roles after the
 * base has stored.
 */
#include "diagram/LinkConnector.h"

#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "diagram/AssocConnector.h"
#include "diagram/EditorLabel.h"
#include "diagram/RakeNode.h"
#include "diagram/SyntaxLabels.h"
#include "graphics/GrCadAssoc.h"
#include "graphics/GrQualAssoc.h"

namespace {

// The role's first reference is qualified by the class of the instance.
void qualifyByClass(FILabel* role, EditorComponent* instance) {
    if (!role || role->itemRefs.isEmpty() || !instance)
        return;
    FIComponent* owner = instance->labelOwner();
    FILabel* nameType = nullptr;
    for (int i = 0; i < owner->labels.count() && !nameType; ++i)
        if (owner->labels[i]->type == "name_type")
            nameType = owner->labels[i];
    if (!nameType)
        return;
    for (int i = 0; i < nameType->itemRefs.count(); ++i) {
        FICompItemRef* ref = nameType->itemRefs[i];
        if (ref->initialType != "cl")
            continue;
        // The first "cl" reference decides and ends the search; a role that already points to it
        // is not set again.
        if (role->itemRefs[0]->qualifyingRef != ref)
            role->itemRefs[0]->setQualifyingRef(ref);
        return;
    }
}

} // namespace

const std::type_info& LinkConnector::typeInfo() const {
    return typeid(LinkConnector);
}

void* LinkConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<LinkConnector, EditorConnector>(this, type);
}

// Null when the line is drawn by another shape; callers test for it and then do without the roles.
GrCadAssoc* LinkConnector::assocLine() {
    return dynamic_cast<GrCadAssoc*>(line);
}

FILabel* LinkConnector::startRoleLabel() {
    GrCadAssoc* a = assocLine();
    return a ? AssocConnector::labelOf(a->startRole) : nullptr;
}

FILabel* LinkConnector::endRoleLabel() {
    GrCadAssoc* a = assocLine();
    return a ? AssocConnector::labelOf(a->endRole) : nullptr;
}

void LinkConnector::labelAdded(FILabel* label) {
    GrCadAssoc* a = assocLine();
    EditorLabel* text = drawable(label);
    if (!a || !text)
        return;
    if (label->type == "role_start")
        a->setStartRole(text);
    else if (label->type == "role_end")
        a->setEndRole(text);
}

void LinkConnector::setStereotype(GrText* role, const String& value) {
    // A null role, or a text that is not a StSxMWLabel, fails the cast and is left as it is.
    if (auto* prefixed = dynamic_cast<StSxMWLabel*>(role))
        prefixed->setPrefix(stereotypeText(value));
}

void LinkConnector::updateStereotypes() {
    if (GrCadAssoc* a = assocLine()) {
        setStereotype(a->startRole, getPropertyValue("link_start_stereotype"));
        setStereotype(a->endRole, getPropertyValue("link_end_stereotype"));
    }
    line->recompute();
}

void LinkConnector::loadFromModel() {
    EditorConnector::loadFromModel();
    updateStereotypes();
}

void LinkConnector::storeIntoModel() {
    EditorConnector::storeIntoModel();
    // The ends cross over: the start role takes its class from the component at the end of the
    // line, the end role from the one at the start.
    qualifyByClass(startRoleLabel(), toComponent());
    qualifyByClass(endRoleLabel(), fromComponent());
}

FILabel* LinkConnector::nameLabel(FILabel* label) {
    return labelOrder().previous(label);
}

FILabel* LinkConnector::otherLabel(FILabel* label) {
    return labelOrder().next(label);
}

LabelOrder LinkConnector::labelOrder() {
    return {lineLabel(), startRoleLabel(), endRoleLabel()};
}

const std::type_info& NLinkConnector::typeInfo() const {
    return typeid(NLinkConnector);
}

void* NLinkConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<NLinkConnector, LinkConnector>(this, type);
}

void NLinkConnector::labelAdded(FILabel* label) {
    GrCadAssoc* a = assocLine();
    EditorLabel* text = drawable(label);
    if (!a || !text || label->type != "role")
        return;
    // The role goes to the end away from the n-ary node: when the line starts at an nary_link the
    // label becomes the end role, otherwise the start role. updateStereotypes() makes the same
    // choice, and the two must stay in agreement.
    if (firstEndTypeOf(this) != "nary_link")
        a->setStartRole(text);
    else
        a->setEndRole(text);
}

void NLinkConnector::updateStereotypes() {
    // One property serves both directions: link_start_stereotype is read even when the role sits
    // at the end of the line.
    if (GrCadAssoc* a = assocLine())
        setStereotype(firstEndTypeOf(this) != "nary_link" ? a->startRole : a->endRole,
                      getPropertyValue("link_start_stereotype"));
    line->recompute();
}

const std::type_info& QualLinkConnector::typeInfo() const {
    return typeid(QualLinkConnector);
}

void* QualLinkConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<QualLinkConnector, LinkConnector>(this, type);
}

FILabel* QualLinkConnector::qualifierLabel() {
    return qualifierLabelOf(this);
}

void QualLinkConnector::labelAdded(FILabel* label) {
    // The qualifier has the first claim; a label it does not take goes on to the role handling.
    if (!takeQualifierLabel(this, label))
        LinkConnector::labelAdded(label);
}

void QualLinkConnector::labelTextChanged(FILabel* label) {
    qualifierTextChanged(this, label);
}

void QualLinkConnector::storeIntoModel() {
    LinkConnector::storeIntoModel();
    auto* q = dynamic_cast<GrQualAssoc*>(line);
    if (q && q->qualifierText)
        setProperty("qual_value", q->qualifierText->text);
}

void QualLinkConnector::endSegmentMoved() {
    placeQualifierSide(this);
}

LabelOrder QualLinkConnector::labelOrder() {
    // The grouping matters: the first list counts as the kind's own, so stepping on from a label
    // outside the turn gives the end role's place, not the qualifier's.
    return {{lineLabel(), startRoleLabel(), endRoleLabel()}, {qualifierLabel()}};
}
