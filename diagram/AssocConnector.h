// The association lines of class diagrams: `AssocConnector` between two
// classes, `NAssocConnector` from an n-ary association's diamond to one
// class, `QualConnector` with a qualifier box at its start. Each puts its
// role and multiplicity labels at the line's ends and draws multiplicity in
// the notation of the moment: circles at the ends in the "OMT" look, UML
// texts in the constraint labels otherwise.
#pragma once

#include "diagram/AssocConstrParser.h"
#include "diagram/EditorConnector.h"
#include "diagram/LabelOrder.h"

class Brush;
class GrCadAssoc;
class GrLineCircle;
class GrLineSymbol;
class GrText;

class AssocConnector : public EditorConnector, public AssocConstrParser {
public:
    AssocConnector(FIGraph* content, CompFact* fact, GrLabeledLine* line, Brush* fillBrush, Brush* hollowBrush,
                   const FPoint& point, FIGraphComponent* from, FIGraphComponent* to);
    AssocConnector(FIGraph* content, const Connector& record, int copy, CompFact* fact, GrLabeledLine* line,
                   Brush* fillBrush, Brush* hollowBrush);
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void labelAdded(FILabel* label) override;
    void storeIntoModel() override;
    void loadFromModel() override;
    // Under UML a multiplicity keeps its kind and takes the other's range.
    String copiedText(EditorLabel* to, EditorLabel* from) override;
    FILabel* nameLabel(FILabel* label) override;
    FILabel* otherLabel(FILabel* label) override;

    virtual void updateEndDecorations();
    virtual int isMultiplicityLabel(const String& labelType);

    // Of diameter 8, filled for "many".
    GrLineCircle* multiplicityCircle(const String& kind);

    GrCadAssoc* assocLine();
    // The label whose text object the line shows there, or null.
    FILabel* startRoleLabel();
    FILabel* startConstraintLabel();
    FILabel* endRoleLabel();
    FILabel* endConstraintLabel();
    // The label the plain connector's navigation gives.
    FILabel* lineLabel() { return EditorConnector::nameLabel(nullptr); }
    static FILabel* labelOf(GrText* text);

    int decorationsDone = 0;
    // Not owned.
    Brush* hollowBrush = nullptr;
    Brush* fillBrush = nullptr;

protected:
    // The line's label, then start role and multiplicity, then the end's.
    virtual LabelOrder labelOrder();
    void putStartSymbol(GrLineSymbol* symbol, bool combine);
    void putEndSymbol(GrLineSymbol* symbol);
    static void setShownText(GrText* text, const String& shown);
};

class NAssocConnector : public AssocConnector {
public:
    using AssocConnector::AssocConnector;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void labelAdded(FILabel* label) override;
    FILabel* nameLabel(FILabel* label) override;
    FILabel* otherLabel(FILabel* label) override;
    void updateEndDecorations() override;
    int isMultiplicityLabel(const String& labelType) override { return labelType == "constraint" ? 1 : 0; }

    // Of the loaded end, else of the repository component the first end's
    // identifier names, else empty.
    String firstEndType();
};

class QualConnector : public AssocConnector {
public:
    using AssocConnector::AssocConnector;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void labelAdded(FILabel* label) override;
    void labelTextChanged(FILabel* label) override;
    void endSegmentMoved() override;

    FILabel* qualifierLabel();

protected:
    // The qualifier last.
    LabelOrder labelOrder() override;
};

// The type name of a connector's first end: of the loaded component, else
// of the repository component its identifier names, else empty.
String firstEndTypeOf(FIConnector* connector);
// The side the qualifier box takes at a node edge the attach point lies on.
void placeQualifierSide(EditorConnector* connector);
// The qualified lines' qualifier label: the text of their `GrQualAssoc`.
FILabel* qualifierLabelOf(EditorConnector* connector);
// Whether the label is the qualifier, which the line then shows.
bool takeQualifierLabel(EditorConnector* connector, FILabel* label);
// A changed qualifier text sizes its box again.
void qualifierTextChanged(EditorConnector* connector, FILabel* label);
