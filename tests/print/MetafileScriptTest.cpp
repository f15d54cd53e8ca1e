// Metafile prints from a script at the peer's fixture repository: the class
// diagram Orders, the sequence diagram Ordering and the empty class
// communication diagram Accounts as placeable WMF and as EMF, read by the two
// independent converters, every diagram of the fixture against the bytes of
// its reference, and a print-out without a diagram, which writes nothing.
#include "print/PrintClasses.h"

#include "foundation/ConfigurationNames.h"
#include "platform/Fonts.h"
#include "tests/support/ChosenFontEngine.h"
#include "tests/content/TestGraph.h"
#include "tests/print/MetafileChecks.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/repository/tcl/TclAtThePeer.h"

#include <filesystem>
#include <initializer_list>

using namespace metafile_reader;

namespace {

const std::string billing = "Corp/Proj/Main/1/Analysis/Billing";

class MetafileScripts : public TclAtThePeer {
protected:
    void SetUp() override {
        TclAtThePeer::SetUp();
        registerPrintClasses();
        useInstallation(ZIDIRID_SOURCE_DIR, false);
        configuration.set(K5_font, "Arial-normal-12-0", K5_RW);
        configuration.set(K5_font_bold, "Arial-bold-12-0", K5_RW);
        configuration.set(K5_font_annotation, "Arial-normal-10-1", K5_RW);
        start();
        ok("set pr [Printer new]");
    }
    void TearDown() override {
        clearGraphLinks();
        TclAtThePeer::TearDown();
    }
    // Prints the diagram into both formats, files named by its last name:
    // the result of each print.
    std::vector<std::string> printBoth(const std::string& printOutClass, const std::string& diagram) {
        ok("set po [" + printOutClass + " new]");
        ok("$po diagram " + wrapper("Graph", billing + "/" + diagram));
        const std::string name = std::filesystem::path(diagram).filename().string();
        return {ok("$pr printEncapsulated $po t {" + tree / (name + ".wmf") + "} WMF"),
                ok("$pr printEncapsulated $po t {" + tree / (name + ".emf") + "} EMF")};
    }

    // Both files of the diagram through their converters: each SVG holds
    // every one of `texts` and has the proportions of the EMF's frame.
    void expectConverted(const std::string& name, const Emf& emf, std::initializer_list<const char*> texts) {
        const double width = emf.frame.right - emf.frame.left;
        const double height = emf.frame.bottom - emf.frame.top;
        for (const std::string& file : {name + ".wmf", name + ".emf"}) {
            const ConverterRun run = convertToSvg(tree / file, tree / (file + ".svg"));
            EXPECT_EQ(run.status, 0) << file << run.output;
            for (const char* text : texts)
                EXPECT_TRUE(svgHasText(run.svg, text)) << file << " " << text;
            EXPECT_NEAR(svgAspect(run.svg), width / height, 0.05) << file;
        }
    }

    TestTree tree;
};

TEST_F(MetafileScripts, TheClassDiagramKeepsItsClassNamesAndProportions) {
    EXPECT_EQ(printBoth("CADPrintOut", "Orders"), (std::vector<std::string>{"", ""}));
    const Emf emf(readFile(tree / "Orders.emf"));
    expectWellFormed(emf);
    const Wmf wmf(readFile(tree / "Orders.wmf"));
    expectWellFormed(wmf, 22);
    ASSERT_TRUE(wmf.placeable);
    const double width = emf.frame.right - emf.frame.left;
    const double height = emf.frame.bottom - emf.frame.top;
    EXPECT_EQ(wmf.box[2], static_cast<int>(width * 0.39370078740157477));
    EXPECT_EQ(wmf.box[3], static_cast<int>(height * 0.39370078740157477));
    expectConverted("Orders", emf, {"Stock", "Customer"});
}

// The lifelines' wide pens and the objects' underlined names reach both
// files and both converters.
TEST_F(MetafileScripts, TheSequenceDiagramKeepsItsWidePensAndUnderlinedNames) {
    EXPECT_EQ(printBoth("ETDPrintOut", "states/Ordering"), (std::vector<std::string>{"", ""}));
    const Emf emf(readFile(tree / "Ordering.emf"));
    expectWellFormed(emf);
    const Wmf wmf(readFile(tree / "Ordering.wmf"));
    expectWellFormed(wmf, 22);
    int widestPen = 0;
    for (const EmfRecord& pen : emf.ofType(EMR_EXTCREATEPEN))
        widestPen = std::max(widestPen, emf.field(pen, 6));
    EXPECT_GT(widestPen, 1);
    bool underlined = false;
    for (const EmfRecord& font : emf.ofType(EMR_EXTCREATEFONTINDIRECTW))
        underlined = underlined || emf.bytes[font.offset + 33] != 0;
    EXPECT_TRUE(underlined);
    expectConverted("Ordering", emf, {"c:Customer", "a:Account", "order(n)"});
}

TEST_F(MetafileScripts, AnEmptyDiagramIsAnEmptyMetafileOneInchSquare) {
    EXPECT_EQ(printBoth("CCDPrintOut", "Accounts"), (std::vector<std::string>{"", ""}));
    const Wmf wmf(readFile(tree / "Accounts.wmf"));
    expectWellFormed(wmf, 22);
    EXPECT_EQ(std::vector<int16_t>(wmf.box, wmf.box + 4), (std::vector<int16_t>{0, 0, 999, 999}));
    EXPECT_EQ(wmf.checksum, 0x54F9);
    const Emf emf(readFile(tree / "Accounts.emf"));
    expectWellFormed(emf);
    EXPECT_EQ(emf.records.size(), 2u);
    EXPECT_EQ(emf.frame.right, 2540);
    EXPECT_EQ(emf.frame.bottom, 2540);
    for (const char* name : {"Accounts.wmf", "Accounts.emf"}) {
        const ConverterRun run = convertToSvg(tree / name, tree / (std::string(name) + ".svg"));
        EXPECT_EQ(run.status, 0) << name << run.output;
        EXPECT_NE(run.svg.find("<svg"), std::string::npos) << name;
    }
}

// Text of every font, pens, brushes, lines and shapes of every diagram type,
// measured with fixed metrics so that no installed font moves a byte.
TEST_F(MetafileScripts, EveryFixtureDiagramPrintsTheBytesOfItsReference) {
    platform::FixedFontEngine fixed;
    const ChosenFontEngine metrics(&fixed);
    const std::pair<const char*, const char*> diagrams[] = {
        {"CADPrintOut", "Orders"},          {"CCDPrintOut", "communication/Flow"},
        {"CODPrintOut", "states/Checkout"}, {"DFDPrintOut", "states/Payments"},
        {"ETDPrintOut", "states/Ordering"}, {"MGDPrintOut", "states/Messages"},
        {"STDPrintOut", "states/OrderStates"}, {"UCDPrintOut", "states/Shop"},
        {"CCDPrintOut", "Accounts"},
    };
    for (const auto& [printOut, diagram] : diagrams) {
        EXPECT_EQ(printBoth(printOut, diagram), (std::vector<std::string>{"", ""})) << diagram;
        const std::string name = std::filesystem::path(diagram).filename().string();
        for (const char* extension : {".emf", ".wmf"})
            expectReference(readFile(tree / (name + extension)), name + extension);
    }
}

TEST_F(MetafileScripts, APrintOutWithoutADiagramWritesNoFile) {
    tree.write("old.wmf", "old");
    ok("set po [CADPrintOut new]");
    for (const char* format : {"WMF", "EMF", "NONE", "EPSI"}) {
        for (const char* name : {"old.wmf", "new.emf"}) {
            fails("$pr printEncapsulated $po t {" + tree / name + "} " + format);
            const auto triples = errorTriples();
            ASSERT_FALSE(triples.empty());
            EXPECT_EQ(triples[0][1], "260004") << format << name;
        }
    }
    std::ifstream in(tree / "old.wmf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_FALSE(std::filesystem::exists(tree / "new.emf"));
}

} // namespace
