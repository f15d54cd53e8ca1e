// The metafile device and the files it makes: the enhanced metafile as the
// recording context lays it out, its conversion into a Windows metafile,
// the placeable header, two independent converters that must read both, and
// the bytes of a drawing against those of its reference.
#include "print/EMFDevice.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "foundation/PathName.h"
#include "print/MsPrinter.h"
#include "print/PrintOut.h"
#include "tests/print/PictureFixture.h"

#include "foundation/SubString.h"
#include "graphics/Brush.h"
#include "graphics/FRectangle.h"
#include "graphics/FontSpec.h"
#include "graphics/Pen.h"
#include "platform/Fonts.h"
#include "platform/Metafiles.h"
#include "platform/ScreenContext.h"
#include "print/PlaceableHeader.h"
#include "tests/print/MetafileChecks.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/support/ChosenFontEngine.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

using namespace metafile_reader;

namespace {

std::vector<uint8_t> recorded(platform::TEnhMetaFileDC& dc) {
    return dc.close()->bytes();
}

// A box of 96 x 48 drawing units with its corner at (200, 100): one
// rectangle, one line across it and one text, on a device prepared as the
// printer prepares it.
struct SmallPicture {
    SmallPicture() {
        device.setDC(dc);
        device.prepareContext();
        device.setSize(96, 48);
        device.setOriginX(200);
        device.setOriginY(100);
        device.drawRectangle(FRectangle(FPoint(200, 100), 96, 48), Pen(0, 0, Color(0, 0, 0)));
        device.drawLine(FPoint(200, 100), FPoint(290, 140), Pen(0, 0, Color(255, 0, 0)));
        device.drawString(FPoint(210, 130), SubString(text, Range(0, text.length())), FontSpec("Arial", 0, 12, 0), Color(0, 0, 255),
                          Color(255, 255, 255));
    }
    Emf close() { return Emf(recorded(*dc)); }

    platform::ScreenContext screen;
    platform::TEnhMetaFileDC* dc = new platform::TEnhMetaFileDC(screen);
    EMFDevice device;
    String text = "Cust\xE9mer \x80";
};

// Every kind of record the device makes besides lines and boxes, wide
// dashed pens and an underlined font included.
void drawEveryShape(EMFDevice& device, const CVList<FPoint>& curve) {
    device.drawBezier(curve, Pen(1, 3, Color(0, 128, 0)));
    device.drawLines(curve, Pen(0, 2, Color(0, 0, 0)));
    device.fillPolygon(curve, Brush(0, Color(200, 200, 0)));
    device.drawArc(FRectangle(FPoint(250, 110), 30, 30), 0, 3, Pen());
    device.fillArc(FRectangle(FPoint(260, 120), 20, 20), 1, 6.3f, Brush(0, Color(0, 0, 128)));
    device.fillRectangle(FRectangle(FPoint(205, 102), 10, 10), Brush(0, Color(128, 0, 0)));
    device.drawPoint(FPoint(220, 105), Pen());
    String orders = "Orders";
    device.drawString(FPoint(205, 145), SubString(orders, Range(0, orders.length())), FontSpec("Arial", 3, 10, 1), Color(),
                      Color(255, 255, 255));
}

} // namespace

TEST(MetafileTest, AnEmptyRecordingHasAFrameWhoseRightIsBelowItsLeft) {
    platform::ScreenContext screen;
    platform::TEnhMetaFileDC dc(screen);
    const Emf emf(recorded(dc));
    expectWellFormed(emf);
    EXPECT_EQ(emf.records.size(), 2u);
    EXPECT_LT(emf.frame.right, emf.frame.left);
    EXPECT_LT(emf.bounds.right, emf.bounds.left);
    EXPECT_FALSE(dc.isOpen());
    EXPECT_EQ(dc.close(), nullptr);

    platform::TEnhMetaFileDC framed(screen, platform::DeviceRect{0, 0, 2540, 2540});
    const Emf inch(recorded(framed));
    expectWellFormed(inch);
    EXPECT_EQ(inch.frame.left, 0);
    EXPECT_EQ(inch.frame.top, 0);
    EXPECT_EQ(inch.frame.right, 2540);
    EXPECT_EQ(inch.frame.bottom, 2540);
}

TEST(MetafileTest, TheDeviceRecordsItsDrawingRelativeToTheBoxCorner) {
    SmallPicture picture;
    const Emf emf = picture.close();
    expectWellFormed(emf);

    const auto rectangles = emf.ofType(EMR_RECTANGLE);
    // The white box behind the text, then the outline: the outline is the
    // one drawn with a pen.
    ASSERT_EQ(rectangles.size(), 2u);
    const Rect outline = emf.rect(rectangles[0].offset + 8);
    EXPECT_EQ(outline.left, 0);
    EXPECT_EQ(outline.top, 0);
    EXPECT_EQ(outline.right, 96);
    EXPECT_EQ(outline.bottom, 48);

    const auto moves = emf.ofType(EMR_MOVETOEX);
    const auto lines = emf.ofType(EMR_LINETO);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(emf.field(moves[0], 0), 0);
    EXPECT_EQ(emf.field(moves[0], 1), 0);
    EXPECT_EQ(emf.field(lines[0], 0), 90);
    EXPECT_EQ(emf.field(lines[0], 1), 40);

    const auto texts = emf.ofType(EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(emf.field(texts[0], 7), 10); // reference point
    EXPECT_EQ(emf.field(texts[0], 8), 30);
    const uint32_t chars = u32(emf.bytes, texts[0].offset + 44);
    ASSERT_EQ(chars, 10u);
    // Windows-1252 as UTF-16: the e acute stays, 0x80 is the euro sign.
    EXPECT_EQ(u16(emf.bytes, texts[0].offset + 76 + 2 * 4), 0xE9);
    EXPECT_EQ(u16(emf.bytes, texts[0].offset + 76 + 2 * 9), 0x20AC);
    const auto aligns = emf.ofType(EMR_SETTEXTALIGN);
    ASSERT_FALSE(aligns.empty());
    EXPECT_LT(aligns[0].offset, texts[0].offset);
    EXPECT_EQ(emf.field(aligns[0], 0), 24); // baseline

    // makeWPen's pen: width 1, solid, in the pen's colour, selected before
    // the outline.
    const auto pens = emf.ofType(EMR_EXTCREATEPEN);
    ASSERT_EQ(pens.size(), 2u);
    EXPECT_EQ(emf.field(pens[0], 6), 1);
    EXPECT_EQ(emf.field(pens[0], 5) & 0xf, 0);
    EXPECT_EQ(emf.field(pens[1], 8), 0x0000ff);
    EXPECT_LT(pens[0].offset, rectangles[0].offset);
    const auto fonts = emf.ofType(EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(emf.field(fonts[0], 1), -12);
    EXPECT_EQ(emf.field(fonts[0], 5), 400);
    // Handles: the objects alive at once, and slot 0.
    EXPECT_GE(emf.nHandles, 3);

    // The frame spans the outline with its whole width: the box of 96 by 48
    // pixels at 96 per inch and half a pixel around, rounded outwards, as
    // are the bounds to whole pixels.
    EXPECT_EQ(emf.bounds.left, -1);
    EXPECT_EQ(emf.bounds.top, -1);
    EXPECT_EQ(emf.bounds.right, 97);
    EXPECT_EQ(emf.bounds.bottom, 49);
    EXPECT_EQ(emf.frame.left, -14);
    EXPECT_EQ(emf.frame.top, -14);
    EXPECT_EQ(emf.frame.right, 2554);
    EXPECT_EQ(emf.frame.bottom, 1284);
}

// A layout measures on the recording many times over; the file holds only
// what was drawn, and nothing once the recording is closed.
TEST(MetafileTest, QueriesAnswerWithTheSelectedFontAndWriteNothing) {
    platform::FixedFontEngine fixed;
    const ChosenFontEngine metrics(&fixed);
    platform::ScreenContext screen;
    const platform::Font font(platform::FontDescription{20, 400, false, false, "Arial"});
    platform::TEnhMetaFileDC asked(screen);
    platform::TEnhMetaFileDC quiet(screen);
    for (platform::TEnhMetaFileDC* dc : {&asked, &quiet})
        dc->selectFont(&font);
    platform::TextMetrics answer;
    ASSERT_TRUE(asked.textMetrics(answer));
    EXPECT_EQ(answer.ascent, font.metrics().ascent);
    int width = 0;
    ASSERT_TRUE(asked.textExtent("Orders", 6, width));
    EXPECT_EQ(width, font.textExtent("Orders", 6));
    platform::CharWidths widths;
    EXPECT_TRUE(asked.charWidths('O', widths));
    EXPECT_EQ(asked.nearestColor(0x12345678), 0x345678u);
    for (platform::TEnhMetaFileDC* dc : {&asked, &quiet})
        dc->textOut(platform::DevicePoint{10, 30}, "Orders", 6);
    EXPECT_EQ(recorded(asked), recorded(quiet));

    asked.lineTo(platform::DevicePoint{40, 40});
    asked.textOut(platform::DevicePoint{10, 30}, "late", 4);
    EXPECT_FALSE(asked.isOpen());
    EXPECT_EQ(asked.close(), nullptr);
    EXPECT_EQ(asked.position().x, 40);
}

// A recording with no frame given is framed by all it drew, each line with
// its whole width: half the pen's width beyond the line's points on every
// side (its round caps and joins), rounded outwards to hundredths of a
// millimetre at 96 pixels per inch; the bounds to whole pixels.
TEST(MetafileTest, TheFrameHoldsEveryLinesWholeWidth) {
    using platform::DevicePoint;
    using platform::PenDescription;
    using platform::PenStyle;
    const struct {
        const char* name;
        int width;
        std::function<void(platform::TEnhMetaFileDC&)> draw;
        Rect frame;
        Rect bounds;
    } cases[] = {
        // 9.5 px * 2540 / 96 = 251.35, 50.5 px = 1336.15.
        {"a thin line", 1, [](auto& dc) { dc.moveTo({10, 20}); dc.lineTo({50, 20}); }, {251, 515, 1337, 543},
         {9, 19, 51, 21}},
        // 7 px beyond: 3 px = 79.375, 57 px = 1508.125.
        {"a wide line's caps", 14, [](auto& dc) { dc.moveTo({10, 20}); dc.lineTo({50, 20}); }, {79, 343, 1509, 715},
         {3, 13, 57, 27}},
        {"a wide polyline's joins", 6,
         [](auto& dc) {
             const DevicePoint points[] = {{0, 0}, {40, 30}, {80, 0}};
             dc.polyline(points, 3);
         },
         {-80, -80, 2197, 874}, {-3, -3, 83, 33}},
        {"a rectangle's outline", 4, [](auto& dc) { dc.rectangle({0, 0, 96, 48}); }, {-53, -53, 2593, 1323},
         {-2, -2, 98, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScreenContext screen;
        platform::TEnhMetaFileDC dc(screen);
        dc.selectPen(PenDescription{PenStyle::solid, c.width, 0});
        c.draw(dc);
        const Emf emf(recorded(dc));
        expectWellFormed(emf);
        EXPECT_EQ(emf.frame.left, c.frame.left);
        EXPECT_EQ(emf.frame.top, c.frame.top);
        EXPECT_EQ(emf.frame.right, c.frame.right);
        EXPECT_EQ(emf.frame.bottom, c.frame.bottom);
        EXPECT_EQ(emf.bounds.left, c.bounds.left);
        EXPECT_EQ(emf.bounds.top, c.bounds.top);
        EXPECT_EQ(emf.bounds.right, c.bounds.right);
        EXPECT_EQ(emf.bounds.bottom, c.bounds.bottom);
    }
}

TEST(MetafileTest, PointListsUseTheThirtyTwoBitFormsOnlyWhenACoordinateNeedsThem) {
    for (int32_t far : {30000, 40000, -40000}) {
        platform::ScreenContext screen;
        platform::TEnhMetaFileDC dc(screen);
        const platform::DevicePoint points[] = {{0, 0}, {far, 10}, {20, 20}, {30, 0}};
        dc.polyline(points, 4);
        dc.polyBezier(points, 4);
        dc.fillPolygon(points, 4, platform::BrushDescription{platform::BrushStyle::solid, 0x00ff00});
        const Emf emf(recorded(dc));
        expectWellFormed(emf);
        const bool small = far == 30000;
        ASSERT_EQ(emf.ofType(small ? EMR_POLYLINE16 : EMR_POLYLINE).size(), 1u) << far;
        EXPECT_EQ(emf.ofType(small ? EMR_POLYBEZIER16 : EMR_POLYBEZIER).size(), 1u) << far;
        const auto polygons = emf.ofType(small ? EMR_POLYGON16 : EMR_POLYGON);
        ASSERT_EQ(polygons.size(), 1u) << far;
        EXPECT_EQ(emf.points(polygons[0])[2], far);
        // A fill: the stock null pen and the winding rule before it.
        const auto fill = emf.ofType(EMR_SETPOLYFILLMODE);
        ASSERT_EQ(fill.size(), 1u);
        EXPECT_EQ(emf.field(fill[0], 0), 2);
        bool nullPen = false;
        for (const EmfRecord& r : emf.ofType(EMR_SELECTOBJECT))
            nullPen = nullPen || static_cast<uint32_t>(emf.field(r, 0)) == 0x80000008u;
        EXPECT_TRUE(nullPen);
        // The far point and half the line's pixel, to whole pixels.
        EXPECT_EQ(far < 0 ? emf.bounds.left : emf.bounds.right, far < 0 ? far - 1 : far + 1);
    }
}

TEST(MetafileTest, TheWindowsMetafileSpansTheFrameInTheGivenUnits) {
    SmallPicture picture;
    const platform::EnhancedMetafile metafile(picture.dc->close()->bytes());
    const std::vector<uint8_t> bits = platform::windowsMetafileBits(metafile, 1000);
    const Wmf wmf(bits);
    expectWellFormed(wmf, 0);
    EXPECT_FALSE(wmf.placeable);
    ASSERT_GE(wmf.records.size(), 3u);
    EXPECT_EQ(wmf.records[0].function, META_SETMAPMODE);
    EXPECT_EQ(wmf.records[0].params, std::vector<int16_t>{8});
    // The window is the frame: the box and half the outline's pixel around
    // it, -14 to 2554 by -14 to 1284 hundredths of a millimetre.
    EXPECT_EQ(wmf.records[1].function, META_SETWINDOWORG);
    EXPECT_EQ(wmf.records[1].params, (std::vector<int16_t>{-5, -5}));
    EXPECT_EQ(wmf.records[2].function, META_SETWINDOWEXT);
    EXPECT_EQ(wmf.records[2].params, (std::vector<int16_t>{511, 1011}));

    // Pixels at 1000 units per inch: 96 px is 1000 units.
    const auto rectangles = wmf.ofFunction(META_RECTANGLE);
    ASSERT_EQ(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[0].params, (std::vector<int16_t>{500, 1000, 0, 0}));
    const auto lines = wmf.ofFunction(META_LINETO);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].params, (std::vector<int16_t>{417, 938}));
    const auto texts = wmf.ofFunction(META_EXTTEXTOUT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].params[0], 313); // 30 px
    EXPECT_EQ(texts[0].params[1], 104); // 10 px
    EXPECT_EQ(Wmf::text(texts[0]), "Cust\xE9mer \x80");
    const auto fonts = wmf.ofFunction(META_CREATEFONTINDIRECT);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].params[0], -125);
    EXPECT_EQ(fonts[0].params[6] >> 8, 1); // the default character set
    const auto pens = wmf.ofFunction(META_CREATEPENINDIRECT);
    ASSERT_GE(pens.size(), 2u);
    EXPECT_EQ(pens[0].params[1], 10); // one pixel, in units
    // Objects are selected after they are made and deleted once replaced.
    EXPECT_FALSE(wmf.ofFunction(META_SELECTOBJECT).empty());
    EXPECT_FALSE(wmf.ofFunction(META_DELETEOBJECT).empty());
    EXPECT_GE(wmf.objects, 3);

    EXPECT_TRUE(platform::windowsMetafileBits(platform::EnhancedMetafile({1, 2, 3}), 1000).empty());
}

TEST(MetafileTest, AClipLivesBetweenASavedAndARestoredState) {
    platform::ScreenContext screen;
    platform::TEnhMetaFileDC dc(screen);
    dc.setClipRectangle(platform::DeviceRect{0, 0, 50, 50});
    dc.selectPen(platform::PenDescription{platform::PenStyle::solid, 1, 0});
    dc.lineTo(platform::DevicePoint{40, 40});
    dc.selectPen(platform::PenDescription{platform::PenStyle::dashed, 3, 0xff});
    dc.lineTo(platform::DevicePoint{10, 40});
    dc.clearClip();
    dc.lineTo(platform::DevicePoint{90, 90});
    const platform::EnhancedMetafile metafile(recorded(dc));
    const Emf emf(metafile.bytes());
    expectWellFormed(emf);
    EXPECT_EQ(emf.ofType(EMR_INTERSECTCLIPRECT).size(), 1u);
    EXPECT_EQ(emf.ofType(EMR_EXTSELECTCLIPRGN).size(), 1u);

    const Wmf wmf(platform::windowsMetafileBits(metafile, 1000));
    expectWellFormed(wmf, 0);
    std::vector<uint16_t> order;
    for (const WmfRecord& r : wmf.records)
        if (r.function == META_SAVEDC || r.function == META_RESTOREDC || r.function == META_DELETEOBJECT ||
            r.function == META_INTERSECTCLIPRECT || r.function == META_LINETO ||
            (r.function == META_POLYLINE && (order.empty() || order.back() != META_POLYLINE)))
            order.push_back(r.function);
    // The first pen is deleted only once the state that held it is gone;
    // the dashed pen draws its lines dash by dash.
    EXPECT_EQ(order, (std::vector<uint16_t>{META_SAVEDC, META_INTERSECTCLIPRECT, META_LINETO, META_POLYLINE,
                                            META_RESTOREDC, META_DELETEOBJECT, META_POLYLINE}));
}

// Readers draw a dashed pen wider than a unit solid, and some any dashed
// pen: the Windows metafile draws the dashes, three widths long with gaps
// as long, each a line of its own in a solid pen, the pattern running on
// round corners.
TEST(MetafileTest, ADashedPenDrawsEachDashAsALineOfItsOwn) {
    platform::ScreenContext screen;
    platform::TEnhMetaFileDC dc(screen);
    dc.selectPen(platform::PenDescription{platform::PenStyle::dashed, 3, 0});
    dc.selectBrush(platform::BrushDescription{platform::BrushStyle::solid, 0xffffff});
    dc.moveTo(platform::DevicePoint{0, 10});
    dc.lineTo(platform::DevicePoint{90, 10});
    const platform::DevicePoint corner[] = {{0, 20}, {5, 20}, {5, 40}};
    dc.polyline(corner, 3);
    dc.rectangle(platform::DeviceRect{20, 20, 38, 38});
    const platform::EnhancedMetafile metafile(recorded(dc));
    const Wmf wmf(platform::windowsMetafileBits(metafile, 1000));
    expectWellFormed(wmf, 0);
    for (const WmfRecord& pen : wmf.ofFunction(META_CREATEPENINDIRECT))
        EXPECT_NE(pen.params[0], 1) << "no dashed pen";
    EXPECT_TRUE(wmf.ofFunction(META_LINETO).empty());
    // 96 pixels are 1000 units; x, y of each point.
    const auto unit = [](double px) { return static_cast<int16_t>(std::lround(px * 1000 / 96)); };
    std::vector<std::vector<int16_t>> dashes;
    for (const WmfRecord& r : wmf.ofFunction(META_POLYLINE))
        dashes.push_back(r.params);
    ASSERT_EQ(dashes.size(), 5u + 2u + 4u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dashes[i], (std::vector<int16_t>{2, unit(18 * i), unit(10), unit(18 * i + 9), unit(10)})) << i;
    EXPECT_EQ(dashes[5], (std::vector<int16_t>{3, 0, unit(20), unit(5), unit(20), unit(5), unit(24)}));
    EXPECT_EQ(dashes[6], (std::vector<int16_t>{2, unit(5), unit(33), unit(5), unit(40)}));
    // The rectangle is filled without its outline, then outlined dash by
    // dash.
    ASSERT_EQ(wmf.ofFunction(META_RECTANGLE).size(), 1u);
    EXPECT_EQ(dashes[7][1], unit(20));
    EXPECT_EQ(dashes[7][2], unit(20));

    // libwmf draws each of them.
    TestTree tree;
    writeFile(tree / "dashed.wmf", platform::windowsMetafileBits(metafile, 1000));
    const ConverterRun run = convertToSvg(tree / "dashed.wmf", tree / "dashed.svg");
    ASSERT_EQ(run.status, 0) << run.output;
    std::size_t drawn = 0;
    for (std::size_t at = run.svg.find("<polyline"); at != std::string::npos; at = run.svg.find("<polyline", at + 1))
        ++drawn;
    EXPECT_EQ(drawn, dashes.size());

    // A line of millions of dashes is drawn solid.
    platform::TEnhMetaFileDC far(screen);
    far.selectPen(platform::PenDescription{platform::PenStyle::dashed, 1, 0});
    far.moveTo(platform::DevicePoint{0, 0});
    far.lineTo(platform::DevicePoint{1000000000, 0});
    const Wmf solid(platform::windowsMetafileBits(platform::EnhancedMetafile(recorded(far)), 1000));
    EXPECT_EQ(solid.ofFunction(META_LINETO).size(), 1u);
    EXPECT_TRUE(solid.ofFunction(META_POLYLINE).empty());
}

// A line's move is written after its pen: a reader that loses the pen
// selected between them draws the line in the pen before.
TEST(MetafileTest, ALineSelectsItsPenBeforeItsMove) {
    platform::ScreenContext screen;
    platform::TEnhMetaFileDC dc(screen);
    dc.moveTo(platform::DevicePoint{10, 10});
    dc.selectPen(platform::PenDescription{platform::PenStyle::solid, 3, 0});
    dc.lineTo(platform::DevicePoint{10, 90});
    const Emf emf(recorded(dc));
    expectWellFormed(emf);
    std::vector<uint32_t> order;
    for (const EmfRecord& r : emf.records)
        if (r.type == EMR_EXTCREATEPEN || r.type == EMR_SELECTOBJECT || r.type == EMR_MOVETOEX || r.type == EMR_LINETO)
            order.push_back(r.type);
    EXPECT_EQ(order, (std::vector<uint32_t>{EMR_EXTCREATEPEN, EMR_SELECTOBJECT, EMR_MOVETOEX, EMR_LINETO}));
}

TEST(MetafileTest, ThePlaceableHeaderFitsTheFrameIntoSixteenBits) {
    struct Case {
        long long width, height;
        int right, bottom, unitsPerInch;
    };
    for (const Case& c : {Case{2540, 2540, 999, 999, 1000}, Case{2539, 1269, 999, 499, 1000},
                          Case{83229, 100, 32767, 39, 1000}, Case{83231, 100, 32735, 39, 999},
                          // 10,000 pixels wide: 264,583 hundredths of a millimetre.
                          Case{264583, 2540, 32708, 313, 314}}) {
        const PlaceableHeader header = PlaceableHeader::forFrame(c.width, c.height);
        EXPECT_EQ(header.right, c.right) << c.width;
        EXPECT_EQ(header.bottom, c.bottom) << c.width;
        EXPECT_EQ(header.unitsPerInch, c.unitsPerInch) << c.width;
        if (c.unitsPerInch < 1000) {
            EXPECT_GT(platform::toMetafileUnits(c.width, c.unitsPerInch + 1), 32767);
        }

        const std::string bytes = header.bytes();
        ASSERT_EQ(bytes.size(), 22u);
        const std::vector<uint8_t> raw(bytes.begin(), bytes.end());
        EXPECT_EQ(std::string(bytes, 0, 4), "\xD7\xCD\xC6\x9A");
        EXPECT_EQ(u16(raw, 4), 0);
        EXPECT_EQ(u16(raw, 6), 0);
        EXPECT_EQ(u16(raw, 8), 0);
        EXPECT_EQ(u16(raw, 10), c.right);
        EXPECT_EQ(u16(raw, 12), c.bottom);
        EXPECT_EQ(u16(raw, 14), c.unitsPerInch);
        EXPECT_EQ(u32(raw, 16), 0u);
        uint16_t checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= u16(raw, 2 * i);
        EXPECT_EQ(u16(raw, 20), checksum);
        if (c.unitsPerInch == 1000) {
            EXPECT_EQ(u16(raw, 20), c.right ^ c.bottom ^ 0x54F9);
        }
    }
    EXPECT_EQ(PlaceableHeader::forFrame(2540, 2540).bytes().substr(20), "\xF9\x54");
}

TEST(MetafileTest, TheDocumentOperationsDoNextToNothing) {
    EMFDevice device;
    MemoryFile out;
    EXPECT_EQ(device.beginDocument("title", out.file, nullptr), 0);
    device.setLandscape(1);
    device.beginPage();
    EXPECT_EQ(device.landscape, 0);
    device.endPage();
    device.endDocument(nullptr);
    EXPECT_EQ(out.text(), "");
}

TEST(MetafileTest, IndependentConvertersReadBothFormats) {
    SmallPicture picture;
    EMFDevice& device = picture.device;
    CVList<FPoint> curve;
    FPoint p[4] = {FPoint(200, 140), FPoint(230, 100), FPoint(260, 148), FPoint(290, 110)};
    for (FPoint& q : p)
        curve.append(&q);
    drawEveryShape(device, curve);
    const platform::EnhancedMetafile metafile(picture.dc->close()->bytes());
    const platform::DeviceRect frame = metafile.frame();
    const PlaceableHeader header = PlaceableHeader::forFrame(frame.right - frame.left, frame.bottom - frame.top);
    std::vector<uint8_t> wmf;
    const std::string head = header.bytes();
    wmf.insert(wmf.end(), head.begin(), head.end());
    const std::vector<uint8_t> bits = platform::windowsMetafileBits(metafile, header.unitsPerInch);
    wmf.insert(wmf.end(), bits.begin(), bits.end());
    expectWellFormed(Wmf(wmf), 22);

    TestTree tree;
    writeFile(tree / "p.emf", metafile.bytes());
    writeFile(tree / "p.wmf", wmf);
    const ConverterRun fromWmf = convertToSvg(tree / "p.wmf", tree / "w.svg");
    const ConverterRun fromEmf = convertToSvg(tree / "p.emf", tree / "e.svg");
    for (const ConverterRun* run : {&fromWmf, &fromEmf}) {
        EXPECT_EQ(run->status, 0) << run->output;
        EXPECT_NE(run->svg.find("Orders"), std::string::npos) << run->svg;
        EXPECT_NEAR(svgAspect(run->svg), 2.0, 0.1) << run->svg.substr(0, 400);
    }
}

// Every kind of call the device makes of its context, with clips that follow
// one another, a point list too wide for the 16-bit forms and the frame that
// lowers the units per inch, measured with fixed metrics: both files must
// keep the bytes of their references.
TEST(MetafileTest, ADrawingWritesTheBytesOfItsReference) {
    platform::FixedFontEngine fixed;
    const ChosenFontEngine metrics(&fixed);
    PictureFixture fixture;
    platform::ScreenContext screen;
    auto* dc = new platform::TEnhMetaFileDC(screen);
    EMFDevice device;
    device.setDC(dc);
    device.prepareContext();
    const FRectangle box = fixture.boundingBox();
    device.setSize(box.width, box.height);
    device.setOriginX(box.x());
    device.setOriginY(box.y());
    fixture.drawOn(device);

    device.clip(FRectangle(FPoint(100, 120), 200, 100));
    drawEveryShape(device, fixture.curvePoints);
    device.clip(FRectangle(FPoint(150, 150), 300, 200));
    CVList<FPoint> far;
    FPoint ends[4] = {FPoint(100, 120), FPoint(60000, 130), FPoint(300, 380), FPoint(200, 300)};
    for (FPoint& p : ends)
        far.append(&p);
    device.drawLines(far, Pen(1, 3, Color(0, 0, 255)));
    device.drawBezier(far, Pen(0, 1, Color(0, 0, 0)));
    device.fillPolygon(far, Brush(0, Color(0, 200, 200)));
    device.drawRoundedRectangle(FRectangle(FPoint(160, 160), 80, 40), Pen(0, 2, Color(128, 0, 128)));
    device.unclip();
    String after = "unclipped \xE9\x80";
    device.drawString(FPoint(120, 395), SubString(after, Range(0, after.length())), FontSpec("Arial", 1, 20, 0),
                      Color(0, 128, 0), Color(255, 255, 255));

    const std::unique_ptr<platform::EnhancedMetafile> metafile = dc->close();
    expectReference(metafile->bytes(), "drawing.emf");
    const platform::DeviceRect frame = metafile->frame();
    const PlaceableHeader header = PlaceableHeader::forFrame(frame.right - frame.left, frame.bottom - frame.top);
    EXPECT_LT(header.unitsPerInch, 1000);
    const std::string head = header.bytes();
    std::vector<uint8_t> wmf(head.begin(), head.end());
    const std::vector<uint8_t> bits = platform::windowsMetafileBits(*metafile, header.unitsPerInch);
    wmf.insert(wmf.end(), bits.begin(), bits.end());
    expectReference(wmf, "drawing.wmf");
}

namespace {

// The test picture as a print-out: laid out on the device it is prepared
// for, or refusing to prepare as a print-out without a diagram does.
class PicturePrintOut : public PrintOut {
public:
    explicit PicturePrintOut(bool empty = false) {
        if (!empty)
            setPicture(&fixture.picture);
        else
            setPicture(&nothing);
    }
    int prepare(PrintDevice& device) override {
        if (refuse) {
            postMessage(ERROR, 260004);
            return -1;
        }
        fixture.picture.setDevice(&device);
        fixture.picture.relayoutAll();
        return 0;
    }
    PictureFixture fixture;
    GrPicture nothing;
    bool refuse = false;
};

struct MetafilePrintTest : ::testing::Test {
    MetafilePrintTest() { currentExceptionHandler().clear(); }
    ~MetafilePrintTest() override { currentExceptionHandler().clear(); }
    int print(PrintOut& printOut, const std::string& name, MsPrinter::EncapsulatedFormat format) {
        return printer.printEncapsulated(printOut, "title", PathName((tree / name).c_str()), format);
    }
    TestTree tree;
    MsPrinter printer;
};

} // namespace

TEST_F(MetafilePrintTest, AnEmptyDrawingIsFramedOneInchSquare) {
    PicturePrintOut printOut(true);
    ASSERT_EQ(print(printOut, "e.wmf", MsPrinter::WMF), 0);
    ASSERT_EQ(print(printOut, "e.emf", MsPrinter::EMF), 0);
    const std::vector<uint8_t> wmfBytes = readFile(tree / "e.wmf");
    ASSERT_GE(wmfBytes.size(), 22u);
    EXPECT_EQ(std::string(wmfBytes.begin(), wmfBytes.begin() + 4), "\xD7\xCD\xC6\x9A");
    const Wmf wmf(wmfBytes);
    expectWellFormed(wmf, 22);
    EXPECT_EQ(wmf.box[2], 999);
    EXPECT_EQ(wmf.box[3], 999);
    EXPECT_EQ(wmf.unitsPerInch, 1000);
    EXPECT_EQ(wmf.checksum, 0x54F9);
    // Nothing shows, but readers that size a picture by what it draws see
    // the square inch.
    const auto rectangles = wmf.ofFunction(META_RECTANGLE);
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0].params, (std::vector<int16_t>{999, 999, 0, 0}));
    const auto pens = wmf.ofFunction(META_CREATEPENINDIRECT);
    const auto brushes = wmf.ofFunction(META_CREATEBRUSHINDIRECT);
    ASSERT_EQ(pens.size(), 1u);
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(pens[0].params[0], 5);
    EXPECT_EQ(brushes[0].params[0], 1);

    const Emf emf(readFile(tree / "e.emf"));
    expectWellFormed(emf);
    EXPECT_EQ(emf.frame.left, 0);
    EXPECT_EQ(emf.frame.top, 0);
    EXPECT_EQ(emf.frame.right, 2540);
    EXPECT_EQ(emf.frame.bottom, 2540);
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

TEST_F(MetafilePrintTest, ADrawingIsFramedByItsBoundingBox) {
    PicturePrintOut printOut;
    ASSERT_EQ(print(printOut, "p.wmf", MsPrinter::WMF), 0);
    ASSERT_EQ(print(printOut, "p.emf", MsPrinter::EMF), 0);
    const Emf emf(readFile(tree / "p.emf"));
    expectWellFormed(emf);
    const Wmf wmf(readFile(tree / "p.wmf"));
    expectWellFormed(wmf, 22);
    // The picture's box, corner at the origin, 96 pixels to the inch.
    const FRectangle box = printOut.fixture.picture.boundingBox();
    EXPECT_NEAR(emf.bounds.left, 0, 2);
    EXPECT_NEAR(emf.bounds.top, 0, 2);
    EXPECT_NEAR(emf.bounds.right, box.width, 3);
    EXPECT_NEAR(emf.bounds.bottom, box.height, 3);
    const int width = emf.frame.right - emf.frame.left;
    const int height = emf.frame.bottom - emf.frame.top;
    EXPECT_EQ(wmf.box[2], static_cast<int>(width * 0.39370078740157477));
    EXPECT_EQ(wmf.box[3], static_cast<int>(height * 0.39370078740157477));
    EXPECT_NEAR(wmf.box[2], box.width * 1000 / 96, 30);
    EXPECT_EQ(wmf.checksum, wmf.box[2] ^ wmf.box[3] ^ 0x54F9);
    // The file is the conversion behind 22 bytes of header.
    const std::vector<uint8_t> bits =
        platform::windowsMetafileBits(platform::EnhancedMetafile(emf.bytes), 1000);
    EXPECT_EQ(wmf.bytes.size(), bits.size() + 22);
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), wmf.bytes.begin() + 22));
    EXPECT_FALSE(emf.ofType(EMR_EXTTEXTOUTW).empty());

    for (const char* name : {"p.wmf", "p.emf"}) {
        const ConverterRun run = convertToSvg(tree / name, tree / (std::string(name) + ".svg"));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.svg.find("get_node(): node_p"), std::string::npos) << name;
        EXPECT_NEAR(svgAspect(run.svg), double(width) / height, 0.05) << name;
    }
}

TEST_F(MetafilePrintTest, AFailedPrintLeavesAnOldFileAsItWas) {
    tree.write("old.wmf", "old");
    tree.write("old.emf", "old");
    PicturePrintOut printOut;
    printOut.refuse = true;
    for (const auto& [name, format] : {std::pair{"old.wmf", MsPrinter::WMF}, std::pair{"old.emf", MsPrinter::EMF},
                                       std::pair{"new.emf", MsPrinter::EMF}}) {
        currentExceptionHandler().clear();
        const MessageMark printing;
        EXPECT_EQ(print(printOut, name, format), -1);
        EXPECT_TRUE(printing.postedSince(260004));
        EXPECT_FALSE(printing.postedSince(10202));
    }
    EXPECT_EQ(readFile(tree / "old.wmf"), std::vector<uint8_t>({'o', 'l', 'd'}));
    EXPECT_EQ(readFile(tree / "old.emf"), std::vector<uint8_t>({'o', 'l', 'd'}));
    EXPECT_FALSE(std::filesystem::exists(tree / "new.emf"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.path()), {}), 2);
}

TEST_F(MetafilePrintTest, AnUnwritableTargetIsReported) {
    PicturePrintOut printOut;
    for (MsPrinter::EncapsulatedFormat format : {MsPrinter::WMF, MsPrinter::EMF}) {
        currentExceptionHandler().clear();
        EXPECT_EQ(print(printOut, "missing/p.wmf", format), -1);
        ExceptionHandler& handler = currentExceptionHandler();
        // The system's message, then 10202 with the path.
        const int n = handler.count();
        ASSERT_GE(n, 2);
        EXPECT_EQ(handler[n - 2]->severity(), SYSERR);
        EXPECT_EQ(handler[n - 1]->number(), 10202);
        EXPECT_NE(std::string(handler[n - 1]->text().chars()).find("missing/p.wmf"), std::string::npos);
    }
}

TEST_F(MetafilePrintTest, AWideDrawingLowersTheUnitsPerInchUntilItFits) {
    PicturePrintOut printOut;
    GrRectangle wide(&printOut.fixture.picture, FPoint(100, 120), 4000, 60);
    wide.setPen(&printOut.fixture.pen);
    wide.setBrush(&printOut.fixture.brush);
    wide.show();
    ASSERT_EQ(print(printOut, "w.wmf", MsPrinter::WMF), 0);
    const Wmf wmf(readFile(tree / "w.wmf"));
    expectWellFormed(wmf, 22);
    // 4,001 pixels with the outline are 41.7 inches: 786 units per inch
    // keep them within 32,767 units.
    EXPECT_EQ(wmf.unitsPerInch, 786);
    EXPECT_LE(wmf.box[2], 32767);
    EXPECT_GT(wmf.box[2], 32000);
    uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= u16(wmf.bytes, 2 * i);
    EXPECT_EQ(wmf.checksum, checksum);
    // The records are in the same units: the wide box's right edge lies at
    // the right of the window.
    const auto ext = wmf.ofFunction(META_SETWINDOWEXT);
    ASSERT_EQ(ext.size(), 1u);
    EXPECT_EQ(ext[0].params[1], wmf.box[2]);
    int16_t right = 0;
    for (const WmfRecord& r : wmf.ofFunction(META_RECTANGLE))
        right = std::max(right, r.params[1]);
    EXPECT_NEAR(right, wmf.box[2], 15);
}
