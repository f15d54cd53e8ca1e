// The matrix content over the in-process seam: the save call and its
// records, the load in one call and the chaining by identifier, copying
// another matrix in behind the rows held, edit mode and unloading, the
// refusals and their messages, the attached property context, and following
// an item rename.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "content/FileChange.h"
#include "content/ItemChange.h"
#include "content/ItemDelta.h"
#include "content/PIPropInfo.h"
#include "content/PIProperty.h"
#include "repository/Item.h"
#include "repository/Matrix.h"
#include "repository/PropertyObject.h"
#include "tests/content/ContentCalls.h"
#include "tests/content/PropertyReplies.h"
#include "tests/content/TestMatrix.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace contentCalls;
using namespace diagramImages;
using MatrixContent = GraphTest;

OBID matrixNamed(uint32_t counter) {
    OBID id = makeId("Matrix", counter);
    id.user2 = 7;
    return id;
}

// No two of these identifiers share a counter, which lets LoggingMatrix name an object by its
// counter alone.
const OBID stock = matrixNamed(1), structure = matrixNamed(2);
const OBID r1 = makeId("Row", 11), r2 = makeId("Row", 12), r3 = makeId("Row", 13);
const OBID c1 = makeId("Cell", 21), c2 = makeId("Cell", 22), c3 = makeId("Cell", 23), c4 = makeId("Cell", 24);
const OBID l1 = makeId("CompLabel", 31), l2 = makeId("CompLabel", 32);
const OBID i1 = makeId("CompItemRef", 33);
const OBID p1 = makeId("PropertyValue", 34);
const OBID s1 = makeId("Row", 41), s2 = makeId("Row", 42), d1 = makeId("Cell", 43);
const OBID customer = makeId("Item", 51);

// The five sequences of a loadMatrix reply.
struct Reply {
    // The order matters twice: the reply carries the sequences like this, and the content makes
    // its objects kind by kind in the same order.
    std::vector<Element> rows, cells, labels, itemRefs, properties;
    // The result word comes first. 1 lets the load succeed, and 0xFFFFFFFF is -1 and makes it
    // fail.
    Bytes bytes(uint32_t result = 1) const {
        return words({result}) + references(rows) + references(cells) + references(labels) +
               references(itemRefs) + references(properties);
    }
};

// The image's first argument is the class name of the id itself, so an element cannot disagree
// with its identifier.
Element row(const OBID& id, const OBID& matrix, float height, const OBID& previous, const OBID& next) {
    return {id, rowImage(id.className.chars(), matrix, height, previous, next)};
}

Element cell(const OBID& id, const OBID& matrix, float width, const OBID& owner, const OBID& previous,
             const OBID& next) {
    return {id, cellImage(id.className.chars(), matrix, width, owner, previous, next)};
}

// Three chained rows; the first holds three chained cells, the second one;
// a label on the first row, one on the first cell with a reference, and a
// property of the first row.
Reply stockMatrix() {
    Reply r;
    r.rows = {row(r1, stock, 12.5, OBID(), r2), row(r2, stock, 12.5, r1, r3), row(r3, stock, 20, r2, OBID())};
    // The links agree from both sides, c1 with c2 and c2 with c3. c4 is alone in r2, and r3 stays
    // without cells so that an empty row is loaded too.
    r.cells = {cell(c1, stock, 40, r1, OBID(), c2), cell(c2, stock, 40, r1, c1, c3),
               cell(c3, stock, 40, r1, c2, OBID()), cell(c4, stock, 30, r2, OBID(), OBID())};
    r.labels = {{l1, labelImage("Stock", stock, "Stock", r1)}, {l2, labelImage("Customer", stock, "Customer", c1)}};
    r.itemRefs = {{i1, itemRefImage("Customer", stock, 1, c1, l2, customer)}};
    r.properties = {{p1, propertyValueImage("unit", "piece", r1)}};
    return r;
}

// Two chained rows, a cell in the first.
Reply structureMatrix() {
    Reply r;
    r.rows = {row(s1, structure, 10, OBID(), s2), row(s2, structure, 15, s1, OBID())};
    r.cells = {cell(d1, structure, 25, s1, OBID(), OBID())};
    return r;
}

// Puts a whole matrix into one answer. Each load in a test takes one such answer from the queue,
// in the order in which they were added.
ScriptedServer::Answer answerLoad(const Reply& reply, uint32_t result = 1) {
    return answerOk(resultBytes(reply.bytes(result)));
}

// The text is filled in and the proxy marked as loaded, so a message can name the matrix without a
// call to the server. The refusal tests rely on that when they expect no calls.
Matrix loadedMatrix(const OBID& id, const char* text) {
    Matrix matrix(id);
    matrix.proxy()->text = text;
    matrix.proxy()->setState(ORB_proxy::loaded);
    return matrix;
}

// Covers the five change lists, the same five kinds that a save sends.
bool unchanged(const FIMatrix& m) {
    return m.changedRows.isEmpty() && m.changedCells.isEmpty() && m.changedLabels.isEmpty() &&
           m.changedItemRefs.isEmpty() && m.changedProperties.isEmpty();
}

// The wire forms of the records a save sends, spelt out from the layouts.
Bytes rowRecord(const FIRow* r, uint32_t state) {
    return componentRecord(r, state) + xdrId(r->previousId) + xdrId(r->nextId) + floats({r->height});
}

// A cell has its row's id in front of the links. The state is given by the caller, so that the
// cell's own state is not taken for the expected one.
Bytes cellRecord(const FICell* c, uint32_t state) {
    return componentRecord(c, state) + xdrId(c->rowId) + xdrId(c->previousId) + xdrId(c->nextId) +
           floats({c->width});
}

// The arguments of a save call: everything behind its interface name and
// the opaque's length and record mark; empty for another call.
Bytes saveArguments(const Bytes& call) {
    const Bytes body = recordBody(call), head = words({3}) + xdrString("Matrix");
    // The number 3 and the name are searched for together; a load of the same interface has a 2 in
    // front of the name and does not match.
    const auto at = std::search(body.begin(), body.end(), head.begin(), head.end());
    if (at == body.end())
        return {};
    return Bytes(at + static_cast<long>(head.size()) + 8, body.end());
}

// The three calls without arguments. Loading belongs to the interface Matrix, while beginning and
// ending an edit, 4 and 5, belong to RepositoryObject.
const Bytes loadCall = callTail(2, "Matrix", {});
const Bytes editCall = callTail(4, "RepositoryObject", {});
const Bytes quitCall = callTail(5, "RepositoryObject", {});

TEST_F(MatrixContent, SaveMatrixSendsFiveSequencesAndReadsTheDeltas) {
    ScriptedServer server;
    serve(server);
    Matrix matrix(stock);
    ORB_Sequence<FIRow> rows;
    ORB_Sequence<FICell> cells;
    ORB_Sequence<FILabel> labels;
    ORB_Sequence<FICompItemRef> itemRefs;
    ORB_Sequence<FIProperty> properties;
    ORB_Sequence<ItemDelta> deltas;
    // Answers are queued before the call that uses them. This one is the result 0 and a count of
    // zero deltas.
    server.then(answerResult(0, words({0})));
    EXPECT_EQ(matrix->saveMatrix(rows, cells, labels, itemRefs, properties, deltas), 0);
    ASSERT_EQ(server.calls.size(), 1u);
    // Five empty sequences are five counts of four bytes, twenty zero bytes.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(3, "Matrix", Bytes(20, 0))));

    // The sequence is empty here, and at with a second argument of 1 yields its first element to
    // fill in. The records are made by hand, without a content, so this tests the call alone.
    FIRow& sentRow = rows.at(0, 1);
    sentRow.id = r1;
    sentRow.state = 3;
    sentRow.nextId = r2;
    sentRow.height = 12.5;
    FICell& sentCell = cells.at(0, 1);
    sentCell.id = c1;
    sentCell.state = 2;
    sentCell.rowId = r1;
    sentCell.width = 40;
    // One row, one cell and three empty sequences. The bytes are made after the fields are set,
    // since rowRecord reads them from the element.
    const Bytes sent = words({1}) + rowRecord(&sentRow, 3) + words({1}) + cellRecord(&sentCell, 2) + words({0, 0, 0});
    // A delta is the id of the item followed by the id of the reference that is to name it.
    server.then(answerResult(0, words({1}) + xdrId(customer) + xdrId(i1)));
    EXPECT_EQ(matrix->saveMatrix(rows, cells, labels, itemRefs, properties, deltas), 0);
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), callTail(3, "Matrix", sent)));
    ASSERT_EQ(deltas.count, 1);
    EXPECT_EQ(deltas.at(0).itemId, customer);
    EXPECT_EQ(deltas.at(0).itemRefId, i1);
    EXPECT_TRUE(posted().empty());
}

TEST_F(MatrixContent, OneCallLoadsTheMatrixAndChainsItByIdentifier) {
    struct Case {
        const char* name;
        // Position i of the reply gets the row at this index of the chain: {2, 0, 1} sends r3, r1,
        // r2.
        std::vector<int> rowOrder;
    };
    for (const Case& c : {Case{"rows in chain order", {0, 1, 2}}, Case{"rows out of chain order", {2, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        serve(server);
        Reply reply = stockMatrix();
        // A copy of the rows, because the loop overwrites reply.rows while it still reads from the
        // old order.
        const std::vector<Element> rows = reply.rows;
        for (size_t i = 0; i < rows.size(); ++i)
            reply.rows[i] = rows[static_cast<size_t>(c.rowOrder[i])];
        server.then(answerLoad(reply));
        FIMatrix matrix;
        EXPECT_EQ(matrix.load(Matrix(stock)), 0);
        ASSERT_EQ(server.calls.size(), 1u);
        EXPECT_TRUE(endsWith(recordBody(server.calls[0]), loadCall));
        EXPECT_TRUE(sentTo(server.calls[0], stock));
        EXPECT_TRUE(posted().empty());

        FIRow* first = withId(matrix.rows, r1);
        FIRow* second = withId(matrix.rows, r2);
        FIRow* third = withId(matrix.rows, r3);
        ASSERT_TRUE(first && second && third);
        // The chain is the same for both orders, since the rows are linked by the ids they name
        // and not by their place in the reply.
        EXPECT_EQ(rowChainOf(matrix), (RowChain{first, second, third}));
        EXPECT_EQ(matrix.firstRow(), first);
        EXPECT_EQ(matrix.lastRow(), third);
        EXPECT_EQ(third->height, 20);
        EXPECT_EQ(cellChainOf(first), (CellChain{withId(matrix.cells, c1), withId(matrix.cells, c2),
                                                  withId(matrix.cells, c3)}));
        EXPECT_EQ(cellChainOf(second), (CellChain{withId(matrix.cells, c4)}));
        EXPECT_TRUE(third->cells.isEmpty());
        ASSERT_EQ(first->labels.count(), 1);
        EXPECT_EQ(first->labels[0]->id, l1);
        const FICell* labelled = withId(matrix.cells, c1);
        ASSERT_EQ(labelled->labels.count(), 1);
        ASSERT_EQ(labelled->labels[0]->itemRefs.count(), 1);
        EXPECT_EQ(labelled->labels[0]->itemRefs[0]->item.proxy()->obid(), customer);
        ASSERT_EQ(first->properties.count(), 1);
        EXPECT_STREQ(first->properties[0]->value.chars(), "piece");
        // Three rows and four cells; the labels, the reference and the property hang on them and
        // are not counted.
        EXPECT_EQ(matrix.components.count(), 7);
        EXPECT_TRUE(matrix.unattached.isEmpty());
        EXPECT_TRUE(unchanged(matrix));
        // Linking during a load goes through the same chains as a move by the user, yet it must
        // leave the objects settled, or the next save would send the whole matrix.
        for (int i = 0; i < matrix.components.count(); ++i)
            EXPECT_EQ(matrix.components[i]->state, 0);
        expectChainsAgree(matrix);
        // One lookup serves the different kinds: here it finds a row and an item reference, and
        // nothing for a nil handle.
        EXPECT_EQ(matrix.findPart(DiagramPart(r2)), second);
        EXPECT_EQ(matrix.findPart(DiagramPart(i1)), labelled->labels[0]->itemRefs[0]);
        EXPECT_EQ(matrix.findPart(DiagramPart()), nullptr);
        EXPECT_EQ(server.calls.size(), 1u);
        // The content holds the chains; proxies naming their neighbours
        // would keep each other for as long as the program runs.
        EXPECT_EQ(cachedProxies<Row_proxy>(), 0);
        EXPECT_EQ(cachedProxies<Cell_proxy>(), 0);
    }
}

// More rows than a load keeps in place while it links them: the chain is
// whole, and a row whose previous row names another next loses that link.
TEST_F(MatrixContent, ALongMatrixChainsEveryRowAndDropsOneWayLinks) {
    // The chain has the ids 100 to 119. The stray row gets 120.
    constexpr uint32_t count = 20, first = 100;
    const auto rowId = [](uint32_t k) { return makeId("Row", first + k); };
    Reply reply;
    // The first row has no previous and the last no next; in between, each names both neighbours.
    for (uint32_t k = 0; k < count; ++k)
        reply.rows.push_back(row(rowId(k), stock, 10, k ? rowId(k - 1) : OBID(), k + 1 < count ? rowId(k + 1) : OBID()));
    const OBID stray = rowId(count);
    // The stray names row 105 as its previous, but 105 names 106 as its next, so the claim is
    // one-sided.
    reply.rows.push_back(row(stray, stock, 10, rowId(5), OBID()));
    ScriptedServer server;
    serve(server);
    server.then(answerLoad(reply));
    FIMatrix matrix;
    ASSERT_EQ(matrix.load(Matrix(stock)), 0);
    for (uint32_t k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        FIRow* r = withId(matrix.rows, rowId(k));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->previous, k ? withId(matrix.rows, rowId(k - 1)) : nullptr);
        // Row 105 must still lead to 106: the stray's claim may not replace a link on which both
        // sides agree.
        EXPECT_EQ(r->next, k + 1 < count ? withId(matrix.rows, rowId(k + 1)) : nullptr);
    }
    FIRow* strayRow = withId(matrix.rows, stray);
    ASSERT_NE(strayRow, nullptr);
    EXPECT_EQ(strayRow->previous, nullptr);
    // The id is cleared with the pointer, so the row does not go on naming a neighbour it is not
    // linked to.
    EXPECT_TRUE(strayRow->previousId.isNil());
    expectChainsAgree(matrix);
}

// Every factory of the load, logging what it made.
class LoggingMatrix : public FIMatrix {
public:
    // The inherited factory runs first and its object is logged on the way out, so the log shows
    // the order of making.
    FIRow* makeRow(const Row& h, int copy) override { return note(FIMatrix::makeRow(h, copy)); }
    FICell* makeCell(const Cell& h, int copy) override { return note(FIMatrix::makeCell(h, copy)); }
    FILabel* makeLabel(const CompLabel& h, int copy) override { return note(FIMatrix::makeLabel(h, copy)); }
    FICompItemRef* makeItemRef(const CompItemRef& h, int copy) override {
        return note(FIMatrix::makeItemRef(h, copy));
    }
    FIProperty* makeProperty(const PropertyValue& h, int copy) override {
        return note(FIMatrix::makeProperty(h, copy));
    }
    // Counts the settlings, which tells the tests whether a save got that far: 1 after a
    // successful one, 0 after refusals.
    void afterSave() override {
        ++saved;
        FIMatrix::afterSave();
    }

    // Reads the id from the object at once, so the factory must have returned one. A loaded object
    // keeps its id, and the counter logged is the one from the constants above.
    template <class T> T* note(T* made) {
        made_.push_back(made->id.counter);
        return made;
    }

    std::vector<uint32_t> made_;
    int saved = 0;
};

TEST_F(MatrixContent, FactoriesRunKindByKindFromTheLastElement) {
    ScriptedServer server;
    serve(server);
    server.then(answerLoad(stockMatrix()));
    LoggingMatrix matrix;
    ASSERT_EQ(matrix.load(Matrix(stock)), 0);
    // Rows 13 to 11, cells 24 to 21, labels 32 and 31, then the reference and the property. Each
    // sequence is taken from its end, and owners come before what hangs on them, so a cell finds
    // its row already made.
    EXPECT_EQ(matrix.made_, (std::vector<uint32_t>{13, 12, 11, 24, 23, 22, 21, 32, 31, 33, 34}));
    EXPECT_EQ(server.calls.size(), 1u);
}

TEST_F(MatrixContent, MissingNeighboursAndFailedLoads) {
    struct Case {
        const char* name;
        // Kept as finished bytes, so that each case can have its own result word.
        Bytes reply;
        int result;
        int components;
    };
    Reply dangling;
    // R2 names a previous row and C1 a row and a next cell the content lacks.
    dangling.rows = {row(r2, stock, 1, r1, r3), row(r3, stock, 1, r2, OBID())};
    // c1 names r1, which is absent from this reply, and c4 names r2, which is in it.
    dangling.cells = {cell(c1, stock, 1, r1, OBID(), c2), cell(c4, stock, 1, r2, OBID(), OBID())};
    const Case cases[] = {
        {"neighbours and rows missing from the content", dangling.bytes(), 0, 4},
        {"empty sequences", Reply().bytes(), 0, 0},
        {"loadMatrix answering -1", stockMatrix().bytes(0xFFFFFFFF), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        serve(server);
        server.then(answerOk(resultBytes(c.reply)));
        FIMatrix matrix;
        EXPECT_EQ(matrix.load(Matrix(stock)), c.result);
        EXPECT_EQ(matrix.components.count(), c.components);
        // The handle stays set even when the load answered -1, while nothing of the reply's
        // elements is made.
        EXPECT_EQ(identifierOf(matrix.matrix), stock);
        // Dropping a link to a missing neighbour is not a change by the user and must not be sent
        // with the next save.
        EXPECT_TRUE(unchanged(matrix));
        expectChainsAgree(matrix);
        // Only the first case holds r2, so these checks are skipped for the others.
        if (FIRow* second = withId(matrix.rows, r2)) {
            EXPECT_EQ(second->previous, nullptr);
            EXPECT_TRUE(second->previousId.isNil());
            EXPECT_EQ(second->next, withId(matrix.rows, r3));
            const FICell* orphan = withId(matrix.cells, c1);
            EXPECT_EQ(orphan->row, nullptr);
            // Unlike the links, the id of a missing row is kept: c1 still names r1 though its row
            // pointer is null.
            EXPECT_EQ(orphan->rowId, r1);
            EXPECT_TRUE(orphan->nextId.isNil());
            EXPECT_EQ(withId(matrix.cells, c4)->row, second);
        }
        // Missing neighbours are not fetched from the server one by one.
        EXPECT_EQ(server.calls.size(), 1u);
    }
}

TEST_F(MatrixContent, ACopyFollowsTheLastRowHeld) {
    ScriptedServer server;
    serve(server);
    server.then(answerLoad(stockMatrix()));
    FIMatrix matrix;
    ASSERT_EQ(matrix.load(Matrix(stock)), 0);
    // The second answer is queued for the copy, which uses the same load call as a load but is
    // sent to Structure.
    server.then(answerLoad(structureMatrix()));
    ASSERT_EQ(matrix.loadCopy(Matrix(structure)), 0);
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), loadCall));
    EXPECT_TRUE(sentTo(server.calls[1], structure));

    FIRow* first = withId(matrix.rows, r1);
    FIRow* second = withId(matrix.rows, r2);
    FIRow* third = withId(matrix.rows, r3);
    // The copies are looked up by the ids of their sources, as their own are new.
    FIRow* t1 = matrix.findRow(Row(s1));
    FIRow* t2 = matrix.findRow(Row(s2));
    ASSERT_TRUE(first && second && third && t1 && t2);
    EXPECT_EQ(rowChainOf(matrix), (RowChain{first, second, third, t1, t2}));
    for (const FIRow* copy : {t1, t2}) {
        EXPECT_EQ(copy->state, 1);
        EXPECT_EQ(copy->id.className, "Row");
        EXPECT_EQ(copy->id.user1, stock.user1);
        EXPECT_EQ(copy->id.user2, stock.user2);
    }
    EXPECT_EQ(t1->sourceId, s1);
    EXPECT_EQ(t2->sourceId, s2);
    // The links inside the copied part must name the copies. If t2 still named s1, it would point
    // to a row of Structure.
    EXPECT_EQ(t2->previousId, t1->id);
    EXPECT_EQ(third->state, 3);
    // The one change to what was held: r3 ended the chain and now leads to the first copy.
    EXPECT_EQ(third->nextId, t1->id);
    EXPECT_EQ(first->state, 0);
    EXPECT_EQ(second->state, 0);
    // The two copies and r3.
    EXPECT_EQ(matrix.changedRows.count(), 3);
    // The copied cell sits in the copy of its row.
    const FICell* copied = matrix.findCell(Cell(d1));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->row, t1);
    EXPECT_EQ(copied->rowId, t1->id);
    EXPECT_EQ(copied->state, 1);
    expectChainsAgree(matrix);
}

TEST_F(MatrixContent, EditModeAndUnloading) {
    ScriptedServer server;
    serve(server);
    FIMatrix matrix;

    // Editing Stock, then loading Structure: Stock's edit is ended first.
    server.then(answerLoad(stockMatrix()));
    // The load is answered before the edit, because edit first loads the content and then asks for
    // the edit.
    server.then(answerResult(0));
    ASSERT_EQ(matrix.edit(Matrix(stock)), 0);
    EXPECT_EQ(matrix.editing, 1);
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), editCall));
    EXPECT_TRUE(sentTo(server.calls[1], stock));
    // Here the order is turned round: the running edit of Stock has to end before Structure is
    // loaded.
    server.then(answerResult(0));
    server.then(answerLoad(structureMatrix()));
    EXPECT_EQ(matrix.load(Matrix(structure)), 0);
    ASSERT_EQ(server.calls.size(), 4u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[2]), quitCall));
    EXPECT_TRUE(sentTo(server.calls[2], stock));
    EXPECT_EQ(matrix.editing, 0);
    // Two rows and one cell of Structure; nothing of Stock is left.
    EXPECT_EQ(matrix.components.count(), 3);

    // A refused edit leaves the content loaded for viewing.
    server.then(answerLoad(structureMatrix()));
    server.then(answerResult(0xFFFFFFFF));
    EXPECT_EQ(matrix.edit(Matrix(structure)), -1);
    // Two more calls, a load and the refused edit. The content was not in edit mode before, so
    // there was none to end.
    ASSERT_EQ(server.calls.size(), 6u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[5]), editCall));
    EXPECT_EQ(matrix.editing, 0);
    EXPECT_EQ(matrix.components.count(), 3);
    EXPECT_EQ(identifierOf(matrix.diagram()), structure);

    // Unloading while editing ends the edit and leaves no change records.
    server.then(answerLoad(stockMatrix()));
    server.then(answerResult(0));
    ASSERT_EQ(matrix.edit(Matrix(stock)), 0);
    // A removal, a change and a new row give the unloading one of each kind of change to throw
    // away.
    delete withId(matrix.cells, c2);
    withId(matrix.rows, r3)->setHeight(30);
    new FIRow(&matrix, "attribute", nullptr);
    server.then(answerResult(0));
    matrix.unload();
    // The six calls so far, then the load, the edit and its end. The pending changes were not
    // saved on the way.
    ASSERT_EQ(server.calls.size(), 9u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[8]), quitCall));
    EXPECT_TRUE(unchanged(matrix));
    EXPECT_TRUE(matrix.rows.isEmpty());
    EXPECT_TRUE(matrix.cells.isEmpty());
    EXPECT_TRUE(matrix.components.isEmpty());
    EXPECT_TRUE(matrix.diagram().isNil());
    EXPECT_EQ(matrix.editing, 0);
    EXPECT_TRUE(posted().empty());
}

TEST_F(MatrixContent, RefusalsAndTheirMessages) {
    struct Case {
        const char* name;
        std::function<int(FIMatrix&)> run;
        // The messages expected, in the order posted: first the reason, 112258 or 112259, then the
        // failed operation. The text is sought in the second one, where "?" stands for a matrix
        // that cannot be named.
        std::vector<int> numbers;
        std::string text;
    };
    // Declared outside the table because a case refers to it; it has to live until the loop is
    // done.
    const Matrix source = loadedMatrix(structure, "Structure");
    const Case cases[] = {
        {"load of no matrix", [](FIMatrix& m) { return m.load(Matrix()); }, {112258, 112149}, "?"},
        {"edit of no matrix", [](FIMatrix& m) { return m.edit(Matrix()); }, {112258, 112141}, "?"},
        {"editNew of no matrix", [](FIMatrix& m) { return m.editNew(Matrix()); }, {112258, 112141}, "?"},
        {"loadCopy of no matrix while none is held", [](FIMatrix& m) { return m.loadCopy(Matrix()); },
         {112258, 112149}, "?"},
        {"loadCopy of no matrix while one is held",
         [](FIMatrix& m) {
             // The handle is set directly instead of by a load, which would need an answer from
             // the server.
             m.matrix = loadedMatrix(stock, "Stock");
             return m.loadCopy(Matrix());
         },
         {112258, 112149}, "?"},
        {"loadCopy while no matrix is held", [&source](FIMatrix& m) { return m.loadCopy(source); },
         {112258, 112149}, "Structure"},
        {"save while no matrix is held", [](FIMatrix& m) { return m.save(); }, {112258, 112162}, "?"},
        {"save while not editing",
         [](FIMatrix& m) {
             m.matrix = loadedMatrix(stock, "Stock");
             return m.save();
         },
         {112259, 112162}, "Stock"},
    };
    ScriptedServer server;
    serve(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message handler is shared by the cases, so what the last one posted is dropped
        // first.
        handler.clear();
        FIMatrix matrix;
        EXPECT_EQ(c.run(matrix), -1);
        EXPECT_EQ(numbers(), c.numbers);
        for (const Posted& p : posted())
            EXPECT_EQ(p.severity, ERROR);
        // Makes sure that a second message exists before its text is read.
        ASSERT_EQ(handler.count(), 2);
        EXPECT_NE(textOf(1).find(c.text), std::string::npos) << textOf(1);
        EXPECT_EQ(matrix.editing, 0);
        EXPECT_TRUE(matrix.components.isEmpty());
    }
    // The refusals are decided here, before anything is sent.
    EXPECT_TRUE(server.calls.empty());
}

// Begins each test with Stock loaded and in edit mode, and ends it by unloading.
class SavedMatrix : public MatrixContent {
protected:
    void SetUp() override {
        MatrixContent::SetUp();
        serve(server);
        // One answer for the load and one for the edit, used up by the edit call below.
        server.then(answerLoad(stockMatrix()));
        server.then(answerResult(0));
        ASSERT_EQ(matrix.edit(Matrix(stock)), 0);
        // The calls of the preparation are dropped, so that a test's own first call is number 0.
        server.calls.clear();
    }
    void TearDown() override {
        // The matrix is still being edited when a test ends, so the unloading sends one more call,
        // which needs an answer. It happens before the base class takes down its part.
        server.then(answerResult(0));
        matrix.unload();
        MatrixContent::TearDown();
    }

    // Declared before the matrix, the server is destroyed after it.
    ScriptedServer server;
    LoggingMatrix matrix;
};

TEST_F(SavedMatrix, NoChangesSendFiveEmptySequencesAndStillSettle) {
    server.then(answerResult(0, words({0})));
    EXPECT_EQ(matrix.save(), 0);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(3, "Matrix", Bytes(20, 0))));
    // The settling also runs when there was nothing to send.
    EXPECT_EQ(matrix.saved, 1);
    // A save does not end the edit.
    EXPECT_EQ(matrix.editing, 1);
    EXPECT_TRUE(posted().empty());
}

TEST_F(SavedMatrix, ADeletedCellTravelsWithItsNeighbours) {
    FICell* before = withId(matrix.cells, c1);
    FICell* after = withId(matrix.cells, c3);
    delete withId(matrix.cells, c2);
    // The neighbours c1 and c3, whose links changed, and the record of c2 at the end.
    ASSERT_EQ(matrix.changedCells.count(), 3);
    const FICell* record = matrix.changedCells.last();
    // The record keeps the id, the row and the width 40, while the type is empty and both links
    // are nil.
    const Bytes removed = xdrId(c2) + nilId + words({2}) + xdrString("") + xdrId(r1) + nilId + nilId + floats({40});
    EXPECT_EQ(cellRecord(record, 2), removed);
    // No rows and three cells. The list holds c1, c3 and the record, and is sent from its end: the
    // record, c3, c1.
    const Bytes expected = words({0, 3}) + removed + cellRecord(after, 3) + cellRecord(before, 3) + words({0, 0, 0});
    server.then(answerResult(0, words({0})));
    EXPECT_EQ(matrix.save(), 0);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(saveArguments(server.calls[0]), expected);
    EXPECT_TRUE(unchanged(matrix));
    for (int i = 0; i < matrix.components.count(); ++i)
        EXPECT_EQ(matrix.components[i]->state, 0);
    // The server has confirmed the removal, and the neighbours remain joined as they were before
    // the save.
    EXPECT_EQ(cellChainOf(withId(matrix.rows, r1)), (CellChain{before, after}));
}

TEST_F(SavedMatrix, DestroyingTheMiddleRowSendsThreeRowsAndItsCell) {
    FIRow* first = withId(matrix.rows, r1);
    FIRow* third = withId(matrix.rows, r3);
    delete withId(matrix.rows, r2);
    server.then(answerResult(0, words({0})));
    EXPECT_EQ(matrix.save(), 0);
    const Bytes arguments = saveArguments(server.calls[0]);
    // The record goes last into the list, so it travels first; then the
    // neighbours in the reverse order of their marking; then C4's record.
    const Bytes removed = xdrId(r2) + nilId + words({2}) + xdrString("") + nilId + nilId + floats({12.5});
    const Bytes rows = words({3}) + removed + rowRecord(third, 3) + rowRecord(first, 3);
    // Guards the cut below: with fewer bytes the iterator would run past the end.
    ASSERT_GT(arguments.size(), rows.size());
    EXPECT_EQ(Bytes(arguments.begin(), arguments.begin() + static_cast<long>(rows.size())), rows);
    // The cell's record still names r2, although that row is removed by the same save.
    const Bytes cellRemoved = xdrId(c4) + nilId + words({2}) + xdrString("") + xdrId(r2) + nilId + nilId +
                              floats({30});
    // What follows the rows is exactly the one cell and three empty sequences. c4 had no
    // neighbours, so no other cell travels.
    EXPECT_EQ(Bytes(arguments.begin() + static_cast<long>(rows.size()), arguments.end()),
              words({1}) + cellRemoved + words({0, 0, 0}));
    EXPECT_EQ(rowChainOf(matrix), (RowChain{first, third}));
    EXPECT_TRUE(unchanged(matrix));
}

TEST_F(SavedMatrix, ARefusedSaveKeepsEveryChangeForTheNextOne) {
    withId(matrix.rows, r1)->setHeight(14);
    // c4 is the one cell of r2, so its removal marks no neighbour and changedCells holds its
    // record alone.
    delete withId(matrix.cells, c4);
    // Two refusals, each with the result -1 and no deltas, one for each save.
    server.then(answerResult(0xFFFFFFFF, words({0})));
    server.then(answerResult(0xFFFFFFFF, words({0})));
    EXPECT_EQ(matrix.save(), -1);
    EXPECT_EQ(matrix.save(), -1);
    ASSERT_EQ(server.calls.size(), 2u);
    // saveArguments is empty for a call that is not a save, and two empty results would pass the
    // comparison below without proving anything.
    EXPECT_FALSE(saveArguments(server.calls[0]).empty());
    EXPECT_EQ(saveArguments(server.calls[0]), saveArguments(server.calls[1]));
    // A refused save must not settle, for that would drop the changes the next save has to send.
    EXPECT_EQ(matrix.saved, 0);
    EXPECT_EQ(withId(matrix.rows, r1)->state, 3);
    ASSERT_EQ(matrix.changedRows.count(), 1);
    ASSERT_EQ(matrix.changedCells.count(), 1);
    EXPECT_EQ(matrix.changedCells[0]->state, 2);
}

TEST_F(SavedMatrix, TheReturnedDeltasReachTheirReferencesBeforeTheSettling) {
    FICompItemRef* ref = withId(matrix.cells, c1)->labels[0]->itemRefs[0];
    // The reference is marked as changed first, so that the 0 at the end can come only from the
    // settling.
    ref->setState(3);
    const OBID renamed = makeId("Item", 52);
    // The server answers that the reference i1 now names item 52 instead of 51.
    server.then(answerResult(0, words({1}) + xdrId(renamed) + xdrId(i1)));
    EXPECT_EQ(matrix.save(), 0);
    EXPECT_EQ(ref->item.proxy()->obid(), renamed);
    // Taking over a delta must not leave the reference marked. Were it settled first and given its
    // new item afterwards, a mark from that step would remain.
    EXPECT_EQ(ref->state, 0);
}

TEST_F(MatrixContent, ANewMatrixSavesOnlyWhatWasMadeHere) {
    ScriptedServer server;
    serve(server);
    FIMatrix matrix;
    // A new matrix is taken into edit mode without a load and without asking the server for an
    // edit.
    EXPECT_EQ(matrix.editNew(Matrix(structure)), 0);
    EXPECT_TRUE(server.calls.empty());
    EXPECT_EQ(matrix.editing, 1);
    auto* added = new FIRow(&matrix, "section", nullptr);
    auto* inside = new FICell(&matrix, "value", added, nullptr);
    // The id is made here and takes its user2 from the matrix being edited.
    EXPECT_EQ(added->id.user2, structure.user2);
    server.then(answerResult(0, words({0})));
    EXPECT_EQ(matrix.save(), 0);
    ASSERT_EQ(server.calls.size(), 1u);
    // Both objects travel with the state 1, and the cell names its row by the id that was made
    // here. The state is given as a number because the save has already reset it in the objects.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                         callTail(3, "Matrix", words({1}) + rowRecord(added, 1) + words({1}) +
                                                   cellRecord(inside, 1) + words({0, 0, 0}))));
    EXPECT_EQ(added->state, 0);
    EXPECT_EQ(inside->state, 0);
    // Unloading ends the edit, so that call needs an answer.
    server.then(answerResult(0));
    matrix.unload();
}

TEST_F(MatrixContent, AnItemRenameFollowsTheNewVersionOfTheMatrix) {
    ScriptedServer server;
    serve(server);
    FIMatrix matrix;
    ORB_Sequence<ItemChange> itemChanges;
    // An ItemChange holds the old id and the new one, in this order, as does a FileChange.
    itemChanges.at(0, 1) = ItemChange{customer, makeId("Item", 53)};
    ORB_Sequence<FileChange> fileChanges;
    // The first entry concerns another matrix, so the content has to search for its own: it must
    // end up as 9, not as 6.
    fileChanges.at(0, 1) = FileChange{matrixNamed(5), matrixNamed(6)};
    fileChanges.at(1, 1) = FileChange{stock, matrixNamed(9)};
    // Nothing is held: nothing happens.
    matrix.propagateItemChanges(Item(customer), "Client", itemChanges, fileChanges);
    EXPECT_TRUE(matrix.diagram().isNil());

    server.then(answerLoad(stockMatrix()));
    ASSERT_EQ(matrix.load(Matrix(stock)), 0);
    matrix.propagateItemChanges(Item(customer), "Client", itemChanges, fileChanges);
    // The content now stands for the new version of the matrix, while its objects stay as they
    // were loaded.
    EXPECT_EQ(identifierOf(matrix.matrix), matrixNamed(9));
    const FICompItemRef* ref = withId(matrix.cells, c1)->labels[0]->itemRefs[0];
    EXPECT_EQ(ref->item.proxy()->obid(), makeId("Item", 53));
    // The new ids are put in place locally; the one call is the load.
    EXPECT_EQ(server.calls.size(), 1u);
}

// A matrix content with an attached property context.
class AttachedToAMatrix : public MatrixContent {
protected:
    void SetUp() override {
        MatrixContent::SetUp();
        serve(server);
        // Attached before any load, so that the context takes part from the first one. The matrix
        // gets a pointer, and the context is a member of the fixture to live as long as the test
        // uses it.
        matrix.attachPropInfo(&context);
    }
    void TearDown() override {
        server.then(answerResult(0));
        matrix.unload();
        MatrixContent::TearDown();
    }

    ScriptedServer server;
    FIMatrix matrix;
    PIPropInfo context;
};

TEST_F(AttachedToAMatrix, ThePropertiesComeFirst) {
    // Its text at hand for the messages of a refusal.
    const Matrix held = loadedMatrix(stock, "Stock");
    // The load: the matrix's own properties, then its content.
    propertyReplies::answerOrdersLoad(server, stock);
    server.then(answerLoad(stockMatrix()));
    ASSERT_EQ(matrix.load(Matrix(stock)), 0);
    // Three calls for the properties and the content's load as the fourth.
    ASSERT_EQ(server.calls.size(), 4u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(2, "PropertyObject", {})));
    EXPECT_TRUE(sentTo(server.calls[0], stock));
    EXPECT_TRUE(endsWith(recordBody(server.calls[3]), loadCall));
    EXPECT_EQ(context.properties.count(), 2);
    EXPECT_EQ(matrix.components.count(), 7);

    // The edit: one remote edit, the content's; the context follows.
    server.calls.clear();
    propertyReplies::answerOrdersLoad(server, stock);
    server.then(answerLoad(stockMatrix()));
    server.then(answerResult(0));
    ASSERT_EQ(matrix.edit(Matrix(stock)), 0);
    // The same four again and a single edit. The context reaches edit mode without an edit call of
    // its own.
    ASSERT_EQ(server.calls.size(), 5u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[4]), editCall));
    EXPECT_EQ(context.editing, 1);

    // The save: the properties first, and nothing of the content when they
    // are refused.
    server.calls.clear();
    // A change to the properties gives the save something to be refused there, while the content
    // itself is unchanged.
    context.changeProperty("colour", "blue");
    server.then(answerResult(0xFFFFFFFF, words({0})));
    EXPECT_EQ(matrix.save(), -1);
    // The refusal ends the save before the content is sent, so there is no call to Matrix.
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(calledAs(server.calls[0], 3, "PropertyObject"));
    // Refused without a word: the save's own message says so.
    EXPECT_EQ(numbers(), std::vector<int>{112162});
    handler.clear();
    // One answer for the properties, which are tried again, and one for the content.
    server.then(answerResult(0, words({0})));
    server.then(answerResult(0, words({0})));
    EXPECT_EQ(matrix.save(), 0);
    // The refused call is still the first in the list, so the successful save is calls 1 and 2.
    ASSERT_EQ(server.calls.size(), 3u);
    EXPECT_TRUE(calledAs(server.calls[1], 3, "PropertyObject"));
    EXPECT_TRUE(endsWith(recordBody(server.calls[2]), callTail(3, "Matrix", Bytes(20, 0))));

    // A new version of the matrix takes the context along.
    ORB_Sequence<FileChange> files;
    files.at(0, 1) = FileChange{stock, matrixNamed(8)};
    // No item changes, just the new version of the file: the matrix and its context must both move
    // on to it.
    matrix.propagateItemChanges(Item(customer), "Client", ORB_Sequence<ItemChange>(), files);
    EXPECT_EQ(identifierOf(matrix.matrix), matrixNamed(8));
    EXPECT_EQ(identifierOf(context.object), matrixNamed(8));
    EXPECT_TRUE(posted().empty());
}

TEST_F(AttachedToAMatrix, RefusedPropertiesRefuseTheMatrix) {
    const Matrix held = loadedMatrix(stock, "Stock");
    server.then(answerOk(propertyReplies::loadReply({}, {}, 0xFFFFFFFF)));
    EXPECT_EQ(matrix.load(Matrix(stock)), -1);
    // The content is not even asked for once the properties have failed.
    ASSERT_EQ(server.calls.size(), 1u);
    // As with a failed load of the content, the handle stays set while nothing is held.
    EXPECT_EQ(identifierOf(matrix.matrix), stock);
    EXPECT_TRUE(matrix.components.isEmpty());
    // Refused without a word: the load's own message names the matrix.
    EXPECT_EQ(numbers(), std::vector<int>{112149});
    EXPECT_NE(textOf(0).find("Stock"), std::string::npos) << textOf(0);
    handler.clear();

    server.then(answerOk(propertyReplies::loadReply({}, {}, 0xFFFFFFFF)));
    EXPECT_EQ(matrix.editNew(loadedMatrix(stock, "Stock")), -1);
    // A new matrix still loads its properties, so the load's message comes first and that of the
    // edit second.
    EXPECT_EQ(numbers(), (std::vector<int>{112149, 112141}));
    EXPECT_NE(textOf(1).find("Stock"), std::string::npos);
    // Neither side may stay in edit mode when the other was refused.
    EXPECT_EQ(matrix.editing, 0);
    EXPECT_EQ(context.editing, 0);

    // Accepted, a new matrix loads its properties but no content.
    handler.clear();
    server.calls.clear();
    propertyReplies::answerOrdersLoad(server, stock);
    EXPECT_EQ(matrix.editNew(Matrix(stock)), 0);
    // The three calls are those of the properties; no load of the content and no edit follow them.
    ASSERT_EQ(server.calls.size(), 3u);
    EXPECT_EQ(matrix.editing, 1);
    EXPECT_EQ(context.editing, 1);
    EXPECT_TRUE(matrix.components.isEmpty());
}

} // namespace
