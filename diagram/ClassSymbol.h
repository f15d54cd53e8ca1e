// `ClassSymbol`, the class box of a class diagram: the name, the attribute
// and the method compartments. The two lower texts are not the diagram's
// own but the text form of the class definition matrix named like the
// class, read for display through the collection's dictionary and opened
// for editing when a compartment is edited. A folded symbol shows its name
// only.
#pragma once

#include <memory>

#include "diagram/ClassDefMatrix.h"
#include "diagram/CompartmentNode.h"
#include "diagram/LabelVerifier.h"

class CompCollection;
class DiagramCollection;
class DiagramInfo;

class ClassSymbol : public CompartmentNode, public LabelVerifier {
public:
    // The collection must also be the dictionary of the class definitions.
    // A new symbol takes its fold state from "K5_initial_fold".
    ClassSymbol(CompCollection* collection, CompFact* fact, GrNode* shape);
    // A loaded symbol takes it from the model when it is loaded.
    ClassSymbol(CompCollection* collection, const Node& record, int copy, CompFact* fact, GrNode* shape);
    // A held entry is given back.
    ~ClassSymbol() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void createCompartments() override;
    void labelAdded(FILabel* label) override;
    void loadFromModel() override;
    void storeIntoModel() override;
    CVList<FIComponent> subComponents(int& flag) override;
    int copyGeometryFrom(EGraphNode* other) override;
    void setFoldState(int fold) override;
    int hasFoldState(int fold) override { return folded == fold ? 1 : 0; }
    int verifyLabel(const String& labelType, const String& text) override;
    int prepareEdit() override { return openMatrixForEdit(); }

    void applyFold();
    // 0, or -1 when the class definition could not be read.
    int showMatrix();
    void showMatrixTexts();
    int openMatrixForEdit();
    // Saves and lets go of an edited class definition: 0 or -1.
    int closeMatrix();
    void suspendMatrix();
    int resumeMatrix();

    // The name of the name label's first item reference; empty without one.
    String className();
    DiagramCollection* dictionary();

    // The class definition shown, made when one is first read or opened:
    // most symbols of a print have none.
    ClassDefMatrix& matrix();
    bool hasMatrix() const { return heldMatrix != nullptr; }

    int folded = 0;
    String savedAttributes;
    String savedMethods;
    int wasEditing = 0;
    int matrixShown = 0;
    // Not owned.
    DiagramInfo* openMatrix = nullptr;
    EditorLabel* methodsLabel = nullptr;
    EditorLabel* attributesLabel = nullptr;
    EditorLabel* nameLabel_ = nullptr;

private:
    std::unique_ptr<ClassDefMatrix> heldMatrix;

    void commitName();
    static String shownText(EditorLabel* label);
    static void showText(EditorLabel* label, const String& text);
};
