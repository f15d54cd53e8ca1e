// `CompartmentNode`, the self-sizing node whose labels are stacked in
// compartments, one label each, separated by horizontal lines. A hidden
// compartment takes no room and its separator is neither placed nor drawn.
#pragma once

#include "diagram/AutoResizeNode.h"

class CompartmentNode;
class EditorLabel;
class GrZigZagLine;

// One compartment: what it needs, its margins on the current device, where
// it lies after the last layout, and its label (not owned).
class CompartInfo {
public:
    // Leaves the current owner's list, joins the node's.
    void setOwner(CompartmentNode* node);
    void detach();
    void setLabel(EditorLabel* shown) { label = shown; }
    void clearLabel() { label = nullptr; }

    float width = 0;
    float height = 0;
    float hMargin = 0;
    float vMargin = 0;
    float top = 0;
    int visible = 0;
    CompartmentNode* owner = nullptr;
    EditorLabel* label = nullptr;
};

class CompartmentNode : public AutoResizeNode {
public:
    using AutoResizeNode::AutoResizeNode;
    ~CompartmentNode() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // Subclasses set the count first.
    virtual void createCompartments();
    virtual void showAllCompartments();
    virtual float layoutMinWidth();
    virtual float layoutMinHeight() { return 0.0f; }
    virtual void placeSeparators(float left, float right);
    void resize(int mode) override;

    void show() override;
    void hide() override;
    void redraw() override;
    void showLabels() override;
    FILabel* singleLabel(const FPoint& point) override;
    void remeasure() override;
    FILabel* nameLabel(FILabel* label) override;
    FILabel* otherLabel(FILabel* label) override;

    // The compartment shows the label; its margins are measured at once.
    void attachLabel(int index, EditorLabel* label);
    void setCompartmentVisible(int index, int flag) { compartments[index]->visible = flag; }
    void addCompartment(CompartInfo* info);
    void removeCompartment(CompartInfo* info);

    int compartmentCount = 1;
    float extraWidth = 0;
    float extraHeight = 0;
    float compartmentGap = 0;
    // Owned.
    CVList<CompartInfo> compartments;
    // Owned; separator i lies between compartments i and i + 1.
    CVList<GrZigZagLine> separators;

private:
    void measure(CompartInfo* info);
    // The separator above compartment i + 1 is placed, shown and drawn only
    // while that compartment is visible.
    bool separatorInUse(int i) const;
    int indexOfLabel(FILabel* label) const;
    FILabel* stepToLabel(FILabel* label, int step) const;
};
