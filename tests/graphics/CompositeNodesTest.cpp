// Composite nodes (children moved, shown, drawn and deleted with the
// composite; the centred, circled and row layouts) and the directed arrow
// node that turns about its start.
#include "graphics/FAngle.h"
#include "graphics/FontColor.h"
#include "graphics/GrArc.h"
#include "graphics/GrComposite.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrPropagation.h"
#include "graphics/GrRectCentered.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrRow.h"
#include "graphics/GrText.h"
#include "graphics/GrTextCircle.h"
#include "tests/graphics/ShapeTestSupport.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

FRectangle rect(float x, float y, float width, float height) {
    return FRectangle(FPoint(x, y), width, height);
}

// The nodes that box and text return belong to nobody until a composite is given them; from then
// on it deletes them. A test must not delete them itself or leave them without a composite.
struct CompositeTest : ShapeTest {
    FontColor look{FontSpec(), Color(1, 1, 1), Color(255, 255, 255)};

    GrRectangle* box(float x, float y, float width, float height) {
        auto* node = new GrRectangle(&picture, FPoint(x, y), width, height);
        node->setPen(&pen);
        return node;
    }
    GrText* text(const char* chars) {
        auto* t = new GrText(&picture, FPoint(0, 0), &look, &look);
        t->setText(chars);
        return t;
    }
};

// Children hold picture coordinates, so a move adds the composite's own shift to each: by (5, 7),
// from (10, 10) to (15, 17). A new size is no shift and leaves them alone.
TEST_F(CompositeTest, ChildrenMoveShowAndDrawWithTheCompositeButKeepTheirSize) {
    GrComposite composite(&picture, FPoint(0, 0), 100, 50);
    GrRectangle* a = box(10, 10, 20, 20);
    GrRectangle* b = box(60, 5, 30, 40);
    composite.addChild(a);
    composite.addChild(b);

    composite.moveTo(FPoint(5, 7));
    EXPECT_EQ(composite.rectangle, rect(5, 7, 100, 50));
    EXPECT_EQ(a->rectangle, rect(15, 17, 20, 20));
    EXPECT_EQ(b->rectangle, rect(65, 12, 30, 40));

    composite.setSize(200, 80);
    EXPECT_EQ(composite.rectangle, rect(5, 7, 200, 80));
    EXPECT_EQ(a->rectangle, rect(15, 17, 20, 20));
    EXPECT_EQ(b->rectangle, rect(65, 12, 30, 40));

    composite.show();
    EXPECT_EQ(a->visible, 1);
    EXPECT_EQ(b->visible, 1);
    // The whole list of calls is compared below, so what came before has to go. The composite adds
    // no call of its own, and the children draw in the order they were added.
    device.calls.clear();
    composite.draw();
    EXPECT_EQ(device.calls, (std::vector<std::string>{
                                "drawRectangle 15,17 20x20 " + RecordingDevice::text(pen),
                                "drawRectangle 65,12 30x40 " + RecordingDevice::text(pen)}));
    composite.hide();
    EXPECT_EQ(a->visible, 0);
    EXPECT_EQ(b->visible, 0);
}

TEST_F(CompositeTest, HitsAndBorderCrossingsComeFromTheChildren) {
    GrComposite composite(&picture, FPoint(0, 0), 200, 100);
    // Outside both children, though inside the composite's rectangle.
    EXPECT_FALSE(composite.contains(FPoint(100, 50)));
    // With no child to ask, the centre.
    EXPECT_TRUE(samePoint(composite.borderCrossing(FLineSegment(FPoint(100, 50), FPoint(300, 50))),
                          FPoint(100, 50)));

    composite.addChild(box(0, 0, 50, 50));
    composite.addChild(box(150, 0, 50, 50));
    EXPECT_TRUE(composite.contains(FPoint(160, 10)));
    EXPECT_FALSE(composite.contains(FPoint(100, 50)));
    // The segment meets the first child's edge at x = 50 and the second's at 150 and 200; the
    // crossing nearest its start is the answer.
    EXPECT_TRUE(samePoint(composite.borderCrossing(FLineSegment(FPoint(25, 25), FPoint(300, 25))),
                          FPoint(50, 25)));
}

// The composite is on the heap so that the picture can be counted after its deletion. It is listed
// there itself, hence 3 objects with two children.
TEST_F(CompositeTest, TheCompositeDeletesItsChildren) {
    auto* composite = new GrComposite(&picture, FPoint(0, 0), 10, 10);
    composite->addChild(box(0, 0, 5, 5));
    composite->addChild(text("a"));
    EXPECT_EQ(picture.objects.count(), 3);
    delete composite;
    EXPECT_EQ(picture.objects.count(), 0);
}

// The composite takes over the outer node's rectangle, and the inner node's own is ignored. The
// inner one loses the margin on both sides: 40 - 8 = 32 by 30 - 8 = 22. Both a new rectangle and a
// move keep that margin.
TEST_F(CompositeTest, RectCenteredKeepsTheInnerNodeAtTheMargin) {
    GrRectangle* outer = box(0, 0, 40, 30);
    GrRectangle* inner = box(100, 100, 1, 1);
    GrRectCentered centred(&picture, outer, inner, 4);
    EXPECT_EQ(centred.rectangle, rect(0, 0, 40, 30));
    EXPECT_EQ(inner->rectangle, rect(4, 4, 32, 22));

    centred.setRectangle(rect(10, 20, 60, 50));
    EXPECT_EQ(outer->rectangle, rect(10, 20, 60, 50));
    EXPECT_EQ(inner->rectangle, rect(14, 24, 52, 42));

    centred.moveTo(FPoint(0, 0));
    EXPECT_EQ(outer->rectangle, rect(0, 0, 60, 50));
    EXPECT_EQ(inner->rectangle, rect(4, 4, 52, 42));
}

// The free width is divided by the number of children, with half a share before the first and
// after the last. For 20 and 30 in 100 a share is 50 / 2 = 25: the first starts at 10 + 12.5 =
// 22.5, the second at 42.5 + 25 = 67.5. A share is never negative, so 70 and 50 stand side by side
// and end at 130, past the edge at 110.
TEST_F(CompositeTest, RowSpacesItsChildrenEvenlyAndCentresThemVertically) {
    struct Case {
        std::vector<float> widths;
        std::vector<float> xs;
    } cases[] = {
        {{20, 30}, {22.5f, 67.5f}},
        // Wider than the row: no gap, past its right edge.
        {{70, 50}, {10, 80}},
        {{100}, {10}},
    };
    for (const Case& c : cases) {
        GrRow row(&picture, FPoint(0, 0), 100, 40);
        // Heights follow the widths, so children of one row differ in height and only their
        // centres can agree.
        for (float w : c.widths)
            row.addChild(box(0, 0, w, w / 5));
        row.setRectangle(rect(10, 0, 100, 40));
        for (size_t i = 0; i < c.xs.size(); ++i) {
            const FRectangle& r = row.children[static_cast<int>(i)]->rectangle;
            EXPECT_FLOAT_EQ(r.x(), c.xs[i]) << c.widths.size() << " children, child " << i;
            EXPECT_FLOAT_EQ(r.y() + r.height / 2, 20)
                << c.widths.size() << " children, child " << i;
        }
    }
}

// One child of 20 in 100 has 80 / 2 = 40 before it, and a height of 10 in 40 leaves 15 above.
TEST_F(CompositeTest, RowLaysOutOnShowAndAnswersForItsWholeRectangle) {
    GrRow row(&picture, FPoint(0, 0), 100, 40);
    row.show();
    GrRectangle* child = box(0, 0, 20, 10);
    row.addChild(child);
    // The rectangle is unchanged, yet the new child is placed.
    row.setRectangle(row.rectangle);
    EXPECT_EQ(child->rectangle, rect(40, 15, 20, 10));
    // Moved away by hand, so that only a layout done by show can bring it back.
    child->moveTo(FPoint(0, 0));
    row.hide();
    row.show();
    EXPECT_EQ(child->rectangle, rect(40, 15, 20, 10));

    // Outside the child, yet a hit. The crossing further down is likewise at the row's bottom
    // edge, 40, not at the child's, 25.
    EXPECT_TRUE(row.contains(FPoint(1, 1)));
    EXPECT_FALSE(row.contains(FPoint(50, 41)));
    EXPECT_TRUE(samePoint(row.borderCrossing(FLineSegment(FPoint(50, 20), FPoint(50, 100))),
                          FPoint(50, 40)));
}

// The larger side, 20.6, is cut to 20, and the circle goes around a square of that side: 20 *
// sqrt(2), about 28.3.
TEST_F(CompositeTest, TextCircleFitsTheWholeUnitsOfTheTextsLargerSide) {
    device.metrics.charWidth = 20.6f;
    device.metrics.fontHeight = 13;
    const float diameter = 20 * std::numbers::sqrt2_v<float>;
    GrTextCircle circle(&picture, "H", &look, &pen, FPoint(10, 10), 5);
    // Checked before the casts below, which rely on the text being child 0 and the arc child 1.
    ASSERT_EQ(circle.children.count(), 2);
    auto* label = static_cast<GrText*>(circle.children[0]);
    auto* arc = static_cast<GrArc*>(circle.children[1]);
    EXPECT_FLOAT_EQ(label->rectangle.width, 20.6f);
    EXPECT_FLOAT_EQ(label->rectangle.height, 14);
    EXPECT_EQ(circle.rectangle, rect(10, 10, diameter, diameter));
    EXPECT_EQ(arc->rectangle, circle.rectangle);
    EXPECT_EQ(arc->pen, &pen);
    EXPECT_TRUE(samePoint(label->rectangle.center(), circle.rectangle.center()));
    const FPoint c = circle.rectangle.center();
    EXPECT_TRUE(samePoint(circle.borderCrossing(FLineSegment(c, c + FPoint(100, 0))),
                          c + FPoint(diameter / 2, 0)));

    // A width already fitted keeps the height it comes with.
    circle.setRectangle(rect(0, 0, diameter, 50));
    EXPECT_EQ(circle.rectangle, rect(0, 0, diameter, 50));
    EXPECT_EQ(arc->rectangle, rect(0, 0, diameter, 50));
    EXPECT_TRUE(samePoint(label->rectangle.center(), FPoint(diameter / 2, 25)));

    // The new text alone does not resize the circle; relayout does. The width 41.2 is cut to 41,
    // and the height of 50 given before is replaced, so the circle is round again.
    label->setText("HH");
    circle.relayout();
    EXPECT_EQ(circle.rectangle,
              rect(0, 0, 41 * std::numbers::sqrt2_v<float>, 41 * std::numbers::sqrt2_v<float>));
    EXPECT_EQ(arc->rectangle, circle.rectangle);
}

// The point given is the start of the arrow, the middle of the rectangle's short edge, so a width
// of 10 puts the top at -5. Angles are absolute: one arrow goes through all the cases, and angle 0
// after a quarter turn is horizontal again. Positions are compared with a tolerance, as sines and
// cosines of float angles are not exact.
TEST_F(CompositeTest, PropagationTurnsAboutItsStartKeepingItsLength) {
    GrPropagation arrow(&picture, FPoint(0, 0), 35, 10, 10, &pen, &brush, true);
    ASSERT_NE(arrow.line.endSymbol, nullptr);
    EXPECT_EQ(arrow.line.endSymbol->width, 10);
    EXPECT_EQ(arrow.line.endSymbol->brush, &brush);
    EXPECT_EQ(arrow.line.pen, &pen);
    EXPECT_EQ(arrow.rectangle, rect(0, -5, 35, 10));
    EXPECT_EQ(RecordingDevice::text(arrow.line.points), "[0,0 35,0]");

    struct Case {
        FPoint at;
        float angle;
        FPoint end;
        FRectangle rectangle;
    } cases[] = {
        {FPoint(0, 0), std::numbers::pi_v<float> / 2, FPoint(0, 35), rect(-5, 0, 10, 35)},
        {FPoint(100, 100), 0, FPoint(135, 100), rect(100, 95, 35, 10)},
        {FPoint(0, 0), std::numbers::pi_v<float>, FPoint(-35, 0), rect(-35, -5, 35, 10)},
    };
    for (const Case& c : cases) {
        arrow.setDirection(c.at, FAngle(c.angle));
        EXPECT_TRUE(samePoint(*arrow.line.points[0], c.at)) << c.angle;
        EXPECT_TRUE(samePoint(*arrow.line.points[1], c.end)) << c.angle;
        EXPECT_TRUE(samePoint(arrow.rectangle.origin, c.rectangle.origin)) << c.angle;
        EXPECT_NEAR(arrow.rectangle.width, c.rectangle.width, 1e-4) << c.angle;
        EXPECT_NEAR(arrow.rectangle.height, c.rectangle.height, 1e-4) << c.angle;
        EXPECT_EQ(arrow.direction, FAngle(c.angle));
    }
}

// moveTo places the rectangle's corner, so at (10, 15) the line runs at y = 15 + 5 = 20.
// moveAnchorTo places the start of the line, and the corner ends up 5 above it.
TEST_F(CompositeTest, PropagationCarriesItsLineAlong) {
    GrPropagation arrow(&picture, FPoint(0, 0), 35, 10, 10, &pen, &brush, false);
    EXPECT_EQ(arrow.line.endSymbol, nullptr);
    arrow.moveTo(FPoint(10, 15));
    EXPECT_EQ(RecordingDevice::text(arrow.line.points), "[10,20 45,20]");
    arrow.moveAnchorTo(FPoint(0, 0));
    EXPECT_EQ(arrow.rectangle, rect(0, -5, 35, 10));
    EXPECT_EQ(RecordingDevice::text(arrow.line.points), "[0,0 35,0]");

    arrow.show();
    EXPECT_EQ(arrow.line.visible, 1);
    arrow.hide();
    EXPECT_EQ(arrow.line.visible, 0);
}

// The answer is the centre, (20, 0), whether the segment ends there, starts there or does not come
// near the arrow.
TEST_F(CompositeTest, ADirectedNodeCrossesItsBorderAtItsCentre) {
    GrPropagation arrow(&picture, FPoint(0, 0), 40, 10, 10, &pen, &brush, true);
    for (const FLineSegment& s : {FLineSegment(FPoint(-100, 0), FPoint(20, 0)),
                                  FLineSegment(FPoint(20, 0), FPoint(20, 300)),
                                  FLineSegment(FPoint(500, 500), FPoint(600, 600))})
        EXPECT_TRUE(samePoint(arrow.borderCrossing(s), FPoint(20, 0)));
}

} // namespace
