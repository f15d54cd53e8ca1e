// The page loop of a print-out on a recording print device: scaling, page
// counts and order, centring, the info-box strip and the info box's zoom.
#include "print/PrintOut.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/GrObject.h"
#include "graphics/GrPicture.h"
#include "graphics/PrintDevice.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Pages, the page rectangle and, at each clip, the mapping in force.
class RecordingPrintDevice : public RecordingDevice, public PrintDevice {
public:
    RecordingPrintDevice(float w, float h) { setSize(w, h); }
    int beginDocument(const String&, std::FILE*, PreviewDevice*) override { return 0; }
    void endDocument(PreviewDevice*) override {}
    void beginPage() override { calls.push_back("beginPage"); }
    void endPage() override { calls.push_back("endPage"); }
    // The base class still receives the rectangle, and the recorded text holds its numbers so that
    // tests can compare them.
    void setPageRectangle(const FRectangle& r) override {
        PrintDevice::setPageRectangle(r);
        calls.push_back("pageRectangle " + text(r));
    }
    // The mapping is copied here because zoom and origin are device state that changes during the
    // page loop. Entry i of clips and entry i of mappings belong to the same call.
    void clip(const FRectangle& r) override {
        clips.push_back(r);
        mappings.push_back({zoom, originX, originY});
        RecordingDevice::clip(r);
    }
    struct Mapping {
        float zoom, originX, originY;
    };
    std::vector<FRectangle> clips;
    std::vector<Mapping> mappings;

    int pages() const {
        int n = 0;
        for (const auto& c : calls)
            n += c == "beginPage";
        return n;
    }
    // Compares the start of a call only: "pageRectangle" matches one with any numbers, while the
    // longer text also checks position and size.
    bool called(const std::string& prefix) const {
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

// An object of the test's box.
class Box : public GrObject {
public:
    // Made visible directly, since these tests do not call show().
    Box(GrPicture* picture, const FRectangle& box) : GrObject(picture), box(box) { visible = 1; }
    void draw() override {}
    void erase() override {}
    bool contains(const FPoint&) const override { return false; }
    FRectangle boundingBox() const override { return box; }
    FRectangle box;
};

// PrintOut takes its settings from the environment when it is constructed, so the constructor here
// replaces those that decide the layout with fixed ones. A test then changes only what it is
// about.
class TestPrintOut : public PrintOut {
public:
    TestPrintOut() {
        setPicture(&picture);
        doInfoBox = 0;
        autoScale = 0;
        scale = 1;
        horNumPages = verNumPages = 1;
        landscape = 0;
    }
    // Counts the calls and lets a test change the drawing in the middle of the layout, as a real
    // relayout may.
    void relayout() override {
        ++relayouts;
        if (onRelayout)
            onRelayout(*this);
    }
    // Copies the zoom setting and the device's mapping at the moment of the call, because
    // printPages puts the setting back before it returns.
    void printInfoBox(GrDevice& device) override {
        const K5Var* zoom = globalEnvironment().find(K5_zoom);
        infoBoxes.push_back({zoom ? zoom->value.chars() : "", device.zoom, device.originX, device.originY});
    }
    // The reference stays valid when more boxes are added, because the vector holds pointers and
    // not the boxes themselves.
    Box& box(const FRectangle& r) {
        boxes.push_back(std::make_unique<Box>(&picture, r));
        return *boxes.back();
    }

    struct InfoBox {
        std::string k5Zoom;
        float zoom, originX, originY;
    };
    GrPicture picture;
    // Declared after picture, so the boxes are destroyed first, while the picture they were
    // constructed with still exists.
    std::vector<std::unique_ptr<Box>> boxes;
    std::function<void(TestPrintOut&)> onRelayout;
    int relayouts = 0;
    std::vector<InfoBox> infoBoxes;
};

// Where a drawing point lands on the sheet under a mapping.
FPoint onSheet(const RecordingPrintDevice::Mapping& m, const FPoint& p) {
    // Zoom comes first, then the origin is subtracted in sheet units. With zoom 1 and origin -100,
    // the drawing's x 200 lands at 200 + 100 = 300.
    return FPoint(p.x * m.zoom - m.originX, p.y * m.zoom - m.originY);
}

// A 600 x 800 portrait sheet with margin 20: usable 560 x 760.
constexpr float sheetW = 600, sheetH = 800, usableW = 560, usableH = 760;

TEST(PageLayoutTest, PagesComeRowByRowLeftToRight) {
    RecordingPrintDevice device(sheetW, sheetH);
    TestPrintOut po;
    po.autoScale = 1;
    po.horNumPages = po.verNumPages = 2;
    // The box is 2240 x 3040 and two by two pages offer 1120 x 1520, so the scale that fits is 0.5
    // in both directions.
    po.box(FRectangle(FPoint(0, 0), 2 * usableW * 2, 2 * usableH * 2));
    po.printPages(device);
    EXPECT_FLOAT_EQ(po.scale, 0.5f);
    ASSERT_EQ(device.clips.size(), 4u);
    // At scale 0.5 one page shows 1120 x 1520 of the drawing, which is also the step from page to
    // page.
    const float w = usableW / 0.5f, h = usableH / 0.5f;
    const FPoint expected[] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(device.clips[i].x(), expected[i].x) << i;
        EXPECT_FLOAT_EQ(device.clips[i].y(), expected[i].y) << i;
        // Whatever part of the drawing a page shows, its upper left corner must land on the margin
        // corner (20, 20).
        const FPoint corner = onSheet(device.mappings[i], device.clips[i].origin);
        EXPECT_NEAR(corner.x, 20, 1e-3) << i;
        EXPECT_NEAR(corner.y, 20, 1e-3) << i;
    }
    // The number is one past the last page when the loop ends.
    EXPECT_EQ(po.currentPageNo, 5);
    EXPECT_FALSE(device.called("pageRectangle"));
    EXPECT_EQ(device.pages(), 4);
}

TEST(PageLayoutTest, FixedScaleCountsThePages) {
    RecordingPrintDevice device(sheetW, sheetH);
    TestPrintOut po;
    po.scale = 2;
    // At scale 2 a page covers 280 x 380 of the drawing. The box is 700 x 304, that is 2.5 pages
    // wide and 0.8 high, so the counts are rounded up to 3 and 1 and replace the preset 1 and 1.
    po.box(FRectangle(FPoint(10, 30), 2.5f * usableW / 2, 0.8f * usableH / 2));
    po.printPages(device);
    EXPECT_EQ(po.horNumPages, 3);
    EXPECT_EQ(po.verNumPages, 1);
    ASSERT_EQ(device.clips.size(), 3u);
    EXPECT_EQ(po.currentPageNo, 4);
    // The clips start at 10, 290 and 570, counted from the drawing's left edge and not from 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(device.clips[i].x(), 10 + i * usableW / 2) << i;
    // The drawing's left edge at the left margin of page 1.
    EXPECT_NEAR(onSheet(device.mappings[0], FPoint(10, 30)).x, 20, 1e-3);
    EXPECT_FALSE(device.called("pageRectangle"));
}

TEST(PageLayoutTest, EmptyAndImpossibleLayouts) {
    struct Case {
        const char* name;
        int autoScale;
        float scale;
        int columns;
        int pages;
    };
    // Columns are the automatic scaling flag, the scale, the page columns and the expected pages.
    // An empty drawing still gives one page with automatic scaling but none with a fixed scale,
    // and a scale or column count that allows no layout gives none.
    const Case cases[] = {
        {"empty, automatic", 1, 1, 1, 1},
        {"empty, fixed", 0, 1, 1, 0},
        {"fixed scale 0", 0, 0, 1, 0},
        {"automatic, 0 columns", 1, 1, 0, 0},
        {"fixed negative scale", 0, -1, 1, 0},
    };
    for (const Case& c : cases) {
        RecordingPrintDevice device(sheetW, sheetH);
        TestPrintOut po;
        po.autoScale = c.autoScale;
        po.scale = c.scale;
        po.horNumPages = c.columns;
        // Cases with "empty" in their name get no box, so renaming a case can change what it
        // tests.
        if (std::string(c.name).find("empty") == std::string::npos)
            po.box(FRectangle(FPoint(0, 0), 5000, 5000));
        po.printPages(device);
        EXPECT_EQ(device.pages(), c.pages) << c.name;
        EXPECT_EQ(po.currentPageNo, c.pages + 1) << c.name;
        // A division by a zero scale would show up as "inf" in the text of a recorded call.
        for (const auto& call : device.calls)
            EXPECT_EQ(call.find("inf"), std::string::npos) << c.name << ": " << call;
        // Only the empty drawing with automatic scaling gets here.
        if (c.pages == 1) {
            // Centred on (0, 0).
            const FRectangle& r = device.clips[0];
            EXPECT_NEAR(r.x() + r.width / 2, 0, 1e-3) << c.name;
            EXPECT_NEAR(r.y() + r.height / 2, 0, 1e-3) << c.name;
            EXPECT_FLOAT_EQ(po.scale, 1) << c.name;
        }
    }
}

TEST(PageLayoutTest, NoUsableAreaPrintsNoPage) {
    // The margins take 20 on each side, so a width of 30 leaves -10.
    RecordingPrintDevice device(30, sheetH);
    TestPrintOut po;
    po.autoScale = 1;
    po.box(FRectangle(FPoint(0, 0), 100, 100));
    po.printPages(device);
    EXPECT_EQ(device.pages(), 0);
}

TEST(PageLayoutTest, ASmallDrawingIsCentredAtScaleOne) {
    RecordingPrintDevice device(sheetW, sheetH);
    TestPrintOut po;
    po.autoScale = 1;
    const FRectangle b(FPoint(100, 50), 200, 100);
    po.box(b);
    po.printPages(device);
    // The 200 x 100 box would fit at a scale of 2.8, but automatic scaling does not enlarge a
    // drawing beyond 1.
    EXPECT_FLOAT_EQ(po.scale, 1);
    ASSERT_EQ(device.mappings.size(), 1u);
    // The drawing's centre less half the usable area and the margin: 200 - 280 - 20 = -100 across,
    // and 100 - 380 - 20 = -300 down.
    EXPECT_FLOAT_EQ(device.mappings[0].originX, (100 + 100) - usableW / 2 - 20);
    EXPECT_FLOAT_EQ(device.mappings[0].originY, (50 + 50) - usableH / 2 - 20);
    // With a single page the device is told the drawing's own box, not the area of the page.
    EXPECT_TRUE(device.called("pageRectangle 100,50 200x100"));
    // The centre of the drawing at the centre of the sheet.
    const FPoint centre = onSheet(device.mappings[0], FPoint(200, 100));
    EXPECT_NEAR(centre.x, sheetW / 2, 1e-3);
    EXPECT_NEAR(centre.y, sheetH / 2, 1e-3);
}

TEST(PageLayoutTest, TheInfoBoxStrip) {
    struct Case {
        PrintOut::InfoBoxLocation location;
        float size;
        float usableWidth, usableHeight, xShift, yShift;
    };
    // The strip shares the margin: a size of 50 takes only 50 - 20 = 30 from the usable area, and
    // a size of 20 takes nothing. On the left or at the top it also moves the drawing by those 30,
    // while on the right or at the bottom the drawing stays at the margin.
    const Case cases[] = {
        {PrintOut::LEFT, 50, usableW - 30, usableH, 30, 0},
        {PrintOut::RIGHT, 50, usableW - 30, usableH, 0, 0},
        {PrintOut::TOP, 50, usableW, usableH - 30, 0, 30},
        {PrintOut::BOTTOM, 50, usableW, usableH - 30, 0, 0},
        {PrintOut::LEFT, 20, usableW, usableH, 0, 0},
    };
    for (const Case& c : cases) {
        RecordingPrintDevice device(sheetW, sheetH);
        TestPrintOut po;
        po.doInfoBox = 1;
        po.infoBoxSize = c.size;
        po.infoBoxLocation = c.location;
        // Two pages side by side, so the drawing is not centred.
        po.box(FRectangle(FPoint(0, 0), 1.5f * c.usableWidth, 0.5f * c.usableHeight));
        po.printPages(device);
        ASSERT_EQ(device.clips.size(), 2u) << c.location;
        for (int page = 0; page < 2; ++page) {
            EXPECT_FLOAT_EQ(device.clips[page].width, c.usableWidth) << c.location;
            EXPECT_FLOAT_EQ(device.clips[page].height, c.usableHeight) << c.location;
            const FPoint corner = onSheet(device.mappings[page], device.clips[page].origin);
            EXPECT_NEAR(corner.x, 20 + c.xShift, 1e-3) << c.location;
            EXPECT_NEAR(corner.y, 20 + c.yShift, 1e-3) << c.location;
        }
    }
}

TEST(PageLayoutTest, AutomaticScalingRelayoutsAtMostTenTimes) {
    // Every relayout grows the box by 1 in both directions.
    RecordingPrintDevice device(sheetW, sheetH);
    TestPrintOut growing;
    growing.autoScale = 1;
    Box& box = growing.box(FRectangle(FPoint(0, 0), 100, 100));
    // The comma joins both steps, so width and height grow in the same relayout.
    growing.onRelayout = [&](TestPrintOut&) { box.box.width += 1, box.box.height += 1; };
    growing.printPages(device);
    EXPECT_EQ(growing.relayouts, 10);
    // Ten relayouts take the box from 100 to 110, and the page rectangle has the size reached by
    // the last one.
    EXPECT_TRUE(device.called("pageRectangle 0,0 110x110"));

    // The second relayout shrinks the box: the box of the first stays.
    RecordingPrintDevice other(sheetW, sheetH);
    TestPrintOut settling;
    settling.autoScale = 1;
    Box& box2 = settling.box(FRectangle(FPoint(0, 0), 100, 100));
    settling.onRelayout = [&](TestPrintOut& po) {
        box2.box.width = box2.box.height = po.relayouts == 1 ? 105 : 50;
    };
    settling.printPages(other);
    // The box grows from 100 to 105 and then drops to 50. The loop ends at the relayout that did
    // not enlarge it and keeps 105 for the page, although the box itself now measures 50.
    EXPECT_EQ(settling.relayouts, 2);
    EXPECT_TRUE(other.called("pageRectangle 0,0 105x105"));
}

TEST(PageLayoutTest, TheInfoBoxDrawsAtZoomOneAndTheZoomSettingComesBack) {
    K5Environment& env = globalEnvironment();
    // The value is copied before the setting is changed, with 1.0 standing in when the variable
    // does not exist.
    const String kept = env.find(K5_zoom) ? env.find(K5_zoom)->value : String("1.0");
    env.set(K5_zoom, "2.5", K5_PW);
    RecordingPrintDevice device(sheetW, sheetH);
    TestPrintOut po;
    po.doInfoBox = 1;
    po.scale = 0.5f;
    // At scale 0.5 the box is 840 wide on a usable 560, which makes two pages and so two info
    // boxes.
    po.box(FRectangle(FPoint(0, 0), 3 * usableW, usableH));
    po.printPages(device);
    ASSERT_EQ(po.infoBoxes.size(), 2u);
    // The info box is drawn in sheet units: device zoom 1, origin 0 and K5_zoom at 1.0, whatever
    // the drawing uses.
    for (const auto& box : po.infoBoxes) {
        EXPECT_EQ(box.k5Zoom, "1.0");
        EXPECT_FLOAT_EQ(box.zoom, 1);
        EXPECT_FLOAT_EQ(box.originX, 0);
        EXPECT_FLOAT_EQ(box.originY, 0);
    }
    EXPECT_STREQ(env.find(K5_zoom)->value.chars(), "2.5");
    // The drawing itself must still be clipped under its own scale, so the info box's mapping may
    // not leak into it.
    EXPECT_FLOAT_EQ(device.mappings[0].zoom, 0.5f);
    env.set(K5_zoom, kept, K5_PW);
}

TEST(PageLayoutTest, LandscapeTurnsTheUsableArea) {
    RecordingPrintDevice device(sheetW, sheetH);
    TestPrintOut po;
    po.landscape = 1;
    po.scale = 1;
    po.box(FRectangle(FPoint(0, 0), 10, 10));
    po.printPages(device);
    EXPECT_EQ(device.landscape, 1);
    ASSERT_EQ(device.clips.size(), 1u);
    // The device keeps its 600 x 800, and only the usable area is turned: 760 wide and 560 high
    // after both margins.
    EXPECT_FLOAT_EQ(device.clips[0].width, sheetH - 40);
    EXPECT_FLOAT_EQ(device.clips[0].height, sheetW - 40);
}

TEST(PageLayoutTest, TheSettingsComeFromTheConfiguration) {
    K5Environment& env = globalEnvironment();
    struct Setting {
        const char* name;
        const char* value;
    };
    // The switches are compared exactly, so "Landscape" with a capital and "1 " with a blank both
    // count as off, while "1" turns the info box on. The numbers are read from their start:
    // "0.25x" gives 0.25, "3rd" gives 3 and "x" gives 0.
    const Setting settings[] = {{K5_ps_mode, "Landscape"}, {K5_ps_auto_scale, "1 "}, {K5_ps_scale, "0.25x"},
                                {K5_ps_columns, "3rd"},     {K5_ps_rows, "x"},         {K5_print_box, "1"}};
    std::vector<String> kept;
    for (const Setting& s : settings) {
        // Relies on each of these variables being defined already, as the result of find is used
        // at once.
        kept.push_back(env.find(s.name)->value);
        env.set(s.name, s.value, K5_RW);
    }
    // Constructed only after the settings are in place, because that is when they are read.
    PrintOut po;
    EXPECT_EQ(po.landscape, 0);
    EXPECT_EQ(po.autoScale, 0);
    EXPECT_FLOAT_EQ(po.scale, 0.25f);
    EXPECT_EQ(po.horNumPages, 3);
    EXPECT_EQ(po.verNumPages, 0);
    EXPECT_EQ(po.doInfoBox, 1);
    EXPECT_EQ(po.currentPageNo, 0);
    EXPECT_FLOAT_EQ(po.margin, 20);
    EXPECT_EQ(po.infoBoxLocation, PrintOut::BOTTOM);
    // kept was filled in the order of settings, so the same index puts each value back under its
    // own name.
    for (std::size_t i = 0; i < kept.size(); ++i)
        env.set(settings[i].name, kept[i], K5_RW);
}

} // namespace
