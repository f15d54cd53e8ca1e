// The matrix content: its load in one call and the chaining of the loaded
// rows and cells by identifier, edit mode, the save in one call, copying
// another matrix's content in behind the rows held, and following item
// renames.
#include "content/FIMatrix.h"

#include <memory>
#include <vector>

#include "content/BulkLoad.h"
#include "content/Chain.h"
#include "content/ChangeLists.h"
#include "content/ContentProtocol.h"
#include "content/ContentSteps.h"
#include "content/FICell.h"
#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "content/FIRow.h"
#include "content/KindLists.h"
#include "foundation/MessageMark.h"
#include "orb/ORB_object.h"
#include "repository/Cell.h"
#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"
#include "repository/DiagramPart.h"
#include "repository/Matrix.h"
#include "repository/PropertyValue.h"
#include "repository/Row.h"

using namespace contentProtocol;
using namespace contentSteps;

FIMatrix::~FIMatrix() {
    FIMatrix::unload();
}

FIMatrix* FIMatrix::of(FIFileInfo* fileInfo) {
    return fileInfo ? fileInfo->asMatrix() : nullptr;
}

void FIMatrix::unload() {
    if (!matrix.isNil() && editing == 1)
        matrix->quit();
    matrix = Matrix();
    FIFileInfo::unload();
}

Diagram FIMatrix::diagram() {
    return Diagram(matrix.proxy());
}

FIPart* FIMatrix::findPart(const DiagramPart& handle) {
    return findLabelledPart(*this, handle);
}

FIMatrixComponent* FIMatrix::findMatrixComponent(const ORB_object& reference) {
    if (const Row row(reference); !row.isNil())
        return findRow(row);
    if (const Cell cell(reference); !cell.isNil())
        return findCell(cell);
    return nullptr;
}

FIRow* FIMatrix::findRow(const Row& handle) {
    return rowIndex.find(rows, identifierOf(handle));
}

FICell* FIMatrix::findCell(const Cell& handle) {
    return cellIndex.find(cells, identifierOf(handle));
}

FIRow* FIMatrix::makeRow(const Row& handle, int copy) {
    return new FIRow(this, handle, copy);
}

FICell* FIMatrix::makeCell(const Cell& handle, int copy) {
    return new FICell(this, handle, copy);
}

FIRow* FIMatrix::firstRow() const {
    return chainEnd(rows, &FIRow::previous, &FIRow::next);
}

FIRow* FIMatrix::lastRow() const {
    return chainEnd(rows, &FIRow::next, &FIRow::previous);
}

int FIMatrix::load(const Matrix& given) {
    return loadHeld(*this, matrix, given);
}

int FIMatrix::loadCopy(const Matrix& source) {
    return loadCopyHeld(*this, matrix, source);
}

int FIMatrix::edit(const Matrix& given) {
    return editHeld(*this, given);
}

int FIMatrix::editNew(const Matrix& given) {
    return editNewHeld(*this, matrix, given);
}

namespace {

// The parts a load found, in the order found; a matrix's usual few need no
// allocation.
template <class T> class FoundParts {
public:
    explicit FoundParts(int expected)
        : heap_(expected > inPlace ? std::make_unique<T*[]>(static_cast<std::size_t>(expected)) : nullptr),
          parts_(heap_ ? heap_.get() : inPlace_) {}
    void add(T* part) { parts_[count++] = part; }
    T* at(int i) const { return parts_[i]; }

    int count = 0;

private:
    static constexpr int inPlace = 16;
    T* inPlace_[inPlace];
    std::unique_ptr<T*[]> heap_;
    T** parts_;
};

} // namespace

int FIMatrix::loadContent(const Matrix& given, int copy) {
    if (given.isNil())
        return -1;
    FIRow* const oldLast = lastRow();
    FIRow* newFirst = nullptr;
    ORB_Sequence<Row> rowRefs;
    ORB_Sequence<Cell> cellRefs;
    ORB_Sequence<CompLabel> labelRefs;
    ORB_Sequence<CompItemRef> itemRefRefs;
    ORB_Sequence<PropertyValue> propertyRefs;
    BulkLoad bulk(*this);
    if (bulk.failed(given->loadMatrix(rowRefs, cellRefs, labelRefs, itemRefRefs, propertyRefs)))
        return bulk.fail(given);
    // An error that the parts' own requests post tells that one could not
    // be had, where the server's notes on the load are only shown.
    const MessageMark making;

    // The rows before their cells, so that each cell finds its row as it is
    // made.
    for (int i = rowRefs.count - 1; i >= 0; --i)
        makeRow(rowRefs.at(i), copy);
    for (int i = cellRefs.count - 1; i >= 0; --i)
        makeCell(cellRefs.at(i), copy);
    releaseChainLinks(rowRefs);
    releaseChainLinks(cellRefs);
    makeLabelledParts(*this, labelRefs, itemRefRefs, propertyRefs, copy);

    // The chains, set without marking anything: the load changes nothing.
    // A neighbour is looked up by its identifier, not through a handle
    // made for it. Linking adds and removes no part, so what each record
    // found stays what it finds for the second pass.
    FoundParts<FIRow> foundRows(rowRefs.count);
    FoundParts<FICell> foundCells(cellRefs.count);
    for (int i = rowRefs.count - 1; i >= 0; --i) {
        FIRow* r = findRow(rowRefs.at(i));
        foundRows.add(r);
        if (!r)
            continue;
        if (r->previousId.isNil())
            newFirst = r;
        resolve(r->previous, r->previousId, rowIndex.find(rows, r->previousId));
        resolve(r->next, r->nextId, rowIndex.find(rows, r->nextId));
    }
    for (int i = cellRefs.count - 1; i >= 0; --i) {
        FICell* c = findCell(cellRefs.at(i));
        foundCells.add(c);
        if (!c)
            continue;
        resolve(c->previous, c->previousId, cellIndex.find(cells, c->previousId));
        resolve(c->next, c->nextId, cellIndex.find(cells, c->nextId));
    }
    for (int i = 0; i < foundRows.count; ++i)
        if (FIRow* r = foundRows.at(i))
            dropOneWayLinks(r);
    for (int i = 0; i < foundCells.count; ++i)
        if (FICell* c = foundCells.at(i))
            dropOneWayLinks(c);
    allFieldsFinite(rows, {{"height", &FIRow::height}}) && allFieldsFinite(cells, {{"width", &FICell::width}});
    if (making.anyErrorSince())
        return bulk.fail(given);
    // What was loaded follows what was held, and both ends show the change.
    if (oldLast && newFirst) {
        oldLast->setNext(newFirst);
        newFirst->setPrevious(oldLast);
    }
    return 0;
}

int FIMatrix::save() {
    return saveHeld(*this, matrix, [this](ORB_Sequence<ItemDelta>& deltas) {
        ORB_Sequence<FIRow> rowValues;
        ORB_Sequence<FICell> cellValues;
        ORB_Sequence<FILabel> labelValues;
        ORB_Sequence<FICompItemRef> itemRefValues;
        ORB_Sequence<FIProperty> propertyValues;
        fillFromLast(rowValues, changedRows);
        fillFromLast(cellValues, changedCells);
        fillFromLast(labelValues, changedLabels);
        fillFromLast(itemRefValues, changedItemRefs);
        fillFromLast(propertyValues, changedProperties);
        return matrix->saveMatrix(rowValues, cellValues, labelValues, itemRefValues, propertyValues, deltas);
    });
}

void FIMatrix::afterSave() {
    settle(changedRows);
    settle(changedCells);
    FIFileInfo::afterSave();
}

void FIMatrix::dropChanges() {
    dropRecords(changedRows);
    dropRecords(changedCells);
    cells.clear();
    rows.clear();
    cellIndex.clear();
    rowIndex.clear();
    FIFileInfo::dropChanges();
}

void FIMatrix::propagateItemChanges(const Item& item, const String& newName,
                                    const ORB_Sequence<ItemChange>& itemChanges,
                                    const ORB_Sequence<FileChange>& fileChanges) {
    propagateHeld(*this, matrix, item, newName, itemChanges, fileChanges);
}
