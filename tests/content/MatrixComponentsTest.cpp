// Rows and cells: their records, their reading from state images, the
// chains of a matrix's rows and of a row's cells with their moves and no-op
// rules, the setters, and what destroying one leaves behind.
#include <cmath>
#include <functional>

#include "tests/content/RecordBytes.h"
#include "tests/content/TestFileInfo.h"
#include "tests/content/TestMatrix.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace diagramImages;
using MatrixComponents = GraphTest;

// user2 is set to 7 so that identifiers made inside the content can be recognised: the copying
// pass of LoadedRowsAndCellsReadTheirImages expects the same 7 in the id of the row it makes. The
// two matrices of a Grid differ by their counter, 1 and 2.
OBID heldMatrixId(uint32_t counter = 1) {
    OBID id = makeId("Matrix", counter, 0x00050001);
    id.user2 = 7;
    return id;
}

// Three rows a, b, c; a holds the chained cells x and y, b the cell z, c
// none; all settled as if loaded. A second matrix holds the row o with the
// cell w.
struct Grid {
    // Each row is given the one it follows and each cell its row and the cell it follows, so rows
    // must exist before their cells. Some cases delete rows or cells, which leaves the matching
    // pointer here dangling; after deleting b, z is gone as well, and the check works with the
    // survivors.
    Grid() {
        matrix.matrix = Matrix(heldMatrixId());
        other.matrix = Matrix(heldMatrixId(2));
        a = new FIRow(&matrix, "attribute", nullptr);
        b = new FIRow(&matrix, "attribute", a);
        c = new FIRow(&matrix, "attribute", b);
        x = new FICell(&matrix, "value", a, nullptr);
        y = new FICell(&matrix, "value", a, x);
        z = new FICell(&matrix, "value", b, nullptr);
        o = new FIRow(&other, "attribute", nullptr);
        w = new FICell(&other, "value", o, nullptr);
        // Construction marks the new rows and cells as created. Settling both matrices empties
        // their change lists, so that what a case finds there afterwards comes from its own act.
        matrix.afterSave();
        other.afterSave();
    }
    FIMatrix matrix;
    FIMatrix other;
    FIRow* a;
    FIRow* b;
    FIRow* c;
    FICell* x;
    FICell* y;
    FICell* z;
    FIRow* o;
    FICell* w;
};

// Looks at the rows and cells alone. That is enough here because these tests make no labels, item
// references or properties.
bool nothingChanged(const FIMatrix& m) {
    return m.changedRows.isEmpty() && m.changedCells.isEmpty();
}

// The record is spelt out as words and compared in both directions. Reading starts from the
// expected bytes, not from the written ones, so an error made alike in writing and reading still
// shows.
TEST_F(MatrixComponents, RowRecordBytes) {
    FIRow row;
    row.id.counter = 5;
    row.id.hostId = 0x0A000001;
    row.id.time = 0x3B9ACA00;
    row.id.className = "Row";
    row.id.user1 = 0x00010001;
    row.state = 3;
    row.type = "attribute";
    row.nextId = row.id;
    row.nextId.counter = 6;
    row.height = 12.5;
    // An identifier is counter, hostId, time, class name with its length, user1 and user2. "Row"
    // is the length 3 and one word padded with a zero byte, 0x526F7700, while "attribute" is the
    // length 9 and three words. The height 12.5 is the float 0x41480000.
    const Bytes expected = words({0x00000005, 0x0A000001, 0x3B9ACA00, 0x00000003, 0x526F7700, 0x00010001, 0}) +
                           nilId + words({0x00000003}) +
                           words({0x00000009, 0x61747472, 0x69627574, 0x65000000}) + nilId +
                           words({0x00000006, 0x0A000001, 0x3B9ACA00, 0x00000003, 0x526F7700, 0x00010001, 0}) +
                           words({0x41480000});
    // The sum is 28 for the row's id, 24 for the nil source, 4 for the state, 16 for the type, 24
    // for the nil previous id, 28 for the next and 4 for the height. A nil id is one word shorter
    // because its class name is empty.
    ASSERT_EQ(expected.size(), 128u);
    EXPECT_EQ(written(row), expected);
    FIRow back;
    ASSERT_TRUE(readFrom(expected, back));
    EXPECT_EQ(back.id, row.id);
    EXPECT_TRUE(back.sourceId.isNil());
    EXPECT_EQ(back.state, 3);
    EXPECT_STREQ(back.type.chars(), "attribute");
    EXPECT_TRUE(back.previousId.isNil());
    EXPECT_EQ(back.nextId, row.nextId);
    EXPECT_EQ(back.height, 12.5f);
}

TEST_F(MatrixComponents, CellRecordIsTheComponentRecordThenItsLinksAndWidth) {
    // The counters 3, 4, 5 and 9 differ, so two identifiers written in each other's place would
    // change the bytes.
    const OBID self = makeId("Cell", 3), row = makeId("Row", 4), before = makeId("Cell", 5);
    FICell cell;
    cell.id = self;
    cell.sourceId = makeId("Cell", 9);
    cell.state = 1;
    cell.type = "value";
    cell.rowId = row;
    cell.previousId = before;
    cell.width = 40;
    // The order is id, source, state and type, then the row, the previous and the next cell, and
    // the width last. A row's record has no owner id between its type and its links.
    const Bytes expected =
        xdrId(self) + xdrId(cell.sourceId) + words({1}) + xdrString("value") + xdrId(row) + xdrId(before) + nilId +
        floats({40});
    EXPECT_EQ(written(cell), expected);
    FICell back;
    ASSERT_TRUE(readFrom(expected, back));
    EXPECT_EQ(back.sourceId, cell.sourceId);
    EXPECT_EQ(back.rowId, row);
    EXPECT_EQ(back.previousId, before);
    EXPECT_TRUE(back.nextId.isNil());
    EXPECT_EQ(back.width, 40);
    // A record cut inside its links fails the read.
    FICell cut;
    // The last four bytes are the width and the four before them end the next cell's id, so
    // dropping eight cuts into that id.
    EXPECT_FALSE(readFrom(Bytes(expected.begin(), expected.end() - 8), cut));
}

// Makes a row and its cell from filled proxies, once as a load and once as a copy. Their next
// neighbours, 12 and 14, are named but not held, which shows that the factories keep a neighbour's
// id and leave the pointer null; joining the chain is a later step of a load.
TEST_F(MatrixComponents, LoadedRowsAndCellsReadTheirImages) {
    const OBID rowId = makeId("Row", 11), nextRowId = makeId("Row", 12);
    const OBID cellId = makeId("Cell", 13), nextCellId = makeId("Cell", 14);
    Row row = loadedHandle<Row>(rowId);
    row.proxy()->type = "attribute";
    row.proxy()->height = 12.5;
    row.proxy()->next = Row(nextRowId);
    Cell cell = loadedHandle<Cell>(cellId);
    cell.proxy()->type = "value";
    cell.proxy()->width = 40;
    cell.proxy()->row = row;
    cell.proxy()->next = Cell(nextCellId);
    // A cell whose row the content does not hold.
    Cell stray = loadedHandle<Cell>(makeId("Cell", 15));
    stray.proxy()->row = Row(makeId("Row", 16));

    // The flag doubles as the expected state further down: an object loaded with 0 has the state
    // 0, and one copied with 1 has the state 1, created.
    for (int copy : {0, 1}) {
        SCOPED_TRACE(copy ? "copying" : "loading");
        FIMatrix matrix;
        matrix.matrix = Matrix(heldMatrixId());
        // The row has to be made before its cell, because makeCell looks the row up among those
        // already held.
        FIRow* r = matrix.makeRow(row, copy);
        FICell* c = matrix.makeCell(cell, copy);
        FICell* s = matrix.makeCell(stray, copy);
        EXPECT_STREQ(r->type.chars(), "attribute");
        EXPECT_EQ(r->height, 12.5f);
        EXPECT_TRUE(r->previousId.isNil());
        EXPECT_EQ(r->nextId, nextRowId);
        EXPECT_EQ(r->next, nullptr);
        EXPECT_STREQ(c->type.chars(), "value");
        EXPECT_EQ(c->width, 40);
        EXPECT_EQ(c->nextId, nextCellId);
        EXPECT_EQ(c->next, nullptr);
        // The cell found its row at once, under the row's own identifier.
        EXPECT_EQ(c->row, r);
        // When copying, the row has a new id, so the cell's rowId must be turned from Row 11 into
        // that new id. When loading, both remain Row 11.
        EXPECT_EQ(c->rowId, r->id);
        EXPECT_TRUE(r->cells.contains(c));
        EXPECT_EQ(s->row, nullptr);
        // An owner that is not found leaves the id as it was read, in the copying pass too, and
        // the row pointer null.
        EXPECT_EQ(s->rowId, makeId("Row", 16));
        EXPECT_EQ(matrix.rows.count(), 1);
        EXPECT_EQ(matrix.cells.count(), 2);
        EXPECT_EQ(matrix.components.count(), 3);
        for (const FIComponent* made : {static_cast<FIComponent*>(r), static_cast<FIComponent*>(c)})
            EXPECT_EQ(made->state, copy);
        if (copy) {
            EXPECT_EQ(r->sourceId, rowId);
            EXPECT_EQ(r->id.className, "Row");
            EXPECT_EQ(r->id.user2, 7);
            EXPECT_EQ(c->id.className, "Cell");
            EXPECT_EQ(matrix.changedRows.count(), 1);
            // Both cells count, the one without a row included: a copy is recorded as created
            // whether or not its owner was found.
            EXPECT_EQ(matrix.changedCells.count(), 2);
        } else {
            EXPECT_EQ(r->id, rowId);
            EXPECT_TRUE(nothingChanged(matrix));
        }
        // The handle still names the source row. In the copying pass the row found has another id,
        // so the lookup has to go by sourceId as well.
        EXPECT_EQ(matrix.findRow(row), r);
        EXPECT_EQ(matrix.findCell(cell), c);
        EXPECT_EQ(matrix.findMatrixComponent(ORB_object(row.proxy())), r);
        EXPECT_EQ(matrix.findMatrixComponent(ORB_object(cell.proxy())), c);
        EXPECT_EQ(matrix.findMatrixComponent(ORB_object()), nullptr);
        EXPECT_EQ(matrix.findComponent(Component(row.proxy())), r);
        EXPECT_EQ(static_cast<FIRow*>(r->isA(typeid(FIRow))), r);
        // isA answers for a base class too. The expected pointer is converted to that base first,
        // because a base part may lie at another address than the whole object.
        EXPECT_EQ(static_cast<FIMatrixComponent*>(c->isA(typeid(FIMatrixComponent))),
                  static_cast<FIMatrixComponent*>(c));
        EXPECT_EQ(r->isA(typeid(FICell)), nullptr);
        EXPECT_TRUE(c->typeInfo() == typeid(FICell));
    }
}

// One entry of the table below. act and check get the same Grid but share no locals, so a check
// finds an object made by act through the end of the matrix's lists.
struct Case {
    const char* name;
    std::function<void(Grid&)> act;
    std::function<void(Grid&)> check;
};

TEST_F(MatrixComponents, ChainsSettersAndDestruction) {
    const float nan = std::nanf("");
    // The states in the checks are 0 for settled, 1 for created, 2 for the record of a destroyed
    // object and 3 for changed. A marked object also stands in changedRows or changedCells.
    const Case cases[] = {
        {"moveBefore(null) on the last row and moveBehind(null) on the first change nothing",
         [](Grid& g) {
             // A null argument stands for the end of the chain, behind the last for moveBefore and
             // in front of the first for moveBehind. All four are already there.
             g.c->moveBefore(nullptr);
             g.a->moveBehind(nullptr);
             g.y->moveBefore(nullptr);
             g.x->moveBehind(nullptr);
         },
         [](Grid& g) {
             EXPECT_EQ(rowChainOf(g.matrix), (RowChain{g.a, g.b, g.c}));
             EXPECT_TRUE(nothingChanged(g.matrix));
         }},
        {"a move onto the place it already has changes nothing",
         [](Grid& g) {
             g.a->moveBefore(g.b);
             g.c->moveBehind(g.b);
             g.x->moveBefore(g.y);
             g.y->moveBehind(g.x);
             // A row moved next to itself must be caught before it is unlinked, since there would
             // be no neighbour left to link it to.
             g.b->moveBefore(g.b);
         },
         [](Grid& g) {
             EXPECT_EQ(rowChainOf(g.matrix), (RowChain{g.a, g.b, g.c}));
             EXPECT_EQ(cellChainOf(g.a), (CellChain{g.x, g.y}));
             EXPECT_TRUE(nothingChanged(g.matrix));
         }},
        {"moveBefore(null) puts a row behind the last, moveBehind(null) in front of the first",
         [](Grid& g) {
             // The chain a, b, c becomes b, c, a here and c, b, a after the second move. The first
             // move alone changes a link of each row, so three marked rows are expected, each
             // listed once.
             g.a->moveBefore(nullptr);
             EXPECT_EQ(rowChainOf(g.matrix), (RowChain{g.b, g.c, g.a}));
             g.c->moveBehind(nullptr);
         },
         [](Grid& g) {
             EXPECT_EQ(rowChainOf(g.matrix), (RowChain{g.c, g.b, g.a}));
             for (const FIRow* r : {g.a, g.b, g.c})
                 EXPECT_EQ(r->state, 3);
             EXPECT_EQ(g.matrix.changedRows.count(), 3);
         }},
        {"moveBefore and moveBehind a row or a cell",
         [](Grid& g) {
             // The rows go from a, b, c to c, a, b and then to c, b, a. In row a the cells x, y
             // become y, x.
             g.c->moveBefore(g.a);
             g.a->moveBehind(g.b);
             g.y->moveBefore(g.x);
         },
         [](Grid& g) {
             EXPECT_EQ(rowChainOf(g.matrix), (RowChain{g.c, g.b, g.a}));
             EXPECT_EQ(g.matrix.firstRow(), g.c);
             EXPECT_EQ(g.matrix.lastRow(), g.a);
             EXPECT_EQ(cellChainOf(g.a), (CellChain{g.y, g.x}));
             EXPECT_EQ(g.a->lastCell(), g.x);
         }},
        {"a move next to a row of another matrix or a cell of another row changes nothing",
         [](Grid& g) {
             // Rows must share their matrix and cells their row. The refusal has to come before
             // the unlinking, or the moved one would already have lost its place and been marked.
             g.a->moveBefore(g.o);
             g.b->moveBehind(g.o);
             g.x->moveBefore(g.z);
             g.z->moveBehind(g.y);
         },
         [](Grid& g) {
             EXPECT_EQ(rowChainOf(g.matrix), (RowChain{g.a, g.b, g.c}));
             EXPECT_EQ(cellChainOf(g.a), (CellChain{g.x, g.y}));
             EXPECT_TRUE(nothingChanged(g.matrix));
             EXPECT_TRUE(nothingChanged(g.other));
         }},
        {"a new row given a row of another matrix becomes the first row of its own",
         [](Grid& g) { new FIRow(&g.matrix, "attribute", g.o); },
         [](Grid& g) {
             // The list holds rows in the order of their making, not of the chain, so the newest
             // is last in rows although it comes first in the chain.
             const FIRow* added = g.matrix.rows.last();
             EXPECT_EQ(rowChainOf(g.matrix), (RowChain{added, g.a, g.b, g.c}));
             EXPECT_EQ(added->state, 1);
             // The former first row is marked because its previousId now names the new row.
             EXPECT_EQ(g.a->state, 3);
             EXPECT_EQ(g.o->next, nullptr);
             EXPECT_TRUE(nothingChanged(g.other));
         }},
        {"a new row given a row of its matrix goes right behind it",
         [](Grid& g) { new FIRow(&g.matrix, "attribute", g.a); },
         [](Grid& g) {
             const FIRow* added = g.matrix.rows.last();
             EXPECT_EQ(rowChainOf(g.matrix), (RowChain{g.a, added, g.b, g.c}));
             EXPECT_EQ(g.a->state, 3);
             EXPECT_EQ(g.b->state, 3);
             // The insertion touches the nextId of a and the previousId of b; c keeps its links
             // and stays settled. The three changed rows are a, b and the new one.
             EXPECT_EQ(g.c->state, 0);
             EXPECT_EQ(g.matrix.changedRows.count(), 3);
         }},
        {"a new cell given a row of another matrix has no row and a nil rowId",
         [](Grid& g) { new FICell(&g.matrix, "value", g.o, g.w); },
         [](Grid& g) {
             const FICell* added = g.matrix.cells.last();
             // With its row refused the cell has no chain to stand in, so the cell given to
             // follow, w, is dropped too.
             EXPECT_EQ(added->row, nullptr);
             EXPECT_TRUE(added->rowId.isNil());
             EXPECT_EQ(added->previous, nullptr);
             EXPECT_EQ(g.o->cells.count(), 1);
             EXPECT_EQ(added->state, 1);
             EXPECT_EQ(g.matrix.changedCells.count(), 1);
         }},
        {"a new cell goes behind a cell of its row, else in front of the row's first",
         [](Grid& g) {
             // The first call gives x, behindX, y. The second names z, which belongs to row b, so
             // its cell goes in front: front, x, behindX, y.
             new FICell(&g.matrix, "value", g.a, g.x);
             new FICell(&g.matrix, "value", g.a, g.z);
         },
         [](Grid& g) {
             // Two cells were appended by act, the one behind x first, so it is the last but one.
             const FICell* behindX = g.matrix.cells[g.matrix.cells.count() - 2];
             const FICell* front = g.matrix.cells.last();
             EXPECT_EQ(cellChainOf(g.a), (CellChain{front, g.x, behindX, g.y}));
             EXPECT_EQ(front->rowId, g.a->id);
             EXPECT_EQ(cellChainOf(g.b), (CellChain{g.z}));
         }},
        {"setWidth on a cell without a row is ignored; with one it marks",
         [](Grid& g) {
             auto* loose = new FICell(&g.matrix, "value", nullptr, nullptr);
             // The loose cell is settled first. A created one keeps the state 1 when changed,
             // which would hide whether setWidth marked it.
             g.matrix.afterSave();
             loose->setWidth(10);
             g.x->setWidth(25);
         },
         [](Grid& g) {
             EXPECT_EQ(g.matrix.cells.last()->width, 0);
             EXPECT_EQ(g.matrix.cells.last()->state, 0);
             EXPECT_EQ(g.x->width, 25);
             EXPECT_EQ(g.x->state, 3);
             EXPECT_EQ(g.matrix.changedCells.count(), 1);
         }},
        {"setHeight and setWidth with the current value or a NaN mark nothing",
         [nan](Grid& g) {
             g.a->setHeight(0);
             // A NaN compares unequal to every number, itself included, so a plain test for a
             // different value would take it for a change. The height must stay 0.
             g.b->setHeight(nan);
             g.x->setWidth(0);
             g.y->setWidth(nan);
         },
         [](Grid& g) {
             EXPECT_EQ(g.b->height, 0);
             EXPECT_TRUE(nothingChanged(g.matrix));
         }},
        {"setHeight of a new value marks the row once",
         [](Grid& g) {
             // Both calls change the value, but the row enters the list with the first and is
             // already marked at the second.
             g.b->setHeight(20);
             g.b->setHeight(30);
         },
         [](Grid& g) {
             EXPECT_EQ(g.b->height, 30);
             EXPECT_EQ(g.b->state, 3);
             EXPECT_EQ(g.matrix.changedRows.count(), 1);
         }},
        {"a created row stays created when it is changed",
         [](Grid& g) {
             // A created row must keep the state 1, as a record with the state 3 would announce a
             // change to a row that was not yet saved. Linking, height and type together leave it
             // in the list once.
             auto* added = new FIRow(&g.matrix, "attribute", g.c);
             added->setHeight(5);
             added->setType("key");
         },
         [](Grid& g) {
             EXPECT_EQ(g.matrix.rows.last()->state, 1);
             EXPECT_EQ(entriesOf(g.matrix.changedRows, g.matrix.rows.last()), 1);
         }},
        {"destroying a row created since the last save leaves no record",
         [](Grid& g) {
             // The row and the cell in it go together, and as neither was saved there is nothing
             // to report as removed.
             auto* added = new FIRow(&g.matrix, "attribute", g.c);
             new FICell(&g.matrix, "value", added, nullptr);
             delete added;
         },
         [](Grid& g) {
             // Only the row it was linked behind, marked by the links.
             EXPECT_EQ(g.matrix.changedRows.count(), 1);
             // c keeps its mark although its next link is empty again: a mark is not taken back
             // when the old value returns.
             EXPECT_EQ(g.matrix.changedRows[0], g.c);
             EXPECT_TRUE(g.matrix.changedCells.isEmpty());
             EXPECT_EQ(g.c->next, nullptr);
             EXPECT_EQ(g.matrix.rows.count(), 3);
             EXPECT_EQ(g.matrix.cells.count(), 3);
         }},
        {"destroying a loaded row while the matrix unloads leaves no record",
         [](Grid& g) { g.matrix.unload(); },
         [](Grid& g) {
             // Unloading destroys the rows and cells one after another. Their neighbours must not
             // be marked nor records left on the way.
             EXPECT_TRUE(nothingChanged(g.matrix));
             EXPECT_TRUE(g.matrix.rows.isEmpty());
             EXPECT_TRUE(g.matrix.cells.isEmpty());
             EXPECT_TRUE(g.matrix.components.isEmpty());
         }},
        {"destroying the middle row of three marks both neighbours and leaves one record",
         [](Grid& g) { delete g.b; },
         [](Grid& g) {
             EXPECT_EQ(rowChainOf(g.matrix), (RowChain{g.a, g.c}));
             EXPECT_EQ(g.a->state, 3);
             EXPECT_EQ(g.c->state, 3);
             ASSERT_EQ(g.matrix.changedRows.count(), 3);
             // The records are counted by state because the list also holds the two neighbours,
             // and their order is not what this case is about.
             int records = 0;
             for (int i = 0; i < 3; ++i)
                 records += g.matrix.changedRows[i]->state == 2;
             EXPECT_EQ(records, 1);
             // Its cell went first, leaving its own record.
             ASSERT_EQ(g.matrix.changedCells.count(), 1);
             EXPECT_EQ(g.matrix.changedCells[0]->state, 2);
             // The record of a destroyed cell belongs to no content, so it is absent from cells
             // and components.
             EXPECT_EQ(g.matrix.changedCells[0]->fileInfo, nullptr);
             EXPECT_EQ(g.matrix.cells.count(), 2);
         }},
        {"destroying a loaded cell joins its neighbours and leaves its record",
         [](Grid& g) {
             // A third cell gives y a neighbour on both sides. Settling afterwards lets the new
             // cell show the state 3 from the joining instead of the 1 of its creation.
             new FICell(&g.matrix, "value", g.a, g.y);
             g.matrix.afterSave();
             delete g.y;
         },
         [](Grid& g) {
             const FICell* last = g.matrix.cells.last();
             EXPECT_EQ(cellChainOf(g.a), (CellChain{g.x, last}));
             EXPECT_EQ(g.x->state, 3);
             EXPECT_EQ(last->state, 3);
             EXPECT_EQ(g.a->cells.count(), 2);
             ASSERT_EQ(g.matrix.changedCells.count(), 3);
             EXPECT_EQ(g.matrix.changedCells.last()->state, 2);
             // The record keeps the id of the row the cell was in.
             EXPECT_EQ(g.matrix.changedCells.last()->rowId, g.a->id);
         }},
        {"firstCell: the head of a chained row, none of an empty row",
         [](Grid&) {},
         [](Grid& g) {
             EXPECT_EQ(g.a->firstCell(), g.x);
             EXPECT_EQ(g.a->lastCell(), g.y);
             EXPECT_EQ(g.c->firstCell(), nullptr);
             EXPECT_EQ(g.c->lastCell(), nullptr);
             EXPECT_EQ(g.matrix.firstRow(), g.a);
             EXPECT_EQ(g.matrix.lastRow(), g.c);
         }},
        {"firstCell and firstRow of unchained ones: the front-most",
         [](Grid& g) {
             // Unlinking x also leaves y alone, and a, b and c end up as three chains of one. With
             // several heads the first in the list counts, x for the cells and a for the rows.
             g.x->unlink();
             g.b->unlink();
             g.a->unlink();
         },
         [](Grid& g) {
             EXPECT_EQ(g.a->firstCell(), g.x);
             // The last cell is the end of the chain that begins at firstCell, so it is x here and
             // not y.
             EXPECT_EQ(g.a->lastCell(), g.x);
             EXPECT_EQ(g.matrix.firstRow(), g.a);
             EXPECT_EQ(g.matrix.lastRow(), g.a);
         }},
        {"setRow moves a cell behind the one given, or to the front of the row",
         [](Grid& g) {
             // Row b goes from z to z, y and then to x, z, y, while row a is left empty.
             g.y->setRow(g.b, g.z);
             g.x->setRow(g.b, nullptr);
         },
         [](Grid& g) {
             EXPECT_EQ(cellChainOf(g.b), (CellChain{g.x, g.z, g.y}));
             EXPECT_TRUE(g.a->cells.isEmpty());
             EXPECT_EQ(g.y->rowId, g.b->id);
         }},
        {"setRow following a cell of another row puts the cell in front of the row's first",
         [](Grid& g) { g.z->setRow(g.a, g.w); },
         [](Grid& g) {
             // w belongs to another matrix, so it cannot be followed; z still changes rows and
             // goes to the front.
             EXPECT_EQ(cellChainOf(g.a), (CellChain{g.z, g.x, g.y}));
             EXPECT_TRUE(g.b->cells.isEmpty());
             EXPECT_EQ(cellChainOf(g.o), (CellChain{g.w}));
         }},
        {"setRow to no row leaves the cell alone without a row",
         [](Grid& g) { g.x->setRow(nullptr, nullptr); },
         [](Grid& g) {
             EXPECT_EQ(g.x->row, nullptr);
             // The id goes nil along with the pointer, and that alone is a change to be saved.
             EXPECT_TRUE(g.x->rowId.isNil());
             EXPECT_EQ(cellChainOf(g.a), (CellChain{g.y}));
             EXPECT_EQ(g.x->state, 3);
         }},
        {"setRow to a row of another matrix changes nothing",
         [](Grid& g) { g.x->setRow(g.o, nullptr); },
         [](Grid& g) {
             EXPECT_EQ(g.x->row, g.a);
             EXPECT_EQ(cellChainOf(g.a), (CellChain{g.x, g.y}));
             EXPECT_EQ(g.o->cells.count(), 1);
             EXPECT_TRUE(nothingChanged(g.matrix));
         }},
        {"a move into an empty row that changes no link still marks the cell",
         [](Grid& g) { g.z->setRow(g.c, nullptr); },
         [](Grid& g) {
             // z was alone in b and is alone in c, so its links are nil before and after and the
             // linking marks nothing. The new rowId has to mark the cell by itself.
             EXPECT_EQ(g.z->row, g.c);
             EXPECT_EQ(g.z->rowId, g.c->id);
             EXPECT_EQ(g.z->state, 3);
             EXPECT_EQ(g.matrix.changedCells.count(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Grid for each case keeps one act from reaching the next. The assertion behind it
        // makes sure that the start is settled.
        Grid g;
        ASSERT_TRUE(nothingChanged(g.matrix));
        c.act(g);
        c.check(g);
        // Both matrices are checked after each case, since a wrong move across matrices could
        // damage the one not moved in.
        expectChainsAgree(g.matrix);
        expectChainsAgree(g.other);
    }
}

// Chains belong to a matrix. In another kind of content a cell still finds its row, but neither
// construction nor moveBehind links rows to each other.
TEST_F(MatrixComponents, RowsAndCellsOutsideAMatrixStayUnlinked) {
    TestFileInfo info;
    auto* row = new FIRow(&info, "attribute", nullptr);
    auto* cell = new FICell(&info, "value", row, nullptr);
    EXPECT_EQ(cell->row, row);
    EXPECT_TRUE(row->cells.contains(cell));
    auto* second = new FIRow(&info, "attribute", row);
    EXPECT_EQ(row->next, nullptr);
    EXPECT_EQ(second->previous, nullptr);
    second->moveBehind(row);
    EXPECT_EQ(row->next, nullptr);
    // This cell has no content at all, so the row, which belongs to info, is refused as a foreign
    // one.
    auto* loose = new FICell(nullptr, "value", row, nullptr);
    EXPECT_EQ(loose->row, nullptr);
    delete loose;
    delete second;
    // The cell is not deleted by itself: the row takes it along, and the empty list after this
    // line shows it.
    delete row;
    EXPECT_TRUE(info.components.isEmpty());
}

} // namespace
