// Float geometry: rectangle containment and overlap, growing and sides,
// where segments meet a rectangle's border, lines and segments, angles.
#include "graphics/FAngle.h"
#include "graphics/FLine.h"
#include "graphics/FLineSegment.h"
#include "graphics/FPoint.h"
#include "graphics/FRectangle.h"
#include "tests/support/PointAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

// Checks float rectangles, lines, segments and angles against results worked out by hand. Larger
// tests are tables whose rows pair an input with its expected result, and a loop runs the rows
// with non-fatal checks, so one failure does not hide the others. The operands are built inside
// captureless lambdas or in the row itself, so the tests share no state. Rectangles go through
// rect and expectRectangle, while computed points are mostly compared with samePoint. GoogleTest
// finds PrintTo by argument-dependent lookup and uses it to print the coordinates of an FPoint
// when a comparison fails.
static void PrintTo(const FPoint& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}

namespace {

// Held as a double, so 3 * pi / 2 and the like are rounded to float just once, at the cast.
constexpr double pi = std::numbers::pi;

// Takes a corner and a size, unlike the two-corner constructor that some rows call directly:
// rect(1, 2, 4, 7) spans x from 1 to 5 and y from 2 to 9.
FRectangle rect(float x, float y, float width, float height) {
    return FRectangle(FPoint(x, y), width, height);
}

// The origin goes through FPoint's own ==, while the sizes get the four-ULP tolerance of
// EXPECT_FLOAT_EQ, as they may come out of sums and differences.
void expectRectangle(const FRectangle& r, float x, float y, float width, float height) {
    EXPECT_EQ(r.origin, FPoint(x, y));
    EXPECT_FLOAT_EQ(r.width, width);
    EXPECT_FLOAT_EQ(r.height, height);
}

// The slack at the left side is no fixed distance. At x = 100 it lies between 0.005 and 0.02,
// while at x = 0 a point 0.9 outside is still taken in and one 1000 outside is not.
TEST(FRectangle, ContainmentAndOverlap) {
    struct Case {
        const char* what;
        // A plain function pointer: a lambda converts to it only while it captures nothing, so
        // each row has to spell out its operands.
        bool (*test)();
        bool expected;
    };
    // Sides count as part of the rectangle: (10, 10) is contained, and rectangles sharing x = 10
    // overlap, but a gap of 0.5 separates them. In the equality rows the widths differ by 0.00005,
    // below the 0.0001 allowed, while 0.00001 in an origin is already a difference.
    const Case cases[] = {
        {"0.005 left of x = 100 is within the relative tolerance",
         [] { return rect(100, 0, 10, 10).contains(FPoint(99.995f, 5)); }, true},
        {"0.02 left of x = 100 is not", [] { return rect(100, 0, 10, 10).contains(FPoint(99.98f, 5)); }, false},
        {"a left side whose scale truncates to 0 never excludes",
         [] { return rect(0.5f, 0, 10, 10).contains(FPoint(-0.5f, 5)); }, true},
        {"0.9 left of x = 0 also has scale 0", [] { return rect(0, 0, 10, 10).contains(FPoint(-0.9f, 5)); }, true},
        {"far left of a rectangle at x = 0", [] { return rect(0, 0, 10, 10).contains(FPoint(-1000, 5)); }, false},
        {"far above a rectangle at y = 0", [] { return rect(0, 0, 10, 10).contains(FPoint(5, -1000)); }, false},
        {"left of a rectangle at negative x", [] { return rect(-50, 0, 10, 10).contains(FPoint(-60, 5)); }, false},
        {"inside a rectangle at negative x", [] { return rect(-50, 0, 10, 10).contains(FPoint(-45, 5)); }, true},
        {"on the bottom right corner", [] { return rect(0, 0, 10, 10).contains(FPoint(10, 10)); }, true},
        {"right of the rectangle", [] { return rect(0, 0, 10, 10).contains(FPoint(11, 5)); }, false},
        {"rectangles touching along an edge overlap",
         [] { return rect(0, 0, 10, 10).intersects(rect(10, 0, 5, 5)); }, true},
        {"rectangles apart do not", [] { return rect(0, 0, 10, 10).intersects(rect(10.5f, 0, 5, 5)); }, false},
        {"apart on y only", [] { return rect(0, 0, 10, 10).intersects(rect(0, 11, 5, 5)); }, false},
        {"a zero-size rectangle inside overlaps", [] { return rect(0, 0, 10, 10).intersects(rect(5, 5, 0, 0)); },
         true},
        {"two equal corners give 0 x 0 at the corner",
         [] { return FRectangle(FPoint(3, 4), FPoint(3, 4)) == rect(3, 4, 0, 0); }, true},
        {"corners (5, 9) and (1, 2) give (1, 2, 4, 7)",
         [] { return FRectangle(FPoint(5, 9), FPoint(1, 2)) == rect(1, 2, 4, 7); }, true},
        {"sizes equal within 0.0001 compare equal", [] { return rect(1, 2, 4, 7) == rect(1, 2, 4.00005f, 7); }, true},
        {"origins compare exactly", [] { return rect(1, 2, 4, 7) == rect(1.00001f, 2, 4, 7); }, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.test(), c.expected) << c.what;
}

TEST(FRectangle, GrowsTowardPointsAndUnites) {
    FRectangle right = rect(0, 0, 10, 10);
    // The point lies 10 past the right side and the margin of 5 is added beyond it, so the right
    // side moves to 25. The y range stays as it was.
    right.extendX(FPoint(20, 5), 5);
    expectRectangle(right, 0, 0, 25, 10);

    FRectangle left = rect(0, 0, 10, 10);
    // Growth to the left puts the side on the point itself: x becomes -5 and the width 15, which
    // keeps the right side at 10. The margin shows only in growth to the right.
    left.extendX(FPoint(-5, 5), 5);
    expectRectangle(left, -5, 0, 15, 10);

    FRectangle inside = rect(0, 0, 10, 10);
    // Even with the margin, 3 + 5 = 8 stays short of the bottom at 10, so nothing changes.
    inside.extendY(FPoint(5, 3), 5);
    expectRectangle(inside, 0, 0, 10, 10);

    FRectangle both = rect(0, 0, 10, 10);
    // Both directions grow at once and without a margin: the left side goes to -2 and the bottom
    // to 30, while the right side stays at 10, giving 12 by 30.
    both.extendTo(FPoint(-2, 30));
    expectRectangle(both, -2, 0, 12, 30);

    FRectangle united = rect(0, 0, 10, 10);
    // The result also covers the gap between the two rectangles, from 0 to 20 + 5 = 25 each way.
    united.unite(rect(20, 20, 5, 5));
    expectRectangle(united, 0, 0, 25, 25);

    FRectangle inflated = rect(0, 0, 10, 10);
    // Each side moves outward, so a size grows by twice the amount: 10 + 2 * 1 = 12 and 10 + 2 * 2
    // = 14.
    inflated.inflate(1, 2);
    expectRectangle(inflated, -1, -2, 12, 14);

    EXPECT_EQ(rect(0, 0, 10, 20).center(), FPoint(5, 10));
}

// The order and the direction of the sides are both fixed: a caller may index them, and each side
// starts where the one before it ended.
TEST(FRectangle, SidesRunLeftTopRightBottom) {
    const auto sides = rect(0, 0, 10, 10).sides();
    // With y growing down, the walk starts at the bottom left corner (0, 10) and comes back to it
    // after the fourth side.
    const FPoint expected[4][2] = {{{0, 10}, {0, 0}}, {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sides[i].start, expected[i][0]) << i;
        EXPECT_EQ(sides[i].end, expected[i][1]) << i;
    }
}

// borderCrossing looks only at the segment between its ends. lineCrossing extends it to a whole
// line, but takes a crossing only if that lies nearer the start than the end.
TEST(FRectangle, WhereSegmentsMeetTheBorder) {
    const FRectangle box = rect(0, 0, 10, 10);
    const FLineSegment outward(FPoint(5, 5), FPoint(20, 5));
    // Between x = 5 and x = 20 the segment passes only the right side.
    EXPECT_TRUE(samePoint(box.borderCrossing(outward), FPoint(10, 5)));
    // The line through the segment meets the left side first, and that
    // crossing lies nearer the start than the end.
    EXPECT_TRUE(samePoint(box.lineCrossing(outward), FPoint(0, 5)));

    const FLineSegment within(FPoint(2, 2), FPoint(8, 3));
    // A segment that stays inside reaches no side, and the answer is its own start, not the
    // centre.
    EXPECT_TRUE(samePoint(box.borderCrossing(within), FPoint(2, 2)));
    const FLineSegment outside(FPoint(20, 20), FPoint(30, 25));
    // Here no side is reached either, but the start lies outside, so the centre is the answer.
    EXPECT_TRUE(samePoint(box.borderCrossing(outside), FPoint(5, 5)));
    // A crossing at the segment's start does not count.
    const FLineSegment fromBorder(FPoint(0, 5), FPoint(20, 5));
    EXPECT_TRUE(samePoint(box.borderCrossing(fromBorder), FPoint(10, 5)));
    // Every crossing of the line lies nearer the end, or there is none:
    // the centre.
    const FLineSegment toward(FPoint(30, 5), FPoint(12, 5));
    // The line meets the box at x = 10 and x = 0. These are 20 and 30 from the start but only 2
    // and 12 from the end, so both are refused.
    EXPECT_TRUE(samePoint(box.lineCrossing(toward), FPoint(5, 5)));
    // The line y = 50 passes wholly below the box, so there is no crossing to choose from.
    const FLineSegment away(FPoint(-30, 50), FPoint(-40, 50));
    EXPECT_TRUE(samePoint(box.lineCrossing(away), FPoint(5, 5)));
}

// FLine has two forms here. FLine(x, dy) is vertical, with the sign of dy giving its sense, and
// FLine(point, dx, dy) runs through a point in a direction that need not have length 1.
TEST(FLine, IntersectionsProjectionsAndDistances) {
    struct Case {
        const char* what;
        FPoint (*compute)();
        // FPoint::noPoint stands for no result, so these rows rely on samePoint matching it with
        // itself.
        FPoint expected;
    };
    // Distances are measured along the direction, whatever its length: (3, 4) has length 5, so 5
    // along it ends at (3, 4), and a negative distance runs against it. For (0, 10) on y = x the
    // foot is at (0 + 10) / 2 = 5 in both coordinates. The segment ending at (1, 1) has a line
    // that meets the other at (5, 5), but that is past its end, so there is no intersection.
    const Case cases[] = {
        {"two vertical lines", [] { return FLine(1, 1).intersection(FLine(3, -2)); }, FPoint::noPoint},
        {"two parallel slanted lines",
         [] { return FLine(FPoint(0, 0), 1, 2).intersection(FLine(FPoint(0, 5), 2, 4)); }, FPoint::noPoint},
        {"vertical x = 3 and horizontal y = 7", [] { return FLine(3, 1).intersection(FLine(FPoint(0, 7), 1, 0)); },
         FPoint(3, 7)},
        {"horizontal y = 7 and vertical x = 3", [] { return FLine(FPoint(0, 7), 1, 0).intersection(FLine(3, 1)); },
         FPoint(3, 7)},
        {"two diagonals", [] { return FLine(FPoint(0, 0), 1, 1).intersection(FLine(FPoint(0, 10), 1, -1)); },
         FPoint(5, 5)},
        {"10 along direction (-1, 0)", [] { return FLine(FPoint(0, 0), -1, 0).pointAtDistance(FPoint(0, 0), 10); },
         FPoint(-10, 0)},
        {"-10 along direction (-1, 0)", [] { return FLine(FPoint(0, 0), -1, 0).pointAtDistance(FPoint(0, 0), -10); },
         FPoint(10, 0)},
        {"5 along direction (3, 4)", [] { return FLine(FPoint(0, 0), 3, 4).pointAtDistance(FPoint(0, 0), 5); },
         FPoint(3, 4)},
        {"5 along an upward vertical", [] { return FLine(2, -1).pointAtDistance(FPoint(2, 10), 5); }, FPoint(2, 5)},
        {"3 off a horizontal line is below it",
         [] { return FLine(FPoint(0, 0), 1, 0).offsetPerpendicular(FPoint(2, 0), 3); }, FPoint(2, 3)},
        {"(5, 9) projected on y = 2", [] { return FLine(FPoint(0, 2), 1, 0).projection(FPoint(5, 9)); },
         FPoint(5, 2)},
        {"(1, 9) projected on x = 4", [] { return FLine(4, 1).projection(FPoint(1, 9)); }, FPoint(4, 9)},
        {"(0, 10) projected on y = x", [] { return FLine(FPoint(0, 0), 1, 1).projection(FPoint(0, 10)); },
         FPoint(5, 5)},
        {"(15, 3) nearest on (0,0)-(10,0) is the end",
         [] { return FLineSegment(FPoint(0, 0), FPoint(10, 0)).nearestPoint(FPoint(15, 3)); }, FPoint(10, 0)},
        {"(-4, 3) nearest on (0,0)-(10,0) is the start",
         [] { return FLineSegment(FPoint(0, 0), FPoint(10, 0)).nearestPoint(FPoint(-4, 3)); }, FPoint(0, 0)},
        {"(4, 3) nearest on (0,0)-(10,0) is its foot",
         [] { return FLineSegment(FPoint(0, 0), FPoint(10, 0)).nearestPoint(FPoint(4, 3)); }, FPoint(4, 0)},
        {"crossing segments",
         [] { return FLineSegment(FPoint(0, 0), FPoint(10, 10)).intersect(FLineSegment(FPoint(0, 10), FPoint(10, 0))); },
         FPoint(5, 5)},
        {"segments whose lines cross beyond one of them",
         [] { return FLineSegment(FPoint(0, 0), FPoint(1, 1)).intersect(FLineSegment(FPoint(0, 10), FPoint(10, 0))); },
         FPoint::noPoint},
        {"a line through a segment",
         [] { return FLineSegment(FPoint(0, 0), FPoint(0, 10)).intersectLine(FLine(FPoint(-5, 4), 1, 0)); },
         FPoint(0, 4)},
        {"a line past a segment",
         [] { return FLineSegment(FPoint(0, 0), FPoint(0, 10)).intersectLine(FLine(FPoint(-5, 14), 1, 0)); },
         FPoint::noPoint},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(samePoint(c.compute(), c.expected)) << c.what;

    // The two verticals run in opposite senses, which does not matter for being parallel.
    EXPECT_TRUE(FLine(1, 1).isParallel(FLine(3, -2)));
    // A slope of 100 is steep but must not be taken for vertical.
    EXPECT_FALSE(FLine(1, 1).isParallel(FLine(FPoint(0, 0), 1, 100)));
    // The foot is (5, 5), which is 5 away in x and in y, hence the root of 25 + 25.
    EXPECT_FLOAT_EQ(FLine(FPoint(0, 0), 1, 1).distanceTo(FPoint(0, 10)), static_cast<float>(std::sqrt(50.0)));
    // Direction (2, 1) gains 2 in x for each 1 in y, so y = 3 gives x = 6.
    EXPECT_FLOAT_EQ(FLine(FPoint(0, 0), 2, 1).xAt(3), 6);
    EXPECT_TRUE(FLine(FPoint(0, 0), 2, 1).contains(FPoint(6, 3)));
    // Being 0.001 off in y is already too much for a point to lie on this line.
    EXPECT_FALSE(FLine(FPoint(0, 0), 2, 1).contains(FPoint(6, 3.001f)));
    // Only y is looked at on a vertical segment.
    EXPECT_TRUE(FLineSegment(FPoint(0, 0), FPoint(0, 10)).inRange(FPoint(5, 10)));
    // The same point that inRange accepts is refused, because contains also wants it on the line,
    // and it is 5 off in x.
    EXPECT_FALSE(FLineSegment(FPoint(0, 0), FPoint(0, 10)).contains(FPoint(5, 10)));
    // Equality ignores which point and which length of direction describe the line: (3, 3) lies on
    // y = x and (2, 2) points the same way. With (3, 4) the lines are only parallel.
    EXPECT_TRUE(FLine(FPoint(0, 0), 1, 1) == FLine(FPoint(3, 3), 2, 2));
    EXPECT_FALSE(FLine(FPoint(0, 0), 1, 1) == FLine(FPoint(3, 4), 2, 2));
}

// Angles are brought into the range from 0 to fullTurn, and fullTurn itself is kept instead of
// becoming 0.
TEST(FAngle, NormalisationAndDirections) {
    struct Normalised {
        const char* what;
        FAngle angle;
        float radians;
    };
    // The zero vector has no direction of its own and yields pi / 4. An angle of -7 needs two
    // turns to become positive, 12.566 - 7 = 5.566, so adding one turn would not be enough.
    const Normalised normalised[] = {
        {"the zero vector", FAngle(0.0f, 0.0f), 0.7853982f},
        {"-pi/2", FAngle(static_cast<float>(-pi / 2)), 4.712389f},
        {"a full turn stays", FAngle(FAngle::fullTurn), FAngle::fullTurn},
        {"7", FAngle(7.0f), 7.0f - FAngle::fullTurn},
        {"-7", FAngle(-7.0f), 2 * FAngle::fullTurn - 7.0f},
        {"downward, y growing down", FAngle(FPoint(1, 1), FPoint(1, 6)), static_cast<float>(pi / 2)},
        {"90 degrees", [] { FAngle a; a.setDegrees(90); return a; }(), static_cast<float>(pi / 2)},
    };
    for (const Normalised& c : normalised)
        EXPECT_FLOAT_EQ(c.angle.radians, c.radians) << c.what;
    EXPECT_FLOAT_EQ(FAngle(static_cast<float>(pi)).degrees(), 180);

    // These rows carry no label, so the loop streams the angle to identify the one that failed.
    struct Direction {
        float radians;
        int direction;
    };
    // The float nearest pi / 4, kept in a variable so that nextafter can step to the value just
    // below the boundary.
    const float quarter = static_cast<float>(pi / 4);
    // Each boundary belongs to the quadrant after it: pi / 4 already gives 1, while the next float
    // below still gives 2. A full turn gives 2, just as 0 does.
    const Direction directions[] = {
        {0, 2},
        {static_cast<float>(pi / 2), 1},
        {static_cast<float>(pi), 3},
        {static_cast<float>(3 * pi / 2), 0},
        {quarter, 1},
        {std::nextafter(quarter, 0.0f), 2},
        {static_cast<float>(3 * pi / 4), 3},
        {static_cast<float>(5 * pi / 4), 0},
        {static_cast<float>(7 * pi / 4), 2},
        {FAngle::fullTurn, 2},
    };
    for (const Direction& c : directions)
        EXPECT_EQ(FAngle(c.radians).direction(), c.direction) << c.radians;
}

} // namespace
