// Segment shapes: their segments, the bars' hit bands and border
// crossings, and the rounded rectangle's corners.
#include "graphics/Gr2Segment.h"
#include "graphics/Gr4Segment.h"
#include "graphics/GrHorLine.h"
#include "graphics/GrRoundedRectangle.h"
#include "graphics/GrVerLine.h"
#include "tests/graphics/ShapeTestSupport.h"

#include <functional>
#include <memory>

namespace {

using SegmentShapeTest = ShapeTest;

// The coordinates follow from the sizes. The horizontal bar at y 40 and 20 high draws its line at
// 40 + 20 / 2 = 50. The 100x50 shapes at (30,20) have a corner radius of 10, so the top edge runs
// from 30 + 10 = 40 to 130 - 10 = 120. The strings are compared in order, so the fill has to be
// recorded before the lines and the arcs after them.
TEST_F(SegmentShapeTest, TheBrushFillsTheRectangleAndThePenDrawsTheSegments) {
    struct Case {
        const char* name;
        std::function<GrNode*(GrPicture*)> make;
        std::vector<std::string> expected;
    } cases[] = {
        {"horizontal bar", [](GrPicture* p) { return new GrHorLine(p, FPoint(0, 40), 100, 20); },
         {"fillRectangle 0,40 100x20 B", "drawSegments [0,50-100,50] P"}},
        {"vertical bar", [](GrPicture* p) { return new GrVerLine(p, FPoint(40, 0), 20, 100); },
         {"fillRectangle 40,0 20x100 B", "drawSegments [50,0-50,100] P"}},
        {"two edges", [](GrPicture* p) { return new Gr2Segment(p, FPoint(0, 0), 40, 20); },
         {"fillRectangle 0,0 40x20 B", "drawSegments [0,0-40,0 0,20-40,20] P"}},
        {"four edges", [](GrPicture* p) { return new Gr4Segment(p, FPoint(30, 20), 100, 50); },
         {"fillRectangle 30,20 100x50 B", "drawSegments [40,20-120,20 130,30-130,60 40,70-120,70 30,30-30,60] P"}},
        {"rounded rectangle", [](GrPicture* p) { return new GrRoundedRectangle(p, FPoint(30, 20), 100, 50); },
         {"fillRectangle 30,20 100x50 B", "drawSegments [40,20-120,20 130,30-130,60 40,70-120,70 30,30-30,60] P",
          "drawArc 30,20 20x20 1.5708 1.5708 P", "drawArc 30,50 20x20 3.14159 1.5708 P",
          "drawArc 110,50 20x20 4.71239 1.5708 P", "drawArc 110,20 20x20 0 1.5708 P"}},
    };
    for (const Case& c : cases) {
        // The maker returns a raw new node, so the pointer takes it over and deletes it at the end
        // of each round, while the picture still exists.
        std::unique_ptr<GrNode> node(c.make(&picture));
        expectDrawing(*node, c.expected, c.name);
    }
}

// The smaller side decides: 100x50 gives 50 / 5 = 10, 40x100 gives 40 / 5 = 8, and a side of 0
// gives radius 0.
TEST_F(SegmentShapeTest, TheCornerRadiusIsAFifthOfTheSmallerSide) {
    struct Case {
        float width;
        float height;
        float radius;
    } cases[] = {{100, 50, 10}, {40, 100, 8}, {0, 30, 0}};
    for (const Case& c : cases) {
        Gr4Segment edges(&picture, FPoint(0, 0), c.width, c.height);
        EXPECT_FLOAT_EQ(edges.cornerRadius, c.radius) << c.width << "x" << c.height;
    }
    // Both sizes give radius 10, since the smaller side is 50 each time, so the radius alone would
    // not show that setSize did its work. The top edge does: it has to end at 50 - 10 = 40, where
    // the old width would put it at 90.
    Gr4Segment edges(&picture, FPoint(0, 0), 100, 50);
    edges.setSize(50, 200);
    EXPECT_FLOAT_EQ(edges.cornerRadius, 10);
    EXPECT_EQ(RecordingDevice::text(*edges.segments[0]), "10,0-40,0");
}

// Both bars have no thickness, so hits come from the minimum size alone. The flat bar at y 50
// takes points 19 away and refuses 21; the thin one takes 9 and refuses 11, a narrower band.
TEST_F(SegmentShapeTest, BarsAreHitWithinTheirMinimumSize) {
    GrHorLine flat(&picture, FPoint(0, 50), 100, 0);
    GrVerLine thin(&picture, FPoint(50, 0), 0, 100);
    struct Case {
        GrNode* bar;
        FPoint p;
        bool inside;
    } cases[] = {
        {&flat, FPoint(50, 69), true}, {&flat, FPoint(50, 31), true},  {&flat, FPoint(50, 71), false},
        {&thin, FPoint(59, 50), true}, {&thin, FPoint(41, 50), true},  {&thin, FPoint(61, 50), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bar->contains(c.p), c.inside) << RecordingDevice::text(c.p);
}

// A segment that starts on the bar ends at its own start. From (-50,0) to (50,100) it meets y 50
// at x 0, the bar's left end, and from (100,-20) to (0,80) it meets x 50 halfway, at y 30. Without
// a crossing the start comes back unchanged.
TEST_F(SegmentShapeTest, AConnectorEndsOnABarWhereItStartsAlongIt) {
    GrHorLine flat(&picture, FPoint(0, 50), 100, 0);
    GrVerLine thin(&picture, FPoint(50, 0), 0, 100);
    struct Case {
        const char* name;
        GrNode* bar;
        FLineSegment segment;
        FPoint expected;
    } cases[] = {
        {"from the centre", &flat, {FPoint(50, 50), FPoint(50, 200)}, FPoint(50, 50)},
        {"from beside the bar", &flat, {FPoint(-50, 0), FPoint(50, 100)}, FPoint(0, 50)},
        {"missing the bar", &flat, {FPoint(-50, 0), FPoint(-50, 100)}, FPoint(-50, 0)},
        {"from the centre, vertical", &thin, {FPoint(50, 50), FPoint(200, 50)}, FPoint(50, 50)},
        {"from above the bar", &thin, {FPoint(100, -20), FPoint(0, 80)}, FPoint(50, 30)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(samePoint(c.bar->borderCrossing(c.segment), c.expected)) << c.name;
}

// The box keeps a pointer to the base fixture's picture. As a member of the derived struct it is
// built after the picture and destroyed before it.
struct RoundedRectangleTest : ShapeTest {
    static constexpr float x = 30;
    static constexpr float y = 20;
    GrRoundedRectangle box{&picture, FPoint(x, y), 100, 50};
};

// With radius 10 the top left arc is centred at (10,10). The point (5,5) is about 7.1 away from it
// and inside, while (1,1) is about 12.7 away and outside, although both are within the plain
// rectangle.
TEST_F(RoundedRectangleTest, IsHitInsideItsRoundedCorners) {
    struct Case {
        FPoint relative;
        bool inside;
    } cases[] = {
        {FPoint(1, 25), true},   {FPoint(5, 5), true},    {FPoint(50, 1), true},    {FPoint(1, 1), false},
        {FPoint(99, 49), false}, {FPoint(99, 1), false},  {FPoint(1, 49), false},   {FPoint(101, 25), false},
        {FPoint(95, 45), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.contains(FPoint(x, y) + c.relative), c.inside) << RecordingDevice::text(c.relative);
}

// The point (2,1) is nearer to the top edge's end (10,0) than to the left edge's end (0,10), and
// (1,2) the other way round. Points that are not beside an arc, such as the middle or one far
// outside, come back as they are.
TEST_F(RoundedRectangleTest, PointsBesideAnArcSnapToTheNearerEdgeEnd) {
    struct Case {
        FPoint relative;
        FPoint expected;
    } cases[] = {
        {FPoint(2, 1), FPoint(10, 0)},     {FPoint(1, 2), FPoint(0, 10)},    {FPoint(1, 48), FPoint(0, 40)},
        {FPoint(2, 49), FPoint(10, 50)},   {FPoint(98, 49), FPoint(90, 50)}, {FPoint(99, 48), FPoint(100, 40)},
        {FPoint(99, 2), FPoint(100, 10)},  {FPoint(98, 1), FPoint(90, 0)},   {FPoint(50, 25), FPoint(50, 25)},
        {FPoint(200, 200), FPoint(200, 200)},
    };
    const FPoint origin(x, y);
    for (const Case& c : cases)
        EXPECT_TRUE(samePoint(box.snapToCorner(origin + c.relative), origin + c.expected))
            << RecordingDevice::text(c.relative);
}

TEST_F(RoundedRectangleTest, BorderPointsInACornerSnapToAnEdgeEnd) {
    EXPECT_TRUE(samePoint(box.borderPoint({FPoint(x + 3, y - 10), FPoint(x + 3, y + 100)}), FPoint(x + 10, y)));
    EXPECT_TRUE(samePoint(box.borderPoint({FPoint(x + 50, y - 10), FPoint(x + 50, y + 100)}), FPoint(x + 50, y)));
    const FPoint centre(x + 50, y + 25);
    EXPECT_TRUE(samePoint(box.borderCrossing({centre, FPoint(x - 44, y - 25)}), FPoint(x + 10, y)));
    EXPECT_TRUE(samePoint(box.borderCrossing({centre, FPoint(x + 200, y + 25)}), FPoint(x + 100, y + 25)));
}

} // namespace
