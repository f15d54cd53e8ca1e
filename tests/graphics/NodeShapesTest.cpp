// Node shapes: how each draws with a pen and a brush, the ellipse's and the
// calculated outlines' hit tests and border crossings, and the calculated
// shapes' rectangle changes.
#include "context/IdleTaskManager.h"
#include "graphics/GrArc.h"
#include "graphics/GrBentRectangle.h"
#include "graphics/GrCross.h"
#include "graphics/GrDiamond.h"
#include "graphics/GrDummyNode.h"
#include "graphics/GrOverlRectangle.h"
#include "graphics/GrRectHorLine.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrStickFigure.h"
#include "tests/graphics/ShapeTestSupport.h"

#include <functional>
#include <memory>

namespace {

// Takes a corner and a size, not two opposite corners.
FRectangle rect(float x, float y, float width, float height) {
    return FRectangle(FPoint(x, y), width, height);
}

using NodeShapeTest = ShapeTest;
using MakeNode = std::function<GrNode*(GrPicture*)>;

// Fills come before outlines in the expected lists, since a later fill would cover the lines. The
// bent rectangle fills its closed five-cornered shape and then extends the same path by 80,20 and
// 100,20 to draw the fold. Of the overlapping pair, the back one gets an open outline that leaves
// out the part hidden by the front.
TEST_F(NodeShapeTest, EachShapeFillsWithItsBrushThenOutlinesWithItsPen) {
    struct Case {
        const char* name;
        MakeNode make;
        // Matters to the rectangle with a line: the line lies 10 below the top, even past a bottom
        // at 28, and ends one device pixel short of the right edge at 40, so at 39 for zoom 1 and
        // 39.5 for zoom 2.
        float zoom;
        std::vector<std::string> expected;
    } cases[] = {
        {"rectangle", [](GrPicture* p) { return new GrRectangle(p, FPoint(10, 20), 30, 40); }, 1,
         {"fillRectangle 10,20 30x40 B", "drawRectangle 10,20 30x40 P"}},
        {"rectangle with a line below its bottom",
         [](GrPicture* p) { return new GrRectHorLine(p, FPoint(10, 20), 30, 8); }, 1,
         {"fillRectangle 10,20 30x8 B", "drawRectangle 10,20 30x8 P", "drawLine 10,30 39,30 P"}},
        {"rectangle line at zoom 2", [](GrPicture* p) { return new GrRectHorLine(p, FPoint(10, 20), 30, 40); }, 2,
         {"fillRectangle 10,20 30x40 B", "drawRectangle 10,20 30x40 P", "drawLine 10,30 39.5,30 P"}},
        {"ellipse over a full turn", [](GrPicture* p) { return new GrArc(p, FPoint(0, 0), 80, 40); }, 1,
         {"fillArc 0,0 80x40 0 6.28319 B", "drawArc 0,0 80x40 0 6.28319 P"}},
        {"dummy", [](GrPicture* p) { return new GrDummyNode(p); }, 1, {}},
        {"cross", [](GrPicture* p) { return new GrCross(p, FPoint(0, 0), 30, 40); }, 1,
         {"drawSegments [0,0-30,40 0,40-30,0] P"}},
        {"diamond", [](GrPicture* p) { return new GrDiamond(p, FPoint(0, 0), 100, 60); }, 1,
         {"fillPolygon [50,60 0,30 50,0 100,30 50,60] B", "drawLines [50,60 0,30 50,0 100,30 50,60] P"}},
        {"bent rectangle", [](GrPicture* p) { return new GrBentRectangle(p, FPoint(0, 0), 100, 60); }, 1,
         {"fillPolygon [80,0 100,20 100,60 0,60 0,0 80,0] B",
          "drawLines [80,0 100,20 100,60 0,60 0,0 80,0 80,20 100,20] P"}},
        {"overlapping rectangles", [](GrPicture* p) { return new GrOverlRectangle(p, FPoint(0, 12), 88, 48); }, 1,
         {"fillRectangle 0,12 88x48 B", "fillRectangle 12,0 88x48 B", "drawRectangle 0,12 88x48 P",
          "drawLines [12,12 12,0 100,0 100,48 88,48] P"}},
        {"stick figure", [](GrPicture* p) { return new GrStickFigure(p, FPoint(0, 0), 30, 50); }, 1,
         {"fillArc 10,0 10x10 0 6.28319 B", "drawArc 10,0 10x10 0 6.28319 P",
          "drawSegments [15,10-15,35 0,20-30,20 15,35-0,50 15,35-30,50] P"}},
    };
    for (const Case& c : cases) {
        // Set for every case, so that a zoom of 2 does not carry over into the shapes after it.
        device.zoom = c.zoom;
        std::unique_ptr<GrNode> node(c.make(&picture));
        expectDrawing(*node, c.expected, c.name);
    }
}

// A point is inside when the squares of its offsets from the centre, each divided by the half
// axis, add up to no more than 1. In the 80x40 ellipse 75,35 gives (35/40)² + (15/20)² = 0.77 +
// 0.56 = 1.33 and misses, though it is within the rectangle.
TEST_F(NodeShapeTest, TheEllipseIsHitInsideItsCurve) {
    struct Case {
        FRectangle bounds;
        FPoint relative;
        bool inside;
    } cases[] = {
        {rect(10, 20, 40, 40), FPoint(20, 39.9f), true},
        {rect(10, 20, 40, 40), FPoint(39, 39), false},
        {rect(10, 20, 80, 40), FPoint(79, 20), true},
        {rect(10, 20, 80, 40), FPoint(75, 35), false},
        // Flat: the rectangle's test with its minimum hit size.
        {rect(10, 20, 40, 0), FPoint(20, 5), true},
        {rect(10, 20, 40, 0), FPoint(20, 11), false},
        {rect(10, 20, 0, 40), FPoint(5, 20), true},
        // A point-sized circle is still a circle.
        {rect(10, 20, 0, 0), FPoint(0, 0), true},
        {rect(10, 20, 0, 0), FPoint(5, 0), false},
    };
    for (const Case& c : cases) {
        GrArc arc(&picture, c.bounds.origin, c.bounds.width, c.bounds.height);
        // The case's point is an offset from the rectangle's corner, so it is shifted by the
        // origin before the test.
        EXPECT_EQ(arc.contains(c.bounds.origin + c.relative), c.inside)
            << RecordingDevice::text(c.bounds) << " at " << RecordingDevice::text(c.relative);
    }
}

// The segments start at the centre and the answer is where they pass the curve. One that ends
// inside, such as 50,25 with (10/40)² + (5/20)² = 0.125, has no crossing and gives back 40,20.
// Flat and point-sized shapes must still give a usable point, without dividing by a zero axis.
TEST_F(NodeShapeTest, TheEllipseIsLeftOnItsCurve) {
    struct Case {
        FRectangle bounds;
        FLineSegment segment;
        FPoint expected;
    } cases[] = {
        {rect(0, 0, 80, 40), {FPoint(40, 20), FPoint(200, 20)}, FPoint(80, 20)},
        {rect(0, 0, 80, 40), {FPoint(40, 20), FPoint(40, 100)}, FPoint(40, 40)},
        {rect(0, 0, 80, 40), {FPoint(40, 20), FPoint(50, 25)}, FPoint(40, 20)},
        {rect(0, 0, 40, 40), {FPoint(20, 20), FPoint(20, 100)}, FPoint(20, 40)},
        {rect(0, 0, 40, 0), {FPoint(20, 0), FPoint(100, 0)}, FPoint(40, 0)},
        {rect(0, 0, 0, 40), {FPoint(0, 20), FPoint(100, 20)}, FPoint(0, 20)},
        {rect(10, 10, 0, 0), {FPoint(10, 10), FPoint(50, 10)}, FPoint(10, 10)},
    };
    for (const Case& c : cases) {
        GrArc arc(&picture, c.bounds.origin, c.bounds.width, c.bounds.height);
        EXPECT_TRUE(samePoint(arc.borderCrossing(c.segment), c.expected))
            << RecordingDevice::text(c.bounds) << " toward " << RecordingDevice::text(c.segment.end);
    }
}

// The corners may come in any order: the smaller x and y become the origin and the differences the
// size. For 0,30 and 20,5 that is origin 0,5 and size 20x25.
TEST_F(NodeShapeTest, ARectangleFromTwoCornersIsNormalised) {
    GrRectangle box(&picture, FPoint(50, 40), FPoint(10, 20));
    EXPECT_EQ(box.rectangle, rect(10, 20, 40, 20));
    box.setCorners(FPoint(0, 30), FPoint(20, 5));
    EXPECT_EQ(box.rectangle, rect(0, 5, 20, 25));
}

TEST_F(NodeShapeTest, CalculatedShapesChangeOnlyForAnotherRectangle) {
    struct Case {
        const char* name;
        MakeNode make;
    } cases[] = {
        {"diamond", [](GrPicture* p) { return new GrDiamond(p, FPoint(0, 0), 100, 60); }},
        {"cross", [](GrPicture* p) { return new GrCross(p, FPoint(0, 0), 100, 60); }},
        {"bent rectangle", [](GrPicture* p) { return new GrBentRectangle(p, FPoint(0, 0), 100, 60); }},
        {"overlapping rectangles", [](GrPicture* p) { return new GrOverlRectangle(p, FPoint(0, 12), 88, 48); }},
        {"stick figure", [](GrPicture* p) { return new GrStickFigure(p, FPoint(0, 0), 30, 50); }},
    };
    // Declared outside the loop so that it outlives the nodes, which are destroyed at the end of
    // each round.
    IdleTaskManager manager;
    for (const Case& c : cases) {
        std::unique_ptr<GrNode> node(c.make(&picture));
        node->setPen(&pen);
        node->show();
        picture.damage.deleteAll();
        device.calls.clear();
        // A copy, because the node's own box changes below and the old one is needed for
        // comparison. For the overlapping pair this box is larger than its stored rectangle, and
        // setRectangle expects the box.
        const FRectangle box = node->boundingBox();
        node->setRectangle(box);
        node->setSize(box.width, box.height);
        node->moveTo(box.origin);
        EXPECT_TRUE(device.calls.empty()) << c.name;
        EXPECT_EQ(picture.damage.count(), 0) << c.name;

        // Counts the calls of one drawing at the old place; the list is then cleared so that what
        // follows comes from the move alone.
        const std::vector<std::string> before = drawn(*node, true, false);
        device.calls.clear();
        // The boxes are at most 100x60 from 0,0, so the new place is clear of the old one and both
        // show up as separate damage: first the area left, then the area entered.
        node->moveTo(FPoint(200, 100));
        EXPECT_EQ(node->boundingBox(), rect(200, 100, box.width, box.height)) << c.name;
        // Erased where it was: drawn as before in the background colour.
        EXPECT_EQ(device.calls.size(), before.size()) << c.name;
        // Stops the test here on a wrong count, since the next lines index entries 0 and 1.
        ASSERT_EQ(picture.damage.count(), 2) << c.name;
        EXPECT_EQ(*picture.damage[0], box) << c.name;
        EXPECT_EQ(*picture.damage[1], node->boundingBox()) << c.name;
        picture.damage.deleteAll();
        // The size changes about the origin, which stays at 200,100; the points in between have to
        // be calculated afresh.
        node->setSize(50, 40);
        EXPECT_EQ(node->boundingBox(), rect(200, 100, 50, 40)) << c.name;
        picture.damage.deleteAll();
    }
}

// With half axes 50 and 30, a point is inside when |dx| / 50 + |dy| / 30 is at most 1, so the four
// tips count as inside. The pair near the lower right edge brackets it: 74,44 gives 0.48 + 0.47 =
// 0.95, and 76,46 gives 0.52 + 0.53 = 1.05.
TEST_F(NodeShapeTest, TheDiamondIsHitInsideItsEdgesAndLeftThroughThem) {
    GrDiamond diamond(&picture, FPoint(0, 0), 100, 60);
    for (const FPoint& p : {FPoint(50, 30), FPoint(50, 60), FPoint(0, 30), FPoint(50, 0), FPoint(100, 30),
                            FPoint(74, 44)})
        EXPECT_TRUE(diamond.contains(p)) << RecordingDevice::text(p);
    for (const FPoint& p : {FPoint(0, 0), FPoint(100, 0), FPoint(100, 60), FPoint(0, 60), FPoint(76, 46)})
        EXPECT_FALSE(diamond.contains(p)) << RecordingDevice::text(p);
    EXPECT_TRUE(samePoint(diamond.borderCrossing({FPoint(50, 30), FPoint(200, 30)}), FPoint(100, 30)));
    EXPECT_TRUE(samePoint(diamond.borderCrossing({FPoint(50, 30), FPoint(50, -100)}), FPoint(50, 0)));
    // The segment ends before reaching an edge, so the result is 50,30, its start and also the
    // diamond's centre.
    EXPECT_TRUE(samePoint(diamond.borderCrossing({FPoint(50, 30), FPoint(60, 35)}), FPoint(50, 30)));

    // The closing entry is the first point itself, so it follows every move.
    EXPECT_EQ(diamond.outline[4], diamond.outline[0]);
    diamond.moveTo(FPoint(10, 10));
    // The bottom tip 50,60 is shifted once. Since entries 0 and 4 share one point, shifting every
    // entry in turn would move it twice, to 70,80.
    EXPECT_EQ(*diamond.outline[4], FPoint(60, 70));
}

// The cut runs from 80,0 to 100,20, along y = x - 80, and what lies above it is outside: at x = 95
// the shape starts at y = 15, so 95,2 misses and 95,25 hits. A point on the cut, such as 90,10, is
// inside.
TEST_F(NodeShapeTest, TheBentRectangleLeavesOutItsFoldedCorner) {
    GrBentRectangle sheet(&picture, FPoint(0, 0), 100, 60);
    struct Case {
        FPoint p;
        bool inside;
    } hits[] = {
        {FPoint(95, 2), false}, {FPoint(95, 25), true}, {FPoint(85, 3), false},  {FPoint(90, 10), true},
        {FPoint(79, 1), true},  {FPoint(50, 30), true}, {FPoint(101, 30), false}, {FPoint(50, -1), false},
    };
    for (const Case& c : hits)
        EXPECT_EQ(sheet.contains(c.p), c.inside) << RecordingDevice::text(c.p);

    // The slanting segment from 60,30 keeps x + y = 90 and meets the cut y = x - 80 at 85,5, not
    // at the rectangle's own corner. The one from 95,2 runs upward, yet its answer 95,15 lies
    // behind its start, on the cut.
    struct Crossing {
        FLineSegment segment;
        FPoint expected;
    } crossings[] = {
        {{FPoint(50, 30), FPoint(50, -50)}, FPoint(50, 0)},
        {{FPoint(50, 30), FPoint(200, 30)}, FPoint(100, 30)},
        {{FPoint(50, 30), FPoint(-50, 30)}, FPoint(0, 30)},
        {{FPoint(50, 30), FPoint(50, 100)}, FPoint(50, 60)},
        {{FPoint(60, 30), FPoint(120, -30)}, FPoint(85, 5)},
        // From inside the fold: onto the cut first.
        {{FPoint(95, 2), FPoint(95, -50)}, FPoint(95, 15)},
        {{FPoint(50, 30), FPoint(60, 40)}, FPoint(50, 30)},
    };
    for (const Crossing& c : crossings)
        EXPECT_TRUE(samePoint(sheet.borderCrossing(c.segment), c.expected))
            << RecordingDevice::text(c.segment);
}

TEST_F(NodeShapeTest, TheFoldMovesWithTheBentRectangle) {
    GrBentRectangle sheet(&picture, FPoint(0, 0), 100, 60);
    // The outline borrows the rectangle's own origin as its fifth point and repeats two others, so
    // it must not delete or shift its entries one by one: moving the rectangle already moves entry
    // 4.
    EXPECT_EQ(sheet.outline[4], &sheet.rectangle.origin);
    EXPECT_EQ(sheet.outline[5], sheet.outline[0]);
    EXPECT_EQ(sheet.outline[7], sheet.outline[1]);
    sheet.moveTo(FPoint(10, 5));
    EXPECT_EQ(drawn(sheet, true, true),
              (std::vector<std::string>{"fillPolygon [90,5 110,25 110,65 10,65 10,5 90,5] B",
                                        "drawLines [90,5 110,25 110,65 10,65 10,5 90,5 90,25 110,25] P"}));
    // Moving and drawing must leave the list at eight entries: six for the closed shape, then two
    // for the fold.
    EXPECT_EQ(sheet.outline.count(), 8);
}

TEST_F(NodeShapeTest, OverlappingRectanglesAreGivenTheirBoundingBox) {
    // The constructor takes the front rectangle, whereas setRectangle takes the box around both.
    // With an offset of 12, the box 0,0 100x60 leaves 88x48 for each: the front at 0,12 and the
    // back at 12,0.
    GrOverlRectangle pair(&picture, FPoint(5, 5), 10, 10);
    pair.setRectangle(rect(0, 0, 100, 60));
    EXPECT_EQ(pair.rectangle, rect(0, 12, 88, 48));
    EXPECT_EQ(pair.back(), rect(12, 0, 88, 48));
    EXPECT_EQ(pair.boundingBox(), rect(0, 0, 100, 60));
    // The visible part of the back one: it starts on the front's top edge at 12,12, goes round
    // three corners and ends on the front's right edge at 88,48.
    EXPECT_EQ(RecordingDevice::text(pair.outline), "[12,12 12,0 100,0 100,48 88,48]");

    // One point in the front alone, one in the back alone and one in both.
    for (const FPoint& p : {FPoint(5, 50), FPoint(95, 5), FPoint(50, 30)})
        EXPECT_TRUE(pair.contains(p)) << RecordingDevice::text(p);
    // The first two lie in the bounding box but in the corners that neither rectangle covers.
    for (const FPoint& p : {FPoint(5, 5), FPoint(95, 55), FPoint(101, 30)})
        EXPECT_FALSE(pair.contains(p)) << RecordingDevice::text(p);

    // Where the segment leaves both rectangles, the crossing nearer its end wins, so the answer
    // lies on the outer border of the pair. From 80,5 downward the back ends at 48 but the front
    // at 60, giving 80,60; at x = 95 there is no front, so it stays 48. Starting in neither gives
    // the front's centre, 0 + 44 and 12 + 24.
    struct Crossing {
        const char* name;
        FLineSegment segment;
        FPoint expected;
    } crossings[] = {
        {"from both, the nearer the end", {FPoint(50, 30), FPoint(50, -50)}, FPoint(50, 0)},
        {"from both, downward", {FPoint(50, 30), FPoint(50, 200)}, FPoint(50, 60)},
        {"from the front, out", {FPoint(5, 30), FPoint(-50, 30)}, FPoint(0, 30)},
        {"from the front, through the back", {FPoint(5, 30), FPoint(200, 30)}, FPoint(100, 30)},
        {"from the back, out", {FPoint(95, 5), FPoint(95, 200)}, FPoint(95, 48)},
        {"from the back, through the front", {FPoint(80, 5), FPoint(80, 200)}, FPoint(80, 60)},
        {"from neither", {FPoint(200, 200), FPoint(300, 300)}, FPoint(44, 36)},
    };
    for (const Crossing& c : crossings)
        EXPECT_TRUE(samePoint(pair.borderCrossing(c.segment), c.expected)) << c.name;
}

} // namespace
