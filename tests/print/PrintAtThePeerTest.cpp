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
#include "tests/print/PrintAtThePeer.h"
#include "tests/support/PrinterTable.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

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

// A qualifier's text is drawn once: read from the page, "id" on Checkout is
// no "idid".
TEST_F(PrintAtThePeer, AQualifierReadsOnceFromThePage) {
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "no Ghostscript";
    const std::string checkout =
        fixtureRepository::id("Corp/Proj/Main/1/Analysis/Billing/states/Checkout").text().chars();
    ok("method DiagramPrintOut::printInfoBox {po dev} {}");
    ok("set cod [CODPrintOut new]; $cod diagram [Graph new {" + checkout + "}]");
    const std::string path = tree / "checkout.eps";
    EXPECT_EQ(ok("$printer printEncapsulated $cod Checkout {" + path + "} EPSI"), "");
    const std::string text = printedText(path);
    const auto first = text.find("id");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("id", first + 1), std::string::npos) << text;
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
    // The information box reads the device's size and the print-out's
    // objects with the print's own messages pending.
    ok("proc tgtkerror {message} {lappend ::background $message}");
    ok("method DiagramPrintOut::printInfoBox {po dev} {lappend ::widths [$dev width] [$po diagram] [$po configVersion] [$po systemVersion]}");
    ok("$po horNumPages 1; $po verNumPages 1");
    const bool gs = ghostscriptAvailable();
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
        EXPECT_EQ(ok("llength $::widths"), "4");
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
        if (gs) {
            const GhostscriptRun run = runGhostscript(path);
            EXPECT_TRUE(run.ok) << run.output;
        }
    }
    if (!gs)
        GTEST_SKIP() << "no Ghostscript: the files are not run through it";
}

// The drawing's part of an EPS: from its prolog's end, so that the date in
// its header does not count.
std::string drawnPart(const std::string& path) {
    const std::string text = readWholeFile(path);
    const std::size_t at = text.find("%%EndProlog");
    return at == std::string::npos ? text : text.substr(at);
}

TEST_F(PrintAtThePeer, ARealSettingThatIsNoFiniteNumberPrintsAsItsDefault) {
    const std::string orders = fixtureRepository::id("Corp/Proj/Main/1/Analysis/Billing/Orders").text().chars();
    // A printer and a print-out made now, which read the settings.
    const auto printFresh = [&](const std::string& path) {
        ok("catch {$po delete}; catch {$printer delete}");
        ok("set printer [Printer new]; set po [CADPrintOut new]; $po diagram [Graph new {" + orders + "}]");
        ok("$po horNumPages 1; $po verNumPages 1");
        EXPECT_EQ(ok("$printer printEncapsulated $po Orders {" + path + "} EPSI"), "");
        return drawnPart(path);
    };
    ok("method DiagramPrintOut::printInfoBox {po dev} {}");
    const std::string expected = printFresh(tree / "standard.eps");
    ASSERT_NE(expected.find(") DrawString"), std::string::npos);
    struct Case {
        const char* variable;
        const char* value;
    };
    const Case cases[] = {
        {K5_zoom, "nan"},      {K5_zoom, "-inf"},         {K5_zoom, "1e308"}, {K5_zoom, "-1e39"},
        {K5_ps_scale, "nan"},  {K5_ps_scale, "1e300"},    {K5_ps_page_w, "inf"},
        {K5_ps_page_h, "NaN"},
    };
    const bool gs = ghostscriptAvailable();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        const K5Var* before = configuration.find(c.variable);
        const std::string kept = before ? before->value.chars() : "";
        configuration.set(c.variable, c.value, K5_RW);
        const std::string path = tree / ("setting" + std::to_string(n++) + ".eps");
        const std::string drawn = printFresh(path);
        configuration.set(c.variable, kept.c_str(), K5_RW);
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(drawn.find("nan"), std::string::npos);
        EXPECT_EQ(drawn.find("inf"), std::string::npos);
        if (gs) {
            const GhostscriptRun run = runGhostscript(path);
            EXPECT_TRUE(run.ok) << run.output;
        }
    }
    if (!gs)
        GTEST_SKIP() << "no Ghostscript: the files are not run through it";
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

// The document a print draws on stays for all of its pages, whatever the
// info box asks of the printer.
TEST_F(PrintAtThePeer, TheInfoBoxCannotCloseOrReplaceTheDocumentItPrintsOn) {
    PrinterTableFixture printers;
    printers.writeOfficeTable();
    const std::string first = tree / "first.ps";
    const std::string second = tree / "second.ps";
    ok("set ::second {" + second + "}");
    ok("set ::eps {" + std::string(tree / "box.eps") + "}; set ::other [CADPrintOut new]");
    ok("$::other diagram $orders");
    // Another print on its document, or of the print-out whose layout it
    // draws, would put pages inside its pages.
    ok(R"(method DiagramPrintOut::printInfoBox {po dev} {
        if {$po ne $::other} {
            foreach call [list close [list openFile Other $::second] {openPrinter Other} \
                              [list print $::other] [list print $po] \
                              [list printEncapsulated $po Box $::eps EPSI]] {
                lappend ::codes [catch {$::printer {*}$call}] [lindex $::errorCode 1 0 1]
            }
        }
    })");
    ok("set ::codes {}; $po horNumPages 2; $po verNumPages 1");
    ok("$printer id Office; $printer openFile Orders {" + first + "}");
    EXPECT_EQ(ok("$printer print $po"), "");
    EXPECT_EQ(ok("$printer close"), "");
    const std::string refused = "1 260024 1 260024 1 260024 1 260024 1 260024 1 260025";
    EXPECT_EQ(ok("set ::codes"), refused + " " + refused);
    EXPECT_EQ(documentComment(readWholeFile(first), "%%Pages:"), "2");
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_FALSE(std::filesystem::exists(ok("set ::eps")));
    // Done printing, the printer is the script's again.
    EXPECT_EQ(ok("$printer openFile Other {" + second + "}; $printer print $po; $printer close"),
              "");
    EXPECT_EQ(documentComment(readWholeFile(second), "%%Pages:"), "2");
    ok("$::other delete");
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
            const std::string lines = std::string("\n").append(text->text.chars()).append("\n");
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

// A server answer that holds less than it says, for the diagram or for the
// class definition matrix one of its class boxes shows.
struct ShortAnswer {
    const char* name;
    std::string scenario;
    // The message that says what could not be read.
    int why = 120018;
};

void PrintTo(const ShortAnswer& c, std::ostream* out) {
    *out << c.name;
}

std::string shortResults(const char* interface, int op, const std::string& path) {
    return std::string(R"("matching": [{"interface": ")") + interface + R"(", "op": )" + std::to_string(op) +
           R"(, "path": ")" + path + R"(", "results_hex": "000000017fffffff"}])";
}

const std::string ordersPath = "Corp/Proj/Main/1/Analysis/Billing/Orders";
const std::string stockPath = "Corp/Proj/Main/1/Analysis/Billing/Stock";

const ShortAnswer shortAnswers[] = {
    {"DiagramCountPastTheBytes", shortResults("Graph", 4, ordersPath)},
    {"DiagramRecordEndsEarly", fixtureRepository::faults({fixtureRepository::fault(ordersPath, "cut_results")})},
    {"MatrixCountPastTheBytes", shortResults("Matrix", 2, stockPath)},
    {"MatrixRecordEndsEarly", fixtureRepository::faults({fixtureRepository::fault(stockPath, "cut_results")})},
    {"NodeAtNoFinitePlace", R"("repository": {"data": [[")" + ordersPath + R"(/nodes/N2", "y", -Infinity]]})", 112321},
    {"RowOfNoFiniteHeight", R"("repository": {"data": [[")" + stockPath + R"(/rows/R2", "height", NaN]]})", 112321},
};

class ShortLoadPrint : public PrintAtThePeer, public ::testing::WithParamInterface<ShortAnswer> {
protected:
    std::string peerScenario() const override { return GetParam().scenario; }
};

TEST_P(ShortLoadPrint, FailsWithTheLoadsMessagesAndLeavesEveryOldOutputAsItWas) {
    PrinterTableFixture printers;
    printers.writeOfficeTable();
    ok("$printer id Office");
    ok("method DiagramPrintOut::printInfoBox {po dev} {}");
    // Where the class boxes find their definitions.
    ok("$po configVersion [ConfigVersion new {" +
       std::string(fixtureRepository::id("Corp/Proj/Main/1").text().chars()) + "}]");
    ok("$po systemVersion [SystemVersion new {" +
       std::string(fixtureRepository::id("Corp/Proj/Main/1/Analysis/Billing").text().chars()) + "}]");
    // The script knows the diagram by its name where the server gives it,
    // else by its identifier.
    const bool named = eval("$orders text") == TCL_OK;
    const std::string shown = named ? "Orders" : fixtureRepository::id(ordersPath).text().chars();
    for (const char* format : {"NONE", "EPSI", "WMF", "EMF"}) {
        SCOPED_TRACE(format);
        const std::string path = tree.write(std::string("Orders.") + format, "old contents\n");
        const std::vector<int> got = fails("$printer printEncapsulated $po Orders {" + path + "} " + format);
        ASSERT_FALSE(got.empty());
        EXPECT_NE(std::find(got.begin(), got.end(), GetParam().why), got.end());
        EXPECT_NE(std::find(got.begin(), got.end(), 112149), got.end());
        // The diagram is named as the script knows it, its type included,
        // even where a reply was cut and the server is not asked again.
        ASSERT_EQ(got[0], 260048);
        EXPECT_EQ(errorTriples()[0][2],
                  shown + " (cad) could not be printed: what the diagram shows could not be read whole.");
        EXPECT_EQ(readWholeFile(path), "old contents\n");
        EXPECT_EQ(ok("$po scale 1"), "") << "nothing left to fail the next command";
    }
    EXPECT_TRUE(printers.spooled().empty());
    for (const auto& entry : std::filesystem::directory_iterator(tree.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("Orders.", 0), 0u) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Orders, ShortLoadPrint, ::testing::ValuesIn(shortAnswers),
                         [](const ::testing::TestParamInfo<ShortAnswer>& info) { return info.param.name; });

// A printer document of Orders and of a diagram whose reply the server cut:
// the cut one fails at its print and the document holds Orders' page, into
// a file over an old one and to a printer; a document of the cut one alone
// holds no page and is not written.
class CutDiagramDocument : public PrintAtThePeer {
protected:
    std::string peerScenario() const override {
        return fixtureRepository::faults({fixtureRepository::fault(paymentsPath, "cut_results")});
    }
    const std::string paymentsPath = "Corp/Proj/Main/1/Analysis/Billing/Payments";
};

TEST_F(CutDiagramDocument, KeepsThePagesThatPrinted) {
    PrinterTableFixture printers;
    printers.writeOfficeTable();
    ok("$printer id Office");
    ok("method DiagramPrintOut::printInfoBox {po dev} {}");
    // Upright, so that the texts read along lines.
    ok("$po horNumPages 1; $po verNumPages 1; $po landscape 0");
    ok("set cut [CODPrintOut new]; $cut diagram [Graph new {" +
       std::string(fixtureRepository::id(paymentsPath).text().chars()) + "}]");
    struct Case {
        const char* name;
        bool toFile;
        const char* printOuts;
        // 0: written with Orders' page.
        int closeMessage;
    } cases[] = {
        {"into a file", true, "$po $cut", 0},
        {"to the printer", false, "$cut $po", 0},
        {"into a file, nothing printed", true, "$cut", 260020},
        {"to the printer, nothing printed", false, "$cut", 260020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(printers.userSpool());
        std::filesystem::remove_all(tree / "out");
        tree.makeDirectory("out");
        const std::string path = tree.write("out/Report.ps", "old contents\n");
        ok(std::string("$printer ") + (c.toFile ? "openFile Report {" + path + "}" : "openPrinter Report"));
        ok("set ::failed {}; foreach p [list " + std::string(c.printOuts) +
           "] { if {[catch {$printer print $p}]} { lappend ::failed [lindex $::errorCode 1] } }");
        EXPECT_EQ(ok("llength $::failed"), "1") << ok("set ::failed");
        std::string written;
        if (c.closeMessage != 0) {
            EXPECT_EQ(fails("$printer close"), std::vector<int>{c.closeMessage});
            EXPECT_EQ(readWholeFile(path), "old contents\n");
            EXPECT_TRUE(printers.spooled().empty());
        } else {
            EXPECT_EQ(ok("$printer close"), "");
            const std::vector<std::string> spooled = printers.spooled();
            if (c.toFile) {
                EXPECT_TRUE(spooled.empty());
                written = path;
            } else {
                EXPECT_EQ(readWholeFile(path), "old contents\n");
                ASSERT_EQ(spooled.size(), 1u);
                written = printers.userSpool() + "/" + spooled[0];
            }
            const std::string document = readWholeFile(written);
            EXPECT_EQ(documentComment(document, "%%Title:"), "Report");
            EXPECT_EQ(documentComment(document, "%%Pages:"), "1");
            if (ghostscriptAvailable()) {
                EXPECT_NE(printedText(written).find("Customer"), std::string::npos) << "Orders' class box";
            }
        }
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tree / "out"))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Report.ps"});
    }
    ok("$cut delete");
}

// A node the server places finitely but absurdly far: no page can show the
// drawing, so every print of it is refused, naming the diagram, before it
// writes anything.
struct FarNode {
    const char* name;
    const char* field;
    double value;
    const char* shown;
};

void PrintTo(const FarNode& c, std::ostream* out) {
    *out << c.name;
}

class FarNodePrint : public PrintAtThePeer, public ::testing::WithParamInterface<FarNode> {
protected:
    std::string peerScenario() const override {
        std::ostringstream value;
        value << GetParam().value;
        return R"("repository": {"data": [[")" + ordersPath + R"(/nodes/N2", ")" + GetParam().field + R"(", )" +
               value.str() + "]]}";
    }
};

TEST_P(FarNodePrint, IsRefusedAndLeavesEveryOldOutputAsItWas) {
    PrinterTableFixture printers;
    printers.writeOfficeTable();
    ok("$printer id Office");
    ok("method DiagramPrintOut::printInfoBox {po dev} {}");
    for (const char* format : {"NONE", "EPSI", "WMF", "EMF"}) {
        SCOPED_TRACE(format);
        const std::string path = tree.write(std::string("Orders.") + format, "old contents\n");
        const std::vector<int> got = fails("$printer printEncapsulated $po Orders {" + path + "} " + format);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], 260049);
        // The diagram as the script knows it and the value the server sent.
        EXPECT_EQ(errorTriples()[0][2], std::string("The drawing of Orders (cad) reaches ") + GetParam().shown +
                                            ", farther than any page can show; it is not printed.");
        EXPECT_EQ(readWholeFile(path), "old contents\n");
        EXPECT_EQ(ok("$po scale 1"), "") << "nothing left to fail the next command";
    }
    EXPECT_TRUE(printers.spooled().empty());
    for (const auto& entry : std::filesystem::directory_iterator(tree.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("Orders.", 0), 0u) << entry.path();
}

const FarNode farNodes[] = {
    {"NearTheLargestFloat", "x", 3.4e38, "3.4e+38"},
    {"FarAboveTheOrigin", "y", -1e30, "-1e+30"},
};

INSTANTIATE_TEST_SUITE_P(Orders, FarNodePrint, ::testing::ValuesIn(farNodes),
                         [](const ::testing::TestParamInfo<FarNode>& info) { return info.param.name; });

} // namespace
