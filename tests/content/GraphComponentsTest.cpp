// Nodes, connected nodes, connectors and segments: their records, their
// reading from state images, the setters and their no-change rules, the
// chain of a connector's segments, and what destroying one leaves behind.
#include <cmath>
#include <functional>

#include "tests/content/RecordBytes.h"
#include "tests/content/TestFileInfo.h"
#include "tests/content/TestGraph.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace diagramImages;
using GraphComponents = GraphTest;

// A function rather than a shared constant, as user2 is set after makeId. The 7 is the value to
// look for later: the copying pass of LoadedComponentsReadTheirImages expects it in a new
// identifier, which therefore took it from the held diagram and not from the image.
OBID heldDiagramId() {
    OBID id = makeId("Graph", 1, 0x00050001);
    id.user2 = 7;
    return id;
}

// Two nodes, a connector from a to b drawn by three chained segments, a
// connected node on a, and a second connector d with one segment; all
// settled as if loaded.
struct Drawing {
    // The order here matters. The diagram is set before any component is made, since new
    // identifiers take user words from it, and a and b must exist before the connector that names
    // them. The chain is built by naming the predecessor: s2 follows s1 and s3 follows s2, which
    // gives s1, s2, s3. The single segment t serves the cases below as a segment of another
    // connector.
    Drawing() {
        graph.graph = Graph(heldDiagramId());
        a = new FINode(&graph, "class");
        b = new FINode(&graph, "class");
        c = new FIConnector(&graph, "association", a, b);
        s1 = new FISegment(&graph, "", c, nullptr);
        s2 = new FISegment(&graph, "", c, s1);
        s3 = new FISegment(&graph, "", c, s2);
        n = new FIConnectedNode(&graph, "note", a);
        d = new FIConnector(&graph, "association", b, a);
        t = new FISegment(&graph, "", d, nullptr);
        // Must come before afterSave. It gives the setter cases a known starting value of (10,
        // 20), and the mark it leaves is cleared together with those of the constructors.
        a->setPosition(10, 20);
        // New objects start in state 1 and stand in the change lists. afterSave brings them to
        // state 0 and empties the lists, so whatever a case finds there afterwards was caused by
        // its own action.
        graph.afterSave();
    }
    FIGraph graph;
    FINode* a;
    FINode* b;
    FIConnector* c;
    FISegment* s1;
    FISegment* s2;
    FISegment* s3;
    FIConnectedNode* n;
    FIConnector* d;
    FISegment* t;
};

// Looks at the four change lists alone and not at the state of any object. Cases that must prove
// an object untouched therefore check its state as well.
bool nothingChanged(const FIGraph& g) {
    return g.changedNodes.isEmpty() && g.changedConnectors.isEmpty() && g.changedConnectedNodes.isEmpty() &&
           g.changedSegments.isEmpty();
}

using Chain = std::vector<const FISegment*>;

// The expected bytes are written out word by word, so the layout is pinned independently of the
// helpers that build records in the next test. In order: the identifier (counter, host, time,
// length and characters of the class name, two user words), a nil source identifier, the state,
// the type, then position and size as four floats, where 0x41200000 is 10 and 0x42F00000 is 120.
TEST_F(GraphComponents, NodeRecordBytes) {
    FINode node;
    node.id.counter = 2;
    node.id.hostId = 0x0A000001;
    node.id.time = 0x3B9ACA00;
    node.id.className = "Node";
    node.id.user1 = 0x00010001;
    node.state = 1;
    node.type = "note";
    node.x = 10;
    node.y = 20;
    node.sizeX = 120;
    node.sizeY = 40;
    const Bytes expected = words({0x00000002, 0x0A000001, 0x3B9ACA00, 0x00000004, 0x4E6F6465, 0x00010001, 0}) +
                           nilId + words({1, 4, 0x6E6F7465, 0x41200000, 0x41A00000, 0x42F00000, 0x42200000});
    // Checks the expectation itself before it is used: 7 words before the nil identifier make 28
    // bytes, the nil identifier has 24 (six words, its class name being just a zero length), and 7
    // words after it make 28, so 28 + 24 + 28 = 80.
    ASSERT_EQ(expected.size(), 80u);
    EXPECT_EQ(written(node), expected);
    FINode back;
    // Reads the hand-written bytes and not the output of written(node), so a mistake that writer
    // and reader share cannot cancel itself out.
    ASSERT_TRUE(readFrom(expected, back));
    EXPECT_EQ(back.id, node.id);
    EXPECT_EQ(back.state, 1);
    EXPECT_STREQ(back.type.chars(), "note");
    EXPECT_EQ(back.sizeX, 120);
    EXPECT_EQ(back.sizeY, 40);
}

TEST_F(GraphComponents, LinkRecordsCarryIdentifiersBeforeCoordinates) {
    const OBID self = makeId("Connector", 3), one = makeId("Node", 4), two = makeId("Segment", 5);
    // The nilId stands for the source identifier, which the lambda below leaves unset. The other
    // parts must agree with the values it assigns: self, state 3 and type "flow".
    const Bytes head = xdrId(self) + nilId + words({3}) + xdrString("flow");
    // Every record starts with the same component record.
    auto headed = [&self](auto& r) {
        r.id = self;
        r.state = 3;
        r.type = "flow";
    };

    FIConnector connector;
    headed(connector);
    connector.fromId = one;
    connector.toId = two;
    // Three different values in a row, so that two swapped floats would show up in the comparison.
    connector.width = 1;
    connector.endX = 2;
    connector.endY = 3;
    const Bytes connectorBytes = head + xdrId(one) + xdrId(two) + floats({1, 2, 3});
    EXPECT_EQ(written(connector), connectorBytes);
    FIConnector connectorBack;
    ASSERT_TRUE(readFrom(connectorBytes, connectorBack));
    EXPECT_EQ(connectorBack.fromId, one);
    EXPECT_EQ(connectorBack.toId, two);
    EXPECT_EQ(connectorBack.endY, 3);

    FIConnectedNode connected;
    headed(connected);
    connected.fromId = two;
    connected.x = 5;
    connected.sizeY = 8;
    // The two floats between are y and sizeX, which were never set. They are written as zeros and
    // not left out, so x is pinned to the first place and sizeY to the last.
    const Bytes connectedBytes = head + xdrId(two) + floats({5, 0, 0, 8});
    EXPECT_EQ(written(connected), connectedBytes);
    FIConnectedNode connectedBack;
    ASSERT_TRUE(readFrom(connectedBytes, connectedBack));
    EXPECT_EQ(connectedBack.fromId, two);
    EXPECT_EQ(connectedBack.sizeY, 8);

    FISegment segment;
    headed(segment);
    segment.connectorId = one;
    segment.nextId = two;
    segment.startX = 7;
    segment.startY = 9;
    // The nilId in the middle is previousId, which stays unset here. It holds its place between
    // the connector and the next segment, so a reader that skipped nil identifiers would take the
    // wrong value for nextId.
    const Bytes segmentBytes = head + xdrId(one) + nilId + xdrId(two) + floats({7, 9});
    EXPECT_EQ(written(segment), segmentBytes);
    FISegment segmentBack;
    ASSERT_TRUE(readFrom(segmentBytes, segmentBack));
    EXPECT_EQ(segmentBack.connectorId, one);
    EXPECT_TRUE(segmentBack.previousId.isNil());
    EXPECT_EQ(segmentBack.nextId, two);
    EXPECT_EQ(segmentBack.startY, 9);
}

// One set of handles, filled by hand, is read twice: once as a plain load and once as a copy. The
// test separates what both share (the values from the image) from what differs: identifier, source
// identifier, state and change lists.
TEST_F(GraphComponents, LoadedComponentsReadTheirImages) {
    const OBID nodeId = makeId("Node", 11), connectorId = makeId("Connector", 12);
    const OBID segmentId = makeId("Segment", 13), nextId = makeId("Segment", 14);
    const OBID connectedId = makeId("ConnectedNode", 15);
    Node node = loadedHandle<Node>(nodeId);
    node.proxy()->type = "class";
    node.proxy()->x = 1;
    node.proxy()->sizeY = 4;
    Connector connector = loadedHandle<Connector>(connectorId);
    connector.proxy()->width = 2;
    connector.proxy()->from = GraphComponent(nodeId);
    connector.proxy()->to = GraphComponent(segmentId);
    Segment segment = loadedHandle<Segment>(segmentId);
    segment.proxy()->startX = 6;
    segment.proxy()->connector = connector;
    // No segment with this identifier is ever made in the graph. The made segment must therefore
    // keep nextId while its next pointer stays null.
    segment.proxy()->next = Segment(nextId);
    ConnectedNode connected = loadedHandle<ConnectedNode>(connectedId);
    connected.proxy()->from = GraphComponent(segmentId);
    connected.proxy()->y = 3;

    for (int copy : {0, 1}) {
        SCOPED_TRACE(copy ? "copying" : "loading");
        FIGraph graph;
        graph.graph = Graph(heldDiagramId());
        FINode* n = graph.makeNode(node, copy);
        // Made before the segment, because the segment looks for its connector while it is being
        // made. The connector's own ends are not looked up at that point: the node already exists,
        // yet c->from is null below.
        FIConnector* c = graph.makeConnector(connector, copy);
        FISegment* s = graph.makeSegment(segment, copy);
        FIConnectedNode* cn = graph.makeConnectedNode(connected, copy);
        EXPECT_STREQ(n->type.chars(), "class");
        EXPECT_EQ(n->x, 1);
        EXPECT_EQ(n->sizeY, 4);
        EXPECT_EQ(c->width, 2);
        // Holds in the copying pass too, where the node has a new identifier by now. An end that
        // is not yet linked keeps the identifier from the image, unlike connectorId of the
        // segment, which is replaced as soon as the connector is found.
        EXPECT_EQ(c->fromId, nodeId);
        EXPECT_EQ(c->toId, segmentId);
        EXPECT_EQ(c->from, nullptr);
        EXPECT_EQ(s->startX, 6);
        EXPECT_EQ(s->nextId, nextId);
        EXPECT_EQ(s->next, nullptr);
        EXPECT_EQ(cn->fromId, segmentId);
        EXPECT_EQ(cn->y, 3);
        // The segment found its connector at once, under the connector's
        // own identifier.
        EXPECT_EQ(s->connector, c);
        EXPECT_EQ(s->connectorId, c->id);
        EXPECT_TRUE(c->segments.contains(s));
        EXPECT_EQ(graph.nodes.count(), 1);
        EXPECT_EQ(graph.segments.count(), 1);
        EXPECT_EQ(graph.components.count(), 4);
        // The casts give the list a single element type. The expected state equals the copy flag:
        // 0 for an object the repository holds already, 1 for one that is new.
        for (const FIComponent* made : {static_cast<FIComponent*>(n), static_cast<FIComponent*>(c),
                                        static_cast<FIComponent*>(s), static_cast<FIComponent*>(cn)})
            EXPECT_EQ(made->state, copy);
        if (copy) {
            EXPECT_EQ(n->sourceId, nodeId);
            EXPECT_EQ(n->id.className, "Node");
            EXPECT_EQ(n->id.user2, 7);
            EXPECT_EQ(graph.changedNodes.count(), 1);
            EXPECT_EQ(graph.changedSegments.count(), 1);
            // The handle still carries the old identifier, while n->id is a new one, so the copy
            // is found through its sourceId.
            EXPECT_EQ(graph.findNode(node), n);
        } else {
            EXPECT_EQ(n->id, nodeId);
            EXPECT_TRUE(nothingChanged(graph));
        }
        EXPECT_EQ(static_cast<FINode*>(n->isA(typeid(FINode))), n);
        EXPECT_EQ(n->isA(typeid(FISegment)), nullptr);
        // A segment counts as a FIGraphComponent, so asking for the base must give that part of
        // the object. A connector does not, and the same question gives null for it.
        EXPECT_EQ(static_cast<FIGraphComponent*>(s->isA(typeid(FIGraphComponent))),
                  static_cast<FIGraphComponent*>(s));
        EXPECT_EQ(c->isA(typeid(FIGraphComponent)), nullptr);
        EXPECT_TRUE(c->typeInfo() == typeid(FIConnector));
    }
}

// One row of the table below. Both functions receive the same Drawing, act first. A pointer that
// act has deleted dangles in check, so check may compare or follow only what is still alive and
// finds removed objects through the change lists.
struct Case {
    const char* name;
    std::function<void(Drawing&)> act;
    std::function<void(Drawing&)> check;
};

TEST_F(GraphComponents, SettersLinksAndDestruction) {
    const float nan = std::nanf("");
    const Case cases[] = {
        {"setPosition with the current values does not mark",
         [](Drawing& g) { g.a->setPosition(10, 20); },
         [](Drawing& g) {
             EXPECT_EQ(g.a->state, 0);
             EXPECT_TRUE(nothingChanged(g.graph));
         }},
        {"a NaN against the current value counts as no change",
         [nan](Drawing& g) {
             // A NaN is unequal to any number, so a plain != would report a change here and store
             // it. The setters must treat it as no difference and keep the old value, which is why
             // x is still 10 afterwards.
             g.a->setPosition(nan, 20);
             g.n->setSize(0, nan);
             g.c->setWidth(nan);
         },
         [](Drawing& g) {
             EXPECT_EQ(g.a->x, 10);
             EXPECT_EQ(g.a->state, 0);
             EXPECT_TRUE(nothingChanged(g.graph));
         }},
        {"one value changed stores both and marks",
         [](Drawing& g) {
             // Two changes in a row: the first marks the node, the second finds it marked. The
             // list must still hold it once, and y must be the later value, 30.
             g.a->setPosition(10, 25);
             g.a->setPosition(10, 30);
             g.n->setSize(4, 0);
             g.s1->setStart(1, 2);
         },
         [](Drawing& g) {
             EXPECT_EQ(g.a->y, 30);
             EXPECT_EQ(g.a->state, 3);
             EXPECT_EQ(g.graph.changedNodes.count(), 1);
             EXPECT_EQ(g.n->sizeX, 4);
             EXPECT_EQ(g.graph.changedConnectedNodes.count(), 1);
             EXPECT_EQ(g.s1->startY, 2);
         }},
        {"destroying a loaded node detaches its connectors and connected nodes",
         [](Drawing& g) {
             // Copied before the delete, because the node's memory is gone afterwards. What stands
             // in the change list then is a separate record under the same identifier.
             const OBID id = g.a->id;
             delete g.a;
             ASSERT_EQ(g.graph.changedNodes.count(), 1);
             EXPECT_EQ(g.graph.changedNodes[0]->id, id);
         },
         [](Drawing& g) {
             EXPECT_EQ(g.graph.changedNodes[0]->state, 2);
             // The record belongs to no content any more; it only waits in the change list with
             // state 2, the mark of a removal.
             EXPECT_EQ(g.graph.changedNodes[0]->fileInfo, nullptr);
             EXPECT_EQ(g.graph.nodes.count(), 1);
             EXPECT_EQ(g.c->from, nullptr);
             EXPECT_TRUE(g.c->fromId.isNil());
             // The node was the start of c, the end of d and the owner of n. Each loses its
             // pointer and its identifier, and since those are part of their records, each is
             // marked modified.
             EXPECT_EQ(g.c->state, 3);
             EXPECT_EQ(g.d->to, nullptr);
             EXPECT_TRUE(g.d->toId.isNil());
             EXPECT_EQ(g.d->state, 3);
             EXPECT_EQ(g.n->from, nullptr);
             EXPECT_TRUE(g.n->fromId.isNil());
             EXPECT_EQ(g.n->state, 3);
             EXPECT_EQ(g.graph.changedConnectors.count(), 2);
             EXPECT_EQ(g.graph.changedConnectedNodes.count(), 1);
         }},
        {"destroying a connector destroys its segments first, each leaving its record",
         [](Drawing& g) { delete g.c; },
         [](Drawing& g) {
             EXPECT_EQ(g.graph.connectors.count(), 1);
             EXPECT_EQ(g.graph.segments.count(), 1);
             ASSERT_EQ(g.graph.changedSegments.count(), 3);
             for (int i = 0; i < 3; ++i)
                 EXPECT_EQ(g.graph.changedSegments[i]->state, 2);
             ASSERT_EQ(g.graph.changedConnectors.count(), 1);
             EXPECT_EQ(g.graph.changedConnectors[0]->state, 2);
             // The record keeps the ends the connector had, although the connector itself has been
             // taken out of the lists of both nodes.
             EXPECT_FALSE(g.graph.changedConnectors[0]->fromId.isNil());
             EXPECT_TRUE(g.a->connectorsOut.isEmpty());
             EXPECT_EQ(g.b->connectorsIn.count(), 0);
             // The drawing holds nine components: two nodes, two connectors, four segments and a
             // connected node. The connector and its three segments are gone, which leaves a, b,
             // n, d and t.
             EXPECT_EQ(g.graph.components.count(), 5);
         }},
        {"destroying a segment joins its neighbours",
         [](Drawing& g) { delete g.s2; },
         [](Drawing& g) {
             EXPECT_EQ(chainOf(g.c), (Chain{g.s1, g.s3}));
             EXPECT_EQ(g.s1->state, 3);
             EXPECT_EQ(g.s3->state, 3);
             // Three entries: the removal record of s2, and s1 and s3, whose links now name each
             // other.
             EXPECT_EQ(g.graph.changedSegments.count(), 3);
         }},
        {"a new segment with no segment to follow goes in front of the first",
         [](Drawing& g) { new FISegment(&g.graph, "", g.c, nullptr); },
         [](Drawing& g) {
             // The list of segments is in the order of their making and not of the chain, so the
             // new one is last in it even though it is first in the chain.
             const FISegment* added = g.c->segments.last();
             EXPECT_EQ(chainOf(g.c), (Chain{added, g.s1, g.s2, g.s3}));
             EXPECT_EQ(added->state, 1);
         }},
        {"a new segment following one of another connector goes in front of the first",
         [](Drawing& g) { new FISegment(&g.graph, "", g.c, g.t); },
         [](Drawing& g) {
             const FISegment* added = g.c->segments.last();
             // t belongs to d, so it is no valid predecessor in c and the call acts as if null had
             // been given. The chain of d must not notice the attempt.
             EXPECT_EQ(chainOf(g.c), (Chain{added, g.s1, g.s2, g.s3}));
             EXPECT_EQ(chainOf(g.d), (Chain{g.t}));
         }},
        {"a new segment following one of its connector goes right behind it",
         [](Drawing& g) { new FISegment(&g.graph, "", g.c, g.s1); },
         [](Drawing& g) {
             EXPECT_EQ(chainOf(g.c), (Chain{g.s1, g.c->segments.last(), g.s2, g.s3}));
             // Putting a segment between s1 and s2 changes the next link of one and the previous
             // link of the other, so both are marked.
             EXPECT_EQ(g.s1->state, 3);
             EXPECT_EQ(g.s2->state, 3);
         }},
        {"moveBefore(null) puts a segment behind the last",
         [](Drawing& g) { g.s1->moveBefore(nullptr); },
         [](Drawing& g) { EXPECT_EQ(chainOf(g.c), (Chain{g.s2, g.s3, g.s1})); }},
        {"moveBehind(null) puts a segment in front of the first",
         [](Drawing& g) { g.s3->moveBehind(nullptr); },
         [](Drawing& g) { EXPECT_EQ(chainOf(g.c), (Chain{g.s3, g.s1, g.s2})); }},
        {"moveBefore and moveBehind a segment",
         [](Drawing& g) {
             // Starting from s1, s2, s3, the moves give s3, s1, s2, then s1, s2, s3, then s2, s1,
             // s3. The second move brings back the first order, and the third shows that the links
             // were left usable.
             g.s3->moveBefore(g.s1);
             g.s3->moveBehind(g.s2);
             g.s2->moveBefore(g.s1);
         },
         [](Drawing& g) { EXPECT_EQ(chainOf(g.c), (Chain{g.s2, g.s1, g.s3})); }},
        {"a move next to a segment of another connector, or itself, changes nothing",
         [](Drawing& g) {
             g.s1->moveBefore(g.t);
             g.s2->moveBehind(g.s2);
         },
         [](Drawing& g) {
             EXPECT_EQ(chainOf(g.c), (Chain{g.s1, g.s2, g.s3}));
             // A refused move must not even unlink and relink the segment in its old place, as
             // that would mark it and its neighbours.
             EXPECT_TRUE(nothingChanged(g.graph));
         }},
        {"firstSegment: null without segments, the front-most one when none are chained",
         [](Drawing& g) {
             // The three segments still belong to c but no longer name each other. firstSegment
             // then has several candidates and gives s1, and lastSegment finds nothing behind s1,
             // so both give the same one.
             g.s1->unlink();
             g.s2->unlink();
             g.s3->unlink();
             delete g.t;
         },
         [](Drawing& g) {
             EXPECT_EQ(g.c->firstSegment(), g.s1);
             EXPECT_EQ(g.c->lastSegment(), g.s1);
             EXPECT_EQ(g.d->firstSegment(), nullptr);
             EXPECT_EQ(g.d->lastSegment(), nullptr);
         }},
        {"a connector may end on a segment of another connector",
         [](Drawing& g) {
             auto* e = new FIConnector(&g.graph, "link", g.s2, g.t);
             EXPECT_EQ(e->from, g.s2);
             EXPECT_EQ(e->toId, g.t->id);
             // Destroys the segment that e starts from. The start of e is cleared in the same way
             // as for a destroyed node, while its other end on t stays linked.
             delete g.s2;
         },
         [](Drawing& g) {
             const FIConnector* e = g.graph.connectors.last();
             EXPECT_EQ(e->from, nullptr);
             EXPECT_TRUE(e->fromId.isNil());
             EXPECT_TRUE(g.t->connectorsIn.contains(e));
         }},
        {"ends and owners of another content are refused",
         [](Drawing& g) {
             // This content ends with the lambda, before check runs. A link wrongly kept to one of
             // its objects would then lead to an object of a content that no longer exists.
             FIGraph other;
             auto* stranger = new FINode(&other, "class");
             g.n->setFrom(stranger);
             g.c->setTo(stranger);
             g.s1->setConnector(new FIConnector(&other, "link", nullptr, nullptr), nullptr);
             auto* e = new FIConnector(&g.graph, "link", stranger, g.b);
             // The ends are judged one by one: the foreign start is dropped and the valid end is
             // still linked.
             EXPECT_EQ(e->from, nullptr);
             EXPECT_EQ(e->to, g.b);
             auto* m = new FIConnectedNode(&g.graph, "note", stranger);
             EXPECT_EQ(m->from, nullptr);
             EXPECT_TRUE(m->fromId.isNil());
         },
         [](Drawing& g) {
             EXPECT_EQ(g.n->from, g.a);
             EXPECT_EQ(g.n->state, 0);
             EXPECT_EQ(g.c->to, g.b);
             EXPECT_EQ(g.c->state, 0);
             EXPECT_EQ(g.s1->connector, g.c);
             EXPECT_EQ(chainOf(g.c), (Chain{g.s1, g.s2, g.s3}));
         }},
        {"setFrom moves a connected node and a connector end",
         [](Drawing& g) {
             g.n->setFrom(g.s2);
             // The connector now starts and ends at b, which is allowed. Only the start moves: it
             // leaves the list of a and enters that of b.
             g.c->setFrom(g.b);
         },
         [](Drawing& g) {
             EXPECT_TRUE(g.a->connectedNodes.isEmpty());
             EXPECT_TRUE(g.s2->connectedNodes.contains(g.n));
             EXPECT_EQ(g.n->state, 3);
             EXPECT_FALSE(g.a->connectorsOut.contains(g.c));
             EXPECT_TRUE(g.b->connectorsOut.contains(g.c));
             EXPECT_EQ(g.c->state, 3);
         }},
        {"a connector's type goes to its segments",
         [](Drawing& g) { g.c->setType("aggregation"); },
         [](Drawing& g) {
             for (const FISegment* s : {g.s1, g.s2, g.s3}) {
                 EXPECT_STREQ(s->type.chars(), "aggregation");
                 EXPECT_EQ(s->state, 3);
             }
             EXPECT_EQ(g.c->state, 3);
             // t belongs to the other connector, so the new type must not reach it.
             EXPECT_STREQ(g.t->type.chars(), "");
         }},
        {"setConnector moves a segment behind the one given",
         [](Drawing& g) { g.s3->setConnector(g.d, g.t); },
         [](Drawing& g) {
             EXPECT_EQ(chainOf(g.c), (Chain{g.s1, g.s2}));
             EXPECT_EQ(chainOf(g.d), (Chain{g.t, g.s3}));
             EXPECT_EQ(g.s3->connectorId, g.d->id);
             EXPECT_FALSE(g.c->segments.contains(g.s3));
         }},
        {"a move to another connector that changes no link still marks the segment",
         [](Drawing& g) {
             // Sets up a move in which no neighbour link changes: d has no segments left, and s1
             // is already out of the chain. After the last afterSave, the mark can come only from
             // the change of connector itself.
             delete g.t;
             g.graph.afterSave();
             g.s1->unlink();
             g.graph.afterSave();
             g.s1->setConnector(g.d, nullptr);
         },
         [](Drawing& g) {
             EXPECT_EQ(g.s1->connector, g.d);
             EXPECT_EQ(g.s1->state, 3);
             EXPECT_EQ(g.graph.changedSegments.count(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh drawing for each row, so no row depends on the one before it. The assertion
        // after it guards the starting point, and expectLinksAgree runs whatever the row was
        // about.
        Drawing g;
        ASSERT_TRUE(nothingChanged(g.graph));
        c.act(g);
        c.check(g);
        expectLinksAgree(g.graph);
    }
}

TEST_F(GraphComponents, NewObjectsWithoutAGraphStayUnlinked) {
    // A content that is not a graph. The node still stores its position and counts as new, but it
    // is not accepted as the end of a connector without a content.
    TestFileInfo info;
    auto* node = new FINode(&info, "class");
    node->setPosition(3, 4);
    EXPECT_EQ(node->x, 3);
    EXPECT_EQ(node->state, 1);
    auto* connector = new FIConnector(nullptr, "link", node, node);
    EXPECT_EQ(connector->from, nullptr);
    connector->setWidth(2);
    // Unlike the node above, the connector has no content at all, and its setter leaves the width
    // as it was.
    EXPECT_EQ(connector->width, 0);
    delete connector;
    delete node;
    // Destroying the node also takes it out of the content's list, so info ends with no entry
    // pointing to freed memory.
    EXPECT_TRUE(info.components.isEmpty());
}

} // namespace
