// The lifelines of sequence diagrams: a tall thin line with its name label
// above it, in the "UML" look also a stick figure (the initiator) or a box
// round the label (an object). Event ends keep the height at which they
// were drawn; where an activation box covers one, it meets the box's side.
#pragma once

#include "diagram/NameTypeNode.h"
#include "graphics/FRectangle.h"

#include <vector>

class GrComposite;

class EvTraceNode : public NameTypeNode {
public:
    using NameTypeNode::NameTypeNode;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void refreshLabelTexts() override;
    FPoint borderPoint(const FLineSegment& segment) override;
    FPoint attachPoint(const FPoint& point, int flag) override;
    void show() override;
    void labelTextChanged(FILabel* label) override;
    void remeasure() override;
    void setRect(const FRectangle& rectangle) override;
    void connectedNodeChanged() override { boxesKnown = false; }

    // Places the head and what hangs on it.
    virtual void arrange() = 0;
    // The name as shown: ":" before a lone class name.
    virtual String displayText();

    GrComposite* composite();
    // The composite's children: the line, and the head or null.
    GrNode* line();
    GrNode* head();
    FRectangle labelRect();
    // The border point of a lifeline, on an activation box's side where one
    // covers it.
    FPoint lineBorderPoint(const FLineSegment& segment);
    FPoint lineAttachPoint(const FPoint& point);
    // The visible connected node last in the list that contains the point,
    // or null.
    EGraphNode* boxAt(const FPoint& point);

private:
    // The visible connected nodes by the top of the heights at which they
    // may contain a point, so that an event end meets its box without a
    // walk over all of them; made anew after any of them changed.
    struct Reach {
        float top, bottom;
        int index;
        EGraphNode* node;
    };
    std::vector<Reach> boxes;
    // The lowest bottom of each entry and those before it.
    std::vector<float> lowestBefore;
    bool boxesKnown = false;
    int boxesOf = 0;
    void knowBoxes();
};

class EvTraceInitiator : public EvTraceNode {
public:
    using EvTraceNode::EvTraceNode;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void arrange() override;
    // In the "UML" look only the class name shows under the figure.
    String displayText() override;
    int parse(const String& text, unsigned& position, int build) override;

    // What the label does not show in the "UML" look: the text up to and
    // including its colon.
    String namePrefix;
};

class EvTraceObject : public EvTraceNode {
public:
    using EvTraceNode::EvTraceNode;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void arrange() override;
    FPoint borderPoint(const FLineSegment& segment) override;
    FPoint attachPoint(const FPoint& point, int flag) override;
    void setRect(const FRectangle& rectangle) override;
    virtual float headMargin() { return 16.0f; }

    FRectangle headBox();
    // Within the box's width (1 point either side) and at least 1 point
    // above its bottom, anywhere above it included.
    static int inHead(const FRectangle& box, const FPoint& point);
    // The connector ends in the last head box follow it to the new one.
    void dragHeadConnectors(const FRectangle& box);

    FRectangle lastHeadBox;
    int settled = 1;
};
