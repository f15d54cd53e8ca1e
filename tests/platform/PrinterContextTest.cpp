// The printer context: the printable area in both orientations, documents
// written to a file, into the spool directory and to a queue, what happens
// when a document cannot be started or put in place, and what Ghostscript
// makes of the pages.
#include "platform/PrinterContext.h"

#include "platform/Fonts.h"
#include "tests/platform/LackingFileSystem.h"
#include "tests/support/ChosenFontEngine.h"
#include "tests/support/Ghostscript.h"
#include "tests/support/PrinterTable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// What Ghostscript said of a file with the bbox device: the ink's box of
// each page, llx lly urx ury in points.
struct BoxRun {
    bool ok = false;
    std::vector<std::vector<double>> pages;
};

BoxRun ghostscriptBoxes(const std::string& path) {
    const GhostscriptRun gs = runGhostscript(path, "bbox");
    return BoxRun{gs.ok, pageBoxes(gs.output)};
}

class PrinterContextTest : public ::testing::Test {
protected:
    PrinterContextTest() { fixture.writeOfficeTable(); }

    // One filled rectangle of the given pixels on each of `pages` pages.
    static int print(PrinterContext& context, const std::string& title, const std::string& output, int pages,
                     DeviceRect box = DeviceRect{100, 100, 400, 300}) {
        if (context.startDocument(title, output) != 0)
            return -1;
        for (int i = 0; i < pages; ++i) {
            context.startPage();
            context.fillRectangle(box, BrushDescription{BrushStyle::solid, 0});
            context.endPage();
        }
        return context.endDocument();
    }

    // Temporary files left in the tree's top directory.
    int temporaries() const {
        int count = 0;
        for (const std::string& name : fixture.tree.names())
            count += name.find(".tmp") != std::string::npos;
        return count;
    }

    PrinterTableFixture fixture;
};

TEST_F(PrinterContextTest, ThePrintableAreaTurnsWithTheOrientation) {
    PrinterContext context("Office");
    ASSERT_TRUE(context.isOpen());
    // A4 less 5 mm all round: 200 x 287 mm, at 600 pixels per inch.
    const int portrait[4] = {200, 287, 4724, 6780};
    const int turned[4] = {287, 200, 6780, 4724};
    const PrinterContext::Capability asked[4] = {PrinterContext::horizontalSize, PrinterContext::verticalSize,
                                                 PrinterContext::horizontalResolution,
                                                 PrinterContext::verticalResolution};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(context.capability(asked[i]), portrait[i]);
    PrinterSettings settings;
    settings.fields = PrinterSettings::orientationField;
    settings.orientation = PrinterSettings::landscape;
    ASSERT_TRUE(context.reset(settings));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(context.capability(asked[i]), turned[i]);
    settings.fields = PrinterSettings::paperField;
    settings.paper = 8;
    EXPECT_FALSE(context.reset(settings));
    EXPECT_EQ(context.capability(PrinterContext::horizontalSize), 287);

    PrinterContext nobody("Nobody");
    EXPECT_FALSE(nobody.isOpen());
    EXPECT_EQ(nobody.capability(PrinterContext::horizontalSize), 0);
    EXPECT_EQ(nobody.startDocument("t", fixture.tree / "out.ps"), -1);
}

TEST_F(PrinterContextTest, ADocumentOnAFileHasEveryPageOnItsPaper) {
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::string out = fixture.tree / "out.ps";
    fixture.tree.write("out.ps", "an older document");
    PrinterContext context("Office");
    PrinterSettings letter;
    letter.fields = PrinterSettings::paperField;
    letter.paper = 1;
    ASSERT_TRUE(context.reset(letter));
    ASSERT_EQ(print(context, "Orders\x01\nof\tMay", out, 3), 0);
    EXPECT_EQ(context.deliveredPath(), out);
    const std::string document = readWholeFile(out);
    EXPECT_EQ(document.rfind("%!PS", 0), 0u);
    EXPECT_EQ(documentComment(document, "%%Title:"), "OrdersofMay");
    EXPECT_EQ(documentComment(document, "%%Pages:"), "3");
    EXPECT_NE(document.find("612 792"), std::string::npos);
    const BoxRun run = ghostscriptBoxes(out);
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.pages.size(), 3u);
    // The rectangle's pixels (100, 100) to (400, 300) below the 5 mm
    // margin, on a sheet 792 points high.
    const double margin = 5 * 72 / 25.4, pixel = 72.0 / 600;
    EXPECT_NEAR(run.pages[0][0], margin + 100 * pixel, 0.2);
    EXPECT_NEAR(run.pages[0][2], margin + 400 * pixel, 0.2);
    EXPECT_NEAR(run.pages[0][3], 2794 * 72 / 254.0 - margin - 100 * pixel, 0.2);
    EXPECT_NEAR(run.pages[0][1], 2794 * 72 / 254.0 - margin - 300 * pixel, 0.2);
    EXPECT_EQ(temporaries(), 0);
}

// The document says it is clean 7-bit: a title beyond ASCII is written as
// a PostScript string with its other bytes in octal.
TEST_F(PrinterContextTest, TheCommentsStaySevenBit) {
    const std::string out = fixture.tree / "title.ps";
    PrinterContext context("Office");
    for (int pages : {1, 0}) {
        SCOPED_TRACE(pages);
        // "“Q” – €" in Windows-1252.
        ASSERT_EQ(print(context, "\x93Q\x94 \x96 \x80", out, pages), 0);
        const std::string document = readWholeFile(out);
        EXPECT_EQ(documentComment(document, "%%Title:"), "(\\223Q\\224 \\226 \\200)");
        std::istringstream lines(document);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("%%", 0) != 0)
                continue;
            for (unsigned char c : line)
                EXPECT_LT(c, 0x80) << line;
        }
    }
}

TEST_F(PrinterContextTest, ADocumentWithoutAPageHoldsNone) {
    const std::string out = fixture.tree / "none.ps";
    PrinterContext context("Office");
    ASSERT_EQ(print(context, "none", out, 0), 0);
    const std::string document = readWholeFile(out);
    EXPECT_EQ(document.rfind("%!PS", 0), 0u);
    EXPECT_EQ(documentComment(document, "%%Pages:"), "0");
    EXPECT_EQ(temporaries(), 0);
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    const BoxRun run = ghostscriptBoxes(out);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.pages.size(), 0u);
}

TEST_F(PrinterContextTest, ALandscapeDrawingLiesAlongTheSheetsLongSide) {
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::string out = fixture.tree / "wide.ps";
    PrinterContext context("Office");
    PrinterSettings turned;
    turned.fields = PrinterSettings::orientationField;
    turned.orientation = PrinterSettings::landscape;
    ASSERT_TRUE(context.reset(turned));
    // Wide in the landscape frame: 6000 x 1000 pixels from its top left.
    ASSERT_EQ(print(context, "wide", out, 1, DeviceRect{0, 0, 6000, 1000}), 0);
    EXPECT_NE(readWholeFile(out).find("595 842"), std::string::npos);
    const BoxRun run = ghostscriptBoxes(out);
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.pages.size(), 1u);
    const std::vector<double>& box = run.pages[0];
    EXPECT_GT(box[3] - box[1], box[2] - box[0]);
    // The frame's top edge lies along the sheet's left margin and its left
    // edge at the bottom margin.
    const double margin = 5 * 72 / 25.4;
    EXPECT_NEAR(box[0], margin, 0.2);
    EXPECT_NEAR(box[1], margin, 0.2);
    EXPECT_NEAR(box[2] - box[0], 1000 * 72 / 600.0, 0.2);
}

// The numbers of a comment such as "%%BoundingBox: 1 2 3 4", each time it
// stands at the start of a line.
std::vector<std::vector<int>> commentNumbers(const std::string& document, const std::string& name) {
    std::vector<std::vector<int>> found;
    std::istringstream in(document);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + " ", 0) != 0)
            continue;
        std::istringstream numbers(line.substr(name.size() + 1));
        std::vector<int> values;
        for (int n; numbers >> n;)
            values.push_back(n);
        found.push_back(values);
    }
    return found;
}

// The turn a PDF made by Ghostscript from the document gives each page for
// viewing; its page heuristics find no text here, so only the document's
// own comments can turn it.
std::vector<int> pdfPageTurns(const std::string& path) {
    const std::string pdf = path + ".pdf";
    const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -dCompressPages=false -o '" + pdf +
                                "' '" + path + "' > /dev/null 2>&1";
    std::vector<int> turns;
    if (std::system(command.c_str()) != 0)
        return turns;
    const std::string text = readWholeFile(pdf);
    for (std::size_t at = text.find("/Type/Page/"); at != std::string::npos; at = text.find("/Type/Page/", at + 1)) {
        const std::string page = text.substr(at, text.find(">>", at) - at);
        const std::size_t rotate = page.find("/Rotate ");
        turns.push_back(rotate == std::string::npos ? 0 : std::atoi(page.c_str() + rotate + 8));
    }
    return turns;
}

// Each page says how it lies, and the header's box holds every page's
// box: viewers turn a landscape page upright, as they do the EPS of it.
TEST_F(PrinterContextTest, TheCommentsGiveEachPagesOrientationAndTheWholeDocumentsBox) {
    struct Case {
        int orientation;
        const char* comment;
        int turn; // Ghostscript's turn of each page for viewing
    };
    const bool gs = ghostscriptAvailable();
    for (const Case& c : {Case{PrinterSettings::portrait, "Portrait", 0}, Case{PrinterSettings::landscape, "Landscape", 90}}) {
        SCOPED_TRACE(c.comment);
        const std::string out = fixture.tree / (std::string(c.comment) + ".ps");
        PrinterContext context("Office");
        PrinterSettings settings;
        settings.fields = PrinterSettings::orientationField;
        settings.orientation = c.orientation;
        ASSERT_TRUE(context.reset(settings));
        // Two pages whose drawings lie apart: the first one near the frame's
        // top left, the second one further down and to the right.
        ASSERT_EQ(context.startDocument("two", out), 0);
        for (const DeviceRect& box : {DeviceRect{100, 100, 400, 300}, DeviceRect{2000, 3000, 2600, 4000}}) {
            context.startPage();
            context.fillRectangle(box, BrushDescription{BrushStyle::solid, 0});
            context.endPage();
        }
        ASSERT_EQ(context.endDocument(), 0);
        const std::string document = readWholeFile(out);
        const std::string header = document.substr(0, document.find("%%EndComments"));

        std::vector<std::string> orientations;
        std::istringstream in(document);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("%%PageOrientation: ", 0) == 0)
                orientations.push_back(line.substr(19));
        EXPECT_EQ(orientations, (std::vector<std::string>{c.comment, c.comment}));

        const std::vector<std::vector<int>> pages = commentNumbers(document, "%%PageBoundingBox:");
        const std::vector<std::vector<int>> whole = commentNumbers(header, "%%BoundingBox:");
        ASSERT_EQ(pages.size(), 2u);
        ASSERT_EQ(whole.size(), 1u);
        ASSERT_EQ(whole[0].size(), 4u);
        EXPECT_NE(pages[0], pages[1]);
        for (const std::vector<int>& page : pages) {
            ASSERT_EQ(page.size(), 4u);
            EXPECT_LE(whole[0][0], page[0]);
            EXPECT_LE(whole[0][1], page[1]);
            EXPECT_GE(whole[0][2], page[2]);
            EXPECT_GE(whole[0][3], page[3]);
        }
        // No more than both.
        EXPECT_EQ(whole[0], (std::vector<int>{std::min(pages[0][0], pages[1][0]), std::min(pages[0][1], pages[1][1]),
                                              std::max(pages[0][2], pages[1][2]),
                                              std::max(pages[0][3], pages[1][3])}));

        if (gs) {
            EXPECT_EQ(pdfPageTurns(out), (std::vector<int>{c.turn, c.turn}));
        }
    }
    if (!gs)
        GTEST_SKIP() << "Ghostscript is not installed: the pages' turn for viewing is not checked";
}

TEST_F(PrinterContextTest, WithoutAFileTheJobLandsInTheSpoolDirectory) {
    PrinterContext context("Office");
    ASSERT_EQ(print(context, "Orders: May/June", std::string(), 1), 0);
    ASSERT_EQ(print(context, "Orders: May/June", std::string(), 1), 0);
    ASSERT_EQ(print(context, "", std::string(), 1), 0);
    std::vector<std::string> names = fixture.spooled();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1-Orders__May_June.ps", "2-Orders__May_June.ps", "3-.ps"}));
    EXPECT_EQ(context.deliveredPath(), fixture.userSpool() + "/3-.ps");
}

// Two processes spool jobs of one title at once into a spool whose file
// system can neither refuse a replacing rename nor make hard links: no job
// takes another's place.
TEST_F(PrinterContextTest, JobsOfTwoProcessesNeverReplaceEachOther) {
    const lackingFileSystem::LackingFileSystem lacking({.noReplace = true, .hardLinks = true});
    constexpr int jobs = 20;
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failed = 0;
            for (int i = 0; i < jobs; ++i) {
                PrinterContext context("Office");
                failed += print(context, "Orders", std::string(), 1) != 0;
            }
            std::_Exit(failed);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::vector<std::string> names = fixture.spooled();
    EXPECT_EQ(names.size(), 2u * jobs);
    for (const std::string& name : names) {
        const std::string job = readWholeFile(fixture.userSpool() + "/" + name);
        EXPECT_EQ(documentComment(job, "%%Pages:"), "1") << name;
        EXPECT_NE(job.find("%%EOF"), std::string::npos) << name;
    }
}

// lp reads the document on its input, so that no job or document is
// named after the spool file, and takes the title in the locale's
// encoding.
TEST_F(PrinterContextTest, AQueueGetsTheFileFromLpAndTheSpoolKeepsNothing) {
    fixture.writeTable("Queue | 9 2100 2970 | 9 | 5 | 600 | lp office\n");
    fixture.installFakeLp();
    struct Case {
        const char* locale;
        std::string title;
        std::string received;
    };
    const Case cases[] = {
        {"C.UTF-8", "-x Orders\n", "-x Orders"},
        // "Café “Q” – €" in Windows-1252, and in UTF-8.
        {"C.UTF-8", "Caf\xE9 \x93Q\x94 \x96 \x80", "Caf\xC3\xA9 \xE2\x80\x9CQ\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        setEnvironmentVariable("LC_ALL", c.locale);
        PrinterContext context("Queue");
        ASSERT_EQ(print(context, c.title, std::string(), 2), 0);
        std::istringstream words(readWholeFile(fixture.tree / "lp.words"));
        std::vector<std::string> received;
        for (std::string word; std::getline(words, word);)
            received.push_back(word);
        EXPECT_EQ(received, (std::vector<std::string>{"-d", "office", "-t", c.received}));
        EXPECT_EQ(documentComment(readWholeFile(fixture.tree / "lp.file"), "%%Pages:"), "2");
        EXPECT_TRUE(fixture.spooled().empty());
        EXPECT_TRUE(context.deliveredPath().empty());
    }
}

TEST_F(PrinterContextTest, AQueueThatRefusesTheJobIsAFailure) {
    fixture.writeTable("Queue | 9 2100 2970 | 9 | 5 | 600 | lp office\n");
    fixture.installFakeLp(3);
    PrinterContext context("Queue");
    EXPECT_EQ(print(context, "t", std::string(), 1), -1);
    EXPECT_EQ(context.failure().kind, PrinterContext::Failure::Kind::queue);
    EXPECT_EQ(context.failure().queue, "office");
    EXPECT_EQ(context.failure().exitStatus, 3);
    EXPECT_TRUE(fixture.spooled().empty());

    setEnvironmentVariable("PATH", (fixture.tree / "nowhere").c_str());
    EXPECT_EQ(print(context, "t", std::string(), 1), -1);
    EXPECT_EQ(context.failure().kind, PrinterContext::Failure::Kind::queue);
    EXPECT_EQ(context.failure().exitStatus, 0);
    EXPECT_EQ(context.failure().startError, ENOENT);
}

TEST_F(PrinterContextTest, ADocumentThatCannotBeStartedOrPutInPlaceLeavesNoFile) {
    PrinterContext context("Office");
    const std::string missing = fixture.tree / "missing/out.ps";
    EXPECT_EQ(context.startDocument("t", missing), -1);
    EXPECT_EQ(context.failure().kind, PrinterContext::Failure::Kind::file);
    EXPECT_EQ(context.failure().error, ENOENT);
    EXPECT_EQ(context.failure().path, missing);

    // A directory in the output's place is never replaced.
    const std::string taken = fixture.tree.makeDirectory("taken");
    fixture.tree.write("taken/keep", "kept");
    EXPECT_EQ(print(context, "t", taken, 1), -1);
    EXPECT_EQ(context.failure().path, taken);
    EXPECT_NE(context.failure().error, 0);
    EXPECT_EQ(readWholeFile(taken + "/keep"), "kept");
    EXPECT_EQ(temporaries(), 0);

    // A document never ended goes with the context.
    {
        PrinterContext dropped("Office");
        ASSERT_EQ(dropped.startDocument("t", fixture.tree / "dropped.ps"), 0);
        dropped.startPage();
        EXPECT_EQ(temporaries(), 1);
    }
    EXPECT_EQ(temporaries(), 0);
    EXPECT_FALSE(std::filesystem::exists(fixture.tree / "dropped.ps"));
}

// Text whose font has no file to draw from cannot be drawn: the document
// fails, naming the font, and the file of before stays.
TEST_F(PrinterContextTest, TextThatCannotBeDrawnFailsTheDocument) {
    const std::string out = fixture.tree.write("out.ps", "old");
    struct Case {
        FontEngine* engine;
        bool drawn;
    };
    FixedFontEngine fixed;
    for (const Case& c : {Case{&fixed, false}, Case{nullptr, true}}) {
        ChosenFontEngine chosen(c.engine);
        const Font font(FontDescription{40, 400, false, false, "Arial"});
        PrinterContext context("Office");
        ASSERT_EQ(context.startDocument("text", out), 0);
        context.startPage();
        context.selectFont(&font);
        context.textOut(DevicePoint{100, 100}, "Orders", 6);
        context.selectFont(nullptr);
        context.endPage();
        if (c.drawn) {
            EXPECT_EQ(context.endDocument(), 0);
            EXPECT_NE(readWholeFile(out), "old");
        } else {
            EXPECT_EQ(context.endDocument(), -1);
            EXPECT_EQ(context.failure().kind, PrinterContext::Failure::Kind::text);
            EXPECT_EQ(context.failure().font, "Arial");
            EXPECT_FALSE(context.failure().reason.empty());
            EXPECT_EQ(readWholeFile(out), "old");
        }
        EXPECT_EQ(temporaries(), 0);
    }
}

} // namespace
