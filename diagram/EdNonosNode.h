// Nodes on nodes: compartment texts that are lists of model elements keep
// each line as an invisible connected node on the box (`ReuseNono`), so
// that every line has an identity of its own. `EdNonosNode` is the box: it
// verifies its text and turns a text into its nodes again, reusing the
// nodes whose kind and name are found again. `EdPropagation` is the
// propagation marker on an association segment.
#pragma once

#include "diagram/CompartmentNode.h"
#include "diagram/EdDirectNode.h"
#include "diagram/LabelVerifier.h"

class ReuseNono;

class EdNonosNode : public LabelVerifier, public CompartmentNode {
public:
    EdNonosNode(FIGraph* content, CompFact* fact, GrNode* shape) : CompartmentNode(content, fact, shape) {}
    EdNonosNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape)
        : CompartmentNode(content, record, copy, fact, shape) {}
    // The nodes on the node first lose their owner, then go.
    ~EdNonosNode() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // 0 valid, -1 invalid; with `create` also finds or makes the node of
    // every line and writes the line into it.
    virtual int verifyText(const String& text, int create) = 0;
    int verifyLabel(const String& labelType, const String& text) override;
    CVList<FIComponent> subComponents(int& flag) override;

    void markAllStale();
    void deleteStale();
    // The stale node of the type whose "name" or "name_type" label refers
    // to the name by the item type, moved to the end; else a new one.
    FIComponent* findOrCreateNono(const String& name, const String& type, const String& itemType);
    // 0, or -1 with every node kept.
    int applyText(const String& text);
    void renumber();
    // By x truncated toward zero: nodes less than 1 apart may come in
    // either order.
    void sortByPosition();
    void addNono(ReuseNono* node);
    void removeNono(ReuseNono* node);

    // Owned.
    CVList<ReuseNono> nonos;
};

// Never shown, no geometry of its own: its x position is its line number.
class ReuseNono : public EditorCoNode {
public:
    ReuseNono(FIGraph* content, CompFact* fact, GrNode* shape, FIGraphComponent* owner);
    // Joins the owner the record names when that is loaded and a box.
    ReuseNono(FIGraph* content, const ConnectedNode& record, int copy, CompFact* fact, GrNode* shape);
    ~ReuseNono() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void show() override {}
    void hide() override {}
    int isAuxiliary() override { return 1; }
    void loadFromModel() override {}
    void storeIntoModel() override {}
    void arrangeLabels() override {}
    void relocate() override {}
    void updateRelativePosition() override {}

    void setOwner(EdNonosNode* node);
    void detach();

    int stale = 0;
    // Not owned.
    EdNonosNode* owner = nullptr;
};

class EdPropagation : public EdDirectNode {
public:
    // Takes its place on the owning segment from the creation point.
    EdPropagation(FIGraph* content, CompFact* fact, GrNode* shape, FIGraphComponent* owner);
    EdPropagation(FIGraph* content, const ConnectedNode& record, int copy, CompFact* fact, GrNode* shape)
        : EdDirectNode(content, record, copy, fact, shape) {}
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // Handles on the arrow's line.
    void select() override;
};
