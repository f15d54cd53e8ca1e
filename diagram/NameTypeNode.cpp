/*
 * Reads a label text of the form name ":" type and keeps the label's item references in step with
 * it. Verifying a typed text and committing an edited one both run through check and parse; the
 * build flag decides whether the text is just tested or also stored with its references.
 */
#include "diagram/NameTypeNode.h"

#include "content/FICompItemRef.h"
#include "context/ItemFact.h"
#include "context/LabelFact.h"
#include "diagram/EditorLabel.h"
#include "diagram/LabToken.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/ExceptionHandler.h"

const std::type_info& NameTypeNode::typeInfo() const {
    return typeid(NameTypeNode);
}

void* NameTypeNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<NameTypeNode, EditorNode>(this, type);
}

FILabel* NameTypeNode::nameTypeLabel() {
    return labels.isEmpty() ? nullptr : labels[0];
}

void NameTypeNode::clearRefs(FILabel* label) {
    // The loop counts on the deletion of a reference to take it out of the label's list.
    while (!label->itemRefs.isEmpty())
        delete label->itemRefs[label->itemRefs.count() - 1];
}

void NameTypeNode::refer(FILabel* label, const char* itemType, int begin, int length) {
    const EditorLabel* shown = EditorComponent::drawable(label);
    const LabelFact* fact = shown ? shown->labelFact : nullptr;
    const ItemFact* item = fact ? fact->itemFacts.find(itemType) : nullptr;
    // Scope 3 stands in when the label is not drawn, has no fact, or its fact does not list the
    // item type.
    new FICompItemRef(label, itemType, item ? item->scope : 3, begin, length);
}

int NameTypeNode::parse(const String& text, unsigned& position, int build) {
    unsigned q = position;
    LabIdent name(1, ":/");
    LabIdent type(1, ":/");
    LabPunctuation colon(1, ':');
    if (q < text.length())
        name.parse(text, q);
    const bool typed = q < text.length() && colon.parse(text, q) == 0;
    bool classRead = false;
    if (typed && q < text.length())
        classRead = type.parse(text, q) == 0;
    // The name's result is not looked at, so a missing name is no error, and a colon with nothing
    // after it passes too. Text left over after the type fails.
    const bool accepted = (!typed || q >= text.length() || classRead) && q >= text.length();
    if (!accepted)
        return -1;
    if (build) {
        if (FILabel* label = nameTypeLabel()) {
            // The old references go first, since their ranges belong to the value about to be
            // replaced.
            clearRefs(label);
            label->setValue(String(text.chars() + position, static_cast<int>(q - position)));
            // Ranges count from the start of the stored value, not of the text: with position 4
            // and a name read at 6, the reference begins at 2.
            if (name.start >= 0)
                refer(label, "de", name.start - static_cast<int>(position), name.length);
            if (typed && classRead)
                refer(label, "cl", type.start - static_cast<int>(position), type.length);
        }
    }
    position = q;
    return 0;
}

int NameTypeNode::check(const String& text, int build) {
    unsigned position = 0;
    if (parse(text, position, build) == 0 && position >= text.length())
        return 0;
    postMessage(MESSAGE, 251007);
    return -1;
}

int NameTypeNode::verifyLabel(const String&, const String& text) {
    // The verifier answers 1 for a good text, the reverse of check's 0 and -1.
    return check(text, 0) == 0 ? 1 : 0;
}

void NameTypeNode::commitLabelTexts() {
    if (EditorLabel* shown = drawable(nameTypeLabel()))
        check(shown->text, 1);
}

void NameTypeNode::refreshLabelTexts() {
    if (EditorLabel* shown = drawable(nameTypeLabel()))
        shown->EditorLabel::refreshText();
}

void NameTypeNode::labelAdded(FILabel* label) {
    if (auto* verified = dynamic_cast<ExtVerifiedLabel*>(label))
        verified->setVerifier(this);
}
