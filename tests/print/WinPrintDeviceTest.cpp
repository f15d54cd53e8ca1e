// The printer device: which paper a wanted size matches, the failures of
// a document begin and end with their messages, the page setup in both
// orientations, the pens, and printed text as wide as it was measured.
#include "print/WinPrintDevice.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "foundation/Range.h"
#include "foundation/SubString.h"
#include "graphics/Brush.h"
#include "graphics/FRectangle.h"
#include "graphics/FontSpec.h"
#include "graphics/Pen.h"
#include "platform/Fonts.h"
#include "platform/PrinterContext.h"
#include "platform/Spooler.h"
#include "print/MsTPrintDC.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/support/PrinterTable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <tuple>

namespace {

constexpr float a4Width = 595.44f, a4Height = 841.68f;

class WinPrintDeviceTest : public ::testing::Test {
protected:
    // The table has to exist before a test makes its first device, and the handler has to be empty
    // because the tests compare exact message counts.
    WinPrintDeviceTest() {
        fixture.writeOfficeTable();
        currentExceptionHandler().clear();
    }
    ~WinPrintDeviceTest() override { currentExceptionHandler().clear(); }

    // A device on the printer's context, as the printer makes it.
    static std::unique_ptr<WinPrintDevice> device(const char* printer, float width = a4Width,
                                                  float height = a4Height) {
        auto made = std::make_unique<WinPrintDevice>(printer);
        // The context and both paper sizes must be in place before beginDocument, which looks for
        // a paper of the wanted size.
        made->setDC(new MsTPrintDC(printer));
        made->paperWidth = width;
        made->paperHeight = height;
        return made;
    }

    // Gives the whole text of the message, in which the tests search for single parameters, so
    // they do not depend on the rest of the wording.
    static std::string parameters(const Message& message) { return message.text().chars(); }

    PrinterTableFixture fixture;
};

// Points divided by 0.72 are hundredths of an inch: 595.44 gives 827.0, which is 0.23 off A4's
// 826.77 and matches. A difference of 1.9 still matches in either direction, while 2 does not: 852
// against Letter's 850 is refused. Width and height are compared as they stand, so a turned A4
// finds no paper.
TEST_F(WinPrintDeviceTest, TheWantedSizeMatchesAPortraitPaperWithinAFiftiethOfAnInch) {
    // A4 is 826.77 x 1169.29 hundredths of an inch, Letter 850 x 1100.
    struct Case {
        const char* name;
        float width, height;
        // The paper number expected in devMode; 0 marks a size that must be refused.
        int paper;
    } cases[] = {
        {"A4 as the settings give it", a4Width, a4Height, 9},
        {"Letter", 612, 792, 1},
        {"just inside A4", (826.77f + 1.9f) * 0.72f, (1169.29f - 1.9f) * 0.72f, 9},
        {"0.02 inch wider than every paper", (850 + 2) * 0.72f, 792, 0},
        {"0.02 inch off A4 and a bit", (826.77f + 2.01f) * 0.72f, a4Height, 0},
        {"A4 turned", a4Height, a4Width, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        currentExceptionHandler().clear();
        auto printer = device("Office", c.width, c.height);
        const int result = printer->beginDocument("t", nullptr, nullptr);
        if (c.paper != 0) {
            ASSERT_EQ(result, 0);
            ASSERT_NE(printer->devMode, nullptr);
            EXPECT_EQ(printer->devMode->paper, c.paper);
            EXPECT_EQ(currentExceptionHandler().count(), 0);
            // An accepted document is ended within its own case, so that none stays open when the
            // next device is made.
            printer->endDocument(nullptr);
            EXPECT_EQ(printer->endResult, 0);
        } else {
            EXPECT_EQ(result, -1);
            ASSERT_EQ(currentExceptionHandler().count(), 1);
            const Message& m = *currentExceptionHandler().last();
            EXPECT_EQ(m.number(), 260008);
            EXPECT_EQ(m.severity(), ERROR);
            for (const char* parameter : {"K5_ps_page_w", "K5_ps_page_h", "Office"})
                EXPECT_NE(parameters(m).find(parameter), std::string::npos) << parameter;
        }
    }
}

// Each printer fails for its own reason. Broken gives one paper dimension instead of two, Blocked
// wants its spool below a regular file, Homeless names no spool directory while both variables
// that could locate one are unset, and Nobody is not in the table.
TEST_F(WinPrintDeviceTest, APrinterThatCannotServeRefusesTheDocument) {
    const std::string blocked = fixture.tree / "file/spool";
    fixture.tree.write("file", "not a directory");
    fixture.writeTable("Broken | 9 2100 | 9 | 5 | 600 | spool\n"
                       "Blocked | 9 2100 2970 | 9 | 5 | 600 | spool " + blocked + "\n"
                       "Homeless | 9 2100 2970 | 9 | 5 | 600 | spool\n");
    platform::unsetEnvironmentVariable("XDG_STATE_HOME");
    platform::unsetEnvironmentVariable("HOME");
    // A spool that cannot be made says so, after the system's error; one
    // that cannot even be named says that.
    for (const auto& [printer, number, messages] : {std::tuple{"Broken", 260007, 1}, {"Blocked", 260028, 2},
                                                    {"Homeless", 260029, 1}, {"Nobody", 260007, 1}}) {
        SCOPED_TRACE(printer);
        currentExceptionHandler().clear();
        auto made = device(printer);
        EXPECT_EQ(made->beginDocument("t", nullptr, nullptr), -1);
        ASSERT_EQ(currentExceptionHandler().count(), messages);
        EXPECT_EQ(currentExceptionHandler().last()->number(), number);
        // A refused document must leave no printer handle behind in the device.
        EXPECT_EQ(made->printerHandle, nullptr);
    }
}

// Two failures to open the output end in the same message 10202, each after the system's own
// error: a file in a directory that does not exist, and a path that is itself a directory.
TEST_F(WinPrintDeviceTest, AnOutputThatCannotBeWrittenIsReportedWithItsPath) {
    const std::string missing = fixture.tree / "missing/out.ps";
    auto printer = device("Office");
    printer->outputFile = missing.c_str();
    EXPECT_EQ(printer->beginDocument("t", nullptr, nullptr), -1);
    ExceptionHandler& handler = currentExceptionHandler();
    ASSERT_EQ(handler.count(), 2);
    EXPECT_EQ(handler.first()->severity(), SYSERR);
    EXPECT_EQ(handler.last()->number(), 10202);
    EXPECT_NE(parameters(*handler.last()).find(missing), std::string::npos);

    handler.clear();
    const std::string taken = fixture.tree.makeDirectory("taken");
    fixture.tree.write("taken/keep", "kept");
    printer = device("Office");
    printer->outputFile = taken.c_str();
    // A directory is refused before anything is written.
    EXPECT_EQ(printer->beginDocument("t", nullptr, nullptr), -1);
    ASSERT_EQ(handler.count(), 2);
    // A system error carries the errno value as its message number, so it can be compared with
    // EISDIR directly.
    EXPECT_EQ(handler.first()->number(), EISDIR);
    EXPECT_EQ(handler.last()->number(), 10202);
    EXPECT_EQ(readWholeFile(taken + "/keep"), "kept");
}

// The job reaches the queue when the document ends, not when it begins: beginDocument succeeds
// both times, and the failure shows in endResult and the messages.
TEST_F(WinPrintDeviceTest, AQueueThatRefusesTheJobIsReported) {
    fixture.writeTable("Queue | 9 2100 2970 | 9 | 5 | 600 | lp office\n");
    fixture.installFakeLp(2);
    auto printer = device("Queue");
    ASSERT_EQ(printer->beginDocument("t", nullptr, nullptr), 0);
    printer->endDocument(nullptr);
    EXPECT_EQ(printer->endResult, -1);
    ASSERT_EQ(currentExceptionHandler().count(), 1);
    const Message& m = *currentExceptionHandler().last();
    EXPECT_EQ(m.number(), 260014);
    EXPECT_NE(parameters(m).find("office"), std::string::npos);
    EXPECT_NE(parameters(m).find("2"), std::string::npos);

    // Without lp the failure says it could not be started, after the
    // system's reason, and names no exit status.
    currentExceptionHandler().clear();
    platform::setEnvironmentVariable("PATH", (fixture.tree / "nowhere").c_str());
    printer = device("Queue");
    ASSERT_EQ(printer->beginDocument("t", nullptr, nullptr), 0);
    printer->endDocument(nullptr);
    EXPECT_EQ(printer->endResult, -1);
    ASSERT_EQ(currentExceptionHandler().count(), 2);
    EXPECT_EQ(currentExceptionHandler().first()->number(), ENOENT);
    EXPECT_EQ(currentExceptionHandler().last()->number(), 260019);
    EXPECT_NE(std::string(currentExceptionHandler().last()->text().chars()).find("could not be started"),
              std::string::npos);
}

TEST_F(WinPrintDeviceTest, ThePageIsThePrintableAreaInPointsInBothOrientations) {
    auto printer = device("Office");
    ASSERT_EQ(printer->beginDocument("t", nullptr, nullptr), 0);
    // A4 less 5 mm all round: 200 x 287 mm, 4724 x 6780 pixels.
    const float across = 200 * 72 / 25.4f, down = 287 * 72 / 25.4f;
    EXPECT_NEAR(printer->width, across, 0.01);
    EXPECT_NEAR(printer->height, down, 0.01);
    // The resolution is pixels per point, taken from the whole pixel count: 4724 / 566.93 =
    // 8.3326. The nominal 600 / 72 = 8.3333 would miss the tolerance of 1e-4.
    EXPECT_NEAR(printer->resolution, 4724 / across, 1e-4);
    printer->setLandscape(1);
    EXPECT_EQ(printer->devMode->orientation, platform::PrinterSettings::landscape);
    // Still the sheet's portrait terms: the width is the shorter side.
    EXPECT_NEAR(printer->width, across, 0.01);
    EXPECT_NEAR(printer->height, down, 0.01);
    EXPECT_NEAR(printer->resolution, 4724 / across, 1e-4);
    printer->setLandscape(0);
    EXPECT_EQ(printer->devMode->orientation, platform::PrinterSettings::portrait);
    printer->endDocument(nullptr);
}

TEST_F(WinPrintDeviceTest, OnlyDashedPensAreAtLeastOnePixelWide) {
    // This device needs neither a context nor a document, since makeWPen is given the scale as an
    // argument.
    WinPrintDevice printer("Office");
    const Color red(255, 0, 0);
    struct Case {
        int style, width;
        float scale;
        int expected;
    } cases[] = {{0, 0, 0.5f, 0}, {1, 0, 0.5f, 1}, {0, 3, 2.5f, 7}, {1, 3, 2.5f, 7}, {0, 0, 8.33f, 8}};
    for (const Case& c : cases) {
        const WPen pen = printer.makeWPen(Pen(c.style, c.width, red), c.scale);
        EXPECT_EQ(pen.width, c.expected) << c.style << " " << c.width << " " << c.scale;
        EXPECT_EQ(pen.color, platform::rgb(255, 0, 0));
    }
}

// Compares the width the device computes for a line with the ink box Ghostscript finds on the
// printed page, so a difference between the font metrics used for measuring and those used for
// printing would show.
TEST_F(WinPrintDeviceTest, PrintedTextIsAsWideAsMeasured) {
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::string out = fixture.tree / "text.ps";
    auto printer = device("Office");
    printer->outputFile = out.c_str();
    ASSERT_EQ(printer->beginDocument("t", nullptr, nullptr), 0);
    printer->setLandscape(0);
    const FontSpec font("Arial", 0, 12, 0);
    String text("Customer Orders");
    const SubString line(text, Range(0, text.length()));
    // The width is in points, as are the drawing position and the box compared with it.
    const float measured = printer->textWidth(line, font);
    printer->beginPage();
    printer->drawString(FPoint(72, 144), line, font, Color(0, 0, 0), Color(255, 255, 255));
    printer->endPage();
    printer->endDocument(nullptr);
    // The file is complete only once the document has ended without error, so this is checked
    // before Ghostscript reads it.
    ASSERT_EQ(printer->endResult, 0);
    const GhostscriptRun run = runGhostscript(out);
    ASSERT_TRUE(run.ok) << run.output;
    ASSERT_TRUE(run.hasBox);
    // The ink runs from the first outline's left edge to the last one's
    // right edge: the measured width less the side bearings.
    platform::Font* selected = printer->selectFont(font);
    // In these widths a is the blank before a glyph's ink and c the blank after it, both in
    // pixels.
    platform::CharWidths first, last;
    ASSERT_TRUE(selected->charWidths('C', first));
    ASSERT_TRUE(selected->charWidths('s', last));
    const float pixel = 1 / printer->resolution;
    // The bearings are turned into points before they are taken off: at 8.3326 pixels per point a
    // pixel is 0.12 points, so bearings of 5 pixels together would shorten the ink by 0.6. One
    // pixel is also the tolerance of the comparison.
    const float ink = measured - (first.a + last.c) * pixel;
    EXPECT_NEAR(run.box[2] - run.box[0], ink, pixel);
}

} // namespace
