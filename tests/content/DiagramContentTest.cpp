// The diagram content over the in-process seam: the load in one call and the
// linking by identifier, the factory order, edit mode and unloading, the save
// in one call with its record bytes, copying another diagram in, the refusals
// and their messages, and following an item rename.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "content/FileChange.h"
#include "content/ItemChange.h"
#include "repository/Item.h"
#include "tests/content/ContentCalls.h"
#include "tests/content/TestGraph.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace contentCalls;
using namespace diagramImages;
using DiagramContent = GraphTest;

// The user2 value set here is what the copy test looks for: identifiers made for copied objects
// must carry the user fields of the diagram they are copied into.
OBID diagramNamed(uint32_t counter) {
    OBID id = makeId("Graph", counter);
    id.user2 = 7;
    return id;
}

const OBID orders = diagramNamed(1);
// The counters do not repeat from one kind to another, so a bare counter is enough to name an
// object. The factory log below depends on this.
const OBID n1 = makeId("Node", 11), n2 = makeId("Node", 12);
const OBID c1 = makeId("Connector", 13);
const OBID s1 = makeId("Segment", 14), s2 = makeId("Segment", 15);
const OBID cn1 = makeId("ConnectedNode", 16);
const OBID l1 = makeId("CompLabel", 17), l2 = makeId("CompLabel", 18);
const OBID r1 = makeId("CompItemRef", 19), r2 = makeId("CompItemRef", 20);
const OBID p1 = makeId("PropertyValue", 21), p2 = makeId("PropertyValue", 22);
const OBID customer = makeId("Item", 31), order = makeId("Item", 32);

// The seven sequences of a loadGraph reply.
struct Reply {
    // The order of these vectors is the order on the wire, and bytes must write them in the same
    // order. The result word comes first; 0xFFFFFFFF there is read as -1.
    std::vector<Element> nodes, connectors, connectedNodes, segments, labels, itemRefs, properties;
    Bytes bytes(uint32_t result = 0) const {
        return words({result}) + references(nodes) + references(connectors) + references(connectedNodes) +
               references(segments) + references(labels) + references(itemRefs) + references(properties);
    }
};

// Two nodes, a connector from the first to the second drawn by two chained
// segments, a connected node on the first, a label on each node (the second
// with a reference qualified by the first's), a property on a node and one
// on a label.
Reply smallGraph(const OBID& diagram = orders) {
    Reply r;
    r.nodes = {{n1, nodeImage("Customer", diagram, 10, 20, 120, 40)}, {n2, nodeImage("Order", diagram, 200, 20, 120, 40)}};
    // The connector's far end is passed before its near end: n2, n1 draws it from n1 to n2.
    r.connectors = {{c1, connectorImage("places", diagram, 1, 200, 40, n2, n1)}};
    r.connectedNodes = {{cn1, connectedNodeImage("note", diagram, 5, 5, 20, 10, n1)}};
    // The last two identifiers are the previous and the next segment. A nil one marks an end of
    // the chain, so s1 comes first and s2 last.
    r.segments = {{s1, segmentImage("", diagram, 130, 40, c1, OBID(), s2)},
                  {s2, segmentImage("", diagram, 160, 40, c1, s1, OBID())}};
    r.labels = {{l1, labelImage("Customer", diagram, "Customer", n1)}, {l2, labelImage("Order", diagram, "Order", n2)}};
    r.itemRefs = {{r1, itemRefImage("Customer", diagram, 1, n1, l1, customer)},
                  {r2, itemRefImage("Order", diagram, 1, n2, l2, order, r1)}};
    r.properties = {{p1, propertyValueImage("author", "ann", n1)}, {p2, propertyValueImage("font", "bold", l1)}};
    return r;
}

// With the text filled in and the state set to loaded, the diagram's name can be put in a message
// without a request. The refusal test relies on this when it expects no calls at all.
Graph loadedDiagram(const OBID& id, const char* text) {
    Graph graph(id);
    graph.proxy()->text = text;
    graph.proxy()->setState(ORB_proxy::loaded);
    return graph;
}

template <class T> T* named(const CVList<T>& list, const OBID& id) {
    // An object copied from another diagram is found here by the identifier of its source, not by
    // its own new one. Use withId where the object's own identifier matters.
    return findNamed(list, id);
}

bool unchanged(const FIGraph& g) {
    // There is one list for each of the seven sequences a save sends, so this being true means
    // that a save would have nothing to report.
    return g.changedNodes.isEmpty() && g.changedConnectors.isEmpty() && g.changedConnectedNodes.isEmpty() &&
           g.changedSegments.isEmpty() && g.changedLabels.isEmpty() && g.changedItemRefs.isEmpty() &&
           g.changedProperties.isEmpty();
}

// Operation indexes are counted per interface: 4 is the load on Graph but the start of an edit on
// RepositoryObject. The interface name in the tail is what tells the two apart.
const Bytes loadCall = callTail(4, "Graph", {});
const Bytes editCall = callTail(4, "RepositoryObject", {});
const Bytes quitCall = callTail(5, "RepositoryObject", {});

TEST_F(DiagramContent, OneCallLoadsTheDiagramAndLinksItByIdentifier) {
    struct Case {
        const char* name;
        bool labelImageLeftOut;
        size_t calls;
    };
    for (const Case& c : {Case{"every image packed", false, 1}, Case{"one label's image left out", true, 2}}) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        serve(server);
        Reply reply = smallGraph();
        // Copied before the image is emptied, because the server must still be able to give it
        // when the label is asked for by itself.
        const Bytes leftOut = reply.labels[1].second;
        if (c.labelImageLeftOut)
            reply.labels[1].second = {};
        server.then(answerOk(resultBytes(reply.bytes())));
        // Queued in both cases but used only when the image was left out. The call count below
        // shows that the complete reply leaves it waiting.
        server.then(answerOk(resultBytes(xdrOpaque(leftOut))));
        {
            // The inner scope destroys the graph before the last count of calls, so that count
            // also covers whatever the unload might send.
            FIGraph graph;
            EXPECT_EQ(graph.load(Graph(orders)), 0);
            ASSERT_EQ(server.calls.size(), c.calls);
            EXPECT_TRUE(endsWith(recordBody(server.calls[0]), loadCall));
            // The argument opaque is 4 bytes long and holds only a record mark: the top bit says
            // last fragment, and the remaining bits give a length of 0.
            EXPECT_TRUE(endsWith(recordBody(server.calls[0]), words({4, 0x80000000})));
            if (c.labelImageLeftOut) {
                EXPECT_TRUE(endsWith(recordBody(server.calls[1]), callTail(0, "CompLabel", {})));
                EXPECT_TRUE(sentTo(server.calls[1], l2));
            }
            EXPECT_TRUE(posted().empty());

            FINode* first = named(graph.nodes, n1);
            FINode* second = named(graph.nodes, n2);
            FIConnector* connector = named(graph.connectors, c1);
            FISegment* front = named(graph.segments, s1);
            FISegment* back = named(graph.segments, s2);
            FIConnectedNode* note = named(graph.connectedNodes, cn1);
            ASSERT_TRUE(first && second && connector && front && back && note);
            EXPECT_EQ(first->sizeX, 120);
            EXPECT_EQ(connector->from, first);
            EXPECT_EQ(connector->to, second);
            EXPECT_EQ(chainOf(connector), (std::vector<const FISegment*>{front, back}));
            EXPECT_EQ(note->from, first);
            ASSERT_EQ(first->labels.count(), 1);
            ASSERT_EQ(second->labels.count(), 1);
            const FILabel* secondLabel = second->labels[0];
            EXPECT_EQ(secondLabel->id, l2);
            EXPECT_STREQ(secondLabel->value.chars(), "Order");
            ASSERT_EQ(secondLabel->itemRefs.count(), 1);
            const FICompItemRef* qualified = secondLabel->itemRefs[0];
            ASSERT_EQ(first->labels[0]->itemRefs.count(), 1);
            // The qualifier hangs on a label of the other node, so it can be found only by
            // searching the whole diagram, not just the reference's own label.
            EXPECT_EQ(qualified->qualifyingRef, first->labels[0]->itemRefs[0]);
            EXPECT_EQ(qualified->item.proxy()->obid(), order);
            ASSERT_EQ(first->properties.count(), 1);
            EXPECT_STREQ(first->properties[0]->value.chars(), "ann");
            ASSERT_EQ(first->labels[0]->properties.count(), 1);
            // The property's owner is a label here, which shows that owners are looked up among
            // labels as well as components.
            EXPECT_EQ(first->labels[0]->properties[0]->partId, l1);
            EXPECT_TRUE(graph.unattached.isEmpty());
            EXPECT_TRUE(unchanged(graph));
            expectLinksAgree(graph);
            // Two nodes, one connector, one connected node and two segments make 6. The labels,
            // references and properties are left out of this list.
            EXPECT_EQ(graph.components.count(), 6);
            // Segments naming their neighbours would keep each other.
            EXPECT_EQ(cachedProxies<Segment_proxy>(), 0);
        }
        // Viewing only: the unload sends nothing.
        EXPECT_EQ(server.calls.size(), c.calls);
    }
}

// Every factory of the load, logging what it made.
class LoggingGraph : public FIGraph {
public:
    // The override lets the base class make the object first, because note reads the identifier of
    // the finished object. The pointer is passed through unchanged, so the load behaves as it
    // would without the log.
    FINode* makeNode(const Node& h, int copy) override { return note(FIGraph::makeNode(h, copy)); }
    FIConnector* makeConnector(const Connector& h, int copy) override {
        return note(FIGraph::makeConnector(h, copy));
    }
    FIConnectedNode* makeConnectedNode(const ConnectedNode& h, int copy) override {
        return note(FIGraph::makeConnectedNode(h, copy));
    }
    FISegment* makeSegment(const Segment& h, int copy) override { return note(FIGraph::makeSegment(h, copy)); }
    FILabel* makeLabel(const CompLabel& h, int copy) override { return note(FIGraph::makeLabel(h, copy)); }
    FICompItemRef* makeItemRef(const CompItemRef& h, int copy) override {
        FICompItemRef* ref = note(FIGraph::makeItemRef(h, copy));
        references.push_back(ref);
        return ref;
    }
    FIProperty* makeProperty(const PropertyValue& h, int copy) override {
        // Every reference is linked to its qualifier before any property.
        for (const FICompItemRef* ref : references)
            resolvedBeforeProperties &= ref->qualifyingRefId.isNil() || ref->qualifyingRef != nullptr;
        return note(FIGraph::makeProperty(h, copy));
    }

    template <class T> T* note(T* made) {
        made_.push_back(made->id.counter);
        return made;
    }

    std::vector<uint32_t> made_;
    std::vector<const FICompItemRef*> references;
    bool resolvedBeforeProperties = true;
};

TEST_F(DiagramContent, FactoriesRunKindByKindFromTheLastElement) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(smallGraph().bytes())));
    LoggingGraph graph;
    ASSERT_EQ(graph.load(Graph(orders)), 0);
    // Kinds come in the order of the reply's sequences, and each sequence is walked backwards:
    // nodes 12, 11, connector 13, connected node 16, segments 15, 14, labels 18, 17, references
    // 20, 19, properties 22, 21.
    EXPECT_EQ(graph.made_, (std::vector<uint32_t>{12, 11, 13, 16, 15, 14, 18, 17, 20, 19, 22, 21}));
    // Reference 20 is qualified by 19, which is made after it. The link can therefore be set only
    // once both exist, yet it has to be there before the first property is made.
    EXPECT_TRUE(graph.resolvedBeforeProperties);
    EXPECT_EQ(server.calls.size(), 1u);
}

TEST_F(DiagramContent, MissingObjectsAndFailedLoads) {
    struct Case {
        const char* name;
        Bytes reply;
        int result;
        int components;
    };
    // The connector lacks its far node n2, the segment its next neighbour s2, and the connected
    // node the node it hangs on. The four objects that did arrive must still be kept.
    Reply dangling;
    dangling.nodes = {{n1, nodeImage("Customer", orders, 0, 0, 1, 1)}};
    dangling.connectors = {{c1, connectorImage("places", orders, 1, 0, 0, n2, n1)}};
    dangling.segments = {{s1, segmentImage("", orders, 0, 0, c1, OBID(), s2)}};
    dangling.connectedNodes = {{cn1, connectedNodeImage("note", orders, 0, 0, 1, 1, n2)}};
    const Case cases[] = {
        {"ends, owners and neighbours missing from the content", dangling.bytes(), 0, 4},
        {"empty sequences", Reply().bytes(), 0, 0},
        {"loadGraph answering -1", smallGraph().bytes(0xFFFFFFFF), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        serve(server);
        server.then(answerOk(resultBytes(c.reply)));
        FIGraph graph;
        EXPECT_EQ(graph.load(Graph(orders)), c.result);
        EXPECT_EQ(graph.components.count(), c.components);
        EXPECT_TRUE(unchanged(graph));
        expectLinksAgree(graph);
        for (int i = 0; i < graph.components.count(); ++i)
            EXPECT_EQ(graph.components[i]->state, 0);
        // Only the dangling reply leaves a connector behind, so the other cases skip this block.
        if (FIConnector* connector = named(graph.connectors, c1)) {
            EXPECT_EQ(connector->from, named(graph.nodes, n1));
            // The identifier of the missing end is cleared along with the pointer, so the content
            // never names something it does not hold. The single call below shows that the missing
            // object is not asked for either.
            EXPECT_TRUE(connector->toId.isNil());
            EXPECT_TRUE(named(graph.segments, s1)->nextId.isNil());
            EXPECT_TRUE(named(graph.connectedNodes, cn1)->fromId.isNil());
        }
        EXPECT_EQ(server.calls.size(), 1u);
    }
}

// Links from the server need not agree with each other: a chain that runs in a
// circle, or a neighbour that names another one back, must still unload.
TEST_F(DiagramContent, SegmentLinksThatDisagreeStillUnload) {
    const OBID s3 = makeId("Segment", 23);
    struct Case {
        const char* name;
        std::vector<std::pair<OBID, Bytes>> segments;
    };
    // In the circle, s1 and s2 each name the other as next, so following next from either never
    // reaches an end. In the other case both s1 and s3 name s2 as next, while s2 names only s3
    // back.
    const Case cases[] = {
        {"a circle", {{s1, segmentImage("", orders, 1, 1, c1, OBID(), s2)}, {s2, segmentImage("", orders, 2, 2, c1, OBID(), s1)}}},
        {"a neighbour naming another back",
         {{s1, segmentImage("", orders, 1, 1, c1, OBID(), s2)},
          {s2, segmentImage("", orders, 2, 2, c1, s3, OBID())},
          {s3, segmentImage("", orders, 3, 3, c1, OBID(), s2)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        serve(server);
        Reply reply = smallGraph();
        reply.segments = c.segments;
        server.then(answerOk(resultBytes(reply.bytes())));
        FIGraph graph;
        ASSERT_EQ(graph.load(Graph(orders)), 0);
        // Unloaded by hand, so that the emptied list can be checked while the graph still exists.
        graph.unload();
        EXPECT_EQ(graph.components.count(), 0);
    }
}

TEST_F(DiagramContent, AConnectorOrConnectedNodeListedTwiceIsHeldOnceByItsEnds) {
    ScriptedServer server;
    serve(server);
    Reply reply = smallGraph();
    // The repeated element has the same identifier and the same ends as the first, so linking it
    // again would enter it in the nodes' lists a second time.
    reply.connectors.push_back(reply.connectors[0]);
    reply.connectedNodes.push_back(reply.connectedNodes[0]);
    server.then(answerOk(resultBytes(reply.bytes())));
    FIGraph graph;
    ASSERT_EQ(graph.load(Graph(orders)), 0);
    FINode* first = named(graph.nodes, n1);
    FINode* second = named(graph.nodes, n2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->connectorsOut.count(), 1);
    EXPECT_EQ(second->connectorsIn.count(), 1);
    EXPECT_EQ(first->connectedNodes.count(), 1);
    // Each end lets go of what it held once: nothing is touched after it went.
    graph.unload();
    EXPECT_EQ(graph.components.count(), 0);
}

TEST_F(DiagramContent, EditModeAndUnloading) {
    const OBID other = diagramNamed(2);
    ScriptedServer server;
    serve(server);
    FIGraph graph;

    // Editing A, then loading B: A's edit is ended first.
    server.then(answerOk(resultBytes(smallGraph().bytes())));
    server.then(answerResult(0));
    // An edit is two calls: the whole load first and then the edit request, sent to the diagram
    // itself. The answers above are queued in that order.
    ASSERT_EQ(graph.edit(Graph(orders)), 0);
    EXPECT_EQ(graph.editing, 1);
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), loadCall));
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), editCall));
    EXPECT_TRUE(sentTo(server.calls[1], orders));
    // The quit for the first diagram goes out before the load of the next, so its answer has to be
    // queued first. Swapped, the load would be given the bare result.
    server.then(answerResult(0));
    server.then(answerOk(resultBytes(Reply().bytes())));
    EXPECT_EQ(graph.load(Graph(other)), 0);
    ASSERT_EQ(server.calls.size(), 4u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[2]), quitCall));
    EXPECT_TRUE(sentTo(server.calls[2], orders));
    EXPECT_TRUE(sentTo(server.calls[3], other));
    EXPECT_EQ(graph.editing, 0);
    EXPECT_TRUE(graph.components.isEmpty());

    // Loading B again while only viewing it sends no quit; a refused edit
    // leaves the content loaded for viewing.
    server.then(answerOk(resultBytes(smallGraph(other).bytes())));
    server.then(answerResult(0xFFFFFFFF));
    EXPECT_EQ(graph.edit(Graph(other)), -1);
    ASSERT_EQ(server.calls.size(), 6u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[4]), loadCall));
    EXPECT_TRUE(endsWith(recordBody(server.calls[5]), editCall));
    EXPECT_EQ(graph.editing, 0);
    EXPECT_EQ(graph.components.count(), 6);
    // Only the edit was refused. The diagram is still held and its 6 components stay in place for
    // viewing.
    EXPECT_EQ(graph.diagram().proxy()->obid(), other);

    // A new diagram: nothing is loaded and nothing sent.
    EXPECT_EQ(graph.editNew(Graph(orders)), 0);
    EXPECT_EQ(server.calls.size(), 6u);
    EXPECT_EQ(graph.editing, 1);
    EXPECT_TRUE(graph.components.isEmpty());

    // Unloading while editing ends the edit and leaves no change records.
    auto* node = new FINode(&graph, "class");
    node->newProperty("author", "bob");
    server.then(answerResult(0));
    graph.unload();
    ASSERT_EQ(server.calls.size(), 7u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[6]), quitCall));
    EXPECT_TRUE(unchanged(graph));
    EXPECT_TRUE(graph.diagram().isNil());
    EXPECT_EQ(graph.editing, 0);
    EXPECT_TRUE(posted().empty());
}

// A refusal posts two messages: the first gives the reason, 112258 for no diagram held or given
// and 112259 for not editing, and the second names what failed, 112149 for a load, 112141 for an
// edit, 112162 for a save.
TEST_F(DiagramContent, RefusalsAndTheirMessages) {
    struct Case {
        const char* name;
        std::function<int(FIGraph&)> run;
        std::vector<int> numbers;
        // Looked for in the second message. It is the diagram's name, or "?" when there is no
        // diagram to take a name from.
        std::string text;
    };
    const Graph source = loadedDiagram(diagramNamed(3), "Stock flow");
    const Case cases[] = {
        {"load of no diagram", [](FIGraph& g) { return g.load(Graph()); }, {112258, 112149}, "?"},
        {"edit of no diagram", [](FIGraph& g) { return g.edit(Graph()); }, {112258, 112141}, "?"},
        {"editNew of no diagram", [](FIGraph& g) { return g.editNew(Graph()); }, {112258, 112141}, "?"},
        {"loadCopy of no diagram", [](FIGraph& g) { return g.loadCopy(Graph()); }, {112258, 112149}, "?"},
        {"loadCopy while no diagram is held", [&source](FIGraph& g) { return g.loadCopy(source); },
         {112258, 112149}, "Stock flow"},
        {"save while no diagram is held", [](FIGraph& g) { return g.save(); }, {112258, 112162}, "?"},
        {"save while not editing",
         [](FIGraph& g) {
             // Setting the member directly gives the graph a diagram without a load or an edit, so
             // save gets past its first check and stops at the second.
             g.graph = loadedDiagram(orders, "Orders");
             return g.save();
         },
         {112259, 112162}, "Orders"},
    };
    ScriptedServer server;
    serve(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        FIGraph graph;
        EXPECT_EQ(c.run(graph), -1);
        EXPECT_EQ(numbers(), c.numbers);
        for (const Posted& p : posted())
            EXPECT_EQ(p.severity, ERROR);
        // Must hold before textOf(1) is read, since that takes the second message.
        ASSERT_EQ(handler.count(), 2);
        EXPECT_NE(textOf(1).find(c.text), std::string::npos) << textOf(1);
        EXPECT_EQ(graph.editing, 0);
    }
    EXPECT_TRUE(server.calls.empty());
}

// The wire forms of the records a save sends, spelt out from the layouts.
Bytes nodeRecord(const FINode* n, uint32_t state) {
    // The state is a parameter and not read from the object, because a successful save sets it
    // back to 0. A test that builds its expected bytes after the save has to say which state was
    // sent.
    return componentRecord(n, state) + floats({n->x, n->y, n->sizeX, n->sizeY});
}

Bytes connectorRecord(const FIConnector* c, uint32_t state) {
    // In the record the near end comes before the far end, the reverse of the order in which
    // smallGraph passes them to connectorImage.
    return componentRecord(c, state) + xdrId(c->fromId) + xdrId(c->toId) + floats({c->width, c->endX, c->endY});
}

Bytes segmentRecord(const FISegment* s, uint32_t state) {
    return componentRecord(s, state) + xdrId(s->connectorId) + xdrId(s->previousId) + xdrId(s->nextId) +
           floats({s->startX, s->startY});
}

class SavedContent : public DiagramContent {
protected:
    // Every test here starts in edit mode on the small graph. The calls of the load and the edit
    // are cleared, so call counts in the tests begin at zero.
    void SetUp() override {
        DiagramContent::SetUp();
        serve(server);
        server.then(answerOk(resultBytes(smallGraph().bytes())));
        server.then(answerResult(0));
        ASSERT_EQ(graph.edit(Graph(orders)), 0);
        server.calls.clear();
    }
    // The unload ends the edit with a request, so an answer is queued for it first. It runs before
    // the base class is torn down, while the server can still reply.
    void TearDown() override {
        server.then(answerResult(0));
        graph.unload();
        DiagramContent::TearDown();
    }
    const Bytes& lastCall() const { return server.calls.back(); }

    // Declared before the graph so that it is destroyed after it: members go in reverse order, and
    // the graph may still need the server on its way out.
    ScriptedServer server;
    FIGraph graph;
};

TEST_F(SavedContent, NoChangesSendSevenEmptySequences) {
    server.then(answerResult(0, words({0})));
    EXPECT_EQ(graph.save(), 0);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(lastCall()), callTail(5, "Graph", Bytes(28, 0))));
    // Seven empty sequences are seven counts of 4 bytes, 28 in all. The opaque length 0x20 is 32,
    // the 4 bytes of the record mark plus 28, and 0x8000001C is the last-fragment bit together
    // with the length 28.
    EXPECT_TRUE(endsWith(recordBody(lastCall()), words({0x20, 0x8000001C}) + Bytes(28, 0)));
    EXPECT_TRUE(posted().empty());
}

TEST_F(SavedContent, EachSequenceListsItsChangesInReverseOrderOfEntry) {
    FINode* first = named(graph.nodes, n1);
    FINode* second = named(graph.nodes, n2);
    FIConnector* connector = named(graph.connectors, c1);
    first->setPosition(11, 20);
    second->setSize(90, 40);
    FISegment* back = named(graph.segments, s2);
    FISegment* front = named(graph.segments, s1);
    // Taking it out of the chain changes its neighbour too, so the front segment gets a change
    // record without being edited directly. The front is entered first and the removed one second,
    // which is why the removed one leads in the bytes sent.
    delete back;
    // Its record is made once it has left the chain.
    const Bytes backRemoved = xdrId(s2) + nilId + words({2}) + xdrString("") + xdrId(c1) + nilId + nilId +
                              floats({160, 40});
    FICompItemRef* ref = named(named(graph.nodes, n1)->labels.first()->itemRefs, r1);
    ref->setState(3);
    // Two nodes, no connectors, no connected nodes, two segments. The first node was moved before
    // the second was resized, so the second comes first.
    const Bytes expected = words({2}) + nodeRecord(second, 3) + nodeRecord(first, 3) + words({0}) + words({0}) +
                           words({2}) + backRemoved + segmentRecord(front, 3);
    const OBID renamedItem = makeId("Item", 40);
    // After the result and a count of 2 come pairs of an item and the reference that is to name it
    // from now on. The reference r1 gets a new item, while r2 is given the one it already had.
    server.then(answerResult(0, words({2}) + xdrId(renamedItem) + xdrId(r1) + xdrId(order) + xdrId(r2)));
    EXPECT_EQ(graph.save(), 0);
    ASSERT_EQ(server.calls.size(), 1u);
    const Bytes body = recordBody(lastCall());
    const Bytes head = words({5}) + xdrString("Graph");
    const auto at = std::search(body.begin(), body.end(), head.begin(), head.end());
    ASSERT_NE(at, body.end());
    // The 8 bytes skipped after the interface name are the opaque's length and the record mark,
    // one word each, so arguments begins at the count of the first sequence.
    const Bytes arguments(at + static_cast<long>(head.size()) + 8, body.end());
    // The first four of the seven sequences; two references follow.
    ASSERT_GT(arguments.size(), expected.size());
    EXPECT_EQ(Bytes(arguments.begin(), arguments.begin() + static_cast<long>(expected.size())), expected);
    // The item comes from the reply, so a successful save can also change the content and not just
    // clear its records.
    EXPECT_EQ(ref->item.proxy()->obid(), renamedItem);
    EXPECT_TRUE(unchanged(graph));
    EXPECT_EQ(first->state, 0);
    EXPECT_EQ(front->state, 0);
    EXPECT_EQ(connector->state, 0);
    EXPECT_TRUE(posted().empty());
}

TEST_F(SavedContent, AFailedSaveKeepsEveryChangeForTheNextOne) {
    FINode* first = named(graph.nodes, n1);
    first->setPosition(1, 2);
    // The connector ends at this node and goes with it, which is why one changed connector is
    // expected below although the test never touches it.
    delete named(graph.nodes, n2);
    // One refusal for each of the two saves. The change lists must survive the first for the
    // second to have anything to send.
    server.then(answerResult(0xFFFFFFFF, words({0})));
    server.then(answerResult(0xFFFFFFFF, words({0})));
    EXPECT_EQ(graph.save(), -1);
    EXPECT_EQ(graph.save(), -1);
    ASSERT_EQ(server.calls.size(), 2u);
    const Bytes firstBody = recordBody(server.calls[0]), secondBody = recordBody(server.calls[1]);
    // The request ids differ; everything from the operation index on is equal.
    const Bytes head = words({5}) + xdrString("Graph");
    const auto a = std::search(firstBody.begin(), firstBody.end(), head.begin(), head.end());
    const auto b = std::search(secondBody.begin(), secondBody.end(), head.begin(), head.end());
    ASSERT_NE(a, firstBody.end());
    ASSERT_NE(b, secondBody.end());
    EXPECT_EQ(Bytes(a, firstBody.end()), Bytes(b, secondBody.end()));
    EXPECT_EQ(first->state, 3);
    EXPECT_EQ(graph.changedNodes.count(), 2);
    EXPECT_EQ(graph.changedConnectors.count(), 1);
    // Entries stand in order of change: index 0 is the moved node and index 1 the deleted one,
    // kept as a record in state 2.
    EXPECT_EQ(graph.changedNodes[1]->state, 2);
}

TEST_F(SavedContent, ACopiedDiagramIsSavedAsCreatedObjects) {
    const OBID source = diagramNamed(4);
    const OBID a = makeId("Node", 51), b = makeId("Node", 52), link = makeId("Connector", 53);
    Reply copied;
    copied.nodes = {{a, nodeImage("Shipment", source, 1, 2, 3, 4)}, {b, nodeImage("Invoice", source, 5, 6, 7, 8)}};
    copied.connectors = {{link, connectorImage("bills", source, 1, 2, 3, b, a)}};
    server.then(answerOk(resultBytes(copied.bytes())));
    EXPECT_EQ(graph.loadCopy(Graph(source)), 0);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(sentTo(server.calls[0], source));
    // The 6 components already there plus two nodes and a connector from the source.
    EXPECT_EQ(graph.components.count(), 9);
    FINode* copyOfA = named(graph.nodes, a);
    FINode* copyOfB = named(graph.nodes, b);
    FIConnector* copyOfLink = named(graph.connectors, link);
    ASSERT_TRUE(copyOfA && copyOfB && copyOfLink);
    // A copy gets a new identifier within the receiving diagram and remembers the old one in
    // sourceId. The connector's ends must point to the new nodes; with the old identifiers, the
    // saved link would lead back into the source diagram.
    EXPECT_NE(copyOfA->id, a);
    EXPECT_EQ(copyOfA->id.user1, orders.user1);
    EXPECT_EQ(copyOfA->id.user2, orders.user2);
    EXPECT_EQ(copyOfLink->fromId, copyOfA->id);
    EXPECT_EQ(copyOfLink->toId, copyOfB->id);
    EXPECT_EQ(copyOfA->sourceId, a);
    EXPECT_EQ(copyOfLink->sourceId, link);
    expectLinksAgree(graph);

    server.then(answerResult(0, words({0})));
    EXPECT_EQ(graph.save(), 0);
    // The factories run from the last element, so the copy of b is entered before the copy of a.
    // The save reverses that and a comes first. State 1 marks created objects, and the five zeros
    // are the kinds the source did not contain.
    const Bytes expected = words({2}) + nodeRecord(copyOfA, 1) + nodeRecord(copyOfB, 1) + words({1}) +
                           connectorRecord(copyOfLink, 1) + words({0, 0, 0, 0, 0});
    EXPECT_TRUE(endsWith(recordBody(lastCall()), callTail(5, "Graph", expected)));
    EXPECT_EQ(copyOfLink->state, 0);
}

TEST_F(SavedContent, LookUpsFindTheObjectNearestTheEndOfItsList) {
    server.then(answerOk(resultBytes(smallGraph().bytes())));
    // Copying the diagram into itself gives two objects for each identifier: the original carries
    // n1 as its id and the copy as its sourceId. The copies are added last, so a search from the
    // end of the list meets them first.
    ASSERT_EQ(graph.loadCopy(Graph(orders)), 0);
    EXPECT_EQ(graph.components.count(), 12);
    FINode* original = withId(graph.nodes, n1);
    FINode* copy = graph.findNode(Node(n1));
    ASSERT_NE(original, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sourceId, n1);
    EXPECT_EQ(graph.findComponent(Component(n1)), copy);
    // The two connectors show that links stay within their own set: the original still starts at
    // the original node and the copied one at the copied node.
    EXPECT_EQ(withId(graph.connectors, c1)->from, original);
    EXPECT_EQ(graph.findConnector(Connector(c1))->from, copy);
    ASSERT_EQ(copy->labels.count(), 1);
    EXPECT_NE(copy->labels[0]->id, l1);
    expectLinksAgree(graph);

    const FICompItemRef* copiedRef = copy->labels[0]->itemRefs.first();
    EXPECT_EQ(graph.findItemRef(CompItemRef(r1)), copiedRef);

    // The node takes its labels and their references with it, so the searches for r1 and n1 both
    // fall back to the original. Once that is deleted as well, they must return null.
    delete copy;
    EXPECT_EQ(graph.findItemRef(CompItemRef(r1)), original->labels[0]->itemRefs.first());
    EXPECT_EQ(graph.findNode(Node(n1)), original);
    EXPECT_EQ(graph.findComponent(Component(n1)), original);
    delete original;
    EXPECT_EQ(graph.findItemRef(CompItemRef(r1)), nullptr);
    EXPECT_EQ(graph.findNode(Node(n1)), nullptr);
    EXPECT_EQ(graph.findGraphComponent(GraphComponent(n1)), nullptr);
    EXPECT_EQ(graph.findComponent(Component(n1)), nullptr);
    // The single call is the copy's load. Looking something up, even without success, does not ask
    // the server.
    EXPECT_EQ(server.calls.size(), 1u);
}

TEST_F(DiagramContent, AnItemRenameFollowsTheNewVersionOfTheDiagram) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(smallGraph().bytes())));
    FIGraph graph;
    ORB_Sequence<ItemChange> itemChanges;
    itemChanges.at(0, 1) = ItemChange{customer, makeId("Item", 41)};
    ORB_Sequence<FileChange> fileChanges;
    // The first entry concerns another diagram, so the search has to go past it to find the one
    // for the diagram held.
    fileChanges.at(0, 1) = FileChange{makeId("Graph", 5), makeId("Graph", 6)};
    fileChanges.at(1, 1) = FileChange{orders, diagramNamed(9)};
    // Nothing is held: nothing happens.
    graph.propagateItemChanges(Item(customer), "Client", itemChanges, fileChanges);
    EXPECT_TRUE(graph.diagram().isNil());

    ASSERT_EQ(graph.load(Graph(orders)), 0);
    graph.propagateItemChanges(Item(customer), "Client", itemChanges, fileChanges);
    EXPECT_EQ(graph.diagram().proxy()->obid(), diagramNamed(9));
    const FICompItemRef* ref = named(named(graph.nodes, n1)->labels.first()->itemRefs, r1);
    // The reference is moved to the item's new identifier in memory alone: the one call counted
    // below is the load.
    EXPECT_EQ(ref->item.proxy()->obid(), makeId("Item", 41));
    EXPECT_EQ(server.calls.size(), 1u);
}

} // namespace
