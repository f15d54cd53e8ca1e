/*
 * Draws a class box whose two lower compartments show text generated from a class definition
 * matrix, not text of their own. The name label's first item reference is the key: with it the
 * symbol asks the dictionary for the definition, either to read it for display or to acquire it
 * for editing. `openMatrix` marks the editing state, and while it is set the display is not read
 * again and storing parses the label texts back into the matrix. Folding hides both compartments
 * and postpones reading until the symbol is unfolded.
 */
#include "diagram/ClassSymbol.h"

#include <cstdlib>

#include "content/FICell.h"
#include "content/FICompItemRef.h"
#include "content/FIPart.h"
#include "content/FIRow.h"
#include "context/CompFact.h"
#include "diagram/CompCollection.h"
#include "diagram/ComponentCast.h"
#include "diagram/DiagramCollection.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/Message.h"

namespace {

// Leading blanks and a sign, then digits up to the first other character.
int initialFold() {
    // Without the variable the result is 0, which means unfolded; any other number hides the lower
    // compartments.
    const K5Var* var = globalEnvironment().findForTool(K5_initial_fold, "cad");
    return var ? static_cast<int>(std::strtol(var->value.chars(), nullptr, 10)) : 0;
}

} // namespace

ClassSymbol::ClassSymbol(CompCollection* collection, CompFact* fact, GrNode* shape)
    : CompartmentNode(collection, fact, shape) {
    // Virtual dispatch during construction stops at this class anyway; the qualified name makes
    // that plain.
    ClassSymbol::createCompartments();
    folded = initialFold();
    applyFold();
}

ClassSymbol::ClassSymbol(CompCollection* collection, const Node& record, int copy, CompFact* fact, GrNode* shape)
    : CompartmentNode(collection, record, copy, fact, shape) {
    ClassSymbol::createCompartments();
}

ClassSymbol::~ClassSymbol() {
    // The loan goes back here because `heldMatrix`, the matrix it was acquired with, is destroyed
    // only after this body.
    if (openMatrix)
        openMatrix->giveBack();
    openMatrix = nullptr;
}

const std::type_info& ClassSymbol::typeInfo() const {
    return typeid(ClassSymbol);
}

void* ClassSymbol::castTo(const std::type_info& type) {
    return RTTI::castThrough<ClassSymbol, CompartmentNode>(this, type);
}

ClassDefMatrix& ClassSymbol::matrix() {
    if (!heldMatrix)
        heldMatrix = std::make_unique<ClassDefMatrix>();
    return *heldMatrix;
}

// Null when the collection is no dictionary, so callers test the result before using it.
DiagramCollection* ClassSymbol::dictionary() {
    return componentDynamicCast<DiagramCollection>(fileInfo);
}

String ClassSymbol::className() {
    if (!nameLabel_ || nameLabel_->itemRefs.isEmpty())
        return String();
    return nameLabel_->itemRefs[0]->name;
}

void ClassSymbol::createCompartments() {
    // The count and the extra size are set first, so that they are in place when the base class
    // builds the compartments.
    compartmentCount = 3;
    if (fact && isTypeName(fact->type, "cad_container")) {
        extraWidth = 12.0f;
        extraHeight = 12.0f;
    }
    CompartmentNode::createCompartments();
}

// May run twice for one label, since `announce` repeats the call once the label is complete. The
// indices 0, 1 and 2 must match those `applyFold` hides.
void ClassSymbol::labelAdded(FILabel* label) {
    EditorLabel* shown = drawable(label);
    if (!shown)
        return;
    if (isTypeName(label->type, "name")) {
        nameLabel_ = shown;
        attachLabel(0, shown);
    } else if (isTypeName(label->type, "attributes")) {
        attributesLabel = shown;
        attachLabel(1, shown);
        if (auto* verified = componentDynamicCast<ExtVerifiedLabel>(shown))
            verified->setVerifier(this);
    } else if (isTypeName(label->type, "methods")) {
        methodsLabel = shown;
        attachLabel(2, shown);
        if (auto* verified = componentDynamicCast<ExtVerifiedLabel>(shown))
            verified->setVerifier(this);
    }
}

void ClassSymbol::applyFold() {
    setCompartmentVisible(1, folded == 0 ? 1 : 0);
    setCompartmentVisible(2, folded == 0 ? 1 : 0);
}

void ClassSymbol::loadFromModel() {
    createMissingLabels();
    static const String isFolded("is_folded");
    folded = findProperty(isFolded) ? 1 : 0;
    applyFold();
    // A definition already read or open only needs its texts put back into the labels. Otherwise
    // `showMatrix` reads it, or returns at once when the symbol is folded.
    if (!folded && (matrixShown || openMatrix))
        showMatrixTexts();
    else
        showMatrix();
    EGraphNode::loadFromModel();
}

int ClassSymbol::showMatrix() {
    if (matrixShown || openMatrix || folded)
        return 0;
    const String name = className();
    DiagramCollection* classes = dictionary();
    if (name.length() == 0 || !classes)
        return 0;
    // Without a definition to read a symbol that holds none stays without.
    Matrix found;
    if (classes->matrixToLoad(name, found) != 0)
        return -1;
    // `matrix()` creates the matrix on demand, so it is called only when there is something to
    // read or a matrix is already held.
    if ((hasMatrix() || !found.isNil()) && classes->load(&matrix(), found) != 0)
        return -1;
    showMatrixTexts();
    matrixShown = 1;
    return 0;
}

String ClassSymbol::shownText(EditorLabel* label) {
    return label ? label->text : String();
}

void ClassSymbol::showText(EditorLabel* label, const String& text) {
    if (label)
        label->setText(text);
}

// Without a matrix both labels are emptied, so no text of an earlier class stays visible.
void ClassSymbol::showMatrixTexts() {
    String attributes, methods;
    if (hasMatrix())
        heldMatrix->toTexts(attributes, methods);
    showText(attributesLabel, attributes);
    showText(methodsLabel, methods);
}

void ClassSymbol::storeIntoModel() {
    EGraphNode::storeIntoModel();
    // Only an open definition takes the label texts; a symbol that merely displays one leaves its
    // matrix as it was read.
    if (openMatrix)
        matrix().fromTexts(shownText(attributesLabel), shownText(methodsLabel));
    // Loading tests only whether the property exists, not its value, so unfolding has to remove it
    // rather than store "0".
    if (folded)
        setProperty("is_folded", "1");
    else
        removeProperty("is_folded");
}

void ClassSymbol::commitName() {
    if (nameLabel_)
        nameLabel_->commitText();
}

void ClassSymbol::setFoldState(int fold) {
    if (folded == fold)
        return;
    const int wasVisible = visible;
    if (wasVisible)
        hide();
    folded = fold;
    applyFold();
    if (!folded) {
        // The name is committed first because `showMatrix` looks the definition up by it.
        commitName();
        showMatrix();
    }
    if (wasVisible)
        show();
    resize(1);
}

// Calling it again while the definition is open does nothing and returns 0. The name is committed
// before it serves as key, and an empty one ends in error 251010.
int ClassSymbol::openMatrixForEdit() {
    if (openMatrix)
        return 0;
    commitName();
    const String name = className();
    if (name.length() == 0) {
        postMessage(ERROR, 251010);
        return -1;
    }
    Message& opening = infoMessage(251011);
    opening << name << "cdm";
    opening.print();
    DiagramCollection* classes = dictionary();
    openMatrix = classes ? classes->acquire(&matrix(), name) : nullptr;
    if (!openMatrix)
        return -1;
    showMatrixTexts();
    return 0;
}

int ClassSymbol::closeMatrix() {
    if (!openMatrix)
        return 0;
    DiagramCollection* classes = dictionary();
    // On failure `openMatrix` stays set, so the symbol remains in editing and closing can be tried
    // again.
    if (!classes || classes->finish(openMatrix) != 0)
        return -1;
    openMatrix = nullptr;
    return 0;
}

int ClassSymbol::verifyLabel(const String& labelType, const String& text) {
    if (!openMatrix)
        return 0;
    // The matrix checks return 0 for acceptable text, which becomes 1 here. Any label type other
    // than "attributes" is checked as methods.
    const int checked = labelType == "attributes" ? matrix().checkAttributes(text) : matrix().checkMethods(text);
    return checked == 0 ? 1 : 0;
}

// Each row is followed directly by its cells: two rows of three cells give eight parts. A folded
// symbol or one without a matrix gives an empty list and leaves `flag` alone.
CVList<FIComponent> ClassSymbol::subComponents(int& flag) {
    CVList<FIComponent> parts;
    if (folded)
        return parts;
    if (!hasMatrix())
        return parts;
    // A set `flag` asks for the definition to be opened, which is done only if there are rows. If
    // that fails `flag` is cleared, but the parts are still listed.
    if (flag && heldMatrix->firstRow() && openMatrixForEdit() != 0)
        flag = 0;
    for (FIRow* row = heldMatrix->firstRow(); row; row = row->next) {
        parts.append(row);
        for (FICell* cell = row->firstCell(); cell; cell = cell->next)
            parts.append(cell);
    }
    return parts;
}

int ClassSymbol::copyGeometryFrom(EGraphNode* other) {
    const int result = EGraphNode::copyGeometryFrom(other);
    if (auto* symbol = rttiCast<ClassSymbol>(other)) {
        // A source being edited is refused with -1 before its fold state is taken; the base class
        // has already copied its geometry by then.
        if (symbol->openMatrix) {
            commitName();
            postMessage(ERROR, 251008) << className();
            return -1;
        }
        folded = symbol->folded;
        applyFold();
    }
    commitName();
    showMatrix();
    showMatrixTexts();
    resize(2);
    return result;
}

// Texts and editing state are saved before anything is cleared, as `resumeMatrix` depends on them.
// Resetting `matrixShown` lets a later `showMatrix` read the definition again.
void ClassSymbol::suspendMatrix() {
    savedAttributes = shownText(attributesLabel);
    savedMethods = shownText(methodsLabel);
    wasEditing = openMatrix ? 1 : 0;
    showText(attributesLabel, String());
    showText(methodsLabel, String());
    matrixShown = 0;
    if (openMatrix) {
        openMatrix->giveBack();
        openMatrix = nullptr;
    } else if (hasMatrix()) {
        heldMatrix->unload();
    }
}

int ClassSymbol::resumeMatrix() {
    if (wasEditing && openMatrixForEdit() != 0)
        return -1;
    // Opening has just filled the labels from the matrix, so the saved texts must be put back
    // after it, or edits not yet stored would be lost.
    showText(attributesLabel, savedAttributes);
    showText(methodsLabel, savedMethods);
    commitName();
    return showMatrix();
}
