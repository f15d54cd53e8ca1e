// Rows: their place in the chain of their matrix, their cells, height,
// change state and record.
#include "content/FIRow.h"

#include "content/Chain.h"
#include "content/FICell.h"
#include "content/FIMatrix.h"
#include "content/KindLists.h"
#include "orb/ORB_streamOperators.h"
#include "repository/MatrixComponent.h"
#include "repository/Row.h"

// Maintains a matrix row both as a link in a chain and as an entry in its matrix. Loading fills
// just the neighbour identifiers, a new row is linked before it enters the matrix, and destruction
// clears the cells, unlinks, then leaves the matrix. A changed height goes through `setState`,
// which hands the row's change list to the shared rule. Copies take the record fields and stay
// outside the chain.
FIRow::FIRow(const FIRow& other)
    : RTTI(other), FIMatrixComponent(other), previousId(other.previousId), nextId(other.nextId),
      height(other.height) {}

FIRow& FIRow::operator=(const FIRow& other) {
    if (this != &other) {
        FIMatrixComponent::operator=(other);
        previousId = other.previousId;
        nextId = other.nextId;
        height = other.height;
    }
    return *this;
}

FIRow::FIRow(const FIRow& destroyed, Deletion)
    : FIMatrixComponent(destroyed, deletion), previousId(destroyed.previousId), nextId(destroyed.nextId),
      height(destroyed.height) {
    enterRecordIn<FIMatrix>(this, destroyed);
}

FIRow::FIRow(FIFileInfo* fileInfo, const Row& handle, int copy)
    : FIMatrixComponent(fileInfo, MatrixComponent(handle.proxy()), copy) {
    if (Row_proxy* image = handle.proxy()) {
        image->guardAccess();
        // With `copy` these still name the repository rows, not their copies; a copy answers to
        // such an identifier through its `sourceId`. A null handle leaves both nil and the height
        // 0.
        previousId = identifierOf(image->previous);
        nextId = identifierOf(image->next);
        height = image->height;
    }
    enterContent<FIMatrix>(this);
}

FIRow::FIRow(FIFileInfo* fileInfo, const String& type, FIRow* follow)
    : FIMatrixComponent(fileInfo, "Row", type) {
    if (FIMatrix* matrix = FIMatrix::of(fileInfo)) {
        // A `follow` from another content counts as none: with rows A, B the new row N then gives
        // N, A, B. In an empty matrix it stays unlinked.
        if (follow && follow->fileInfo == fileInfo)
            linkNextTo(this, follow, false);
        else if (FIRow* first = matrix->firstRow())
            linkNextTo(this, first, true);
    }
    enterContent<FIMatrix>(this);
}

FIRow::~FIRow() {
    // The loop ends only because a destroyed cell takes itself out of `cells`.
    while (!cells.isEmpty())
        delete cells.first();
    unlink();
    leaveContent<FIMatrix>(this);
}

void FIRow::setState(int newState) {
    applyChangeRule(this, newState, changeListIn<FIMatrix>(this));
}

const std::type_info& FIRow::typeInfo() const {
    return typeid(FIRow);
}

void* FIRow::castTo(const std::type_info& type) {
    return RTTI::castThrough<FIRow, FIMatrixComponent>(this, type);
}

void FIRow::setHeight(float newHeight) {
    if (fileInfo && floatChanged(height, newHeight)) {
        height = newHeight;
        setState(3);
    }
}

void FIRow::unlink() {
    unlinkFromChain(this);
}

void FIRow::moveBefore(FIRow* row) {
    moveNextTo(row, true);
}

void FIRow::moveBehind(FIRow* row) {
    moveNextTo(row, false);
}

void FIRow::setPrevious(FIRow* row) {
    setLink(this, previous, previousId, row);
}

void FIRow::setNext(FIRow* row) {
    setLink(this, next, nextId, row);
}

FICell* FIRow::firstCell() const {
    // `cells` is in creation order, so its first element need not be the first cell of the chain;
    // the end is found through the links.
    return chainEnd(cells, &FICell::previous, &FICell::next);
}

FICell* FIRow::lastCell() const {
    return chainEnd(cells, &FICell::next, &FICell::previous);
}

void FIRow::moveNextTo(FIRow* row, bool before) {
    FIMatrix* matrix = FIMatrix::of(fileInfo);
    // A null `row` passes, as it stands for an end of the chain; a row of another content is
    // refused before any link changes.
    if (matrix && (!row || row->fileInfo == fileInfo))
        moveInChain(this, row, before, matrix->rows);
}

ORB_ostream& operator<<(ORB_ostream& s, const FIRow& r) {
    return s << static_cast<const FIComponent&>(r) << r.previousId << r.nextId << r.height;
}
ORB_istream& operator>>(ORB_istream& s, FIRow& r) {
    return s >> static_cast<FIComponent&>(r) >> r.previousId >> r.nextId >> r.height;
}
