// The diagram print-out at the peer's fixture repository: prepare without a
// collection or a diagram, a load that fails (the device released, the
// collection on its own device again), a reload on every print, and the
// fonts read for the tool "ude".
#include "print/DiagramPrintOuts.h"
#include "print/MsPrinter.h"

#include "diagram/CompCollection.h"
#include "diagram/CODCompCollection.h"
#include "diagram/ETDCompCollection.h"
#include "diagram/STDCompCollection.h"
#include "repository/ConfigVersion.h"
#include "repository/SystemVersion.h"
#include "foundation/ConfigurationNames.h"
#include "graphics/PrintDevice.h"
#include "repository/Graph.h"
#include "tests/content/ContentAtThePeer.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/support/CreationDate.h"
#include "tests/support/RecordingDevice.h"

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <iterator>

namespace {

const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";

// The content model's own objects: a load without components.
class PlainCollection : public CompCollection {
public:
    // The collection is given the addresses of the print-out's own fonts, brushes and pens, not
    // copies. Each font is passed twice, for the normal and the focus role, so focus makes no
    // difference to the fonts here.
    explicit PlainCollection(DiagramPrintOut& po)
        : CompCollection(&po.normalFont, &po.normalFont, &po.boldFont, &po.boldFont, &po.annotationFont,
                         &po.annotationFont, &po.brush1, &po.brush2, &po.brush3, &po.solidPen, &po.dashedPen) {}
    FILabel* labelFromRecord(const CompLabel& record, int copy) override {
        return FIFileInfo::makeLabel(record, copy);
    }
    FILabel* createLabel(FIComponent*, LabelFact*) override { return nullptr; }
    FINode* nodeFromRecord(const Node& record, int copy) override { return FIGraph::makeNode(record, copy); }
    FIConnector* connectorFromRecord(const Connector& record, int copy) override {
        return FIGraph::makeConnector(record, copy);
    }
    FISegment* segmentFromRecord(const Segment& record, int copy) override {
        return FIGraph::makeSegment(record, copy);
    }
    // Nothing is laid out here; the call is only counted, which lets the tests tell whether a
    // prepare got as far as the layout.
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

class PlainPrintOut : public DiagramPrintOut {
public:
    // The collection is made in the body, once the base part with its fonts and pens exists,
    // because its constructor takes their addresses. Passing false leaves the print-out without
    // this collection, for the test of that refusal.
    explicit PlainPrintOut(bool withCollection = true) {
        if (withCollection)
            setCollection(new PlainCollection(*this));
    }
    // The cast holds only for a print-out built with its collection, which is the PlainCollection
    // made in the constructor.
    PlainCollection* plain() const { return static_cast<PlainCollection*>(collection); }
};

// Combines the recording of RecordingDevice with the PrintDevice interface that prepare is given.
// Beginning a document reports success and writes nothing.
class PrintingDevice : public RecordingDevice, public PrintDevice {
public:
    int beginDocument(const String&, std::FILE*, PreviewDevice*) override { return 0; }
    void endDocument(PreviewDevice*) override {}
};

// Binary mode keeps the bytes as they were written. A file that cannot be opened gives an empty
// string, so searches in it find nothing.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DiagramPrintOutTest : public ContentAtThePeer {
protected:
    // The base is set up first. The configuration is then given fixed values, so that page, scale
    // and font settings are the same wherever the tests run, and the installation is taken from
    // the source tree.
    void SetUp() override {
        ContentAtThePeer::SetUp();
        for (const char* name : {K5_ps_mode, K5_ps_auto_scale, K5_ps_scale, K5_ps_columns, K5_ps_rows,
                                 K5_print_box, K5_zoom, K5_ps_page_w, K5_ps_page_h})
            configuration.set(name, defaultValue(name), K5_RW);
        configuration.set(K5_font, "Courier-normal-12-0", K5_RW);
        configuration.set(K5_font_bold, "Helvetica-bold-12-0", K5_RW);
        configuration.set(K5_font_annotation, "Times-normal-10-0", K5_RW);
        useInstallation(ZIDIRID_SOURCE_DIR, false);
    }
    // The table of defaults ends at an entry whose name is null. A name it does not hold gives an
    // empty string rather than a null pointer.
    static const char* defaultValue(const char* name) {
        for (const K5Default* d = builtInDefaults; d->name; ++d)
            if (std::string(d->name) == name)
                return d->value;
        return "";
    }
    // Operation 4 of Graph is the diagram load, the same number the scripted refusal below
    // answers, so this counts how often the peer was asked for a diagram.
    size_t loads() const { return callsOf("Graph", 4).size(); }

    TestTree tree;
};

TEST_F(DiagramPrintOutTest, PrepareNeedsACollectionAndADiagram) {
    start();
    PrintingDevice device;
    // This print-out has a diagram but no collection, and the one further down a collection but no
    // diagram, so each refusal has a single cause: 260003 and 260004.
    PlainPrintOut without(false);
    without.graph = Graph(fixtureRepository::id(orders));
    EXPECT_EQ(without.prepare(device), -1);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].number, 260003);
    // Without this the count below would include the first refusal.
    currentExceptionHandler().clear();
    PlainPrintOut noDiagram;
    EXPECT_EQ(noDiagram.prepare(device), -1);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].number, 260004);
    // Both refusals come before any work: the peer was not asked and the device was not held, so
    // there is nothing to undo.
    EXPECT_EQ(loads(), 0u);
    EXPECT_EQ(device.holdCount, 0);
    currentExceptionHandler().clear();
    // Through the printer: no page is written.
    MsPrinter printer;
    const std::string path = tree / "none.eps";
    EXPECT_EQ(printer.printEncapsulated(noDiagram, "t", PathName(path.c_str()), MsPrinter::EPSI), -1);
    EXPECT_EQ(posted().back().number, 260004);
    // The page number still at 0 shows that the refusal stopped the printer before its first page.
    EXPECT_EQ(noDiagram.currentPageNo, 0);
}

TEST_F(DiagramPrintOutTest, AFailedLoadGivesTheDeviceBack) {
    // loadGraph of Orders answers -1 once, with a message.
    std::string results = R"(["int", -1])";
    // The scripted reply needs all its results even when it refuses: the -1 is followed by seven
    // empty reference lists.
    for (int i = 0; i < 7; ++i)
        results += R"(, ["refs", []])";
    // The answer is bound to Orders by its counter and given once. The second load of the same
    // diagram therefore reaches the ordinary reply, which the later part of the test relies on.
    start(R"("answers": [{"interface": "Graph", "op": 4, "once": true, "counter": )" +
          std::to_string(fixtureRepository::id(orders).counter) + R"(, "results": [)" + results +
          R"(], "messages": [[2, 120013, "refused"]]}])");
    PrintingDevice own, printing;
    // The hold taken here makes both kinds of mistake visible: after prepare the count must be 1
    // again, where a missing release would leave 2 and one too many 0.
    printing.hold();
    PlainPrintOut po;
    // The collection has a device of its own beforehand, so the test can see that a failed prepare
    // puts that one back and not null.
    po.collection->setDevice(&own);
    po.graph = Graph(fixtureRepository::id(orders));
    EXPECT_EQ(po.prepare(printing), -1);
    EXPECT_FALSE(posted().empty());
    EXPECT_EQ(printing.holdCount, 1);
    EXPECT_EQ(po.collection->device, &own);
    // No nodes and no refresh: the failure ends prepare before the layout, and the collection
    // stays empty.
    EXPECT_EQ(po.collection->nodes.count(), 0);
    EXPECT_EQ(po.plain()->refreshes, 0);
    currentExceptionHandler().clear();
    // Another print-out on the same device loads and lays out.
    PlainPrintOut other;
    other.graph = po.graph;
    EXPECT_EQ(other.prepare(printing), 0);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(printing.holdCount, 1);
    EXPECT_EQ(other.collection->device, nullptr);
    EXPECT_EQ(other.plain()->refreshes, 1);
    // A relayout refreshes once more without another prepare, taking the count from 1 to 2.
    other.relayout();
    EXPECT_EQ(other.plain()->refreshes, 2);
}

TEST_F(DiagramPrintOutTest, EveryPrintLoadsTheDiagramAgain) {
    start();
    PlainPrintOut po;
    po.graph = Graph(fixtureRepository::id(orders));
    MsPrinter printer;
    // The same print-out is printed twice. Two loads show that the second print did not reuse the
    // first one's components, and equal texts show that nothing was left over or drawn twice.
    std::string texts[2];
    for (int i = 0; i < 2; ++i) {
        const std::string path = tree / ("print" + std::to_string(i) + ".eps");
        ASSERT_EQ(printer.printEncapsulated(po, "t", PathName(path.c_str()), MsPrinter::EPSI), 0);
        // The date is taken out before the comparison, as two prints need not fall in the same
        // second.
        texts[i] = undated(contents(path));
    }
    EXPECT_EQ(loads(), 2u);
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_TRUE(posted().empty());
}

TEST_F(DiagramPrintOutTest, TheFontsAreThoseOfTheToolUde) {
    // The tool's own font must be set before the print-out is made, because the fonts are read on
    // construction. Only the normal font has a value for ude; bold and annotation fall back to the
    // general ones from SetUp.
    configuration.set("K5_font__ude", "Arial-normal-15-0", K5_RW);
    PlainPrintOut po;
    EXPECT_EQ(std::string(po.normalFont.font.text().chars()), "Arial-normal-15-0");
    EXPECT_EQ(std::string(po.boldFont.font.text().chars()), "Helvetica-bold-12-0");
    EXPECT_EQ(std::string(po.annotationFont.font.text().chars()), "Times-normal-10-0");
    EXPECT_TRUE(po.normalFont.foreground == Color(0, 0, 0));
    EXPECT_TRUE(po.normalFont.background == Color(255, 255, 255));
    EXPECT_EQ(po.dashedPen.style, 1);
    EXPECT_TRUE(po.brush2.color == Color(255, 255, 255));

    CODPrintOut cod;
    // The underlined font is the normal font with its last part turned from 0 to 1, so it follows
    // the ude setting too.
    EXPECT_EQ(std::string(cod.underlinedFont.font.text().chars()), "Arial-normal-15-1");
    EXPECT_EQ(std::string(cod.normalFont.font.text().chars()), "Arial-normal-15-0");
    // Setting a font renews both: the normal one becomes Times-bold-9-0, the underlined one
    // Times-bold-9-1, and the colours go along with them.
    cod.setFont(FontColor(FontSpec("Times", 1, 9, 0), Color(1, 2, 3), Color(4, 5, 6)));
    EXPECT_EQ(std::string(cod.underlinedFont.font.text().chars()), "Times-bold-9-1");
    EXPECT_TRUE(cod.underlinedFont.foreground == Color(1, 2, 3));
    EXPECT_EQ(std::string(cod.normalFont.font.text().chars()), "Times-bold-9-0");
    ETDPrintOut etd;
    EXPECT_EQ(etd.widePen.width, 3);
    EXPECT_EQ(etd.mediumPen.width, 2);
    EXPECT_EQ(std::string(etd.underlinedFont.font.text().chars()), "Arial-normal-15-1");
    STDPrintOut std;
    EXPECT_EQ(std.widePen.width, 3);
}

// Each print-out prints a fixture diagram of its type.
TEST_F(DiagramPrintOutTest, EachTypePrintsItsDiagram) {
    start();
    const std::string billing = "Corp/Proj/Main/1/Analysis/Billing/";
    struct Case {
        const char* what;
        // Each case brings a function and not an object, so a print-out is built only when its
        // turn comes and starts afresh.
        std::function<DiagramPrintOut*()> make;
        std::string diagram;
        // A text the print must draw, or null where the case checks none.
        const char* name;
    };
    const Case cases[] = {
        {"class diagram", [] { return new CADPrintOut; }, billing + "Orders", "Customer"},
        {"class communication", [] { return new CCDPrintOut; }, billing + "communication/Flow", nullptr},
        {"collaboration", [] { return new CODPrintOut; }, billing + "states/Checkout", "Clerk"},
        {"data flow", [] { return new DFDPrintOut; }, billing + "states/Payments", "Ledger"},
        {"sequence", [] { return new ETDPrintOut; }, billing + "states/Ordering", nullptr},
        {"message generalization", [] { return new MGDPrintOut; }, billing + "states/Messages", "Ping"},
        {"state transition", [] { return new STDPrintOut; }, billing + "states/OrderStates", nullptr},
        {"use case", [] { return new UCDPrintOut; }, billing + "states/Shop", "Client"},
    };
    // Asked once before the loop. The other checks do not depend on Ghostscript and run either
    // way.
    const bool gs = ghostscriptAvailable();
    MsPrinter printer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages of an earlier type would otherwise make the check for an empty list fail for
        // this one.
        currentExceptionHandler().clear();
        std::unique_ptr<DiagramPrintOut> po(c.make());
        po->graph = Graph(fixtureRepository::id(c.diagram));
        // Every case writes to the same path, so the file has to be read before the next print
        // replaces it.
        const std::string path = tree / "print.eps";
        ASSERT_EQ(printer.printEncapsulated(*po, "t", PathName(path.c_str()), MsPrinter::EPSI), 0);
        EXPECT_TRUE(posted().empty());
        const std::string text = contents(path);
        // The newlines around the comments make sure that they stand on lines of their own, where
        // a PostScript reader expects them.
        EXPECT_NE(text.find("\n%%Pages: 1\n"), std::string::npos);
        EXPECT_NE(text.find("\n%%Trailer\n%%EOF\n"), std::string::npos);
        EXPECT_GT(po->collection->componentCount(), 0);
        if (c.name) {
            EXPECT_NE(text.find(std::string(" (") + c.name + ") DrawString"), std::string::npos);
        }
        if (gs) {
            const GhostscriptRun run = runGhostscript(path);
            EXPECT_TRUE(run.ok) << run.output;
        }
    }
    // The skip stands after the loop, so a run without Ghostscript has still made all the other
    // checks before it is marked as skipped.
    if (!gs)
        GTEST_SKIP() << "Ghostscript is not installed: the files are not run through it";
}

TEST_F(DiagramPrintOutTest, TheExtraAttributesFollowTheCommonOnes) {
    // The variable is named std, yet std::string still works beside it: a name before :: is looked
    // up only among namespaces, types and templates.
    STDPrintOut std;
    auto* collection = static_cast<STDCompCollection*>(std.collection);
    // Addresses are compared, not values: the collection must draw with the print-out's own
    // attributes, so that a later change to them reaches it. Two attributes of the same type
    // passed in the wrong order would also show here.
    EXPECT_EQ(collection->normalFont, &std.normalFont);
    EXPECT_EQ(collection->normalFocusFont, &std.normalFont);
    EXPECT_EQ(collection->boldFocusFont, &std.boldFont);
    EXPECT_EQ(collection->annotationFocusFont, &std.annotationFont);
    EXPECT_EQ(collection->fillBrush, &std.brush1);
    EXPECT_EQ(collection->hollowBrush, &std.brush2);
    EXPECT_EQ(collection->handleBrush, &std.brush3);
    EXPECT_EQ(collection->solidPen, &std.solidPen);
    EXPECT_EQ(collection->dashedPen, &std.dashedPen);
    // The extra pen comes after the eleven common attributes, and the print-out's wide pen must
    // land in heavyPen.
    EXPECT_EQ(collection->heavyPen, &std.widePen);
    // The cast converts to the GrPicture part of the collection, whose address may differ from
    // that of the whole object.
    EXPECT_EQ(std.picture, static_cast<GrPicture*>(collection));
    ETDPrintOut etd;
    auto* sequence = static_cast<ETDCompCollection*>(etd.collection);
    EXPECT_EQ(sequence->dashedPen, &etd.dashedPen);
    EXPECT_EQ(sequence->objectNameFont, &etd.underlinedFont);
    EXPECT_EQ(sequence->objectNameFocusFont, &etd.underlinedFont);
    // The sequence diagram takes two further pens of the same type, so swapping them would
    // compile; only these checks tell the wide one from the medium one.
    EXPECT_EQ(sequence->lifelinePen, &etd.widePen);
    EXPECT_EQ(sequence->terminationPen, &etd.mediumPen);
    // Set only now, as the two print-outs above compare addresses and do not depend on it. The
    // collaboration print-out made next reads it.
    configuration.set("K5_font__ude", "Arial-normal-15-0", K5_RW);
    CODPrintOut cod;
    auto* collaboration = static_cast<CODCompCollection*>(cod.collection);
    EXPECT_EQ(collaboration->instanceNameFont, &cod.underlinedFont);
    EXPECT_EQ(collaboration->instanceNameFocusFont, &cod.underlinedFont);
    EXPECT_EQ(std::string(collaboration->instanceNameFont->font.text().chars()), "Arial-normal-15-1");
}

// With both versions the class symbols show their class definitions.
TEST_F(DiagramPrintOutTest, TheClassDiagramShowsItsClassDefinitions) {
    start(R"("repository": {"variants": ["stock classes"]})");
    MsPrinter printer;
    std::string texts[2];
    // The first pass prints without versions and must not show the attribute, which proves that in
    // the second pass it comes from the class definition and not from the diagram itself.
    for (int withVersions = 0; withVersions < 2; ++withVersions) {
        CADPrintOut po;
        po.graph = Graph(fixtureRepository::id(orders));
        if (withVersions) {
            po.setConfigVersion(ConfigVersion(fixtureRepository::id("Corp/Proj/Main/1")));
            po.setSystemVersion(SystemVersion(fixtureRepository::id("Corp/Proj/Main/1/Analysis/Billing")));
        }
        const std::string path = tree / "orders.eps";
        ASSERT_EQ(printer.printEncapsulated(po, "t", PathName(path.c_str()), MsPrinter::EPSI), 0);
        // Read at once, since the second pass writes to the same file.
        texts[withVersions] = contents(path);
    }
    EXPECT_EQ(texts[0].find("(name : String) DrawString"), std::string::npos);
    EXPECT_NE(texts[1].find("(name : String) DrawString"), std::string::npos);
}


// What the print of Orders asks the peer once both versions are set: the
// diagram once, the look-up of its class definition for each unfolded class
// whose name refers to a class (two) and the matrix of the one that has a
// definition (Stock) once; nothing else, no image among them.
TEST_F(DiagramPrintOutTest, EachUnfoldedClassLooksUpItsDefinitionOnce) {
    start(R"("repository": {"variants": ["stock classes"]})");
    MsPrinter printer;
    CADPrintOut po;
    po.graph = Graph(fixtureRepository::id(orders));
    po.setConfigVersion(ConfigVersion(fixtureRepository::id("Corp/Proj/Main/1")));
    po.setSystemVersion(SystemVersion(fixtureRepository::id("Corp/Proj/Main/1/Analysis/Billing")));
    // Calls up to this point, such as those made while starting, are not part of the print and are
    // left out of the count.
    const size_t before = repositoryCalls().size();
    ASSERT_EQ(printer.printEncapsulated(po, "t", PathName((tree / "orders.eps").c_str()), MsPrinter::EPSI), 0);
    std::map<std::string, int> asked;
    const auto calls = repositoryCalls();
    // Each call becomes a key of interface, operation and target, such as SystemVersion 15
    // followed by the path of Billing, and equal calls add up under it.
    for (size_t i = before; i < calls.size(); ++i)
        ++asked[calls[i].text("interface") + " " + std::to_string(calls[i].number("op")) + " " +
                calls[i].text("target_path")];
    const std::string billing = "Corp/Proj/Main/1/Analysis/Billing";
    // Comparing the whole map also catches calls nobody expected: one further key or a higher
    // count fails the test. Two look-ups go to Billing, but only Stock has a matrix to load.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"Graph 4 " + orders, 1},
                                                 {"SystemVersion 15 " + billing, 2},
                                                 {"Matrix 2 " + billing + "/Stock", 1}}));
}

} // namespace
