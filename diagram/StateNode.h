// The state boxes of a state diagram. `StateNode` is the plain state, a
// rounded box showing its name; `StateSymbol` the full state, whose second
// compartment lists its activities ('do' lines) and internal transitions,
// one a line. Each such line is also kept as an invisible node on the
// state, so that the repository holds it with its own labels and
// references: the text is rebuilt from those nodes on load and parsed back
// into them on store.
#pragma once

#include "diagram/ActivityParser.h"
#include "diagram/EdNonosNode.h"
#include "diagram/TransitParser.h"

class EditorLabel;

class StateNode : public EdNonosNode {
public:
    StateNode(FIGraph* content, CompFact* fact, GrNode* shape);
    StateNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape);
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void createCompartments() override;
    // The "name" label goes to compartment 0.
    void labelAdded(FILabel* label) override;
    // The compartment lines end on the rounded outline; in the "OMT" look
    // they shrink to a point unless the class keeps them.
    void placeSeparators(float left, float right) override;
    virtual int keepsSeparatorsInOmtLook() { return 0; }
    int verifyText(const String&, int) override { return 0; }

    // How far the rounded corner of radius r pulls the side in at the
    // distance d from the top or bottom; d is taken within [0, r], so a line
    // outside the shape gets the full radius, never a NaN.
    static float cornerInset(float r, float d);
    float cornerRadius();

    // Not owned.
    EditorLabel* nameText = nullptr;
};

class StateSymbol : public ActivityParser, public TransitParser, public StateNode {
public:
    StateSymbol(FIGraph* content, CompFact* fact, GrNode* shape);
    StateSymbol(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape);
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    FIComponent* activityComponent(const String& name) override { return activityNode(name); }
    QualSpec activityQualifier() override { return itemQualifier(); }
    FIComponent* component(const String& eventText) override { return stateActionNode(eventText); }
    QualSpec qualifier() override { return itemQualifier(); }
    void createCompartments() override;
    // The compartment text from the nodes on the state, in line order.
    void loadFromModel() override;
    // The compartment text into the nodes; a text that does not parse
    // deletes nothing.
    void storeIntoModel() override;
    // The "editor_only" label goes to compartment 1, judged by this state.
    void labelAdded(FILabel* label) override;
    // 0 when every line reads as an activity or an internal transition;
    // -1 with 251007 posted otherwise. With create each line finds or makes
    // its node.
    int verifyText(const String& text, int create) override;

    FIComponent* activityNode(const String& name);
    FIComponent* stateActionNode(const String& eventText);
    QualSpec itemQualifier();

    // Not owned.
    FILabel* compartmentLabel = nullptr;
};
