// The event arrow of sequence diagrams and the termination mark of a
// lifeline. An event's "msg_type" decides its arrowhead and line style,
// once; stored, it records whether it creates or destroys an object. The
// mark hangs centred under the lower end of its lifeline and drags the
// lifeline when it is dragged.
#pragma once

#include "diagram/EdNodeNode.h"
#include "diagram/EditorConnector.h"

class EventConnector : public EditorConnector {
public:
    using EditorConnector::EditorConnector;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // The timing marks become the line's end texts.
    void labelAdded(FILabel* label) override;
    void loadFromModel() override;
    // Also "msg_action": "create", "destroy" or none.
    void storeIntoModel() override;
    FILabel* nameLabel(FILabel* label) override;
    FILabel* otherLabel(FILabel* label) override;

    void applyMessageKind();
    // Ends in the head of an object lifeline.
    int createsObject();
    // Ends at a termination mark.
    int destroysObject();

    int kindApplied = 0;

private:
    FILabel* eventLabel();
    FILabel* markLabel(bool atEnd);
};

class ObjectTermination : public EdNodeNode {
public:
    using EdNodeNode::EdNodeNode;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void show() override;
    void moveTo(const FPoint& point) override;
    void moveToPoint(const FPoint&) override {}
    FRectangle outerBounds() override { return FRectangle(); }
    void ownerMoved() override;

    // Centred under the lower end of the lifeline.
    FPoint home();

    int placed = 0;

private:
    // Set while this node moves itself.
    bool placing = false;
    // The mark appears and moves without re-attaching its lifeline's ends:
    // those that wait for the end of the layout meet the lifeline as it
    // was when they were asked for, not the mark.
    void reattachWaitingEnds();
};
