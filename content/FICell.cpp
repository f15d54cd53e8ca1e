// Cells: their row, their place in the row's chain, width, change state and
// record.
#include "content/FICell.h"

#include "content/Chain.h"
#include "content/FIMatrix.h"
#include "content/FIRow.h"
#include "content/KindLists.h"
#include "orb/ORB_streamOperators.h"
#include "repository/Cell.h"
#include "repository/MatrixComponent.h"
#include "repository/Row.h"

// Keeps a matrix cell tied to its row in two ways: as a member of the row's cell list, and by a
// chain of previous and next links that gives the order. Row and neighbours are held as pointers
// and as identifiers; copies and stream records carry the identifiers and the width, not the
// pointers. Placing, moving and unlinking go through setPrevious and setNext, which mark the cell
// whose link changed.
FICell::FICell(const FICell& other)
    : RTTI(other), FIMatrixComponent(other), rowId(other.rowId), previousId(other.previousId),
      nextId(other.nextId), width(other.width) {}

FICell& FICell::operator=(const FICell& other) {
    if (this != &other) {
        FIMatrixComponent::operator=(other);
        rowId = other.rowId;
        previousId = other.previousId;
        nextId = other.nextId;
        width = other.width;
    }
    return *this;
}

FICell::FICell(const FICell& destroyed, Deletion)
    : FIMatrixComponent(destroyed, deletion), rowId(destroyed.rowId), previousId(destroyed.previousId),
      nextId(destroyed.nextId), width(destroyed.width) {
    enterRecordIn<FIMatrix>(this, destroyed);
}

// Neighbours are noted by identifier alone, as they may not be made yet. The row must already be
// in the matrix for the cell to join its list.
FICell::FICell(FIFileInfo* fileInfo, const Cell& handle, int copy)
    : FIMatrixComponent(fileInfo, MatrixComponent(handle.proxy()), copy) {
    if (Cell_proxy* image = handle.proxy()) {
        image->guardAccess();
        rowId = identifierOf(image->row);
        previousId = identifierOf(image->previous);
        nextId = identifierOf(image->next);
        width = image->width;
        FIMatrix* matrix = FIMatrix::of(fileInfo);
        if (FIRow* found = matrix ? matrix->findRow(image->row) : nullptr) {
            found->cells.append(this);
            row = found;
            rowId = found->id;
        }
    }
    enterContent<FIMatrix>(this);
}

FICell::FICell(FIFileInfo* fileInfo, const String& type, FIRow* row, FICell* follow)
    : FIMatrixComponent(fileInfo, "Cell", type) {
    if (fileInfo && row && row->fileInfo == fileInfo)
        placeIn(row, follow);
    enterContent<FIMatrix>(this);
}

// Unlinking can still put this cell on the change list, so leaveContent has to come after it.
FICell::~FICell() {
    unlink();
    if (row)
        row->cells.remove(this);
    leaveContent<FIMatrix>(this);
}

// An unchanged cell (0) set to 3 joins the matrix's changes; a created one (1) set to 3 stays 1.
void FICell::setState(int newState) {
    applyChangeRule(this, newState, changeListIn<FIMatrix>(this));
}

const std::type_info& FICell::typeInfo() const {
    return typeid(FICell);
}

void* FICell::castTo(const std::type_info& type) {
    return RTTI::castThrough<FICell, FIMatrixComponent>(this, type);
}

void FICell::setRow(FIRow* newRow, FICell* follow) {
    if (newRow && newRow->fileInfo != fileInfo)
        return;
    unlink();
    if (row)
        row->cells.remove(this);
    const OBID before = rowId;
    row = nullptr;
    rowId = OBID();
    if (newRow)
        placeIn(newRow, follow);
    // A move that changes no neighbour link still changes the record.
    if (rowId != before)
        setState(3);
}

void FICell::setWidth(float newWidth) {
    if (fileInfo && row && floatChanged(width, newWidth)) {
        width = newWidth;
        setState(3);
    }
}

// In a chain A, B, C, unlinking B joins A to C. B keeps its row and its place in the row's list,
// which callers remove themselves.
void FICell::unlink() {
    unlinkFromChain(this);
}

void FICell::moveBefore(FICell* cell) {
    moveNextTo(cell, true);
}

void FICell::moveBehind(FICell* cell) {
    moveNextTo(cell, false);
}

// Sets one side only; the caller must set the neighbour's opposite link too.
void FICell::setPrevious(FICell* cell) {
    setLink(this, previous, previousId, cell);
}

void FICell::setNext(FICell* cell) {
    setLink(this, next, nextId, cell);
}

void FICell::placeIn(FIRow* newRow, FICell* follow) {
    // Asked before this cell is appended, or the still unlinked cell could be found as first and
    // linked to itself.
    FICell* first = newRow->firstCell();
    row = newRow;
    rowId = newRow->id;
    newRow->cells.append(this);
    // Not moveBehind: an unlinked cell counts as first there and would stay
    // outside the row's chain.
    if (follow && follow != this && follow->row == newRow)
        linkNextTo(this, follow, false);
    else if (first)
        linkNextTo(this, first, true);
}

// A cell of another row is refused as target. With A, B, C, moveBefore(nullptr) on A finds C
// without a next and gives B, C, A.
void FICell::moveNextTo(FICell* cell, bool before) {
    if (fileInfo && row && (!cell || cell->row == row))
        moveInChain(this, cell, before, row->cells);
}

ORB_ostream& operator<<(ORB_ostream& s, const FICell& r) {
    return s << static_cast<const FIComponent&>(r) << r.rowId << r.previousId << r.nextId << r.width;
}
ORB_istream& operator>>(ORB_istream& s, FICell& r) {
    return s >> static_cast<FIComponent&>(r) >> r.rowId >> r.previousId >> r.nextId >> r.width;
}
