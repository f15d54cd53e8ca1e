// The matrix content from the peer's fixture repository: the whole of Stock
// in one call, chained as the fixture draws it; Structure copied in behind
// Stock's rows; a save whose argument bytes reach the server, and a refused
// one that keeps every change.
#include <cstdio>
#include <string>
#include <vector>

#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "repository/Item.h"
#include "repository/Matrix.h"
#include "tests/content/ContentAtThePeer.h"
#include "tests/content/TestMatrix.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace diagramImages;

// Paths in the peer's fixture; fixtureRepository::id turns one into the identifier the server
// gives the object.
const std::string billing = "Corp/Proj/Main/1/Analysis/Billing";
const std::string stock = billing + "/Stock";
const std::string structure = billing + "/Structure";
const std::string items = "Corp/Proj/Main/1/Analysis/items";

// The object of the content whose fixture object is below Stock.
template <class T> T* at(const CVList<T>& list, const std::string& path) {
    // Works for what was loaded from Stock under its own id. Copies have new ids and are looked up
    // by their source instead.
    return fixtureObject(list, stock + "/" + path);
}

std::string hexOf(const Bytes& bytes) {
    std::string text;
    // Room for two digits and the terminating zero that snprintf writes. The unsigned char in the
    // loop keeps bytes from 0x80 upwards from being sign-extended to more than two digits.
    char digits[3];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        text += digits;
    }
    return text;
}

// The state is an argument, so a wrong state in the cell shows as a difference. Ids, type and
// width are read from the cell, so the call must come while the cell or its record still exists.
Bytes cellRecord(const FICell* c, uint32_t state) {
    return xdrId(c->id) + xdrId(c->sourceId) + words({state}) + xdrString(c->type.chars()) + xdrId(c->rowId) +
           xdrId(c->previousId) + xdrId(c->nextId) + floats({c->width});
}

using MatrixAtThePeer = ContentAtThePeer;

TEST_F(MatrixAtThePeer, OneCallChainsStockAsTheFixtureDrawsIt) {
    start();
    FIMatrix matrix;
    ASSERT_EQ(matrix.load(Matrix(fixtureRepository::id(stock))), 0);
    const auto calls = repositoryCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text("interface"), "Matrix");
    EXPECT_EQ(calls[0].number("op"), 2);
    // The matrix is the target of the call, so the load needs no arguments.
    EXPECT_EQ(calls[0].text("args_hex"), "");
    EXPECT_TRUE(posted().empty());

    FIRow* r1 = at(matrix.rows, "rows/R1");
    FIRow* r2 = at(matrix.rows, "rows/R2");
    FIRow* r3 = at(matrix.rows, "rows/R3");
    FICell* c1 = at(matrix.cells, "cells/C1");
    FICell* c2 = at(matrix.cells, "cells/C2");
    FICell* c3 = at(matrix.cells, "cells/C3");
    FICell* c4 = at(matrix.cells, "cells/C4");
    FICell* c5 = at(matrix.cells, "cells/C5");
    // Stops the test before a null pointer reaches cellChainOf or is dereferenced below.
    ASSERT_TRUE(r1 && r2 && r3 && c1 && c2 && c3 && c4 && c5);
    EXPECT_EQ(rowChainOf(matrix), (RowChain{r1, r2, r3}));
    EXPECT_EQ(matrix.firstRow(), r1);
    EXPECT_EQ(cellChainOf(r1), (CellChain{c1, c2}));
    EXPECT_EQ(cellChainOf(r2), (CellChain{c3}));
    EXPECT_EQ(cellChainOf(r3), (CellChain{c4, c5}));
    EXPECT_EQ(r1->height, 12.5f);
    EXPECT_EQ(r3->height, 20.0f);
    EXPECT_STREQ(r3->type.chars(), "attribute");
    EXPECT_EQ(c5->width, 50.0f);
    // Three rows and five cells; labels, references and properties are not counted as components.
    EXPECT_EQ(matrix.components.count(), 8);
    expectChainsAgree(matrix);

    // A null ref stands for a label without an item reference; such an entry ends its turn of the
    // loop early and adds nothing to refs.
    struct Labelled {
        FIComponent* component;
        const char* label;
        const char* value;
        const char* ref;
        std::string item;
    };
    const Labelled labelled[] = {
        {r1, "labels/L1", "Stock", nullptr, ""},
        {c1, "labels/L2", "Customer", "compItemRefs/I1", items + "/Sales/Orders/Customer"},
        {r3, "labels/L3", "Orders", "compItemRefs/I2", items + "/Sales/Orders"},
    };
    std::vector<FICompItemRef*> refs;
    for (const Labelled& l : labelled) {
        SCOPED_TRACE(l.label);
        ASSERT_EQ(l.component->labels.count(), 1);
        FILabel* label = l.component->labels[0];
        EXPECT_EQ(label->id, fixtureRepository::id(stock + "/" + l.label));
        EXPECT_STREQ(label->value.chars(), l.value);
        if (!l.ref) {
            EXPECT_TRUE(label->itemRefs.isEmpty());
            continue;
        }
        ASSERT_EQ(label->itemRefs.count(), 1);
        FICompItemRef* ref = label->itemRefs[0];
        EXPECT_EQ(ref->id, fixtureRepository::id(stock + "/" + l.ref));
        ASSERT_FALSE(ref->item.isNil());
        EXPECT_EQ(ref->item.proxy()->obid(), fixtureRepository::id(l.item));
        refs.push_back(ref);
    }
    // The references are collected in table order: Customer's from C1 first, then that of Orders
    // from R3. The first is qualified by the second, just as the item Customer lies below Orders.
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]->qualifyingRef, refs[1]);
    EXPECT_EQ(refs[1]->qualifyingRef, nullptr);

    struct Owned {
        FIPart* part;
        const char* property;
        const char* value;
    };
    for (const Owned& o : {Owned{r1, "rows/R1/properties/unit", "piece"},
                           Owned{c1, "cells/C1/properties/format", "number"}}) {
        SCOPED_TRACE(o.property);
        ASSERT_EQ(o.part->properties.count(), 1);
        EXPECT_EQ(o.part->properties[0]->id, fixtureRepository::id(stock + "/" + o.property));
        EXPECT_STREQ(o.part->properties[0]->value.chars(), o.value);
    }
    EXPECT_TRUE(matrix.unattached.isEmpty());
    EXPECT_TRUE(matrix.changedRows.isEmpty() && matrix.changedCells.isEmpty() && matrix.changedLabels.isEmpty() &&
                matrix.changedItemRefs.isEmpty() && matrix.changedProperties.isEmpty());
    // Counted again at the end: following the references and reading the values must not have gone
    // back to the server.
    EXPECT_EQ(repositoryCalls().size(), 1u);
}

TEST_F(MatrixAtThePeer, StructureCopiedInFollowsTheLastRowOfStock) {
    start();
    FIMatrix matrix;
    ASSERT_EQ(matrix.load(Matrix(fixtureRepository::id(stock))), 0);
    ASSERT_EQ(matrix.loadCopy(Matrix(fixtureRepository::id(structure))), 0);
    const auto loads = callsOf("Matrix", 2);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].text("target_path"), structure);
    EXPECT_EQ(repositoryCalls().size(), 2u);

    FIRow* r1 = at(matrix.rows, "rows/R1");
    FIRow* r2 = at(matrix.rows, "rows/R2");
    FIRow* r3 = at(matrix.rows, "rows/R3");
    // The copies have ids of their own, so they are found by the id of the row they were made
    // from.
    FIRow* t1 = matrix.findRow(Row(fixtureRepository::id(structure + "/rows/S1")));
    FIRow* t2 = matrix.findRow(Row(fixtureRepository::id(structure + "/rows/S2")));
    ASSERT_TRUE(r1 && r2 && r3 && t1 && t2);
    EXPECT_EQ(rowChainOf(matrix), (RowChain{r1, r2, r3, t1, t2}));
    EXPECT_EQ(t1->sourceId, fixtureRepository::id(structure + "/rows/S1"));
    EXPECT_EQ(t2->sourceId, fixtureRepository::id(structure + "/rows/S2"));
    for (const FIRow* copy : {t1, t2}) {
        EXPECT_EQ(copy->state, 1);
        EXPECT_NE(copy->id, copy->sourceId);
        EXPECT_STREQ(copy->type.chars(), "section");
    }
    // The copies are linked behind R3, which changes its nextId and so marks it. R2 is not next to
    // the seam and stays settled.
    EXPECT_EQ(r3->state, 3);
    EXPECT_EQ(r2->state, 0);
    const FICell* copied = matrix.findCell(Cell(fixtureRepository::id(structure + "/cells/D1")));
    ASSERT_NE(copied, nullptr);
    // D1 must stand in the copy of S1, not keep pointing to the row it had in Structure.
    EXPECT_EQ(copied->row, t1);
    EXPECT_EQ(copied->state, 1);
    expectChainsAgree(matrix);
    EXPECT_TRUE(posted().empty());
}

TEST_F(MatrixAtThePeer, TheSaveSendsItsRecordsAndARefusalKeepsThem) {
    const std::string refusal = R"({"interface": "Matrix", "op": 3, "results": [["int", -1], ["int", 0]],
                                    "once": true})";
    // Each scripted answer is used once, so two of them refuse two saves and the third save meets
    // the server's own handling.
    start(R"("answers": [)" + refusal + ", " + refusal + "]");
    FIMatrix matrix;
    ASSERT_EQ(matrix.edit(Matrix(fixtureRepository::id(stock))), 0);
    EXPECT_EQ(callsOf("RepositoryObject", 4).size(), 1u);
    FICell* c4 = at(matrix.cells, "cells/C4");
    FICell* c5 = at(matrix.cells, "cells/C5");
    ASSERT_TRUE(c4 && c5);
    delete c4;
    // C5 lost its previous cell and was marked first; the record of C4 was appended behind it.
    ASSERT_EQ(matrix.changedCells.count(), 2);
    // No rows, two cells, then no labels, references or properties. The list travels from its end,
    // so the record of C4 comes before C5. The bytes are made before the saves because a
    // successful one empties the list.
    const Bytes sent = words({0, 2}) + cellRecord(matrix.changedCells[1], 2) + cellRecord(c5, 3) + words({0, 0, 0});

    EXPECT_EQ(matrix.save(), -1);
    // The second refusal shows that the first left the changes intact: the same bytes have to go
    // out again.
    EXPECT_EQ(matrix.save(), -1);
    auto saves = callsOf("Matrix", 3);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].text("args_hex"), hexOf(sent));
    EXPECT_EQ(saves[1].text("args_hex"), saves[0].text("args_hex"));
    EXPECT_EQ(c5->state, 3);
    ASSERT_EQ(matrix.changedCells.count(), 2);
    EXPECT_EQ(matrix.changedCells[1]->state, 2);

    // Unscripted, the server takes the save.
    EXPECT_EQ(matrix.save(), 0);
    saves = callsOf("Matrix", 3);
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[2].text("args_hex"), hexOf(sent));
    EXPECT_TRUE(matrix.changedCells.isEmpty());
    EXPECT_EQ(c5->state, 0);
    EXPECT_EQ(cellChainOf(at(matrix.rows, "rows/R3")), (CellChain{c5}));

    // The content is still in edit mode after the save, so unloading ends the edit with one call.
    matrix.unload();
    EXPECT_EQ(callsOf("RepositoryObject", 5).size(), 1u);
    EXPECT_TRUE(posted().empty());
}

} // namespace
