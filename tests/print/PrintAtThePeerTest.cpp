// The print Tcl classes printing a diagram of the peer's fixture repository:
// the EPS print answers nothing and leaves the scale it used; the printer
// and the print-out cannot be deleted by the info box while they print.
#include "print/PrintClasses.h"
#include "repository/tcl/RepositoryClasses.h"

#include "foundation/ConfigurationNames.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/content/ContentAtThePeer.h"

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

} // namespace
