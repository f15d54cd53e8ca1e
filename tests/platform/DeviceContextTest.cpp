// What every device context keeps (selections and modes that answer what
// they replace), the screen context's measuring, and what the recording
// context keeps of each call.
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"
#include "platform/RecordingContext.h"
#include "platform/ScreenContext.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Fonts of fixed metrics: at height 20 ascent 16, descent 4, leading 2,
// every advance 12.
class DeviceContextTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so engine exists before its address
    // is installed here; setFontEngine answers the engine it displaces.
    DeviceContextTest() : previous(setFontEngine(&engine)) {}
    // The body runs before engine is destroyed, so the installed pointer does not outlive the
    // object it points to.
    ~DeviceContextTest() override { setFontEngine(previous); }

    FixedFontEngine engine;
    FontEngine* previous;
};

// Each setter answers the value it displaces, so a first call reveals the default and the next one
// the value just set. The defaults pinned this way are a solid pen of width 0 and colour 0, a
// solid white brush, no font, top alignment, an opaque background and text colour 0.
TEST_F(DeviceContextTest, SelectionsAndModesAnswerWhatTheyReplace) {
    ScreenContext context;
    const Font font(FontDescription{20, 400, false, false, "Arial"});
    const PenDescription pen{PenStyle::dashed, 3, rgb(1, 2, 3)};
    const BrushDescription brush{BrushStyle::none, 0};

    EXPECT_EQ(context.selectPen(pen), (PenDescription{PenStyle::solid, 0, 0}));
    EXPECT_EQ(context.selectPen(PenDescription()), pen);
    EXPECT_EQ(context.selectBrush(brush), (BrushDescription{BrushStyle::solid, 0xffffff}));
    EXPECT_EQ(context.selectBrush(brush), brush);
    EXPECT_EQ(context.selectFont(&font), nullptr);
    // The answer is the very address selected before, not a copy, and null deselects.
    EXPECT_EQ(context.selectFont(nullptr), &font);
    EXPECT_EQ(context.setTextAlign(TextAlign::baseline), TextAlign::top);
    EXPECT_EQ(context.setBackgroundMode(BackgroundMode::transparent), BackgroundMode::opaque);
    EXPECT_EQ(context.setBackgroundMode(BackgroundMode::opaque), BackgroundMode::transparent);
    EXPECT_EQ(context.setTextColor(0x123456), 0u);
    EXPECT_EQ(context.setTextColor(0), 0x123456u);

    // Null stands for no clipping, both at first and after clearClip, so the pointer has to be
    // tested before it is read.
    EXPECT_EQ(context.clipRectangle(), nullptr);
    context.setClipRectangle(DeviceRect{1, 2, 3, 4});
    EXPECT_EQ(*context.clipRectangle(), (DeviceRect{1, 2, 3, 4}));
    context.clearClip();
    EXPECT_EQ(context.clipRectangle(), nullptr);
}

TEST_F(DeviceContextTest, TheScreenMeasuresWithTheSelectedFont) {
    ScreenContext screen;
    TextMetrics metrics;
    int width = -1;
    CharWidths widths;
    // Nothing to measure with.
    EXPECT_FALSE(screen.textMetrics(metrics));
    EXPECT_FALSE(screen.textExtent("ab", 2, width));
    EXPECT_FALSE(screen.charWidths('a', widths));

    const Font font(FontDescription{20, 700, true, true, "Arial"});
    screen.selectFont(&font);
    ASSERT_TRUE(screen.textMetrics(metrics));
    EXPECT_EQ(metrics.ascent, 16);
    EXPECT_EQ(metrics.descent, 4);
    EXPECT_EQ(metrics.internalLeading, 2);
    ASSERT_TRUE(screen.textExtent("ab", 2, width));
    // Two characters at an advance of 12 each.
    EXPECT_EQ(width, 24);
    EXPECT_EQ(screen.nearestColor(0x123456), 0x123456u);
}

TEST_F(DeviceContextTest, RecordsEveryCallWithWhatWasSelected) {
    RecordingContext context;
    const Font font(FontDescription{20, 700, true, false, "Courier New"});
    const DevicePoint triangle[] = {{0, 0}, {4, 0}, {2, 3}};

    context.selectPen(PenDescription{PenStyle::dashed, 2, 0xff});
    context.moveTo(DevicePoint{1, 2});
    context.lineTo(DevicePoint{3, 4});
    context.selectFont(&font);
    // The length decides, not the terminator: all three characters, the zero byte included, must
    // reach the record.
    context.textOut(DevicePoint{5, 6}, "a\0b", 3);
    context.fillPolygon(triangle, 3, BrushDescription{BrushStyle::solid, 7});
    int width = 0;
    context.textExtent("ab", 2, width);
    // Sets what the recorder will answer. The record still keeps the colour asked for, 0x123456,
    // which is the 1193046 expected below.
    context.nearestColorAnswer = 0x00ff00;
    EXPECT_EQ(context.nearestColor(0x123456), 0x00ff00u);

    std::vector<std::string> seen;
    for (const auto& record : context.records)
        seen.push_back(record.describe());
    // Enumerators, flags and colours are written as plain numbers: the dashed pen gives 1 and its
    // colour 0xff gives 255. The textOut entry is pieced together because a literal converted to a
    // string would end at its zero byte.
    EXPECT_EQ(seen, (std::vector<std::string>{"selectPen 1 2 255", "moveTo 1 2", "lineTo 3 4",
                                              "selectFont 20 700 1 0 \"Courier New\"",
                                              std::string("textOut 5 6 \"a") + '\0' + "b\"", "fillPolygon 0 7 0 0 4 0 2 3",
                                              "textExtent \"ab\"", "nearestColor 1193046"}));
    // The position is the end of the last line; the text and the polygon after it do not move it.
    EXPECT_EQ(context.position(), (DevicePoint{3, 4}));

    const RecordingContext::Record& line = context.records[2];
    EXPECT_TRUE(line.isDrawing());
    EXPECT_EQ(line.pen, (PenDescription{PenStyle::dashed, 2, 0xff}));
    // The font was selected only after this line was drawn: a record holds the selections of its
    // own moment, not those at the end.
    EXPECT_FALSE(line.font.has_value());
    const RecordingContext::Record& text = context.records[4];
    ASSERT_TRUE(text.font.has_value());
    EXPECT_EQ(text.font->faceName, "Courier New");
    EXPECT_TRUE(context.records[6].isQuery());
    EXPECT_FALSE(context.records[3].isDrawing());
}

} // namespace
