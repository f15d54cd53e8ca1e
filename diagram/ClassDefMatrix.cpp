/*
 * Keeps a class's attribute and method rows in step with the two texts that show them. A re-parse
 * in fromTexts opens with beginReuse, lets the grammars claim or create rows and cells through
 * findOrCreateRow and findOrCreateCell, and closes with endReuse, or with abandonReuse when either
 * text fails. The stale marks and the two cursors are the state shared along that path and mean
 * nothing outside it. The check methods run the same parsing loop without a matrix, and toTexts
 * goes the other way, from rows to lines.
 */
#include "diagram/ClassDefMatrix.h"

#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "content/FIPart.h"
#include "context/CompFact.h"
#include "context/CompKnowledgeDB.h"
#include "diagram/MatrixGrammars.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/ExceptionHandler.h"

namespace {

// Whether the first label of the component refers to the name by the item
// type: what identifies a row or cell for reuse.
bool refersTo(const FIComponent* component, const String& name, const String& itemType) {
    // A row or cell without labels cannot be recognised, so a successful re-parse deletes it as
    // stale.
    if (component->labels.isEmpty())
        return false;
    const FILabel* label = component->labels[0];
    for (int i = 0; i < label->itemRefs.count(); ++i) {
        const FICompItemRef* ref = label->itemRefs[i];
        if (ref->initialType == itemType && ref->name == name)
            return true;
    }
    return false;
}

void addNameTypeLabel(FIComponent* component, const String& type) {
    CompFact* fact = CompKnowledgeDB::findFact(type);
    // Either the type's fact or its label fact may be missing. The type is then set by hand, so
    // that the label is still a "name_type" label.
    auto* label = new HiddenLabel(component, fact ? fact->labelFacts.find("name_type") : nullptr);
    if (!label->labelFact)
        label->setType("name_type");
}

} // namespace

void ReuseMatrix::beginReuse() {
    for (FIRow* row = firstRow(); row; row = row->next)
        if (auto* r = rttiCast<ReuseRow>(row))
            r->markStale(1);
    // A null cursor puts the first row claimed or created in front of all others.
    rowCursor = nullptr;
}

void ReuseMatrix::endReuse() {
    for (FIRow* row = firstRow(); row;) {
        // The successor is read first, because deleting the row takes its link with it.
        FIRow* following = row->next;
        if (auto* r = rttiCast<ReuseRow>(row)) {
            if (r->stale)
                delete r;
            else
                r->deleteStaleCells();
        }
        row = following;
    }
    rowCursor = nullptr;
}

void ReuseMatrix::abandonReuse() {
    for (FIRow* row = firstRow(); row; row = row->next)
        if (auto* r = rttiCast<ReuseRow>(row)) {
            r->markStale(0);
            // markStale(0) returns before it reaches the cells, so their marks are cleared here.
            for (FICell* cell = r->firstCell(); cell; cell = cell->next)
                if (auto* c = rttiCast<ReuseCell>(cell))
                    c->stale = 0;
            r->cellCursor = nullptr;
        }
    rowCursor = nullptr;
}

ReuseRow* ReuseMatrix::findOrCreateRow(const String& type, const String& name, const String& itemType) {
    ReuseRow* found = nullptr;
    // Only stale rows qualify, so a row is claimed once per re-parse. With one old row "x" and a
    // text naming "x" twice, the first line takes the old row and the second gets a new one.
    for (FIRow* row = firstRow(); row && !found; row = row->next) {
        auto* r = rttiCast<ReuseRow>(row);
        if (r && r->stale && r->type == type && refersTo(r, name, itemType))
            found = r;
    }
    rowCreated = !found;
    if (found) {
        // Clears the row's mark alone. Its cells stay stale until the parameters claim them, and
        // endReuse deletes the rest.
        found->markStale(0);
        // Moving behind the cursor gives the rows text order: with rows a, b and the text b, a,
        // first b goes to the front, then a goes behind b.
        found->moveBehind(rowCursor);
    } else {
        found = newRow(type, rowCursor);
    }
    rowCursor = found;
    return found;
}

void ReuseRow::markStale(int mark) {
    stale = mark;
    if (!mark)
        return;
    for (FICell* cell = firstCell(); cell; cell = cell->next)
        if (auto* c = rttiCast<ReuseCell>(cell))
            c->stale = mark;
    cellCursor = nullptr;
}

void ReuseRow::deleteStaleCells() {
    for (FICell* cell = firstCell(); cell;) {
        FICell* following = cell->next;
        if (auto* c = rttiCast<ReuseCell>(cell); c && c->stale)
            delete c;
        cell = following;
    }
    cellCursor = nullptr;
}

ReuseCell* ReuseRow::findOrCreateCell(const String& type, const String& name, const String& itemType) {
    ReuseCell* found = nullptr;
    for (FICell* cell = firstCell(); cell && !found; cell = cell->next) {
        auto* c = rttiCast<ReuseCell>(cell);
        if (c && c->stale && c->type == type && refersTo(c, name, itemType))
            found = c;
    }
    // The same claim as for rows, within this one row. A new cell comes from the matrix, which the
    // row knows only as its fileInfo; if that is no ReuseMatrix, the result is null.
    if (found) {
        found->stale = 0;
        found->moveBehind(cellCursor);
    } else if (auto* matrix = dynamic_cast<ReuseMatrix*>(fileInfo)) {
        found = matrix->newCell(this, type, cellCursor);
    }
    cellCursor = found;
    return found;
}

ReuseRow* ClassDefMatrix::newRow(const String& type, ReuseRow* after) {
    auto* row = new ReuseRow(this, type, after);
    addNameTypeLabel(row, type);
    return row;
}

ReuseCell* ClassDefMatrix::newCell(ReuseRow* row, const String& type, ReuseCell* after) {
    auto* cell = new ReuseCell(this, type, row, after);
    addNameTypeLabel(cell, type);
    return cell;
}

FIRow* ClassDefMatrix::makeRow(const Row& handle, int copy) { return new ReuseRow(this, handle, copy); }

FICell* ClassDefMatrix::makeCell(const Cell& handle, int copy) { return new ReuseCell(this, handle, copy); }

FILabel* ClassDefMatrix::makeLabel(const CompLabel& handle, int copy) { return new HiddenLabel(this, handle, copy); }

void ClassDefMatrix::toTexts(String& attributes, String& methods) {
    TextAssembly attributeLines;
    TextAssembly operationLines;
    MtxClassAttr attribute;
    MtxClassOper operation;
    // Nothing between two rows can change the setting: it is read once.
    int marks = -1;
    for (FIRow* row = firstRow(); row; row = row->next) {
        // Every row that is not an attribute is written as a method.
        if (isTypeName(row->type, "attribute")) {
            attribute.composeText(attributeLines, row);
            continue;
        }
        if (marks < 0)
            marks = MtxClassOper::marksOn() ? 1 : 0;
        operation.composeText(operationLines, row, marks == 1);
    }
    attributes = attributeLines.text();
    methods = operationLines.text();
}

int ClassDefMatrix::parseText(MtxProduction& production, const String& text, ReuseMatrix* matrix) {
    unsigned position = 0;
    while (position < text.length()) {
        const unsigned before = position;
        if (production.parse(text, position, matrix, nullptr) != 0)
            break;
        // A line read without moving on would be read for ever.
        if (position == before)
            break;
    }
    // Success is judged by the position alone, so an empty text succeeds without a parse.
    if (position >= text.length())
        return 0;
    postMessage(MESSAGE, 251007);
    return -1;
}

int ClassDefMatrix::checkAttributes(const String& text) {
    MtxClassAttr production;
    return parseText(production, text, nullptr);
}

int ClassDefMatrix::checkMethods(const String& text) {
    MtxClassOper production;
    return parseText(production, text, nullptr);
}

int ClassDefMatrix::fromTexts(const String& attributes, const String& methods) {
    beginReuse();
    MtxClassAttr attribute;
    MtxClassOper operation;
    // Both texts run through the same row cursor, attributes first, so method rows end up behind
    // the attribute rows. The second text is parsed even if the first has failed.
    const int a = parseText(attribute, attributes, this);
    const int m = parseText(operation, methods, this);
    if (a != 0 || m != 0) {
        abandonReuse();
        return -1;
    }
    endReuse();
    return 0;
}
