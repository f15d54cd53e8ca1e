// `RakeNode`, the junction of one generalization: a horizontal bar where
// the line from the superclass ends and from which the lines to the
// subclasses start. The bar spreads over where its visible lines meet it,
// keeping at least its initial width. `RakeConnector` is such a line: its
// segment at a rake runs vertically, and each change of the line makes the
// rakes at its ends fit again. `GeneralizationConnector` is the
// generalization line that shows its stereotype.
#pragma once

#include "diagram/EditorConnector.h"
#include "diagram/EditorNode.h"

class RakeNode : public EditorNode {
public:
    RakeNode(FIGraph* content, CompFact* fact, GrNode* shape);
    RakeNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape);
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void fitToConnectors() override;
    void arrangeLabels() override;
    // On the bar's line, nearest to the point.
    FPoint attachPoint(const FPoint& point, int flag) override;
    // The text of the superclass line counts as the rake's.
    int contains(const FPoint& point) override;

    // Before the look's offset.
    float labelX = 0;
};

class RakeConnector : public EditorConnector {
public:
    using EditorConnector::EditorConnector;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void show() override;
    void hide() override;
    void redraw() override;
    void endSegmentMoved() override;
    FPoint startPoint() override;
    FPoint endPoint() override;
    // The rake it left fits again.
    void setFirstEnd(EditorComponent* component, const FPoint& point) override;

private:
    static void fit(EditorComponent* end);
};

class GeneralizationConnector : public EditorConnector {
public:
    using EditorConnector::EditorConnector;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void redraw() override;
    void loadFromModel() override;
    void updateStereotype();
};

// The text between the guillemets (171 and 187), or empty for an empty one.
String stereotypeText(const String& name);
