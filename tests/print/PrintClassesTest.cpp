// The print Tcl classes without a repository: creation, the attribute
// methods with their words, the printer operations' word counts and
// argument checks, and the failures of a system without printers.
#include "print/PrintClasses.h"
#include "repository/tcl/RepositoryClasses.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/support/PrinterTable.h"
#include "tests/support/TestTree.h"

#include <filesystem>
#include <regex>

namespace {

// Drives the print classes through Tcl scripts in one interpreter and compares what comes back: a
// result for a script that succeeds, a message number and text for one that is refused. Scripts
// that must succeed go through ok(), those that must fail through newest(), which reads the first
// error triple. Objects live in Tcl variables such as po and pr, so later scripts in a test see
// what earlier ones set. The tests cover attributes, creation, the checks on the printer
// operations' words, and a system whose printer table is empty.
class PrintScripts : public OrbTclFixture<::testing::Test> {
protected:
    // This override replaces the base's SetUp, so it has to call it itself, and does so before
    // registering any class.
    void SetUp() override {
        OrbTclFixture<::testing::Test>::SetUp();
        registerRepositoryClasses();
        registerPrintClasses();
    }

    // The newest message of a script that must fail: number and text.
    std::pair<int, std::string> newest(const std::string& script) {
        // The script has to run first: the triples read next are those it left behind.
        fails(script);
        const auto triples = errorTriples();
        // Without a triple of three parts the answer is -1 with the plain Tcl result, so the
        // failing comparison shows what the script really said.
        if (triples.empty() || triples[0].size() != 3)
            return {-1, result()};
        return {std::atoi(triples[0][1].c_str()), triples[0][2]};
    }

    TestTree tree;
};

struct Case {
    // May hold several commands separated by semicolons; Tcl's result is that of the last one.
    const char* script;
    // The result, or the text of the newest message when `error` is set.
    const char* answer;
    // Zero means the script must succeed; otherwise the message number it must fail with.
    int error;
};

TEST_F(PrintScripts, AttributesOfANewPrintOutAndPrinter) {
    ok("set po [CADPrintOut new]; set pr [Printer new]");
    // The rows share one print-out and one printer, so their order matters. "margin 12; margin
    // abc" sets 12 and then fails, and the next row reads 12.000000 to prove that the refused word
    // left the value alone. Likewise LEFT must survive the refusal of "left", which differs from
    // it only in case.
    const Case cases[] = {
        {"$po scale", "1.000000", 0},
        {"$po landscape", "1", 0},
        {"$po autoScale", "1", 0},
        {"$po horNumPages", "1", 0},
        {"$po doInfoBox", "1", 0},
        {"$po margin", "20.000000", 0},
        {"$po infoBoxSize", "0.000000", 0},
        {"$po infoBoxLocation", "BOTTOM", 0},
        {"$po currentPageNo", "0", 0},
        {"$po title", "", 0},
        {"expr {[$po diagram] eq [ORB::nil]}", "1", 0},
        {"$pr pageWidth", "8.260000", 0},
        {"$pr pageHeight", "11.690000", 0},
        {"$pr id", "", 0},
        {"$po landscape no; $po landscape", "0", 0},
        {"$po landscape yes; $po landscape", "1", 0},
        {"$po infoBoxLocation LEFT; $po infoBoxLocation", "LEFT", 0},
        {"$po title {A b}; $po title", "A b", 0},
        {"$po verNumPages 3; $po verNumPages", "3", 0},
        {"$pr pageWidth 4.5; $pr pageWidth", "4.500000", 0},
        {"$pr id lp1; $pr id", "lp1", 0},
        {"$po margin 12; $po margin abc", "Tcl error: expected floating-point number but got \"abc\"", 210048},
        {"$po margin", "12.000000", 0},
        // What would reach the output as "inf", "nan" or a wrapped count.
        {"$po margin inf", "Tcl error: expected a finite number up to 3.40282e+38 but got \"inf\"", 210048},
        {"$po margin 1e39", "Tcl error: expected a finite number up to 3.40282e+38 but got \"1e39\"", 210048},
        {"$pr pageWidth -Inf", "", 210048},
        {"$po margin", "12.000000", 0},
        {"$po horNumPages 4294967297", "Tcl error: expected integer but got "
                                       "\"4294967297\"", 210048},
        {"$po horNumPages", "1", 0},
        {"$po landscape maybe", "Tcl error: expected boolean value but got \"maybe\"", 210048},
        {"$po horNumPages 1.5", "Tcl error: expected integer but got \"1.5\"", 210048},
        {"$po infoBoxLocation left", "The word is not one of those this value accepts.", 210054},
        {"$po infoBoxLocation", "LEFT", 0},
        {"$po currentPageNo x", "", 210023},
        {"$po scale 1 2", "", 210023},
        {"$po diagram nothing", "There is no object named \"nothing\".", 210036},
        {"$po diagram $pr", "", 210037},
        {"$po configVersion $po", "", 210037},
        {"expr {[$po systemVersion] eq [ORB::nil]}", "1", 0},
    };
    for (const Case& c : cases) {
        if (c.error == 0) {
            EXPECT_EQ(ok(c.script), c.answer) << c.script;
            continue;
        }
        const auto [number, text] = newest(c.script);
        EXPECT_EQ(number, c.error) << c.script;
        // An empty answer in a failing row means only the number is checked; in a succeeding row
        // it is compared like any other, as for a new print-out's title.
        if (*c.answer) {
            EXPECT_EQ(text, c.answer) << c.script;
        }
    }
    // The message quotes the object's generated name, which is known only at run time, so this
    // text cannot stand in the table.
    const std::string po = ok("set po");
    EXPECT_EQ(newest("$po currentPageNo x").second, "Wrong number of words for \"" + po + "\" \"currentPageNo\".");
    EXPECT_EQ(ok("CCDPrintOut new") != "", true);
    EXPECT_EQ(newest("[UCDPrintOut new] infoBoxLocation left").first, 210054);
}

TEST_F(PrintScripts, CreationAndItsWords) {
    const std::string po = ok("CADPrintOut new -margin 30");
    // The whole name must match: "@", the class, lower-case hexadecimal digits, "&", as in
    // @CADPrintOut1a2b&.
    EXPECT_TRUE(std::regex_match(po, std::regex("@CADPrintOut[0-9a-f]+&"))) << po;
    EXPECT_EQ(ok(po + " margin"), "30.000000");
    // A lone word that is no option and value pair is refused as a wrong count, and the message
    // names the class because there is no object yet.
    const auto [number, text] = newest("CADPrintOut new x");
    EXPECT_EQ(number, 210023);
    EXPECT_EQ(text, "Wrong number of words for \"CADPrintOut\" \"new\".");
    for (const char* abstract : {"PrintOut new", "DiagramPrintOut new", "GrDevice new"})
        EXPECT_EQ(eval(abstract), TCL_ERROR) << abstract;
    // Each of these can be created, carries its own class in its name, and can be deleted again.
    for (const char* cls : {"CCDPrintOut", "CODPrintOut", "DFDPrintOut", "ETDPrintOut", "MGDPrintOut",
                            "STDPrintOut", "UCDPrintOut", "Printer"}) {
        const std::string made = ok(std::string(cls) + " new");
        EXPECT_TRUE(std::regex_match(made, std::regex(std::string("@") + cls + "[0-9a-f]+&"))) << made;
        EXPECT_EQ(ok(made + " isA Object"), "1") << cls;
        ok(made + " delete");
    }
    EXPECT_EQ(ok("[STDPrintOut new] isA DiagramPrintOut"), "1");
    EXPECT_EQ(ok("[STDPrintOut new] isA PrintOut"), "1");
}

TEST_F(PrintScripts, PrinterOperationsCheckTheirWords) {
    ok("set po [CADPrintOut new]; set pr [Printer new]");
    const std::string pr = ok("set pr");
    // Each line has one word too few or too many: openPrinter takes one, openFile two, close none,
    // print one and printEncapsulated four. The printer was never opened, yet the count is what
    // gets reported.
    const char* wrongCounts[] = {
        "$pr openPrinter",        "$pr openPrinter t x",          "$pr openFile t",
        "$pr close x",            "$pr print",                    "$pr print $po x",
        "$pr printEncapsulated $po t f", "$pr printEncapsulated $po t f EPSI x",
    };
    for (const char* script : wrongCounts) {
        const auto [number, text] = newest(script);
        EXPECT_EQ(number, 210023) << script;
        EXPECT_NE(text.find(pr), std::string::npos) << script;
    }
    // An unknown name (210036) and an existing object of the wrong class (210037) are told apart,
    // also on a printer that was not opened.
    EXPECT_EQ(newest("$pr print nothing"), std::make_pair(210036, std::string("There is no object named \"nothing\".")));
    EXPECT_EQ(newest("$pr print $pr"),
              std::make_pair(210037, "The object \"" + pr + "\" is not of class \"PrintOut\"."));
    const std::string file = tree.path() + "/out.eps";
    // The braces keep the empty word a word of its own; without them Tcl would drop it and the
    // count would be wrong instead.
    for (const char* word : {"EPS", "epsi", "Epsi", ""}) {
        EXPECT_EQ(newest("$pr printEncapsulated $po t {" + file + "} {" + word + "}").first, 210054) << word;
        EXPECT_FALSE(std::filesystem::exists(file)) << word;
    }
    // These words get a number of their own, 260013 rather than 210054, and still leave no file.
    for (const char* word : {"TIFF", "ILEAF", "FMAKER"}) {
        EXPECT_EQ(newest("$pr printEncapsulated $po t {" + file + "} " + word).first, 260013) << word;
        EXPECT_FALSE(std::filesystem::exists(file)) << word;
    }
    // A title Windows-1252 cannot hold is refused before anything is opened.
    const std::string printed = tree.path() + "/out.prn";
    for (const std::string& script : {"$pr printEncapsulated $po X\\u4E2D {" + file + "} EPSI",
                                      "$pr openFile X\\u4E2D {" + printed + "}"}) {
        EXPECT_EQ(newest(script).first, 210099) << script;
        EXPECT_FALSE(std::filesystem::exists(file)) << script;
        EXPECT_FALSE(std::filesystem::exists(printed)) << script;
    }
}

TEST_F(PrintScripts, ASystemWithoutPrinters) {
    PrinterTableFixture none;
    none.writeTable("");
    K5Environment& env = globalEnvironment();
    // The environment is global to the process, so the value is kept here and put back at the end
    // of the test.
    const String kept = env.find(K5_ps_printer)->value;
    ok("set po [CADPrintOut new]; set pr [Printer new]");
    EXPECT_EQ(newest("$pr openPrinter t").first, 260005);
    EXPECT_EQ(newest("$pr openFile t x.prn").first, 260005);
    EXPECT_EQ(newest("$pr printEncapsulated $po t x.prn NONE").first, 260005);
    // The attempts to open above all failed, so print and close find no open printer and answer
    // 260010.
    EXPECT_EQ(newest("$pr print $po").first, 260010);
    EXPECT_EQ(newest("$pr close").first, 260010);
    // Set before the next printer is created, since a new printer takes its id from this variable.
    // The table is still empty, so opening fails, but now with 260006 and the printer's name
    // instead of 260005.
    env.set(K5_ps_printer, "lp0", K5_RW);
    ok("set named [Printer new]");
    EXPECT_EQ(ok("$named id"), "lp0");
    EXPECT_EQ(newest("$named openPrinter t"),
              std::make_pair(260006, std::string("The printer 'lp0' cannot be opened (see K5_ps_printer).")));
    env.set(K5_ps_printer, kept, K5_RW);
}

} // namespace
