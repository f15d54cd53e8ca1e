// Diagrams and the parts drawn in them: each part's image read into its
// fields (single-precision geometry, a connector's two ends, a scope out of
// its table), the sections that are a tag alone, which handles a part
// narrows to, and what a graph answers as a diagram, its project included.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"

#include <functional>
#include <type_traits>

#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/ConfigVersion.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/Cell.h"
#include "repository/Diagram.h"
#include "repository/Graph.h"
#include "repository/GraphComponent.h"
#include "repository/Item.h"
#include "repository/ItemKeeper.h"
#include "repository/Node.h"
#include "repository/Project.h"
#include "repository/Row.h"
#include "repository/WorkItem.h"

namespace {

using namespace diagramImages;
using Diagrams = CaseTables;

// The counters 30 to 36 all differ, so a reference read into the wrong field shows up as a
// mismatched identifier, even between the two nodes.
const OBID diagram = makeId("Graph", 30);
const OBID first = makeId("Node", 31);
const OBID second = makeId("Node", 32);
const OBID label = makeId("CompLabel", 33);
const OBID item = makeId("Item", 34);
const OBID project = makeId("Project", 35);
const OBID row = makeId("Row", 36);

// Equal bit for bit.
void expectFloat(float got, float expected) {
    // The words are compared because == would take 0.0f and -0.0f for the same value and would
    // fail a NaN against itself. The decimal values go into the message, where the bare words
    // would be hard to read.
    EXPECT_EQ(floatWord(got), floatWord(expected)) << got << " for " << expected;
}

// The item reference's sections with its scope cut after two bytes.
Bytes itemRefCutInItsScope() {
    // The 8 is the length of "Customer", so all that stands ahead of the scope is well formed and
    // the reading first fails inside the scope's word.
    return partSections("Customer", diagram) +
           section("CompItemRef", words({0, 8}) + xdrString("Customer") + Bytes{0, 0});
}

// Each row gives the image, the state and message numbers expected after reading it, a step that
// prepares the proxy beforehand and a check of its fields afterwards. Rows about a missing section
// also name its tag. The preparing step lets a failed read prove that it left an old value alone.
TEST_F(Diagrams, EachPartsImageFillsItsFields) {
    const ImageCase cases[] = {
        {"a connector's ends: to first, then from", "Connector",
         connectorImage("C1", diagram, 1.5f, 200.0f, 45.0f, second, first), ORB_proxy::loaded, {},
         nothing,
         [](ORB_proxy* proxy) {
             // The image was built with second as to and first as from. A reader that took the
             // ends in the other order would still load without a message, so the two identifiers
             // must be checked apart.
             Connector_proxy* p = as<Connector_proxy>(proxy);
             expectFloat(p->width, 1.5f);
             expectFloat(p->endX, 200.0f);
             expectFloat(p->endY, 45.0f);
             expectId(p->to.proxy(), second);
             expectId(p->from.proxy(), first);
             // The type comes from the "Component" section and the diagram from "DiagramPart", so
             // these two checks cover the sections read before the connector's own.
             EXPECT_STREQ(p->type.chars(), "association");
             expectId(p->diagram.proxy(), diagram);
         }},
        {"a node's four single floats", "Node", nodeImage("N1", diagram, 1.5f, -2.25f, 0.1f, 50.0f),
         ORB_proxy::loaded, {}, nothing,
         [](ORB_proxy* proxy) {
             // Four different values make any swap of position and size visible. 0.1f has no exact
             // binary form, so its word also shows that nothing was rounded on the way.
             Node_proxy* p = as<Node_proxy>(proxy);
             expectFloat(p->x, 1.5f);
             expectFloat(p->y, -2.25f);
             expectFloat(p->sizeX, 0.1f);
             expectFloat(p->sizeY, 50.0f);
         }},
        {"a connected node's owner after its geometry", "ConnectedNode",
         connectedNodeImage("CN1", diagram, 0.1f, 1.5f, -2.25f, 8.0f, first), ORB_proxy::loaded, {},
         nothing,
         [](ORB_proxy* proxy) {
             // The values move one place on from the node's row, which puts -2.25 into sizeX: a
             // negative size is stored as it came, not refused.
             ConnectedNode_proxy* p = as<ConnectedNode_proxy>(proxy);
             expectFloat(p->x, 0.1f);
             expectFloat(p->y, 1.5f);
             expectFloat(p->sizeX, -2.25f);
             expectFloat(p->sizeY, 8.0f);
             expectId(p->from.proxy(), first);
         }},
        {"an item reference's scope outside the names is stored as it came", "CompItemRef",
         itemRefImage("Customer", diagram, 9, first, label, item), ORB_proxy::loaded, {}, nothing,
         [](ORB_proxy* proxy) {
             CompItemRef_proxy* p = as<CompItemRef_proxy>(proxy);
             // Compared as a number, since 9 is the raw word written into the image and matches
             // none of the scope names.
             EXPECT_EQ(static_cast<int>(p->initialScope), 9);
             // itemRefImage derives this length from its text: "Customer" has 8 characters.
             EXPECT_EQ(p->nameLength, 8);
             EXPECT_STREQ(p->spacedName.chars(), "Customer");
             EXPECT_STREQ(p->initialType.chars(), "class");
             expectId(p->component.proxy(), first);
             expectId(p->label.proxy(), label);
             expectId(p->item.proxy(), item);
             // Both references travel as nil identifiers, which have to come out as nil handles.
             EXPECT_TRUE(p->qualItem.isNil());
             EXPECT_TRUE(p->qualifyingRef.isNil());
         }},
        {"a scope that breaks off keeps the old one", "CompItemRef", itemRefCutInItsScope(),
         ORB_proxy::notLoaded, {120010},
         [](ORB_proxy* p) { as<CompItemRef_proxy>(p)->initialScope = Item::scopePhaseRef; },
         [](ORB_proxy* p) { EXPECT_EQ(as<CompItemRef_proxy>(p)->initialScope, Item::scopePhaseRef); }},
        {"a diagram's image, its tag last", "Diagram", diagramImage("Orders 1", project, false),
         ORB_proxy::loaded, {}, nothing,
         [](ORB_proxy* p) { expectId(as<Diagram_proxy>(p)->project_.proxy(), project); }},
        {"a diagram without its tag", "Diagram",
         fileVersionSections("Orders 1") + section("ItemFinder") + section("ItemKeeper"),
         ORB_proxy::notLoaded, {120026}, nothing, nothing, "Diagram"},
        {"a node without the graph component's tag", "Node",
         componentSections("N1", "class", diagram) + section("Node", floats({1, 2, 3, 4})),
         ORB_proxy::notLoaded, {120026},
         [](ORB_proxy* p) { as<Node_proxy>(p)->x = 7.0f; },
         [](ORB_proxy* p) { expectFloat(as<Node_proxy>(p)->x, 7.0f); }, "GraphComponent"},
        {"a cell", "Cell", cellImage("C1", diagram, 40.0f, row, OBID(), OBID()), ORB_proxy::loaded, {},
         nothing,
         [](ORB_proxy* proxy) {
             // The row follows the width directly, ahead of previous and next. Those two are nil
             // in the image, so a row read one place too late would be nil as well.
             Cell_proxy* p = as<Cell_proxy>(proxy);
             expectFloat(p->width, 40.0f);
             expectId(p->row.proxy(), row);
             EXPECT_TRUE(p->previous.isNil());
         }},
        {"a cell without the matrix component's tag", "Cell",
         componentSections("C1", "", diagram) + section("Cell", floats({40}) + nilId + nilId + nilId),
         ORB_proxy::notLoaded, {120026}, nothing, nothing, "MatrixComponent"},
    };
    // In the rows that end notLoaded for want of a tag, reading stops at the gap: the node's x
    // stays 7.0 although the section behind the gap carries 1.
    expectEachImage(cases);
}

// A connector ends at graph components and is none itself.
static_assert(!std::is_base_of_v<GraphComponent_proxy, Connector_proxy>);
static_assert(std::is_base_of_v<Component_proxy, Connector_proxy>);

// Wrapping the proxy in an ORB_object hides its static type, so the narrowing handle has to find
// out at run time what the object is. The node is the counterpart that does narrow.
TEST_F(Diagrams, AConnectorDoesNotNarrowToAGraphComponent) {
    Connector connector(makeId("Connector", 1));
    Node node(makeId("Node", 2));
    EXPECT_TRUE(GraphComponent(ORB_object(connector.proxy())).isNil());
    EXPECT_FALSE(Component(ORB_object(connector.proxy())).isNil());
    // The cast matters because a base part need not start at the address of the whole object. The
    // handle must hold the pointer adjusted to that part.
    EXPECT_EQ(GraphComponent(ORB_object(node.proxy())).proxy(), static_cast<GraphComponent_proxy*>(node.proxy()));
}

TEST_F(Diagrams, AGraphAnswersAsADiagram) {
    ScriptedServer server;
    serve(server);
    // The context's identifier is the one argument that definedItemRefs sends, and it is looked
    // for at the end of the second request.
    const ConfigVersion context(makeId("ConfigVersion", 2));
    server.then(answerOk(resultBytes(words({0}))));
    server.then(answerOk(resultBytes(words({0}))));
    server.then(answerOk(resultBytes(xdrOpaque(diagramImage("Orders 1", project, true)))));
    Graph graph(diagram);
    // Through this base pointer the calls go out under "Diagram", although the object is a graph.
    // Its image request further down goes out under "Graph", the object's own type.
    Diagram_proxy* asDiagram = graph.proxy();
    EXPECT_EQ(asDiagram->components().count, 0);
    EXPECT_EQ(asDiagram->definedItemRefs(context).count, 0);
    // Two answers are used up here and the image stays queued: neither list call loads the graph.
    // The answers are scripted in the order of the calls, so moving a call means moving its
    // answer.
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(1, "Diagram", {})));
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), callTail(2, "Diagram", xdrId(context.proxy()->obid()))));

    // The graph's own image request, then its project through either table.
    const ItemKeeper keeper(graph.proxy());
    // The first question for the project is what loads the image, which makes this the third call.
    const Project& answer = keeper->project();
    ASSERT_EQ(server.calls.size(), 3u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[2]), callTail(0, "Graph", {})));
    expectId(answer.proxy(), project);
    // The addresses are compared, not just the identifiers: both tables must lead to the same
    // stored handle. The unchanged call count then shows that the second question was answered
    // from the loaded image.
    EXPECT_EQ(&asDiagram->project(), &answer);
    EXPECT_EQ(server.calls.size(), 3u);
    EXPECT_TRUE(posted().empty());
}

TEST_F(Diagrams, ADiagramsProjectIsItsFileVersions) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    // One answer is scripted for two questions, so the second project() has to be answered from
    // the image the first one loaded.
    server.then(answerOk(resultBytes(xdrOpaque(diagramImage("Orders 1", project, false)))));
    Diagram loaded(makeId("Diagram", 1));
    expectId(loaded->project().proxy(), project);
    expectId(loaded->project().proxy(), project);
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(posted().empty());

    // A failed load answers the handle cached before, with its messages.
    imp->refuseConnections = true;
    Diagram unreachable(makeId("Diagram", 2));
    // Set by hand without marking the proxy loaded, so project() still tries to load, fails, and
    // falls back on this handle.
    unreachable.proxy()->project_ = Project(project);
    expectId(unreachable->project().proxy(), project);
    EXPECT_FALSE(posted().empty());

    // A keeper that is no diagram still has none.
    handler.clear();
    // The handler was cleared just before, because the failed load left messages that would spoil
    // the empty check below.
    const ItemKeeper plain(makeId("ItemKeeper", 3));
    EXPECT_TRUE(plain->project().isNil());
    // The nil answer must be a handle of its own; sharing the diagram's would let one object's
    // project show through another.
    EXPECT_NE(&plain->project(), &loaded->project());
    EXPECT_TRUE(posted().empty());
    // Still the one call from the first load: the refused connection added none, and the plain
    // keeper asked for nothing.
    EXPECT_EQ(server.calls.size(), 1u);
}

} // namespace
