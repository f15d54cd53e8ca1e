/*
 * Joins a label of the content model to the text drawn for it. Both constructors end in applyFact,
 * which sets the alignment and then lets the component place the label. Labels on a segment go
 * through its connector, which holds the line and the label facts. Editing runs the other way:
 * commitText stores changed text in the model and adjusts the item references by the fact's mode.
 */
#include "diagram/EditorLabel.h"
#include "diagram/ComponentCast.h"

#include "content/FICompItemRef.h"
#include "content/FIComponent.h"
#include "context/CompFact.h"
#include "context/ItemFact.h"
#include "context/LabelFact.h"
#include "diagram/CompCollection.h"
#include "diagram/EditorComponent.h"
#include "diagram/EditorConnector.h"
#include "diagram/EditorSegment.h"
#include "diagram/LabToken.h"
#include "foundation/StringUtilities.h"
#include "graphics/GrZigZagLine.h"

namespace {

// The connector whose line may show the label of this component.
EditorConnector* lineOwnerOf(EditorComponent* component) {
    if (auto* segment = componentCast<EditorSegment>(component))
        return segment->drawnConnector();
    return componentCast<EditorConnector>(component);
}

void deleteItemRefs(CVList<FICompItemRef>& refs) {
    // The loop ends only because a deleted reference leaves the list.
    while (!refs.isEmpty())
        delete refs[refs.count() - 1];
}

} // namespace

EditorLabel::EditorLabel(FIComponent* component, LabelFact* fact, GrPicture* picture, const FPoint& point,
                         FontColor* font, FontColor* focusFont)
    : FILabel(component, fact->type), GrText(picture, point, font, focusFont), labelFact(fact) {
    applyFact();
}

EditorLabel::EditorLabel(CompCollection* collection, const CompLabel& record, int copy, const FPoint& point,
                         FontColor* font, FontColor* focusFont)
    : FILabel(collection, record, copy), GrText(collection, point, font, focusFont) {
    EditorComponent* owner = component();
    // A segment's own fact is the vertex fact shared by all segments, so the label fact is looked
    // up at the connector.
    if (auto* segment = componentCast<EditorSegment>(owner))
        owner = segment->drawnConnector();
    if (owner && owner->fact)
        labelFact = owner->fact->labelFacts.find(type);
    applyFact();
}

EditorLabel::~EditorLabel() {
    if (EditorConnector* owner = lineOwnerOf(component()); owner && owner->line && owner->line->label == this)
        owner->line->setLabel(nullptr);
}

EditorComponent* EditorLabel::component() {
    return EditorComponent::of(FILabel::component);
}

int EditorLabel::labelHAlign() const {
    return labelFact ? labelFact->hAlign : 1;
}

int EditorLabel::labelVAlign() const {
    return labelFact ? labelFact->vAlign : 1;
}

int EditorLabel::itemMode() const {
    return labelFact ? labelFact->nameMode : 0;
}

void EditorLabel::applyFact() {
    setAlignment(labelHAlign(), labelVAlign());
    if (EditorComponent* owner = component())
        owner->labelAdded(this);
}

void EditorLabel::setComponent(FIComponent* newComponent) {
    FILabel::setComponent(newComponent);
    if (EditorComponent* owner = EditorComponent::of(newComponent))
        owner->placeLabels();
}

void EditorLabel::refreshText() {
    setText(value);
}

void EditorLabel::commitText() {
    const String t = text;
    // Unchanged text returns before the item references are touched.
    if (t == value)
        return;
    setValue(t);
    const int mode = itemMode();
    if (mode == 0)
        return;
    // labelFact is not null here, since itemMode answers 0 without a fact.
    const ItemFact* first = labelFact->firstItemFact();
    if (!first)
        return;
    const String itemType = first->type;
    const int scope = first->scope;
    // Mode 1 takes the whole text as one item: blank text drops the reference, other text keeps an
    // existing one. The -1, -1 stand where the list mode gives start and length.
    if (mode == 1) {
        if (removeWhitespace(t, 80).length() == 0)
            deleteItemRefs(itemRefs);
        else if (itemRefs.isEmpty())
            new FICompItemRef(this, itemType, scope, -1, -1);
        return;
    }
    // Each range depends on the whole text, so the list is rebuilt rather than patched.
    deleteItemRefs(itemRefs);
    referListedNames(itemType, scope);
}

void EditorLabel::referListedNames(const String& itemType, int scope) {
    const String t = value;
    unsigned p = 0;
    for (;;) {
        const unsigned s = p;
        // For "ab,cd" the references get start 0, length 2 and start 3, length 2. An empty name
        // adds none, and the scan ends where no comma follows.
        LabIdent name(1, ",");
        if (name.parse(t, p) == 0 && name.compactText(t).length() != 0)
            new FICompItemRef(this, itemType, scope, static_cast<int>(s), static_cast<int>(p - s));
        LabPunctuation comma(1, ',');
        if (comma.parse(t, p) != 0)
            return;
    }
}
