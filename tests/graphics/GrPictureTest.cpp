// Graphic objects in their picture: showing, hiding, moving, hit tests,
// drawing order, damage and the order in which pictures and objects die.
#include "context/IdleTaskManager.h"
#include "graphics/Brush.h"
#include "graphics/FontColor.h"
#include "graphics/GrNode.h"
#include "graphics/GrPicture.h"
#include "graphics/GrSelection.h"
#include "graphics/GrText.h"
#include "graphics/Pen.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws its rectangle and names what it was drawn with.
class Box : public GrNode {
public:
    using GrNode::GrNode;
    // Null means no pen or no brush and is written as a dash, so each entry has the same three
    // parts.
    void drawWith(const Pen* withPen, const Brush* withBrush) override {
        std::string call = "box " + RecordingDevice::text(rectangle);
        call += withPen ? " " + RecordingDevice::text(*withPen) : " -";
        call += withBrush ? " " + RecordingDevice::text(*withBrush) : " -";
        // Nothing is recorded while the device is held.
        if (!device()->isHeld())
            dynamic_cast<RecordingDevice*>(device())->calls.push_back(call);
    }
};

// The picture is destroyed before the device it draws on, since members die in reverse order of
// declaration.
struct PictureTest : ::testing::Test {
    RecordingDevice device;
    GrPicture picture;
    PictureTest() { picture.setDevice(&device); }
};

TEST_F(PictureTest, BoundingBoxCoversTheVisibleObjectsOnly) {
    Box a(&picture, FPoint(10, 10), 5, 5);
    Box b(&picture, FPoint(100, 50), 10, 10);
    // With nothing visible the box is 0 by 0 at the origin.
    EXPECT_EQ(picture.boundingBox(), FRectangle(FPoint(0, 0), 0, 0));
    b.show();
    EXPECT_EQ(picture.boundingBox(), FRectangle(FPoint(100, 50), 10, 10));
    a.show();
    // The union runs from 10 to 110 in x and from 10 to 60 in y.
    EXPECT_EQ(picture.boundingBox(), FRectangle(FPoint(10, 10), 100, 50));
}

// The hit area is widened around the centre. For a 4 by 4 box centred on (102, 102) it reaches 10
// each way, to 112, so 111 hits and 113 misses.
TEST_F(PictureTest, SmallObjectsAreHitWithinTwentyByTwenty) {
    Box small(&picture, FPoint(100, 100), 4, 4);
    EXPECT_TRUE(small.contains(FPoint(110, 102)));
    EXPECT_FALSE(small.contains(FPoint(113, 102)));
    EXPECT_TRUE(small.contains(FPoint(102, 111)));
    EXPECT_FALSE(small.contains(FPoint(102, 113)));
    // An object already larger than 20 gets no extra room, though its own edge at 40 still counts.
    Box large(&picture, FPoint(0, 0), 40, 40);
    EXPECT_FALSE(large.contains(FPoint(41, 20)));
    EXPECT_TRUE(large.contains(FPoint(40, 20)));
}

TEST_F(PictureTest, ShowHideAndUnchangedMovesDoNothing) {
    // The picture keeps damage only while a manager exists, so without this object the counts
    // below would stay at 0.
    IdleTaskManager manager;
    Box box(&picture, FPoint(10, 10), 5, 5);
    box.hide();
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(picture.damage.count(), 0);
    box.show();
    // Showing an object does not draw it. It only marks its place for a later repaint.
    ASSERT_EQ(picture.damage.count(), 1);
    // Emptied so that the count below reflects only the calls that follow.
    picture.damage.deleteAll();
    box.show();
    box.moveTo(FPoint(10, 10));
    box.setRectangle(FRectangle(FPoint(10, 10), 5, 5));
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(picture.damage.count(), 0);
    box.hide();
    box.hide();
    // The first hide erases the box with one call, and the second finds it hidden already.
    EXPECT_EQ(device.calls.size(), 1u);
}

TEST_F(PictureTest, MovingErasesAndDamagesBothPlaces) {
    IdleTaskManager manager;
    Box box(&picture, FPoint(10, 10), 5, 5);
    box.show();
    picture.damage.deleteAll();
    box.moveTo(FPoint(100, 10));
    // Only the old place is drawn at once, to erase it. The new place waits for the repaint.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"box 10,10 5x5 - -"}));
    // The old place comes first and the new one second, and the two are too far apart to be
    // merged.
    ASSERT_EQ(picture.damage.count(), 2);
    EXPECT_EQ(*picture.damage[0], FRectangle(FPoint(10, 10), 5, 5));
    EXPECT_EQ(*picture.damage[1], FRectangle(FPoint(100, 10), 5, 5));
}

TEST_F(PictureTest, ANodeErasesInTheBackgroundColourWithItsStyles) {
    Pen pen(2, 3, Color(10, 20, 30));
    Brush brush(1, Color(40, 50, 60));
    picture.backgroundColor = Color(255, 255, 255);
    Box box(&picture, FPoint(0, 0), 5, 5);
    box.setPen(&pen);
    box.setBrush(&brush);
    box.show();
    box.draw();
    box.hide();
    // Taken from Color itself, so the expected strings do not depend on how a colour is written.
    const std::string white = Color(255, 255, 255).text().chars();
    ASSERT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0], "box 0,0 5x5 " + RecordingDevice::text(pen) + " " + RecordingDevice::text(brush));
    // Erasing keeps the first numbers of pen and brush and replaces only the colour, so it covers
    // the same marks that drawing made.
    EXPECT_EQ(device.calls[1], "box 0,0 5x5 pen 2/3/" + white + " brush 1/" + white);
    device.calls.clear();
    // Without a pen, erasing must not make one up in the background colour, so the pen stays a
    // dash.
    box.clearPen();
    box.show();
    box.hide();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"box 0,0 5x5 - brush 1/" + white}));
}

TEST_F(PictureTest, DrawInDrawsTheObjectsThatMeetItInListOrder) {
    Box a(&picture, FPoint(0, 0), 10, 10);
    Box b(&picture, FPoint(50, 0), 10, 10);
    Box c(&picture, FPoint(5, 5), 10, 10);
    Box hidden(&picture, FPoint(0, 0), 10, 10);
    a.show();
    b.show();
    c.show();
    // The area ends at 20: b begins at 50 and is left out, c overlaps it in part and is drawn
    // whole. The last box was never shown.
    picture.drawIn(FRectangle(FPoint(0, 0), 20, 20));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"box 0,0 10x10 - -", "box 5,5 10x10 - -"}));
    device.calls.clear();
    // Raising moves the object to the end of the list, so it is drawn last and lies on top.
    a.raise();
    picture.drawAll();
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"box 50,0 10x10 - -", "box 5,5 10x10 - -", "box 0,0 10x10 - -"}));
}

TEST_F(PictureTest, SetPictureMovesAnObjectToTheEndOfTheOther) {
    // Declared before both boxes, so it is still alive when they are destroyed.
    GrPicture other;
    Box a(&picture, FPoint(0, 0), 1, 1);
    Box b(&other, FPoint(0, 0), 1, 1);
    a.setPicture(&other);
    EXPECT_EQ(picture.objects.count(), 0);
    ASSERT_EQ(other.objects.count(), 2);
    // The newcomer goes behind the object already there, so it is drawn after b.
    EXPECT_EQ(other.objects[1], &a);
    EXPECT_EQ(a.picture, &other);
}

// No IdleTaskManager exists in this test, so there is nobody to run the repaint, and damage is
// dropped instead of piling up.
TEST_F(PictureTest, WithoutAManagerNoDamageIsKept) {
    Box box(&picture, FPoint(0, 0), 5, 5);
    box.show();
    picture.addDamage(FRectangle(FPoint(0, 0), 5, 5));
    EXPECT_EQ(picture.damage.count(), 0);
    EXPECT_EQ(picture.manager, nullptr);
}

TEST_F(PictureTest, DamageIsMergedIntoTheFirstRectangleItMeets) {
    IdleTaskManager manager;
    picture.addDamage(FRectangle(FPoint(0, 0), 10, 10));
    // The picture was never given the manager. It finds the existing one when the first damage
    // arrives and adds itself as a task.
    EXPECT_EQ(picture.manager, &manager);
    ASSERT_EQ(manager.tasks().count(), 1);
    picture.addDamage(FRectangle(FPoint(100, 0), 10, 10));
    // Meets both; only the first grows.
    picture.addDamage(FRectangle(FPoint(5, 0), 100, 5));
    // Further damage must not add the picture a second time.
    EXPECT_EQ(manager.tasks().count(), 1);
    ASSERT_EQ(picture.damage.count(), 2);
    // The first rectangle grows to x = 105 and now overlaps the second, but the two are not merged
    // again.
    EXPECT_EQ(*picture.damage[0], FRectangle(FPoint(0, 0), 105, 10));
    EXPECT_EQ(*picture.damage[1], FRectangle(FPoint(100, 0), 10, 10));
}

TEST_F(PictureTest, RunRepaintsEachDamagedRectangleClipped) {
    IdleTaskManager manager;
    Box a(&picture, FPoint(0, 0), 10, 10);
    Box b(&picture, FPoint(100, 0), 10, 10);
    a.show();
    b.show();
    EXPECT_EQ(picture.damage.count(), 2);
    // Each damaged rectangle is painted between its own clip and unclip. Afterwards the damage is
    // empty and the picture has let go of the manager, so new damage has to sign it up again.
    EXPECT_TRUE(manager.runIdleTasks());
    EXPECT_EQ(device.calls, (std::vector<std::string>{"clip 0,0 10x10", "box 0,0 10x10 - -", "unclip",
                                                      "clip 100,0 10x10", "box 100,0 10x10 - -", "unclip"}));
    EXPECT_EQ(picture.damage.count(), 0);
    EXPECT_EQ(picture.manager, nullptr);
}

TEST_F(PictureTest, RunWithoutADeviceKeepsTheDamage) {
    IdleTaskManager manager;
    picture.clearDevice();
    picture.addDamage(FRectangle(FPoint(0, 0), 10, 10));
    // Nothing can be painted without a device, so run returns 1 and leaves the rectangle for
    // later.
    EXPECT_EQ(picture.run(), 1);
    EXPECT_EQ(picture.damage.count(), 1);
}

TEST(Picture, ObjectsOutliveTheirPictureHarmlessly) {
    RecordingDevice device;
    // Allocated with new so that the test can end its life before that of its objects.
    auto* picture = new GrPicture;
    picture->setDevice(&device);
    auto* a = new Box(picture, FPoint(0, 0), 5, 5);
    auto* b = new Box(picture, FPoint(10, 0), 5, 5);
    a->show();
    b->show();
    // The objects are not deleted with the picture. They are cut loose, with their picture pointer
    // set to null, and remain the test's to delete.
    delete picture;
    EXPECT_EQ(a->picture, nullptr);
    EXPECT_EQ(a->device(), nullptr);
    // These calls would normally erase, add damage or reorder a list. With no picture they must
    // get by without any of them.
    a->hide();
    b->moveTo(FPoint(20, 20));
    b->raise();
    delete a;
    delete b;
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(PictureTest, DetachedObjectsNoLongerTouchThePicture) {
    auto* a = new Box(&picture, FPoint(0, 0), 5, 5);
    FontColor look{FontSpec(), Color(1, 1, 1), Color(255, 255, 255)};
    GrText text(&picture, FPoint(0, 0), &look, &look);
    // The picture also points to its selected text, and that pointer has to be cleared when the
    // text is detached.
    picture.setSelectedText(&text);
    picture.detachAll();
    EXPECT_EQ(picture.objects.count(), 0);
    EXPECT_EQ(a->picture, nullptr);
    EXPECT_EQ(text.picture, nullptr);
    EXPECT_EQ(picture.selectedText, nullptr);
    a->show();
    delete a;
    // Detaching the objects leaves the picture usable: a new one enters the list and leaves it on
    // deletion.
    auto* b = new Box(&picture, FPoint(0, 0), 5, 5);
    EXPECT_EQ(picture.objects.count(), 1);
    delete b;
    EXPECT_EQ(picture.objects.count(), 0);
    EXPECT_TRUE(device.calls.empty());
}

TEST(Picture, ADestroyedPictureLeavesItsManager) {
    IdleTaskManager manager;
    {
        // Lives in an inner scope so that it dies before the manager, which would otherwise be
        // left with a pointer to a dead task.
        GrPicture picture;
        picture.addDamage(FRectangle(FPoint(0, 0), 1, 1));
        EXPECT_EQ(manager.tasks().count(), 1);
    }
    EXPECT_EQ(manager.tasks().count(), 0);
}

TEST_F(PictureTest, NodeHandlesSurroundTheBox) {
    Brush brush;
    Box box(&picture, FPoint(100, 50), 40, 20);
    // For a box from (100, 50) to (140, 70), handles start 6 before the left and top sides and 2
    // past the right and bottom ones. The four corners come first, so the version with four
    // handles uses the first half of this list.
    const std::vector<std::string> eight{"94,72 5x5",  "94,44 5x5",  "142,44 5x5", "142,72 5x5",
                                         "94,58 5x5",  "142,58 5x5", "118,44 5x5", "118,72 5x5"};
    for (int n : {8, 4}) {
        auto* selection = new GrNodeSelection(&box, &brush, n == 8);
        // The selection enters itself in its node when made, and its deletion clears that pointer
        // again.
        EXPECT_EQ(box.selection, selection);
        ASSERT_EQ(selection->handles.count(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(RecordingDevice::text(*selection->handles[i]), eight[i]) << n << " " << i;
        // The middle of the box belongs to no handle, which gives -1. The next point lies in the
        // first handle, which covers 94 to 99 and 72 to 77.
        EXPECT_EQ(selection->handleAt(FPoint(120, 60)), -1);
        EXPECT_EQ(selection->handleAt(FPoint(96, 74)), 0);
        delete selection;
        EXPECT_EQ(box.selection, nullptr);
    }
}

TEST_F(PictureTest, ASelectionFollowsItsNodeAndDiesWithIt) {
    Brush brush;
    auto* box = new Box(&picture, FPoint(0, 0), 10, 10);
    box->show();
    // The result is not kept, as the node's own pointer leads to it, and the test never deletes
    // the selection.
    new GrNodeSelection(box, &brush, 0);
    ASSERT_NE(box->selection, nullptr);
    EXPECT_EQ(box->selection->visible, 1);
    box->moveTo(FPoint(100, 0));
    // Handle 1 is at the top left, 6 before the new corner (100, 0).
    EXPECT_EQ(RecordingDevice::text(*box->selection->handles[1]), "94,-6 5x5");
    box->hide();
    EXPECT_EQ(box->selection->visible, 0);
    delete box;
    EXPECT_EQ(picture.objects.count(), 0);
}

// Objects that die while removals are deferred leave the list together;
// the others keep their order, also one made meanwhile (perhaps at the
// address of one that died) and one that died and came back as another.
TEST_F(PictureTest, DeferredRemovalsKeepTheSurvivorsInOrder) {
    std::vector<Box*> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.push_back(new Box(&picture, FPoint(static_cast<float>(i), 0), 1, 1));
    picture.beginRemovals();
    delete boxes[0];
    delete boxes[4];
    auto* late = new Box(&picture, FPoint(9, 0), 1, 1);
    delete boxes[2];
    // Deferral nests: the inner end below removes nothing, and only the outermost one does.
    picture.beginRemovals();
    delete boxes[5];
    picture.endRemovals();
    // Six boxes and the late one are still listed. Four of these entries point to deleted objects,
    // so the list must not be followed at this point.
    EXPECT_EQ(picture.objects.count(), 7);
    picture.endRemovals();
    const std::vector<GrObject*> expected{boxes[1], boxes[3], late};
    ASSERT_EQ(picture.objects.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(picture.objects[i], expected[static_cast<size_t>(i)]) << i;
    picture.beginRemovals();
    // Detaching empties the list at once even while removals are deferred, and the end that
    // follows has to cope with an empty list.
    picture.detachAll();
    EXPECT_EQ(picture.objects.count(), 0);
    picture.endRemovals();
    // The survivors no longer belong to the picture, so deleting them does not touch its list.
    delete boxes[1];
    delete boxes[3];
    delete late;
}

}  // namespace
