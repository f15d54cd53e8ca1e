// The printer document of the print engine: the default printer and its
// page size, opening on a printer or a file and what is refused, two
// print-outs in one document, a 3 x 2 page print-out in its page order,
// the document of a one-call print, one that prints no page, a landscape
// print on the sheet, and documents some or all of whose prints fail.
#include "print/MsPrinter.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "graphics/GrRectangle.h"
#include "print/PrintOut.h"
#include "print/WinPrintDevice.h"
#include "tests/print/PictureFixture.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/support/ChosenFontEngine.h"
#include "tests/support/PrinterTable.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include <sys/resource.h>

namespace {

// Files beyond `bytes` cannot be written for as long as one of these lives.
class FileSizeLimit {
public:
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. The signal is
    // therefore ignored before the limit drops, and such a write fails with an error code instead.
    // Lowering just the soft limit lets the destructor raise it again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse order: the limit goes back up first, so the old signal
    // handling never meets the lowered limit.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    // A copy would put the old limit back when it died, ending the restriction while the other
    // object still lives.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};

// A print-out of a picture at a fixed scale, on one page unless the picture
// is larger.
class PicturePrintOut : public PrintOut {
public:
    // Auto scaling is off, so `scale` counts as set, and tests change it after construction. The 1
    // x 1 page count is just the start: after a print the tests read the real count back from the
    // same fields, such as 3 x 2 or a product of 0.
    explicit PicturePrintOut(GrPicture& shown, int turned = 0) {
        setPicture(&shown);
        doInfoBox = 0;
        autoScale = 0;
        scale = 1;
        horNumPages = verNumPages = 1;
        landscape = turned;
    }
    // A nonzero result makes `print` return -1 for this print-out, which is how the tests produce
    // a failing print.
    int prepare(PrintDevice&) override { return refuse ? 1 : 0; }
    bool refuse = false;
};

class MsPrinterDocumentTest : public ::testing::Test {
protected:
    // The table is written before a test can open a printer. The page size is A4 in inches,
    // rounded to two decimals (210 mm / 25.4 = 8.2677), so a size taken from the table can be told
    // from this one.
    MsPrinterDocumentTest() {
        fixture.writeOfficeTable();
        currentExceptionHandler().clear();
        printer.id = "Office";
        printer.pageWidth = 8.27f;
        printer.pageHeight = 11.69f;
    }
    ~MsPrinterDocumentTest() override { currentExceptionHandler().clear(); }

    // Gives the number of the last message, or 0 when none is recorded. A failure can leave
    // several messages, so a test that needs the cause looks at `first()` as well.
    int newest() const {
        const Message* m = currentExceptionHandler().last();
        return m ? m->number() : 0;
    }

    // Members are destroyed in reverse order, so `printer` goes before `fixture`. A document left
    // open by a failed assertion is then ended while the fixture still exists.
    PrinterTableFixture fixture;
    MsPrinter printer;
    PictureFixture drawing;
};

TEST_F(MsPrinterDocumentTest, AnEmptyIdPrintsOnTheDefaultPrinterWithItsPaper) {
    printer.id = String();
    // One inch is no real paper size, so the checks below pass only if opening replaces it.
    printer.pageWidth = printer.pageHeight = 1;
    ASSERT_EQ(printer.openPrinter("Orders"), 0);
    ASSERT_NE(printer.device, nullptr);
    // The device measures paper in points and the printer in inches: 210 mm is 8.2677 inches, or
    // about 595.3 points.
    EXPECT_NEAR(printer.device->paperWidth, 8.2677 * 72, 1e-2);
    EXPECT_NEAR(printer.device->paperHeight, 11.6929 * 72, 1e-2);
    // The default printer becomes the printer's own, paper included.
    EXPECT_STREQ(printer.id.chars(), "Office");
    EXPECT_NEAR(printer.pageWidth, 8.2677, 1e-4);
    EXPECT_NEAR(printer.pageHeight, 11.6929, 1e-4);
    PicturePrintOut po(drawing.picture);
    EXPECT_EQ(printer.print(po), 0);
    EXPECT_EQ(printer.close(), 0);
    EXPECT_EQ(printer.device, nullptr);
    EXPECT_EQ(fixture.spooled(), std::vector<std::string>{"1-Orders.ps"});

    // A default paper missing from the list keeps the page size.
    fixture.writeTable("Office | 1 2159 2794 | 9 | 5 | 600 | spool | default\n");
    // The table now lists just paper 1, 215.9 x 279.4 mm, while the default is paper 9. Had the
    // listed paper been taken instead, the width would be 8.5; it stays at the 8.2677 left by the
    // open above.
    printer.id = String();
    printer.findDefaultPrinter();
    EXPECT_STREQ(printer.id.chars(), "Office");
    EXPECT_NEAR(printer.pageWidth, 8.2677, 1e-4);
}

TEST_F(MsPrinterDocumentTest, WhatCannotBeOpenedIsRefused) {
    // No line of this table is marked as default, so an empty id has no printer to fall back on
    // and stays empty.
    fixture.writeTable("Office | 9 2100 2970 | 9 | 5 | 600 | spool\n");
    printer.id = String();
    EXPECT_EQ(printer.openPrinter("t"), -1);
    EXPECT_EQ(newest(), 260005);
    EXPECT_EQ(printer.id.length(), 0);

    printer.id = "Nobody";
    EXPECT_EQ(printer.openFile("t", PathName((fixture.tree / "out.ps").c_str())), -1);
    EXPECT_EQ(newest(), 260006);
    EXPECT_STREQ(currentExceptionHandler().last()->text().chars(),
                 "The printer 'Nobody' cannot be opened (see K5_ps_printer).");
    EXPECT_EQ(printer.device, nullptr);

    // An output that cannot be made: the system's error and its path.
    printer.id = "Office";
    const std::string missing = fixture.tree / "missing/out.ps";
    // Without this, `first()` below would still be the message of the empty id above, not the
    // cause of this failure.
    currentExceptionHandler().clear();
    EXPECT_EQ(printer.openFile("t", PathName(missing.c_str())), -1);
    EXPECT_EQ(newest(), 10202);
    EXPECT_EQ(currentExceptionHandler().first()->severity(), SYSERR);
    EXPECT_EQ(printer.device, nullptr);

    // With no document open, `print` and `close` both return -1 with the same message.
    PicturePrintOut po(drawing.picture);
    EXPECT_EQ(printer.print(po), -1);
    EXPECT_EQ(newest(), 260010);
    EXPECT_EQ(printer.close(), -1);
    EXPECT_EQ(newest(), 260010);
}

TEST_F(MsPrinterDocumentTest, ASecondOpenIsRefusedAndTheFirstDocumentStays) {
    const std::string out = fixture.tree / "out.ps";
    ASSERT_EQ(printer.openFile("first", PathName(out.c_str())), 0);
    // Kept to show by address that the refused opens leave the very same device in place, not an
    // equal new one.
    WinPrintDevice* open = printer.device;
    EXPECT_EQ(printer.openPrinter("second"), -1);
    EXPECT_EQ(newest(), 260011);
    EXPECT_EQ(printer.openFile("second", PathName((fixture.tree / "other.ps").c_str())), -1);
    EXPECT_EQ(printer.device, open);
    PicturePrintOut po(drawing.picture);
    EXPECT_EQ(printer.print(po), 0);
    EXPECT_EQ(printer.close(), 0);
    EXPECT_EQ(documentComment(readWholeFile(out), "%%Title:"), "first");
    // The refusal comes before any output is made, so the second path stays unused even after the
    // first document is closed.
    EXPECT_FALSE(std::filesystem::exists(fixture.tree / "other.ps"));
}

TEST_F(MsPrinterDocumentTest, APrinterDestroyedWithADocumentOpenEndsIt) {
    const std::string out = fixture.tree / "out.ps";
    {
        // A printer of its own in an inner block, because the fixture's lives until the test is
        // over. The file is read after the block, when the destructor has ended the document and
        // its page count is written.
        MsPrinter open;
        open.id = "Office";
        open.pageWidth = 8.27f;
        open.pageHeight = 11.69f;
        ASSERT_EQ(open.openFile("t", PathName(out.c_str())), 0);
        PicturePrintOut po(drawing.picture);
        ASSERT_EQ(open.print(po), 0);
    }
    EXPECT_EQ(documentComment(readWholeFile(out), "%%Pages:"), "1");
}

TEST_F(MsPrinterDocumentTest, TwoPrintOutsMakeOneDocumentOnTheirPaper) {
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    struct Case {
        const char* paper;
        float width, height;
        const char* media;
    } cases[] = {{"A4", 8.27f, 11.69f, "595 842"}, {"Letter", 8.5f, 11, "612 792"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        const std::string out = fixture.tree / (std::string(c.paper) + ".ps");
        printer.pageWidth = c.width;
        printer.pageHeight = c.height;
        PicturePrintOut first(drawing.picture), second(drawing.picture, 1);
        second.scale = 3;
        ASSERT_EQ(printer.openFile("Orders", PathName(out.c_str())), 0);
        ASSERT_EQ(printer.print(first), 0);
        ASSERT_EQ(printer.print(second), 0);
        ASSERT_EQ(printer.close(), 0);
        // The page counts are read after printing, since the print sets them from the scale. The
        // first print-out adds one page; the check below makes sure the second, at scale 3, covers
        // more than one.
        const int pages = 1 + second.horNumPages * second.verNumPages;
        ASSERT_GT(pages, 2) << second.horNumPages << " x " << second.verNumPages << " at " << second.scale;
        const std::string document = readWholeFile(out);
        EXPECT_EQ(documentComment(document, "%%Pages:"), std::to_string(pages));
        EXPECT_NE(documentComment(document, "%%DocumentMedia:").find(c.media), std::string::npos);
        const GhostscriptRun run = runGhostscript(out);
        ASSERT_TRUE(run.ok) << run.output;
        EXPECT_EQ(pageBoxes(run.output).size(), static_cast<std::size_t>(pages));
        // Every page is set up on the paper itself.
        const GhostscriptRun sizes =
            runGhostscript(out, "nullpage",
                           "-sDEVICE=nullpage -c '<< /EndPage { exch pop dup 0 eq { currentpagedevice /PageSize get "
                           "== } if 2 ne } >> setpagedevice' -f");
        // The EndPage procedure drops the page count and looks at the reason code. For 0, a
        // `showpage`, it prints the current page size as a line such as [595 842]; it answers true
        // for any code but 2, which marks the device being switched off.
        ASSERT_TRUE(sizes.ok) << sizes.output;
        std::istringstream lines(sizes.output);
        int seen = 0;
        for (std::string line; std::getline(lines, line);) {
            // Ghostscript may print other text too; the page sizes are the lines that begin with a
            // bracket.
            if (line.empty() || line[0] != '[')
                continue;
            ++seen;
            std::istringstream size(line.substr(1));
            double width = 0, height = 0;
            size >> width >> height;
            // The second print-out is landscape, yet its pages are held to the same upright width
            // and height: the drawing is turned, not the sheet.
            EXPECT_NEAR(width, c.width * 72, 1) << line;
            EXPECT_NEAR(height, c.height * 72, 1) << line;
        }
        EXPECT_EQ(seen, pages);
    }
}

// A print-out that notes the zoom and origin its prepare meets.
class NotingPrintOut : public PicturePrintOut {
public:
    using PicturePrintOut::PicturePrintOut;
    // Replaces the base version, so `refuse` has no effect here.
    int prepare(PrintDevice& device) override {
        met = {device.zoom, device.originX, device.originY};
        return 0;
    }
    // Zoom, then x and y origin. It stays empty if `prepare` is never called, which fails the
    // comparison too.
    std::vector<float> met;
};

// The print-out before leaves its scale and its last page's origin on the
// device; the next one is still laid out as a new document's first.
TEST_F(MsPrinterDocumentTest, EachPrintOutIsPreparedAsADocumentsFirst) {
    const std::string out = fixture.tree / "three.ps";
    NotingPrintOut first(drawing.picture), second(drawing.picture), third(drawing.picture);
    first.scale = 3;
    second.scale = 0.25f;
    ASSERT_EQ(printer.openFile("three", PathName(out.c_str())), 0);
    for (NotingPrintOut* printOut : {&first, &second, &third})
        ASSERT_EQ(printer.print(*printOut), 0);
    ASSERT_EQ(printer.close(), 0);
    // With a single page, the first print-out could leave the origin at zero anyway and the test
    // would show nothing.
    ASSERT_GT(first.horNumPages * first.verNumPages, 1);
    for (NotingPrintOut* printOut : {&first, &second, &third})
        EXPECT_EQ(printOut->met, (std::vector<float>{1, 0, 0}));
}

TEST_F(MsPrinterDocumentTest, ThreeByTwoPagesComeRowByRow) {
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    // One usable page is the printable area less the print-out's margins.
    const float across = 200 * 72 / 25.4f - 40, down = 287 * 72 / 25.4f - 40;
    GrPicture picture;
    Pen pen{0, 1, Color(0, 0, 0)};
    Brush brush{0, Color(0, 0, 0)};
    // Declared after the picture, pen and brush, so the rectangles are destroyed while what they
    // point to still exists.
    std::vector<std::unique_ptr<GrRectangle>> marks;
    // Marks on the pages of row 1 column 1, row 1 column 2, row 2 column 1
    // and the last, so that the page order shows in which pages have ink.
    for (const FPoint& at : {FPoint(20, 20), FPoint(across + 20, 20), FPoint(20, down + 20),
                             FPoint(3 * across - 40, 2 * down - 40)}) {
        // The last mark starts at about (1540.8, 1507.1) and is 20 wide and high. That lies beyond
        // two page widths (1053.9) and one page height (773.5), so the picture needs 3 x 2 pages.
        marks.push_back(std::make_unique<GrRectangle>(&picture, at, 20, 20));
        marks.back()->setPen(&pen);
        marks.back()->setBrush(&brush);
        marks.back()->show();
    }
    const std::string out = fixture.tree / "tiles.ps";
    PicturePrintOut po(picture);
    ASSERT_EQ(printer.printEncapsulated(po, "tiles", PathName(out.c_str()), MsPrinter::NONE), 0);
    EXPECT_EQ(po.horNumPages, 3);
    EXPECT_EQ(po.verNumPages, 2);
    const GhostscriptRun run = runGhostscript(out);
    ASSERT_TRUE(run.ok) << run.output;
    const auto pages = pageBoxes(run.output);
    ASSERT_EQ(pages.size(), 6u);
    // Row by row, the page index is row * 3 + column, counted from 0, which puts ink on 0, 1, 3
    // and 5. Column by column it would be on 0, 1, 2 and 5, so the two orders differ at the third
    // and fourth page.
    const bool inked[6] = {true, true, false, true, false, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pages[i][2] > pages[i][0], inked[i]) << "page " << i + 1;
}

TEST_F(MsPrinterDocumentTest, AOneCallPrintWritesTheDocumentAndNamesAnUntitledOne) {
    const std::string out = fixture.tree / "out.ps";
    fixture.tree.write("out.ps", "an older document");
    PicturePrintOut po(drawing.picture);
    ASSERT_EQ(printer.printEncapsulated(po, "", PathName(out.c_str()), MsPrinter::NONE), 0);
    const std::string document = readWholeFile(out);
    // Searching backwards from position 0 can match only at the very start, so nothing of the
    // older text may come before the header.
    EXPECT_EQ(document.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_EQ(documentComment(document, "%%Title:"), "<untitled>");
    EXPECT_EQ(documentComment(document, "%%Pages:"), "1");
    EXPECT_EQ(printer.device, nullptr);

    // A print-out that does not prepare prints nothing, the document is
    // still closed, and the file holds what it held.
    po.refuse = true;
    EXPECT_EQ(printer.printToFile(po, "t", PathName(out.c_str())), -1);
    EXPECT_EQ(printer.device, nullptr);
    EXPECT_EQ(readWholeFile(out), document);
    const std::string fresh = fixture.tree / "fresh.ps";
    EXPECT_EQ(printer.printEncapsulated(po, "t", PathName(fresh.c_str()), MsPrinter::NONE), -1);
    EXPECT_EQ(printer.device, nullptr);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // Looks for the name anywhere in the entries, so a partly written file left under a longer
    // name is found as well.
    for (const auto& entry : std::filesystem::directory_iterator(fixture.tree.path()))
        EXPECT_EQ(entry.path().filename().string().find("fresh"), std::string::npos) << entry.path();
}

TEST_F(MsPrinterDocumentTest, APrintOutThatPrintsNoPageMakesADocumentWithoutOne) {
    const std::string out = fixture.tree / "none.ps";
    PicturePrintOut po(drawing.picture);
    // At scale 0 the print covers no page but still succeeds. That sets it apart from a failed
    // print: the document is written, with a page count of 0.
    po.scale = 0;
    ASSERT_EQ(printer.printEncapsulated(po, "none", PathName(out.c_str()), MsPrinter::NONE), 0);
    EXPECT_EQ(po.horNumPages * po.verNumPages, 0);
    const std::string document = readWholeFile(out);
    EXPECT_EQ(document.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_EQ(documentComment(document, "%%Title:"), "none");
    EXPECT_EQ(documentComment(document, "%%Pages:"), "0");
    // Skipping comes this late because the checks above need no Ghostscript and have already run.
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    const GhostscriptRun run = runGhostscript(out);
    ASSERT_TRUE(run.ok) << run.output;
    EXPECT_EQ(pageBoxes(run.output).size(), 0u);
}

TEST_F(MsPrinterDocumentTest, ALandscapePrintLiesAlongTheSheetsLongSide) {
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::string out = fixture.tree / "wide.ps";
    GrPicture picture;
    Pen pen{0, 1, Color(0, 0, 0)};
    Brush brush{0, Color(0, 0, 0)};
    // 700 points are wider than the upright sheet (595) but fit its length (842), so at scale 1
    // the rectangle must lie along the long side.
    GrRectangle wide(&picture, FPoint(0, 0), 700, 200);
    wide.setPen(&pen);
    wide.setBrush(&brush);
    wide.show();
    PicturePrintOut po(picture, 1);
    ASSERT_EQ(printer.printToFile(po, "wide", PathName(out.c_str())), 0);
    const GhostscriptRun run = runGhostscript(out);
    ASSERT_TRUE(run.ok) << run.output;
    ASSERT_TRUE(run.hasBox);
    // The box holds left, bottom, right and top. On the upright sheet the drawing's 700 point
    // width appears as the height of its ink.
    EXPECT_GT(run.box[3] - run.box[1], run.box[2] - run.box[0]);
    EXPECT_NEAR(run.box[3] - run.box[1], 700, 2);
}

// A document keeps the pages of the prints that worked. One that holds no
// page because its prints failed, or that cannot be ended, is not written:
// into a file the old one stays byte for byte with nothing beside it, to a
// printer nothing is spooled, and `close` says so.
TEST_F(MsPrinterDocumentTest, ADocumentKeepsThePagesThatPrintedAndOnlyThose) {
    platform::FixedFontEngine fixed;
    struct Case {
        const char* name;
        // Whether each print-out refuses to prepare, in print order.
        std::vector<bool> refusals;
        // Makes a new engine for each run, or none. The one it makes refers to `fixed`, which is
        // declared first and so outlives it.
        std::function<std::unique_ptr<ChosenFontEngine>()> fonts;
        // In bytes; 0 sets no limit. 4096 leaves room for the old 2000 byte report but not for the
        // new document.
        rlim_t limit;
        // 0: the document is written, with this many pages.
        int message;
        int pages;
    } cases[] = {
        {"one print fails, one prints", {false, true}, [] { return nullptr; }, 0, 0, 1},
        {"the failing print comes first", {true, false}, [] { return nullptr; }, 0, 0, 1},
        {"every print fails", {true, true}, [] { return nullptr; }, 0, 260020, 0},
        {"the only print fails", {true}, [] { return nullptr; }, 0, 260020, 0},
        {"a font cannot be drawn", {false, false}, [&] { return std::make_unique<ChosenFontEngine>(&fixed); }, 0,
         260089, 0},
        {"the writer fails", {false, false}, [] { return nullptr; }, 4096, 10202, 0},
    };
    const std::string old(2000, 'o');
    for (const Case& c : cases) {
        for (const bool toFile : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (toFile ? ", into a file" : ", to the printer"));
            // The spool and both folders are emptied, so what is found afterwards comes from this
            // run.
            std::filesystem::remove_all(fixture.userSpool());
            std::filesystem::remove_all(fixture.tree / "file");
            std::filesystem::remove_all(fixture.tree / "printer");
            const std::string folder = fixture.tree.makeDirectory(toFile ? "file" : "printer");
            // In the printer runs this file is a bystander: no output goes to it, and it must keep
            // its text.
            const std::string out = fixture.tree.write(toFile ? "file/report.ps" : "printer/report.ps", old);
            currentExceptionHandler().clear();
            std::vector<std::unique_ptr<PicturePrintOut>> printOuts;
            for (const bool refuse : c.refusals) {
                printOuts.push_back(std::make_unique<PicturePrintOut>(drawing.picture));
                printOuts.back()->refuse = refuse;
            }
            // Held until the end of the run, so a chosen engine is still there when `close` ends
            // the document.
            const auto fonts = c.fonts();
            const bool opened = toFile ? printer.openFile("Shop", PathName(out.c_str())) == 0
                                       : printer.openPrinter("Shop") == 0;
            ASSERT_TRUE(opened);
            // In the font and writer cases the prints themselves succeed; the trouble shows up
            // first in the result of `close`.
            for (const auto& po : printOuts)
                EXPECT_EQ(printer.print(*po), po->refuse ? -1 : 0);
            int closed = 0;
            {
                // The limit covers `close` alone. It is lifted at the end of this block, before
                // the checks and the next run's files.
                const auto limit = c.limit ? std::make_unique<FileSizeLimit>(c.limit) : nullptr;
                closed = printer.close();
            }
            // The device is gone even after a failed close, which lets the same printer open the
            // next run's document.
            EXPECT_EQ(printer.device, nullptr);
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
            // A temporary file left beside the report would show up here as a second name.
            EXPECT_EQ(names, std::vector<std::string>{"report.ps"});
            if (c.message != 0) {
                EXPECT_EQ(closed, -1);
                EXPECT_EQ(newest(), c.message);
                EXPECT_EQ(readWholeFile(out), old);
                EXPECT_EQ(fixture.spooled(), std::vector<std::string>{});
                continue;
            }
            EXPECT_EQ(closed, 0);
            const std::vector<std::string> spooled = fixture.spooled();
            std::string document;
            if (toFile) {
                EXPECT_EQ(spooled, std::vector<std::string>{});
                document = readWholeFile(out);
            } else {
                EXPECT_EQ(readWholeFile(out), old);
                ASSERT_EQ(spooled.size(), 1u);
                // The spooled file is found by listing, not by a fixed name, and must hold the
                // same kind of document as the file run.
                document = readWholeFile(fixture.userSpool() + "/" + spooled[0]);
            }
            EXPECT_EQ(document.rfind("%!PS-Adobe", 0), 0u);
            EXPECT_EQ(documentComment(document, "%%Title:"), "Shop");
            EXPECT_EQ(documentComment(document, "%%Pages:"), std::to_string(c.pages));
        }
    }
}

} // namespace
