// The value records on the wire, their sequences, and the repository calls
// that carry nothing but these records.
#include <algorithm>
#include <string>
#include <typeinfo>

#include "content/CellData.h"
#include "content/FileChange.h"
#include "content/ItemChange.h"
#include "content/ItemDelta.h"
#include "content/ItemPropertyDiff.h"
#include "content/PropertyDiff.h"
#include "content/RowData.h"
#include "content/RowItemSelection.h"
#include "repository/ConfigVersion.h"
#include "repository/Diagram.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"
#include "repository/ItemKeeper.h"
#include "repository/Matrix.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyValue.h"
#include "repository/Row.h"
#include "repository/Cell.h"
#include "repository/WorkItem.h"
#include "tests/content/RecordBytes.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace diagramImages;
// Checks value records against byte strings put together by hand. The first tests pass records
// through plain streams with written and readFrom, where a handle travels as a bare identifier.
// The later ones queue a scripted reply, make a repository call, and compare the tail of the
// recorded request and the decoded result; in a reply a handle that is not nil is followed by its
// image. Messages gathered in the fixture's handler show refusals and broken reads, so older ones
// must be cleared before they are counted.
class ValueRecords : public RepositoryTest {
protected:
    // A nil handle refused before sending: 120039 naming the argument, once,
    // then the encoding failure of the call.
    void expectRefusedNil(const char* argument) {
        // The ASSERT keeps the two index reads in range, but it ends this helper and not the
        // calling test. Further messages after the second are accepted.
        const std::vector<int> got = numbers();
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[0], 120039);
        EXPECT_EQ(got[1], 120018);
        EXPECT_EQ(std::count(got.begin(), got.end(), 120039), 1);
        // Callers pass the name with its quotes, so a longer name that contains it does not match.
        EXPECT_NE(textOf(0).find(argument), std::string::npos);
    }
};

// One section per class, the base class first, with the name repeated in both.
Bytes itemImage(const std::string& name) {
    return section("RepositoryObject", xdrString(name) + nilId) +
           section("Item", xdrString(name) + xdrString("class") + nilId + nilId);
}

// A record of two identifiers: written in order, a nil one as six zero words,
// and read back field by field.
template <class T> void expectTwoIds(OBID T::*first, OBID T::*second) {
    // Several record types run through this template, so the type's name tells which one failed.
    SCOPED_TRACE(typeid(T).name());
    const OBID a = makeId("Item", 1), b = makeId("Graph", 2);
    T value;
    value.*first = a;
    // The unset second field must still take its place as a nil identifier, or whatever follows
    // the record would shift.
    EXPECT_EQ(written(value), xdrId(a) + nilId);
    value.*second = b;
    EXPECT_EQ(written(value), xdrId(a) + xdrId(b));
    T back;
    // Filled beforehand so that the read has to overwrite it with nil; in a fresh record a skipped
    // nil would go unnoticed.
    back.*first = a;
    ASSERT_TRUE(readFrom(nilId + xdrId(a), back));
    EXPECT_TRUE((back.*first).isNil());
    EXPECT_EQ(back.*second, a);
}

// The larger records reuse the bytes of the smaller ones: diffBytes goes unchanged into
// itemDiffBytes, and cellBytes into rowBytes. A change in an inner record's field order therefore
// changes the outer expectations too.
TEST_F(ValueRecords, EachRecordInItsFieldOrder) {
    const OBID a = makeId("Item", 1), b = makeId("Item", 2);
    const OBID va = makeId("PropertyValue", 3), vb = makeId("PropertyValue", 4);
    const OBID work = makeId("WorkItem", 5), cell = makeId("Cell", 6), row = makeId("Row", 7);

    expectTwoIds(&ItemDelta::itemId, &ItemDelta::itemRefId);
    expectTwoIds(&ItemChange::oldItem, &ItemChange::newItem);
    expectTwoIds(&FileChange::oldVersion, &FileChange::newVersion);

    RowItemSelection selection;
    selection.name = "Customer";
    selection.type = "class";
    selection.scope = 2;
    // XDR strings have a length word and are padded to whole words, so this is 12 + 12 + 4 = 28
    // bytes.
    const Bytes selectionBytes = xdrString("Customer") + xdrString("class") + words({2});
    EXPECT_EQ(written(selection), selectionBytes);
    RowItemSelection selectionBack;
    ASSERT_TRUE(readFrom(selectionBytes, selectionBack));
    EXPECT_STREQ(selectionBack.name.chars(), "Customer");
    EXPECT_STREQ(selectionBack.type.chars(), "class");
    EXPECT_EQ(selectionBack.scope, 2);

    PropertyDiff diff;
    diff.first = PropertyValue(va);
    diff.text = "colour";
    const Bytes diffBytes = xdrId(va) + nilId + xdrString("colour");
    EXPECT_EQ(written(diff), diffBytes);
    PropertyDiff diffBack;
    diffBack.second = PropertyValue(vb);
    ASSERT_TRUE(readFrom(diffBytes, diffBack));
    // Comparing proxies shows that a handle read from the wire leads to the same object as one
    // made locally from the same identifier.
    EXPECT_EQ(diffBack.first.proxy(), diff.first.proxy());
    EXPECT_TRUE(diffBack.second.isNil());
    EXPECT_STREQ(diffBack.text.chars(), "colour");

    ItemPropertyDiff itemDiff;
    itemDiff.workItem = WorkItem(work);
    itemDiff.differences.at(0, 1) = diff;
    const Bytes itemDiffBytes = xdrId(work) + words({1}) + diffBytes;
    EXPECT_EQ(written(itemDiff), itemDiffBytes);
    ItemPropertyDiff itemDiffBack;
    ASSERT_TRUE(readFrom(itemDiffBytes, itemDiffBack));
    EXPECT_EQ(itemDiffBack.workItem.proxy(), itemDiff.workItem.proxy());
    ASSERT_EQ(itemDiffBack.differences.count, 1);
    EXPECT_STREQ(itemDiffBack.differences.at(0).text.chars(), "colour");

    CellData cellData;
    // With 1 as the second argument, at makes an element that is not there yet, so the sequence
    // grows as it is filled.
    cellData.properties.at(0, 1) = PropertyValue(va);
    cellData.items.at(0, 1) = Item(a);
    cellData.items.at(1, 1) = Item(b);
    // The unset cell opens the record as a nil identifier. Each sequence then starts with its own
    // count, 1 for the properties and 2 for the items.
    const Bytes cellBytes = nilId + words({1}) + xdrId(va) + words({2}) + xdrId(a) + xdrId(b);
    EXPECT_EQ(written(cellData), cellBytes);
    CellData cellBack;
    cellBack.cell = Cell(cell);
    ASSERT_TRUE(readFrom(cellBytes, cellBack));
    EXPECT_TRUE(cellBack.cell.isNil());
    ASSERT_EQ(cellBack.items.count, 2);
    EXPECT_EQ(cellBack.items.at(1).proxy(), cellData.items.at(1).proxy());

    RowData rowData;
    rowData.row = Row(row);
    rowData.cells.at(0, 1) = cellData;
    // Empty sequences still take a word: the zeros count the properties and the items, the 1
    // counts the cells. Without the zeros a reader would take the cell count for the property
    // count.
    const Bytes rowBytes = xdrId(row) + words({0}) + words({0}) + words({1}) + cellBytes;
    EXPECT_EQ(written(rowData), rowBytes);
    RowData rowBack;
    ASSERT_TRUE(readFrom(rowBytes, rowBack));
    EXPECT_EQ(rowBack.row.proxy(), rowData.row.proxy());
    EXPECT_EQ(rowBack.properties.count, 0);
    ASSERT_EQ(rowBack.cells.count, 1);
    EXPECT_EQ(rowBack.cells.at(0).properties.count, 1);
    // No server is set up here, so making handles and reading bare identifiers must get by without
    // a load.
    EXPECT_TRUE(posted().empty());
}

// A copied handle leads to the same proxy, while a copied sequence has elements of its own:
// changing the copy's text to "b" leaves "a" in the original.
TEST_F(ValueRecords, CopiesShareHandlesAndCopySequences) {
    ItemPropertyDiff original;
    original.workItem = WorkItem(makeId("WorkItem", 1));
    original.differences.at(0, 1).text = "a";
    ItemPropertyDiff copy(original);
    copy.differences.at(0, 0).text = "b";
    EXPECT_EQ(copy.workItem.proxy(), original.workItem.proxy());
    EXPECT_STREQ(original.differences.at(0).text.chars(), "a");
    ItemPropertyDiff& self = copy;
    // Assigning a record to itself must keep its sequence; an assignment that emptied the target
    // before copying would lose the "b".
    copy = self;
    ASSERT_EQ(copy.differences.count, 1);
    EXPECT_STREQ(copy.differences.at(0).text.chars(), "b");
}

// A sequence is replaced once all of it has been read; a read that breaks off leaves the caller's
// elements as they were.
TEST_F(ValueRecords, SequenceReadsAreAllOrNothing) {
    const OBID a = makeId("Item", 1), b = makeId("Item", 2), kept = makeId("Item", 9);
    const Bytes second = xdrId(b);
    struct Case {
        const char* name;
        Bytes bytes;
        bool good;
        int count;
        size_t consumed;
    };
    // An Item identifier takes 28 bytes here, so two elements end at 4 + 28 + 28 = 60. The last
    // case breaks off 14 bytes into the second element. In the first case the word after the count
    // must stay unread, so 4 of 8 bytes are consumed.
    const Case cases[] = {
        {"a count of 0 reads nothing further", words({0, 0xFFFFFFFF}), true, 0, 4},
        {"two whole elements", words({2}) + xdrId(a) + second, true, 2, 60},
        {"the stream ends inside the second element",
         words({2}) + xdrId(a) + Bytes(second.begin(), second.begin() + 14), false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ORB_Sequence<Item> items;
        items.at(0, 1) = Item(kept);
        DatagramStream in(c.bytes);
        in >> items;
        EXPECT_EQ(!in.failed(), c.good);
        if (c.good) {
            EXPECT_EQ(in.written().size(), c.consumed);
        }
        // After the broken read the count of 1 could also come from the one element that did
        // arrive whole, so the identifier is checked as well.
        ASSERT_EQ(items.count, c.count);
        if (!c.good) {
            EXPECT_EQ(items.at(0).proxy()->obid(), kept);
        } else if (c.count == 2) {
            EXPECT_EQ(items.at(1).proxy()->obid(), b);
        }
    }

    // The same for a sequence of records whose own fields are sequences.
    CellData one;
    one.items.at(0, 1) = Item(a);
    ORB_Sequence<CellData> cells;
    cells.at(0, 1) = one;
    // This record takes 24 + 4 + 4 + 28 = 60 bytes. Its second copy is cut after 30, two bytes
    // into the count of its items.
    const Bytes cellBytes = nilId + words({0}) + words({1}) + xdrId(b);
    DatagramStream in(words({2}) + cellBytes + Bytes(cellBytes.begin(), cellBytes.begin() + 30));
    in >> cells;
    EXPECT_TRUE(in.failed());
    ASSERT_EQ(cells.count, 1);
    // The complete first record carried b; finding a shows that it was not stored in the caller's
    // sequence.
    EXPECT_EQ(cells.at(0).items.at(0).proxy()->obid(), a);
}

// --- The calls -----------------------------------------------------------------

TEST_F(ValueRecords, PropertyDifferencesOfTwoObjects) {
    // The server gives out queued replies and records the requests in calls, so a reply has to be
    // queued before the call that takes it.
    ScriptedServer server;
    serve(server);
    const OBID self = makeId("PropertyObject", 1), otherId = makeId("PropertyObject", 2);
    const OBID va = makeId("PropertyValue", 3), work = makeId("WorkItem", 4);
    PropertyObject object(self);
    PropertyObject other(otherId);

    // The first handle is followed by its image as opaque bytes; the nil second has no image, and
    // the text comes straight after it.
    server.then(answerOk(resultBytes(words({1}) + xdrId(va) +
                                     xdrOpaque(propertyValueImage("colour", "red", self)) + nilId +
                                     xdrString("colour"))));
    // The second argument may be nil and is sent as a nil identifier; the first may not, as the
    // refused call below shows.
    ORB_Sequence<PropertyDiff> diffs = object->propertyDiffs(other, PropertyObject());
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(9, "PropertyObject", xdrId(otherId) + nilId)));
    ASSERT_EQ(diffs.count, 1);
    EXPECT_STREQ(diffs.at(0).first->value.chars(), "red");
    EXPECT_TRUE(diffs.at(0).second.isNil());
    EXPECT_TRUE(posted().empty());

    // The nil argument is refused while the request is being encoded, so nothing reaches the
    // server and the earlier result gives way to an empty sequence.
    diffs = object->propertyDiffs(PropertyObject(), other);
    EXPECT_EQ(diffs.count, 0);
    EXPECT_EQ(server.calls.size(), 1u);
    expectRefusedNil("\"other\"");

    // The keeper's form, with a nested sequence in each element.
    handler.clear();
    const OBID keeperId = makeId("Diagram", 5), otherKeeper = makeId("Diagram", 6);
    ItemKeeper keeper(keeperId);
    // An empty opaque stands where the work item's image would be, so the test looks at its
    // identifier alone.
    server.then(answerOk(resultBytes(words({1}) + xdrId(work) + xdrOpaque({}) + words({1}) + nilId + nilId +
                                     xdrString("size"))));
    ORB_Sequence<ItemPropertyDiff> itemDiffs = keeper->itemPropertyDiffs(ItemKeeper(otherKeeper), ItemKeeper());
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), callTail(15, "ItemKeeper", xdrId(otherKeeper) + nilId)));
    ASSERT_EQ(itemDiffs.count, 1);
    EXPECT_EQ(itemDiffs.at(0).workItem.proxy()->obid(), work);
    ASSERT_EQ(itemDiffs.at(0).differences.count, 1);
    EXPECT_STREQ(itemDiffs.at(0).differences.at(0).text.chars(), "size");

    // expectRefusedNil reads from the first message on, so earlier ones have to go.
    handler.clear();
    itemDiffs = keeper->itemPropertyDiffs(ItemKeeper(), ItemKeeper(otherKeeper));
    EXPECT_EQ(itemDiffs.count, 0);
    EXPECT_EQ(server.calls.size(), 2u);
    expectRefusedNil("\"other\"");
}

TEST_F(ValueRecords, RenamingReferencesFillsTheCallersChangeLists) {
    ScriptedServer server;
    serve(server);
    const OBID finderId = makeId("SystemVersion", 1), refId = makeId("Item", 2), contextId = makeId("ConfigVersion", 3);
    const OBID locked = makeId("Graph", 4), oldItem = makeId("Item", 5), newItem = makeId("Item", 6);
    const OBID oldFile = makeId("Graph", 7), newFile = makeId("Graph", 8), kept = makeId("Item", 9);
    ItemFinder finder(finderId);
    ORB_Sequence<Diagram> lockedFiles;
    lockedFiles.at(0, 1) = Diagram(locked);
    // The two change lists are results and are not sent. The last count and identifier are the
    // locked files.
    const Bytes arguments = xdrId(refId) + xdrString("New name") + words({1}) + xdrId(contextId) +
                            words({1}) + xdrId(locked);

    struct Case {
        const char* name;
        Bytes results;
        int result;
        int changed;
        int files;
    };
    // The leading 0 is the call's result and the next word the count of item changes. The second
    // reply promises two changes but holds three identifiers, so it ends halfway through the
    // second change.
    const Case cases[] = {
        {"both lists", words({0, 1}) + xdrId(oldItem) + xdrId(newItem) + words({1}) + xdrId(oldFile) + xdrId(newFile),
         0, 1, 1},
        // The result read before the break stays; the failure shows as messages.
        {"the item changes break off", words({0, 2}) + xdrId(oldItem) + xdrId(newItem) + xdrId(oldItem), 0, 0, 0},
    };
    // The server's record grows over the cases, so the expected size runs on from 1 to 2.
    size_t calls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        server.then(answerOk(resultBytes(c.results)));
        ORB_Sequence<ItemChange> changedItems;
        // With an old entry in place the count is 1 after either case, and the identifiers tell
        // whether it was replaced or kept.
        changedItems.at(0, 1).oldItem = kept;
        ORB_Sequence<FileChange> fileChanges;
        const int got = finder->renameRefsStub(Item(refId), "New name", 1, ConfigVersion(contextId), lockedFiles,
                                               changedItems, fileChanges);
        EXPECT_EQ(got, c.result);
        ASSERT_EQ(server.calls.size(), ++calls);
        EXPECT_TRUE(endsWith(recordBody(server.calls.back()), callTail(7, "ItemFinder", arguments)));
        ASSERT_EQ(changedItems.count, 1);
        if (c.changed) {
            EXPECT_EQ(changedItems.at(0).oldItem, oldItem);
            EXPECT_EQ(changedItems.at(0).newItem, newItem);
            ASSERT_EQ(fileChanges.count, 1);
            EXPECT_EQ(fileChanges.at(0).newVersion, newFile);
            EXPECT_TRUE(posted().empty());
        } else {
            EXPECT_EQ(changedItems.at(0).oldItem, kept);
            // The file changes come after the broken list, so they are not reached.
            EXPECT_EQ(fileChanges.count, 0);
            EXPECT_FALSE(posted().empty());
        }
    }
}

TEST_F(ValueRecords, RowDataArrivesWithEveryImage) {
    ScriptedServer server;
    serve(server);
    const OBID matrixId = makeId("Matrix", 1), rowId = makeId("Row", 2), cellId = makeId("Cell", 3);
    const OBID va = makeId("PropertyValue", 4), vb = makeId("PropertyValue", 5);
    const OBID ia = makeId("Item", 6), ib = makeId("Item", 7);
    Matrix matrix(matrixId);
    // The cell's image names its row by identifier, which the check of the row's proxy below
    // relies on.
    const Bytes cell = xdrId(cellId) + xdrOpaque(cellImage("C", matrixId, 40, rowId, OBID(), OBID())) +
                       references({{vb, propertyValueImage("p", "cell", cellId)}}) +
                       references({{ib, itemImage("Order")}});
    // The first word, 3, is the call's result and the second, 1, the number of rows; the two need
    // not agree.
    server.then(answerOk(resultBytes(words({3, 1}) + xdrId(rowId) +
                                     xdrOpaque(rowImage("R", matrixId, 12.5f, OBID(), OBID())) +
                                     references({{va, propertyValueImage("p", "row", rowId)}}) +
                                     references({{ia, itemImage("Customer")}}) + words({1}) + cell)));
    ORB_Sequence<RowData> rows;
    EXPECT_EQ(matrix->loadRowData(ORB_Sequence<RowItemSelection>(), rows), 3);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(4, "Matrix", words({0}))));
    EXPECT_TRUE(posted().empty());
    ASSERT_EQ(rows.count, 1);
    const RowData& row = rows.at(0);
    EXPECT_EQ(row.row->height, 12.5f);
    ASSERT_EQ(row.properties.count, 1);
    EXPECT_STREQ(row.properties.at(0)->value.chars(), "row");
    ASSERT_EQ(row.items.count, 1);
    EXPECT_STREQ(row.items.at(0)->name.chars(), "Customer");
    ASSERT_EQ(row.cells.count, 1);
    const CellData& c = row.cells.at(0);
    EXPECT_EQ(c.cell->width, 40);
    EXPECT_EQ(c.cell->row.proxy(), row.row.proxy());
    EXPECT_STREQ(c.properties.at(0)->value.chars(), "cell");
    EXPECT_STREQ(c.items.at(0)->name.chars(), "Order");
    // Fields of the row, the cell, the properties and the items have been read by now; still one
    // call means that their images came with the reply.
    EXPECT_EQ(server.calls.size(), 1u);

    // A selection travels as its three words.
    ORB_Sequence<RowItemSelection> selections;
    selections.at(0, 1).name = "Customer";
    // The element exists now, so a second argument of 0 is enough to reach it.
    selections.at(0, 0).type = "class";
    selections.at(0, 0).scope = 1;
    server.then(answerOk(resultBytes(words({0, 0}))));
    EXPECT_EQ(matrix->loadRowData(selections, rows), 0);
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]),
                         callTail(4, "Matrix", words({1}) + xdrString("Customer") + xdrString("class") + words({1}))));
    // A count of 0 empties the list that still held the row of the first call.
    EXPECT_EQ(rows.count, 0);
}

} // namespace
