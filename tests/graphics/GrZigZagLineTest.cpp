// Polylines and labelled lines: extent, hit tests, vertex changes keeping
// handles, label and end symbols in step, and what a line owns.
#include "context/IdleTaskManager.h"
#include "graphics/Brush.h"
#include "graphics/FontColor.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrPicture.h"
#include "graphics/GrSelection.h"
#include "graphics/GrText.h"
#include "graphics/GrZigZagLine.h"
#include "graphics/Pen.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The objects each line test works with: lines, labels and selections are built on one picture,
// which draws into a recording device. Lines are plain pointers that a test deletes itself, while
// the pen, brush and font colours are lent by address and live as long as the fixture.
struct LineTest : ::testing::Test {
    // Declared ahead of the picture, which is handed its address, so it is destroyed after the
    // picture.
    RecordingDevice device;
    GrPicture picture;
    Pen pen{0, 0, Color(1, 1, 1)};
    Brush brush;
    FontColor look{FontSpec(), Color(), Color(255, 255, 255)};

    LineTest() { picture.setDevice(&device); }

    // Builds either line class on the heap and appends the vertices in the given order, so
    // points[i] is the i-th vertex of the list. The caller has to delete the result.
    template <class Line> Line* make(std::initializer_list<FPoint> vertices) {
        auto* line = new Line(&picture);
        line->setPen(&pen);
        for (const FPoint& p : vertices)
            line->appendPoint(p);
        return line;
    }
    // The text starts at 0,0 because setLabel then places it beside the line's segment. Both
    // alignments default to 1, centred on the segment.
    GrText* label(const char* chars, int hAlign = 1, int vAlign = 1) {
        auto* text = new GrText(&picture, FPoint(0, 0), &look, &look);
        text->setAlignment(hAlign, vAlign);
        text->setText(chars);
        return text;
    }
    static std::string handles(const GrSelection& selection) { return RecordingDevice::text(selection.handles); }
};

TEST_F(LineTest, ExtentAndHitTests) {
    GrZigZagLine* line = make<GrZigZagLine>({FPoint(0, 10), FPoint(50, 10)});
    // A level line still gets an extent one unit high, centred on it: y = 10 becomes 9.5 to 10.5.
    EXPECT_EQ(line->boundingBox(), FRectangle(FPoint(0, 9.5f), 50, 1));
    delete line;

    GrZigZagLine empty(&picture);
    EXPECT_EQ(empty.boundingBox(), FRectangle());
    EXPECT_EQ(empty.segmentAt(FPoint(0, 0)), -1);
    empty.appendPoint(FPoint(5, 5));
    // One vertex makes no segment, so even a point exactly on it gives -1.
    EXPECT_EQ(empty.segmentAt(FPoint(5, 5)), -1);

    line = make<GrZigZagLine>({FPoint(0, 0), FPoint(100, 0), FPoint(100, 100)});
    // Segment 1 runs down x = 100, so 109.9 is 9.9 away and hits, while 110.1 below is 10.1 away
    // and misses.
    EXPECT_EQ(line->segmentAt(FPoint(109.9f, 50)), 1);
    EXPECT_TRUE(line->contains(FPoint(109.9f, 50)));
    EXPECT_EQ(line->segmentAt(FPoint(110.1f, 50)), -1);
    EXPECT_EQ(line->segmentAt(FPoint(50, 9)), 0);
    // The two end vertices are not found even at distance zero; the corner between them is, 5 off
    // on both axes, but not 10 off.
    EXPECT_EQ(line->vertexNear(FPoint(0, 0)), nullptr);
    EXPECT_EQ(line->vertexNear(FPoint(100, 100)), nullptr);
    EXPECT_EQ(line->vertexNear(FPoint(105, 5)), line->points[1]);
    EXPECT_EQ(line->vertexNear(FPoint(110, 0)), nullptr);
    delete line;
}

TEST_F(LineTest, UnchangedMovesRecordNothing) {
    IdleTaskManager manager;
    GrZigZagLine* line = make<GrZigZagLine>({FPoint(0, 0), FPoint(100, 0)});
    line->show();
    picture.damage.deleteAll();
    line->movePoint(line->points[0], FPoint(0, 0));
    line->moveBy(FPoint(0, 0));
    // The device's calls were not cleared after show(), so this also proves that showing the line
    // draws nothing at once.
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(picture.damage.count(), 0);
    line->moveBy(FPoint(5, 5));
    // The call has the old coordinates although the points end up at 5,5 and 105,5: the line is
    // drawn where it was before its points shift.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"drawLines [0,0 100,0] pen 0/0/#0#0#0"}));
    EXPECT_EQ(RecordingDevice::text(line->points), "[5,5 105,5]");
    delete line;
}

// The label is 18x13 and the segment's middle is 50,0. Centred, it starts at 50 - 9 = 41 and -13 /
// 2 = -6.5. Otherwise it leaves a gap of 8 sideways (58, or 50 - 8 - 18 = 24) or 2 vertically (2,
// or -2 - 13 = -15).
TEST_F(LineTest, LabelPlacementBesideTheSegment) {
    struct Case {
        int hAlign, vAlign;
        FPoint origin;
    } cases[] = {
        {1, 1, FPoint(41, -6.5f)}, {2, 1, FPoint(58, -6.5f)}, {0, 1, FPoint(24, -6.5f)},
        {1, 0, FPoint(41, 2)},     {1, 2, FPoint(41, -15)},
    };
    for (const Case& c : cases) {
        auto* line = make<GrLabeledLine>({FPoint(0, 0), FPoint(100, 0)});
        line->setLabel(label("abc", c.hAlign, c.vAlign));
        EXPECT_EQ(line->label->rectangle, FRectangle(c.origin, 18, 13)) << c.hAlign << "," << c.vAlign;
        delete line;
    }
    auto* line = make<GrLabeledLine>({FPoint(0, 0), FPoint(100, 0)});
    line->setLabel(label("abc"));
    line->setStartSymbol(new GrTriangle(&picture, 8, 12));
    // The symbol takes 12 off the start, so the middle is that of 12 to 100: 56 - 9 = 47. The end
    // symbol leaves 12 to 88 and brings the label back to 41.
    EXPECT_EQ(line->label->rectangle.origin, FPoint(47, -6.5f));
    line->setEndSymbol(new GrTriangle(&picture, 8, 12));
    EXPECT_EQ(line->label->rectangle.origin, FPoint(41, -6.5f));
    // The tip sits on the last vertex; the base is 12 back along the line and 4 to either side,
    // half the width of 8.
    EXPECT_EQ(RecordingDevice::text(dynamic_cast<GrTriangle*>(line->endSymbol)->points),
              "[100,0 88,4 88,-4 100,0]");
    delete line;
}

TEST_F(LineTest, TheLabelKeepsToItsSegment) {
    auto* line = make<GrLabeledLine>({FPoint(0, 0), FPoint(100, 0)});
    line->setLabel(label("abc"));
    // With two vertices segment 0 is the last, so an index past it is ignored and not clamped or
    // stored for later.
    line->setLabelSegment(1);
    EXPECT_EQ(line->labelSegment, 0);
    line->appendPoint(FPoint(100, 100));
    line->setLabelSegment(1);
    EXPECT_EQ(line->labelSegment, 1);
    line->setLabelSegment(2);
    EXPECT_EQ(line->labelSegment, 1);
    // The new vertex splits segment 0, so the label's index rises to keep it on the stretch from
    // 100,0 to 100,100. Its middle 100,50 less half of 18x13 gives 91,43.5.
    line->insertPoint(FPoint(50, 0), 1);
    EXPECT_EQ(line->labelSegment, 2);
    EXPECT_EQ(line->label->rectangle.origin, FPoint(91, 43.5f));
    line->removePoint(line->points[1]);
    EXPECT_EQ(line->labelSegment, 1);
    delete line;
}

TEST_F(LineTest, RemovingTheLastVertexBringsTheLabelBackOnTheLine) {
    auto* line = make<GrLabeledLine>({FPoint(0, 0), FPoint(100, 0), FPoint(100, 100)});
    line->setLabel(label("abc"));
    line->setLabelSegment(1);
    // Segment 1 disappears with its end vertex, so the index has to fall to 0 and the label has to
    // be placed again.
    line->removePoint(line->points[2]);
    EXPECT_EQ(line->labelSegment, 0);
    EXPECT_EQ(line->label->rectangle.origin, FPoint(41, -6.5f));
    delete line;
}

TEST_F(LineTest, ALineOwnsItsLabelAndSymbolsButNotItsVertexSelections) {
    auto* line = make<GrLabeledLine>({FPoint(0, 0), FPoint(100, 0), FPoint(100, 100)});
    line->setLabel(label("abc"));
    line->setStartSymbol(new GrLineCircle(&picture, 10, 10));
    line->setEndSymbol(new Gr2LineSym(new GrTriangle(&picture, 8, 12), new GrTriangle(&picture, 8, 12)));
    // No pointer is kept here: the line holds this selection and deletes it along with itself.
    new GrLineSelection(line, &brush);
    auto* marking = new GrVertexSelection(line, line->points[1], &brush);
    line->show();
    EXPECT_EQ(line->label->visible, 1);
    EXPECT_EQ(marking->visible, 1);
    delete line;
    // The marking outlives the line, so its back pointer must be cleared; it is the one object
    // left in the picture until the test deletes it.
    EXPECT_EQ(marking->line, nullptr);
    EXPECT_EQ(picture.objects.count(), 1);
    delete marking;
    EXPECT_EQ(picture.objects.count(), 0);
}

TEST_F(LineTest, RemovingASelectedVertexUnlinksItsSelection) {
    GrZigZagLine* line = make<GrZigZagLine>({FPoint(0, 0), FPoint(10, 10), FPoint(100, 0)});
    auto* marking = new GrVertexSelection(line, line->points[1], &brush);
    EXPECT_EQ(handles(*marking), "[0,16 5x5 0,0 5x5 16,0 5x5 16,16 5x5]");
    line->removePoint(line->points[1]);
    EXPECT_EQ(marking->line, nullptr);
    EXPECT_EQ(line->vertexSelections.count(), 0);
    EXPECT_EQ(handles(*marking), "[0,16 5x5 0,0 5x5 16,0 5x5 16,16 5x5]");
    // The marking still exists but is unlinked, so moving the line must manage without it. It is
    // then deleted with a null line.
    line->moveBy(FPoint(1, 1));
    delete marking;
    delete line;
}

TEST_F(LineTest, LineHandlesFollowTheSegments) {
    GrZigZagLine* line = make<GrZigZagLine>({FPoint(0, 0), FPoint(100, 0)});
    auto* selection = new GrLineSelection(line, &brush);
    EXPECT_EQ(line->selection, selection);
    // Two pairs of 5x5 handles, centred 20 in from each end and 5 to either side of the segment:
    // 20,5 and 20,-5, then 80,5 and 80,-5.
    EXPECT_EQ(handles(*selection), "[17.5,2.5 5x5 17.5,-7.5 5x5 77.5,2.5 5x5 77.5,-7.5 5x5]");
    EXPECT_EQ(selection->handleAt(FPoint(50, 0)), -1);
    EXPECT_EQ(selection->handleAt(FPoint(80, -5)), 3);
    line->appendPoint(FPoint(100, 100));
    ASSERT_EQ(selection->handles.count(), 8);
    // Handle 4 opens the second segment's group of four. Its centre 95,20 is again 20 along and 5
    // aside, now measured down x = 100.
    EXPECT_EQ(RecordingDevice::text(*selection->handles[4]), "92.5,17.5 5x5");
    line->removePoint(line->points[2]);
    // A single vertex is left, so there is no segment to carry handles and the selection's box is
    // empty.
    line->removePoint(line->points[1]);
    EXPECT_EQ(selection->handles.count(), 0);
    EXPECT_EQ(selection->boundingBox(), FRectangle());
    delete selection;
    EXPECT_EQ(line->selection, nullptr);
    delete line;
}

TEST_F(LineTest, AnEmptyLineSelectionRecordsNoDamage) {
    IdleTaskManager manager;
    GrZigZagLine* line = make<GrZigZagLine>({FPoint(5, 5)});
    line->show();
    // One vertex gives no handles, so invalidate() has an empty box to report and must add nothing
    // to the damage list.
    new GrLineSelection(line, &brush);
    picture.damage.deleteAll();
    line->selection->invalidate();
    EXPECT_EQ(picture.damage.count(), 0);
    delete line;
}

}  // namespace
