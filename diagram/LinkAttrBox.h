// `LinkAttrBox`, the box of an association's attributes: one text of
// attribute rows below the box's line, each row kept as a "link_attrib"
// node on the node whose references the association's name qualifies.
#pragma once

#include "diagram/EdNonosNode.h"
#include "diagram/MatrixGrammars.h"
#include "diagram/QualSpec.h"

class LinkAttrBox : public EdNonosNode, public OmtAttrParser {
public:
    LinkAttrBox(FIGraph* content, CompFact* fact, GrNode* shape);
    LinkAttrBox(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape);
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    int verifyText(const String& text, int create) override;
    // The text starts below the box's line.
    void createCompartments() override;
    void loadFromModel() override;
    void storeIntoModel() override;
    void labelAdded(FILabel* label) override;
    FIComponent* component(const String& name) override { return attributeNode(name); }
    QualSpec qualifier() override { return itemQualifier(); }

    FIComponent* attributeNode(const String& name);
    QualSpec itemQualifier();
    // The rows' lines in their order.
    String rowsText();
};
