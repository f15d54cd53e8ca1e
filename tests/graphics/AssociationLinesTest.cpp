// Lines that place texts and geometry of their own: role and constraint
// texts at association ends, the qualifier box between node and line, the
// loop around its chord, and the texts beyond an event arrow's ends.
#include "graphics/FontColor.h"
#include "graphics/GrCadAssoc.h"
#include "graphics/GrEtdEvent.h"
#include "graphics/GrLoop.h"
#include "graphics/GrPicture.h"
#include "graphics/GrQualAssoc.h"
#include "graphics/GrText.h"
#include "graphics/Pen.h"
#include "tests/support/PointAssertions.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes a corner and a size, not two corners, so an expected box reads left, top, width, height.
FRectangle rect(float x, float y, float width, float height) {
    return FRectangle(FPoint(x, y), width, height);
}

// Members are destroyed in reverse order, so the texts go while the look and the picture they were
// made with still exist. The lines are locals of the tests and are gone before any member.
struct AssociationLineTest : ::testing::Test {
    RecordingDevice device;
    GrPicture picture;
    Pen pen{0, 1, Color(1, 2, 3)};
    FontColor look{FontSpec(), Color(1, 1, 1), Color(255, 255, 255)};
    // Deleted before the picture; the lines only borrow them.
    std::vector<std::unique_ptr<GrText>> texts;

    AssociationLineTest() { picture.setDevice(&device); }

    // Vertices go in one by one through the line type's own appendPoint, so a line that reacts to
    // a new vertex does so here already. The caller owns the line and has to drop it before the
    // pen and the picture.
    template <class Line> std::unique_ptr<Line> make(std::initializer_list<FPoint> vertices) {
        auto line = std::make_unique<Line>(&picture);
        line->setPen(&pen);
        for (const FPoint& p : vertices)
            line->appendPoint(p);
        return line;
    }
    // 6 wide per character and 13 high on the default metrics.
    GrText* text(const char* chars, int vAlign = 1) {
        // Every text starts centred on (500, 500), far from the lines, so one not yet placed is
        // easy to tell: two characters make 12 x 13, whose corner is at 500 - 6 = 494 and 500 -
        // 6.5 = 493.5.
        texts.push_back(std::make_unique<GrText>(&picture, FPoint(500, 500), &look, &look));
        GrText* t = texts.back().get();
        t->setAlignment(1, vAlign);
        t->setText(chars);
        return t;
    }
};

// Each text keeps a gap of 8 from its end vertex and from the line. For "right" the end role is at
// x = 100 - 8 - 12 = 80 and the constraint at y = -8 - 13 = -21. The side does not depend on the
// direction: roles stand below a horizontal line and right of a vertical one, constraints
// opposite, so "left" only swaps the values of start and end.
TEST_F(AssociationLineTest, RolesAndConstraintsStandBesideTheEndSegments) {
    struct Case {
        const char* name;
        FPoint from, to;
        FPoint startRole, startConstraint, endRole, endConstraint;
    } cases[] = {
        {"right", FPoint(0, 0), FPoint(100, 0), FPoint(8, 8), FPoint(8, -21), FPoint(80, 8),
         FPoint(80, -21)},
        {"up", FPoint(0, 0), FPoint(0, -100), FPoint(8, -21), FPoint(-20, -21), FPoint(8, -92),
         FPoint(-20, -92)},
        {"down", FPoint(0, 0), FPoint(0, 100), FPoint(8, 8), FPoint(-20, 8), FPoint(8, 79),
         FPoint(-20, 79)},
        {"left", FPoint(100, 0), FPoint(0, 0), FPoint(80, 8), FPoint(80, -21), FPoint(8, 8),
         FPoint(8, -21)},
    };
    for (const Case& c : cases) {
        auto line = make<GrCadAssoc>({c.from, c.to});
        line->setStartRole(text("sr"));
        line->setStartConstraint(text("sc"));
        line->setEndRole(text("er"));
        line->setEndConstraint(text("ec"));
        // Placed only when the line is recomputed.
        EXPECT_EQ(line->startRole->rectangle.origin, FPoint(494, 493.5f)) << c.name;
        line->recompute();
        EXPECT_TRUE(samePoint(line->startRole->rectangle.origin, c.startRole)) << c.name;
        EXPECT_TRUE(samePoint(line->startConstraint->rectangle.origin, c.startConstraint))
            << c.name;
        EXPECT_TRUE(samePoint(line->endRole->rectangle.origin, c.endRole)) << c.name;
        EXPECT_TRUE(samePoint(line->endConstraint->rectangle.origin, c.endConstraint)) << c.name;
    }
}

// The recompute with a single vertex has no segment to place texts by. From then on appending or
// moving a vertex places them with no further recompute: with the end at x = 200 the constraint
// goes to 200 - 8 - 12 = 180.
TEST_F(AssociationLineTest, AssociationTextsFollowTheLine) {
    auto line = make<GrCadAssoc>({FPoint(0, 0)});
    line->setStartRole(text("sr"));
    line->setEndConstraint(text("ec"));
    line->recompute();
    line->appendPoint(FPoint(100, 0));
    EXPECT_EQ(line->startRole->rectangle.origin, FPoint(8, 8));
    line->movePoint(line->points[1], FPoint(200, 0));
    EXPECT_EQ(line->endConstraint->rectangle.origin, FPoint(180, -21));
    line->show();
    EXPECT_EQ(line->startRole->visible, 1);
    EXPECT_EQ(line->endConstraint->visible, 1);
    line->hide();
    EXPECT_EQ(line->startRole->visible, 0);
    EXPECT_EQ(line->endConstraint->visible, 0);
}

struct QualifierTest : AssociationLineTest {
    // A qualifier of 10 x 12.
    QualifierTest() {
        // Set before a test makes its first text, so "ab" is measured as 2 * 5 = 10 wide from the
        // start.
        device.metrics.charWidth = 5;
        device.metrics.fontAscent = 9;
    }
};

// The sides 0 to 3 put the box above, below, right and left of the attach point, which is the
// middle of the box edge it touches. The line starts at the middle of the opposite edge. The text
// keeps 3 from the touching edge: on side 3 it ends at 37 + 10 = 47. The smallest box is 36 x 24;
// the long text of 40 x 24 needs 40 + 6 by 24 + 6, so 46 x 30.
TEST_F(QualifierTest, TheBoxSitsOnItsSideOfTheAttachPointAndTheLineStartsOnIt) {
    struct Case {
        int side;
        const char* chars;
        FRectangle box;
        FPoint firstVertex;
        FRectangle text;
    } cases[] = {
        {0, "ab", rect(32, 26, 36, 24), FPoint(50, 26), rect(45, 35, 10, 12)},
        {1, "ab", rect(32, 50, 36, 24), FPoint(50, 74), rect(45, 53, 10, 12)},
        {2, "ab", rect(50, 38, 36, 24), FPoint(86, 50), rect(53, 44, 10, 12)},
        {3, "ab", rect(14, 38, 36, 24), FPoint(14, 50), rect(37, 44, 10, 12)},
        // Beyond the minimum size, the text and the margin of 3 make the box.
        {2, "abcdefgh\nx", rect(50, 35, 46, 30), FPoint(96, 50), rect(53, 38, 40, 24)},
    };
    for (const Case& c : cases) {
        auto line = make<GrQualAssoc>({FPoint(50, 50), FPoint(200, 50)});
        line->setQualifierSide(c.side);
        line->setQualifierText(text(c.chars));
        EXPECT_EQ(line->qualifierSide, c.side);
        // The attach point keeps the vertex as it was given, while points[0] has moved to the far
        // edge of the box.
        EXPECT_EQ(line->attachPoint, FPoint(50, 50));
        EXPECT_EQ(line->qualifierBox.rectangle, c.box) << c.side << " " << c.chars;
        EXPECT_EQ(*line->points[0], c.firstVertex) << c.side << " " << c.chars;
        EXPECT_EQ(line->qualifierText->rectangle, c.text) << c.side << " " << c.chars;
    }
}

// Side 2 is the side a new line has. The text is moved away by hand as a marker: it stays there
// when side 2 is set again, and only a real change of side lays it out anew.
TEST_F(QualifierTest, TheSameSideChangesNothing) {
    auto line = make<GrQualAssoc>({FPoint(50, 50), FPoint(200, 50)});
    line->setQualifierText(text("ab"));
    line->qualifierText->moveTo(FPoint(0, 0));
    line->setQualifierSide(2);
    EXPECT_EQ(line->qualifierText->rectangle.origin, FPoint(0, 0));
    line->setQualifierSide(1);
    EXPECT_EQ(line->qualifierText->rectangle, rect(45, 53, 10, 12));
}

TEST_F(QualifierTest, TheFirstVertexMovesTheAttachPointAndFollowsTheBox) {
    auto line = make<GrQualAssoc>({FPoint(50, 50), FPoint(200, 50), FPoint(200, 200)});
    line->setQualifierSide(1);
    line->setQualifierText(text("ab"));

    line->movePoint(line->points[0], FPoint(0, 0));
    EXPECT_EQ(line->attachPoint, FPoint(0, 0));
    EXPECT_EQ(line->qualifierBox.rectangle, rect(-18, 0, 36, 24));
    EXPECT_EQ(*line->points[0], FPoint(0, 24));

    line->movePoint(line->points[1], FPoint(300, 50));
    EXPECT_EQ(*line->points[1], FPoint(300, 50));
    EXPECT_EQ(line->attachPoint, FPoint(0, 0));

    // The new vertex becomes the attach point, and the old first one stays where the box had put
    // it, at (0, 24), as an ordinary vertex.
    line->insertPoint(FPoint(100, 100), 0);
    EXPECT_EQ(line->points.count(), 4);
    EXPECT_EQ(line->qualifierBox.rectangle, rect(82, 100, 36, 24));
    EXPECT_EQ(*line->points[0], FPoint(100, 124));

    // What was second is now the attach point, at (0, 24) and not at the earlier (0, 0), so box
    // and line start move down by one box height.
    line->removePoint(line->points[0]);
    EXPECT_EQ(line->attachPoint, FPoint(0, 24));
    EXPECT_EQ(line->qualifierBox.rectangle, rect(-18, 24, 36, 24));
    EXPECT_EQ(*line->points[0], FPoint(0, 48));

    // Each removal hands the attach point to the next vertex: (300, 50), then (200, 200). Removing
    // the last one leaves the attach point as it was.
    while (line->points.count() > 0)
        line->removePoint(line->points[0]);
    EXPECT_EQ(line->attachPoint, FPoint(200, 200));
}

TEST_F(QualifierTest, TheBoxAndTextAreDrawnOnceWithTheLineAndRefittedOnRelayout) {
    auto line = make<GrQualAssoc>({FPoint(50, 50), FPoint(200, 50)});
    line->setQualifierText(text("ab"));
    line->show();
    EXPECT_EQ(line->qualifierBox.visible, 1);
    EXPECT_EQ(line->qualifierText->visible, 1);
    EXPECT_EQ(line->qualifierBox.pen, &pen);
    const std::vector<std::string> drawn = {"drawLines [86,50 200,50] " + RecordingDevice::text(pen),
                                            "drawRectangle 50,38 36x24 " + RecordingDevice::text(pen),
                                            "drawString 53,"};
    // The entries of drawn are compared as prefixes, since the last one leaves out the rest of the
    // text call. A wrong count returns from the lambda before the loop can index past the recorded
    // calls, but does not end the test.
    const auto expectDrawn = [&] {
        ASSERT_EQ(device.calls.size(), drawn.size());
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(device.calls[i].rfind(drawn[i], 0), 0u) << device.calls[i];
    };
    // The picture lists the box and the text and draws them on their own.
    device.calls.clear();
    picture.drawAll();
    expectDrawn();
    // Of another picture, the line draws them.
    GrPicture other;
    other.setDevice(&device);
    line->qualifierBox.setPicture(&other);
    line->qualifierText->setPicture(&other);
    device.calls.clear();
    line->draw();
    expectDrawn();
    // The other picture is destroyed before the line, so the box and the text go back first to the
    // picture that outlives them.
    line->qualifierBox.setPicture(&picture);
    line->qualifierText->setPicture(&picture);

    // New metrics take effect only with relayout: the text becomes 40 wide and the box 40 + 6 =
    // 46, while its height stays at the minimum of 24.
    device.metrics.charWidth = 20;
    line->relayout();
    EXPECT_EQ(line->qualifierBox.rectangle, rect(50, 38, 46, 24));
    EXPECT_EQ(*line->points[0], FPoint(96, 50));

    line->hide();
    EXPECT_EQ(line->qualifierBox.visible, 0);
    EXPECT_EQ(line->qualifierText->visible, 0);
}

// The chord runs from the first vertex to the last, and the curve reaches 11 to either side of it.
// The vertex between them has no influence and cannot be picked. A hit is always segment 0; the
// two misses lie 4 and 12 outside the bounding box.
TEST_F(AssociationLineTest, LoopCurvesAroundItsChord) {
    auto loop = make<GrLoop>({FPoint(0, 0), FPoint(20, 20), FPoint(0, 40)});
    EXPECT_EQ(RecordingDevice::text(loop->loopPoints), "[11,0 11,40 -11,40 -11,0]");
    EXPECT_EQ(loop->boundingBox(), rect(-11, 0, 22, 40));
    EXPECT_EQ(loop->vertexNear(FPoint(20, 20)), nullptr);

    struct Hit {
        FPoint at;
        bool hit;
    } hits[] = {
        {FPoint(5, 20), true},
        {FPoint(-11, 20), true},
        {FPoint(15, 20), false},
        {FPoint(0, 52), false},
    };
    for (const Hit& h : hits) {
        EXPECT_EQ(loop->contains(h.at), h.hit) << h.at.x << "," << h.at.y;
        EXPECT_EQ(loop->segmentAt(h.at), h.hit ? 0 : -1) << h.at.x << "," << h.at.y;
    }

    loop->show();
    device.calls.clear();
    loop->draw();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"drawBezier [11,0 11,40 -11,40 -11,0] " +
                                                      RecordingDevice::text(pen)}));
}

// A single vertex still gives four loop points. Without vertices the list is emptied, and the
// bounding box and the hit test have to cope with that.
TEST_F(AssociationLineTest, ALoopWithoutVerticesHasNoLoopPoints) {
    auto loop = make<GrLoop>({FPoint(0, 0), FPoint(0, 40)});
    loop->removePoint(loop->points[1]);
    EXPECT_EQ(loop->loopPoints.count(), 4);
    loop->removePoint(loop->points[0]);
    EXPECT_EQ(loop->loopPoints.count(), 0);
    EXPECT_EQ(loop->boundingBox(), FRectangle());
    EXPECT_FALSE(loop->contains(FPoint(0, 0)));
}

// Setting a text places it at once, without a recompute. Texts are centred on the end's height, 8
// beyond it: -8 - 12 = -20 at the left end, 100 + 8 = 108 at the right. On the vertical arrow the
// start text stands to the left and the end text to the right.
TEST_F(AssociationLineTest, EventTextsStandBeyondTheArrowsEnds) {
    struct Case {
        FPoint from, to;
        // The text's rectangle, 12 x 13.
        FPoint start, end;
    } cases[] = {
        {FPoint(0, 0), FPoint(100, 0), FPoint(-20, -6.5f), FPoint(108, -6.5f)},
        {FPoint(100, 0), FPoint(0, 0), FPoint(108, -6.5f), FPoint(-20, -6.5f)},
        {FPoint(0, 0), FPoint(0, 100), FPoint(-20, -6.5f), FPoint(8, 93.5f)},
    };
    for (const Case& c : cases) {
        auto line = make<GrEtdEvent>({c.from, c.to});
        line->setStartText(text("st"));
        line->setEndText(text("et"));
        EXPECT_EQ(line->startText->rectangle.origin, c.start) << c.from.x << " to " << c.to.x;
        EXPECT_EQ(line->endText->rectangle.origin, c.end) << c.from.x << " to " << c.to.x;
    }

    auto line = make<GrEtdEvent>({FPoint(0, 0), FPoint(100, 0)});
    // The text's own vertical alignment is kept: with 0 its top is at the height of the arrow, not
    // 6.5 above it.
    line->setEndText(text("et", 0));
    EXPECT_EQ(line->endText->rectangle.origin, FPoint(108, 0));
    EXPECT_EQ(line->endText->vAlign, 0);
    line->show();
    EXPECT_EQ(line->endText->visible, 1);
    line->hide();
    EXPECT_EQ(line->endText->visible, 0);
}

} // namespace
