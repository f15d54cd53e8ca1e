// Graph nodes: the label anchor of each placement mode, the size a load
// takes by resize mode, attach points, moves that touch connectors or not,
// and the grid by alignment mode.
#include <cmath>

#include <gtest/gtest.h>

#include "diagram/EditorLabel.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/PointAssertions.h"

namespace {

using namespace diagramBuilder;
using NodeGeometry = DiagramTest;

// The box spans 10 to 110 across and 20 to 70 down. Modes 0 and 1 lie 4 outside and 4 inside the
// left edge (6, 14), 2 is the middle (60), and 3 and 4 lie 4 inside and outside the right edge
// (106, 114). Vertically, 0 and 4 lie 4 above and below the box (16, 74).
TEST_F(NodeGeometry, LabelAnchorFollowsThePlacementModes) {
    struct Case {
        int hMode, vMode;
        FPoint anchor;
    };
    // The box is 100 x 50 at (10, 20); without a device a text is 0 x 0 at
    // its anchor.
    for (const Case& c : {Case{0, 2, {6, 45}}, Case{1, 2, {14, 45}}, Case{2, 2, {60, 45}}, Case{3, 2, {106, 45}},
                          Case{4, 2, {114, 45}}, Case{2, 0, {60, 16}}, Case{2, 4, {60, 74}}}) {
        SCOPED_TRACE(testing::Message() << c.hMode << "/" << c.vMode);
        Records r;
        const OBID box = r.node("t_box", 10, 20, 100, 50);
        r.label(box, "name", "N");
        TestCollection collection(attributes);
        ASSERT_EQ(loadAndLayOut(collection, r), 0);
        EditorNode* node = nodeOf(collection, box);
        // The load has already laid the labels out by the type's own modes, so they must be
        // arranged again after the modes change.
        node->hLabelPlacement = c.hMode;
        node->vLabelPlacement = c.vMode;
        node->arrangeLabels();
        for (int i = 0; i < node->labels.count(); ++i)
            EXPECT_TRUE(samePoint(dynamic_cast<EditorLabel*>(node->labels[i])->rectangle.origin, c.anchor));
    }
}

// A proportional shape of 40 x 20 takes a stored size only if both sides scale alike: 80 x 40 is
// twice both ways, but 80 x 60 is twice and three times, so the shape's own size stays. A zero
// side falls back the same way.
TEST_F(NodeGeometry, LoadedSizeByResizeMode) {
    struct Case {
        const char* name;
        const char* type;
        float w, h;
        FRectangle expected;
    };
    for (const Case& c : {
             Case{"free", "t_box", 70, 30, {{5, 6}, 70, 30}},
             Case{"fixed keeps the shape's size", "t_fixed", 80, 80, {{5, 6}, 40, 20}},
             Case{"proportional twice both ways", "t_prop", 80, 40, {{5, 6}, 80, 40}},
             Case{"proportional out of scale", "t_prop", 80, 60, {{5, 6}, 40, 20}},
             Case{"proportional of width 0", "t_prop", 0, 40, {{5, 6}, 40, 20}},
             Case{"proportional of height 0", "t_prop", 80, 0, {{5, 6}, 40, 20}},
             Case{"proportional of nothing", "t_prop", 0, 0, {{5, 6}, 40, 20}},
         }) {
        SCOPED_TRACE(c.name);
        Records r;
        const OBID id = r.node(c.type, 5, 6, c.w, c.h);
        TestCollection collection(attributes);
        ASSERT_EQ(loadAndLayOut(collection, r), 0);
        const FRectangle got = nodeOf(collection, id)->shape->rectangle;
        // Zero divided by zero is NaN in float arithmetic, so a size spoiled by a scale of nothing
        // is reported as such.
        EXPECT_FALSE(std::isnan(got.width) || std::isnan(got.height));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
    }
}

// In border mode each coordinate is clamped to the box: (20, 130) moves to x 100 and keeps y 130,
// and (500, 500) ends at the corner (200, 150). The other modes disregard the aimed point, and the
// top or bottom middle is chosen by the flag, 1 for an end and 0 for a start.
TEST_F(NodeGeometry, AttachPointsByAttachMode) {
    struct Case {
        const char* name;
        const char* type;
        FPoint aimed;
        int flag;
        FPoint expected;
    };
    // Every box at (100, 100); t_box 100 x 50, the others 40 x 40.
    for (const Case& c : {
             Case{"border, inside", "t_box", {120, 110}, 1, {120, 110}},
             Case{"border, left", "t_box", {20, 130}, 1, {100, 130}},
             Case{"border, below right", "t_box", {500, 500}, 0, {200, 150}},
             Case{"centre", "t_centre", {0, 0}, 1, {120, 120}},
             Case{"top middle for an end", "t_topbottom", {0, 0}, 1, {120, 100}},
             Case{"bottom middle for a start", "t_topbottom", {0, 0}, 0, {120, 140}},
         }) {
        SCOPED_TRACE(c.name);
        Records r;
        const OBID id = r.node(c.type, 100, 100, 0, 0);
        TestCollection collection(attributes);
        ASSERT_EQ(load(collection, r), 0);
        EditorNode* node = nodeOf(collection, id);
        // No layout has run, so the shape is given its place by hand before points are measured
        // against it.
        node->shape->setRectangle({{100, 100}, node->width(), node->height()});
        EXPECT_TRUE(samePoint(node->attachPoint(c.aimed, c.flag), c.expected));
    }
}

TEST_F(NodeGeometry, MovingANodeReattachesItsConnectorsUnlessItStays) {
    Records r;
    const OBID a = r.node("t_box", 0, 0, 100, 50);
    const OBID b = r.node("t_box", 300, 0, 100, 50);
    OBID c;
    r.connector("t_line", a, b, {{50, 25}}, {350, 25}, &c);
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    EditorNode* to = nodeOf(collection, b);
    EditorConnector* connector = connectorOf(collection, c);
    // A stored end that the node would pull back shows whether it did.
    connector->endPt = FPoint(1000, 1000);
    to->moveTo(to->origin());
    EXPECT_TRUE(samePoint(connector->endPt, {1000, 1000}));
    // The end goes back to the centre of its node first, so that moving the node 100 down must
    // bring it to (350, 125).
    connector->endPt = FPoint(350, 25);
    to->moveTo({300, 100});
    EXPECT_TRUE(samePoint(connector->endPt, {350, 125}));
    // The line now runs from (50, 25) to (350, 125), rising 1 for every 3 across. It meets the
    // moved node's left edge, x 300, at 25 + 250/3 = 325/3, and leaves the other node's right
    // edge, x 100, at 25 + 50/3 = 125/3.
    EXPECT_TRUE(samePoint(*connector->endVertex, {300, 325.0f / 3}));
    EXPECT_TRUE(samePoint(*connector->line->points[0], {100, 125.0f / 3}));
}

// The point is a node's origin, but the mode picks which spot of the node lands on the grid. For
// the centre of a 100 x 50 box, (14, 13) puts the centre at (64, 38); that snaps to (64, 40), so
// the origin becomes (14, 15).
TEST_F(NodeGeometry, SnapToGridByAlignmentMode) {
    struct Case {
        const char* name;
        const char* type;
        FPoint point;
        FPoint expected;
        // The last row overrides this with 0, which must return the point unchanged. The row
        // before it lies outside the range of a 32-bit int, where converting a float to int is
        // undefined in C++.
        int grid = 8;
    };
    for (const Case& c : {
             Case{"centre", "t_box", {14, 13}, {14, 15}},
             Case{"origin", "t_fixed", {14, 13}, {16, 16}},
             Case{"origin, negative", "t_fixed", {-13, -3}, {-16, 0}},
             Case{"left middle", "t_prop", {14, 13}, {16, 14}},
             Case{"top middle", "t_centre", {14, 13}, {12, 16}},
             Case{"beyond every int", "t_fixed", {3e9f, -3e9f}, {3e9f, -3e9f}},
             Case{"no grid", "t_fixed", {14, 13}, {14, 13}, 0},
         }) {
        SCOPED_TRACE(c.name);
        Records r;
        const OBID id = r.node(c.type, 0, 0, 0, 0);
        TestCollection collection(attributes);
        ASSERT_EQ(load(collection, r), 0);
        EXPECT_TRUE(samePoint(nodeOf(collection, id)->snapToGrid(c.point, c.grid), c.expected));
    }
}

} // namespace
