// The print Tcl classes printing a diagram of the peer's fixture repository:
// the EPS print answers nothing and leaves the scale it used; the printer
// and the print-out cannot be deleted by the info box while they print; a
// printer document in a file holds the class boxes' texts.
#include "print/PrintClasses.h"
#include "repository/tcl/RepositoryClasses.h"

#include "foundation/ConfigurationNames.h"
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
}

} // namespace
