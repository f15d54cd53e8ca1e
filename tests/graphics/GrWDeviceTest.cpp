// The device on a device context, seen through a recording context with
// fixed font metrics (at character height 20: ascent 16, descent 4,
// internal leading 2, every advance 12): conversion to device units, pens
// and colours, what each operation asks of the context, arcs, text, fonts
// and their cache, metrics, devices without a context, the shared point
// buffer, the window operations, and what an unusable scale or coordinate
// turns into.
#include "graphics/GrWDevice.h"

#include "foundation/SubString.h"
#include "graphics/Brush.h"
#include "graphics/FAngle.h"
#include "graphics/FBezier.h"
#include "graphics/FLineSegment.h"
#include "graphics/FRectangle.h"
#include "graphics/FontSpec.h"
#include "graphics/Pen.h"
#include "platform/Fonts.h"
#include "platform/RecordingContext.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using platform::RecordingContext;

namespace {

// The largest device coordinate in either direction, 1073741824. It lies well inside an int, so
// the one unit that clipping adds still fits.
constexpr int bound = 1 << 30;
const Color black;
const Color white(255, 255, 255);

// A call as `Record::describe` writes it.
std::string call(const char* operation, std::initializer_list<long long> arguments = {}, const char* text = nullptr) {
    // Arguments follow the name separated by blanks, and the text is quoted: call("textOut", {10,
    // 50}, "ab") gives `textOut 10 50 "ab"`. The expectations compare whole strings, so the format
    // must match describe() exactly.
    std::string result = operation;
    for (long long argument : arguments)
        result.append(" ").append(std::to_string(argument));
    if (text != nullptr)
        result += std::string(" \"") + text + "\"";
    return result;
}

// The pen every default `Pen` becomes at device scale 1, and the one a
// fresh context has selected, which each operation puts back.
const std::string thinBlackPen = call("selectPen", {0, 1, 0});
// The three numbers are style, width and colour. Width 0 sets this pen apart from the thin black
// one, whose width the device raises to 1, so putting it back is visible in the records.
const std::string contextPen = call("selectPen", {0, 0, 0});

// The list holds pointers to points made here with `new`. Whoever receives it must call deleteAll;
// the fixture does so for `points` in its destructor.
CVList<FPoint> pointList(std::initializer_list<FPoint> points) {
    CVList<FPoint> list;
    for (const FPoint& p : points)
        list.append(new FPoint(p));
    return list;
}

class GrWDeviceTest : public ::testing::Test {
protected:
    // The fixed engine is installed before the device exists, so whatever the device measures
    // comes from it. Setting up the context produces records of its own, cleared here so that a
    // test starts with none.
    GrWDeviceTest() : previousEngine(platform::setFontEngine(&engine)) {
        device.setDC(context);
        device.resetDrawingMode();
        context->records.clear();
    }
    // The engine that was active before goes back in, so later tests are not left with a pointer
    // to this fixture's member. The device is destroyed after this body and takes the context it
    // holds with it.
    ~GrWDeviceTest() override {
        points.deleteAll();
        platform::setFontEngine(previousEngine);
    }

    // The calls made since the last look, queries left out.
    std::vector<std::string> calls() {
        // Reading empties the list, so two looks in a row never see the same call. Some tests call
        // this without using the result, just to drop what measuring recorded.
        std::vector<std::string> result;
        for (const RecordingContext::Record& record : context->records)
            if (!record.isQuery())
                result.push_back(record.describe());
        context->records.clear();
        return result;
    }
    // Unlike calls(), this leaves the records in place, so the count covers everything since they
    // were last cleared.
    int queries(RecordingContext::Operation operation) const {
        int n = 0;
        for (const RecordingContext::Record& record : context->records)
            n += record.operation == operation;
        return n;
    }
    // A coordinate v becomes (v * zoom - origin) * resolution. The resolution is a plain field
    // that resetDrawingMode sets back to 1, so it has to be set after a reset.
    void setScale(float zoom, float originX = 0, float originY = 0, float resolution = 1) {
        device.setZoom(zoom);
        device.setOriginX(originX);
        device.setOriginY(originY);
        device.resolution = resolution;
    }

    // Declared before the device and so destroyed after it: fonts the device still holds never
    // outlive the engine that made them.
    platform::FixedFontEngine engine;
    platform::FontEngine* previousEngine;
    // Passed to the device by setDC and deleted with it; the fixture keeps the pointer for reading
    // the records.
    RecordingContext* context = new RecordingContext;
    GrWDevice device;
    CVList<FPoint> points;
    String ab = "ab";
    const FontSpec times{"Times", 0, 10, 0};
};

TEST_F(GrWDeviceTest, ConvertsCoordinatesWithTheDeviceRounding) {
    struct Case {
        float zoom, origin, resolution, value;
        int device;
    };
    // Rounding takes the floor after adding a half, so -0.5 goes up to 0 and -0.6 down to -1. The
    // scaled case is (10 * 1.5 - 3) * 2 = 24. Values too large, infinities included, stop at the
    // bound, and NaN becomes 0.
    const Case cases[] = {
        {1, 0, 1, -0.5f, 0},     {1, 0, 1, -0.6f, -1},        {1, 0, 1, 0.5f, 1},
        {1.5f, 3, 2, 10, 24},    {1, 0, 1, 1e30f, bound},     {1, 0, 1, -1e30f, -bound},
        {1, 0, 1, INFINITY, bound}, {1, 0, 1, -INFINITY, -bound}, {1, 0, 1, NAN, 0},
    };
    for (const Case& c : cases) {
        setScale(c.zoom, c.origin, c.origin, c.resolution);
        device.drawPoint(FPoint(c.value, c.value), Pen());
        EXPECT_EQ(calls(), std::vector<std::string>{call("setPixel", {c.device, c.device, 0})}) << c.value;
    }

    setScale(1);
    // Edges are rounded, not sizes: the right edge is 0.4 + 1.2 = 1.6, which gives 2, whereas
    // rounding position and width apart would give 0 + 1 = 1. Index 1 skips the pen selection.
    device.drawRectangle(FRectangle(FPoint(0.4f, 0.4f), 1.2f, 1.2f), Pen());
    EXPECT_EQ(calls()[1], call("rectangle", {0, 0, 2, 2}));
}

TEST_F(GrWDeviceTest, FormsColourValuesFromTheNumbersAlone) {
    // A colour given by name has no numbers set, so its value is 0, black; the name is not looked
    // up.
    Color named(String("red"));
    const struct {
        Color color;
        // The value holds blue, green and red from the top byte down, each cut to eight bits: 300
        // leaves 44 (0x2C), 1000 leaves 232 (0xE8), which makes 0xE8142C.
        long long value;
    } cases[] = {{Color(300, 20, 1000), 0xE8142C}, {Color(1, 2, 3), 0x030201}, {named, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GrWDevice::colorValue(c.color), c.value) << c.color.text().chars();
        device.drawLine(FPoint(0, 0), FPoint(1, 1), Pen(0, 0, c.color));
        EXPECT_EQ(calls().front(), call("selectPen", {0, 1, c.value}));
    }
}

TEST_F(GrWDeviceTest, PenWidthsAndStyles) {
    const struct {
        int style, width;
        float factor;
        platform::PenStyle deviceStyle;
        int deviceWidth;
    } cases[] = {
        {0, 0, 1, platform::PenStyle::solid, 1},  {0, 0, 2.7f, platform::PenStyle::solid, 2},
        {0, 3, 0.2f, platform::PenStyle::solid, 1}, {0, 3, 2.5f, platform::PenStyle::solid, 7},
        {1, 2, 1, platform::PenStyle::dashed, 2}, {2, 2, 1, platform::PenStyle::dashed, 2},
        {0, 3, NAN, platform::PenStyle::solid, 1},
    };
    for (const auto& c : cases) {
        const WPen pen(Pen(c.style, c.width, black), c.factor, 1);
        EXPECT_EQ(pen.style, c.deviceStyle) << c.style << " " << c.width << " " << c.factor;
        EXPECT_EQ(pen.width, c.deviceWidth) << c.style << " " << c.width << " " << c.factor;
    }

    // The device passes its scale as the factor.
    setScale(2.7f);
    // Width 0 at scale 2.7 gives 2 here as well, so the operation and the directly built WPen
    // agree.
    device.drawLine(FPoint(0, 0), FPoint(1, 1), Pen(1, 0, black));
    EXPECT_EQ(calls().front(), call("selectPen", {1, 2, 0}));
}

TEST_F(GrWDeviceTest, OnlyOutlinesAndFillsTakeTheNearestColour) {
    // Blue is in the top byte, so this is pure blue while the requested red is 0xff. An answer so
    // far from the request shows at once which operations used it.
    const long long blue = 0xff0000;
    context->nearestColorAnswer = blue;
    const Color red(255, 0, 0);
    device.drawLine(FPoint(0, 0), FPoint(1, 1), Pen(0, 0, red));
    device.drawPoint(FPoint(2, 3), Pen(0, 0, red));
    device.drawString(FPoint(0, 10), SubString(ab, Range(0, 2)), times, red, white);
    const std::vector<std::string> seen = calls();
    // The indices count calls: the line takes 0 to 3 (pen, move, line, pen back), the pixel is 4,
    // and the string starts at 5 with its font, so its text colour is 8 and its box 9. Pixel and
    // text colour keep the requested red.
    EXPECT_EQ(seen[0], call("selectPen", {0, 1, blue}));
    EXPECT_EQ(seen[4], call("setPixel", {2, 3, 0xff}));
    EXPECT_EQ(seen[8], call("setTextColor", {0xff}));
    // Only style and colour are compared; the box's coordinates are the subject of DrawingAString.
    EXPECT_TRUE(seen[9].starts_with(call("fillRectangle", {0, blue}) + " ")) << seen[9];
}

TEST_F(GrWDeviceTest, EachOperationAsTheContextSeesIt) {
    const Brush brush(0, Color(10, 20, 30));
    const long long brushColor = 0x1E140A;
    // Segments on the stack: the list holds their addresses and must not be emptied with
    // deleteAll.
    FLineSegment first(FPoint(1, 2), FPoint(3, 4)), second(FPoint(5, 6), FPoint(7, 8));
    CVList<FLineSegment> segments;
    segments.append(&first);
    segments.append(&second);
    points = pointList({FPoint(1, 2), FPoint(5, 6), FPoint(9, 2)});
    // Built from the same points as drawBezier gets below, so the expected controls are computed
    // and not written out. Three points give four controls, that is, one cubic piece.
    FBezier bezier(points, 5);
    ASSERT_EQ(bezier.controlPoints.count(), 4);
    std::vector<long long> controls;
    for (int i = 0; i < 4; ++i) {
        controls.push_back(GrDevice::roundToDevice(bezier.controlPoints[i]->x));
        controls.push_back(GrDevice::roundToDevice(bezier.controlPoints[i]->y));
    }
    std::string polyBezier = "polyBezier";
    for (long long v : controls)
        polyBezier.append(" ").append(std::to_string(v));

    // The lambdas capture by reference, so points, segments and brush must live until the loop
    // ends. Each drawing operation selects its pen and puts the context's back; the fills do
    // without a pen. A point becomes a line one unit to the right, and rectangles are passed as
    // edges: x 1 and width 3 give a right edge of 4.
    const struct {
        const char* name;
        std::function<void()> operation;
        std::vector<std::string> calls;
    } cases[] = {
        {"drawLine",
         [&] { device.drawLine(FPoint(1, 2), FPoint(3, 4), Pen()); },
         {thinBlackPen, call("moveTo", {1, 2}), call("lineTo", {3, 4}), contextPen}},
        {"drawLines",
         [&] { device.drawLines(points, Pen()); },
         {thinBlackPen, call("polyline", {1, 2, 5, 6, 9, 2}), contextPen}},
        {"drawSegments",
         [&] { device.drawSegments(segments, Pen()); },
         {thinBlackPen, call("moveTo", {1, 2}), call("lineTo", {3, 4}), call("moveTo", {5, 6}), call("lineTo", {7, 8}),
          contextPen}},
        {"drawPoints",
         [&] { device.drawPoints(points, Pen()); },
         {thinBlackPen, call("moveTo", {1, 2}), call("lineTo", {2, 2}), call("moveTo", {5, 6}), call("lineTo", {6, 6}),
          call("moveTo", {9, 2}), call("lineTo", {10, 2}), contextPen}},
        {"drawRectangle",
         [&] { device.drawRectangle(FRectangle(FPoint(1, 2), 3, 4), Pen()); },
         {thinBlackPen, call("rectangle", {1, 2, 4, 6}), contextPen}},
        {"drawRoundedRectangle",
         [&] { device.drawRoundedRectangle(FRectangle(FPoint(1, 2), 3, 4), Pen()); },
         {thinBlackPen, call("roundRectangle", {1, 2, 4, 6, 20, 20}), contextPen}},
        {"drawBezier", [&] { device.drawBezier(points, Pen()); }, {thinBlackPen, polyBezier, contextPen}},
        {"fillRectangle",
         [&] { device.fillRectangle(FRectangle(FPoint(1, 2), 3, 4), brush); },
         {call("fillRectangle", {0, brushColor, 1, 2, 4, 6})}},
        {"fillPolygon",
         [&] { device.fillPolygon(points, brush); },
         {call("fillPolygon", {0, brushColor, 1, 2, 5, 6, 9, 2})}},
    };
    for (const auto& c : cases) {
        c.operation();
        EXPECT_EQ(calls(), c.calls) << c.name;
        // Held, nothing reaches the context.
        device.hold();
        // The same operation again under hold. The calls() before it has emptied the records, so
        // even a lone pen selection would show here.
        c.operation();
        EXPECT_EQ(calls(), std::vector<std::string>()) << c.name << " held";
        device.release();
    }
}

TEST_F(GrWDeviceTest, HoldSuppressesDrawingButNotMeasuring) {
    // Drawing and measuring share this text, so the difference between them under hold does not
    // come from the input.
    const SubString text(ab, Range(0, 2));
    const auto drawSome = [&] {
        device.drawLine(FPoint(0, 0), FPoint(1, 2), Pen());
        device.fillRectangle(FRectangle(FPoint(1, 1), 2, 3), Brush());
        device.drawString(FPoint(4, 5), text, times, black, white);
        // Returns how many calls the three operations made and empties the records at the same
        // time, so each use starts from nothing.
        return calls().size();
    };
    const size_t drawn = drawSome();
    ASSERT_GT(drawn, 0u);

    // Holds nest: one release of two leaves the device held.
    device.hold();
    device.hold();
    device.release();
    EXPECT_EQ(drawSome(), 0u);
    // Measuring still works while held. At character height 10 the metrics are half of those at
    // 20: 8 + 2 - 1 = 9 high and 6 for each character.
    EXPECT_EQ(device.fontHeight(times), 9.0f);
    EXPECT_EQ(device.textWidth(text, times), 12.0f);
    // Drops what measuring recorded, so the next comparison sees the clip alone.
    calls();
    // Clipping passes through a hold, so that the region is right once drawing resumes.
    device.clip(FRectangle(FPoint(0, 0), 5, 5));
    EXPECT_EQ(calls(), std::vector<std::string>{call("setClipRectangle", {0, 0, 6, 6})});

    device.release();
    EXPECT_EQ(drawSome(), drawn);
    // A release too many is no debt: one hold holds again.
    device.release();
    // The release before this came with no hold left. Had the count gone to -1, this hold would
    // only bring it back to 0 and the device would go on drawing.
    device.hold();
    EXPECT_EQ(drawSome(), 0u);
}

TEST_F(GrWDeviceTest, RectanglesUseTheContextsBrushNoneAfterTheReset) {
    device.drawRectangle(FRectangle(FPoint(1, 2), 3, 4), Pen());
    // Indexes the raw records, where queries count too, unlike in the result of calls(). The brush
    // noted with the record shows whether the rectangle's inside is filled.
    EXPECT_EQ(context->records[2].brush.style, platform::BrushStyle::none);

    GrWDevice fresh;
    auto* unreset = new RecordingContext;
    // No resetDrawingMode here, so the context keeps its own solid white brush and an outlined
    // rectangle would also cover what lies inside it.
    fresh.setDC(unreset);
    fresh.drawRectangle(FRectangle(FPoint(1, 2), 3, 4), Pen());
    EXPECT_EQ(unreset->records[2].brush, (platform::BrushDescription{platform::BrushStyle::solid, 0xffffff}));
}

TEST_F(GrWDeviceTest, ResettingTheDrawingMode) {
    // Any value other than 1 would do; it shows that the reset writes the field and does not
    // merely leave a default alone.
    device.resolution = 3;
    device.resetDrawingMode();
    EXPECT_EQ(device.resolution, 1.0f);
    // The brush selected is the one of style none, on which all outlined rectangles rely to stay
    // hollow.
    EXPECT_EQ(calls(), (std::vector<std::string>{call("setMixMode", {0}), call("selectBrush", {1, 0})}));
}

TEST_F(GrWDeviceTest, ClippingGrowsTheRectangleByOneUnit) {
    // The device is held on purpose: setting and clearing the clip must both get through.
    device.hold();
    device.clip(FRectangle(FPoint(0, 0), 10, 10));
    device.unclip();
    // The context's right and bottom edges are exclusive, so the edge at 10 is passed as 11 to
    // keep the units on the edge inside.
    EXPECT_EQ(calls(), (std::vector<std::string>{call("setClipRectangle", {0, 0, 11, 11}), call("clearClip")}));
}

// A derived device sees every rectangle of the list.
class CountingFills : public GrWDevice {
public:
    // Notes the width and does not call the base class, so no context is needed.
    void fillRectangle(const FRectangle& r, const Brush&) override { widths.push_back(r.width); }
    std::vector<float> widths;
};

TEST_F(GrWDeviceTest, FillRectanglesGoesThroughFillRectangle) {
    // Different widths make the order of the calls visible as well as their number. Both
    // rectangles are on the stack, so the list is never emptied with deleteAll.
    FRectangle a(FPoint(0, 0), 1, 1), b(FPoint(0, 0), 2, 2);
    CVList<FRectangle> rectangles;
    rectangles.append(&a);
    rectangles.append(&b);
    CountingFills derived;
    // Called on the derived class, the list operation must go through the virtual fillRectangle
    // for each element. Filling directly from the list would bypass such overrides.
    derived.fillRectangles(rectangles, Brush());
    EXPECT_EQ(derived.widths, (std::vector<float>{1, 2}));

    device.fillRectangles(rectangles, Brush());
    EXPECT_EQ(calls(), (std::vector<std::string>{call("fillRectangle", {0, 0, 0, 0, 1, 1}),
                                                 call("fillRectangle", {0, 0, 0, 0, 2, 2})}));
}

TEST_F(GrWDeviceTest, ArcsAndSectors) {
    // The centre is (20, 20), so angle 0 is the point (40, 20) and a half turn (0, 20). The four
    // numbers after the box in a record are the start and end points.
    const FRectangle box(FPoint(0, 0), 40, 40);
    // A whole turn would start and end at the same point, which cannot be told from an empty arc,
    // so it is split into two halves that meet at (0, 20).
    device.drawArc(box, 0, FAngle::fullTurn, Pen());
    EXPECT_EQ(calls(), (std::vector<std::string>{thinBlackPen, call("arc", {0, 0, 40, 40, 40, 20, 0, 20}),
                                                 call("arc", {0, 0, 40, 40, 0, 20, 40, 20}), contextPen}));

    // Clockwise from 0: the lower right quarter, drawn counter-clockwise.
    device.drawArc(box, 0, -std::numbers::pi_v<float> / 2, Pen());
    EXPECT_EQ(calls(), (std::vector<std::string>{thinBlackPen, call("arc", {0, 0, 40, 40, 20, 40, 40, 20}),
                                                 contextPen}));

    context->nearestColorAnswer = 0x00ff00;
    // The sector needs a pen and a brush and puts them back in reverse order, the hollow brush
    // first. The fill takes the colour the context names as nearest, not 1, 2, 3, and a whole turn
    // is split here too.
    device.fillArc(box, 0, FAngle::fullTurn, Brush(0, Color(1, 2, 3)));
    EXPECT_EQ(calls(), (std::vector<std::string>{call("selectPen", {2, 1, 0}), call("selectBrush", {0, 0x00ff00}),
                                                 call("pie", {0, 0, 40, 40, 40, 20, 0, 20}),
                                                 call("pie", {0, 0, 40, 40, 0, 20, 40, 20}), call("selectBrush", {1, 0}),
                                                 contextPen}));
}

TEST_F(GrWDeviceTest, DrawingAString) {
    setScale(2);
    const SubString text(ab, Range(0, 2));
    // At scale 2 the point is (10, 50) and the font 20 high. The background box is 2 * 12 = 24
    // wide, from 10 to 34; its top leaves out the leading, 50 - (16 - 2) = 36, and its bottom adds
    // the descent, 50 + 4 = 54. Afterwards the background mode and the font are put back.
    device.drawString(FPoint(5, 25), text, times, Color(1, 2, 3), Color(250, 251, 252));
    EXPECT_EQ(calls(), (std::vector<std::string>{call("selectFont", {20, 400, 0, 0}, "Times"),
                                                 call("setTextAlign", {1}), call("setBackgroundMode", {1}),
                                                 call("setTextColor", {0x030201}),
                                                 call("fillRectangle", {0, 0xfcfbfa, 10, 36, 34, 54}),
                                                 call("textOut", {10, 50}, "ab"), call("setBackgroundMode", {0}),
                                                 call("selectFont")}));

    device.hold();
    device.drawString(FPoint(5, 25), text, times, black, white);
    EXPECT_EQ(calls(), std::vector<std::string>());
    EXPECT_EQ(device.textWidth(text, times), 12.0f);
    device.release();
    // Drops the records of the measuring above; otherwise the indices used further down would be
    // off.
    calls();

    // The first character's overhang widens the box and moves the text.
    engine.settings.overhangByte = 'a';
    engine.settings.a = -3;
    platform::setFontEngine(&engine); // fonts of the new settings
    device.drawString(FPoint(5, 25), text, times, black, white);
    const std::vector<std::string> seen = calls();
    // Compared with the plain case the right edge moves from 34 to 37 and the text from 10 to 13.
    // The box still starts at 10, so the overhanging ink falls inside it.
    EXPECT_EQ(seen[4], call("fillRectangle", {0, 0xffffff, 10, 36, 37, 54}));
    EXPECT_EQ(seen[5], call("textOut", {13, 50}, "ab"));
}

TEST_F(GrWDeviceTest, FontsForSpecs) {
    setScale(2);
    // Bit 1 of the style means bold and bit 2 italic, so 3 is both. The face name goes through
    // unchanged: its ":bold" makes nothing bold, as the weight of 400 for style 0 shows.
    const struct {
        int style, underline;
        int weight;
        bool italic;
    } cases[] = {{0, 0, 400, false}, {1, 0, 700, false}, {2, 1, 400, true}, {3, 0, 700, true}};
    for (const auto& c : cases) {
        const platform::FontDescription& made =
            device.selectFont(FontSpec("Arial:bold", c.style, 10, c.underline))->description();
        EXPECT_EQ(made.height, 20);
        EXPECT_EQ(made.weight, c.weight) << c.style;
        EXPECT_EQ(made.italic, c.italic) << c.style;
        EXPECT_EQ(made.underline, c.underline != 0) << c.style;
        EXPECT_EQ(made.faceName, "Arial:bold");
    }

    // 10 * 0.04 = 0.4 would leave a height of 0; the smallest font made is 1 high.
    setScale(0.04f);
    EXPECT_EQ(device.selectFont(times)->description().height, 1);

    setScale(1);
    platform::Font* font = device.selectFont(times);
    // An equal spec in another object gives the same font, so fonts are found by value. What
    // counts beside the spec is the device height: 10.1 truncates to 10 and reuses the font, while
    // 11 needs a new one.
    EXPECT_EQ(device.selectFont(FontSpec("Times", 0, 10, 0)), font);
    setScale(1.01f);
    EXPECT_EQ(device.selectFont(times), font);
    setScale(1.1f);
    EXPECT_EQ(device.selectFont(times)->description().height, 11);
}

TEST_F(GrWDeviceTest, FontsInTurnAreEachKept) {
    setScale(1);
    const FontSpec bold("Times", 1, 10, 0);
    // Pointers are compared, not descriptions: a font made again would look alike but cost the
    // making.
    platform::Font* normal = device.selectFont(times);
    platform::Font* heavy = device.selectFont(bold);
    EXPECT_EQ(device.selectFont(times), normal);
    EXPECT_EQ(device.selectFont(bold), heavy);
    // Another scale asks for another height, and coming back to scale 1 must still find the first
    // font, so a change of zoom does not empty the cache.
    setScale(2);
    EXPECT_EQ(device.selectFont(times)->description().height, 20);
    setScale(1);
    EXPECT_EQ(device.selectFont(times), normal);

    // Beyond what is kept, a font made again is the one asked for.
    for (int round = 0; round < 2; ++round)
        for (int size = 1; size <= 20; ++size) {
            // Odd sizes are bold and even ones normal, so a slot handed out under a wrong key
            // shows in the weight or the height. The second round asks again for sizes that may
            // have been dropped in between.
            const platform::FontDescription& made =
                device.selectFont(FontSpec("Times", size % 2, size, 0))->description();
            EXPECT_EQ(made.height, size) << round;
            EXPECT_EQ(made.weight, size % 2 ? 700 : 400) << size;
        }
    EXPECT_EQ(device.selectFont(bold)->description().weight, 700);
    EXPECT_EQ(device.textWidth(SubString(ab, Range(0, 2)), times), 12);

    // A font asked for between every other stays kept however many others
    // come and go: the one made again is the one used longest ago.
    platform::Font* kept = device.selectFont(times);
    // Forty other fonts pass through with `times` asked for after each one, which keeps it the
    // most recently used but one. If the oldest made were dropped instead, the pointer would
    // change along the way.
    for (int size = 21; size <= 60; ++size) {
        device.selectFont(FontSpec("Times", 0, size, 0));
        ASSERT_EQ(device.selectFont(times), kept) << size;
    }
}

TEST_F(GrWDeviceTest, Metrics) {
    setScale(2);
    const SubString text(ab, Range(0, 2));
    // The order here is the order of the expected numbers. Results are in user units, half the
    // device values at scale 2: height (16 + 4 - 2) / 2 = 9, ascent without leading 7, ascent 8,
    // descent 2, widest character 6.
    const auto measures = [&] {
        return std::vector<float>{device.fontHeight(times),     device.fontAscentNoLeading(times),
                                  device.fontAscent(times),     device.fontDescent(times),
                                  device.fontMaxDescent(times), device.maxCharWidth(times),
                                  device.leftOverhang(text, times), device.rightOverhang(text, times),
                                  device.textWidth(text, times)};
    };
    // A widest character of 1000 is believed and gives 500; above that it counts as one device
    // unit, 0.5. A negative space of -3 adds 1.5 to its side's overhang and to the text width,
    // while positive spaces add nothing. If the widths cannot be had, the overhangs are 0.
    const struct {
        const char* name;
        platform::FixedFontEngine::Settings settings;
        std::vector<float> measures;
    } cases[] = {
        {"plain", {}, {9, 7, 8, 2, 2, 6, 0, 0, 12}},
        {"widest 1001", {1001}, {9, 7, 8, 2, 2, 0.5f, 0, 0, 12}},
        {"widest 1000", {1000}, {9, 7, 8, 2, 2, 500, 0, 0, 12}},
        {"first a -3", {-1, 'a', -3, 0}, {9, 7, 8, 2, 2, 6, 1.5f, 0, 13.5f}},
        {"last c -3", {-1, 'b', 0, -3}, {9, 7, 8, 2, 2, 6, 0, 1.5f, 13.5f}},
        {"positive a and c", {-1, 'a', 2, 2}, {9, 7, 8, 2, 2, 6, 0, 0, 12}},
        {"widths fail", {-1, 'a', -3, -3, true}, {9, 7, 8, 2, 2, 6, 0, 0, 12}},
    };
    for (const auto& c : cases) {
        engine.settings = c.settings;
        platform::setFontEngine(&engine); // fonts of the new settings
        EXPECT_EQ(measures(), c.measures) << c.name;
        // Asked together, the first five come as they came one by one.
        const GrDevice::FontMetrics together = device.fontMetrics(times);
        // Compared with the first five expected numbers, so both ways of asking are held to the
        // same values and not merely to each other.
        EXPECT_EQ((std::vector<float>{together.height, together.ascentNoLeading, together.ascent, together.descent,
                                      together.maxDescent}),
                  std::vector<float>(c.measures.begin(), c.measures.begin() + 5))
            << c.name;
    }
    EXPECT_EQ(context->font(), nullptr) << "every font selection is put back";
}

// The overhangs depend on the first and last characters, which an empty text does not have. The
// query count covers the drawing too, since nothing clears the records in between.
TEST_F(GrWDeviceTest, AnEmptyTextHasNoCharactersToAsk) {
    String empty;
    const SubString none(empty, Range(0, 0));
    EXPECT_EQ(device.textWidth(none, times), 0.0f);
    EXPECT_EQ(device.leftOverhang(none, times), 0.0f);
    EXPECT_EQ(device.rightOverhang(none, times), 0.0f);
    device.drawString(FPoint(1, 1), none, times, black, white);
    EXPECT_EQ(queries(RecordingContext::Operation::charWidths), 0);
}

TEST_F(GrWDeviceTest, AnUnusableScaleMeasuresNothing) {
    const SubString text(ab, Range(0, 2));
    // Measuring divides by the scale, so each of these would otherwise give an infinity, a NaN or
    // a negative size that layout would carry on.
    for (float zoom : {0.0f, -1.0f, NAN, INFINITY}) {
        setScale(zoom);
        EXPECT_EQ(device.fontHeight(times), 0.0f) << zoom;
        const GrDevice::FontMetrics together = device.fontMetrics(times);
        EXPECT_EQ(together.height + together.ascentNoLeading + together.ascent + together.descent +
                      together.maxDescent,
                  0.0f)
            << zoom;
        EXPECT_EQ(device.textWidth(text, times), 0.0f) << zoom;
        EXPECT_EQ(device.maxCharWidth(times), 0.0f) << zoom;
        // A font is still handed out, so callers need no null check for this. Ten times infinity
        // is cut to the bound; zero, negative and NaN products end at the smallest height, 1.
        EXPECT_EQ(device.selectFont(times)->description().height, zoom == INFINITY ? bound : 1) << zoom;
    }
}

TEST_F(GrWDeviceTest, FarOffDrawingStaysDefined) {
    // Nothing here may overflow an int (UBSan watches).
    for (float far : {1e30f, -1e30f, INFINITY, NAN}) {
        // The scale is usable at first, so only the coordinates are extreme; from setScale(far)
        // on, both are.
        setScale(1);
        const FRectangle huge(FPoint(far, far), 1e30f, 1e30f);
        // The pen width of a thousand million is still below the bound and passes the check
        // further down.
        device.drawArc(huge, 0, 1, Pen(0, 1000000000, black));
        device.fillArc(huge, 0, FAngle::fullTurn, Brush());
        device.clip(huge);
        setScale(far);
        device.drawString(FPoint(far, far), SubString(ab, Range(0, 2)), times, black, white);
        points = pointList({FPoint(far, far)});
        device.drawPoints(points, Pen());
        // Freed within the loop, because the next round replaces the list and the fixture's
        // destructor sees only the last one.
        points.deleteAll();
    }
    // The text box may reach beyond, kept inside int.
    for (const RecordingContext::Record& record : context->records) {
        if (record.operation == RecordingContext::Operation::fillRectangle)
            continue;
        // One more than the bound is allowed for the unit clipping adds. llabs widens first, so
        // even the smallest int32_t has a defined absolute value.
        for (int32_t argument : record.arguments)
            EXPECT_LE(std::llabs(argument), bound + 1) << record.describe();
    }
}

// Counts its own destruction.
class CountedContext : public RecordingContext {
public:
    // Holds a reference to the test's counter, which therefore has to be declared before, and
    // outlive, every context that uses it.
    explicit CountedContext(int& deleted) : deleted(deleted) {}
    ~CountedContext() override { ++deleted; }
    int& deleted;
};

TEST_F(GrWDeviceTest, ADeviceWithoutAContext) {
    setScale(2);
    GrWDevice measuring;
    measuring.setZoom(2);
    const SubString text(ab, Range(0, 2));
    EXPECT_EQ(measuring.fontHeight(times), 9.0f);
    EXPECT_EQ(measuring.textWidth(text, times), 12.0f);
    // Measuring must not leave a context behind in the device, or the drawing calls below would
    // find one to draw on.
    EXPECT_EQ(measuring.dc, nullptr);
    // It has nothing to draw on, and does not try.
    measuring.drawLine(FPoint(0, 0), FPoint(1, 1), Pen());
    measuring.drawString(FPoint(0, 0), text, times, black, white);
    measuring.fillArc(FRectangle(FPoint(0, 0), 4, 4), 0, 1, Brush());
    measuring.clip(FRectangle(FPoint(0, 0), 4, 4));
    measuring.unclip();
    measuring.resetDrawingMode();
    EXPECT_EQ(measuring.dc, nullptr);
    // Asked after the drawing calls, to show that they left the device able to measure.
    EXPECT_EQ(measuring.fontAscent(times), 8.0f);
}

TEST_F(GrWDeviceTest, TheDeviceOwnsOnlyTheContextItHolds) {
    int deleted = 0;
    auto* earlier = new CountedContext(deleted);
    {
        GrWDevice owner;
        owner.setDC(earlier);
        // Replacing the context does not delete the earlier one, which goes back to whoever made
        // it; the count stays 0 until the device ends and deletes the one it holds then.
        owner.setDC(new CountedContext(deleted));
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
    // The device had let go of this context, so the test deletes it. Were the device to delete
    // replaced contexts too, this would be a second deletion.
    delete earlier;
}

TEST_F(GrWDeviceTest, OnePointBufferThatOnlyGrows) {
    // The buffer is shared by all devices and may have grown in earlier tests, so the size is
    // taken from its present capacity; three more forces growth whatever ran before.
    const int n = GrWDevice::pointBufferCapacity() + 3;
    // Sized once for the longest list used. The lists hold addresses of these elements, so the
    // vector must not grow afterwards.
    std::vector<FPoint> many(n + 2, FPoint(1, 1));
    const auto listOf = [&](int count) {
        CVList<FPoint> list;
        for (int i = 0; i < count; ++i)
            list.append(&many[i]);
        return list;
    };
    // The returned pointer belongs to the shared buffer. A shorter list and a second device both
    // get the same address, so a result is valid only until the next conversion.
    const platform::DevicePoint* first = device.toPointArray(listOf(n));
    EXPECT_EQ(device.toPointArray(listOf(n - 1)), first);
    EXPECT_EQ(GrWDevice::pointBufferCapacity(), n);
    GrWDevice other;
    EXPECT_EQ(other.toPointArray(listOf(n)), first);
    // Growth goes to exactly the number asked for. The address is not compared here, because
    // growing may move the buffer.
    device.toPointArray(listOf(n + 2));
    EXPECT_EQ(GrWDevice::pointBufferCapacity(), n + 2);
}

// Stands in for a window and notes what reaches it. Of an invalidated rectangle it keeps the left
// and bottom edges and the erase flag, enough to see the rounding.
class TestWindow : public platform::Window {
public:
    void scroll(int dx, int dy) override { calls.push_back("scroll " + std::to_string(dx) + " " + std::to_string(dy)); }
    void update() override { calls.push_back("update"); }
    void invalidate(const platform::DeviceRect& r, bool erase) override {
        calls.push_back("invalidate " + std::to_string(r.left) + " " + std::to_string(r.bottom) + " " +
                        std::to_string(erase));
    }
    std::vector<std::string> calls;
};

TEST_F(GrWDeviceTest, TheWindowOperations) {
    // Without a window nothing happens.
    device.scrollBy(FPoint(0, 0), FPoint(2.6f, -1.2f));
    device.invalidateRect(FRectangle(FPoint(0, 0), 4, 4));

    TestWindow window;
    device.setWindow(&window);
    // The step between the two points is rounded like a coordinate: 2.6 to 3 and -1.2 to -1. An
    // update follows each scroll.
    device.scrollBy(FPoint(0, 0), FPoint(2.6f, -1.2f));
    device.invalidateRect(FRectangle(FPoint(0.4f, 0), 4, 4.6f));
    // Scrolling and invalidating are held back like drawing, which is why the expected list has
    // nothing from these two calls.
    device.hold();
    device.scrollBy(FPoint(0, 0), FPoint(2.6f, -1.2f));
    device.invalidateRect(FRectangle(FPoint(0, 0), 4, 4));
    device.release();
    // An unusable step still scrolls, by 0 for NaN and by the bound for 1e30.
    device.scrollBy(FPoint(0, 0), FPoint(NAN, 1e30f));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"scroll 3 -1", "update", "invalidate 0 5 1",
                                                      "scroll 0 " + std::to_string(bound), "update"}));
    // The window is local and goes away before the fixture's device, which must not keep its
    // address.
    device.clearWindow();
    EXPECT_EQ(device.window, nullptr);
}

} // namespace
