// The print Tcl classes printing a diagram of the peer's fixture repository:
// the EPS print answers nothing and leaves the scale it used, whatever font
// metrics it finds and whatever messages were there before it; the printer
// and the print-out cannot be deleted by the info box while they print; a
// printer document in a file holds the class boxes' texts, each as wide as
// the printer device measured it.
#include "print/PrintClasses.h"
#include "repository/tcl/RepositoryClasses.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "foundation/Range.h"
#include "foundation/SubString.h"
#include "graphics/FontColor.h"
#include "graphics/GrPicture.h"
#include "graphics/GrText.h"
#include "print/MsTPrintDC.h"
#include "print/PrintOut.h"
#include "print/WinPrintDevice.h"
#include "script/TclObject.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/content/ContentAtThePeer.h"
#include "tests/support/PrinterTable.h"

#include <filesystem>

namespace {

class PrintAtThePeer : public OrbTclFixture<ContentAtThePeer> {
protected:
    void SetUp() override {
        OrbTclFixture<ContentAtThePeer>::SetUp();
        for (const K5Default* d = builtInDefaults; d->name; ++d)
            configuration.set(d->name, d->value, K5_RW);
        useInstallation(ZIDIRID_SOURCE_DIR, false);
        registerRepositoryClasses();
        registerPrintClasses();
        start();
        const std::string orders = fixtureRepository::id("Corp/Proj/Main/1/Analysis/Billing/Orders").text().chars();
        ok("set orders [Graph new {" + orders + "}]; set printer [Printer new]; set po [CADPrintOut new]");
        ok("$po diagram $orders");
    }
    void TearDown() override {
        // The loaded content goes before the cache of images.
        eval("catch {$po delete}; catch {$printer delete}");
        OrbTclFixture<ContentAtThePeer>::TearDown();
    }

    TestTree tree;
};

// What Ghostscript reads as text on the pages of a PostScript file.
std::string printedText(const std::string& path) {
    std::string text;
    std::FILE* pipe = popen(("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=txtwrite -o - '" + path + "' 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    pclose(pipe);
    return text;
}

TEST_F(PrintAtThePeer, AnEPSPrintAnswersNothingAndKeepsItsScale) {
    const std::string path = tree / "orders.eps";
    ok("method DiagramPrintOut::printInfoBox {po dev} {}");
    ok("$po horNumPages 1; $po verNumPages 1");
    EXPECT_EQ(ok("$printer printEncapsulated $po Orders {" + path + "} EPSI"), "");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ok("$po currentPageNo"), "2");
    // A sheet too small for the drawing: the scale used is below 1.
    ok("$printer pageWidth 2; $printer pageHeight 2");
    EXPECT_EQ(ok("$printer printEncapsulated $po Orders {" + path + "} EPSI"), "");
    const double scale = std::stod(ok("$po scale"));
    EXPECT_GT(scale, 0);
    EXPECT_LT(scale, 1);
    EXPECT_EQ(ok("$po currentPageNo"), "2");
}

TEST_F(PrintAtThePeer, AnEPSPrintsResultAndFileAgreeWhateverFontMetricsItFinds) {
    // The print does without a font it finds no metrics for, Helvetica's
    // included, and succeeds; what it posted on the way is shown, not left
    // to fail its information box or a later command, and a message from
    // before it is no concern.
    const std::string helvetica = readWholeFile(std::string(ZIDIRID_SOURCE_DIR) + "/etc/ps/Helvetica.afm");
    struct Case {
        const char* what;
        bool withHelvetica;
        bool pendingBefore;
    };
    const Case cases[] = {
        {"no metrics at all", false, false},
        {"Helvetica in place of every font", true, false},
        {"a message pending before the call", true, true},
        {"no metrics and a message pending before", false, true},
    };
    // The information box reads the device's size with the print's own
    // messages pending.
    ok("proc tgtkerror {message} {lappend ::background $message}");
    ok("method DiagramPrintOut::printInfoBox {po dev} {lappend ::widths [$dev width]}");
    ok("$po horNumPages 1; $po verNumPages 1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureRoot root;
        if (c.withHelvetica)
            root.writeAfm("Helvetica", helvetica);
        const std::string path = root.tree.write("orders.eps", "old contents\n");
        currentExceptionHandler().clear();
        if (c.pendingBefore)
            postMessage(ERROR, 260004);
        ok("set ::widths {}; set ::background {}");
        EXPECT_EQ(ok("$printer printEncapsulated $po Orders {" + path + "} EPSI"), "");
        EXPECT_EQ(ok("set ::background"), "");
        EXPECT_EQ(ok("llength $::widths"), "1");
        ExceptionHandler& handler = currentExceptionHandler();
        ASSERT_EQ(handler.count(), c.pendingBefore ? 1 : 0);
        if (c.pendingBefore) {
            EXPECT_EQ(handler[0]->number(), 260004);
        }
        handler.clear();
        const std::string text = readWholeFile(path);
        EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
        EXPECT_NE(text.find("%%EOF"), std::string::npos);
        EXPECT_NE(text.find(") DrawString"), std::string::npos);
        EXPECT_EQ(text.find("/Helvetica selectEncodedScaledFont") != std::string::npos, c.withHelvetica);
        EXPECT_EQ(ok("$po scale 1"), "") << "nothing left to fail the next command";
        if (ghostscriptAvailable()) {
            const GhostscriptRun run = runGhostscript(path);
            EXPECT_TRUE(run.ok) << run.output;
        }
    }
}

TEST_F(PrintAtThePeer, NothingThatPrintsCanBeDeletedByTheInfoBox) {
    ok(R"(method DiagramPrintOut::printInfoBox {po dev} {
        foreach object [list $po $::printer] {
            lappend ::codes [catch {$object delete}] [lindex $::errorCode 1 0 1]
        }
    })");
    ok("set ::codes {}");
    const std::string path = tree / "orders.eps";
    EXPECT_EQ(ok("$printer printEncapsulated $po Orders {" + path + "} EPSI"), "");
    EXPECT_EQ(ok("set ::codes"), "1 260016 1 260016");
    const std::string po = ok("set po");
    ok("set ::codes {}");
    EXPECT_EQ(fails("$printer print $po"), (std::vector<int>{260010}));
    EXPECT_EQ(ok("set ::codes"), "") << "no page without a document";
    ok("$po delete; $printer delete");
    EXPECT_FALSE(commandExists(po));
}

TEST_F(PrintAtThePeer, APrinterDocumentInAFileHoldsTheClassBoxTexts) {
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    PrinterTableFixture printers;
    printers.writeOfficeTable();
    const std::string out = tree / "orders.ps";
    ok("method DiagramPrintOut::printInfoBox {po dev} {}");
    // Upright, so that the texts read along lines.
    ok("$po horNumPages 1; $po verNumPages 1; $po landscape 0");
    EXPECT_EQ(ok("$printer id Office; $printer openFile Orders {" + out + "}"), "");
    EXPECT_EQ(ok("$printer print $po"), "");
    EXPECT_EQ(ok("$printer close"), "");
    EXPECT_TRUE(printers.spooled().empty());
    const std::string document = readWholeFile(out);
    EXPECT_EQ(documentComment(document, "%%Title:"), "Orders");
    EXPECT_EQ(documentComment(document, "%%Pages:"), "1");
    const GhostscriptRun run = runGhostscript(out);
    ASSERT_TRUE(run.ok) << run.output;
    ASSERT_TRUE(run.hasBox);
    const std::string text = printedText(out);
    for (const char* name : {"Stock", "Customer"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;

    // The device the texts were laid out on, again: the printer's page at
    // the print's scale.
    auto* po = dynamic_cast<PrintOut*>(TclObject::find(ok("set po").c_str(), false));
    ASSERT_NE(po, nullptr);
    ASSERT_NE(po->picture, nullptr);
    const std::string measuring = tree / "measure.ps";
    WinPrintDevice device("Office");
    device.setDC(new MsTPrintDC("Office"));
    device.paperWidth = std::stof(ok("$printer pageWidth")) * 72;
    device.paperHeight = std::stof(ok("$printer pageHeight")) * 72;
    device.outputFile = measuring.c_str();
    ASSERT_EQ(device.beginDocument("measure", nullptr, nullptr), 0);
    device.setLandscape(0);
    device.setZoom(po->scale);
    const std::vector<PrintedCharacter> printed = printedCharacters(out);
    const float pixel = 1 / device.resolution;
    for (const std::string line : {"Customer", "Stock", "qty : int", "price : Money = 0"}) {
        SCOPED_TRACE(line);
        // A class name is a text of its own, the attributes one text with
        // a line each.
        GrText* shown = nullptr;
        std::size_t start = 0;
        for (int i = 0; i < po->picture->objects.count() && shown == nullptr; ++i) {
            auto* text = dynamic_cast<GrText*>(po->picture->objects[i]);
            if (text == nullptr)
                continue;
            const std::string lines = "\n" + std::string(text->text.chars()) + "\n";
            const std::size_t at = lines.find("\n" + line + "\n");
            if (at != std::string::npos) {
                shown = text;
                start = at;
            }
        }
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->fontColor, nullptr);
        const FontSpec& font = shown->fontColor->font;
        const SubString whole(shown->text, Range(static_cast<int>(start), static_cast<int>(line.size())));
        // The characters' advances run from after the left overhang to
        // before the right one; a drawing unit is `scale` points on the
        // sheet. Ghostscript ends the last advance by the embedded font's
        // own width, which the engine's may miss by part of a pixel.
        const float measured = device.textWidth(whole, font);
        const float advances = measured - device.leftOverhang(whole, font) - device.rightOverhang(whole, font);
        const double width = printedWidth(printed, line);
        ASSERT_GT(width, 0);
        EXPECT_NEAR(width, advances * po->scale, pixel) << measured << " at scale " << po->scale;
    }
    device.endDocument(nullptr);
}

} // namespace
