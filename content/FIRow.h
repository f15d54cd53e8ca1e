// `FIRow`, one row of a matrix. The rows of a matrix form a chain through
// `previous` and `next`; the chain, not the order of the matrix's list, is
// the display order. A row owns the chain of its cells.
#pragma once

#include "content/FIMatrixComponent.h"

class FICell;
class Row;

class FIRow : public FIMatrixComponent {
public:
    FIRow() = default;
    // Record fields only: no neighbours, no cells, no owner.
    FIRow(const FIRow& other);
    FIRow& operator=(const FIRow& other);
    // Enters the changed rows of the destroyed row's matrix.
    FIRow(const FIRow& destroyed, Deletion);
    // The factory of a load: height and neighbour identifiers from the
    // image; the pointers are set once the whole content exists.
    FIRow(FIFileInfo* fileInfo, const Row& handle, int copy);
    // A new local row behind `follow` when that is a row of the same
    // matrix, else in front of the matrix's first row.
    FIRow(FIFileInfo* fileInfo, const String& type, FIRow* follow);
    // Destroys the cells from the front, then leaves the chain, joining its
    // neighbours; a loaded row leaves a deletion record unless the content
    // unloads.
    ~FIRow() override;

    void setState(int newState) override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    // Refused without an owner.
    virtual void setHeight(float newHeight);
    // Takes the row out of its chain and joins its neighbours.
    virtual void unlink();
    // Puts the row in front of `row` of the same matrix, or behind the last
    // row when null.
    virtual void moveBefore(FIRow* row);
    // Puts the row behind `row` of the same matrix, or in front of the first
    // row when null.
    virtual void moveBehind(FIRow* row);
    // These change only this row, and mark it.
    void setPrevious(FIRow* row);
    void setNext(FIRow* row);
    // The ends of the chain of cells; null for an empty row.
    FICell* firstCell() const;
    FICell* lastCell() const;

    OBID previousId;
    OBID nextId;
    float height = 0;
    FIRow* next = nullptr;
    // Not owned (the components are); in creation order.
    CVList<FICell> cells;
    FIRow* previous = nullptr;

private:
    void moveNextTo(FIRow* row, bool before);
};

// The component record, then previousId, nextId, height.
ORB_ostream& operator<<(ORB_ostream& s, const FIRow& r);
ORB_istream& operator>>(ORB_istream& s, FIRow& r);
