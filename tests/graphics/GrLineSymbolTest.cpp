// Line-end symbols: their geometry at a tip, drawing fill before outline,
// extents, and the pair of symbols one behind the other.
#include "graphics/Brush.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrPicture.h"
#include "graphics/Pen.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Uses the recorder's own format, so point lists can be compared with the text inside recorded
// calls.
std::string listed(const CVList<FPoint>& points) {
    return RecordingDevice::text(points);
}

// The device is declared before the picture and so is destroyed after it. Symbols local to a test
// die before both.
struct SymbolTest : ::testing::Test {
    RecordingDevice device;
    GrPicture picture;
    SymbolTest() { picture.setDevice(&device); }
};

// alignTo takes the tip first, then the point the line comes from. With the tip at x = 100 and a
// length of 12, the back lies at x = 88, and the width of 10 puts the corners 5 above and below y
// = 50.
TEST_F(SymbolTest, GeometryAtATipAimedFromTheLeft) {
    struct Case {
        const char* name;
        // A symbol needs its picture when it is made, so a row holds a factory instead of a
        // finished object. The caller owns the result.
        std::function<GrLineSymbol*(GrPicture*)> make;
        std::string expected;
    } cases[] = {
        {"triangle", [](GrPicture* p) { return new GrTriangle(p, 10, 12); }, "[100,50 88,55 88,45 100,50]"},
        {"upside down", [](GrPicture* p) { return new GrUsdTriangle(p, 10, 12); }, "[88,50 100,55 100,45 88,50]"},
        {"diamond", [](GrPicture* p) { return new GrLineDiamond(p, 10, 20); },
         "[100,50 90,45 80,50 90,55 100,50]"},
        {"half stick", [](GrPicture* p) { return new GrHalfStickArrow(p, 10, 12); }, "[88,45 100,50 88,50]"},
        {"full stick", [](GrPicture* p) { return new GrFullStickArrow(p, 10, 12); },
         "[88,45 100,50 88,50 100,50 88,55]"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GrLineSymbol> symbol(c.make(&picture));
        symbol->alignTo(FPoint(100, 50), FPoint(0, 50));
        const CVList<FPoint>* points = nullptr;
        // The points are stored in two unrelated places, so anything that is not a GrLinePolygon
        // is taken to be a GrHalfStickArrow. A row for another kind of class needs its own branch.
        if (auto* polygon = dynamic_cast<GrLinePolygon*>(symbol.get()))
            points = &polygon->points;
        else
            points = &dynamic_cast<GrHalfStickArrow*>(symbol.get())->points;
        EXPECT_EQ(listed(*points), c.expected) << c.name;
    }
    GrLineCircle circle(&picture, 10, 10);
    circle.alignTo(FPoint(100, 50), FPoint(0, 50));
    // The tip lies on the rim, not at the centre, which is at (95, 50).
    EXPECT_EQ(circle.boundingBox(), FRectangle(FPoint(90, 45), 10, 10));
    EXPECT_TRUE(circle.contains(FPoint(99, 50)));
    // The point is inside the bounding box but about 5.7 from the centre, more than the radius of
    // 5, so the hit test follows the circle.
    EXPECT_FALSE(circle.contains(FPoint(99, 54)));
}

// When both points coincide there is no direction to take, and the symbol turns as if the line
// came from 32 right of and 32 below the tip.
TEST_F(SymbolTest, ATipOnTheTowardPointIsAimedFromBelowRight) {
    GrTriangle same(&picture, 10, 12);
    GrTriangle aimed(&picture, 10, 12);
    same.alignTo(FPoint(100, 50), FPoint(100, 50));
    aimed.alignTo(FPoint(100, 50), FPoint(132, 82));
    EXPECT_EQ(listed(same.points), listed(aimed.points));
    // The two back corners must differ, or the triangle would have collapsed.
    EXPECT_NE(*same.points[1], *same.points[2]);
}

TEST_F(SymbolTest, FillBeforeOutlineAndErasingInTheBackground) {
    Pen pen(0, 1, Color(1, 1, 1));
    Brush brush(0, Color(2, 2, 2));
    // Hiding paints the symbol over in this colour, so it differs from both pen and brush to make
    // erasing visible in the list.
    picture.backgroundColor = Color(9, 9, 9);
    GrTriangle triangle(&picture, 10, 12);
    triangle.setPen(&pen);
    triangle.setBrush(&brush);
    triangle.alignTo(FPoint(100, 50), FPoint(0, 50));
    triangle.draw();
    // A symbol starts hidden, and drawing it then does nothing.
    EXPECT_TRUE(device.calls.empty());
    triangle.show();
    triangle.draw();
    triangle.hide();
    const std::string points = "[100,50 88,55 88,45 100,50]";
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"fillPolygon " + points + " brush 0/#2#2#2",
                                        "drawLines " + points + " pen 0/1/#1#1#1",
                                        "fillPolygon " + points + " brush 0/#9#9#9",
                                        "drawLines " + points + " pen 0/1/#9#9#9"}));
    EXPECT_EQ(triangle.boundingBox(), FRectangle(FPoint(88, 45), 12, 10));

    device.calls.clear();
    GrFullStickArrow arrow(&picture, 10, 12);
    arrow.setPen(&pen);
    arrow.setBrush(&brush);
    GrLineCircle circle(&picture, 10, 10);
    circle.setBrush(&brush);
    arrow.show();
    circle.show();
    arrow.alignTo(FPoint(100, 50), FPoint(0, 50));
    circle.alignTo(FPoint(100, 50), FPoint(0, 50));
    // Drops anything recorded while showing and aligning, so that only the two draw calls below
    // count.
    device.calls.clear();
    arrow.draw();
    circle.draw();
    // A fatal check, because the next lines index the list. The arrow has a brush but yields only
    // lines, and the circle has no pen, so it yields only its fill.
    ASSERT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0].rfind("drawLines", 0), 0u);
    EXPECT_EQ(device.calls[1], "fillArc 90,45 10x10 0 6.28319 brush 0/#2#2#2");
}

TEST_F(SymbolTest, TheSecondOfTwoSymbolsSitsBehindTheFirst) {
    // Both symbols are handed to the pair, and the test never deletes them itself.
    auto* first = new GrTriangle(&picture, 10, 12);
    auto* second = new GrTriangle(&picture, 10, 12);
    Gr2LineSym pair(first, second);
    EXPECT_EQ(pair.length, 24.0f);
    pair.alignTo(FPoint(100, 50), FPoint(0, 50));
    // The second tip is at 100 - 12 = 88, exactly where the first symbol ends.
    EXPECT_EQ(listed(second->points), "[88,50 76,55 76,45 88,50]");
    EXPECT_EQ(pair.boundingBox(), FRectangle(FPoint(76, 45), 24, 10));
    EXPECT_TRUE(pair.contains(FPoint(80, 50)));

    // On a line 10 long the second is aimed from 24 behind the tip.
    pair.alignTo(FPoint(100, 50), FPoint(90, 50));
    // The line's other end at x = 90 lies in front of the second tip at 88, and aiming at it would
    // turn the symbol round. Aiming from 100 - 24 = 76 keeps it pointing forward.
    GrTriangle expected(&picture, 10, 12);
    expected.alignTo(FPoint(88, 50), FPoint(76, 50));
    EXPECT_EQ(listed(second->points), listed(expected.points));
    EXPECT_EQ(listed(second->points), "[88,50 76,55 76,45 88,50]");

    // Showing and hiding the pair has to reach both parts, as each keeps its own visible flag.
    pair.show();
    EXPECT_EQ(first->visible, 1);
    EXPECT_EQ(second->visible, 1);
    pair.hide();
    EXPECT_EQ(second->visible, 0);
}

}  // namespace
