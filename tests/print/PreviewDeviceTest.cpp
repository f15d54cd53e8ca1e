// The bitmap device and the EPS preview section read from it.
#include "print/EPSIDevice.h"

#include "graphics/FRectangle.h"
#include "graphics/Pen.h"
#include "tests/print/PrintTestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

// Drives an EPSIDevice through size, origin, orientation and drawing calls, then checks both the
// bitmap it holds and the preview text it writes. Most tests hand the device to previewOf, which
// captures the section in memory and folds its lines back into one digit string per pixel row;
// bitsOf takes those strings down to single pixels where a test needs them. isInk reads the bitmap
// directly, in coordinates before any landscape turn, so a wrong drawing can be told from a wrong
// turn or a wrong digit.
struct Preview {
    std::vector<std::string> lines;
    // The rows of hexadecimal digits, continuation lines joined.
    std::vector<std::string> rows;
};

// The text does not mark where a row ends, so the caller states how many lines one takes. A line
// holds 39 bytes, which is 312 pixels, and the tests use pixels / 312 + 1: 311 pixels give 1, 320
// give 2.
Preview previewOf(EPSIDevice& device, int linesPerRow) {
    MemoryFile out;
    device.writePreview(out.file);
    Preview p;
    p.lines = out.lines();
    for (std::size_t i = 1; i + linesPerRow + 1 < p.lines.size(); i += linesPerRow) {
        std::string row;
        for (int k = 0; k < linesPerRow; ++k)
            row += p.lines[i + k].substr(1);
        p.rows.push_back(row);
    }
    return p;
}

TEST(PreviewDeviceTest, TheSectionDeclaresItsSizeAndLineCount) {
    struct Case {
        float width, height;
        int landscape;
        std::string begin;
        int linesPerRow;
        // Counts the leading percent sign. 101 pixels need 13 bytes, hence 1 + 26; 320 pixels need
        // 40 bytes, 39 of them on the first line, hence 1 + 2. A width that is a multiple of 312
        // still gets a closing line, holding the percent sign alone, hence 1.
        std::size_t lastLineLength;
    };
    // A box of w x h units gives round(w) + 1 x round(h) + 1 pixels.
    std::vector<Case> cases = {Case{100.4f, 50.6f, 0, "%%BeginPreview: 101 52 1 52", 1, 1 + 26},
                               Case{319, 2, 0, "%%BeginPreview: 320 3 1 6", 2, 1 + 2},
                               Case{311, 2, 0, "%%BeginPreview: 312 3 1 6", 2, 1},
                               Case{9, 3, 0, "%%BeginPreview: 10 4 1 4", 1, 1 + 4},
                               Case{9, 319, 1, "%%BeginPreview: 320 10 1 20", 2, 1 + 2},
                               Case{621, 1, 0, "%%BeginPreview: 622 2 1 4", 2, 1 + 78},
                               Case{623, 1, 0, "%%BeginPreview: 624 2 1 6", 3, 1}};
    // 305 to 311 pixels: 39 bytes, the last one partly filled, on one line.
    for (int pixels = 305; pixels <= 311; ++pixels)
        for (int landscape : {0, 1})
            cases.push_back(Case{landscape ? 2.0f : pixels - 1.0f, landscape ? pixels - 1.0f : 2.0f, landscape,
                                 "%%BeginPreview: " + std::to_string(pixels) + " 3 1 3", 1, 1 + 78});
    for (const Case& c : cases) {
        EPSIDevice device;
        // The qualified call runs PreviewDevice's own setLandscape, bypassing virtual dispatch.
        device.PreviewDevice::setLandscape(c.landscape);
        device.setSize(c.width, c.height);
        const Preview p = previewOf(device, c.linesPerRow);
        EXPECT_EQ(p.lines.front(), c.begin);
        int declared = 0;
        // In a scanf format a doubled percent sign matches one, so four match the two that open
        // the comment. The starred fields are read but not stored, which leaves the line count as
        // the only value assigned.
        std::sscanf(c.begin.c_str(), "%%%%BeginPreview: %*d %*d 1 %d", &declared);
        // The three extra lines are the opening comment and the two closing ones. This has to stop
        // the case on a mismatch, because the checks below index from the end.
        ASSERT_EQ(p.lines.size(), static_cast<std::size_t>(declared) + 3) << c.begin;
        EXPECT_EQ(p.lines[p.lines.size() - 2], "%%EndImage");
        EXPECT_EQ(p.lines.back(), "%%EndPreview");
        // Data lines start at index 1, so a row's last line sits at a multiple of linesPerRow;
        // with one line per row that is each of them.
        for (std::size_t i = 1; i + 2 < p.lines.size(); ++i) {
            EXPECT_EQ(p.lines[i][0], '%');
            EXPECT_LE(p.lines[i].size(), 1u + 78);
            // Each row's last line; the others carry 39 bytes.
            if (i % c.linesPerRow == 0)
                EXPECT_EQ(p.lines[i].size(), c.lastLineLength) << c.begin;
            else
                EXPECT_EQ(p.lines[i].size(), 1u + 78) << c.begin;
        }
        // Nothing drawn.
        for (const std::string& row : p.rows)
            EXPECT_EQ(row.find_first_not_of('0'), std::string::npos);
    }
}

TEST(PreviewDeviceTest, PartialBytesKeepTheirLowBitsClear) {
    EPSIDevice device;
    // This makes 10 x 3 pixels, so a row takes two bytes of which the second uses two bits. Ten
    // inked pixels read FF, then 11 followed by six clear bits, C0.
    device.setSize(9, 2);
    device.drawLine(FPoint(0, 1), FPoint(10, 1), Pen());
    const Preview p = previewOf(device, 1);
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(p.rows[0], "0000");
    EXPECT_EQ(p.rows[1], "FFC0");
}

TEST(PreviewDeviceTest, EachPixelIsWrittenWhereItLies) {
    // 320 pixels: 40 bytes on two lines, every place in a run of eight
    // bytes inked once, the others white.
    EPSIDevice device;
    device.setSize(319, 2);
    std::vector<uint8_t> bytes(40, 0);
    // A step of 9 moves the ink one bit to the right in each following byte: 80, 40, 20 down to
    // 01, then an empty byte before the pattern repeats. The last point, 315, falls in byte 39 as
    // 10, so the second line of the row is tested too.
    for (int x = 0; x < 320; x += 9) {
        device.drawPoint(FPoint(static_cast<float>(x), 1), Pen());
        bytes[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    // The bottom right pixel is the lowest bit of the last byte. As 320 is a multiple of 8, that
    // bit is a real pixel and not padding.
    device.drawPoint(FPoint(319, 2), Pen());
    std::string ink;
    for (uint8_t b : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", b);
        ink += digits;
    }
    const Preview p = previewOf(device, 2);
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(p.rows[0], std::string(80, '0'));
    EXPECT_EQ(p.rows[1], ink);
    EXPECT_EQ(p.rows[2], std::string(78, '0') + "01");
}

TEST(PreviewDeviceTest, LandscapeTurnsTheRightmostColumnIntoTheFirstRow) {
    EPSIDevice device;
    device.PreviewDevice::setLandscape(1);
    // none
    device.setSize(15, 7);
    // The rightmost column inked in its top two pixels, the leftmost in
    // its bottom one.
    device.drawLine(FPoint(15, 0), FPoint(15, 2), Pen());
    device.drawLine(FPoint(0, 7), FPoint(0, 8), Pen());
    // Confirms the stroke in the unturned bitmap first, so that a failure further down points at
    // the turn.
    ASSERT_TRUE(device.isInk(15, 1));
    const Preview p = previewOf(device, 1);
    // The bitmap is 16 x 8 pixels; turned, it is declared as 8 wide and 16 high. Column 15 becomes
    // the first row with its top pixel leftmost, so y = 0 and 1 give C0, and y = 7 of column 0
    // gives 01 in the last row.
    EXPECT_EQ(p.lines.front(), "%%BeginPreview: 8 16 1 16");
    ASSERT_EQ(p.rows.size(), 16u);
    EXPECT_EQ(p.rows.front(), "C0");
    EXPECT_EQ(p.rows.back(), "01");
    for (std::size_t r = 1; r + 1 < p.rows.size(); ++r)
        EXPECT_EQ(p.rows[r], "00") << r;
}

// Every pixel where the turn puts it, for sizes that fill no whole byte
// either way and for a row longer than one line.
TEST(PreviewDeviceTest, LandscapeTurnsEveryPixel) {
    struct Size {
        float width, height;
        int linesPerRow;
    };
    for (const Size& size : {Size{12, 10, 1}, Size{15, 7, 1}, Size{8, 16, 1}, Size{20, 329, 2}}) {
        EPSIDevice device;
        device.PreviewDevice::setLandscape(1);
        device.setSize(size.width, size.height);
        const int w = device.pixelWidth, h = device.pixelHeight;
        device.drawLine(FPoint(0, 0), FPoint(w, h), Pen());
        // Together with the next line this marks the right and bottom edges unevenly, so that a
        // turn the wrong way or a mirrored one does not yield the same rows as the diagonal might.
        device.drawLine(FPoint(w - 1, 0), FPoint(w - 1, 3), Pen());
        device.drawLine(FPoint(2, h - 1), FPoint(w, h - 1), Pen());
        static const char hex[] = "0123456789ABCDEF";
        std::vector<std::string> expected;
        // Builds the turned rows from isInk: columns from right to left, each read from the top,
        // eight pixels to a byte. Where h is no multiple of 8 the missing pixels stay 0, as with
        // 11 pixels, which leave five low bits clear.
        for (int x = w - 1; x >= 0; --x) {
            std::string row;
            for (int y = 0; y < h; y += 8) {
                int byte = 0;
                for (int k = 0; k < 8; ++k)
                    if (y + k < h && device.isInk(x, y + k))
                        byte |= 0x80 >> k;
                row += hex[byte >> 4];
                row += hex[byte & 15];
            }
            expected.push_back(row);
        }
        EXPECT_EQ(previewOf(device, size.linesPerRow).rows, expected) << w << " x " << h;
    }
}

TEST(PreviewDeviceTest, ARectangleInksItsBorderOnly) {
    EPSIDevice device;
    device.setSize(60, 40);
    // The origin is subtracted from drawing coordinates: the rectangle at 110, 210 starts at pixel
    // 10, 10, and its far edges lie near column 50 and row 30.
    device.setOriginX(100);
    device.setOriginY(200);
    device.drawRectangle(FRectangle(FPoint(110, 210), 40, 20), Pen());
    struct Region {
        int x0, y0, x1, y1;
        bool ink;
    };
    // Bounds are pixels, both ends included. The blank regions keep at least one pixel away from
    // the border.
    for (const Region& r :
         {Region{10, 10, 49, 10, true}, Region{10, 10, 10, 29, true}, Region{12, 12, 47, 27, false},
          Region{0, 0, 59, 8, false}, Region{52, 0, 59, 39, false}}) {
        // Both flags are needed: a region only partly inked clears both and so fails whichever way
        // it is expected.
        bool all = true, none = true;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                all = all && device.isInk(x, y);
                none = none && !device.isInk(x, y);
            }
        EXPECT_TRUE(r.ink ? all : none) << r.x0 << "," << r.y0 << " " << r.ink;
    }
}

// The preview as bits: [row][pixel], from the rows of hexadecimal digits.
std::vector<std::vector<bool>> bitsOf(const Preview& p, int rowPixels) {
    // rowPixels is passed in because the digits are padded to whole bytes and cannot tell the true
    // width.
    std::vector<std::vector<bool>> bits;
    for (const std::string& row : p.rows) {
        std::vector<bool> pixels;
        for (int x = 0; x < rowPixels; ++x) {
            // Two digits make a byte: pixel 10 is in byte 1, digits 2 and 3, under mask 20. A row
            // shorter than rowPixels makes substr or stoi throw, which fails the test.
            const int byte = std::stoi(row.substr(static_cast<std::size_t>(x / 8) * 2, 2), nullptr, 16);
            pixels.push_back((byte & (0x80 >> (x % 8))) != 0);
        }
        bits.push_back(pixels);
    }
    return bits;
}

// A shape whose outline is the drawing's whole box, as a note on the edge
// of a diagram: each of its four borders is in the bitmap and in the
// preview, turned or not.
TEST(PreviewDeviceTest, AShapeOnTheDrawingsEdgeKeepsEveryBorder) {
    struct Case {
        float x, y, width, height;
        int landscape;
    };
    for (const Case& c : {Case{100.3f, 200.6f, 40.4f, 20.7f, 0}, Case{100.3f, 200.6f, 40.4f, 20.7f, 1},
                          Case{0, 0, 31, 17, 0}, Case{0, 0, 31, 17, 1}, Case{-20.5f, 7.5f, 16, 8.5f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.landscape ? " landscape" : ""));
        EPSIDevice device;
        device.PreviewDevice::setLandscape(c.landscape);
        device.setSize(c.width, c.height);
        device.setOriginX(c.x);
        device.setOriginY(c.y);
        // The first corner is repeated at the end so that the polyline closes. The points are
        // allocated here and must outlive drawLines, so deleteAll comes after it.
        CVList<FPoint> outline;
        for (const FPoint& corner : {FPoint(c.x, c.y), FPoint(c.x + c.width, c.y),
                                     FPoint(c.x + c.width, c.y + c.height), FPoint(c.x, c.y + c.height),
                                     FPoint(c.x, c.y)})
            outline.append(new FPoint(corner));
        device.drawLines(outline, Pen());
        outline.deleteAll();
        const int w = device.pixelWidth, h = device.pixelHeight;
        // The extra pixel gives the right and bottom borders a column and row of their own: 40.4
        // gives 41 and 20.7 gives 22. lround takes halves away from zero, so 8.5 gives 10.
        EXPECT_EQ(w, static_cast<int>(std::lround(c.width)) + 1);
        EXPECT_EQ(h, static_cast<int>(std::lround(c.height)) + 1);
        for (int x = 0; x < w; ++x)
            EXPECT_TRUE(device.isInk(x, 0) && device.isInk(x, h - 1)) << "column " << x;
        for (int y = 0; y < h; ++y)
            EXPECT_TRUE(device.isInk(0, y) && device.isInk(w - 1, y)) << "row " << y;

        // Turned, the rows are the columns from the right: either way the
        // first and the last row are whole, and every row starts and ends
        // with ink.
        const int rowPixels = c.landscape ? h : w;
        const int rows = c.landscape ? w : h;
        const std::vector<std::vector<bool>> bits = bitsOf(previewOf(device, rowPixels / 312 + 1), rowPixels);
        // Must hold before the loops below index rows by number and call front and back on them.
        ASSERT_EQ(bits.size(), static_cast<std::size_t>(rows));
        for (int x = 0; x < rowPixels; ++x)
            EXPECT_TRUE(bits.front()[x] && bits.back()[x]) << "pixel " << x;
        for (int r = 0; r < rows; ++r)
            EXPECT_TRUE(bits[r].front() && bits[r].back()) << "row " << r;
    }
}

TEST(PreviewDeviceTest, SizesFromStrayCoordinatesAreBounded) {
    struct Case {
        float width, height;
        int pixelsW, pixelsH;
    };
    // Oversized drawings shrink to 8192 pixels across, with the height reduced in the same ratio:
    // 5000 becomes about 410, plus one. A height that shrinks to nothing still keeps one row,
    // while infinite, negative or NaN widths give no pixels at all.
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{100000, 5000, 8192, 411}, Case{inf, 10, 0, 0}, Case{-5, 10, 0, 0},
                          Case{std::nanf(""), 10, 0, 0}, Case{20000, 0.2f, 8192, 1}}) {
        // The handler outlives the device and the loop pass, so it is emptied here for the count
        // below to show only what this case posts.
        currentExceptionHandler().clear();
        EPSIDevice device;
        device.setSize(c.width, c.height);
        EXPECT_EQ(device.pixelWidth, c.pixelsW) << c.width;
        EXPECT_EQ(device.pixelHeight, c.pixelsH) << c.width;
        EXPECT_EQ(currentExceptionHandler().count(), 0);
        const Preview p = previewOf(device, c.pixelsW / 312 + 1);
        for (const std::string& row : p.rows)
            EXPECT_EQ(row.find_first_not_of('0'), std::string::npos);
    }
    // The whole drawing is reduced alike: a line on the right edge lands on
    // the last column.
    EPSIDevice device;
    device.setSize(16384, 100);
    device.setOriginX(1000);
    // The line is drawn at the right edge in drawing units, origin included. Subtracting 1000
    // leaves 16384, which the reduction of about one half brings to column 8191; column 8000 shows
    // that the ink is not smeared leftwards.
    device.drawLine(FPoint(1000 + 16384, 0), FPoint(1000 + 16384, 100), Pen());
    EXPECT_TRUE(device.isInk(8191, 20));
    EXPECT_FALSE(device.isInk(8000, 20));
}

TEST(PreviewDeviceTest, TheHeaderIsTheEpsFirstLineAndTheTrailerIsEmpty) {
    EPSIDevice device;
    MemoryFile out;
    device.writeHeader(out.file);
    device.finishDocument(out.file);
    // Compares the whole output, so a single byte written by finishDocument would fail it.
    EXPECT_EQ(out.text(), "%!PS-Adobe-3.0 EPSF-3.0\n");
}

} // namespace
