// `FICell`, one cell of a matrix row. The cells of a row form a chain
// through `previous` and `next`, its display order.
#pragma once

#include "content/FIMatrixComponent.h"

class Cell;
class FIRow;

class FICell : public FIMatrixComponent {
public:
    FICell() = default;
    // Record fields only: no row, no neighbours, no owner.
    FICell(const FICell& other);
    FICell& operator=(const FICell& other);
    // Enters the changed cells of the destroyed cell's matrix.
    FICell(const FICell& destroyed, Deletion);
    // The factory of a load: width and identifiers from the image. The row,
    // made before any cell, is found at once; the neighbours once the whole
    // content exists.
    FICell(FIFileInfo* fileInfo, const Cell& handle, int copy);
    // A new local cell of `row` behind `follow` when that is one of the
    // row's cells, else in front of the row's first cell. A row of another
    // content, or none, leaves the cell without a row.
    FICell(FIFileInfo* fileInfo, const String& type, FIRow* row, FICell* follow);
    // Leaves the chain, joining its neighbours, and the row; a loaded cell
    // leaves a deletion record unless the content unloads.
    ~FICell() override;

    void setState(int newState) override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    // Moves the cell to `newRow` (or to none) behind `follow` when that is
    // one of the row's cells, else in front of the row's first cell.
    // Refused for a row of another content.
    virtual void setRow(FIRow* newRow, FICell* follow);
    // Refused without a row or an owner.
    virtual void setWidth(float newWidth);
    // Takes the cell out of its chain and joins its neighbours.
    virtual void unlink();
    // Puts the cell in front of `cell` of the same row, or behind the row's
    // last cell when null.
    virtual void moveBefore(FICell* cell);
    // Puts the cell behind `cell` of the same row, or in front of the row's
    // first cell when null.
    virtual void moveBehind(FICell* cell);
    // These change only this cell, and mark it.
    void setPrevious(FICell* cell);
    void setNext(FICell* cell);

    OBID rowId;
    OBID previousId;
    OBID nextId;
    float width = 0;
    FICell* next = nullptr;
    FICell* previous = nullptr;
    FIRow* row = nullptr;

private:
    // Joins the row, unchained and without one: behind `follow` when that is
    // one of the row's cells, else in front of the row's first cell.
    void placeIn(FIRow* newRow, FICell* follow);
    void moveNextTo(FICell* cell, bool before);
};

// The component record, then rowId, previousId, nextId, width.
ORB_ostream& operator<<(ORB_ostream& s, const FICell& r);
ORB_istream& operator>>(ORB_istream& s, FICell& r);
