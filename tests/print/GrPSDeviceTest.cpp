// The PostScript device's text: header, prolog, pages, the state it writes
// only on change, every drawing call and the trailer.
#include "print/GrPSDevice.h"

#include "foundation/SubString.h"
#include "foundation/UserInformation.h"
#include "graphics/Brush.h"
#include "graphics/FAngle.h"
#include "graphics/FBezier.h"
#include "graphics/FLineSegment.h"
#include "graphics/Pen.h"
#include "print/EPSIDevice.h"
#include "print/PostScriptNumbers.h"
#include "tests/print/PrintTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {

// Takes four doubles whatever the format uses: printf ignores surplus arguments, so callers pass 0
// for those their format has no place for. A result longer than 199 characters would be cut to the
// buffer.
std::string format(const char* f, double a, double b, double c, double d) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, f, a, b, c, d);
    return buffer;
}

// Read in binary so that the bytes compare unchanged with what the device copied. A file that
// can't be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Members are destroyed in reverse order, so the device goes before the file it writes to and
// before the installation tree its fonts are read from. Tests read the device's own fields, such
// as currentFont and transformPending, directly.
struct PSDeviceTest : ::testing::Test {
    FixtureRoot root;
    MemoryFile out;
    GrPSDevice device;
    const FontSpec helvetica{"helvetica", 0, 12, 0};

    PSDeviceTest() {
        root.writeAfm("Helvetica", AfmFixture().text());
        // The file name has a small n while the tests ask for "Courier New";
        // ANameWithABlankIsWrittenAsAString relies on that difference.
        root.writeAfm("Courier new", AfmFixture().text());
        // The handler outlives a single test, so it is emptied before and after each one.
        // Otherwise a count of exceptions could include those of an earlier test.
        currentExceptionHandler().clear();
        // The height 842 comes back in expected numbers: as the vertical offset of the
        // transformation and in the portrait bounding box.
        device.setSize(595, 842);
    }
    ~PSDeviceTest() override { currentExceptionHandler().clear(); }

    // A document begun, with one page begun whose transformation was
    // written before.
    void beginPage() {
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_EQ(device.beginDocument("T", out.file, nullptr), 0);
        device.beginPage();
        // With the flag cleared, the first drawing call writes no setmatrix and concat lines, so
        // pageLines() starts with the pen, colour or font state a test looks at. A later change
        // such as setZoom raises the flag again.
        device.transformPending = 0;
    }
    // The lines written after the page setup.
    std::vector<std::string> pageLines() const {
        const std::vector<std::string> all = out.lines();
        // Searches from the end, so with several pages begun only the last one counts. The base of
        // the reverse iterator is the element after the one found, that is the first line behind
        // the page setup. If no page was begun, all lines are returned.
        auto at = std::find(all.rbegin(), all.rend(), "%%EndPageSetup");
        return std::vector<std::string>(at.base(), all.end());
    }
};

TEST_F(PSDeviceTest, HeaderPrologAndVectorComeInOrder) {
    ASSERT_EQ(device.beginDocument("Main diagram", out.file, nullptr), 0);
    const std::string text = out.text();
    // The expected head stops before the value of the creation date, which differs from run to
    // run.
    const std::string head =
        "%!\n%%BoundingBox: (atend)\n%%Pages: (atend)\n%%LanguageLevel: 2\n%%Creator: " + std::string(currentRealName().chars()) +
        "\n%%Title: Main diagram\n%%CreationDate: ";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string prolog = fileText(ZIDIRID_SOURCE_DIR "/etc/prolog.ps");
    // The prolog must stand in the output byte for byte, directly behind its opening comment and
    // directly before the encoding vector.
    const auto body = text.find("\n%%EndComments\n%%BeginProlog\n" + prolog +
                                "\n/ISOLATIN1 256 array def\n");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 16), "pop\n%%EndProlog\n");
}

TEST_F(PSDeviceTest, APreviewDeviceGivesTheFirstLineAndItsSection) {
    EPSIDevice preview;
    preview.setSize(9, 1);
    ASSERT_EQ(device.beginDocument("T", out.file, &preview), 0);
    const std::vector<std::string> lines = out.lines();
    EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_EQ(lines[1], "%%BoundingBox: (atend)");
    EXPECT_EQ(lines[2], "%%Pages: (atend)");
    EXPECT_EQ(lines[3], "%%LanguageLevel: 2");
    EXPECT_EQ(lines[7], "%%EndComments");
    EXPECT_EQ(lines[8], "%%BeginPreview: 10 2 1 2");
    EXPECT_EQ(lines[11], "%%EndImage");
    EXPECT_EQ(lines[13], "%%BeginProlog");
}

TEST_F(PSDeviceTest, CommentTextsCannotAddLines) {
    // Each line break in the title becomes a blank. Written as it is, "showpage" would stand on a
    // line of its own and be executed, and "%%EOF" would read as the end of the document. The
    // fixed positions of the next two comments show that no line was added.
    ASSERT_EQ(device.beginDocument("a\nshowpage\r%%EOF", out.file, nullptr), 0);
    const std::vector<std::string> lines = out.lines();
    EXPECT_EQ(lines[5], "%%Title: a showpage %%EOF");
    EXPECT_EQ(lines[6].rfind("%%CreationDate: ", 0), 0u);
    EXPECT_EQ(lines[7], "%%EndComments");
}

// Comments stay 7-bit: a text beyond ASCII is a PostScript string, its
// other bytes in octal, as a reader of the comments decodes it.
TEST_F(PSDeviceTest, CommentTextsStaySevenBit) {
    // The first byte of the first title, E9, is 233 or octal 351. "(draft)" needs the string form
    // although it is plain ASCII, because a text that starts with a parenthesis would be read as a
    // string; "a (b)" starts with a letter and stays as it is.
    const struct {
        const char* title;
        const char* written;
    } cases[] = {
        {"Caf\xE9 \x93Q\x94 \x96 \x80", "(Caf\\351 \\223Q\\224 \\226 \\200)"},
        {"(draft)", "(\\(draft\\))"},
        {"a (b)", "a (b)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        MemoryFile file;
        ASSERT_EQ(device.beginDocument(c.title, file.file, nullptr), 0);
        EXPECT_EQ(file.lines()[5], std::string("%%Title: ") + c.written);
    }
}

// A comment line holds at most 255 characters: a long title is cut in the
// comment, whole characters and the string's end kept.
TEST_F(PSDeviceTest, ACommentLineNeverPassesItsLength) {
    // "%%Title: " takes 9 characters, which leaves 246 of the 255. As a string, two of them are
    // the parentheses and each E9 byte takes 4: 61 bytes make 244 + 2 = 246, and a 62nd would have
    // to be cut in the middle of its escape.
    const struct {
        const char* name;
        std::string title;
        std::string written;
    } cases[] = {
        {"plain", std::string(300, 't'), std::string(246, 't')},
        {"just fits", std::string(246, 't'), std::string(246, 't')},
        {"as a string", std::string(100, '\xE9'), [] {
             std::string octal("(");
             for (int i = 0; i < 61; ++i)
                 octal += "\\351";
             return octal + ")";
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFile file;
        ASSERT_EQ(device.beginDocument(c.title.c_str(), file.file, nullptr), 0);
        EXPECT_EQ(file.lines()[5], "%%Title: " + c.written);
        // The limit is checked on every line that starts with %%, those of the prolog included,
        // not just on the title.
        for (const std::string& line : file.lines()) {
            if (line.rfind("%%", 0) == 0) {
                EXPECT_LE(line.size(), 255u) << line.substr(0, 20);
            }
        }
    }
}

TEST_F(PSDeviceTest, PageSetupAndTheTransformationOnlyAfterAChange) {
    struct Case {
        int landscape;
        const char* orientation;
        const char* concat;
    };
    // In portrait the y axis is turned over, so y scales by -0.5 and is moved by the height plus
    // the origin, 595 + 7 = 602. In landscape the axes change places: the new x is 0.5 * y - 7 and
    // the new y is 0.5 * x - 10. The origin is not multiplied by the zoom in either case.
    for (const Case& c : {Case{0, "Portrait", "[ 0.5 0 0 -0.5 -10.0 602.0 ] concat"},
                          Case{1, "Landscape", "[ 0 0.5 0.5 0 -7.0 -10.0 ] concat"}}) {
        MemoryFile file;
        GrPSDevice ps;
        ASSERT_EQ(ps.beginDocument("T", file.file, nullptr), 0);
        ps.setLandscape(c.landscape);
        ps.setSize(842, 595);
        ps.setZoom(0.5f);
        ps.setOriginX(10);
        ps.setOriginY(7);
        ps.beginPage();
        // The transformation is written by the first drawing call, not by beginPage, which is why
        // it is expected behind %%EndPageSetup.
        ps.drawLine(FPoint(0, 0), FPoint(1, 1), Pen());
        ps.endPage();
        ps.beginPage();
        ps.drawLine(FPoint(0, 0), FPoint(1, 1), Pen());
        ps.endPage();
        const std::string text = file.text();
        const std::string page1 = std::string("%%Page: 1 1\n%%PageOrientation: ") + c.orientation +
                                  "\n%%BeginPageSetup\n/ostrelSaveObj save def\n"
                                  "/startMatrix matrix currentmatrix def\n%%EndPageSetup\n"
                                  "startMatrix setmatrix\n" +
                                  c.concat + "\n";
        EXPECT_NE(text.find(page1), std::string::npos) << c.orientation;
        const std::string rest = text.substr(text.find("%%Page: 2 2"));
        EXPECT_EQ(rest.find("setmatrix"), std::string::npos) << c.orientation;
        EXPECT_NE(text.find("ostrelSaveObj restore\nshowpage\n%%Page: 2 2"), std::string::npos);
    }
}

TEST_F(PSDeviceTest, PenStateIsWrittenOnlyWhenItChanges) {
    beginPage();
    device.drawLine(FPoint(1, 2), FPoint(3, 4), Pen());
    device.drawLine(FPoint(5, 6), FPoint(7, 8), Pen());
    // The first line writes width, dash and gray; the second, drawn with an equal pen, writes its
    // coordinates only.
    EXPECT_EQ(pageLines(),
              (std::vector<std::string>{"1 setlinewidth", "[] 0 setdash", "0 setgray",
                                        "1.0 2.0 3.0 4.0 DrawLine", "5.0 6.0 7.0 8.0 DrawLine"}));

    device.beginPage();
    // The new page makes the gray be written again although it is still 0. Width 3 is written once
    // for the three pens. The first argument decides the dash line: 2 writes none here, 1 writes
    // "[3]" and 0 goes back to "[]".
    device.drawLine(FPoint(0, 0), FPoint(1, 0), Pen(2, 3, Color()));
    device.drawLine(FPoint(0, 0), FPoint(1, 0), Pen(1, 3, Color()));
    device.drawLine(FPoint(0, 0), FPoint(1, 0), Pen(0, 3, Color()));
    EXPECT_EQ(pageLines(),
              (std::vector<std::string>{"3 setlinewidth", "0 setgray", "0.0 0.0 1.0 0.0 DrawLine",
                                        "[3] 0 setdash", "0.0 0.0 1.0 0.0 DrawLine", "[] 0 setdash",
                                        "0.0 0.0 1.0 0.0 DrawLine"}));
}

TEST_F(PSDeviceTest, OnlyAnUnnamedWhiteIsGrayOne) {
    Color namedWhite(String("white"));
    // The components are those of Color(255, 255, 255), so the name is the sole difference between
    // the first two cases.
    namedWhite.red = namedWhite.green = namedWhite.blue = 255;
    struct Case {
        Color color;
        const char* gray;
    };
    for (const Case& c : {Case{namedWhite, "0 setgray"}, Case{Color(255, 255, 255), "1 setgray"},
                          Case{Color(254, 255, 255), "0 setgray"}}) {
        MemoryFile file;
        // A new device for each case has written no gray yet; with a shared one, a gray equal to
        // the last would be left out and the check would find another line.
        GrPSDevice ps;
        ASSERT_EQ(ps.beginDocument("T", file.file, nullptr), 0);
        ps.beginPage();
        ps.fillRectangle(FRectangle(FPoint(0, 0), 1, 1), Brush(0, c.color));
        const std::vector<std::string> lines = file.lines();
        // The last line is the FillRectangle itself, and the gray it uses stands directly before
        // it.
        EXPECT_EQ(lines[lines.size() - 2], c.gray) << c.color.text().chars();
    }
}

TEST_F(PSDeviceTest, AFontIsSelectedOncePerPage) {
    beginPage();
    // Measuring is enough to write the selection, no text has to be drawn. The width asked for
    // next uses the same font and adds nothing.
    device.fontHeight(helvetica);
    String text("abc");
    device.textWidth(SubString(text, Range(0, 3)), helvetica);
    // Counts over the whole output, not just the current page, so the second page raises the count
    // from 1 to 2.
    const auto selections = [&] {
        int n = 0;
        for (const std::string& line : out.lines())
            n += line.find("/Helvetica selectEncodedScaledFont") != std::string::npos;
        return n;
    };
    EXPECT_EQ(selections(), 1);
    device.beginPage();
    device.fontHeight(helvetica);
    EXPECT_EQ(selections(), 2);
}

TEST_F(PSDeviceTest, AFontsMetricsAskedTogetherAreEachAsAskedAlone) {
    beginPage();
    // Each font differs from the one before it in size, or in name, size and the last field. That
    // makes every round write exactly one selection.
    const FontSpec fonts[] = {helvetica, FontSpec("helvetica", 0, 20, 0), FontSpec("Courier New", 0, 12, 1)};
    for (const FontSpec& font : fonts) {
        const std::size_t before = out.lines().size();
        const GrDevice::FontMetrics together = device.fontMetrics(font);
        // It selects the font, as any metric does.
        const std::vector<std::string> lines = out.lines();
        ASSERT_EQ(lines.size(), before + 1) << font.text().chars();
        EXPECT_NE(lines.back().find("selectEncodedScaledFont"), std::string::npos);
        // The values are compared exactly, without a tolerance: both ways must lead to the same
        // floats. The five single calls also must not write a line, which the last check of the
        // round confirms.
        EXPECT_EQ((std::vector<float>{together.height, together.ascentNoLeading, together.ascent, together.descent,
                                      together.maxDescent}),
                  (std::vector<float>{device.fontHeight(font), device.fontAscentNoLeading(font),
                                      device.fontAscent(font), device.fontDescent(font),
                                      device.fontMaxDescent(font)}))
            << font.text().chars();
        EXPECT_GT(together.height, together.ascent) << font.text().chars();
        EXPECT_EQ(out.lines().size(), before + 1) << "the font stays selected";
    }
}

TEST_F(PSDeviceTest, EachChangeOfFontSelectsTheFontChangedTo) {
    beginPage();
    const FontSpec courier("Courier New", 0, 12, 0);
    const FontSpec larger("helvetica", 0, 20, 0);
    // Both maps are keyed by the place where a font first stands in the list below: 0 for
    // helvetica, 1 for courier, 2 for larger.
    std::map<int, std::string> firstSelection;
    std::map<int, const CompPSFont*> madeFont;
    // Back to the font before the last, to the last, and to one before that.
    const FontSpec* fonts[] = {&helvetica, &courier, &larger,  &helvetica,
                               &helvetica, &larger,  &courier, &larger};
    constexpr int steps = static_cast<int>(std::size(fonts));
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(step);
        // The list holds pointers, so the search compares addresses and ends at the first
        // occurrence. Step 5, for example, asks for larger and gets key 2.
        const int font = static_cast<int>(std::find(fonts, fonts + steps, fonts[step]) - fonts);
        const std::size_t before = pageLines().size();
        device.fontHeight(*fonts[step]);
        // Measured with the font asked for, made once.
        EXPECT_EQ(madeFont.emplace(font, device.currentFont).first->second, device.currentFont);
        const std::vector<std::string> lines = pageLines();
        // Step 4 asks for helvetica right after step 3 did, so no line may be added.
        if (step > 0 && fonts[step] == fonts[step - 1]) {
            EXPECT_EQ(lines.size(), before);
            continue;
        }
        ASSERT_EQ(lines.size(), before + 1);
        // Later selections of a font must repeat its first line exactly; the scales at the start
        // of the line are checked the first time only.
        const auto [first, isNew] = firstSelection.emplace(font, lines.back());
        EXPECT_EQ(lines.back(), first->second);
        if (isNew) {
            const std::string scales = format("%g %g ", device.currentFont->xScale, device.currentFont->yScale, 0, 0);
            EXPECT_EQ(lines.back().substr(0, scales.size()), scales);
        }
    }
    // Their scales or names tell the three apart.
    EXPECT_EQ(firstSelection.size(), 3u);
    // Fonts 0 and 2 share the name and differ in scale; fonts 0 and 1 differ in name.
    EXPECT_NE(firstSelection[0], firstSelection[2]);
    EXPECT_NE(firstSelection[1], firstSelection[0]);
}

// Lines far longer than any before them are written whole: a text of every
// kind of byte, and point lists.
TEST_F(PSDeviceTest, ALongLineIsWrittenWhole) {
    beginPage();
    std::string plain, escaped;
    for (int i = 0; i < 3000; ++i) {
        // Nine characters repeat: three of them, the parentheses and the backslash, grow by one,
        // and the tab grows from one character to four. A round of 9 thus becomes 15, and the 3000
        // characters become 4999.
        const char c = "ab(c)\\d\te"[i % 9];
        plain += c;
        escaped += c == '(' || c == ')' || c == '\\' ? std::string("\\") + c
                   : c == '\t'                       ? "\\011"
                                                     : std::string(1, c);
    }
    String text(plain.c_str());
    device.drawString(FPoint(10, 20), SubString(text, Range(0, static_cast<int>(text.length()))),
                      helvetica, Color(0, 0, 0), Color(0, 0, 0));
    EXPECT_EQ(pageLines().back(), "10.0 20.0 (" + escaped + ") DrawString");

    for (const int count : {1, 40, 700}) {
        SCOPED_TRACE(count);
        // The list is given pointers into this vector, so it is filled completely before the first
        // address is taken. Appending to it afterwards could move the points and leave the list
        // with dangling pointers.
        std::vector<FPoint> points;
        for (int i = 0; i < count; ++i)
            points.emplace_back(static_cast<float>(i) + 0.25f, static_cast<float>(-3 * i));
        CVList<FPoint> list;
        for (FPoint& point : points)
            list.append(&point);
        device.drawLines(list, Pen());
        const std::vector<std::string> lines = pageLines();
        // A list takes one line for the bracket, one for each point and one for the operator,
        // hence count + 2.
        ASSERT_GE(lines.size(), static_cast<std::size_t>(count) + 2);
        std::vector<std::string> expected{"["};
        for (int i = 0; i < count; ++i)
            expected.push_back(format("%.1f %.1f", static_cast<float>(i) + 0.25f, -3 * i, 0, 0));
        // Builds "] 40 DrawLines" from the count by putting the bracket in front of the digits.
        expected.push_back(std::to_string(count).insert(0, "] ") + " DrawLines");
        EXPECT_EQ(std::vector<std::string>(lines.end() - count - 2, lines.end()), expected);
    }
}

TEST_F(PSDeviceTest, ANameWithABlankIsWrittenAsAString) {
    beginPage();
    device.fontHeight(FontSpec("Courier New", 0, 12, 0));
    const std::string line = pageLines().back();
    // A name written with a slash would end at the blank, so the text goes out as a string that
    // cvn turns into a name. Its spelling is that of the AFM file, with a small n, not that of the
    // font asked for.
    EXPECT_EQ(line.substr(line.find('(')), "(Courier new) cvn selectEncodedScaledFont");
}

TEST_F(PSDeviceTest, DrawStringFillsItsBackgroundThenShowsTheEscapedText) {
    beginPage();
    // Holds a pair of parentheses, a backslash, a tab and three bytes beyond ASCII. Unlike in
    // header comments, those three are expected unchanged inside the string.
    String text("a(b)c\\d\te\xE9\xAB\xA0");
    const SubString whole(text, Range(0, static_cast<int>(text.length())));
    device.drawString(FPoint(10, 20), whole, helvetica, Color(0, 0, 0), Color(255, 255, 255));
    const CompPSFont& font = *device.currentFont;
    const std::vector<std::string> lines = pageLines();
    // Five lines: the font, the background's gray, its rectangle, the text's gray and the text.
    // The order matters, as a rectangle painted later would cover the text.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], format("%g %g /Helvetica selectEncodedScaledFont", font.xScale,
                               font.yScale, 0, 0));
    EXPECT_EQ(lines[1], "1 setgray");
    // y grows downwards and 20 is the baseline, so the rectangle starts one ascent above it and
    // covers the font's full height.
    EXPECT_EQ(lines[2], format("%.1f %.1f %.1f %.1f FillRectangle", 10, 20 - font.ascent(),
                               font.textWidth(whole), font.height()));
    EXPECT_EQ(lines[3], "0 setgray");
    EXPECT_EQ(lines[4], "10.0 20.0 (a\\(b\\)c\\\\d\\011e\xE9\xAB\xA0) DrawString");
}

TEST_F(PSDeviceTest, AnUnderlinedTextGetsALineBelowItsBaseline) {
    beginPage();
    const FontSpec underlined("helvetica", 0, 50, 1);
    String text("ab");
    const SubString whole(text, Range(0, 2));
    // The line ends at the whole device unit, also far beyond any int.
    bool first = true;
    // -10.3 tells truncation towards zero from rounding down, and 3e9 lies above 2147483647, the
    // largest 32-bit int.
    for (const float x : {10.3f, -10.3f, 3e9f}) {
        SCOPED_TRACE(x);
        device.drawString(FPoint(x, 20), whole, underlined, Color(0, 0, 0), Color(255, 255, 255));
        const CompPSFont& font = *device.currentFont;
        const std::vector<std::string> lines = pageLines();
        const double y = 20 + GrDevice::roundToDevice(font.descent() * 0.5);
        // Kept as a float so that x + width is added in float. At 3e9 neighbouring floats are 256
        // apart, so a sum in double could end at another unit.
        const float width = static_cast<float>(GrDevice::roundToDevice(font.textWidth(whole)));
        const double x2 = std::trunc(x + width);
        // The pen's width is written only when it changes.
        if (std::exchange(first, false)) {
            // The gray was already written for the text, so only the width and the dash come
            // before the line: the width is third from the end.
            EXPECT_EQ(lines[lines.size() - 3], "3 setlinewidth");
        }
        EXPECT_EQ(lines.back(), format("%.1f %.1f %.1f %.1f DrawLine", x, y, x2, y));
    }
}

TEST_F(PSDeviceTest, ArcAnglesAreMirroredForDrawArcOnly) {
    struct Case {
        float start, sweep;
        const char* draw;
        const char* fill;
    };
    beginPage();
    // The box gives the centre 100 + 100 / 2 = 150 and 100 + 60 / 2 = 130, and the radii 50 and
    // 30.
    const FRectangle box(FPoint(100, 100), 100, 60);
    for (const Case& c :
         {Case{0, FAngle::fullTurn, "150.0 130.0 50.0 30.0 0.0 360.0 DrawArc",
               "150.0 130.0 50.0 0.0 360.0 FillArc"},
          Case{0, static_cast<float>(M_PI / 2), "150.0 130.0 50.0 30.0 270.0 360.0 DrawArc",
               "150.0 130.0 50.0 0.0 90.0 FillArc"}}) {
        // DrawArc gets 360 minus the end and 360 minus the start: a quarter from 0 to 90 becomes
        // 270 to 360, while a full turn stays 0 to 360. FillArc's angles are expected as given.
        device.drawArc(box, c.start, c.sweep, Pen());
        EXPECT_EQ(pageLines().back(), c.draw);
        device.fillArc(box, c.start, c.sweep, Brush());
        EXPECT_EQ(pageLines().back(), c.fill);
    }
}

TEST_F(PSDeviceTest, PointListsAndBezierCurves) {
    beginPage();
    CVList<FPoint> points;
    FPoint a(1, 2), b(3, 4), c(5, 6), d(7, 8);
    for (FPoint* p : {&a, &b, &c, &d})
        points.append(p);
    device.drawLines(points, Pen());
    const std::vector<std::string> lines = pageLines();
    // Six lines: the bracket, four points and the operator with the count.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()),
              (std::vector<std::string>{"[", "1.0 2.0", "3.0 4.0", "5.0 6.0", "7.0 8.0",
                                        "] 4 DrawLines"}));
    FLineSegment s(a, b);
    CVList<FLineSegment> segments;
    segments.append(&s);
    device.drawSegments(segments, Pen());
    EXPECT_EQ(pageLines().back(), "] 1 DrawSegments");
    // A segment puts both of its ends on one line, where a point list has one point per line.
    EXPECT_EQ(pageLines()[pageLines().size() - 2], "1.0 2.0 3.0 4.0");

    // A new page lets pageLines() start with the curve and makes the pen's state be written
    // afresh.
    device.beginPage();
    device.drawBezier(points, Pen());
    // The number of pieces is taken from the same FBezier with the same 5 steps, not fixed here.
    // The first control point is the start and each piece adds three, so 7 points would make 2
    // pieces.
    const FBezier bezier(points, 5);
    const int pieces = (bezier.controlPoints.count() - 1) / 3;
    ASSERT_GE(pieces, 1);
    const std::vector<std::string> curve = pageLines();
    // Three lines of pen state, one moveto, one curveto for each piece and the closing stroke.
    ASSERT_EQ(static_cast<int>(curve.size()), 3 + 1 + pieces + 1);
    EXPECT_EQ(curve[3], "1.0 2.0 moveto");
    for (int i = 0; i < pieces; ++i)
        EXPECT_EQ(curve[4 + i].substr(curve[4 + i].size() - 8), " curveto");
    EXPECT_EQ(curve.back(), "stroke");
}

TEST_F(PSDeviceTest, TheTrailerHasABoxForExactlyOnePage) {
    struct Case {
        int pages;
        int landscape;
        std::vector<std::string> trailer;
    };
    // The rectangle goes from (100, 50) to (300, 150). In portrait y is turned over at the height
    // 842: the bottom is 842 - 150 = 692 and the top 842 - 50 = 792. In landscape x and y change
    // places, giving 50 100 150 300. Without a page, or with two, no box is written.
    for (const Case& c :
         {Case{1, 0, {"%%Trailer", "%%BoundingBox: 100 692 300 792", "%%Pages: 1", "%%EOF"}},
          Case{1, 1, {"%%Trailer", "%%BoundingBox: 50 100 150 300", "%%Pages: 1", "%%EOF"}},
          Case{2, 0, {"%%Trailer", "%%Pages: 2", "%%EOF"}},
          Case{0, 0, {"%%Trailer", "%%Pages: 0", "%%EOF"}}}) {
        MemoryFile file;
        GrPSDevice ps;
        ps.setSize(595, 842);
        ASSERT_EQ(ps.beginDocument("T", file.file, nullptr), 0);
        ps.setLandscape(c.landscape);
        ps.setPageRectangle(FRectangle(FPoint(100, 50), 200, 100));
        for (int i = 0; i < c.pages; ++i) {
            ps.beginPage();
            ps.endPage();
        }
        ps.endDocument(nullptr);
        const std::vector<std::string> lines = file.lines();
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.trailer.size()),
                                           lines.end()),
                  c.trailer)
            << c.pages << " " << c.landscape;
    }
}

TEST_F(PSDeviceTest, AHeldDeviceDrawsNothingButClips) {
    beginPage();
    // Raises the pending transformation that beginPage() cleared, so the test can see which call
    // writes it.
    device.setZoom(2);
    device.hold();
    device.drawLine(FPoint(0, 0), FPoint(1, 1), Pen());
    device.fillRectangle(FRectangle(FPoint(0, 0), 1, 1), Brush());
    String text("x");
    device.drawString(FPoint(0, 0), SubString(text, Range(0, 1)), helvetica, Color(),
                      Color(255, 255, 255));
    // A held device still measures, but writes no font selection for it.
    EXPECT_GT(device.fontHeight(helvetica), 0);
    device.clip(FRectangle(FPoint(1, 2), 3, 4));
    device.unclip();
    // The drawing calls leave the transformation pending, and the clip is the first to write it.
    // The -0.0 is the negated x origin of 0.
    EXPECT_EQ(pageLines(),
              (std::vector<std::string>{"startMatrix setmatrix", "[ 2 0 0 -2 -0.0 842.0 ] concat",
                                        "1.0 2.0 3.0 4.0 ClipRectangle", "undo_clip"}));
}

TEST_F(PSDeviceTest, WithoutAReadablePrologTheDocumentFails) {
    struct Case {
        const char* name;
        bool directory;
        int number;
        int count;
    };
    // A missing prolog gives one exception. A directory of that name is found but can't be read as
    // a file, which gives a system error first and the fatal one, with its own number, after it.
    for (const Case& c : {Case{"missing", false, 10200, 1}, Case{"directory", true, 10201, 2}}) {
        FixtureRoot bare(false);
        if (c.directory) {
            bare.tree.makeDirectory("etc/prolog.ps");
            // The directory was made after the tree was set up, so anything remembered about the
            // installation before that has to be dropped.
            flushInstallationDirCache();
        }
        currentExceptionHandler().clear();
        MemoryFile file;
        GrPSDevice ps;
        EXPECT_EQ(ps.beginDocument("T", file.file, nullptr), -1) << c.name;
        const std::string text = file.text();
        // The header is written before the prolog is looked for, so the output ends right behind
        // %%BeginProlog.
        EXPECT_EQ(text.substr(text.size() - 14), "%%BeginProlog\n") << c.name;
        ExceptionHandler& handler = currentExceptionHandler();
        ASSERT_EQ(handler.count(), c.count) << c.name;
        EXPECT_EQ(handler.last()->number(), c.number);
        EXPECT_EQ(handler.last()->severity(), FATAL);
        EXPECT_EQ(handler.first()->severity(), c.directory ? SYSERR : FATAL);
        EXPECT_NE(std::string(handler.last()->text().chars()).find("prolog"), std::string::npos);
        currentExceptionHandler().clear();
    }
}

} // namespace

// The device's numbers are printf's "%.1f" in the C locale to the byte:
// halves of the binary value to even, the sign of every negative value,
// and the long way beyond 2^63.
TEST(PostScriptNumbers, OneDecimalIsPrintfsText) {
    // 0.25 and 0.75 are exact in binary, true ties, and give 0.2 and 0.8. 0.95 is stored slightly
    // below its decimal value and gives 0.9, not 1.0. -1e-300 rounds to zero but keeps its sign as
    // -0.0.
    std::vector<double> values = {0.0, -0.0, 0.05, -0.05, 0.25, 0.75, -0.25, 1.25, 2.5, 0.95, 9.95, 99.95,
                                  -9.95, 0.04999, 1e-300, -1e-300, 5e-324, 4.9e-324, 0x1p-8, 0x1p-61,
                                  0x1p52 + 0.5, 0x1p53, 0x1p62, 0x1p63, -0x1p63, 0x1p63 * 3, 1e300,
                                  HUGE_VAL, -HUGE_VAL, NAN, 17960.0f, 123.45f, -842.05f, 0.1f};
    // A fixed seed makes a failure repeatable.
    unsigned seed = 11;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after few steps, so four are dropped; 28 remain,
        // which is why the value is divided by 2^28 below.
        return seed >> 4;
    };
    for (int i = 0; i < 20000; ++i) {
        // Every magnitude from 2^-70 to 2^70, floats as the drawing's
        // coordinates are, and exact ties.
        const double v = std::ldexp(double(next()) / (1u << 28), static_cast<int>(next() % 141) - 70);
        values.push_back(i % 2 == 0 ? v : -v);
        values.push_back(static_cast<float>(v));
        // Multiples of a quarter from -12500 to 12499.75: those ending in .25 or .75 are the ties.
        values.push_back((next() % 100000) / 4.0 - 12500);
    }
    for (const double v : values) {
        // 1e300 alone takes 301 digits before the point, so a small buffer would cut the expected
        // text.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.1f", v);
        // The leading x shows that the number is appended and the text before it stays.
        std::string text = "x";
        appendOneDecimal(text, v);
        EXPECT_EQ(text, std::string("x") + expected) << std::hexfloat << v;
    }
}
