// The device on a memory context, as the EPS preview draws: the pixels its
// fills, arcs, polygons, clipping, hold, far coordinates and huge fonts
// leave on a small bitmap that starts white. Set ZIDIRID_BITMAP_DIR to look
// at the bitmaps as PNG files.
#include "graphics/GrWDevice.h"

#include "foundation/SubString.h"
#include "graphics/Brush.h"
#include "graphics/FRectangle.h"
#include "graphics/FontSpec.h"
#include "graphics/Pen.h"
#include "platform/Fonts.h"
#include "platform/MemoryContext.h"
#include "tests/platform/FontFile.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/BitmapPng.h"
#include "tests/support/ChosenFontEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

using platform::MemoryContext;

namespace {

const Color black;
const Color white(255, 255, 255);
const Brush blackBrush(0, black);
const Pen thinPen(0, 0, black);

class GrWDeviceBitmapTest : public ::testing::Test {
protected:
    ~GrWDeviceBitmapTest() override {
        keepBitmapIfAsked(context == nullptr ? nullptr : context->bitmap());
    }

    // The device owns the context; the test reads its pixels.
    MemoryContext& attach(int width, int height) {
        // A device deletes only the context it holds at the end.
        device.clearDC();
        delete context;
        context = new MemoryContext(width, height);
        device.setDC(context);
        device.resetDrawingMode();
        return *context;
    }

    const platform::Bitmap& bitmap() const { return *context->bitmap(); }
    bool inked(int x, int y) const { return context->pixel(x, y) == MemoryContext::black; }

    GrWDevice device;
    MemoryContext* context = nullptr;
};

TEST_F(GrWDeviceBitmapTest, FillRectangleLeavesTheRightColumnAndBottomRow) {
    attach(10, 10);
    device.fillRectangle(FRectangle(FPoint(0, 0), 5, 5), blackBrush);
    EXPECT_EQ(inkDiffers(bitmap(), [](int x, int y) { return x < 5 && y < 5; }), "");
}

TEST_F(GrWDeviceBitmapTest, ClipTakesInItsRightAndBottomEdges) {
    attach(10, 10);
    device.clip(FRectangle(FPoint(0, 0), 4, 4));
    device.fillRectangle(FRectangle(FPoint(0, 0), 10, 10), blackBrush);
    EXPECT_EQ(inkDiffers(bitmap(), [](int x, int y) { return x <= 4 && y <= 4; }), "");
    device.unclip();
    device.fillRectangle(FRectangle(FPoint(0, 0), 10, 10), blackBrush);
    EXPECT_EQ(inkDiffers(bitmap(), [](int, int) { return true; }), "");
}

TEST_F(GrWDeviceBitmapTest, AHeldDevicePaintsNothing) {
    attach(10, 10);
    device.hold();
    device.fillRectangle(FRectangle(FPoint(0, 0), 10, 10), blackBrush);
    device.drawLine(FPoint(0, 5), FPoint(10, 5), thinPen);
    device.drawPoint(FPoint(2, 2), thinPen);
    EXPECT_EQ(inkCount(bitmap()), 0);
    device.release();
    device.drawLine(FPoint(0, 5), FPoint(10, 5), thinPen);
    EXPECT_EQ(inkDiffers(bitmap(), [](int, int y) { return y == 5; }), "");
}

TEST_F(GrWDeviceBitmapTest, ArcsOfAWholeTurnAndAQuarterSector) {
    const FRectangle box(FPoint(0, 0), 41, 41);
    attach(42, 42);
    device.drawArc(box, 0, 6.2831855f, thinPen);
    for (const auto& [x, y] : {std::pair{20, 0}, {0, 20}, {40, 20}, {20, 40}})
        EXPECT_TRUE(inked(x, y)) << x << "," << y;
    EXPECT_FALSE(inked(20, 20));
    EXPECT_FALSE(inked(0, 0));

    attach(42, 42);
    device.fillArc(box, 0, static_cast<float>(std::numbers::pi / 2), blackBrush);
    EXPECT_TRUE(inked(30, 10));
    EXPECT_FALSE(inked(10, 30));
    EXPECT_FALSE(inked(30, 30));
}

TEST_F(GrWDeviceBitmapTest, APentagramFillsItsCentreByTheWindingRule) {
    attach(50, 50);
    // Every second point of a regular pentagon: the inner pentagon is
    // wound twice.
    CVList<FPoint> star;
    for (int i = 0; i < 5; ++i) {
        const double angle = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star.append(new FPoint(static_cast<float>(25 + 20 * std::cos(angle)), static_cast<float>(25 - 20 * std::sin(angle))));
    }
    device.fillPolygon(star, blackBrush);
    star.deleteAll();
    EXPECT_TRUE(inked(25, 25));
    // A point of the star, wound once.
    EXPECT_TRUE(inked(25, 9));
    // Between two points.
    EXPECT_FALSE(inked(25, 44));
}

TEST_F(GrWDeviceBitmapTest, FarLinesAndHugeFontsStayInsideTheBitmap) {
    attach(100, 10);
    device.drawLine(FPoint(-1e9f, 5), FPoint(1e9f, 5), thinPen);
    EXPECT_EQ(inkDiffers(bitmap(), [](int, int y) { return y == 5; }), "");

    // The stem of an "I" a hundred thousand points high crosses the clip
    // box from top to bottom, its left edge near the middle: ink right of
    // that edge inside the box, none outside it.
    const ChosenFontEngine systemFonts(nullptr);
    const FontFile file(platform::fontEngine().resolve("Arial", 400, false)->filePath());
    ASSERT_TRUE(file.isOpen());
    const int height = 100000;
    const double bearing = static_cast<double>(file.boxOf(U'I').xMin) * height / file.unitsPerEm();
    const int penX = static_cast<int>(std::floor(20 - bearing));
    const double edge = penX + bearing;
    attach(50, 50);
    device.clip(FRectangle(FPoint(10, 10), 20, 20));
    String i = "I";
    device.drawString(FPoint(static_cast<float>(penX), 50), SubString(i, Range(0, 1)), FontSpec("Arial", 0, height, 0), black,
                      white);
    EXPECT_EQ(inkDiffers(bitmap(), [&](int x, int y) { return x + 0.5 >= edge && x <= 30 && y >= 10 && y <= 30; }), "")
        << "left edge at " << edge;
}

TEST_F(GrWDeviceBitmapTest, WidePensScaleWithTheDevice) {
    attach(40, 20);
    device.setZoom(2.5f);
    // Width 2 at scale 2.5 truncates to a pen of 5.
    device.drawLine(FPoint(4, 4), FPoint(12, 4), Pen(0, 2, black));
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(inked(20, y), y >= 8 && y <= 12) << y;
}

} // namespace
