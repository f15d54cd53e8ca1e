// EPS files of the peer's fixture diagrams as a document that places them
// sees them: the bounding box holds every mark of the page, information
// box included, and the preview shows that box; the Windows-1252
// characters of the texts print as themselves; and a printer document
// leaves the default printer's paper for the prints after it.
#include "tests/print/PrintAtThePeer.h"
#include "tests/support/CreationDate.h"
#include "tests/support/PrinterTable.h"

#include <regex>

namespace {

struct FixtureDiagram {
    const char* path;
    const char* printOut;
};

const FixtureDiagram diagrams[] = {
    {"Orders", "CADPrintOut"},           {"communication/Flow", "CCDPrintOut"},
    {"states/Checkout", "CODPrintOut"},  {"states/Payments", "DFDPrintOut"},
    {"states/Ordering", "ETDPrintOut"},  {"states/Messages", "MGDPrintOut"},
    {"states/OrderStates", "STDPrintOut"}, {"states/Shop", "UCDPrintOut"},
};

// A frame along the sheet's foot with a line of text, drawn from the
// sheet's corner as the device lends it; a landscape drawing runs along
// the sheet's height.
const char* const infoBox = R"tcl(
method DiagramPrintOut::printInfoBox {po dev} {
    set w [$dev width]
    set h [$dev height]
    if {[$po landscape]} { lassign [list $h $w] w h }
    set m [$po margin]
    set top [expr {$h - [$po infoBoxSize]}]
    set bottom [expr {$h - $m}]
    set right [expr {$w - $m}]
    foreach {x1 y1 x2 y2} [list $m $top $right $top $right $top $right $bottom \
            $right $bottom $m $bottom $m $bottom $m $top] {
        $dev drawLine $x1 $y1 $x2 $y2
    }
    $dev drawString [expr {$m + 5}] [expr {$top + 15}] [$po title] Arial-bold-10-0
    $dev drawString [expr {$m + 5}] [expr {$top + 30}] $::infoText Arial-normal-9-0
}
)tcl";

struct EpsBox {
    bool found = false;
    int box[4] = {0, 0, 0, 0};
    int previewWidth = 0, previewHeight = 0;
};

EpsBox boxOf(const std::string& text) {
    EpsBox out;
    double box[4];
    if (!epsHeaderBox(text, box))
        return out;
    for (int i = 0; i < 4; ++i)
        out.box[i] = static_cast<int>(box[i]);
    std::smatch p;
    if (!std::regex_search(text, p, std::regex("%%BeginPreview: (\\d+) (\\d+) 1 \\d+\n")))
        return out;
    out.previewWidth = std::stoi(p[1]);
    out.previewHeight = std::stoi(p[2]);
    out.found = true;
    return out;
}


class PlaceableEps : public PrintAtThePeer {
protected:
    void SetUp() override {
        PrintAtThePeer::SetUp();
        ok("set ::infoText {}");
        ok(infoBox);
    }

    // The print-out `po` of the fixture diagram at `path`.
    void printOutOf(const FixtureDiagram& diagram) {
        const std::string id =
            fixtureRepository::id("Corp/Proj/Main/1/Analysis/Billing/" + std::string(diagram.path)).text().chars();
        ok("catch {$po delete}; set po [" + std::string(diagram.printOut) + " new]");
        ok("$po diagram [Graph new {" + id + "}]; $po title {" + diagram.path + "}");
        ok("$po horNumPages 1; $po verNumPages 1; $po infoBoxSize 60; $po infoBoxLocation BOTTOM");
    }
    std::string printEps(const std::string& name) {
        const std::string path = tree / name;
        EXPECT_EQ(ok("$printer printEncapsulated $po Doc {" + path + "} EPSI"), "");
        return path;
    }
};

TEST_F(PlaceableEps, EveryMarkLiesInTheBoundingBoxAndThePreviewShowsIt) {
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    ok("set ::infoText {System Billing   page 1 of 1}");
    for (const FixtureDiagram& diagram : diagrams)
        for (int landscape : {0, 1})
            for (int withBox : {0, 1}) {
                SCOPED_TRACE(std::string(diagram.path) + (landscape ? " landscape" : " portrait") +
                             (withBox ? " with" : " without") + " information box");
                printOutOf(diagram);
                ok("$po landscape " + std::to_string(landscape) + "; $po doInfoBox " + std::to_string(withBox));
                const std::string path = printEps("placed.eps");
                const EpsBox eps = boxOf(readWholeFile(path));
                ASSERT_TRUE(eps.found);
                // A sheet large enough that nothing is cut off where it
                // may lie outside the box.
                const GhostscriptRun run =
                    runGhostscript(path, "bbox", "-dDEVICEWIDTHPOINTS=2000 -dDEVICEHEIGHTPOINTS=2000 -dFIXEDMEDIA");
                ASSERT_TRUE(run.ok) << run.output;
                ASSERT_TRUE(run.hasBox) << run.output;
                EXPECT_GE(run.box[0], eps.box[0]);
                EXPECT_GE(run.box[1], eps.box[1]);
                EXPECT_LE(run.box[2], eps.box[2]);
                EXPECT_LE(run.box[3], eps.box[3]);
                // Most of the box is inked: it is the drawing's, not a page's.
                EXPECT_GT(run.box[2] - run.box[0], 0.8 * (eps.box[2] - eps.box[0]));
                EXPECT_GT(run.box[3] - run.box[1], 0.8 * (eps.box[3] - eps.box[1]));
                // The preview shows the box as it lies on the sheet: a
                // landscape page's box turned, one pixel per drawing unit
                // and a column and row for the right and bottom borders.
                const double boxWidth = eps.box[2] - eps.box[0];
                const double boxHeight = eps.box[3] - eps.box[1];
                const double scale = std::stod(ok("$po scale"));
                EXPECT_NEAR(eps.previewWidth - 1, boxWidth / scale, 1.5);
                EXPECT_NEAR(eps.previewHeight - 1, boxHeight / scale, 1.5);
            }
}

TEST_F(PlaceableEps, TheWindows1252CharactersPrintAsThemselves) {
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    // The script's text is Unicode; the device's Windows-1252.
    const std::string shown = "\xE2\x82\xAC \xC5\xA0 \xC5\x92 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 "
                              "\xE2\x80\xA6 \xE2\x84\xA2 Sales-Order 2026-12-24";
    printOutOf(diagrams[0]);
    ok("$po landscape 0; $po doInfoBox 1; $po title {T " + shown + "}; set ::infoText {I " + shown + "}");
    const std::string path = printEps("characters.eps");
    const GhostscriptRun run = runGhostscript(path, "txtwrite", "-o -");
    ASSERT_TRUE(run.ok) << run.output;
    for (const std::string& line : {"T " + shown, "I " + shown})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    // A hyphen is no minus sign.
    EXPECT_EQ(run.output.find("\xE2\x88\x92"), std::string::npos) << run.output;
}

TEST_F(PlaceableEps, AnEpsAfterAPrinterDocumentHasTheDefaultPrintersPaper) {
    PrinterTableFixture printers;
    printers.writeOfficeTable();
    // The default printer, whose paper is not the configured page size.
    ok("set ::infoText {System Billing}");
    for (const FixtureDiagram& diagram : diagrams) {
        SCOPED_TRACE(diagram.path);
        printOutOf(diagram);
        ok("$po doInfoBox 1");
        ok("$printer id {}; $printer pageWidth 8.26; $printer pageHeight 11.69");
        EXPECT_EQ(ok("$printer openFile Doc {" + (tree / "between.ps") + "}; $printer print $po; $printer close"), "");
        EXPECT_EQ(ok("list [$printer id] [format {%.4f %.4f} [$printer pageWidth] [$printer pageHeight]]"),
                  "Office {8.2677 11.6929}");
        const std::string after = readWholeFile(printEps("after.eps"));
        // The same as an EPS printed on that paper without a document.
        ok("set kept $printer; set printer [Printer new]");
        ok("$printer pageWidth [$kept pageWidth]; $printer pageHeight [$kept pageHeight]");
        const std::string onA4 = readWholeFile(printEps("a4.eps"));
        ok("$printer delete; set printer $kept");
        EXPECT_EQ(undated(after), undated(onA4));
    }
}

} // namespace
