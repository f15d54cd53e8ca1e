// What only interactive editing reaches: collecting what hangs on a node,
// resize handles, storing a moved diagram, moving a connector with a group,
// and an item rename the repository refuses.
#include <gtest/gtest.h>

#include "content/FILabel.h"
#include "diagram/EditorLabel.h"
#include "graphics/GrSelection.h"
#include "repository/ConfigVersion.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/PointAssertions.h"

namespace {

using namespace diagramBuilder;
using Interactive = DiagramTest;

// A box with a connector of two segments to another box, a second connector
// ending on the first's second segment, and a mark on that segment.
struct Hanging {
    // The builder keeps the records that the tests load; the ids beside it are how a test finds
    // the drawn components afterwards.
    Records r;
    OBID a, b, c, other, mark;
    std::vector<OBID> segments;
    Hanging() {
        a = r.node("t_box", 0, 0, 100, 50);
        b = r.node("t_box", 400, 0, 100, 50);
        // The line runs from the centre of a, (50, 25), over (200, 100) to the centre of b, (450,
        // 25). Each listed point starts a segment, so segments[1] is the stretch from (200, 100)
        // to (450, 25).
        segments = r.connector("t_line", a, b, {{50, 25}, {200, 100}}, {450, 25}, &c);
        // The third box only gives the second connector a start; no test looks it up, so its id
        // stays local.
        const OBID x = r.node("t_box", 200, 300, 100, 50);
        r.connector("t_line", x, segments[1], {{250, 325}}, {300, 60}, &other);
        mark = r.connectedNode("t_mark", segments[1], 250, 90, 10, 10);
    }
};

TEST_F(Interactive, CollectingWhatHangsOnANodeVisitsEachOnce) {
    Hanging d;
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, d.r), 0);
    IdentSet<EditorConnector> connectors;
    IdentSet<EditorCoNode> connectedNodes;
    // The walk starts at one box and has to go on through what it finds: c touches the box, while
    // other and the mark are reached only over c's second segment.
    nodeOf(collection, d.a)->collectRelated(connectors, connectedNodes);
    EXPECT_EQ(connectors.count(), 2u);
    EXPECT_TRUE(connectors.contains(connectorOf(collection, d.c)));
    EXPECT_TRUE(connectors.contains(connectorOf(collection, d.other)));
    EXPECT_EQ(connectedNodes.count(), 1u);
    EXPECT_TRUE(connectedNodes.contains(connectedNodeOf(collection, d.mark)));
    // An invisible connector is left out.
    connectors.clear(0);
    connectedNodes.clear(0);
    // Hiding c also cuts off what lies behind it. The connector other is still visible, but the
    // only way to it from this box leads over c, so the count falls to 0 and not to 1.
    connectorOf(collection, d.c)->hide();
    nodeOf(collection, d.a)->collectRelated(connectors, connectedNodes);
    EXPECT_EQ(connectors.count(), 0u);
}

TEST_F(Interactive, ResizeHandlesOnlyWhereTheNodeMayResize) {
    Records r;
    const OBID free = r.node("t_box", 0, 0, 100, 50);
    const OBID fixed = r.node("t_fixed", 200, 0, 40, 20);
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    for (const OBID& id : {free, fixed}) {
        EditorNode* node = nodeOf(collection, id);
        const FPoint corner = node->origin();
        // Without a selection there are no handles to hit, so even the corner of the node answers
        // -1.
        EXPECT_EQ(node->handleAt(corner), -1);
        node->select();
        ASSERT_NE(node->shape->selection, nullptr);
        // The first handle is read for both nodes, so the fixed one has a selection with handles
        // too. Its -1 below therefore comes from the node not allowing a resize, not from a
        // missing handle.
        const FPoint handle = node->shape->selection->handles[0]->center();
        EXPECT_EQ(node->handleAt(handle), id == free ? 0 : -1);
    }
}

TEST_F(Interactive, StoringWritesWhatTheShapesAndTextsShow) {
    Hanging d;
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, d.r), 0);
    EditorNode* node = nodeOf(collection, d.a);
    // This and the text set below change only what is drawn. The model fields checked at the end
    // take the new values when the collection stores itself.
    node->setRect({{10, 20}, 110, 60});
    auto* label = dynamic_cast<EditorLabel*>(node->labels[0]);
    ASSERT_TRUE(label);
    label->setText("Renamed");
    collection.storeAllIntoModel();
    EXPECT_EQ(node->x, 10);
    EXPECT_EQ(node->y, 20);
    EXPECT_EQ(node->sizeX, 110);
    EXPECT_EQ(node->sizeY, 60);
    EXPECT_STREQ(label->value.chars(), "Renamed");
    EXPECT_TRUE(collection.changedNodes.contains(node));
}

TEST_F(Interactive, AConnectorMovesWithItsGroup) {
    Hanging d;
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, d.r), 0);
    EditorConnector* connector = connectorOf(collection, d.c);
    EditorSegment* second = segmentOf(collection, d.segments[1]);
    IdentSet<EditorNode> nodes;
    IdentSet<EditorConnector> connectors;
    IdentSet<EditorCoNode> connectedNodes;
    IdentSet<EditorSegment> segments;
    // The group holds both end boxes; the other three sets stay empty, so the connector moves
    // because of its ends.
    nodes.add(nodeOf(collection, d.a));
    nodes.add(nodeOf(collection, d.b));
    // The start is reset first because moveBy is given a target position, not an offset. From a
    // start of (50, 25) the target is (60, 30), a shift of (10, 5), which takes the vertex from
    // (200, 100) to (210, 105).
    connector->resetStart();
    connector->moveBy(connector->startPt + FPoint(10, 5), nodes, connectors, connectedNodes, segments);
    EXPECT_TRUE(samePoint(second->vertex, {210, 105}));
    EXPECT_TRUE(samePoint(connector->previousStart, {60, 30}));
    // The connector ending on a segment outside the group stays.
    EditorConnector* other = connectorOf(collection, d.other);
    const FPoint before = other->endPt;
    other->resetStart();
    // The segment this connector ends on is not in the segment set, so its end must stay although
    // a target for the start is given.
    other->moveBy(other->startPt + FPoint(10, 5), nodes, connectors, connectedNodes, segments);
    EXPECT_TRUE(samePoint(other->endPt, before));
}

TEST_F(Interactive, ARefusedRenameChangesNothing) {
    Hanging d;
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, d.r), 0);
    EditorNode* node = nodeOf(collection, d.a);
    // A rectangle that differs from the loaded 100 by 50 serves as a marker: a layout would
    // replace it, so finding it unchanged at the end shows that none ran.
    node->shape->setRectangle({{5, 5}, 30, 30});
    ItemFinder finder(makeId("ItemFinder", 95));
    // The test scripts no server answer for the rename, and the call has to report the failure as
    // -1.
    EXPECT_EQ(collection.propagateItemRename(finder, Item(), "New", 0, ConfigVersion(makeId("ConfigVersion", 96))),
              -1);
    // No layout ran: the shape keeps what it was given.
    EXPECT_EQ(node->shape->rectangle, FRectangle({5, 5}, 30, 30));
}

} // namespace
