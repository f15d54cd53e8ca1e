// Connected nodes on segments: the place relative to the segment, following
// the segment, a segment of no length, and the label side of a directed node.
#include <cmath>

#include <gtest/gtest.h>

#include "diagram/EdDirectNode.h"
#include "graphics/GrPropagation.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/PointAssertions.h"

namespace {

using namespace diagramBuilder;
using ConnectedNodes = DiagramTest;

TEST_F(ConnectedNodes, ASegmentNodeKeepsItsPlaceAlongItsSegment) {
    Records r;
    OBID c;
    // Both ends are nil, so no box cuts the line and it runs the full 100 from (0, 0) to (100, 0).
    const std::vector<OBID> s = r.connector("t_line", OBID(), OBID(), {{0, 0}}, {100, 0}, &c);
    const OBID mark = r.connectedNode("t_mark", s[0], 25, -10, 10, 10);
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    EdSegmNode* node = connectedNodeOf(collection, mark);
    ASSERT_TRUE(node);
    // The position is the share of the segment's length, 25 / 100 = 0.25. The offset is the
    // distance from the line, positive here for a node at y = -10, above a line running to the
    // right.
    EXPECT_FLOAT_EQ(node->position, 0.25f);
    EXPECT_FLOAT_EQ(node->offset, 10);
    EXPECT_TRUE(samePoint(node->origin(), {25, -10}));
    // Lengthening the line to 200 keeps share and offset: 0.25 * 200 = 50 along it, still at y =
    // -10.
    connectorOf(collection, c)->setEnd({200, 0});
    EXPECT_TRUE(samePoint(node->origin(), {50, -10}));
}

TEST_F(ConnectedNodes, OnASegmentOfNoLengthTheHorizontalDistanceStays) {
    Records r;
    // Start and end coincide, so there is no length to take a share of and no direction to measure
    // an offset across.
    const std::vector<OBID> s = r.connector("t_line", OBID(), OBID(), {{30, 30}}, {30, 30});
    const OBID mark = r.connectedNode("t_mark", s[0], 45, 10, 10, 10);
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    EdSegmNode* node = connectedNodeOf(collection, mark);
    // The offset falls back to the horizontal distance, 45 - 30 = 15. The vertical one is not
    // kept, so the node moves from y = 10 to the segment's y = 30.
    EXPECT_FLOAT_EQ(node->offset, 15);
    EXPECT_TRUE(samePoint(node->origin(), {45, 30}));
}

TEST_F(ConnectedNodes, ADirectedNodePutsItsLabelsOnTheSideItsDirectionCallsFor) {
    Records r;
    const std::vector<OBID> s = r.connector("t_line", OBID(), OBID(), {{0, 0}}, {100, 0});
    TestCollection collection(attributes);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    EditorSegment* segment = segmentOf(collection, s[0]);
    auto* fact = CompKnowledgeDB::findNodeFact("t_mark");
    static LabelFact* bottomAligned = labelFactOf({"mark", 0, 1, 2, 0, nullptr});
    struct Case {
        const char* name;
        // Null stands for the "mark" label fact of t_mark itself, whose vAlign is 0; bottomAligned
        // differs from it by its vAlign of 2.
        LabelFact* labelFact;
        float angle;
        int alignment;
        float dy;
    };
    const float pi = static_cast<float>(M_PI);
    for (const Case& c : {
             // The direction decides between alignment 2 with the anchor 4 above the centre and
             // alignment 0 with it 4 below. Exactly pi still counts as left under either fact,
             // while 3.2, just past pi, already gives the lower side.
             Case{"left, top-aligned fact", nullptr, pi, 2, -4},
             Case{"exactly 0, top-aligned fact", nullptr, 0.0f, 2, -4},
             Case{"down, top-aligned fact", nullptr, pi / 2, 0, 4},
             Case{"left, bottom-aligned fact", bottomAligned, pi, 2, -4},
             Case{"beyond left, bottom-aligned fact", bottomAligned, 3.2f, 0, 4},
         }) {
        SCOPED_TRACE(c.name);
        auto* shape = new GrPropagation(&collection, {20, 30}, 35, 10, 10, collection.solidPen, nullptr, true);
        auto* node = new EdDirectNode(&collection, fact, shape, segment);
        LabelFact* labelFact = c.labelFact ? c.labelFact : fact->labelFacts.find("mark");
        auto* label = static_cast<EditorLabel*>(collection.createLabel(node, labelFact));
        shape->direction = FAngle(c.angle);
        // The radians are set once more directly, so that arrangeLabels() sees exactly the case's
        // value whatever the FAngle constructor makes of it; the rows at and just past pi depend
        // on this.
        shape->direction.radians = c.angle;
        node->arrangeLabels();
        EXPECT_EQ(label->vAlign, c.alignment);
        // Without a device a text is 0 x 0 at its anchor.
        EXPECT_TRUE(samePoint(label->rectangle.origin, {20, 30 + c.dy}));
    }
}

} // namespace
