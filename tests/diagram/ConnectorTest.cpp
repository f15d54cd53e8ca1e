// Connectors and their segments: attach modes at the ends, hiding a segment
// and what hangs on it, selection of segments, storing, and a segment chain
// that runs into a cycle.
#include <cmath>

#include <gtest/gtest.h>

#include "content/FILabel.h"
#include "content/FISegment.h"
#include "diagram/EditorLabel.h"
#include "foundation/Message.h"
#include "graphics/GrSelection.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/PointAssertions.h"

namespace {

using namespace diagramBuilder;
using Connectors = DiagramTest;

bool finite(const FPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

TEST_F(Connectors, AnEndOfAttachModeCentreIsAimedAtTheCentreAndCutAtTheBorder) {
    Records r;
    const OBID a = r.node("t_box", 0, 0, 100, 50);
    const OBID b = r.node("t_centre", 300, 0, 40, 40);
    OBID c;
    r.connector("t_line", a, b, {{50, 20}}, {310, 5}, &c);
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    EditorConnector* connector = connectorOf(collection, c);
    connector->setEnd({310, 5});
    EXPECT_TRUE(samePoint(connector->endPt, {320, 20}));
    EXPECT_TRUE(samePoint(*connector->endVertex, {300, 20}));
    EXPECT_TRUE(samePoint(*connector->line->points[0], {100, 20}));
}

// A from box, three segments the middle one bent down, a to box, and a
// second connector ending at the middle of the bent segment.
struct Bent {
    Records r;
    OBID a, b, c, other;
    std::vector<OBID> segments;
    Bent() {
        a = r.node("t_box", 0, 0, 100, 50);
        b = r.node("t_box", 400, 0, 100, 50);
        segments = r.connector("t_line", a, b, {{50, 25}, {200, 100}, {300, 25}}, {450, 25}, &c);
        const OBID x = r.node("t_box", 200, 300, 100, 50);
        r.connector("t_line", x, segments[1], {{250, 325}}, {250, 62.5f}, &other);
    }
};

TEST_F(Connectors, HidingTheMiddleSegmentMergesItIntoThePreviousOne) {
    Bent d;
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, d.r), 0);
    EditorConnector* connector = connectorOf(collection, d.c);
    EditorConnector* other = connectorOf(collection, d.other);
    EditorSegment* first = segmentOf(collection, d.segments[0]);
    EditorSegment* middle = segmentOf(collection, d.segments[1]);
    ASSERT_EQ(vertices(connector).size(), 4u);
    EXPECT_TRUE(samePoint(*other->endVertex, {250, 62.5f}));

    middle->hide();
    const std::vector<FPoint> points = vertices(connector);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(samePoint(points[0], {100, 25}));
    EXPECT_TRUE(samePoint(points[1], {300, 25}));
    EXPECT_TRUE(samePoint(points[2], {400, 25}));
    // The end keeps its share of the merged length from the next vertex:
    // 62.5 of the bent line's two legs, from (100, 50) over (200, 100) to
    // (300, 25), on the straight one from (100, 25).
    const float merged = std::sqrt(100.0f * 100 + 50 * 50) + 125;
    const FPoint share(300 - 200 * 62.5f / merged, 25);
    EXPECT_EQ(other->to, static_cast<FIGraphComponent*>(first));
    EXPECT_TRUE(samePoint(other->endPt, share));
    EXPECT_TRUE(samePoint(*other->endVertex, share));

    middle->show();
    EXPECT_EQ(vertices(connector).size(), 4u);
    EXPECT_TRUE(samePoint(*connector->line->points[1], {200, 100}));
}

TEST_F(Connectors, HidingASegmentOfNoLengthPutsItsEndsAtTheMiddle) {
    Records r;
    OBID c, other;
    const std::vector<OBID> s = r.connector("t_line", OBID(), OBID(), {{10, 10}, {10, 10}}, {10, 10}, &c);
    r.connector("t_line", OBID(), s[1], {{0, 50}}, {10, 10}, &other);
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    segmentOf(collection, s[1])->hide();
    EditorConnector* attached = connectorOf(collection, other);
    EXPECT_TRUE(finite(attached->endPt));
    for (const FPoint& p : vertices(attached))
        EXPECT_TRUE(finite(p));
    for (const FPoint& p : vertices(connectorOf(collection, c)))
        EXPECT_TRUE(finite(p));
    EXPECT_TRUE(samePoint(attached->endPt, {10, 10}));
}

TEST_F(Connectors, TheFirstPointCannotBeSelectedAndStoringCoversHiddenSegments) {
    Bent d;
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, d.r), 0);
    EditorSegment* first = segmentOf(collection, d.segments[0]);
    EditorSegment* middle = segmentOf(collection, d.segments[1]);
    first->select();
    EXPECT_EQ(first->selection, nullptr);
    middle->select();
    EXPECT_NE(middle->selection, nullptr);
    EXPECT_TRUE(collection.selectedSegments.contains(middle));
    middle->hide();
    EXPECT_FALSE(collection.selectedSegments.contains(middle));
    EXPECT_NE(middle->selection, nullptr);

    middle->vertex = FPoint(222, 111);
    connectorOf(collection, d.c)->storeIntoModel();
    EXPECT_EQ(middle->startX, 222);
    EXPECT_EQ(middle->startY, 111);
}

// A straight line from (100, 25) to (400, 25) between two boxes, split at
// (250, 25): what lies beyond the split comes over to the new segment and
// everything stays where it was drawn.
TEST_F(Connectors, ASplitHandsWhatLiesBeyondItsVertexToTheNewSegment) {
    Records r;
    const OBID a = r.node("t_box", 0, 0, 100, 50);
    const OBID b = r.node("t_box", 400, 0, 100, 50);
    OBID c, before, beyond, leaving;
    const std::vector<OBID> s = r.connector("t_line", a, b, {{50, 25}}, {450, 25}, &c);
    const OBID x = r.node("t_box", 100, 200, 100, 50);
    r.connector("t_line", x, s[0], {{150, 225}}, {150, 25}, &before);
    r.connector("t_line", x, s[0], {{350, 225}}, {350, 25}, &beyond);
    r.connector("t_line", s[0], x, {{300, 25}}, {150, 225}, &leaving);
    const OBID near = r.connectedNode("t_mark", s[0], 175, 15, 10, 10);
    const OBID far = r.connectedNode("t_mark", s[0], 325, 15, 10, 10);
    r.label(s[0], "flow", "carries");
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    EditorConnector* connector = connectorOf(collection, c);
    EditorSegment* split = segmentOf(collection, s[0]);
    EdSegmNode* nearNode = connectedNodeOf(collection, near);
    EdSegmNode* farNode = connectedNodeOf(collection, far);
    ASSERT_TRUE(nearNode && farNode);
    EXPECT_FLOAT_EQ(farNode->position, 0.75f);
    const FPoint nearAt = nearNode->origin(), farAt = farNode->origin();
    FILabel* label = split->labels[0];

    auto* added = new EditorSegment(&collection, "Segment", {250, 25}, connector, split);
    added->redistribute();
    added->show();

    const std::vector<FPoint> points = vertices(connector);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(samePoint(points[1], {250, 25}) && samePoint(points[0], {100, 25}) && samePoint(points[2], {400, 25}));
    struct Attached {
        const char* name;
        OBID connector;
        bool atEnd;
        EditorSegment* owner;
        FPoint at;
    };
    for (const Attached& e : {Attached{"ending before", before, true, split, {150, 25}},
                              Attached{"ending beyond", beyond, true, added, {350, 25}},
                              Attached{"starting beyond", leaving, false, added, {300, 25}}}) {
        SCOPED_TRACE(e.name);
        EditorConnector* other = connectorOf(collection, e.connector);
        EXPECT_EQ(e.atEnd ? other->to : other->from, static_cast<FIGraphComponent*>(e.owner));
        EXPECT_TRUE(samePoint(e.atEnd ? *other->endVertex : *other->line->points[0], e.at));
    }
    EXPECT_EQ(nearNode->from, static_cast<FIGraphComponent*>(split));
    EXPECT_EQ(farNode->from, static_cast<FIGraphComponent*>(added));
    EXPECT_FLOAT_EQ(nearNode->position, 0.5f);
    EXPECT_FLOAT_EQ(farNode->position, 0.5f);
    EXPECT_TRUE(samePoint(nearNode->origin(), nearAt));
    EXPECT_TRUE(samePoint(farNode->origin(), farAt));
    // The line's label goes with the label onto the new part of the line.
    EXPECT_TRUE(split->labels.isEmpty());
    ASSERT_EQ(added->labels.count(), 1);
    EXPECT_EQ(added->labels[0], label);
    EXPECT_EQ(connector->line->label, static_cast<GrText*>(dynamic_cast<EditorLabel*>(label)));
    EXPECT_EQ(connector->line->labelSegment, 1);

    // Once shown, a segment has nothing more to take over.
    added->redistribute();
    EXPECT_EQ(farNode->from, static_cast<FIGraphComponent*>(added));
    EXPECT_FLOAT_EQ(nearNode->position, 0.5f);
}

TEST_F(Connectors, ASegmentChainRunningIntoACycleEndsAndIsReportedOnce) {
    Records r;
    OBID c;
    const std::vector<OBID> s = r.connector("t_line", OBID(), OBID(), {{0, 0}, {10, 0}, {20, 0}}, {30, 0}, &c);
    TestCollection collection(attributes);
    ASSERT_EQ(load(collection, r), 0);
    // The last segment's next is the middle one again; the content model's
    // own unlinking needs the chain whole, so it is mended before the end.
    FISegment* last = findNamed(collection.segments, s[2]);
    last->next = findNamed(collection.segments, s[1]);
    collection.layoutAll();
    collection.layoutAll();
    EditorConnector* connector = connectorOf(collection, c);
    EXPECT_EQ(connector->chain().count(), 3);
    EXPECT_EQ(vertices(connector).size(), 4u);
    last->next = nullptr;
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0], (Posted{WARNING, 251014}));
}

// Loaded connectors may end on each other's segments, or on their own:
// laying them out and moving what they start at ends.
TEST_F(Connectors, ConnectorsEndingOnEachOthersSegmentsAreLaidOut) {
    Records r;
    const OBID n = r.node("t_box", 0, 0, 100, 50);
    OBID a, b, own;
    // Each connector takes the next identifier, its one segment the one
    // after.
    const OBID firstOfA = makeId("Segment", r.counter + 1);
    const OBID firstOfB = makeId("Segment", r.counter + 3);
    const OBID firstOfOwn = makeId("Segment", r.counter + 5);
    r.connector("t_line", n, firstOfB, {{100, 25}}, {200, 25}, &a);
    r.connector("t_line", n, firstOfA, {{50, 50}}, {50, 150}, &b);
    r.connector("t_line", n, firstOfOwn, {{0, 25}}, {-100, 25}, &own);
    ASSERT_EQ(r.segments[0].first, firstOfA);
    TestCollection collection(attributes);
    ASSERT_EQ(load(collection, r), 0);
    collection.layoutAll();
    EditorNode* node = nodeOf(collection, n);
    ASSERT_TRUE(node && connectorOf(collection, a) && connectorOf(collection, b) && connectorOf(collection, own));
    node->moveTo(FPoint(10, 10));
    collection.layoutAll();
    const std::vector<Posted> got = posted();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got, std::vector<Posted>(got.size(), Posted{WARNING, 251014}));
}

} // namespace
