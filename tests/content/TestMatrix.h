// Checks of a matrix content's chains, shared by the matrix tests: every
// link is held as the pointer and as the linked object's identifier, and
// both sides of a link must agree.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "content/FICell.h"
#include "content/FIMatrix.h"
#include "content/FIRow.h"
#include "repository/Cell.h"
#include "repository/Matrix.h"
#include "repository/Row.h"
#include "tests/content/TestGraph.h"

using RowChain = std::vector<const FIRow*>;
using CellChain = std::vector<const FICell*>;

inline void expectChainsAgree(const FIMatrix& matrix) {
    for (int i = 0; i < matrix.rows.count(); ++i) {
        const FIRow* r = matrix.rows[i];
        SCOPED_TRACE(r->id.text().chars());
        EXPECT_EQ(r->previousId, idOf(r->previous));
        EXPECT_EQ(r->nextId, idOf(r->next));
        EXPECT_TRUE(!r->previous || r->previous->next == r);
        EXPECT_TRUE(!r->next || r->next->previous == r);
        for (int c = 0; c < r->cells.count(); ++c)
            EXPECT_EQ(r->cells[c]->row, r);
    }
    for (int i = 0; i < matrix.cells.count(); ++i) {
        const FICell* c = matrix.cells[i];
        SCOPED_TRACE(c->id.text().chars());
        // A loaded cell whose row the content lacks keeps the row's identifier.
        if (c->row) {
            EXPECT_EQ(c->rowId, c->row->id);
        }
        EXPECT_EQ(c->previousId, idOf(c->previous));
        EXPECT_EQ(c->nextId, idOf(c->next));
        if (c->previous) {
            EXPECT_EQ(c->previous->next, c);
            EXPECT_EQ(c->previous->row, c->row);
        }
        EXPECT_TRUE(!c->next || c->next->previous == c);
        EXPECT_TRUE(!c->row || c->row->cells.contains(c));
    }
}

// The display order of the matrix's rows, from its first row.
inline RowChain rowChainOf(const FIMatrix& matrix) {
    RowChain chain;
    for (const FIRow* r = matrix.firstRow(); r && chain.size() <= 64; r = r->next)
        chain.push_back(r);
    return chain;
}

// The display order of a row's cells, from its first cell.
inline CellChain cellChainOf(const FIRow* row) {
    CellChain chain;
    for (const FICell* c = row->firstCell(); c && chain.size() <= 64; c = c->next)
        chain.push_back(c);
    return chain;
}
