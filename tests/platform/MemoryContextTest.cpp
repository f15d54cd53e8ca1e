// The memory context's pixels, on small bitmaps that start white: fills,
// thin and wide pens, arcs and pies, curves, the winding rule, the two
// colours, figures far beyond the bitmap, text from glyph outlines, and the
// sizes it refuses. Set ZIDIRID_BITMAP_DIR to look at the bitmaps as PNG
// files.
#include "platform/MemoryContext.h"

#include "platform/Fonts.h"
#include "platform/Rasteriser.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/BitmapPng.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// Draws figures and text on small in-memory bitmaps and compares the black pixels with a rule, a
// list of points or a second drawing made another way. Most figure tests go through expectPixels,
// which gives every case a fresh white context without a brush and asks its rule about the pixels.
// Where only stray ink matters, the rule asks the bitmap itself whether a pixel is black, so
// missing ink needs checks of its own. The text tests share a fixture that selects the font engine
// before its fonts are made.
constexpr int big = 1 << 30;
const BrushDescription blackBrush{BrushStyle::solid, 0};
const BrushDescription noBrush{BrushStyle::none, 0};

PenDescription penOf(int width, PenStyle style = PenStyle::solid, ColorValue color = 0) {
    return PenDescription{style, width, color};
}

void line(MemoryContext& context, DevicePoint from, DevicePoint to) {
    context.moveTo(from);
    context.lineTo(to);
}

using Pixels = std::set<std::pair<int, int>>;

// The set is captured by value, so the rule stays valid after the argument is gone.
std::function<bool(int, int)> exactly(Pixels pixels) {
    return [pixels](int x, int y) { return pixels.count({x, y}) != 0; };
}

// One figure on a fresh context, the ink it must leave.
struct PixelCase {
    const char* name;
    std::function<void(MemoryContext&)> draw;
    // Says for a pixel whether it must be black. A pixel that is black where this says no is as
    // much a failure as one that is missing.
    std::function<bool(int, int)> inked;
};

void expectPixels(int width, int height, const std::vector<PixelCase>& cases) {
    for (const PixelCase& c : cases) {
        MemoryContext context(width, height);
        // Without a brush a figure leaves only its outline, unless the case selects one. The pen
        // is left as the context has it, which for these cases must be a thin, solid black one.
        context.selectBrush(noBrush);
        c.draw(context);
        keepBitmapIfAsked(context.bitmap(), c.name);
        EXPECT_EQ(inkDiffers(*context.bitmap(), c.inked), "") << c.name;
    }
}

TEST(MemoryContextPixels, FillRectanglePaintsRightOpenRanges) {
    const auto fill = [](DeviceRect box) {
        // The box is copied into the inner function, which runs long after this call has returned.
        return [box](MemoryContext& context) { context.fillRectangle(box, blackBrush); };
    };
    // Right and bottom edges are left out, so {0, 0, 5, 5} inks columns and rows 0 to 4. A box
    // whose right is not beyond its left inks nothing and is not turned round.
    expectPixels(10, 10, {
        {"top left", fill({0, 0, 5, 5}), [](int x, int y) { return x < 5 && y < 5; }},
        {"empty width", fill({3, 2, 3, 8}), [](int, int) { return false; }},
        {"reversed", fill({5, 5, 2, 2}), [](int, int) { return false; }},
        {"beyond every edge", fill({-big, -big, big, big}), [](int, int) { return true; }},
        {"no brush", [](MemoryContext& context) { context.fillRectangle({0, 0, 5, 5}, noBrush); },
         [](int, int) { return false; }},
        {"a polygon of the same square", [](MemoryContext& context) {
             // The polygon has the corners of the first rectangle and must ink the same 25 pixels,
             // so both ways of filling treat their edges alike.
             const DevicePoint square[] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
             context.fillPolygon(square, 4, blackBrush);
         }, [](int x, int y) { return x < 5 && y < 5; }},
        {"triangle by pixel centres", [](MemoryContext& context) {
             // A pixel is inked when its centre lies inside. The slanted edge is x + y = 10, and a
             // centre is half a pixel further each way, so x + y + 1 < 10 remains. Centres exactly
             // on that edge, such as pixel (4, 5), are left out.
             const DevicePoint triangle[] = {{0, 0}, {10, 0}, {0, 10}};
             context.fillPolygon(triangle, 3, blackBrush);
         }, [](int x, int y) { return x + y < 9; }},
    });
}

TEST(MemoryContextPixels, ThinPens) {
    expectPixels(12, 12, {
        {"rectangle outline", [](MemoryContext& context) { context.rectangle({0, 0, 10, 10}); },
         [](int x, int y) { return x <= 9 && y <= 9 && (x == 0 || x == 9 || y == 0 || y == 9); }},
        {"rectangle filled with the brush", [](MemoryContext& context) {
             context.selectBrush(blackBrush);
             // With a null pen the fill takes the whole box, columns and rows 2 to 7, and no
             // border is held back for an outline.
             context.selectPen(penOf(0, PenStyle::null));
             context.rectangle({2, 2, 8, 8});
         }, [](int x, int y) { return x >= 2 && x < 8 && y >= 2 && y < 8; }},
        {"no pen, no brush", [](MemoryContext& context) {
             context.selectPen(penOf(1, PenStyle::null));
             context.rectangle({0, 0, 10, 10});
             line(context, {0, 5}, {10, 5});
         }, [](int, int) { return false; }},
        {"line-to leaves its end", [](MemoryContext& context) { line(context, {0, 0}, {5, 0}); },
         [](int x, int y) { return y == 0 && x < 5; }},
        {"shallow line", [](MemoryContext& context) { line(context, {0, 0}, {6, 2}); },
         exactly({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}})},
        {"the same line backwards", [](MemoryContext& context) { line(context, {6, 2}, {0, 0}); },
         exactly({{6, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}})},
        {"steep line", [](MemoryContext& context) { line(context, {0, 0}, {2, 6}); },
         exactly({{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}})},
        {"polyline leaves its last point", [](MemoryContext& context) {
             // The corner (4, 0) is inked as the first pixel of the second segment, even though
             // the first segment leaves it out. Only (4, 4), where nothing follows, stays white.
             const DevicePoint corner[] = {{0, 0}, {4, 0}, {4, 4}};
             context.polyline(corner, 3);
         }, [](int x, int y) { return (y == 0 && x < 4) || (x == 4 && y < 4); }},
        {"a dash runs on round a corner", [](MemoryContext& context) {
             context.selectPen(penOf(1, PenStyle::dashed));
             // Steps are counted along the whole polyline, three on and three off. Steps 0 to 2
             // ink (0, 0) to (2, 0), steps 3 to 5 skip (3, 0), (4, 0) and (4, 1), and steps 6 to 8
             // ink (4, 2) to (4, 4). A pattern restarted at the corner would ink (4, 0).
             const DevicePoint corner[] = {{0, 0}, {4, 0}, {4, 8}};
             context.polyline(corner, 3);
         }, exactly({{0, 0}, {1, 0}, {2, 0}, {4, 2}, {4, 3}, {4, 4}})},
        {"a pale pen on black paints white", [](MemoryContext& context) {
             // White ink shows only on a black ground, so the bitmap is blackened first.
             context.fillRectangle({0, 0, 12, 12}, blackBrush);
             context.selectPen(penOf(0, PenStyle::solid, rgb(200, 200, 200)));
             line(context, {0, 5}, {10, 5});
         }, [](int x, int y) { return !(y == 5 && x < 10); }},
        {"set-pixel in the nearest colour", [](MemoryContext& context) {
             context.setPixel({3, 4}, rgb(100, 100, 100));
             // This one becomes white and so leaves no trace on the white bitmap. The black pixel
             // at x = -1 below must be dropped and not land at the end of the row above.
             context.setPixel({5, 6}, rgb(200, 200, 200));
             context.setPixel({-1, 4}, 0);
         }, exactly({{3, 4}})},
    });
}

// Thin lines of every slope and direction, some running beyond the bitmap
// or a clip: step i of a line from p to q, the end left out, lands on the
// pixel nearest the line, halves rounded away from the start.
TEST(MemoryContextPixels, ThinLinesTakeTheNearestPixelOfEachStep) {
    // Works out the line independently of the context: one pixel for each step along the longer
    // axis, with the other coordinate rounded.
    const auto expected = [](DevicePoint p, DevicePoint q, const DeviceRect& visible) {
        const long long dx = q.x - p.x, dy = q.y - p.y;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const long long major = xMajor ? std::llabs(dx) : std::llabs(dy), minor = xMajor ? std::llabs(dy) : std::llabs(dx);
        const long long su = (xMajor ? dx : dy) < 0 ? -1 : 1, sv = (xMajor ? dy : dx) < 0 ? -1 : 1;
        Pixels pixels;
        // A line from a point to itself has no steps, so it leaves no pixel and the division by
        // major is never reached with 0.
        for (long long i = 0; i < major; ++i) {
            const long long u = (xMajor ? p.x : p.y) + su * i;
            // Adding major before dividing by twice major rounds i * minor / major to the nearest
            // whole number. From (0, 0) to (6, 2), step 1 gives 10 / 12 = 0 and step 2 gives 14 /
            // 12 = 1. The rounding is done on lengths and the sign applied afterwards, so a half
            // moves away from the start in either direction.
            const long long v = (xMajor ? p.y : p.x) + sv * ((2 * i * minor + major) / (2 * major));
            const long long x = xMajor ? u : v, y = xMajor ? v : u;
            // The range is tested after the pixel is computed: clipping may drop pixels of a line
            // but must not shift those that remain.
            if (x >= visible.left && x < visible.right && y >= visible.top && y < visible.bottom)
                pixels.insert({static_cast<int>(x), static_cast<int>(y)});
        }
        return pixels;
    };
    unsigned seed = 7;
    const auto next = [&seed](int range) {
        // A fixed seed makes each run draw the same lines, so a failure can be repeated. Unsigned
        // arithmetic wraps by definition, and the low 8 bits are dropped below because they repeat
        // soonest in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int n = 0; n < 400; ++n) {
        // Coordinates run from -15 to 54 across and from -15 to 44 down, so lines start and end on
        // every side of the 40 by 30 bitmap. Braces evaluate their elements from left to right,
        // which keeps the order of the draws fixed.
        const DevicePoint p{next(70) - 15, next(60) - 15}, q{next(70) - 15, next(60) - 15};
        const bool clipped = n % 2 == 1;
        const DeviceRect visible = clipped ? DeviceRect{3, 2, 35, 27} : DeviceRect{0, 0, 40, 30};
        MemoryContext context(40, 30);
        if (clipped)
            context.setClipRectangle(visible);
        line(context, p, q);
        EXPECT_EQ(inkDiffers(*context.bitmap(), exactly(expected(p, q, visible))), "")
            << "from " << p.x << "," << p.y << " to " << q.x << "," << q.y << (clipped ? " clipped" : "");
    }
}

TEST(MemoryContextPixels, DashesAreThreeWidthsLong) {
    // At width 1 a dash is 3 pixels and the gap as much, so x = 0 to 2 is inked, 3 to 5 is not,
    // and the pattern repeats every 6.
    expectPixels(41, 8, {
        {"dashed", [](MemoryContext& context) {
             context.selectPen(penOf(1, PenStyle::dashed));
             line(context, {0, 5}, {40, 5});
         }, [](int x, int y) { return y == 5 && x < 40 && x % 6 < 3; }},
        {"solid", [](MemoryContext& context) { line(context, {0, 5}, {40, 5}); },
         [](int x, int y) { return y == 5 && x < 40; }},
    });
}

TEST(MemoryContextPixels, WidePensPaintABandWithRoundCaps) {
    // Rows of the band at column 20 of a line along row 10.
    const struct {
        // The first row is 10 minus half the width rounded down, and the band has as many rows as
        // the pen is wide. An even width therefore has its extra row above the line: width 4
        // covers rows 8 to 11.
        int width;
        int firstRow;
        int lastRow;
    } bands[] = {{2, 9, 10}, {3, 9, 11}, {4, 8, 11}, {5, 8, 12}};
    for (const auto& band : bands) {
        MemoryContext context(40, 20);
        context.selectPen(penOf(band.width));
        line(context, {10, 10}, {30, 10});
        for (int y = 0; y < 20; ++y)
            EXPECT_EQ(context.pixel(20, y), y >= band.firstRow && y <= band.lastRow ? 0u : 0xffffffu)
                << "width " << band.width << " row " << y;
    }

    MemoryContext capped(40, 20);
    // The caps of a pen 5 wide reach 2 whole pixels past each end, so the ink runs from 10 - 2 = 8
    // to 30 + 2 = 32.
    capped.selectPen(penOf(5));
    line(capped, {10, 10}, {30, 10});
    for (const auto& [x, ink] : {std::pair{8, true}, {7, false}, {32, true}, {33, false}})
        EXPECT_EQ(capped.pixel(x, 10) == MemoryContext::black, ink) << x;

    MemoryContext dashed(64, 20);
    // At width 2 a dash is 6 pixels long and repeats every 12. The columns tested, 3, 9, 15 and
    // 21, are the middles of dashes and gaps, where the shape of the dash ends makes no
    // difference.
    dashed.selectPen(penOf(2, PenStyle::dashed));
    line(dashed, {0, 10}, {60, 10});
    for (const auto& [x, ink] : {std::pair{3, true}, {9, false}, {15, true}, {21, false}})
        EXPECT_EQ(dashed.pixel(x, 10) == MemoryContext::black, ink) << x;
    keepBitmapIfAsked(dashed.bitmap());
}

TEST(MemoryContextPixels, ArcsAndPies) {
    // The right and bottom edges are left out, so the figure spans pixels 0 to 40, with its centre
    // at (20, 20) and a radius of 20.
    const DeviceRect circle{0, 0, 41, 41};
    MemoryContext whole(42, 42);
    // Equal start and end points mean the whole ellipse, not an empty arc.
    whole.arc(circle, {40, 20}, {40, 20});
    for (const auto& [x, y] : {std::pair{20, 0}, {0, 20}, {40, 20}, {20, 40}})
        EXPECT_EQ(whole.pixel(x, y), MemoryContext::black) << x << "," << y;
    // The rule is true only for black pixels less than 1 from the circle, so this finds ink off
    // the curve but no gaps in it. The four points above and the count below cover those.
    EXPECT_EQ(inkDiffers(*whole.bitmap(),
                         [&](int x, int y) {
                             return whole.bitmap()->isBlack(x, y) && std::abs(std::hypot(x - 20, y - 20) - 20) < 1;
                         }),
              "");
    // A thin circle of radius 20 has about 8 * 20 / 1.414 = 113 pixels, so a count over 100 leaves
    // no room for a missing part of any size.
    EXPECT_GT(inkCount(*whole.bitmap()), 100);

    // Counter-clockwise as seen on the bitmap: the upper right quarter.
    MemoryContext quarter(42, 42);
    // The arc starts to the right of the centre and ends above it. Going the other way round would
    // leave the other three quarters.
    quarter.arc(circle, {40, 20}, {20, 0});
    EXPECT_EQ(quarter.pixel(34, 6), MemoryContext::black);
    EXPECT_EQ(inkDiffers(*quarter.bitmap(),
                         [&](int x, int y) { return quarter.bitmap()->isBlack(x, y) && x >= 20 && y <= 20; }),
              "");

    MemoryContext oval(42, 22);
    // The box gives a centre of (20, 10) with half axes of 20 and 10, and the four points tested
    // are the ends of those axes.
    oval.arc({0, 0, 41, 21}, {0, 10}, {0, 10});
    for (const auto& [x, y] : {std::pair{20, 0}, {0, 10}, {40, 10}, {20, 20}})
        EXPECT_EQ(oval.pixel(x, y), MemoryContext::black) << x << "," << y;

    MemoryContext sector(42, 42);
    // Without a pen only the filled sector can leave ink, so the three pixels show which side of
    // the two radii was filled.
    sector.selectPen(penOf(1, PenStyle::null));
    sector.selectBrush(blackBrush);
    sector.pie(circle, {40, 20}, {20, 0});
    EXPECT_EQ(sector.pixel(30, 10), MemoryContext::black);
    EXPECT_EQ(sector.pixel(10, 30), MemoryContext::white);
    EXPECT_EQ(sector.pixel(30, 30), MemoryContext::white);

    // The outline of a pie closes through the centre.
    MemoryContext outline(42, 42);
    outline.selectBrush(noBrush);
    outline.pie(circle, {40, 20}, {20, 0});
    // This pixel lies on the radius to the start point and the next on the radius to the end
    // point, while (30, 10) is inside the sector and stays white for want of a brush.
    EXPECT_EQ(outline.pixel(30, 20), MemoryContext::black);
    EXPECT_EQ(outline.pixel(20, 10), MemoryContext::black);
    EXPECT_EQ(outline.pixel(30, 10), MemoryContext::white);
    keepBitmapIfAsked(outline.bitmap());
}

TEST(MemoryContextPixels, PolyBezierFollowsItsCurve) {
    const DevicePoint points[] = {{0, 0}, {0, 20}, {20, 20}, {20, 0}};
    MemoryContext context(24, 24);
    context.polyBezier(points, 4);
    const auto curve = [&](double t) {
        const double s = 1 - t;
        // These are the cubic Bernstein terms with those of zero coordinates left out. At t = 0.5
        // they give x = 7.5 + 2.5 = 10 and y = 7.5 + 7.5 = 15, the pixel tested below.
        return std::pair{3 * s * t * t * 20 + t * t * t * 20, 3 * s * s * t * 20 + 3 * s * t * t * 20};
    };
    const auto nearCurve = [&](int x, int y) {
        // Neighbouring control points are 20 apart, so the curve moves at most 3 * 20 = 60 per
        // unit of t. A thousand steps are then at most 0.06 pixel apart, fine enough for a
        // distance of 1.
        for (int i = 0; i <= 1000; ++i) {
            const auto [cx, cy] = curve(i / 1000.0);
            if (std::hypot(cx - x, cy - y) <= 1)
                return true;
        }
        return false;
    };
    EXPECT_EQ(inkDiffers(*context.bitmap(), [&](int x, int y) { return context.bitmap()->isBlack(x, y) && nearCurve(x, y); }),
              "");
    EXPECT_EQ(context.pixel(10, 15), MemoryContext::black);
    // The end point is left out, as it is for lines.
    EXPECT_EQ(context.pixel(20, 0), MemoryContext::white);
    keepBitmapIfAsked(context.bitmap());

    // A start point and three points a curve, or nothing.
    for (int count : {3, 5, 0}) {
        // The array holds four points, so a count of 5 has to be refused before any point is read.
        MemoryContext wrong(24, 24);
        wrong.polyBezier(points, count);
        EXPECT_EQ(inkCount(*wrong.bitmap()), 0) << count;
    }
}

TEST(MemoryContextPixels, FarFiguresAreClippedBeforeTheyAreScanned) {
    // The 25 taken off keeps the circle's box within int: 25 + 2 * radius + 1 comes to 2^31 - 24,
    // where a radius of big would overflow.
    constexpr int radius = big - 25;
    // From INT_MIN to INT_MAX is 2^32 - 1, more than an int holds, so differences need a wider
    // type. Stepping through such a line pixel by pixel would also take billions of steps for the
    // 50 that show.
    expectPixels(50, 50, {
        {"across the whole int range", [](MemoryContext& context) { line(context, {INT_MIN, 5}, {INT_MAX, 5}); },
         [](int, int y) { return y == 5; }},
        {"steep across it", [](MemoryContext& context) { line(context, {25, INT_MIN}, {25, INT_MAX}); },
         [](int x, int) { return x == 25; }},
        {"shallow, far above", [](MemoryContext& context) { line(context, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN + 1}); },
         [](int, int) { return false; }},
        {"diagonal", [](MemoryContext& context) { line(context, {-1000000000, -1000000000}, {1000000000, 1000000000}); },
         [](int x, int y) { return x == y; }},
        {"the top of a huge circle", [](MemoryContext& context) {
             // The circle touches row 25 at the middle of the bitmap. At 25 pixels to the side it
             // has dropped by 625 / 2^31, far below a pixel, so the visible piece is a straight
             // row.
             context.arc({25 - radius, 25, 25 + radius + 1, 25 + 2 * radius + 1}, {25, 0}, {25, 0});
         }, [](int, int y) { return y == 25; }},
        {"a huge pie round the bitmap", [](MemoryContext& context) {
             context.selectPen(penOf(1, PenStyle::null));
             context.selectBrush(blackBrush);
             // The centre is next to the bitmap's top left corner. Counter-clockwise from straight
             // down to straight right is the lower right quarter, which holds the whole bitmap.
             context.pie({-big, -big, big, big}, {0, big}, {big, 0});
         }, [](int, int) { return true; }},
        {"a huge triangle round it", [](MemoryContext& context) {
             const DevicePoint triangle[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {0, INT_MAX}};
             context.fillPolygon(triangle, 3, blackBrush);
         }, [](int, int) { return true; }},
        {"a wide rectangle round it", [](MemoryContext& context) {
             // The outline lies about 2^30 pixels away on each side and the brush is none, so
             // nothing may show, however many dashes the sides have.
             context.selectPen(penOf(9, PenStyle::dashed));
             context.rectangle({-big, -big, big, big});
         }, [](int, int) { return false; }},
        {"a pen wider than the bitmap", [](MemoryContext& context) {
             context.selectPen(penOf(big));
             line(context, {-big, 0}, {big, 50});
         }, [](int, int) { return true; }},
    });

    MemoryContext dashed(50, 50);
    // Dashes of this pen are 9 long and repeat every 18, so the 50 visible columns must hold both
    // ink and gaps. Where the pattern stands after 2^30 pixels is left open, hence only the two
    // bounds.
    dashed.selectPen(penOf(3, PenStyle::dashed));
    line(dashed, {-big, 25}, {big, 25});
    int ink = 0;
    for (int x = 0; x < 50; ++x)
        ink += dashed.pixel(x, 25) == MemoryContext::black;
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, 50);
}

TEST(MemoryContextColors, NearestIsBlackOrWhite) {
    MemoryContext context(1, 1);
    // The colour (127, 128, 128) is just past the middle: its squared distance is 48642 to white
    // and 48897 to black. Pure red is nearer to black, 65025 against 130050.
    const struct {
        ColorValue color;
        ColorValue nearest;
    } cases[] = {
        {rgb(200, 200, 200), MemoryContext::white}, {rgb(100, 100, 100), MemoryContext::black},
        {rgb(255, 0, 0), MemoryContext::black},     {rgb(127, 128, 128), MemoryContext::white},
        {rgb(0, 0, 0), MemoryContext::black},       {rgb(255, 255, 255), MemoryContext::white},
    };
    for (const auto& c : cases)
        EXPECT_EQ(context.nearestColor(c.color), c.nearest) << std::hex << c.color;
}

TEST(MemoryContextColors, BackgroundAndPixelsReadBackAsColours) {
    MemoryContext context(10, 10);
    EXPECT_EQ(context.backgroundColor(), MemoryContext::white);
    // The setter returns the colour that was in force before, and the getter gives the new one.
    EXPECT_EQ(context.setBackgroundColor(rgb(255, 255, 255)), MemoryContext::white);
    EXPECT_EQ(context.backgroundColor(), MemoryContext::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(context.pixel(x, y), context.backgroundColor()) << x << "," << y;
    line(context, {0, 3}, {10, 3});
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(context.pixel(x, 3), MemoryContext::black) << x;
    // The line has blackened row 3 from edge to edge, so a white answer on either side shows that
    // reads outside the bitmap are not taken from a neighbouring pixel.
    EXPECT_EQ(context.pixel(-1, 3), MemoryContext::white);
    EXPECT_EQ(context.pixel(10, 3), MemoryContext::white);

    // The colour is kept as the nearest of the two, so (20, 20, 20) reads back as black.
    EXPECT_EQ(context.setBackgroundColor(rgb(20, 20, 20)), MemoryContext::white);
    EXPECT_EQ(context.backgroundColor(), MemoryContext::black);
}

TEST(MemoryContextSizes, RefusedSizesDrawNothingAndReadWhite) {
    // The largest size kept here has 2^28 pixels, 32 MiB at one bit each, and one more row is
    // refused. The product of the sides has to be formed in a wide type: 100000 by 100000 is
    // 10^10, beyond an int.
    const struct {
        int width;
        int height;
        bool kept;
    } sizes[] = {
        {0, 10, false},          {-1, 5, false},         {10, 0, false},
        {100000, 100000, false}, {INT_MAX, INT_MAX, false}, {1 << 14, (1 << 14) + 1, false},
        {1 << 14, 1 << 14, true}, {1, 1, true},
    };
    for (const auto& s : sizes) {
        MemoryContext context(s.width, s.height);
        EXPECT_EQ(context.hasBitmap(), s.kept) << s.width << " x " << s.height;
        EXPECT_EQ(context.bitmap() != nullptr, s.kept) << s.width << " x " << s.height;
        if (s.kept)
            continue;
        // A context without a bitmap must still accept every drawing call.
        context.fillRectangle({0, 0, 100, 100}, blackBrush);
        line(context, {0, 0}, {100, 0});
        context.selectBrush(blackBrush);
        context.rectangle({0, 0, 9, 9});
        context.setPixel({0, 0}, 0);
        EXPECT_EQ(context.pixel(0, 0), MemoryContext::white) << s.width << " x " << s.height;
        // The position follows the line although nothing was drawn, and neither the rectangle nor
        // the pixel set afterwards moves it.
        EXPECT_EQ(context.position(), (DevicePoint{100, 0}));
    }
}

class MemoryContextText : public ::testing::Test {
protected:
    // Passing null replaces whichever engine an earlier user had set, and the one returned is kept
    // for the destructor.
    MemoryContextText() : previous(setFontEngine(nullptr)) {
        context.setTextAlign(TextAlign::baseline);
        context.setBackgroundMode(BackgroundMode::transparent);
        context.selectFont(&arial);
    }
    ~MemoryContextText() override {
        keepBitmapIfAsked(context.bitmap());
        setFontEngine(previous);
    }

    // Members are initialised in the order they are declared. This one has to stay before the
    // fonts, because its initialiser switches the engine and a font measures with the engine in
    // force when it is made.
    FontEngine* previous;
    const Font arial{FontDescription{20, 400, false, false, "Arial"}};
    const Font underlined{FontDescription{20, 400, false, true, "Arial"}};
    // Declared after the fonts and so destroyed before them, since it is given a pointer to the
    // selected one.
    MemoryContext context{60, 40};
};

TEST_F(MemoryContextText, AGlyphLiesInTheBoxOfItsWidthsAndMetrics) {
    context.textOut({5, 25}, "A", 1);
    CharWidths widths;
    ASSERT_TRUE(arial.charWidths('A', widths));
    const TextMetrics metrics = arial.metrics();
    EXPECT_GT(inkCount(*context.bitmap()), 20);
    // Only black pixels outside the box are reported. The box starts at the pen's x plus the a
    // width, is b wide, and has one pixel to spare on each side for rounding. The count above
    // makes sure that there is a glyph at all.
    EXPECT_EQ(inkDiffers(*context.bitmap(),
                         [&](int x, int y) {
                             return context.bitmap()->isBlack(x, y) && x >= 5 + widths.a - 1 &&
                                    x <= 5 + widths.a + widths.b + 1 && y >= 25 - metrics.ascent - 1 &&
                                    y <= 25 + metrics.descent + 1;
                         }),
              "");
    // "A" stands on the baseline.
    for (int x = 0; x < 60; ++x)
        EXPECT_EQ(context.pixel(x, 25), MemoryContext::white) << x;
}

TEST_F(MemoryContextText, AnUnderlinedFontAddsABarBelowTheBaseline) {
    // The same letter without the underline shows that the bar's row is white otherwise, so any
    // ink found there is the bar's.
    MemoryContext plain(60, 40);
    plain.setTextAlign(TextAlign::baseline);
    plain.setBackgroundMode(BackgroundMode::transparent);
    plain.selectFont(&arial);
    plain.textOut({5, 25}, "A", 1);
    context.selectFont(&underlined);
    context.textOut({5, 25}, "A", 1);
    const UnderlineMetrics bar = underlined.face().underline(20);
    ASSERT_GE(bar.position, 0);
    const int row = 25 + bar.position;
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(plain.pixel(x, row), MemoryContext::white) << x;
        // The bar covers the character's whole advance, not only its ink, and the column at 5 plus
        // the advance is already left out.
        EXPECT_EQ(context.pixel(x, row) == MemoryContext::black, x >= 5 && x < 5 + arial.advance('A')) << x;
    }
}

TEST_F(MemoryContextText, OpaqueTextFillsItsCellFirst) {
    // Black ground and white letters on a white bitmap make both the cell and the glyphs visible,
    // and show their order: a cell filled last would cover the letters.
    context.setBackgroundColor(0);
    context.setBackgroundMode(BackgroundMode::opaque);
    context.setTextColor(rgb(255, 255, 255));
    context.textOut({5, 25}, "AA", 2);
    const TextMetrics m = arial.metrics();
    const int right = 5 + arial.textExtent("AA", 2);
    const int top = 25 - m.ascent, bottom = 25 + m.descent;
    int white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // The cell is as wide as the text's extent and reaches from the ascent above the
            // baseline to the descent below it, with right and bottom left out.
            const bool inCell = x >= 5 && x < right && y >= top && y < bottom;
            if (!inCell)
                ASSERT_EQ(context.pixel(x, y), MemoryContext::white) << x << "," << y;
            else
                white += context.pixel(x, y) == MemoryContext::white;
        }
    // Opposite corners of the cell, which these letters do not reach, show that the ground fills
    // it to its edges.
    EXPECT_EQ(context.pixel(5, top), MemoryContext::black);
    EXPECT_EQ(context.pixel(right - 1, bottom - 1), MemoryContext::black);
    EXPECT_GT(white, 20);
}

TEST_F(MemoryContextText, TopAlignmentWritesTheCellBelowThePoint) {
    MemoryContext atBaseline(60, 40);
    atBaseline.setTextAlign(TextAlign::baseline);
    atBaseline.setBackgroundMode(BackgroundMode::transparent);
    atBaseline.selectFont(&arial);
    // A baseline at ascent + 2 puts the top of the cell on row 2, the point given for top
    // alignment below.
    atBaseline.textOut({5, arial.metrics().ascent + 2}, "Ag", 2);
    context.setTextAlign(TextAlign::top);
    context.textOut({5, 2}, "Ag", 2);
    EXPECT_EQ(inkDiffers(*context.bitmap(), [&](int x, int y) { return atBaseline.bitmap()->isBlack(x, y); }), "");
}

// Glyphs are filled once and copied: the copy must hold the very pixels
// that filling the outline at that place gives, at every height and place,
// cut by the bitmap's edges and by a clip, in both colours.
TEST_F(MemoryContextText, EveryGlyphHoldsThePixelsOfItsOutlineFilledInPlace) {
    // The text mixes letters with descenders, round shapes, digits and signs. Its spaces have no
    // outline and only move the pen.
    const char text[] = "Class0 count : int run() : void gjQ@%&W";
    const std::size_t length = sizeof text - 1;
    // Inside, and across the left, top, right and bottom edges.
    const DevicePoint places[] = {{3, 30}, {1201, 47}, {-7, 61}, {40, 5}, {2990, 95}};
    const DeviceRect clip{400, 20, 1500, 52};
    for (const int height : {8, 11, 15, 20, 33}) {
        const Font font{FontDescription{height, 400, false, false, "Arial"}};
        for (const bool black : {true, false}) {
            for (const auto& place : places) {
                for (const bool clipped : {false, true}) {
                    MemoryContext drawn(3000, 100);
                    Bitmap expected(3000, 100);
                    if (!black) {
                        // White glyphs need a black ground, so both bitmaps are blackened, each by
                        // its own means. This comes before the clip is set, which would otherwise
                        // leave the outside white.
                        drawn.fillRectangle({0, 0, 3000, 100}, blackBrush);
                        for (int y = 0; y < 100; ++y)
                            expected.fillSpan(y, 0, 3000, true);
                    }
                    drawn.setTextAlign(TextAlign::baseline);
                    // An opaque background would paint the cells as well, and the expected bitmap
                    // holds glyphs only.
                    drawn.setBackgroundMode(BackgroundMode::transparent);
                    drawn.setTextColor(black ? 0 : rgb(255, 255, 255));
                    drawn.selectFont(&font);
                    if (clipped)
                        drawn.setClipRectangle(clip);
                    // The bitmap packs 8 pixels to a byte, and 997 is no multiple of 8, so the
                    // copies start at different bits: from x = 3 they begin at 3, 1000 and 1997,
                    // which are bits 3, 0 and 5.
                    for (int shift = 0; shift < 3; ++shift)
                        drawn.textOut({place.x + 997 * shift, place.y}, text, length);

                    Rasteriser raster(expected, clipped ? &clip : nullptr);
                    GlyphOutline outline;
                    for (int shift = 0; shift < 3; ++shift) {
                        long long penX = place.x + 997 * shift;
                        for (std::size_t i = 0; i < length; ++i) {
                            const unsigned char byte = static_cast<unsigned char>(text[i]);
                            if (font.face().outline(byte, height, outline)) {
                                // Each glyph gets a path of its own, as each is drawn on its own.
                                // In a shared path, the outlines of glyphs that overlap would be
                                // filled together.
                                Rasteriser::Path path(raster.fillReach());
                                const auto at = [&](const OutlinePoint& p) {
                                    // The outline's points are offsets from the pen on the
                                    // baseline, with y already growing downwards, so they are
                                    // added without a change of sign.
                                    return RasterPoint{double(penX) + p.x, double(place.y) + p.y};
                                };
                                for (const OutlineStep& step : outline) {
                                    if (step.kind == OutlineStep::move)
                                        path.moveTo(at(step.points[0]));
                                    else if (step.kind == OutlineStep::line)
                                        path.lineTo(at(step.points[0]));
                                    else if (step.kind == OutlineStep::conic)
                                        path.quadraticTo(at(step.points[0]), at(step.points[1]));
                                    else
                                        path.cubicTo(at(step.points[0]), at(step.points[1]), at(step.points[2]));
                                }
                                raster.fill(path, black);
                            }
                            // The pen moves on for a character without an outline too, else
                            // everything after a space would be out of place.
                            penX += font.advance(byte);
                        }
                    }
                    // Differences are counted and checked once per drawing, because each one has
                    // 300000 pixels and there are 100 drawings.
                    int differing = 0;
                    for (int y = 0; y < 100; ++y)
                        for (int x = 0; x < 3000; ++x)
                            differing += drawn.bitmap()->isBlack(x, y) != expected.isBlack(x, y);
                    EXPECT_EQ(differing, 0) << "height " << height << (black ? " black" : " white") << " at "
                                            << place.x << "," << place.y << (clipped ? " clipped" : "");
                }
            }
        }
    }
}

TEST(BitmapPng, ShowsBlackWhereTheBitmapIs) {
    Bitmap bitmap(11, 3);
    // The end is left out, so this inks x = 2 to 8. The width of 11 does not fill whole bytes,
    // which would show a mistake in how the last byte is handled.
    bitmap.fillSpan(0, 2, 9, true);
    bitmap.set(10, 2, true);
    const std::string path = testing::TempDir() + "bitmap-png-test.png";
    ASSERT_TRUE(writeBitmapPng(bitmap, path));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    // The format has to be set before the size is taken, since PNG_IMAGE_SIZE computes from it.
    // One byte a pixel and a stride of 0, meaning packed rows, give the index y * 11 + x below.
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr), 0);
    // Removed before the size checks, so that a failure there leaves no file behind.
    std::remove(path.c_str());
    ASSERT_EQ(image.width, 11u);
    ASSERT_EQ(image.height, 3u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(grey[y * 11 + x] == 0, bitmap.isBlack(x, y)) << x << "," << y;
}

TEST(Bitmap, RowsArePackedFromTheMostSignificantBit) {
    Bitmap bitmap(10, 2);
    // Ten pixels need two bytes, the second with 6 bits of padding.
    ASSERT_EQ(bitmap.rowBytes(), 2u);
    bitmap.set(0, 0, true);
    bitmap.set(9, 0, true);
    // The span is cut at the width of 10, so it inks x = 3 to 9: the low five bits of the first
    // byte and the top two of the second.
    bitmap.fillSpan(1, 3, 12, true);
    EXPECT_EQ(bitmap.row(0)[0], 0x80);
    EXPECT_EQ(bitmap.row(0)[1], 0x40);
    // The padding bits stay clear.
    EXPECT_EQ(bitmap.row(1)[0], 0x1f);
    EXPECT_EQ(bitmap.row(1)[1], 0xc0);
    // Clearing x = 4 to 8 crosses the byte boundary and must leave both neighbours: x = 3 is 0x10
    // in the first byte and x = 9 is 0x40 in the second.
    bitmap.fillSpan(1, 4, 9, false);
    EXPECT_EQ(bitmap.row(1)[0], 0x10);
    EXPECT_EQ(bitmap.row(1)[1], 0x40);
    // Row 0 has padding where x = 10 would be, so the width has to be checked and not only the
    // size of the row.
    bitmap.set(10, 0, true);
    bitmap.set(-1, 0, true);
    EXPECT_FALSE(bitmap.isBlack(10, 0));
    EXPECT_FALSE(bitmap.isBlack(-1, 0));
}

} // namespace
