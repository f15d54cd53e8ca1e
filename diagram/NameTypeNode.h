// `NameTypeNode`, the node whose one label reads name ":" type: the instance
// box of collaboration diagrams and the base of the sequence diagram's
// lifelines. The label asks the node whether a typed text reads.
#pragma once

#include "diagram/EditorNode.h"
#include "diagram/LabelVerifier.h"

class NameTypeNode : public LabelVerifier, public EditorNode {
public:
    using EditorNode::EditorNode;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // 0 with the position at the end (and, with build, the label's value
    // and its "de" and "cl" references set), -1 with it unchanged.
    virtual int parse(const String& text, unsigned& position, int build);
    // 0, or -1 with 251007 posted when the text does not read to its end.
    int check(const String& text, int build);
    int verifyLabel(const String& labelType, const String& text) override;
    void commitLabelTexts() override;
    void refreshLabelTexts() override;
    void labelAdded(FILabel* label) override;

    // The first label, the name; null without one.
    FILabel* nameTypeLabel();
    // Every item reference of the label deleted.
    static void clearRefs(FILabel* label);
    // A reference of the item type with the scope of the label's fact.
    static void refer(FILabel* label, const char* itemType, int begin, int length);
};
