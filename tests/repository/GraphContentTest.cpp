// The whole content of a graph or a matrix in one call: the reply read
// straight into the caller's sequences, each replaced only when all of it
// arrived, every part with its image; and the main road's load from the
// peer's fixture repository, after which every field and neighbour is at hand
// without another request.
#include "tests/repository/DiagramImages.h"
#include "tests/repository/FixtureRepositoryPeer.h"

#include <array>

#include "repository/Cell.h"
#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/Graph.h"
#include "repository/Item.h"
#include "repository/Matrix.h"
#include "repository/Node.h"
#include "repository/PropertyValue.h"
#include "repository/Row.h"
#include "repository/Segment.h"

namespace {

using namespace diagramImages;
using Contents = RepositoryTest;

// Loads a diagram's content and compares the caller's sequences, the references between the parts
// and the number of requests sent. The Contents tests queue byte-exact replies on a ScriptedServer
// before they call, which lets them send broken or partial replies; the tests at the peer load the
// fixture's own graphs and matrix. The identifiers and images below are shared by the scripted
// replies and refer to one another, so a loaded part can be followed to its neighbour. Counting
// requests after the fields are read is what shows that nothing was fetched later.
const OBID graphId = makeId("Graph", 1);
// Parts that come in replies have counters below 900, and those the caller passes in start at 901.
// Passed::loaded tells them apart by this, so a new reply part has to stay below 900.
const OBID nodeId = makeId("Node", 11);
const OBID connectorId = makeId("Connector", 12);
const OBID connectedId = makeId("ConnectedNode", 13);
const OBID segmentId = makeId("Segment", 14);
const OBID labelId = makeId("CompLabel", 15);
const OBID refId = makeId("CompItemRef", 16);
const OBID propertyId = makeId("PropertyValue", 17);

const Element node{nodeId, nodeImage("N1", graphId, 10.5f, 20.25f, 100, 50)};
// Starts and ends at the same node, so one node is enough to complete the connector's references.
const Element connector{connectorId, connectorImage("C1", graphId, 1.5f, 200, 45, nodeId, nodeId)};
const Element connected{connectedId, connectedNodeImage("CN1", graphId, 12, 22, 8, 8, nodeId)};
const Element segment{segmentId, segmentImage("S1", graphId, 110.5f, 45, connectorId, OBID(), OBID())};
const Element labelElement{labelId, labelImage("L1", graphId, "Customer", nodeId)};
const Element ref{refId, itemRefImage("Customer", graphId, 3, nodeId, labelId, OBID())};
// Names the graph as its owner. The matrix test sends it too, but reads no more than its value
// there.
const Element property{propertyId, propertyValueImage("author", "ann", graphId)};

// The caller's seven sequences, each holding one part of its own before the
// call, so that a sequence the reply did not replace shows.
struct Passed : GraphSequences {
    // The second argument of at gives each sequence a length of one, the count at which countOf
    // looks for the passed part. The counters 901 to 907 have to match those in counts.
    Passed() {
        nodes.at(0, 1) = Node(makeId("Node", 901));
        connectors.at(0, 1) = Connector(makeId("Connector", 902));
        connectedNodes.at(0, 1) = ConnectedNode(makeId("ConnectedNode", 903));
        segments.at(0, 1) = Segment(makeId("Segment", 904));
        labels.at(0, 1) = CompLabel(makeId("CompLabel", 905));
        itemRefs.at(0, 1) = CompItemRef(makeId("CompItemRef", 906));
        properties.at(0, 1) = PropertyValue(makeId("PropertyValue", 907));
    }
    // Per sequence in signature order: its count, or -1 while it still holds
    // only the part it was passed with.
    std::array<int, 7> counts() const {
        // LoadCase::counts is compared by position, so this order has to stay that of the
        // sequences in the reply.
        return {countOf(nodes, 901),  countOf(connectors, 902), countOf(connectedNodes, 903),
                countOf(segments, 904), countOf(labels, 905),   countOf(itemRefs, 906),
                countOf(properties, 907)};
    }
    // Whether every part that arrived came with its image.
    bool allLoaded() const {
        return loaded(nodes) && loaded(connectors) && loaded(connectedNodes) && loaded(segments) &&
               loaded(labels) && loaded(itemRefs) && loaded(properties);
    }

    // Tells a kept sequence from a replaced one of the same length. With passed 901, a sequence
    // still holding Node 901 gives -1, one holding Node 11 gives 1, and an empty one gives 0. The
    // count is tested first, so at(0) is not reached on an empty sequence.
    template <class T> static int countOf(const ORB_Sequence<T>& s, uint32_t passed) {
        if (s.count == 1 && s.at(0).proxy()->obid().counter == passed)
            return -1;
        return s.count;
    }
    template <class T> static bool loaded(const ORB_Sequence<T>& s) {
        // Parts with counters of 900 and above are passed over: they are the caller's own and
        // never had an image. An empty sequence therefore counts as loaded, and so does one the
        // reply did not reach.
        for (int i = 0; i < s.count; ++i)
            if (s.at(i).proxy()->obid().counter < 900 && s.at(i).proxy()->state() != ORB_proxy::loaded)
                return false;
        return true;
    }
};

// One scripted reply and what the caller should see after it.
struct LoadCase {
    const char* name;
    // The word the call returns, then the seven sequences in signature order, each a count
    // followed by its parts.
    Bytes results;
    int result;
    // As Passed::counts gives them: -1 for a sequence that still holds its passed part, 0 for one
    // replaced by an empty one.
    std::array<int, 7> counts;
};

// An empty sequence on the wire: a count of zero and no parts after it.
const Bytes noParts = words({0});

// The broken reply announces two connected nodes and ends after one. Nodes and connectors were
// complete by then and are replaced, giving 1 and 1; the third sequence keeps its passed part
// although one element had arrived, and the four after it are not reached. The result is still 1,
// since it was read first. In the case after it the word 0xFFFFFFFF reads as -1, and the sequences
// are replaced all the same: the result does not decide whether they are taken.
TEST_F(Contents, LoadingAGraphReadsStraightIntoTheCallersSequences) {
    const LoadCase cases[] = {
        {"an empty graph", words({1}) + noParts + noParts + noParts + noParts + noParts + noParts + noParts,
         1, {0, 0, 0, 0, 0, 0, 0}},
        {"a reply broken inside the third sequence",
         words({1}) + references({node}) + references({connector}) + words({2}) + xdrId(connectedId) +
             xdrOpaque(connected.second),
         1, {1, 1, -1, -1, -1, -1, -1}},
        {"the result -1 with complete sequences",
         words({0xFFFFFFFF}) + references({node}) + references({connector}) + references({connected}) +
             references({segment}) + references({labelElement}) + references({ref}) + references({property}),
         -1, {1, 1, 1, 1, 1, 1, 1}},
        {"a whole graph",
         words({7}) + references({node}) + references({connector}) + references({connected}) +
             references({segment}) + references({labelElement}) + references({ref}) + references({property}),
         7, {1, 1, 1, 1, 1, 1, 1}},
    };
    ScriptedServer server;
    serve(server);
    size_t calls = 0;
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        server.then(answerOk(resultBytes(c.results)));
        Graph graph(graphId);
        // New for each case, so that a part from the case before cannot pass for one that was
        // kept.
        Passed passed;
        EXPECT_EQ(passed.load(graph.proxy()), c.result);
        EXPECT_EQ(passed.counts(), c.counts);
        EXPECT_TRUE(passed.allLoaded());
        // One request for each case, the broken reply included, so a failed read is not tried
        // again. Fatal, because back() below needs a call.
        ASSERT_EQ(server.calls.size(), ++calls);
        EXPECT_TRUE(endsWith(recordBody(server.calls.back()), callTail(4, "Graph", {})));
    }
}

TEST_F(Contents, APartWithoutAnImageLoadsItOnItsFirstRead) {
    ScriptedServer server;
    serve(server);
    // Result 1, then one node whose image has length zero, then six empty sequences. The answer
    // queued after it holds the node's image and is left for the read that asks for it.
    server.then(answerOk(resultBytes(words({1}) + words({1}) + xdrId(nodeId) + xdrOpaque({}) + noParts +
                                     noParts + noParts + noParts + noParts + noParts)));
    server.then(answerOk(resultBytes(xdrOpaque(node.second))));
    Graph graph(graphId);
    Passed passed;
    EXPECT_EQ(passed.load(graph.proxy()), 1);
    ASSERT_EQ(passed.nodes.count, 1);
    Node_proxy* p = passed.nodes.at(0).proxy();
    EXPECT_EQ(p->obid(), nodeId);
    // The part is in the sequence and has its identifier, but an empty image leaves it unloaded,
    // and the load sends no request of its own to fill it.
    EXPECT_EQ(p->state(), ORB_proxy::notLoaded);
    EXPECT_EQ(server.calls.size(), 1u);
    p->guardAccess();
    EXPECT_EQ(p->state(), ORB_proxy::loaded);
    EXPECT_EQ(p->x, 10.5f);
    // The image is there by now, so this second guard sends nothing and the count below stays at
    // two.
    p->guardAccess();
    ASSERT_EQ(server.calls.size(), 2u);
    // Operation 0 on the node's own class is the read of one image, unlike operation 4 on Graph,
    // which brings the whole content.
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), callTail(0, "Node", {})));
    EXPECT_TRUE(posted().empty());
}

TEST_F(Contents, LoadingAMatrixFillsItsFiveSequences) {
    const OBID matrixId = makeId("Matrix", 2);
    const OBID rowId = makeId("Row", 21), cellId = makeId("Cell", 22);
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(
        words({1}) + references({{rowId, rowImage("R1", matrixId, 12.5f, OBID(), OBID())}}) +
        references({{cellId, cellImage("C1", matrixId, 40, rowId, OBID(), OBID())}}) +
        references({{labelId, labelImage("L1", matrixId, "Stock", rowId)}}) + noParts +
        references({property}))));
    Matrix matrix(matrixId);
    ORB_Sequence<Row> rows;
    ORB_Sequence<Cell> cells;
    ORB_Sequence<CompLabel> labels;
    ORB_Sequence<CompItemRef> itemRefs;
    // The reply's item references are empty, so the count of 0 below shows that an empty sequence
    // replaces what the caller passed.
    itemRefs.at(0, 1) = CompItemRef(makeId("CompItemRef", 906));
    ORB_Sequence<PropertyValue> properties;
    EXPECT_EQ(matrix->loadMatrix(rows, cells, labels, itemRefs, properties), 1);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(2, "Matrix", {})));
    ASSERT_EQ(rows.count, 1);
    ASSERT_EQ(cells.count, 1);
    ASSERT_EQ(labels.count, 1);
    EXPECT_EQ(itemRefs.count, 0);
    ASSERT_EQ(properties.count, 1);
    EXPECT_EQ(rows.at(0)->height, 12.5f);
    // The row named in the cell's image and the row in the sequence share one proxy, so a change
    // to one is seen through the other.
    EXPECT_EQ(cells.at(0)->row.proxy(), rows.at(0).proxy());
    // The label holds its component by the base class, so the row's pointer is converted to that
    // base before the two are compared.
    EXPECT_EQ(labels.at(0)->component.proxy(), static_cast<Component_proxy*>(rows.at(0).proxy()));
    EXPECT_STREQ(properties.at(0)->value.chars(), "ann");
    // Still the one request: the fields read above came with the reply.
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(posted().empty());
}

// --- The fixture repository ---------------------------------------------------

const std::string billing = "Corp/Proj/Main/1/Analysis/Billing";
const std::string orders = billing + "/Orders";

class ContentsAtThePeer : public FixtureRepositoryPeer {
protected:
    // The proxy of the fixture object at path among the parts of a reply:
    // loaded, its guarded read sending nothing.
    template <class T> auto part(const ORB_Sequence<T>& parts, const std::string& path) {
        const OBID id = fixtureRepository::id(path);
        // Searches by identifier, so the tests do not depend on the order in which the peer sends
        // the parts. The pointer returned owns nothing and is good while a sequence or another
        // reference holds the proxy.
        for (int i = 0; i < parts.count; ++i) {
            auto* p = parts.at(i).proxy();
            if (p != nullptr && p->obid() == id) {
                EXPECT_EQ(p->state(), ORB_proxy::loaded) << path;
                p->guardAccess();
                return p;
            }
        }
        // Not fatal, so one run names all the missing parts. The caller has to test its pointers
        // before it uses them.
        ADD_FAILURE() << path << " is not among the parts";
        // The cast gives this return the type of the one in the loop, as a deduced return type
        // requires.
        return static_cast<decltype(parts.at(0).proxy())>(nullptr);
    }
};

TEST_F(ContentsAtThePeer, TheMainRoadLoadsAWholeGraphInOneCall) {
    start();
    Graph graph(fixtureRepository::id(orders));
    ASSERT_FALSE(graph.isNil());
    GraphSequences loaded;
    // The names refer to the members of loaded by position, so what load puts there shows through
    // them without another step.
    auto& [nodes, connectors, connectedNodes, segments, labels, itemRefs, properties] = loaded;
    EXPECT_EQ(loaded.load(graph.proxy()), 1);
    EXPECT_TRUE(posted().empty());
    {
        // Taken before any part is read, so the single entry is the load itself; the broker's
        // calls are already left out.
        const auto calls = repositoryCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].text("interface"), "Graph");
        EXPECT_EQ(calls[0].number("op"), 4);
        EXPECT_EQ(calls[0].text("args_hex"), "");
        EXPECT_EQ(calls[0].text("args_fragments"), "0*");
    }
    // The full size of the Orders graph in the fixture. A part added there changes these numbers,
    // even if it is not looked up below.
    EXPECT_EQ(nodes.count, 7);
    EXPECT_EQ(connectors.count, 6);
    EXPECT_EQ(connectedNodes.count, 3);
    EXPECT_EQ(segments.count, 9);
    EXPECT_EQ(labels.count, 18);
    EXPECT_EQ(itemRefs.count, 3);
    EXPECT_EQ(properties.count, 8);

    Node_proxy* n1 = part(nodes, orders + "/nodes/N1");
    Node_proxy* n2 = part(nodes, orders + "/nodes/N2");
    Node_proxy* linkBox = part(nodes, orders + "/nodes/N7");
    Connector_proxy* c1 = part(connectors, orders + "/connectors/C1");
    ConnectedNode_proxy* cn1 = part(connectedNodes, orders + "/connectedNodes/CN1");
    ConnectedNode_proxy* cn2 = part(connectedNodes, orders + "/connectedNodes/CN2");
    Segment_proxy* s1 = part(segments, orders + "/Segment1");
    Segment_proxy* s2 = part(segments, orders + "/Segment2");
    CompLabel_proxy* l1 = part(labels, orders + "/labels/L1");
    CompLabel_proxy* l2 = part(labels, orders + "/labels/L2");
    CompLabel_proxy* l3 = part(labels, orders + "/labels/L3");
    CompItemRef_proxy* r1 = part(itemRefs, orders + "/compItemRefs/R1");
    CompItemRef_proxy* r2 = part(itemRefs, orders + "/compItemRefs/R2");
    CompItemRef_proxy* r3 = part(itemRefs, orders + "/compItemRefs/R3");
    PropertyValue_proxy* colour = part(properties, orders + "/nodes/N1/properties/colour");
    PropertyValue_proxy* font = part(properties, orders + "/labels/L1/properties/font");
    // Stops here if part returned null for one of them, since the lines below go through all of
    // these pointers.
    ASSERT_TRUE(n1 && n2 && linkBox && c1 && cn1 && cn2 && s1 && s2 && l1 && l2 && l3 && r1 && r2 && r3 && colour &&
                font);

    EXPECT_EQ(n1->x, 40.0f);
    EXPECT_EQ(n1->y, 40.0f);
    EXPECT_EQ(n1->sizeX, 120.0f);
    EXPECT_EQ(n1->sizeY, 120.0f);
    EXPECT_EQ(n2->x, 300.0f);
    EXPECT_EQ(n1->diagram.proxy(), static_cast<Diagram_proxy*>(graph.proxy()));
    EXPECT_EQ(c1->width, 1.5f);
    EXPECT_EQ(c1->endX, 360.0f);
    EXPECT_EQ(c1->endY, 80.0f);
    EXPECT_EQ(c1->from.proxy(), static_cast<GraphComponent_proxy*>(n1));
    EXPECT_EQ(c1->to.proxy(), static_cast<GraphComponent_proxy*>(n2));
    // A connected node may start at a node, as here, or at a segment, as on the next line. That is
    // why from is compared as the common base GraphComponent.
    EXPECT_EQ(cn1->from.proxy(), static_cast<GraphComponent_proxy*>(linkBox));
    EXPECT_EQ(cn2->from.proxy(), static_cast<GraphComponent_proxy*>(s1));
    // Segment1 and Segment2 form a chain of two: each names the other, and the outer ends are nil.
    EXPECT_EQ(s1->next.proxy(), s2);
    EXPECT_EQ(s2->previous.proxy(), s1);
    EXPECT_TRUE(s1->previous.isNil());
    EXPECT_TRUE(s2->next.isNil());
    EXPECT_EQ(s1->connector.proxy(), c1);
    EXPECT_EQ(s2->connector.proxy(), c1);
    EXPECT_STREQ(l1->value.chars(), "Stock");
    EXPECT_EQ(l1->component.proxy(), static_cast<Component_proxy*>(n1));
    EXPECT_EQ(l2->component.proxy(), static_cast<Component_proxy*>(c1));
    EXPECT_EQ(l3->component.proxy(), static_cast<Component_proxy*>(n2));
    // The numbers of references and labels do not run in step: R2 has L3 and R3 has L2.
    EXPECT_EQ(r1->label.proxy(), l1);
    EXPECT_EQ(r2->label.proxy(), l3);
    EXPECT_EQ(r3->label.proxy(), l2);
    EXPECT_EQ(r3->qualifyingRef.proxy(), r1);
    EXPECT_TRUE(r1->qualifyingRef.isNil());
    EXPECT_TRUE(r1->item.isNil());
    ASSERT_FALSE(r2->item.isNil());
    // The item is not part of the graph's content, so its identifier is all that is compared.
    // Guarding it could fetch its image and upset the count of requests below.
    EXPECT_EQ(r2->item.proxy()->obid(),
              fixtureRepository::id("Corp/Proj/Main/1/Analysis/items/Sales/Orders/Customer"));
    EXPECT_STREQ(colour->value.chars(), "blue");
    EXPECT_STREQ(font->value.chars(), "bold");
    // Properties of different kinds of part arrive in the one sequence; object leads back to the
    // owner, here a node and then a label.
    EXPECT_EQ(colour->object.proxy(), static_cast<PropertyObject_proxy*>(n1));
    EXPECT_EQ(font->object.proxy(), static_cast<PropertyObject_proxy*>(l1));

    // Counted again after all the reads: guarding the parts and following their references added
    // no call.
    EXPECT_EQ(repositoryCalls().size(), 1u);
    EXPECT_TRUE(posted().empty());
    // The neighbours in a chain hold each other.
    for (int i = 0; i < segments.count; ++i) {
        // Assigning an empty Segment drops the reference. Left in place, two neighbours would keep
        // each other's count above zero and outlive the sequences. The sequence still holds each
        // segment while its links are cleared.
        segments.at(i)->next = Segment();
        segments.at(i)->previous = Segment();
    }
}

TEST_F(ContentsAtThePeer, AGraphWithoutPartsAndAMatrix) {
    start();
    GraphSequences loaded;
    auto& [nodes, connectors, connectedNodes, segments, labels, itemRefs, properties] = loaded;
    // Without this part the sum of zero below would also hold if the reply had replaced nothing.
    nodes.at(0, 1) = Node(makeId("Node", 901));
    Graph accounts(fixtureRepository::id(billing + "/Accounts"));
    EXPECT_EQ(loaded.load(accounts.proxy()), 1);
    EXPECT_EQ(nodes.count + connectors.count + connectedNodes.count + segments.count + labels.count +
                  itemRefs.count + properties.count,
              0);

    const std::string stock = billing + "/Stock";
    Matrix matrix(fixtureRepository::id(stock));
    ORB_Sequence<Row> rows;
    ORB_Sequence<Cell> cells;
    // Labels, item references and properties go into the sequences the graph load used; rows and
    // cells have their own.
    EXPECT_EQ(matrix->loadMatrix(rows, cells, labels, itemRefs, properties), 1);
    Row_proxy* r1 = part(rows, stock + "/rows/R1");
    Row_proxy* r2 = part(rows, stock + "/rows/R2");
    Cell_proxy* c1 = part(cells, stock + "/cells/C1");
    Cell_proxy* c2 = part(cells, stock + "/cells/C2");
    Cell_proxy* c3 = part(cells, stock + "/cells/C3");
    Row_proxy* r3 = part(rows, stock + "/rows/R3");
    Cell_proxy* c4 = part(cells, stock + "/cells/C4");
    Cell_proxy* c5 = part(cells, stock + "/cells/C5");
    CompLabel_proxy* l1 = part(labels, stock + "/labels/L1");
    // Fatal for the same reason as in the graph test: the links are read through these pointers.
    ASSERT_TRUE(r1 && r2 && r3 && c1 && c2 && c3 && c4 && c5 && l1);
    EXPECT_EQ(rows.count, 3);
    EXPECT_EQ(cells.count, 5);
    EXPECT_EQ(labels.count, 3);
    EXPECT_EQ(itemRefs.count, 2);
    EXPECT_EQ(properties.count, 2);
    EXPECT_EQ(r1->next.proxy(), r2);
    EXPECT_EQ(r2->next.proxy(), r3);
    EXPECT_EQ(c1->next.proxy(), c2);
    EXPECT_EQ(c3->row.proxy(), r2);
    EXPECT_EQ(l1->component.proxy(), static_cast<Component_proxy*>(r1));

    const auto calls = repositoryCalls();
    // One call for the empty graph and one for the matrix, so index 1 is the matrix.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].text("interface"), "Matrix");
    EXPECT_EQ(calls[1].number("op"), 2);
    EXPECT_TRUE(posted().empty());
    // Rows R1, R2 and R3 form one chain, so the middle row gives up both its links. The links are
    // cleared by name here, not in a loop, so a row added to the fixture's chain needs its own
    // lines.
    r1->next = Row();
    r2->previous = Row();
    r2->next = Row();
    r3->previous = Row();
    // The cells have two chains, C1 with C2 and C4 with C5, each undone from both sides.
    c1->next = Cell();
    c2->previous = Cell();
    c4->next = Cell();
    c5->previous = Cell();
}

} // namespace
