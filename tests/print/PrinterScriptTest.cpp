// The Tcl class "Printer" on a printer table: the default printer taken
// when the id is empty, a document that goes to a file, and a document
// opened twice.
#include "print/PrintClasses.h"
#include "repository/tcl/RepositoryClasses.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/support/PrinterTable.h"

#include <filesystem>

namespace {

// Drives a printer object through Tcl scripts and checks its answers, its error numbers and the
// files that come out. SetUp writes the printer table and empties the default printer's variable,
// so an object made without an id takes Office when a document is opened. TearDown puts the
// variable back before the base class takes down its own part.
class PrinterScripts : public OrbTclFixture<::testing::Test> {
protected:
    void SetUp() override {
        OrbTclFixture<::testing::Test>::SetUp();
        registerRepositoryClasses();
        registerPrintClasses();
        fixture.writeOfficeTable();
        kept = globalEnvironment().find(K5_ps_printer)->value;
        globalEnvironment().set(K5_ps_printer, "", K5_RW);
    }
    void TearDown() override {
        globalEnvironment().set(K5_ps_printer, kept, K5_RW);
        OrbTclFixture<::testing::Test>::TearDown();
    }

    // Runs a script that must fail and reads the number from the second place of the first error
    // triple; -1 stands for no triple, or a first one without three parts.
    int newestNumber(const std::string& script) {
        fails(script);
        const auto triples = errorTriples();
        return triples.empty() || triples[0].size() != 3 ? -1 : std::atoi(triples[0][1].c_str());
    }

    PrinterTableFixture fixture;
    String kept;
};

TEST_F(PrinterScripts, AnEmptyIdOpensTheDefaultPrinter) {
    ok("set pr [Printer new]");
    EXPECT_EQ(ok("$pr id"), "");
    EXPECT_EQ(ok("$pr openPrinter Orders"), "");
    EXPECT_EQ(ok("$pr id"), "Office");
    // The whole A4 sheet in inches: 210 / 25.4 = 8.2677 and 297 / 25.4 = 11.6929.
    EXPECT_EQ(ok("format %.4f [$pr pageWidth]"), "8.2677");
    EXPECT_EQ(ok("format %.4f [$pr pageHeight]"), "11.6929");
    // The refused second open leaves the first document intact: it still closes, and it is the one
    // file in the spool.
    EXPECT_EQ(newestNumber("$pr openPrinter again"), 260011);
    EXPECT_EQ(ok("$pr close"), "");
    EXPECT_EQ(fixture.spooled(), std::vector<std::string>{"1-Orders.ps"});
    EXPECT_EQ(newestNumber("$pr id Nobody; $pr openPrinter t"), 260006);
}

TEST_F(PrinterScripts, ADocumentIntoAFile) {
    const std::string out = fixture.tree / "out.ps";
    ok("set pr [Printer new]");
    EXPECT_EQ(ok("$pr openFile t {" + out + "}"), "");
    EXPECT_EQ(ok("$pr id"), "Office");
    EXPECT_EQ(ok("format {%.4f %.4f} [$pr pageWidth] [$pr pageHeight]"), "8.2677 11.6929");
    EXPECT_EQ(ok("$pr close"), "");
    EXPECT_EQ(documentComment(readWholeFile(out), "%%Title:"), "t");
    EXPECT_TRUE(fixture.spooled().empty());
}

} // namespace
