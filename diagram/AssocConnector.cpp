/*
 * Shows and stores what stands at the ends of an association line: roles, multiplicities and, on a
 * qualified line, the qualifier. Labels reach the line through labelAdded, loading then shows the
 * multiplicities held in the properties, and storing writes the shown texts back. In the "OMT"
 * look the kind of a multiplicity is a circle at the line's end, while in other looks kind and
 * range are one constraint text. An n-ary connector carries labels for one end only and finds that
 * end by the type of its first component. The qualifier functions take any EditorConnector and do
 * nothing unless its line is a GrQualAssoc.
 */
#include "diagram/AssocConnector.h"
#include "diagram/ComponentCast.h"

#include "content/FICompItemRef.h"
#include "content/FIGraphComponent.h"
#include "content/FILabel.h"
#include "content/FIPart.h"
#include "diagram/CompCollection.h"
#include "diagram/DiagramLook.h"
#include "diagram/EGraphNode.h"
#include "diagram/EditorLabel.h"
#include "graphics/GrCadAssoc.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrQualAssoc.h"
#include "repository/Component.h"

namespace {

bool omtLook() {
    return diagramLook() == "OMT";
}

FILabel* firstLabelOfType(FIComponent* component, const char* type) {
    if (!component)
        return nullptr;
    for (int i = 0; i < component->labels.count(); ++i)
        if (component->labels[i]->type == type)
            return component->labels[i];
    return nullptr;
}

// The role's first reference is qualified by the end's name.
void qualifyRole(FILabel* role, EditorComponent* end) {
    if (!role || role->itemRefs.isEmpty() || !end)
        return;
    FILabel* name = firstLabelOfType(end->labelOwner(), "name");
    if (!name || name->itemRefs.isEmpty())
        return;
    FICompItemRef* qualifier = name->itemRefs[0];
    // A qualifier that is already right is not set again when the connector is stored repeatedly.
    if (role->itemRefs[0]->qualifyingRef != qualifier)
        role->itemRefs[0]->setQualifyingRef(qualifier);
}

String shownTextOf(FILabel* label) {
    // The drawn text wins over the stored value, which serves only for a label that is not drawn.
    EditorLabel* shown = EditorComponent::drawable(label);
    return shown ? shown->text : label->value;
}

} // namespace

// The type comes from the component at hand or, when only its id is known, from the repository. An
// empty answer means that neither was found, and callers that compare with "nary_assoc" then treat
// the first end as an ordinary one.
String firstEndTypeOf(FIConnector* connector) {
    if (connector->from)
        return connector->from->type;
    if (connector->fromId.isNil())
        return String();
    const Component end(connector->fromId);
    if (end.isNil())
        return String();
    return end->type;
}

AssocConnector::AssocConnector(FIGraph* content, CompFact* fact, GrLabeledLine* line, Brush* fillBrush,
                               Brush* hollowBrush, const FPoint& point, FIGraphComponent* from,
                               FIGraphComponent* to)
    : EditorConnector(content, fact, line, point, from, to), hollowBrush(hollowBrush), fillBrush(fillBrush) {}

AssocConnector::AssocConnector(FIGraph* content, const Connector& record, int copy, CompFact* fact,
                               GrLabeledLine* line, Brush* fillBrush, Brush* hollowBrush)
    : EditorConnector(content, record, copy, fact, line), hollowBrush(hollowBrush), fillBrush(fillBrush) {}

const std::type_info& AssocConnector::typeInfo() const {
    return typeid(AssocConnector);
}

void* AssocConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<AssocConnector, EditorConnector>(this, type);
}

// Null when the line is of another kind; the four label getters below pass that on as a null
// label.
GrCadAssoc* AssocConnector::assocLine() {
    return componentDynamicCast<GrCadAssoc>(line);
}

// A label on the line is both a GrText and an FILabel, so a cast is enough; null or a plain text
// gives null.
FILabel* AssocConnector::labelOf(GrText* text) {
    return dynamic_cast<EditorLabel*>(text);
}

FILabel* AssocConnector::startRoleLabel() {
    GrCadAssoc* a = assocLine();
    return a ? labelOf(a->startRole) : nullptr;
}

FILabel* AssocConnector::startConstraintLabel() {
    GrCadAssoc* a = assocLine();
    return a ? labelOf(a->startConstraint) : nullptr;
}

FILabel* AssocConnector::endRoleLabel() {
    GrCadAssoc* a = assocLine();
    return a ? labelOf(a->endRole) : nullptr;
}

FILabel* AssocConnector::endConstraintLabel() {
    GrCadAssoc* a = assocLine();
    return a ? labelOf(a->endConstraint) : nullptr;
}

void AssocConnector::labelAdded(FILabel* label) {
    GrCadAssoc* a = assocLine();
    EditorLabel* text = drawable(label);
    if (!a || !text)
        return;
    // The type decides the place on the line, and a label of any other type is left as it is.
    if (isTypeName(label->type, "role_start"))
        a->setStartRole(text);
    else if (isTypeName(label->type, "constraint_start"))
        a->setStartConstraint(text);
    else if (isTypeName(label->type, "role_end"))
        a->setEndRole(text);
    else if (isTypeName(label->type, "constraint_end"))
        a->setEndConstraint(text);
}

GrLineCircle* AssocConnector::multiplicityCircle(const String& kind) {
    auto* circle = new GrLineCircle(collection(), 8, 8);
    // Any kind but "many", an empty one included, gets the hollow brush. Callers leave out "one"
    // beforehand.
    circle->setBrush(kind == "many" ? fillBrush : hollowBrush);
    circle->setPen(line->pen);
    return circle;
}

void AssocConnector::putStartSymbol(GrLineSymbol* symbol, bool combine) {
    GrLineSymbol* old = line->startSymbol;
    // When combining, the old symbol lives on inside the pair and must not be deleted; otherwise
    // it is hidden and deleted before the new one takes its place.
    if (old && combine)
        symbol = new Gr2LineSym(symbol, old);
    else if (old) {
        old->hide();
        delete old;
    }
    line->setStartSymbol(symbol);
    // A symbol put on a hidden line stays hidden.
    if (line->visible)
        symbol->show();
}

void AssocConnector::putEndSymbol(GrLineSymbol* symbol) {
    // The end never combines: an existing symbol is always replaced.
    if (GrLineSymbol* old = line->endSymbol) {
        old->hide();
        delete old;
    }
    line->setEndSymbol(symbol);
    if (line->visible)
        symbol->show();
}

void AssocConnector::setShownText(GrText* text, const String& shown) {
    if (text)
        text->setText(shown);
}

void AssocConnector::updateEndDecorations() {
    // Asked once per connector of a print: the names are made once.
    static const String kindStart("mult_kind_start"), kindEnd("mult_kind_end"), specStart("mult_spec_start"),
        specEnd("mult_spec_end");
    const String startKind = getPropertyValue(kindStart);
    if (omtLook()) {
        // The circles are added once. A second run would combine the start circle with itself
        // again, giving a pair around a pair.
        if (decorationsDone)
            return;
        if (startKind != "one")
            putStartSymbol(multiplicityCircle(startKind), true);
        const String endKind = getPropertyValue(kindEnd);
        if (endKind != "one")
            putEndSymbol(multiplicityCircle(endKind));
    } else if (GrCadAssoc* a = assocLine()) {
        // Setting a text can be repeated without harm, so this branch has no such guard and
        // follows every change of the properties.
        setShownText(a->startConstraint, omtToUml(getPropertyValue(specStart), startKind));
        setShownText(a->endConstraint, omtToUml(getPropertyValue(specEnd), getPropertyValue(kindEnd)));
    }
    decorationsDone = 1;
    // Symbols or texts have changed by now, so the line is computed last.
    line->recompute();
}

int AssocConnector::isMultiplicityLabel(const String& labelType) {
    return isTypeName(labelType, "constraint_start") || isTypeName(labelType, "constraint_end") ? 1
                                                                                                : 0;
}

void AssocConnector::loadFromModel() {
    // The base class loads first; the multiplicities from the properties are then put over what it
    // loaded.
    EditorConnector::loadFromModel();
    updateEndDecorations();
}

void AssocConnector::storeIntoModel() {
    EditorConnector::storeIntoModel();
    // The ends are crossed on purpose: the role at the start is qualified by the name of the
    // component at the end, and the other way round.
    qualifyRole(startRoleLabel(), toComponent());
    qualifyRole(endRoleLabel(), fromComponent());
    struct End {
        FILabel* label;
        const char* spec;
        const char* kind;
    };
    for (const End& end : {End{startConstraintLabel(), "mult_spec_start", "mult_kind_start"},
                           End{endConstraintLabel(), "mult_spec_end", "mult_kind_end"}}) {
        // An end without a constraint label keeps its properties as they were.
        if (!end.label)
            continue;
        // Here the text holds the range alone and the kind is drawn as a circle, so the kind
        // property is not touched.
        if (omtLook()) {
            setProperty(end.spec, shownTextOf(end.label));
            continue;
        }
        // The shown text holds both parts, so it is taken apart into the two properties, and the
        // label's value keeps just the range.
        const Omt omt = umlToOmt(shownTextOf(end.label));
        setProperty(end.spec, omt.range);
        setProperty(end.kind, omt.kind);
        end.label->setValue(omt.range);
    }
}

String AssocConnector::copiedText(EditorLabel* to, EditorLabel* from) {
    if (omtLook() || !isMultiplicityLabel(to->type))
        return from->text;
    // Works on a copy, so the target label itself is unchanged until the caller uses the answer.
    String merged = to->text;
    mergeMultiplicity(merged, from->text);
    return merged;
}

FILabel* AssocConnector::nameLabel(FILabel* label) {
    // Stepping backwards here and forwards in otherLabel walks the same list, so the sequence in
    // labelOrder() decides both.
    return labelOrder().previous(label);
}

FILabel* AssocConnector::otherLabel(FILabel* label) {
    return labelOrder().next(label);
}

LabelOrder AssocConnector::labelOrder() {
    // Entries may be null, since a line without a given label yields a null getter result.
    return {lineLabel(), startRoleLabel(), startConstraintLabel(), endRoleLabel(), endConstraintLabel()};
}

const std::type_info& NAssocConnector::typeInfo() const {
    return typeid(NAssocConnector);
}

void* NAssocConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<NAssocConnector, AssocConnector>(this, type);
}

String NAssocConnector::firstEndType() {
    return firstEndTypeOf(this);
}

void NAssocConnector::labelAdded(FILabel* label) {
    GrCadAssoc* a = assocLine();
    EditorLabel* text = drawable(label);
    if (!a || !text)
        return;
    // The label belongs to the end that is not the "nary_assoc" component. With a first end of
    // type "class" it goes to the start, with "nary_assoc" first it goes to the end.
    const bool classAtStart = firstEndType() != "nary_assoc";
    if (isTypeName(label->type, "role")) {
        if (classAtStart)
            a->setStartRole(text);
        else
            a->setEndRole(text);
    } else if (isTypeName(label->type, "constraint")) {
        if (classAtStart)
            a->setStartConstraint(text);
        else
            a->setEndConstraint(text);
    }
}

// There is one multiplicity for the whole connector, and its kind is read from "mult_kind_start"
// whichever way the connector was drawn.
void NAssocConnector::updateEndDecorations() {
    const String kind = getPropertyValue("mult_kind_start");
    const bool naryFirst = firstEndType() == "nary_assoc";
    if (omtLook()) {
        if (decorationsDone)
            return;
        if (kind != "one") {
            if (naryFirst)
                putStartSymbol(multiplicityCircle(kind), false);
            else
                putEndSymbol(multiplicityCircle(kind));
        }
    } else if (GrCadAssoc* a = assocLine()) {
        String spec = getPropertyValue("mult_spec_end");
        // The range may be stored under either end's property; the start is asked only when the
        // end has none.
        if (spec.length() == 0)
            spec = getPropertyValue("mult_spec_start");
        setShownText(naryFirst ? a->endConstraint : a->startConstraint, omtToUml(spec, kind));
    }
    decorationsDone = 1;
    line->recompute();
}

// With fewer than two labels there is nothing to choose between.
FILabel* NAssocConnector::nameLabel(FILabel* label) {
    CVList<FILabel>& own = labels;
    if (own.count() < 2)
        return nullptr;
    // Without a current label the one that is not the role is preferred: for the labels role,
    // constraint this gives the constraint, and otherLabel gives the role.
    if (!label)
        return own[0]->type == "role" ? own[1] : own[0];
    // Any label other than the first leads back to the first, so with two labels the step goes to
    // and fro.
    return label == own[0] ? own[1] : own[0];
}

FILabel* NAssocConnector::otherLabel(FILabel* label) {
    CVList<FILabel>& own = labels;
    if (own.count() < 2)
        return nullptr;
    if (!label)
        return own[0]->type == "role" ? own[0] : own[1];
    // With a current label the step is the same as in nameLabel; the two differ only for null.
    return label == own[0] ? own[1] : own[0];
}

const std::type_info& QualConnector::typeInfo() const {
    return typeid(QualConnector);
}

void* QualConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<QualConnector, AssocConnector>(this, type);
}

FILabel* qualifierLabelOf(EditorConnector* connector) {
    auto* q = dynamic_cast<GrQualAssoc*>(connector->line);
    return q ? AssocConnector::labelOf(q->qualifierText) : nullptr;
}

bool takeQualifierLabel(EditorConnector* connector, FILabel* label) {
    auto* q = dynamic_cast<GrQualAssoc*>(connector->line);
    if (!q || label->type != "qualifier")
        return false;
    // A qualifier label that is not drawn is still reported as taken, so that the caller does not
    // offer it to the other places.
    if (EditorLabel* text = EditorComponent::drawable(label))
        q->setQualifierText(text);
    return true;
}

void qualifierTextChanged(EditorConnector* connector, FILabel* label) {
    if (label->type != "qualifier")
        return;
    if (auto* q = dynamic_cast<GrQualAssoc*>(connector->line))
        q->placeQualifier();
}

FILabel* QualConnector::qualifierLabel() {
    return qualifierLabelOf(this);
}

void QualConnector::labelAdded(FILabel* label) {
    // The qualifier is tried first; roles and constraints fall through to the base class.
    if (!takeQualifierLabel(this, label))
        AssocConnector::labelAdded(label);
}

void QualConnector::labelTextChanged(FILabel* label) {
    qualifierTextChanged(this, label);
}

// Finds which border of the start node the line is attached to and gives the qualifier that side.
// For a node at (10, 20), 30 wide and 40 high, the point (40, 35) lies on x + width and gives side
// 2. At a corner the first match counts, so (10, 20) gives 3, and a point on no border leaves the
// side unchanged.
void placeQualifierSide(EditorConnector* connector) {
    auto* q = dynamic_cast<GrQualAssoc*>(connector->line);
    auto* node = componentCast<EGraphNode>(connector->fromComponent());
    if (!q || !node)
        return;
    const FPoint p = q->attachPoint;
    const FRectangle r = node->rect();
    // Coordinates are sums of floats, so borders are compared with a small tolerance instead of
    // exactly.
    auto same = [](float a, float b) { return (a > b ? a - b : b - a) < 0.0001f; };
    if (same(p.x, r.x()))
        q->setQualifierSide(3);
    else if (same(p.y, r.y()))
        q->setQualifierSide(0);
    else if (same(p.x, r.x() + r.width))
        q->setQualifierSide(2);
    else if (same(p.y, r.y() + r.height))
        q->setQualifierSide(1);
}

void QualConnector::endSegmentMoved() {
    // The line may now meet another border of the node.
    placeQualifierSide(this);
}

LabelOrder QualConnector::labelOrder() {
    // The same five labels as in the base class, with the qualifier in a second group of its own.
    return {{lineLabel(), startRoleLabel(), startConstraintLabel(), endRoleLabel(), endConstraintLabel()},
            {qualifierLabel()}};
}
