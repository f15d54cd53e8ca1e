// Ghostscript reads what the PostScript device writes: whole documents
// render without error, their ink stays in the declared bounding box, and
// the prolog's procedures put text and arcs where the screen has them.
#include "print/EPSIDevice.h"
#include "print/GrPSDevice.h"

#include "foundation/SubString.h"
#include "tests/print/PictureFixture.h"
#include "tests/print/PrintTestSupport.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace {

// Sheet height in points. Drawings count y downwards and PostScript upwards, so in portrait a
// drawing's y lands at 842 - y: 200 becomes 642.
constexpr float pageHeight = 842;

// Each test writes documents into its own tree, has Ghostscript run them and compares the ink box
// it reports with coordinates worked out by hand.
struct GhostscriptTest : ::testing::Test {
    TestTree tree;
    GhostscriptTest() {
        useInstallation(ZIDIRID_SOURCE_DIR, false);
        currentExceptionHandler().clear();
    }
    ~GhostscriptTest() override { currentExceptionHandler().clear(); }

    // A page at zoom 1 and origin 0 whose body `draw` writes.
    template <class Draw> std::string onePage(int landscape, Draw draw) {
        const std::string path = tree / "page.ps";
        // The device and the callback share this handle, so a callback can put raw PostScript
        // between the device's own output.
        std::FILE* file = std::fopen(path.c_str(), "w");
        GrPSDevice ps;
        ps.setSize(595, pageHeight);
        // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
        // value.
        EXPECT_EQ(ps.beginDocument("page", file, nullptr), 0);
        ps.setLandscape(landscape);
        ps.beginPage();
        draw(ps, file);
        ps.endPage();
        ps.endDocument(nullptr);
        // Closing flushes the buffered output. Ghostscript opens the file by its path and would
        // otherwise read a cut document.
        std::fclose(file);
        return path;
    }
    // Limits are left, bottom, right and top on the sheet, with one point of slack on each side.
    // It checks containment only, so a mere dot would pass, and callers add a least size. A failed
    // ASSERT leaves this helper, not the calling test.
    static void expectWithin(const GhostscriptRun& run, double llx, double lly, double urx,
                             double ury, const char* what) {
        ASSERT_TRUE(run.ok) << run.output;
        ASSERT_TRUE(run.hasBox) << run.output;
        EXPECT_GE(run.box[0], llx - 1.0) << what;
        EXPECT_GE(run.box[1], lly - 1.0) << what;
        EXPECT_LE(run.box[2], urx + 1.0) << what;
        EXPECT_LE(run.box[3], ury + 1.0) << what;
    }
};

TEST_F(GhostscriptTest, AOnePageEpsLiesInItsBoundingBox) {
    for (int landscape : {0, 1}) {
        PictureFixture fixture;
        EPSIDevice preview;
        // The qualified name picks the PreviewDevice version of the call, whatever EPSIDevice
        // declares itself.
        preview.PreviewDevice::setLandscape(landscape);
        const FRectangle box = fixture.boundingBox();
        preview.setSize(box.width, box.height);
        preview.setOriginX(box.x());
        preview.setOriginY(box.y());
        // The preview must be drawn before beginDocument, which receives it.
        fixture.drawOn(preview);

        const std::string path = tree / "picture.eps";
        std::FILE* file = std::fopen(path.c_str(), "w");
        GrPSDevice ps;
        ps.setSize(595, pageHeight);
        ASSERT_EQ(ps.beginDocument("Picture", file, &preview), 0);
        ps.setLandscape(landscape);
        ps.beginPage();
        ps.setPageRectangle(box);
        ps.setZoom(1);
        // The origin is shifted along x in portrait and along y in landscape, so the declared box
        // has to follow the shift in both directions.
        ps.setOriginX(landscape ? 0 : 20);
        ps.setOriginY(landscape ? 30 : 0);
        // Beside the drawing, outside its clip as an information box is:
        // a sharp mitred join, a thick line and glyphs above the ascender.
        CVList<FPoint> zigzag;
        // The legs run 10 across and 70 down, so the mitre is about 7.07 times the line width.
        // With a width of 3 the tip reaches some 10.6 points past the corner, where half the width
        // would be 1.5.
        FPoint corners[] = {FPoint(80, 470), FPoint(90, 400), FPoint(100, 470)};
        for (FPoint& corner : corners)
            zigzag.append(&corner);
        ps.drawLines(zigzag, Pen(0, 3, Color(0, 0, 0)));
        // Six wide around x 30, the line inks x 27 to 33.
        ps.drawLine(FPoint(30, 480), FPoint(30, 520), Pen(0, 6, Color(0, 0, 0)));
        // Latin-1 capitals with accents rise above plain capitals, and the j reaches below the
        // baseline.
        String accents("\xC9\xC5 f\xEEj");
        ps.drawString(FPoint(540, 500), SubString(accents, Range(0, static_cast<int>(accents.length()))),
                      FontSpec("Times", 2, 20, 0), Color(0, 0, 0), Color(255, 255, 255));
        // The clip starts after the marks above, so they are not cut and the declared box has to
        // take them in.
        ps.clip(box);
        fixture.drawOn(ps);
        ps.unclip();
        ps.endPage();
        ps.endDocument(nullptr);
        std::fclose(file);

        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::smatch m;
        // Finds the first box in the file. The matches point into the text, which therefore has to
        // stay alive while they are read.
        ASSERT_TRUE(std::regex_search(
            text, m, std::regex("%%BoundingBox: (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)\n")));
        // The bbox device reports where ink fell. The fixed 2000 by 2000 sheet is far larger than
        // the page, so ink beyond the page's right or top edge is measured and not cut off.
        const GhostscriptRun run = runGhostscript(path, "bbox", "-dDEVICEWIDTHPOINTS=2000 -dDEVICEHEIGHTPOINTS=2000 -dFIXEDMEDIA");
        ASSERT_TRUE(run.ok) << run.output;
        ASSERT_TRUE(run.hasBox) << run.output;
        const char* what = landscape ? "landscape" : "portrait";
        // No slack here, unlike expectWithin: the declared whole numbers must enclose the ink
        // completely.
        EXPECT_GE(run.box[0], std::stod(m[1])) << what;
        EXPECT_GE(run.box[1], std::stod(m[2])) << what;
        EXPECT_LE(run.box[2], std::stod(m[3])) << what;
        EXPECT_LE(run.box[3], std::stod(m[4])) << what;
        // Most of the box is inked: the drawing did land in it.
        EXPECT_GT(run.box[2] - run.box[0], 0.8 * (std::stod(m[3]) - std::stod(m[1])));
        EXPECT_GT(run.box[3] - run.box[1], 0.8 * (std::stod(m[4]) - std::stod(m[2])));
    }
}

TEST_F(GhostscriptTest, TwoPagesRenderInBothOrientations) {
    for (int landscape : {0, 1}) {
        const std::string path = tree / "two.ps";
        std::FILE* file = std::fopen(path.c_str(), "w");
        PictureFixture fixture;
        GrPSDevice ps;
        ps.setSize(595, pageHeight);
        ASSERT_EQ(ps.beginDocument("Two", file, nullptr), 0);
        ps.setLandscape(landscape);
        for (int page = 0; page < 2; ++page) {
            ps.beginPage();
            // Page one starts at origin 0 and page two at 100, so the second page does not simply
            // repeat the first.
            ps.setOriginX(page * 100.0f);
            fixture.drawOn(ps);
            ps.endPage();
        }
        ps.endDocument(nullptr);
        std::fclose(file);
        // The nullpage device draws nothing, so this run shows only whether the document executes
        // without error.
        const GhostscriptRun run = runGhostscript(path, "nullpage");
        EXPECT_TRUE(run.ok) << run.output;
    }
}

TEST_F(GhostscriptTest, TextStandsUprightOnItsBaseline) {
    const FontSpec font("Arial", 0, 40, 0);
    for (int landscape : {0, 1}) {
        const std::string path = onePage(landscape, [&](GrPSDevice& ps, std::FILE* file) {
            ps.clip(FRectangle(FPoint(0, 0), 595, 595));
            // The raw line below names no font, so the font is given to the device first, through
            // a call whose result is not needed.
            ps.fontHeight(font);
            // Written past the device's own drawString, so the position depends on the prolog's
            // procedure: x 100, baseline at y 200.
            std::fputs("100.0 200.0 (HHHH) DrawString\n", file);
            ps.unclip();
        });
        const GhostscriptRun run = runGhostscript(path);
        if (landscape)
            // The baseline runs up the sheet at x 200; the letters stand to
            // its left.
            expectWithin(run, 200 - 40, 100, 200, 100 + 200, "landscape");
        else
            expectWithin(run, 100, pageHeight - 200, 100 + 200, pageHeight - 200 + 40, "portrait");
        // Containment alone would accept a speck. Four capitals at 40 points are well over 20 in
        // both directions.
        EXPECT_GT(run.box[2] - run.box[0], 20);
        EXPECT_GT(run.box[3] - run.box[1], 20);
    }
}

TEST_F(GhostscriptTest, AQuarterArcInksTheScreensQuadrant) {
    const FRectangle circle(FPoint(100, 100), 100, 100);
    // Angles are in radians, start at the right and run counterclockwise as seen on the screen.
    // The circle has its centre at (150, 150) and radius 50.
    const float quarter = static_cast<float>(M_PI / 2);
    for (int landscape : {0, 1})
        for (bool fill : {false, true}) {
            const std::string path = onePage(landscape, [&](GrPSDevice& ps, std::FILE*) {
                if (fill)
                    ps.fillArc(circle, 0, quarter, Brush());
                else
                    ps.drawArc(circle, 0, quarter, Pen());
            });
            const GhostscriptRun run = runGhostscript(path);
            // Drawing x 150..200, y 100..150: the upper right.
            const char* what = fill ? "FillArc" : "DrawArc";
            // Landscape swaps the axes, so drawing (x, y) lands at sheet (y, x). Portrait keeps x
            // and flips y: 100 to 150 becomes 692 to 742.
            if (landscape)
                expectWithin(run, 100, 150, 150, 200, what);
            else
                expectWithin(run, 150, pageHeight - 150, 200, pageHeight - 100, what);
            // A full quarter spans 50 points each way, so 45 rules out an arc that is much too
            // short.
            EXPECT_GT(run.box[2] - run.box[0], 45) << what;
            EXPECT_GT(run.box[3] - run.box[1], 45) << what;
        }
}

// Both lines ask for width 6. If leaving the clip brought back an older width while the device
// still took 6 as set, the second line would come out thin.
TEST_F(GhostscriptTest, ALineWidthSetInsideAClipHoldsAfterIt) {
    const std::string path = onePage(0, [&](GrPSDevice& ps, std::FILE*) {
        ps.clip(FRectangle(FPoint(0, 0), 300, 150));
        ps.drawLine(FPoint(10, 100), FPoint(200, 100), Pen(0, 6, Color()));
        ps.unclip();
        // This line lies below the clip's edge at y 150, so it also shows that the clip has ended.
        ps.drawLine(FPoint(10, 200), FPoint(200, 200), Pen(0, 6, Color()));
    });
    // A LanguageLevel 2 interpreter has no clipsave and cliprestore.
    tree.write("level2.ps", "/clipsave { /clipsave cvx /undefined signalerror } def\n"
                            "/cliprestore { /cliprestore cvx /undefined signalerror } def\n" +
                                readWholeFile(path));
    // The same page runs with the two operators and with both raising an error. Its ink must be
    // the same either way.
    for (const std::string& document : {path, tree / "level2.ps"}) {
        const GhostscriptRun run = runGhostscript(document);
        ASSERT_TRUE(run.ok) << document << run.output;
        // The second line, 6 wide, reaches 3 below its centre.
        EXPECT_NEAR(run.box[1], pageHeight - 203, 0.6) << document;
        EXPECT_NEAR(run.box[3], pageHeight - 97, 0.6) << document;
    }
}

// The font's scales are written to six digits: at one decimal a 12 point
// line came out a fifth of a point wider than measured.
TEST_F(GhostscriptTest, PrintedTextIsAsWideAsMeasured) {
    String text("Customer Orders");
    const SubString line(text, Range(0, static_cast<int>(text.length())));
    for (const FontSpec& font : {FontSpec("Arial", 0, 12, 0), FontSpec("Arial", 1, 10, 0), FontSpec("Times", 0, 40, 0)}) {
        SCOPED_TRACE(font.text().chars());
        // Filled in by the callback, which onePage runs before it returns.
        float measured = 0;
        const std::string path = onePage(0, [&](GrPSDevice& ps, std::FILE*) {
            measured = ps.textWidth(line, font);
            ps.drawString(FPoint(100, 200), line, font, Color(), Color(255, 255, 255));
        });
        const double width = printedWidth(printedCharacters(path), text.chars());
        ASSERT_GT(width, 0);
        // The text extraction's dots are 0.012 points.
        EXPECT_NEAR(width, measured, 0.05);
    }
}

// Scans the prolog's text and runs nothing, so it needs neither Ghostscript nor the fixture.
TEST(PrologTest, UsesNoOperatorAnEpsFileMustAvoid) {
    std::ifstream in(ZIDIRID_SOURCE_DIR "/etc/prolog.ps");
    std::set<std::string> words;
    for (std::string line; std::getline(in, line);) {
        // Drops the comment. Without a percent sign, find gives npos and the whole line stays.
        line = line.substr(0, line.find('%'));
        // Brackets and slashes become blanks, so "{clipsave}" and "/clipsave" both yield the word
        // clipsave. Defining a listed name therefore counts as well as using it.
        std::istringstream split(std::regex_replace(line, std::regex("[\\[\\]{}()/]"), " "));
        for (std::string word; split >> word;)
            words.insert(word);
    }
    // Guards the loops below: a prolog that could not be read would leave the set empty, and each
    // count of 0 would pass.
    ASSERT_TRUE(words.count("DrawString"));
    // Whole words are compared, so a longer name that merely begins with "clear" is no match.
    for (const char* forbidden :
         {"banddevice",    "clear",       "cleardictstack", "copypage",    "erasepage",
          "exitserver",    "framedevice", "grestoreall",    "initclip",    "initgraphics",
          "initmatrix",    "quit",        "renderbands",    "setglobal",   "setpagedevice",
          "setpageparams", "setshared",   "startjob",       "letter",      "a4",
          "legal",         "note",        "setscreen",      "settransfer", "setcolortransfer",
          "undefinefont",  "nulldevice",  "sethalftone",    "showpage"})
        EXPECT_EQ(words.count(forbidden), 0u) << forbidden;
    // The document declares LanguageLevel 2.
    for (const char* levelThree : {"clipsave", "cliprestore", "shfill", "setsmoothness", "composefont"})
        EXPECT_EQ(words.count(levelThree), 0u) << levelThree;
}

} // namespace
