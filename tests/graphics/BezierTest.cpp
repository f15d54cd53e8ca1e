// Smoothed curves: the control points of an open list, closed lists, the
// same point object twice in a row, and lists too short for a segment.
#include "graphics/FBezier.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// The list holds pointers; copying the points lets the tests compare by value.
std::vector<FPoint> contents(const CVList<FPoint>& list) {
    std::vector<FPoint> points;
    for (int i = 0; i < list.count(); ++i)
        points.push_back(*list[i]);
    return points;
}

// Sums in double and rounds to float once. With weights that add up to 1 the result lies between
// the points: 0.333 of P and 0.667 of Q give (6.67, 13.34).
FPoint blend(double w1, const FPoint& a, double w2, const FPoint& b) {
    return FPoint(static_cast<float>(w1 * a.x + w2 * b.x), static_cast<float>(w1 * a.y + w2 * b.y));
}

// The tolerance allows for float rounding but still tells the weight 0.667 from two thirds, which
// at x = 10 differ by 0.0033.
void expectNear(const FPoint& actual, const FPoint& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

// A list of the given point objects; the same object may stand twice.
CVList<FPoint> listOf(std::initializer_list<FPoint*> points) {
    CVList<FPoint> list;
    for (FPoint* p : points)
        list.append(p);
    return list;
}

// Shared by all tests and never changed. The lists hold their addresses, so they have to outlive
// every list.
FPoint P(0, 0), Q(10, 20), R(30, 0);

// Three points make one segment of four control points, and 5 steps give 5 + 1 = 6 samples. The
// ends are exact; Q only pulls the curve.
TEST(FBezier, OpenListPassesThroughItsEnds) {
    const CVList<FPoint> points = listOf({&P, &Q, &R});
    const FBezier curve(points, 5);

    const std::vector<FPoint> control = contents(curve.controlPoints);
    ASSERT_EQ(control.size(), 4u);
    EXPECT_EQ(control[0], P);
    expectNear(control[1], blend(0.333, P, 0.667, Q), "first control point");
    expectNear(control[2], blend(0.667, Q, 0.333, R), "second control point");
    EXPECT_EQ(control[3], R);

    const std::vector<FPoint> sampled = contents(curve.sampledPoints);
    ASSERT_EQ(sampled.size(), 6u);
    EXPECT_EQ(sampled.front(), P);
    EXPECT_EQ(sampled.back(), R);
    // The input list is the caller's, unchanged.
    EXPECT_EQ(points.count(), 3);
    EXPECT_EQ(points[1], &Q);
}

TEST(FBezier, ClosedListStartsAndEndsBetweenItsLastAndFirstPoints) {
    // A copy, since a list counts as closed when its ends are equal in value, not when they are
    // the same object.
    FPoint again = P;
    const CVList<FPoint> points = listOf({&P, &Q, &R, &again});
    const FBezier curve(points, 5);
    const FPoint join = blend(0.5, R, 0.5, P);

    const std::vector<FPoint> control = contents(curve.controlPoints);
    // Three segments share their joints: 3 * 3 + 1 = 10 control points, and 3 * 5 + 1 = 16 samples
    // further down.
    ASSERT_EQ(control.size(), 10u);
    expectNear(control[0], join, "start");
    expectNear(control[1], blend(0.167, R, 0.833, P), "first control point");
    expectNear(control[3], blend(0.5, P, 0.5, Q), "end of the first segment");
    expectNear(control[9], join, "end");
    const std::vector<FPoint> sampled = contents(curve.sampledPoints);
    ASSERT_EQ(sampled.size(), 16u);
    expectNear(sampled.back(), join, "last sample");
}

// Without a segment there are no control points, and the samples are at most the input points, an
// object repeated in a row counting once. Two distinct points keep only the first.
TEST(FBezier, ListsWithoutSegments) {
    FPoint equalToP = P;
    struct Case {
        const char* what;
        CVList<FPoint> points;
        int controlCount;
        std::vector<FPoint> sampled;
    };
    const Case cases[] = {
        {"two distinct points", listOf({&P, &Q}), 0, {P}},
        {"the same object twice cuts the curve", listOf({&P, &Q, &Q, &R}), 0, {P, Q, R}},
        {"an empty list", listOf({}), 0, {}},
        {"one point", listOf({&P}), 0, {P}},
        // Its end equals its start: the closed rule makes one segment.
        {"two equal points", listOf({&P, &equalToP}), 4, {P, P, P, P, P, P}},
    };
    for (const Case& c : cases) {
        const FBezier curve(c.points, 5);
        EXPECT_EQ(curve.controlPoints.count(), c.controlCount) << c.what;
        // Exact comparison works for the two equal points because P is the origin, where any
        // weights give 0.
        EXPECT_EQ(contents(curve.sampledPoints), c.sampled) << c.what;
    }
}

} // namespace
