// The class definition matrix: one row per attribute and per method of one
// class, one cell per method parameter, shown by the class symbol as two
// texts. Parsing the texts again keeps every row and cell whose kind and
// name are found again (moved into text order), creates what is new and
// deletes what is gone, so identities, properties and references survive an
// edit.
#pragma once

#include "content/FICell.h"
#include "content/FIMatrix.h"
#include "content/FIRow.h"

class MtxProduction;
class ReuseCell;
class ReuseRow;

class ReuseMatrix : public FIMatrix {
public:
    // New rows stand after `after`, or in front when it is null.
    virtual ReuseRow* newRow(const String& type, ReuseRow* after) = 0;
    virtual ReuseCell* newCell(ReuseRow* row, const String& type, ReuseCell* after) = 0;

    // The bracket of one re-parse.
    void beginReuse();
    // Deletes the rows and cells nothing found again.
    void endReuse();
    // Ends a failed re-parse: the marks are cleared and nothing is deleted,
    // so the lines behind the failure keep their rows.
    void abandonReuse();
    // The stale row of the type whose first label refers to the name by the
    // item type, moved behind the cursor; else a new one there.
    ReuseRow* findOrCreateRow(const String& type, const String& name, const String& itemType);

    // Not owned; only meaningful inside the bracket.
    ReuseRow* rowCursor = nullptr;
    // Whether the last findOrCreateRow made its row.
    bool rowCreated = false;
};

class ReuseRow : public FIRow {
public:
    ReuseRow(FIFileInfo* fileInfo, const String& type, FIRow* follow) : FIRow(fileInfo, type, follow) {}
    ReuseRow(FIFileInfo* fileInfo, const Row& handle, int copy) : FIRow(fileInfo, handle, copy) {}
    const std::type_info& typeInfo() const override { return typeid(ReuseRow); }
    void* castTo(const std::type_info& type) override { return RTTI::castThrough<ReuseRow, FIRow>(this, type); }

    // A non-zero mark marks the cells too.
    void markStale(int mark);
    void deleteStaleCells();
    ReuseCell* findOrCreateCell(const String& type, const String& name, const String& itemType);

    int stale = 0;
    // Not owned.
    ReuseCell* cellCursor = nullptr;
};

class ReuseCell : public FICell {
public:
    ReuseCell(FIFileInfo* fileInfo, const String& type, FIRow* row, FICell* follow)
        : FICell(fileInfo, type, row, follow) {}
    ReuseCell(FIFileInfo* fileInfo, const Cell& handle, int copy) : FICell(fileInfo, handle, copy) {}
    const std::type_info& typeInfo() const override { return typeid(ReuseCell); }
    void* castTo(const std::type_info& type) override { return RTTI::castThrough<ReuseCell, FICell>(this, type); }

    int stale = 0;
};

// Rows "attribute" and "method", cells "parameter", each with one hidden
// "name_type" label that the grammars write.
class ClassDefMatrix : public ReuseMatrix {
public:
    ReuseRow* newRow(const String& type, ReuseRow* after) override;
    ReuseCell* newCell(ReuseRow* row, const String& type, ReuseCell* after) override;
    FIRow* makeRow(const Row& handle, int copy) override;
    FICell* makeCell(const Cell& handle, int copy) override;
    FILabel* makeLabel(const CompLabel& handle, int copy) override;

    // The attribute rows' lines and the other rows' lines, in row order.
    void toTexts(String& attributes, String& methods);
    // 0, or -1 with message 251007 when a text does not parse to its end.
    int fromTexts(const String& attributes, const String& methods);
    int checkAttributes(const String& text);
    int checkMethods(const String& text);
    // Line after line; without a matrix the syntax is only checked.
    static int parseText(MtxProduction& production, const String& text, ReuseMatrix* matrix);
};
