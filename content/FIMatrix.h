// `FIMatrix`, the content of one matrix version held in memory: its rows
// and cells with their labels, item references and properties. One remote
// call loads the whole matrix and one saves what changed; the row and cell
// factories are virtual so that the matrix classes of the printing and
// editing layers make their own rows and cells from the loaded records.
#pragma once

#include "content/FIFileInfo.h"
#include "content/FIObject.h"
#include "content/ObjectIndex.h"
#include "repository/Matrix_handle.h"

class Cell;
class FICell;
class FileChange;
class FIMatrixComponent;
class FIRow;
class ORB_object;
class Row;

class FIMatrix : public FIFileInfo {
public:
    FIMatrix() = default;
    // Runs this class's unload.
    ~FIMatrix() override;

    // Ends a remote edit, releases the matrix, destroys the content.
    void unload() override;
    // Sends every change in one call; 0, or -1 with every change kept.
    int save() override;
    FIPart* findPart(const DiagramPart& handle) override;
    Diagram diagram() override;
    void dropChanges() override;
    void afterSave() override;

    // Adds copies of the source's content behind the rows held, each created.
    virtual int loadCopy(const Matrix& source);
    // Unloads what is held, then reads the matrix for viewing.
    virtual int load(const Matrix& given);
    // Loads, then enters edit mode on the server; when the server refuses
    // the content stays loaded for viewing.
    virtual int edit(const Matrix& given);
    // Takes a new, empty matrix for editing: nothing is loaded or sent.
    virtual int editNew(const Matrix& given);
    // The row or cell a generic reference names, or null.
    virtual FIMatrixComponent* findMatrixComponent(const ORB_object& reference);
    // Each matches `id` or `sourceId`, from the end of its list.
    virtual FIRow* findRow(const Row& handle);
    virtual FICell* findCell(const Cell& handle);
    // After the repository renamed an item in all its references: follows a
    // new version of the matrix and hands the rename to every reference.
    // Nothing while no matrix is held.
    virtual void propagateItemChanges(const Item& item, const String& newName,
                                      const ORB_Sequence<ItemChange>& itemChanges,
                                      const ORB_Sequence<FileChange>& fileChanges);
    // The one remote call of a load and the building of the content from
    // its reply; `copy` makes every object a created copy, and the copied
    // rows follow the last row held.
    virtual int loadContent(const Matrix& given, int copy);
    virtual FIRow* makeRow(const Row& handle, int copy);
    virtual FICell* makeCell(const Cell& handle, int copy);

    // The ends of the chain of rows; null without rows.
    FIRow* firstRow() const;
    FIRow* lastRow() const;

    // The matrix a content is, or null.
    static FIMatrix* of(FIFileInfo* fileInfo);
    FIMatrix* asMatrix() override { return this; }

    // The lists of each kind of component, for their own bookkeeping.
    CVList<FIRow>& kindList(const FIRow*) { return rows; }
    CVList<FICell>& kindList(const FICell*) { return cells; }
    CVList<FIRow>& changeList(const FIRow*) { return changedRows; }
    CVList<FICell>& changeList(const FICell*) { return changedCells; }
    ObjectIndex<FIRow>& kindIndex(const FIRow*) { return rowIndex; }
    ObjectIndex<FICell>& kindIndex(const FICell*) { return cellIndex; }

    Matrix matrix;
    // Own their deletion records.
    CVList<FICell> changedCells;
    CVList<FIRow> changedRows;
    // Not owned: the components are.
    CVList<FICell> cells;
    CVList<FIRow> rows;
    // The kind lists by identifier, in step with them.
    ObjectIndex<FIRow> rowIndex;
    ObjectIndex<FICell> cellIndex;
};
