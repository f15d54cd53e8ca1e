// The class diagram Orders of the peer's fixture in the class diagram
// collection: one request loads it, every record becomes the component of
// its type, and the layout reads the class definition of each unfolded
// class that has a name, from the diagram's system version or, through the
// declaration in the phase version, from the system that owns the class.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/FILabel.h"
#include "foundation/MessageMark.h"
#include "diagram/AssocConnector.h"
#include "diagram/ClassDiagramCollection.h"
#include "diagram/ClassSymbol.h"
#include "diagram/EdNonosNode.h"
#include "diagram/EditorSegment.h"
#include "diagram/LinkAttrBox.h"
#include "diagram/NoteSymbol.h"
#include "diagram/RakeNode.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrLoop.h"
#include "content/FIConnectedNode.h"
#include "content/FIRow.h"
#include "content/FileChange.h"
#include "content/ItemChange.h"
#include "diagram/SyntaxLabels.h"
#include "repository/ConfigVersion.h"
#include "repository/Graph.h"
#include "repository/Item.h"
#include "repository/Matrix.h"
#include "repository/PhaseVersion.h"
#include "repository/SystemVersion.h"
#include "tests/content/TestGraph.h"
#include "tests/diagram/DiagramBuilder.h"
#include "tests/diagram/TestCollection.h"
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/support/RecordingDevice.h"

namespace {

// The three paths nest, and object ids are made from such paths, so an expected call can be
// written as interface, operation and path.
const std::string phase = "Corp/Proj/Main/1/Analysis";
const std::string billing = phase + "/Billing";
const std::string orders = billing + "/Orders";

class ClassDiagramAtThePeer : public FixtureRepositoryPeer {
protected:
    // The base comes first, then the type facts: the general ones of the diagram tests and those
    // of the class definition matrix that the layout reads.
    void SetUp() override {
        FixtureRepositoryPeer::SetUp();
        diagramBuilder::registerTestFacts();
        registerCdmFacts();
    }
    void TearDown() override {
        clearGraphLinks();
        FixtureRepositoryPeer::TearDown();
    }
    // Looks a component up by the id of its path below Orders and gives its editor side, or null
    // if the list has no such id. Callers test the result before they use it.
    template <class T> static EditorComponent* at(const CVList<T>& list, const std::string& path) {
        const OBID id = fixtureRepository::id(orders + "/" + path);
        for (int i = 0; i < list.count(); ++i)
            if (list[i]->id == id)
                return EditorComponent::of(list[i]);
        return nullptr;
    }
    // "interface op path" of each call after the first `from`.
    std::vector<std::string> callsFrom(size_t from) const {
        // The argument is a count of calls taken earlier. With 0 the list starts at the first call
        // of the test; with 1 it leaves out the one request that loaded the diagram.
        std::vector<std::string> out;
        const auto calls = repositoryCalls();
        for (size_t i = from; i < calls.size(); ++i)
            out.push_back(calls[i].text("interface") + " " + calls[i].text("op") + " " + calls[i].text("target_path"));
        return out;
    }
    // A class diagram collection on the recording device, placed in Billing
    // of Main 1.
    std::unique_ptr<CADCompCollection> collection() {
        // The collection gets the addresses of the fixture's fonts, brushes and pens. That is why
        // the layout tests can compare a brush or pen by pointer, and why the attributes must
        // outlive the collection.
        auto made = std::make_unique<CADCompCollection>(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font,
                                                        &a.fill, &a.hollow, &a.handle, &a.solid, &a.dashed);
        made->setDevice(&device);
        // The place is given as proxies made from ids, which sends nothing: the first call
        // recorded after a load is the load of the graph itself.
        made->phaseVersion = PhaseVersion(ORB_object(fixtureRepository::id(phase)));
        made->setConfigVersion(ConfigVersion(ORB_object(fixtureRepository::id("Corp/Proj/Main/1"))));
        made->setSystemVersion(SystemVersion(ORB_object(fixtureRepository::id(billing))));
        return made;
    }
    // The look is set before the collection is made and laid out, so that the symbols are built
    // for it.
    std::unique_ptr<CADCompCollection> laidOut(const char* look) {
        configuration.set("K5_diagram_look", look, K5_RW);
        start();
        auto made = collection();
        // A check that returns at once is not possible in a function with a result, so a failed
        // load is recorded and the test goes on.
        EXPECT_EQ(made->load(Graph(fixtureRepository::id(orders))), 0);
        made->layoutAll();
        return made;
    }
    // Orders opened for editing in the "UML" look and laid out.
    std::unique_ptr<CADCompCollection> editing(const std::string& scenario = "") {
        // Unlike laidOut this opens the graph with edit, which the tests need that change labels
        // or save. The scenario is handed to the peer when it starts.
        configuration.set("K5_diagram_look", "UML", K5_RW);
        start(scenario);
        auto made = collection();
        EXPECT_EQ(made->edit(Graph(fixtureRepository::id(orders))), 0);
        made->layoutAll();
        return made;
    }
    static std::string shown(FILabel* label) {
        EditorLabel* text = EditorComponent::drawable(label);
        return text ? text->text.chars() : "<none>";
    }
    // The attributes and the recording device are members of the fixture, so they outlive the
    // collections that the tests hold as locals.
    DrawingAttributes a;
    RecordingDevice device;
};

// A class definition matrix that counts what the dictionary asks of it and
// lends itself without asking the server.
class CountingEditor : public ClassDefMatrix {
public:
    // Taking over the given matrix is what a real edit leaves behind as well, so the dictionary
    // can go on with the loan, while no call reaches the peer.
    int edit(const Matrix& given) override {
        ++edits;
        matrix = given;
        return refuseEdit;
    }
    // The comma counts the call first and then gives the result: 0 means success, like the other
    // calls here.
    int save() override { return ++saves, refuseSave; }
    int quit() override { return ++quits, 0; }
    // Counted and then passed on, so that the rows are really released.
    void unload() override {
        ++unloads;
        ClassDefMatrix::unload();
    }
    int edits = 0, saves = 0, quits = 0, unloads = 0, refuseEdit = 0, refuseSave = 0;
};

// Loading and reading are separate steps: the load is one call for the whole diagram, and class
// definitions are first asked for by the layout. The call list is compared in full, so an extra
// request fails the test as surely as a missing one.
TEST_F(ClassDiagramAtThePeer, OrdersLoadsIntoItsComponentsAndReadsEachClassDefinitionOnce) {
    start();
    CADCompCollection collection(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill, &a.hollow, &a.handle,
                                 &a.solid, &a.dashed);
    collection.setDevice(&device);
    collection.phaseVersion = PhaseVersion(ORB_object(fixtureRepository::id(phase)));
    collection.setConfigVersion(ConfigVersion(ORB_object(fixtureRepository::id("Corp/Proj/Main/1"))));
    collection.setSystemVersion(SystemVersion(ORB_object(fixtureRepository::id(billing))));
    ASSERT_EQ(collection.load(Graph(fixtureRepository::id(orders))), 0);
    ASSERT_EQ(callsFrom(0), std::vector<std::string>{"Graph 4 " + orders});
    EXPECT_TRUE(posted().empty());

    struct Kind {
        const char* path;
        bool (*is)(EditorComponent*);
    };
    // The null pointer passed in carries nothing but its type. The plus sign turns the inner
    // lambda, which captures nothing, into a plain function pointer that fits the table.
    auto kind = [](auto* probe) {
        using T = std::remove_pointer_t<decltype(probe)>;
        return +[](EditorComponent* c) { return rttiCast<T>(c) != nullptr; };
    };
    for (const Kind& k : {
             Kind{"nodes/N1", kind((ClassSymbol*)nullptr)},
             Kind{"nodes/N3", kind((ClassSymbol*)nullptr)},
             Kind{"nodes/N5", kind((RakeNode*)nullptr)},
             Kind{"nodes/N6", kind((NoteSymbol*)nullptr)},
             Kind{"nodes/N7", kind((LinkAttrBox*)nullptr)},
         }) {
        EditorComponent* c = at(collection.nodes, k.path);
        EXPECT_TRUE(c && k.is(c)) << k.path;
    }
    EXPECT_TRUE(rttiCast<AssocConnector>(at(collection.connectors, "connectors/C1")));
    EXPECT_TRUE(rttiCast<AssocConnector>(at(collection.connectors, "connectors/C2")));
    EXPECT_TRUE(rttiCast<RakeConnector>(at(collection.connectors, "connectors/C3")));
    EXPECT_TRUE(rttiCast<EdPropagation>(at(collection.connectedNodes, "connectedNodes/CN2")));
    // The two connected nodes end up as different classes, so the component is chosen by the type
    // of the record and not by the list it is in.
    EXPECT_TRUE(rttiCast<ReuseNono>(at(collection.connectedNodes, "connectedNodes/CN1")));

    // The nodes in list order: Invoice is folded and Order names no item,
    // so neither asks; Customer is found through its declaration.
    collection.layoutAll();
    // The first four calls are for Customer: Billing does not have it, the phase version's
    // declaration leads to Parties, and there it is found and read. The last two are for Stock,
    // which Billing has itself, so the phase version is not asked.
    const std::vector<std::string> reads{
        "SystemVersion 15 " + billing,          "ItemFinder 2 " + phase,
        "SystemVersion 15 " + phase + "/Parties", "Matrix 2 " + phase + "/Parties/Customer",
        "SystemVersion 15 " + billing,          "Matrix 2 " + billing + "/Stock",
    };
    // Starts at 1 to leave out the load of the graph, which was checked above.
    EXPECT_EQ(callsFrom(1), reads);
    EXPECT_TRUE(posted().empty());
    auto* customer = rttiCast<ClassSymbol>(at(collection.nodes, "nodes/N2"));
    auto* stock = rttiCast<ClassSymbol>(at(collection.nodes, "nodes/N1"));
    ASSERT_TRUE(customer && stock && customer->attributesLabel && stock->attributesLabel);
    EXPECT_STREQ(customer->attributesLabel->text.chars(), "id : int\n");
    EXPECT_STREQ(customer->methodsLabel->text.chars(), "");
    // The rows of Stock, not the texts of the diagram's label records.
    EXPECT_STREQ(stock->attributesLabel->text.chars(), "Orders");
    auto* invoice = rttiCast<ClassSymbol>(at(collection.nodes, "nodes/N4"));
    ASSERT_TRUE(invoice);
    // Folded in the stored diagram, which is why Invoice does not appear among the reads.
    EXPECT_EQ(invoice->folded, 1);
    // A second layout, a fold and an unfold read nothing again.
    collection.layoutAll();
    stock->setFoldState(1);
    // Folding hides the compartments but keeps their texts, so the unfolding below has nothing to
    // fetch.
    EXPECT_EQ(stock->compartments[1]->visible, 0);
    stock->setFoldState(0);
    EXPECT_STREQ(stock->attributesLabel->text.chars(), "Orders");
    // The list must be the same six calls as before: two more layouts, or a fold and its undoing,
    // add none.
    EXPECT_EQ(callsFrom(1), reads);
}

TEST_F(ClassDiagramAtThePeer, TheDictionaryLendsEachClassDefinitionOnce) {
    start();
    struct Case {
        // Each case gets a collection of its own and a list for what was printed, which is checked
        // after the collection is gone.
        const char* name;
        std::function<void(DiagramCollection&, std::vector<std::string>&)> run;
    };
    const std::string stock = billing + "/Stock";
    // The state of an entry reads 2 while it is lent and 3 once it is given back. Both cases use
    // one class, Stock, so the two editors compete for the same entry.
    for (const Case& c : std::vector<Case>{
             {"a second acquire while lent is refused",
              [&](DiagramCollection& d, std::vector<std::string>& out) {
                  CountingEditor first, second;
                  // Lending prints a line that names the class. It is captured to be checked and
                  // to keep it out of the test's own output.
                  testing::internal::CaptureStdout();
                  DiagramInfo* lent = d.acquire(&first, "Stock");
                  out.push_back(testing::internal::GetCapturedStdout());
                  ASSERT_TRUE(lent);
                  EXPECT_EQ(lent->state, 2);
                  EXPECT_EQ(first.edits, 1);
                  // The refusal comes before the second editor is asked to edit anything: its
                  // count stays 0, the result is null and one message names the class.
                  EXPECT_EQ(d.acquire(&second, "Stock"), nullptr);
                  ASSERT_EQ(handler.count(), 1);
                  EXPECT_EQ(handler[0]->number(), 251009);
                  EXPECT_NE(std::string(handler[0]->text().chars()).find("Stock"), std::string::npos);
                  EXPECT_EQ(second.edits, 0);
                  // The editors are locals of this case while the collection lives on, and an
                  // entry points to its editor. The loan must end before they go.
                  lent->giveBack();
              }},
             {"given back, the entry is lent again",
              [&](DiagramCollection& d, std::vector<std::string>& out) {
                  CountingEditor first, second;
                  testing::internal::CaptureStdout();
                  DiagramInfo* lent = d.acquire(&first, "Stock");
                  ASSERT_TRUE(lent);
                  lent->giveBack();
                  EXPECT_EQ(lent->state, 3);
                  // Giving back unloads the editor, once, but leaves the entry in the dictionary.
                  EXPECT_EQ(first.unloads, 1);
                  // The same entry comes back, now with the second editor; the returned pointer is
                  // compared to show that no new entry was made.
                  EXPECT_EQ(d.acquire(&second, "Stock"), lent);
                  out.push_back(testing::internal::GetCapturedStdout());
                  EXPECT_EQ(lent->state, 2);
                  EXPECT_EQ(lent->editor, &second);
                  EXPECT_TRUE(posted().empty());
                  lent->giveBack();
              }},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> printed;
        {
            auto d = collection();
            c.run(*d, printed);
        }
        for (const std::string& p : printed)
            EXPECT_NE(p.find("Stock (cdm)"), std::string::npos) << p;
        // The refusal left a message on the handler, which must not reach the next case.
        handler.clear();
    }
}

TEST_F(ClassDiagramAtThePeer, AFileCreatedForAnUnfinishedLoanGoesWithTheDictionary) {
    start();
    // Declared outside the block because the collection still unloads the editor while it is
    // destroyed, and the counts are read after that.
    CountingEditor editor;
    {
        auto d = collection();
        testing::internal::CaptureStdout();
        // Invoice has no definition in Billing, so one look-up is followed by a second request to
        // the same system version. The loan stays at state 0, unlike the 2 of a definition that
        // was there before.
        DiagramInfo* lent = d->acquire(&editor, "Invoice");
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(lent);
        EXPECT_EQ(lent->state, 0);
        EXPECT_NE(printed.find("Invoice (cdm)"), std::string::npos) << printed;
        const auto made = callsFrom(0);
        ASSERT_GE(made.size(), 2u);
        EXPECT_EQ(made[0], "SystemVersion 15 " + billing);
        EXPECT_EQ(made[1], "SystemVersion 21 " + billing);
    }
    // The first two calls were checked above. The last one is sent by the destruction of the
    // collection, with the loan still not given back, and goes to Billing too.
    const auto calls = callsFrom(2);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "SystemVersion 27 " + billing);
    EXPECT_EQ(editor.unloads, 1);
}

// A class without a definition is no error: the read answers 0 and the editor is unloaded, so it
// cannot go on showing rows of an earlier class.
TEST_F(ClassDiagramAtThePeer, ReadsOfClassesWithoutDefinitionOrWithoutAPlace) {
    start();
    {
        // Neither Billing nor the phase version knows the class.
        auto d = collection();
        CountingEditor editor;
        editor.matrix = Matrix(ORB_object(fixtureRepository::id(billing + "/Stock")));
        EXPECT_EQ(d->load(&editor, "Nothing"), 0);
        EXPECT_EQ(editor.unloads, 1);
        // Billing is asked first and the phase version second; when both have nothing the search
        // ends.
        EXPECT_EQ(callsFrom(0),
                  (std::vector<std::string>{"SystemVersion 15 " + billing, "ItemFinder 2 " + phase}));
    }
    // The first round takes away the configuration version and the second the system version.
    // Missing either one is enough to stop a read or a loan.
    for (int which = 0; which < 2; ++which) {
        auto d = collection();
        if (which == 0)
            d->setConfigVersion(ConfigVersion());
        else
            d->setSystemVersion(SystemVersion());
        CountingEditor editor;
        const size_t before = repositoryCalls().size();
        // Without a place the read still answers 0, but a loan gives null. Neither sends a call,
        // and the editor is not asked to edit.
        EXPECT_EQ(d->load(&editor, "Stock"), 0);
        EXPECT_EQ(d->acquire(&editor, "Stock"), nullptr);
        EXPECT_EQ(repositoryCalls().size(), before) << which;
        EXPECT_EQ(editor.edits, 0);
    }
}

// A look-up that cannot be read is no "there is none": the read fails with
// the broker's message, leaves the editor as it was and asks nothing further.
TEST_F(ClassDiagramAtThePeer, AReadWhoseLookUpFailsAsksNoFurther) {
    // The peer spoils just the replies that match interface, operation, path and name. Customer's
    // look-up in Billing is therefore answered normally, and the one in the phase version is the
    // first that fails.
    start(R"("matching": [{"interface": "SystemVersion", "op": 15, "path": ")" + billing +
          R"(", "name": "Stock", "length_lie": 8}, {"interface": "ItemFinder", "op": 2, "path": ")" + phase +
          R"(", "name": "Customer", "length_lie": 8}])");
    struct Case {
        const char* className;
        std::vector<std::string> calls;
    };
    // The calls stop at the look-up that failed: for Stock the phase version is not tried,
    // although it would be next if Billing had answered that it has none.
    const Case cases[] = {
        // Stock's in Billing.
        {"Stock", {"SystemVersion 15 " + billing}},
        // Customer's: Billing has none, the phase version's cannot be read.
        {"Customer", {"SystemVersion 15 " + billing, "ItemFinder 2 " + phase}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        auto d = collection();
        CountingEditor editor;
        editor.matrix = Matrix(ORB_object(fixtureRepository::id(billing + "/Stock")));
        const size_t before = repositoryCalls().size();
        currentExceptionHandler().clear();
        // The mark is set after the clearing and before the read, so a message that it reports
        // must come from this read.
        const MessageMark loading;
        // The result is -1 here and 0 for a class without definition; a caller can tell a failed
        // look-up from an empty one, and the editor keeps what it held.
        EXPECT_EQ(d->load(&editor, c.className), -1);
        EXPECT_EQ(editor.unloads, 0);
        EXPECT_EQ(callsFrom(before), c.calls);
        EXPECT_TRUE(loading.postedSince(120036));
        currentExceptionHandler().clear();
    }
}

TEST_F(ClassDiagramAtThePeer, TheUmlLayoutOfOrders) {
    auto c = laidOut("UML");
    auto* rake = rttiCast<RakeNode>(at(c->nodes, "nodes/N5"));
    ASSERT_TRUE(rake);
    // Created 0 wide: the bar is the span where its lines meet it.
    EXPECT_EQ(rake->shape->rectangle.x(), 340.0f);
    // In this look the bar has no width of its own, so its position is given by the lines that
    // meet it.
    EXPECT_EQ(rake->shape->rectangle.width, 0.0f);
    auto* toRake = rttiCast<RakeConnector>(at(c->connectors, "connectors/C3"));
    auto* fromRake = rttiCast<RakeConnector>(at(c->connectors, "connectors/C4"));
    ASSERT_TRUE(toRake && fromRake);
    // The last two points of the line to the rake share their x, and so do the first two of the
    // line from it: both meet the bar at a right angle.
    const int n = toRake->line->points.count();
    EXPECT_EQ(toRake->line->points[n - 1]->x, toRake->line->points[n - 2]->x);
    EXPECT_EQ(fromRake->line->points[0]->x, fromRake->line->points[1]->x);
    // The triangle sits at the start of the line, away from the rake, since this line ends at the
    // rake. It is hollow, and the other line has no symbol at either end.
    EXPECT_TRUE(dynamic_cast<GrTriangle*>(toRake->line->startSymbol));
    EXPECT_EQ(toRake->line->startSymbol->brush, &a.hollow);
    EXPECT_EQ(toRake->line->endSymbol, nullptr);
    EXPECT_EQ(fromRake->line->startSymbol, nullptr);
    EXPECT_EQ(fromRake->line->endSymbol, nullptr);

    auto* association = rttiCast<AssocConnector>(at(c->connectors, "connectors/C1"));
    ASSERT_TRUE(association);
    // Multiplicity is shown as text in this look, "*" and "0..1", so the line itself has no end
    // symbols. The other look draws the same association with circles.
    EXPECT_EQ(shown(association->lineLabel()), "/holds");
    EXPECT_EQ(shown(association->startConstraintLabel()), "*");
    EXPECT_EQ(shown(association->endConstraintLabel()), "0..1");
    EXPECT_EQ(association->line->startSymbol, nullptr);
    EXPECT_EQ(association->line->endSymbol, nullptr);
    auto* aggregation = rttiCast<AssocConnector>(at(c->connectors, "connectors/C2"));
    ASSERT_TRUE(aggregation);
    auto* diamond = dynamic_cast<GrLineDiamond*>(aggregation->line->startSymbol);
    ASSERT_TRUE(diamond);
    EXPECT_EQ(diamond->width, 12.0f);
    EXPECT_EQ(diamond->length, 20.0f);
    EXPECT_EQ(diamond->brush, &a.hollow);
    auto* loop = rttiCast<EditorConnector>(at(c->connectors, "connectors/C6"));
    ASSERT_TRUE(loop);
    // The connector C6 is drawn here as an ordinary line with the dashed pen, where the other look
    // uses a loop with the solid pen.
    EXPECT_FALSE(dynamic_cast<GrLoop*>(loop->line));
    EXPECT_EQ(loop->line->pen, &a.dashed);

    auto* box = rttiCast<LinkAttrBox>(at(c->nodes, "nodes/N7"));
    ASSERT_TRUE(box);
    EXPECT_EQ(shown(box->labels[0]), "qty : int\nprice : Money = 0\n");
    // The first compartment begins 12 below the upper edge of the box.
    EXPECT_EQ(box->compartments[0]->top, box->shape->rectangle.y() + 12.0f);
    ASSERT_EQ(box->nonos.count(), 2);
}

TEST_F(ClassDiagramAtThePeer, TheOmtLayoutOfOrders) {
    auto c = laidOut("OMT");
    auto* rake = rttiCast<RakeNode>(at(c->nodes, "nodes/N5"));
    ASSERT_TRUE(rake);
    // The bar runs from 330 to 350. Its middle is 340, the place where the bar without width
    // stands in the UML look.
    EXPECT_EQ(rake->shape->rectangle.x(), 330.0f);
    EXPECT_EQ(rake->shape->rectangle.width, 20.0f);
    auto* toRake = rttiCast<RakeConnector>(at(c->connectors, "connectors/C3"));
    ASSERT_TRUE(toRake);
    // The triangle is at the rake's end of the line here, while the UML look puts it at the start.
    EXPECT_TRUE(dynamic_cast<GrUsdTriangle*>(toRake->line->endSymbol));
    EXPECT_EQ(toRake->line->startSymbol, nullptr);

    auto* association = rttiCast<AssocConnector>(at(c->connectors, "connectors/C1"));
    ASSERT_TRUE(association);
    // The start, "*" in the UML look, gets a filled circle, and the end, "0..1", a hollow one. The
    // kinds of multiplicity thus show in the brush.
    auto* start = dynamic_cast<GrLineCircle*>(association->line->startSymbol);
    auto* end = dynamic_cast<GrLineCircle*>(association->line->endSymbol);
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->brush, &a.fill);
    EXPECT_EQ(end->brush, &a.hollow);
    EXPECT_EQ(start->length, 8.0f);
    auto* aggregation = rttiCast<AssocConnector>(at(c->connectors, "connectors/C2"));
    ASSERT_TRUE(aggregation);
    // One end of a line has room for one symbol, so the multiplicity circle and the aggregation's
    // diamond are joined into a symbol that holds both, the circle first.
    auto* both = dynamic_cast<Gr2LineSym*>(aggregation->line->startSymbol);
    ASSERT_TRUE(both);
    EXPECT_TRUE(dynamic_cast<GrLineCircle*>(both->first));
    EXPECT_TRUE(dynamic_cast<GrLineDiamond*>(both->second));
    auto* loop = rttiCast<EditorConnector>(at(c->connectors, "connectors/C6"));
    ASSERT_TRUE(loop);
    EXPECT_TRUE(dynamic_cast<GrLoop*>(loop->line));
    EXPECT_EQ(loop->line->pen, &a.solid);

    // A second load draws no new circle, even with other kinds.
    association->setProperty("mult_kind_start", "one");
    association->loadFromModel();
    EXPECT_EQ(association->line->startSymbol, start);
}

TEST_F(ClassDiagramAtThePeer, TheClassCommunicationDiagramInItsCollection) {
    // This kind of diagram has its own type facts, which the fixture's SetUp does not register.
    // They must be there before the records are loaded.
    registerCcdFacts();
    start();
    CCDCompCollection c(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill, &a.hollow, &a.handle,
                        &a.solid, &a.dashed);
    // The collection is given no phase, configuration or system version, and it needs none:
    // neither the load nor the layout asks for class definitions.
    c.setDevice(&device);
    const std::string flow = billing + "/communication/Flow";
    ASSERT_EQ(c.load(Graph(fixtureRepository::id(flow))), 0);
    EXPECT_EQ(callsFrom(0), std::vector<std::string>{"Graph 4 " + flow});
    EXPECT_TRUE(posted().empty());
    c.layoutAll();
    // The ids are made from paths below Flow, because the fixture's own look-up is tied to Orders.
    auto node = [&](const char* name) {
        return rttiCast<EditorNode>(findNamed(c.nodes, fixtureRepository::id(flow + "/nodes/" + name)));
    };
    ASSERT_TRUE(node("A") && node("B") && node("S") && node("Actor"));
    // The outline depends on the node: solid for A, dashed for B, and no pen at all for S.
    EXPECT_EQ(node("A")->shape->pen, &a.solid);
    EXPECT_EQ(node("B")->shape->pen, &a.dashed);
    EXPECT_EQ(node("S")->shape->pen, nullptr);
    EXPECT_TRUE(rttiCast<NoteSymbol>(node("Note")));
    auto connector = [&](const char* name) {
        return rttiCast<EditorConnector>(findNamed(c.connectors, fixtureRepository::id(flow + "/connectors/" + name)));
    };
    ASSERT_TRUE(connector("M") && connector("N"));
    EXPECT_EQ(connector("M")->line->pen, &a.solid);
    auto* arrow = dynamic_cast<GrTriangle*>(connector("M")->line->endSymbol);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->width, 10.0f);
    EXPECT_EQ(arrow->brush, &a.fill);
    EXPECT_EQ(connector("N")->line->pen, &a.dashed);
    // The connected node stays a plain content-model object.
    ASSERT_EQ(c.connectedNodes.count(), 1);
    EXPECT_EQ(EditorComponent::of(c.connectedNodes[0]), nullptr);
    // The seven are the five nodes A, B, S, Actor and Note and the connectors M and N; the plain
    // connected node is not counted.
    EXPECT_EQ(c.componentCount(), 7);
    // With no class definition lent, the list of open diagrams holds the diagram alone.
    EXPECT_EQ(c.diagrams().count, 1);
    // The layout has added no call to the one that loaded the graph.
    EXPECT_EQ(callsFrom(1), std::vector<std::string>{});
}

TEST_F(ClassDiagramAtThePeer, LentClassDefinitionsAreListedAndGoBackFirst) {
    start();
    // The editor must outlive the block, since the symbol gives it back only as the collection is
    // destroyed.
    CountingEditor editor;
    {
        auto c = collection();
        ASSERT_EQ(c->load(Graph(fixtureRepository::id(orders))), 0);
        auto* stock = rttiCast<ClassSymbol>(at(c->nodes, "nodes/N1"));
        ASSERT_TRUE(stock);
        EXPECT_EQ(c->diagrams().count, 1);
        testing::internal::CaptureStdout();
        // The loan is handed to the symbol by hand, as opening it through the symbol would do.
        // From here on the symbol is the one to give it back.
        stock->openMatrix = c->acquire(&editor, "Stock");
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(stock->openMatrix);
        const ORB_Sequence<Diagram> held = c->diagrams();
        // The diagram itself comes first and the lent definitions follow. Before the loan the
        // count was 1.
        ASSERT_EQ(held.count, 2);
        EXPECT_EQ(held.at(0).proxy()->obid(), fixtureRepository::id(orders));
        EXPECT_EQ(held.at(1).proxy()->obid(), fixtureRepository::id(billing + "/Stock"));
    }
    // The symbol gave the loan back before the dictionary went.
    EXPECT_EQ(editor.unloads, 1);
    // A loan that ends with its symbol is given back without being saved.
    EXPECT_EQ(editor.saves, 0);
}

// The path of an edit: prepareEdit borrows the definition, verifyLabel tests a text against the
// grammar, storeIntoModel parses the labels into the matrix, and the collection's save writes it
// and ends the loan.
TEST_F(ClassDiagramAtThePeer, EditingAClassDefinitionThroughItsSymbol) {
    auto c = editing();
    auto* order = rttiCast<ClassSymbol>(at(c->nodes, "nodes/N3"));
    auto* stock = rttiCast<ClassSymbol>(at(c->nodes, "nodes/N1"));
    ASSERT_TRUE(order && stock);
    // A class without a name cannot be edited.
    EXPECT_EQ(order->prepareEdit(), -1);
    EXPECT_EQ(numbers(), std::vector<int>{251010});
    handler.clear();
    // The text is well formed, yet it is refused with 0, because the definition has not been
    // opened. The same kind of text is accepted with 1 below.
    EXPECT_EQ(stock->verifyLabel("attributes", "qty : int\n"), 0);

    testing::internal::CaptureStdout();
    ASSERT_EQ(stock->prepareEdit(), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Stock (cdm)"), std::string::npos) << printed;
    ASSERT_TRUE(stock->openMatrix);
    EXPECT_TRUE(stock->openMatrix->isLent());
    // A second call finds the loan already there and succeeds without the refusal that borrowing
    // twice would give.
    EXPECT_EQ(stock->prepareEdit(), 0);
    EXPECT_EQ(stock->verifyLabel("attributes", "qty : int = 0\n"), 1);
    EXPECT_EQ(stock->verifyLabel("methods", "reorder(level: int, days: int): int\n"), 1);
    // Now the definition is open and the text itself is at fault: there is no name in front of the
    // colon.
    EXPECT_EQ(stock->verifyLabel("attributes", ": :\n"), 0);
    handler.clear();

    // Setting the label changes the drawn text alone; the matrix follows when the symbol stores
    // into the model.
    stock->attributesLabel->setText("qty : int = 0\nname : String\n");
    stock->methodsLabel->setText("reorder(level: int, days: int): int\n");
    stock->storeIntoModel();
    String attributes, methods;
    stock->matrix().toTexts(attributes, methods);
    EXPECT_STREQ(attributes.chars(), "qty : int = 0\nname : String\n");
    EXPECT_STREQ(methods.chars(), "reorder(level: int, days: int): int\n");

    const size_t before = repositoryCalls().size();
    // Saving the diagram saves its open definitions first: the first call goes to Stock's matrix
    // and the last to the graph. Afterwards the symbol holds no loan and the dictionary has
    // dropped the entry.
    ASSERT_EQ(c->save(), 0);
    EXPECT_EQ(stock->openMatrix, nullptr);
    EXPECT_FALSE(c->entries.contains("Stock"));
    const auto saved = callsFrom(before);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.front(), "Matrix 3 " + billing + "/Stock");
    EXPECT_EQ(saved.back(), "Graph 5 " + orders);
}

// Texts typed into the compartments of Orders's class symbols, as an edit
// types them, and stored.
TEST_F(ClassDiagramAtThePeer, TypingIntoAClassSymbolEditsItsDefinition) {
    // This variant of the repository supplies the attributes and the method of Stock that the
    // compartments are expected to show before anything is typed.
    auto c = editing(R"("repository": {"variants": ["stock classes"]})");
    auto* order = rttiCast<ClassSymbol>(at(c->nodes, "nodes/N3"));
    auto* stock = rttiCast<ClassSymbol>(at(c->nodes, "nodes/N1"));
    ASSERT_TRUE(order && stock);
    // The casts show that these compartments are labels that have each insertion verified, which
    // is how typing can open the definition or be refused.
    auto* nameless = dynamic_cast<ExtVerifiedLabel*>(order->attributesLabel);
    auto* attributes = dynamic_cast<ExtVerifiedLabel*>(stock->attributesLabel);
    auto* methods = dynamic_cast<ExtVerifiedLabel*>(stock->methodsLabel);
    ASSERT_TRUE(nameless && attributes && methods);
    ASSERT_EQ(shown(attributes), "qty : int = 0\nname : String\n");
    ASSERT_EQ(shown(methods), "reorder(level: int, days: int): int\n");
    ASSERT_TRUE(posted().empty());

    // A class without a name: nothing to open, every edit refused.
    EXPECT_EQ(nameless->insertText("qty : int\n"), -1);
    EXPECT_EQ(numbers(), std::vector<int>{251010});
    EXPECT_NE(nameless->isReadOnly(), 0);
    EXPECT_EQ(shown(nameless), "");
    EXPECT_EQ(order->openMatrix, nullptr);
    handler.clear();

    // The first edit opens Stock's definition.
    attributes->caret = static_cast<int>(attributes->text.length());
    testing::internal::CaptureStdout();
    // No prepareEdit was called: the insertion itself borrows the definition before its text is
    // verified.
    ASSERT_EQ(attributes->insertText("unit : String\n"), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Stock (cdm)"), std::string::npos) << printed;
    ASSERT_TRUE(stock->openMatrix);
    EXPECT_TRUE(stock->openMatrix->isLent());
    EXPECT_TRUE(posted().empty());

    // A row that does not parse is refused and changes nothing.
    EXPECT_EQ(attributes->insertText(": :\n"), -1);
    // Both texts fail in their grammar, one for attributes and one for methods, and each posts one
    // message. The loan stays open for the next edit.
    EXPECT_EQ(methods->insertText("reorder(\n"), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{251007, 251007}));
    EXPECT_EQ(shown(attributes), "qty : int = 0\nname : String\nunit : String\n");
    handler.clear();

    methods->caret = static_cast<int>(methods->text.length());
    // The attribute compartment opened the definition, and the method compartment works on the
    // same loan.
    ASSERT_EQ(methods->insertText("count(): int\n"), 0);
    stock->storeIntoModel();
    // Stored twice on purpose: the second time must find the rows of the first again instead of
    // adding them once more.
    stock->storeIntoModel();
    EXPECT_TRUE(posted().empty());
    String attributeText, methodText;
    stock->matrix().toTexts(attributeText, methodText);
    EXPECT_STREQ(attributeText.chars(), "qty : int = 0\nname : String\nunit : String\n");
    EXPECT_STREQ(methodText.chars(), "reorder(level: int, days: int): int\ncount(): int\n");
    // One row a line: the refused texts made none.
    int rows = 0;
    for (FIRow* row = stock->matrix().firstRow(); row; row = row->next)
        ++rows;
    // Three attributes and two methods. The two parameters of reorder are cells of its row and do
    // not count.
    EXPECT_EQ(rows, 5);
}

// Stock's definition opened by an edit, then what editing around the
// symbol does with it: a copy of its geometry, a pause and a resumption,
// the parts it lists, and a rename of its file.
class StockOpened : public ClassDiagramAtThePeer {
protected:
    // The base must be set up first, since opening the diagram starts the peer. If an assertion
    // fails here, the test body is not run.
    void SetUp() override {
        ClassDiagramAtThePeer::SetUp();
        c = editing(R"("repository": {"variants": ["stock classes"]})");
        stock = rttiCast<ClassSymbol>(at(c->nodes, "nodes/N1"));
        ASSERT_TRUE(stock);
        attributes = dynamic_cast<ExtVerifiedLabel*>(stock->attributesLabel);
        ASSERT_TRUE(attributes);
    }
    // The collection has to go before the base is torn down, because giving back an open
    // definition may still need the peer. As a member it would otherwise be destroyed after
    // TearDown.
    void TearDown() override {
        c.reset();
        ClassDiagramAtThePeer::TearDown();
    }
    // The edit that opens the definition.
    void type(const char* row) {
        // The caret goes to the end so that the new row follows the existing ones; inserted inside
        // a row it would change that row's text.
        attributes->caret = static_cast<int>(attributes->text.length());
        testing::internal::CaptureStdout();
        ASSERT_EQ(attributes->insertText(row), 0);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(stock->openMatrix);
    }
    // The collection owns the symbol and its label. The two pointers beside it are borrowed and
    // are good for as long as the collection is.
    std::unique_ptr<CADCompCollection> c;
    ClassSymbol* stock = nullptr;
    ExtVerifiedLabel* attributes = nullptr;
};

// The same copy is made twice, before and after Stock is opened. The open definition changes the
// result from 0 to -1 and keeps the fold state from being taken over, but not the position.
TEST_F(StockOpened, AGeometryIsNotCopiedFromAnOpenDefinition) {
    auto* copy = rttiCast<ClassSymbol>(EditorComponent::of(c->createNode("cad_class", FPoint(500, 40))));
    ASSERT_TRUE(copy);
    copy->show();
    // Not open: the name and the fold state come along, and the copy reads
    // the definition of the name it took.
    ASSERT_EQ(copy->copyGeometryFrom(stock), 0);
    EXPECT_EQ(copy->shape->rectangle.origin, stock->shape->rectangle.origin);
    EXPECT_EQ(copy->className(), String("Stock"));
    EXPECT_EQ(copy->folded, 0);
    // The new node had no class before, so these texts show that the definition was read under the
    // copied name.
    EXPECT_EQ(shown(copy->attributesLabel), "qty : int = 0\nname : String\n");
    EXPECT_TRUE(posted().empty());

    type("unit : String\n");
    // The copy is folded and moved away first. It now differs from Stock in both respects, which
    // makes visible what the second copy takes over and what it leaves.
    copy->setFoldState(1);
    copy->moveTo(FPoint(500, 40));
    EXPECT_EQ(copy->copyGeometryFrom(stock), -1);
    // The message names the class, so that a user can tell which definition is in the way.
    EXPECT_EQ(numbers(), std::vector<int>{251008});
    EXPECT_NE(textOf(0).find("Stock"), std::string::npos) << textOf(0);
    // The geometry is copied all the same; the fold state is not.
    EXPECT_EQ(copy->shape->rectangle.origin, stock->shape->rectangle.origin);
    EXPECT_EQ(copy->folded, 1);
}

TEST_F(StockOpened, APausedDefinitionIsGivenBackAndResumedWithItsTexts) {
    type("unit : String\n");
    // Kept aside because the symbol drops its own pointer when it pauses; the entry itself stays
    // in the dictionary.
    DiagramInfo* entry = stock->openMatrix;
    stock->suspendMatrix();
    EXPECT_EQ(stock->openMatrix, nullptr);
    // This flag remembers that the definition was open, with the typed texts saved beside it,
    // while the labels are emptied.
    EXPECT_EQ(stock->wasEditing, 1);
    EXPECT_FALSE(entry->isLent());
    EXPECT_EQ(shown(stock->attributesLabel), "");
    EXPECT_EQ(shown(stock->methodsLabel), "");
    EXPECT_STREQ(stock->savedAttributes.chars(), "qty : int = 0\nname : String\nunit : String\n");

    testing::internal::CaptureStdout();
    // The row typed above was not stored into the matrix by this test, so its return comes from
    // the saved texts and not from the repository.
    ASSERT_EQ(stock->resumeMatrix(), 0);
    testing::internal::GetCapturedStdout();
    // The same entry is lent again, which works because the pause had given it back.
    EXPECT_EQ(stock->openMatrix, entry);
    EXPECT_TRUE(entry->isLent());
    EXPECT_EQ(shown(stock->attributesLabel), "qty : int = 0\nname : String\nunit : String\n");
    EXPECT_EQ(shown(stock->methodsLabel), "reorder(level: int, days: int): int\n");
    EXPECT_TRUE(posted().empty());
}

TEST_F(StockOpened, ItsPartsAreTheRowsEachFollowedByItsCells) {
    // Asked to edit them, the symbol opens its definition.
    int flag = 1;
    testing::internal::CaptureStdout();
    const CVList<FIComponent> parts = stock->subComponents(flag);
    testing::internal::GetCapturedStdout();
    // The flag went in as a request to edit and is still set, and the loan checked next shows that
    // the definition was opened for it.
    EXPECT_EQ(flag, 1);
    ASSERT_TRUE(stock->openMatrix);
    std::vector<std::string> types;
    for (int i = 0; i < parts.count(); ++i)
        types.push_back(std::string(parts[i]->type.chars()) + " " + parts[i]->labels[0]->value.chars());
    // The method's text is the row's own label without parameters; they follow as parts of their
    // own, the first with its separator.
    EXPECT_EQ(types, (std::vector<std::string>{"attribute qty : int = 0\n", "attribute name : String\n",
                                                "method reorder(): int\n", "parameter level: int, ",
                                                "parameter days: int"}));
    stock->setFoldState(1);
    // A folded symbol lists no parts, although its definition is still open.
    EXPECT_EQ(stock->subComponents(flag).count(), 0);
}

TEST_F(StockOpened, ARenamedDefinitionFileTakesItsEntryAlong) {
    type("unit : String\n");
    DiagramInfo* entry = stock->openMatrix;
    // The id of another definition serves as the new file, so the change can be told by comparing
    // ids.
    const OBID renamed = fixtureRepository::id(phase + "/Parties/Customer");
    ORB_Sequence<FileChange> files;
    files.at(0, 1) = FileChange{fixtureRepository::id(billing + "/Stock"), renamed};
    // The item changes are empty and the file change pairs the old id with the new one. That pair
    // and the new name are what the collection has to work with.
    c->propagateItemChanges(Item(ORB_object(fixtureRepository::id(phase + "/items/Sales/Orders/Customer"))),
                            "Customer", ORB_Sequence<ItemChange>(), files);
    // The loan goes on under the new file: the entry and the symbol's matrix both point to it, and
    // the dictionary finds the same entry under Customer and no longer under Stock.
    EXPECT_EQ(entry->matrix.proxy()->obid(), renamed);
    EXPECT_EQ(stock->matrix().matrix.proxy()->obid(), renamed);
    EXPECT_EQ(c->entries.find("Customer"), entry);
    EXPECT_FALSE(c->entries.contains("Stock"));
    EXPECT_TRUE(posted().empty());
}

} // namespace
