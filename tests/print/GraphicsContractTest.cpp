// What the print devices take from the graphics subsystem as it is built:
// checked here once, so that a change there shows up where printing
// relies on it.
#include "foundation/SubString.h"
#include "graphics/Color.h"
#include "graphics/FAngle.h"
#include "graphics/FBezier.h"
#include "graphics/FontSpec.h"
#include "graphics/GrPicture.h"
#include "graphics/GrWDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GraphicsContractTest, AnglesKeepAFullTurn) {
    struct Case {
        float radians;
        float degrees;
    };
    // Exactly one turn stays 360 and does not become 0, which a full circle needs. More than a
    // turn is reduced, 360 + 90 to 90, and a negative angle is brought up, -90 to 270.
    for (const Case& c : {Case{FAngle::fullTurn, 360}, Case{0, 0},
                          Case{FAngle::fullTurn + 1.5707964f, 90}, Case{-1.5707964f, 270}})
        EXPECT_NEAR(FAngle(c.radians).degrees(), c.degrees, 1e-3) << c.radians;
}

TEST(GraphicsContractTest, ABezierOfFiveStepsGivesThreePointsPerPiece) {
    FPoint a(0, 0), b(10, 20), c(30, 0), d(40, 25), e(60, 5);
    for (int n : {3, 4, 5}) {
        CVList<FPoint> points;
        FPoint* all[] = {&a, &b, &c, &d, &e};
        for (int i = 0; i < n; ++i)
            points.append(all[i]);
        const FBezier bezier(points, 5);
        // The PostScript device writes the first control point as a moveto and the others in
        // threes, one curveto each, so none may be left over.
        EXPECT_EQ((bezier.controlPoints.count() - 1) % 3, 0) << n;
        EXPECT_GT(bezier.controlPoints.count(), 1) << n;
        EXPECT_EQ(*bezier.controlPoints[0], a) << n;
    }
}

TEST(GraphicsContractTest, ANamedColourComparesByName) {
    Color namedWhite(String("white"));
    namedWhite.red = namedWhite.green = namedWhite.blue = 255;
    // The components are equal, yet the name makes the colours differ. The PostScript device's
    // white, gray 1, depends on this.
    EXPECT_FALSE(namedWhite == Color(255, 255, 255));
    EXPECT_TRUE(Color(255, 255, 255) == Color(255, 255, 255));
}

TEST(GraphicsContractTest, FontSpecsDifferInEveryField) {
    const FontSpec base("Arial", 0, 15, 0);
    // Each spec changes one field of the base; the first shows that case counts in the name.
    for (const FontSpec& other : {FontSpec("arial", 0, 15, 0), FontSpec("Arial", 1, 15, 0),
                                  FontSpec("Arial", 0, 16, 0), FontSpec("Arial", 0, 15, 1)}) {
        EXPECT_FALSE(base == other) << other.text().chars();
        EXPECT_NE(base.hash(), other.hash()) << other.text().chars();
    }
    EXPECT_EQ(base.hash(), FontSpec("Arial", 0, 15, 0).hash());
}

TEST(GraphicsContractTest, AScreenDeviceWithoutContextMeasures) {
    GrWDevice screen;
    String text("get_node(): node_p");
    const FontSpec arial("Arial", 0, 15, 0);
    EXPECT_GT(screen.fontHeight(arial), 0);
    // The text has 18 characters, so the range covers it whole.
    EXPECT_GT(screen.textWidth(SubString(text, Range(0, 18)), arial), 0);
}

TEST(GraphicsContractTest, AnEmptyPictureHasAnEmptyBoxAtTheOrigin) {
    GrPicture picture;
    // The box must be this exact rectangle, with its corner at the origin and no extent.
    EXPECT_EQ(picture.boundingBox(), FRectangle(FPoint(0, 0), 0, 0));
}

} // namespace
