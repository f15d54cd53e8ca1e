// The collection on the print road: the load through its record factories,
// the order of its components, the layout of nodes, connectors and labels,
// and what the base collection refuses.
#include <functional>

#include <gtest/gtest.h>

#include "content/FILabel.h"
#include "diagram/EditorLabel.h"
#include "foundation/ExceptionHandler.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/PointAssertions.h"
#include "tests/support/RecordingDevice.h"

namespace {

using namespace diagramBuilder;
using CollectionLoad = DiagramTest;

// Two boxes joined by a connector of three segments, with a label of each
// box, a segment label and a connected node on the first segment.
struct TwoBoxes {
    Records r;
    OBID a, b, c, mark, nameOfA, flow;
    std::vector<OBID> segments;
    TwoBoxes() {
        a = r.node("t_box", 0, 0, 100, 50);
        b = r.node("t_box", 300, 0, 100, 50);
        segments = r.connector("t_line", a, b, {{50, 25}, {200, 150}, {250, 150}}, {350, 25}, &c);
        mark = r.connectedNode("t_mark", segments[0], 120, 60, 10, 10);
        nameOfA = r.label(a, "name", "A");
        r.label(b, "name", "B");
        flow = r.label(segments[1], "flow", "x, y");
    }
};

TEST_F(CollectionLoad, FactoriesMakeOneComponentPerRecordInReverseOrder) {
    Records r;
    const OBID first = r.node("t_box", 0, 0, 100, 50);
    const OBID unknown = r.node("no_such_type", 0, 0, 10, 10);
    const OBID second = r.node("t_fixed", 0, 0, 10, 10);
    OBID c1, c2;
    const std::vector<OBID> s1 = r.connector("t_line", first, second, {{0, 0}, {5, 5}}, {9, 9}, &c1);
    r.connector("t_line", second, first, {{1, 1}}, {2, 2}, &c2);
    const OBID mark = r.connectedNode("t_mark", s1[0], 0, 0, 10, 10);
    const OBID label = r.label(first, "name", "First");
    TestCollection collection(attributes);
    ASSERT_EQ(load(collection, r), 0);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(4, "Graph", {})));

    EditorNode* n1 = nodeOf(collection, first);
    EditorNode* n2 = nodeOf(collection, second);
    EditorConnector* k1 = connectorOf(collection, c1);
    EditorConnector* k2 = connectorOf(collection, c2);
    EdSegmNode* m = connectedNodeOf(collection, mark);
    ASSERT_TRUE(n1 && n2 && k1 && k2 && m);
    EXPECT_EQ(findNamed(collection.nodes, unknown), nullptr);
    ASSERT_EQ(collection.componentCount(), 5);
    const std::vector<EditorComponent*> expected{n2, n1, k2, k1, m};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(collection.componentAt(i), expected[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(collection.componentAt(5), nullptr);
    EXPECT_EQ(collection.componentAt(-1), nullptr);
    ASSERT_EQ(k1->segments.count(), 2);
    EXPECT_EQ(k1->chain().count(), 2);
    EXPECT_NE(segmentOf(collection, s1[0]), nullptr);
    EXPECT_EQ(m->from, findNamed(collection.segments, s1[0]));
    ASSERT_EQ(n1->labels.count(), 1);
    EXPECT_EQ(n1->labels[0]->id, label);
    EXPECT_NE(dynamic_cast<EditorLabel*>(n1->labels[0]), nullptr);
    expectLinksAgree(collection);
    // Nothing is visible before the layout.
    for (int i = 0; i < collection.componentCount(); ++i)
        EXPECT_EQ(collection.componentAt(i)->visible, 0);
}

TEST_F(CollectionLoad, LayoutPutsShapesLinesAndLabelsWhereTheModelSays) {
    TwoBoxes d;
    RecordingDevice device;
    TestCollection collection(attributes);
    collection.setDevice(&device);
    ASSERT_EQ(loadAndLayOut(collection, d.r), 0);

    struct NodeCase {
        const char* name;
        OBID id;
        FRectangle rectangle;
        FPoint anchor;
    };
    for (const NodeCase& c : {NodeCase{"a", d.a, {{0, 0}, 100, 50}, {50, 25}},
                              NodeCase{"b", d.b, {{300, 0}, 100, 50}, {350, 25}}}) {
        SCOPED_TRACE(c.name);
        EditorNode* node = nodeOf(collection, c.id);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->visible, 1);
        EXPECT_EQ(node->shape->rectangle, c.rectangle);
        // "name" from the record, "list" created for the fact; both centred
        // on the one anchor.
        ASSERT_EQ(node->labels.count(), 2);
        for (int i = 0; i < 2; ++i) {
            auto* label = dynamic_cast<EditorLabel*>(node->labels[i]);
            ASSERT_TRUE(label);
            const FRectangle r = label->rectangle;
            const FPoint aligned(r.x() + r.width * label->hAlign / 2, r.y() + r.height * label->vAlign / 2);
            EXPECT_TRUE(samePoint(aligned, c.anchor)) << label->type.chars();
        }
    }

    EditorConnector* connector = connectorOf(collection, d.c);
    ASSERT_TRUE(connector);
    EXPECT_EQ(connector->visible, 1);
    // One vertex per segment and the end point; the first cut at a's border
    // towards the second vertex, the last at b's towards the third.
    const std::vector<FPoint> expected{{80, 50}, {200, 150}, {250, 150}, {330, 50}};
    const std::vector<FPoint> points = vertices(connector);
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(samePoint(points[i], expected[i])) << i;
    // The segment label shows on its segment's part of the line.
    EditorSegment* labelled = segmentOf(collection, d.segments[1]);
    ASSERT_TRUE(labelled && labelled->labels.count() == 1);
    EXPECT_EQ(connector->line->label, dynamic_cast<GrText*>(labelled->labels[0]));
    EXPECT_EQ(connector->line->labelSegment, 1);
    EXPECT_STREQ(connector->line->label->text.chars(), "x, y");
    // No segment label on the others, none of the connector's own labels.
    for (const OBID& id : {d.segments[0], d.segments[2]})
        EXPECT_EQ(segmentOf(collection, id)->labels.count(), 0);
    ASSERT_EQ(connector->labels.count(), 1);
    EXPECT_STREQ(connector->labels[0]->type.chars(), "role");

    // A second layout creates no other label.
    collection.layoutAll();
    EXPECT_EQ(nodeOf(collection, d.a)->labels.count(), 2);
    EXPECT_EQ(connector->labels.count(), 1);
    EXPECT_EQ(labelled->labels.count(), 1);
    collection.clearDevice();
}

TEST_F(CollectionLoad, MissingLabelsAndEndsAreMadeGoodOnLayout) {
    Records r;
    const OBID box = r.node("t_box", 0, 0, 100, 50);
    OBID dangling;
    r.connector("t_line", box, makeId("Node", 999), {{50, 25}, {200, 25}}, {300, 80}, &dangling);
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    EditorConnector* connector = connectorOf(collection, dangling);
    ASSERT_TRUE(connector);
    EXPECT_EQ(connector->to, nullptr);
    EXPECT_EQ(connector->visible, 1);
    const std::vector<FPoint> points = vertices(connector);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(samePoint(points[0], {100, 25}));
    // The missing end keeps its stored point.
    EXPECT_TRUE(samePoint(points[2], {300, 80}));
    // The segment labels of a connector without any are made on its first
    // segment only.
    CVList<EditorSegment> chain = connector->chain();
    ASSERT_EQ(chain.count(), 2);
    EXPECT_EQ(chain[0]->labels.count(), 1);
    EXPECT_EQ(chain[1]->labels.count(), 0);
}

TEST_F(CollectionLoad, TheBaseCollectionMakesNothingInteractively) {
    TestCollection collection(attributes);
    struct Case {
        const char* name;
        std::function<void*()> create;
        int message;
    };
    for (const Case& c : {Case{"node", [&]() -> void* { return collection.createNode("t_box", {0, 0}); }, 251004},
                          Case{"connector",
                               [&]() -> void* { return collection.createConnector("t_line", {0, 0}, nullptr, nullptr); },
                               251005},
                          Case{"connected node",
                               [&]() -> void* { return collection.createConnectedNode("t_mark", {0, 0}, nullptr); },
                               251006}}) {
        SCOPED_TRACE(c.name);
        handler.clear();
        EXPECT_EQ(c.create(), nullptr);
        ASSERT_EQ(posted().size(), 1u);
        EXPECT_EQ(posted()[0].severity, ERROR);
        EXPECT_EQ(posted()[0].number, c.message);
    }
}

TEST_F(CollectionLoad, EmptyDiagramsAndPlainConnectedNodes) {
    {
        Records empty;
        TestCollection collection(attributes);
        ASSERT_EQ(load(collection, empty), 0);
        EXPECT_EQ(collection.componentCount(), 0);
        collection.layoutAll();
        EXPECT_EQ(collection.boundingBox(), FRectangle());
    }
    TwoBoxes d;
    TestCollection collection(attributes, false);
    ASSERT_EQ(load(collection, d.r), 0);
    ASSERT_EQ(collection.connectedNodes.count(), 1);
    EXPECT_EQ(EditorComponent::of(collection.connectedNodes[0]), nullptr);
    EXPECT_EQ(collection.componentCount(), 3);
    EXPECT_EQ(collection.componentAt(3), nullptr);
    collection.layoutAll();
    collection.refresh();
}

} // namespace
