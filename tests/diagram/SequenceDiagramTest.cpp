// Sequence diagrams in-process, on small diagrams of the sequence
// collection drawn on the recording device: lifelines and their heads by
// look, where event ends attach, the arrowhead of each message kind, and
// the termination mark that keeps to the lower end of its lifeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "content/FICompItemRef.h"
#include "context/DiagramTypeFacts.h"
#include "diagram/CollectionFactories.h"
#include "diagram/ETDCompCollection.h"
#include "diagram/EdNodeNode.h"
#include "diagram/EvTraceNode.h"
#include "diagram/EventConnector.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/GrComposite.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrStickFigure.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/RecordingDevice.h"

namespace {

using namespace diagramBuilder;

// Its load reads nothing and returns 0, so the look a test sees is the one put there by its own
// set calls.
class LookConfiguration : public K5Environment {
public:
    int load() override { return 0; }
};

// A test fills records first, then calls loadOnly, then lays out or shows the collection. Lookups
// by at or drawn need the load done, and positions are checked after the layout has placed things.
class SequenceDiagram : public DiagramTest {
protected:
    // The configuration is installed before a collection is built, and the replaced environment is
    // kept for TearDown. The look starts as UML; a test that wants another sets it before loading.
    void SetUp() override {
        DiagramTest::SetUp();
        registerEtdFacts();
        previous = setGlobalEnvironment(&configuration);
        configuration.set("K5_diagram_look", "UML", K5_RW);
    }
    // The collection goes first, while the configuration is still the global environment. The
    // global is then put back, because configuration is a member and would otherwise leave it
    // pointing at a destroyed object.
    void TearDown() override {
        collection.reset();
        setGlobalEnvironment(previous);
        DiagramTest::TearDown();
    }
    // Arguments given by the caller go ahead of the drawing attributes, which lets a derived
    // collection take its own first. The attributes are passed as addresses of fixture members.
    // The diagram is loaded but not laid out, so a test can still set properties or show
    // components one by one. A second call replaces the collection, so components have to be
    // looked up again after it.
    template <class Collection = ETDCompCollection, class... More> void loadOnly(More&&... more) {
        collection = std::make_unique<Collection>(
            std::forward<More>(more)..., &attributes.font, &attributes.font, &attributes.font,
            &attributes.font, &attributes.font, &attributes.font, &attributes.fill,
            &attributes.hollow, &attributes.handle, &attributes.solid, &attributes.dashed,
            &underlined, &underlined, &lifeline, &termination);
        collection->setDevice(&device);
        // A failed assertion here leaves loadOnly alone; the calling test runs on.
        ASSERT_EQ(load(*collection, records), 0);
    }
    // Searches the nodes of the collection. Boxes and terminations are kept in connectedNodes and
    // are looked up there with drawn directly.
    template <class T> T* at(const OBID& id) { return drawn<T>(collection->nodes, id); }

    LookConfiguration configuration;
    K5Environment* previous = nullptr;
    Records records;
    // A FontColor of its own, apart from attributes.font, so that a test can tell by address that
    // a head label is drawn with it.
    FontColor underlined{FontSpec(), Color(0, 0, 0), Color(255, 255, 255)};
    Pen lifeline{0, 3, Color(0, 0, 0)};
    Pen termination{0, 2, Color(0, 0, 0)};
    RecordingDevice device;
    std::unique_ptr<ETDCompCollection> collection;
};

// The head is 16 wider than its label but at least 120: a label 90 wide gives 106 and so a box of
// 120, one 130 wide gives a box of 146. The height adds 32 with no minimum, and both share one
// centre.
TEST_F(SequenceDiagram, AnObjectsHeadBoxFramesItsLabel) {
    const OBID a = records.node("etd_object", 100, 100, 3, 200);
    records.label(a, "name_type", "a:Account");
    loadOnly();
    collection->layoutAll();
    auto* object = at<EvTraceObject>(a);
    ASSERT_TRUE(object);
    GrNode* box = object->head();
    ASSERT_TRUE(box);
    const FRectangle label = object->labelRect(), head = box->rectangle;
    EXPECT_FLOAT_EQ(head.width, std::max(label.width + 16, 120.0f));
    EXPECT_FLOAT_EQ(head.height, label.height + 32);
    EXPECT_FLOAT_EQ(head.x() + head.width / 2, label.x() + label.width / 2);
    // Compares addresses, so an equal font in another FontColor would fail.
    EXPECT_EQ(EditorComponent::drawable(object->labels[0])->fontColor, &underlined);
    // The bottom edge is outside the head, 1.5 above it inside.
    const float bottom = head.y() + head.height;
    EXPECT_EQ(EvTraceObject::inHead(head, FPoint(head.x() + 5, bottom)), 0);
    EXPECT_EQ(EvTraceObject::inHead(head, FPoint(head.x() + 5, bottom - 1.5f)), 1);
    // Ends attach on the line, within its length.
    EXPECT_EQ(object->attachPoint(FPoint(50, 150), 1), FPoint(101.5f, 150));
    // The line runs from 100 to 300, so a y of 350 is held at 300. The x asked for, 50, gives way
    // to the centre, 100 + 3 / 2 = 101.5.
    EXPECT_EQ(object->attachPoint(FPoint(50, 350), 1), FPoint(101.5f, 300));
}

// The stored name "c:Customer" is split: the label shows "Customer" and namePrefix keeps "c:".
// Committing an edited label puts the prefix back in front, so what the user did not see is not
// lost.
TEST_F(SequenceDiagram, TheInitiatorShowsItsClassUnderTheFigure) {
    const OBID c = records.node("etd_initiator", 100, 100, 3, 200);
    records.label(c, "name_type", "c:Customer");
    loadOnly();
    collection->layoutAll();
    auto* initiator = at<EvTraceInitiator>(c);
    ASSERT_TRUE(initiator);
    EXPECT_TRUE(dynamic_cast<GrStickFigure*>(initiator->head()));
    EditorLabel* label = EditorComponent::drawable(initiator->labels[0]);
    EXPECT_STREQ(label->text.chars(), "Customer");
    EXPECT_STREQ(initiator->namePrefix.chars(), "c:");
    // The figure stands above the label.
    EXPECT_LE(initiator->head()->rectangle.y() + initiator->head()->rectangle.height, label->rectangle.y());
    // Changes the drawn text alone; commitLabelTexts carries it into the stored label.
    label->setText("Client");
    initiator->commitLabelTexts();
    EXPECT_STREQ(initiator->labels[0]->value.chars(), "c:Client");
    ASSERT_EQ(initiator->labels[0]->itemRefs.count(), 1);
    const FICompItemRef* ref = initiator->labels[0]->itemRefs[0];
    EXPECT_STREQ(ref->initialType.chars(), "cl");
    // The reference covers the class name without the prefix: "c:" takes positions 0 and 1, so
    // "Client" begins at 2 and is 6 long.
    EXPECT_EQ(ref->nameBegin, 2);
    EXPECT_EQ(ref->nameLength, 6);
}

// With the OMT look there is no figure, so head is null, and a stored name without a colon that
// has a "cl" reference is shown with one in front.
TEST_F(SequenceDiagram, OutsideTheUmlLookTheInitiatorIsTheLineAlone) {
    configuration.set("K5_diagram_look", "OMT", K5_RW);
    const OBID c = records.node("etd_initiator", 100, 100, 3, 200);
    records.label(c, "name_type", "Customer");
    loadOnly();
    auto* initiator = at<EvTraceInitiator>(c);
    ASSERT_TRUE(initiator);
    // Attached between load and layout, so that it is already there when the layout makes the
    // shown text.
    new FICompItemRef(initiator->labels[0], "cl", 0, -1, -1);
    collection->layoutAll();
    EXPECT_EQ(initiator->head(), nullptr);
    EXPECT_STREQ(EditorComponent::drawable(initiator->labels[0])->text.chars(), ":Customer");
}

TEST_F(SequenceDiagram, EachMessageKindHasItsHead) {
    const OBID a = records.node("etd_object", 100, 100, 3, 200);
    const OBID b = records.node("etd_object", 300, 100, 3, 200);
    // A null kind means that msg_type is left unset, which must give the triangle. The kind
    // "other" is a set value that gives a plain line without a symbol.
    struct Case {
        const char* kind;
        int penStyle;
        const char* head;
    };
    const std::vector<Case> cases{{nullptr, 0, "triangle"}, {"return", 1, "full"}, {"asynchronous", 0, "half"},
                                  {"other", 0, "none"}};
    std::vector<OBID> events;
    // The events lie 10 apart, at 150, 160, 170 and 180, each running straight between the centres
    // of the two lifelines, 101.5 and 301.5.
    for (size_t i = 0; i < cases.size(); ++i) {
        OBID made;
        records.connector("etd_event", a, b, {{101.5f, 150.0f + 10 * i}}, {301.5f, 150.0f + 10 * i}, &made);
        events.push_back(made);
    }
    loadOnly();
    // The kinds are set before the layout, which then draws each line with the pen style and end
    // symbol of its kind.
    for (size_t i = 0; i < cases.size(); ++i)
        if (cases[i].kind)
            connectorOf(*collection, events[i])->setProperty("msg_type", cases[i].kind);
    collection->layoutAll();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].kind ? cases[i].kind : "none given");
        auto* event = rttiCast<EventConnector>(connectorOf(*collection, events[i]));
        ASSERT_TRUE(event);
        EXPECT_EQ(event->line->pen->style, cases[i].penStyle);
        GrLineSymbol* s = event->line->endSymbol;
        // The null check comes first: a cast of a null pointer gives null, so a line without a
        // symbol would otherwise fall through to "other" instead of "none".
        const char* head = !s                                      ? "none"
                           : dynamic_cast<GrFullStickArrow*>(s)    ? "full"
                           : dynamic_cast<GrHalfStickArrow*>(s)    ? "half"
                           : dynamic_cast<GrTriangle*>(s)          ? "triangle"
                                                                   : "other";
        EXPECT_STREQ(head, cases[i].head);
    }
    // Drops what the layout may have posted, so that the count below belongs to the refused
    // creation alone.
    handler.clear();
    // A connector type that the collection does not make gives null and exactly one message,
    // 251002.
    EXPECT_EQ(collection->createConnector("etd_flat", FPoint(0, 0), nullptr, nullptr), nullptr);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].number, 251002);
}

// The mark is recorded at (0, 0) and placed by the layout: its 30 width is centred on 101.5, so x
// is 101.5 - 15 = 86.5, and its top is at the lower end, 50 + 200 = 250. Resizing or moving the
// lifeline must carry it along without another layout.
TEST_F(SequenceDiagram, TheTerminationKeepsToTheLowerEnd) {
    const OBID a = records.node("etd_object", 100, 50, 3, 200);
    const OBID mark = records.connectedNode("object_termination", a, 0, 0, 30, 30);
    loadOnly();
    collection->layoutAll();
    auto* object = at<EvTraceObject>(a);
    auto* cross = drawn<ObjectTermination>(collection->connectedNodes, mark);
    ASSERT_TRUE(object && cross);
    EXPECT_EQ(cross->origin(), FPoint(86.5f, 250));
    // Longer by 60 with the same top, so the mark goes down from 250 to 310 and keeps its x.
    object->setRect(FRectangle(FPoint(100, 50), 3, 260));
    EXPECT_EQ(cross->origin(), FPoint(86.5f, 310));
    object->moveTo(FPoint(120, 50));
    EXPECT_EQ(cross->origin(), FPoint(106.5f, 310));
    const FPoint before = object->origin();
    // Dragging the mark moves the whole lifeline by the same step instead of stretching it. The
    // lifeline goes from (120, 50) to (233.5, 100), and the mark ends at (220, 360), which is
    // again its home.
    cross->moveTo(FPoint(cross->origin().x + 113.5f, cross->origin().y + 50));
    EXPECT_EQ(object->origin(), before + FPoint(113.5f, 50));
    EXPECT_EQ(cross->origin(), cross->home());
}

// storeIntoModel derives msg_action from where the event ends: in a head it is "create", at a
// termination "destroy", and on the plain line there is none.
TEST_F(SequenceDiagram, StoredEventsSayWhetherTheyCreateOrDestroy) {
    const OBID a = records.node("etd_object", 100, 100, 3, 200);
    const OBID b = records.node("etd_object", 300, 100, 3, 200);
    records.label(b, "name_type", ":Cart");
    const OBID mark = records.connectedNode("object_termination", b, 0, 0, 30, 30);
    OBID toLine, toMark;
    records.connector("etd_event", a, b, {{101.5f, 200}}, {301.5f, 200}, &toLine);
    records.connector("etd_event", a, mark, {{101.5f, 290}}, {301.5f, 300}, &toMark);
    loadOnly();
    // A value that no longer fits, since this event ends on the line at 200. Storing has to take
    // it away, not just leave it alone.
    connectorOf(*collection, toLine)->setProperty("msg_action", "create");
    collection->layoutAll();
    auto* object = at<EvTraceObject>(b);
    ASSERT_TRUE(object);
    // Read after the layout, since the points below are computed from the placed head.
    const FRectangle head = object->headBox();
    auto* creating = rttiCast<EventConnector>(collection->createConnector(
        "etd_event", FPoint(head.x() + head.width / 2, head.y() + head.height / 2), nodeOf(*collection, a), object));
    ASSERT_TRUE(creating);
    // Puts the end at the centre of the head explicitly; the case expects "create" because of this
    // point.
    creating->setEnd(FPoint(head.x() + head.width / 2, head.y() + head.height / 2));
    struct Case {
        EventConnector* event;
        const char* action;
    };
    for (const Case& c : {Case{creating, "create"},
                          Case{rttiCast<EventConnector>(connectorOf(*collection, toMark)), "destroy"},
                          Case{rttiCast<EventConnector>(connectorOf(*collection, toLine)), ""}}) {
        ASSERT_TRUE(c.event);
        c.event->storeIntoModel();
        EXPECT_STREQ(c.event->getPropertyValue("msg_action").chars(), c.action);
    }
    // The property itself is gone. The empty value in the loop would not show that, as a property
    // stored empty reads the same.
    EXPECT_EQ(connectorOf(*collection, toLine)->findProperty("msg_action"), nullptr);
}

// An activation box on a lifeline from (100, 100), 3 x 200, centred on
// x 101.5: where each move leaves it.
TEST_F(SequenceDiagram, AnActivationBoxStaysCentredWithinItsLifeline) {
    struct Case {
        const char* what;
        float lifelineHeight;  // the lifeline resized to it first
        FPoint ownerTo;        // then moved there
        FPoint asked;          // then the box asked to move there (nowhere: -1, -1)
        // The box is 5 wide, so x is 101.5 - 2.5 = 99 whatever x is asked. Its top lies between
        // 100 and 100 + 200 - 90 = 210, which turns 400 into 210 and 50 into 100. On a lifeline of
        // 60 the box of 90 cannot fit, and the upper limit of the line wins: 100. A moved owner
        // shifts (99, 150) by (30, 40) to (129, 190).
        FPoint ends;
    } cases[] = {
        // The box is the wider: it stays centred all the same.
        {"centred", 200, FPoint(100, 100), FPoint(500, 120), FPoint(99, 120)},
        {"below the bottom", 200, FPoint(100, 100), FPoint(99, 400), FPoint(99, 210)},
        {"above the top", 200, FPoint(100, 100), FPoint(99, 50), FPoint(99, 100)},
        {"taller than its owner", 60, FPoint(100, 100), FPoint(99, 130), FPoint(99, 100)},
        {"the owner moves by (30, 40)", 200, FPoint(130, 140), FPoint(-1, -1), FPoint(129, 190)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New records and a new collection for each case, so that no resize or move carries over
        // to the next.
        records = Records();
        const OBID a = records.node("etd_object", 100, 100, 3, 200);
        const OBID box = records.connectedNode("in_scope_region", a, 99, 150, 5, 90);
        loadOnly();
        collection->layoutAll();
        auto* object = at<EvTraceObject>(a);
        auto* activation = drawn<EdNodeNode>(collection->connectedNodes, box);
        ASSERT_TRUE(object && activation);
        // The layout leaves a box that already fits where it was recorded, so the later positions
        // come from the moves of the case.
        ASSERT_EQ(activation->origin(), FPoint(99, 150));
        // The new height is in place before the box is asked to move, because the limits of that
        // move depend on it.
        object->setRect(FRectangle(FPoint(100, 100), 3, c.lifelineHeight));
        object->moveTo(c.ownerTo);
        if (c.asked.x >= 0)
            activation->moveTo(c.asked);
        EXPECT_EQ(activation->origin(), c.ends);
    }
    EXPECT_TRUE(posted().empty());
}

TEST_F(SequenceDiagram, AnActivationBoxDragsTheEventEndsItCovers) {
    const OBID a = records.node("etd_object", 100, 100, 3, 200);
    const OBID b = records.node("etd_object", 300, 100, 3, 200);
    // The box covers 150 to 240 on the second lifeline, so the event at 200 ends within it and the
    // one at 260 ends below it.
    const OBID box = records.connectedNode("in_scope_region", b, 299, 150, 5, 90);
    OBID covered, below;
    records.connector("etd_event", a, b, {{101.5f, 200}}, {301.5f, 200}, &covered);
    records.connector("etd_event", a, b, {{101.5f, 260}}, {301.5f, 260}, &below);
    loadOnly();
    collection->layoutAll();
    auto* activation = drawn<EdNodeNode>(collection->connectedNodes, box);
    EditorConnector* inside = connectorOf(*collection, covered);
    EditorConnector* outside = connectorOf(*collection, below);
    ASSERT_TRUE(activation && inside && outside);
    // The event meets the box's side at its own height.
    EXPECT_EQ(vertices(inside).back(), FPoint(299, 200));
    // Beyond the box the drawn line reaches the centre of the lifeline, 301.5, rather than the
    // left side of the box at 299.
    EXPECT_EQ(vertices(outside).back(), FPoint(301.5f, 260));

    // While nothing collected them, a move drags no ends.
    activation->moveTo(FPoint(309, 160));
    // The end point stays on the centre of the lifeline while the drawn line may stop at the side
    // of the box. That is why the test checks both endPoint and the last vertex.
    EXPECT_EQ(inside->endPoint(), FPoint(301.5f, 200));
    activation->moveTo(FPoint(299, 150));

    // Collects the event ends that the box covers at this moment. The box was put back at 150
    // first, so that 200 is inside and 260 is not.
    activation->ownerMoved();
    EXPECT_TRUE(activation->endConnectors.contains(inside));
    EXPECT_FALSE(activation->endConnectors.contains(outside));
    // The box goes down by 20 and the x of 309 is put back to 299. The collected end follows from
    // 200 to 220. The other stays at 260, because dragging goes by the collected set and not by
    // what the box reaches on the way.
    activation->moveTo(FPoint(309, 170));
    EXPECT_EQ(activation->origin(), FPoint(299, 170));
    EXPECT_EQ(inside->endPoint(), FPoint(301.5f, 220));
    EXPECT_EQ(outside->endPoint(), FPoint(301.5f, 260));
    EXPECT_EQ(vertices(inside).back(), FPoint(299, 220));

    // Counted before followOwner, which empties the two collected sets. The connectors in them
    // belong to the diagram and must still be there afterwards.
    const int connectors = collection->connectors.count();
    activation->followOwner();
    EXPECT_EQ(activation->endConnectors.count(), 0);
    EXPECT_EQ(activation->startConnectors.count(), 0);
    EXPECT_EQ(collection->connectors.count(), connectors);
    EXPECT_TRUE(posted().empty());
}

// An event from a moving lifeline to a box of the group moves whole: the
// box drags its end, the lifeline under the box does not hold it.
TEST_F(SequenceDiagram, AGroupMoveLeavesAnEndToTheActivationBoxThatDragsIt) {
    const OBID a = records.node("etd_object", 100, 100, 3, 200);
    const OBID b = records.node("etd_object", 300, 100, 3, 200);
    const OBID box = records.connectedNode("in_scope_region", b, 299, 150, 5, 90);
    OBID made;
    // The event has a bend at (200, 200), held by the second segment. The bend shows whether the
    // line moved whole, apart from what happens to its end.
    const std::vector<OBID> segments =
        records.connector("etd_event", a, b, {{101.5f, 200}, {200, 200}}, {301.5f, 200}, &made);
    loadOnly();
    collection->layoutAll();
    auto* activation = drawn<EdNodeNode>(collection->connectedNodes, box);
    EditorConnector* event = connectorOf(*collection, made);
    ASSERT_TRUE(activation && event);
    IdentSet<EditorNode> nodes;
    IdentSet<EditorConnector> connectors;
    IdentSet<EditorCoNode> connectedNodes;
    IdentSet<EditorSegment> inGroup;
    // The group holds the sending lifeline and the box, but not the lifeline under the box. The
    // event's end therefore depends on whether the box has collected it.
    nodes.add(nodeOf(*collection, a));
    connectedNodes.add(activation);
    struct Case {
        bool collected;
        FPoint vertex, end;
    };
    // Uncollected, the lifeline holds the end: only the move along it counts.
    for (const Case& c : {Case{false, FPoint(200, 205), FPoint(301.5f, 205)},
                          Case{true, FPoint(210, 210), FPoint(301.5f, 205)}}) {
        SCOPED_TRACE(c.collected ? "collected" : "not collected");
        if (c.collected)
            activation->ownerMoved();
        // Sets the start again before each move, since moveBy is given a position counted from
        // startPt and the event still stands where the previous case left it.
        event->resetStart();
        event->moveBy(event->startPt + FPoint(10, 5), nodes, connectors, connectedNodes, inGroup);
        // The cases build on each other. Uncollected, the step (10, 5) is cut to (0, 5) and gives
        // (200, 205). Collected, the bend takes the full step to (210, 210), while the end stays
        // at 205 for the box to drag, and the box is not moved here.
        EXPECT_EQ(segmentOf(*collection, segments[1])->vertex, c.vertex);
        EXPECT_EQ(event->endPoint(), c.end);
    }
}

// Loaded boxes that sit on each other, and terminations that end each
// other: every move and every walk over their owners ends, reported.
TEST_F(SequenceDiagram, ConnectedNodesOwningEachOtherAreReported) {
    for (const char* type : {"in_scope_region", "object_termination"}) {
        SCOPED_TRACE(type);
        records = Records();
        // Takes an id without making its record, so that the second node can name an owner that is
        // recorded only after it.
        const OBID first = records.next("ConnectedNode");
        const OBID second = records.connectedNode(type, first, 99, 150, 5, 90);
        // Turns the counter back over both ids, so that the next record gets the id of first. Its
        // owner is second, which closes the ring.
        records.counter -= 2;
        records.connectedNode(type, second, 99, 150, 5, 90);
        loadOnly();
        auto* one = drawn<EdNodeNode>(collection->connectedNodes, first);
        auto* other = drawn<EdNodeNode>(collection->connectedNodes, second);
        ASSERT_TRUE(one && other);
        collection->layoutAll();
        // Each of these calls passes along owners or the nodes they carry. In a ring they have to
        // come back at all, which is the first thing tested here.
        one->moveTo(one->origin() + FPoint(10, 10));
        other->relocate();
        one->ownerMoved();
        one->raise();
        const std::vector<int> got = numbers();
        ASSERT_FALSE(got.empty());
        // How many messages come is left open; there must be at least one, and each must be
        // 251014.
        EXPECT_EQ(got, std::vector<int>(got.size(), 251014));
        // The next type has to post its own messages, not pass on those of this one.
        handler.clear();
    }
}

// A creation message ends in an object's head; the head moving down by 5
// takes the end with it.
TEST_F(SequenceDiagram, AnEndInTheHeadFollowsTheHead) {
    const OBID a = records.node("etd_object", 100, 100, 3, 200);
    const OBID b = records.node("etd_object", 300, 100, 3, 200);
    records.label(b, "name_type", ":Cart");
    loadOnly();
    collection->layoutAll();
    auto* object = at<EvTraceObject>(b);
    ASSERT_TRUE(object);
    const FRectangle head = object->headBox();
    // The centre of the head, so the end stays well inside its borders whatever size the label
    // gives it.
    const FPoint inHead(head.x() + head.width / 2, head.y() + head.height / 2);
    auto* creating = rttiCast<EventConnector>(
        collection->createConnector("etd_event", FPoint(101.5f, inHead.y), nodeOf(*collection, a), object));
    ASSERT_TRUE(creating);
    creating->setEnd(inHead);
    creating->show();
    // Taken after the event is shown and compared by difference, so the check does not depend on
    // where exactly the end attached.
    const FPoint before = creating->endPoint();
    // The size stays 3 x 200 and just the top goes from 100 to 105, so the 5 comes from the move
    // alone.
    object->setRect(FRectangle(FPoint(300, 105), 3, 200));
    EXPECT_EQ(object->headBox().y(), head.y() + 5);
    EXPECT_EQ(creating->endPoint(), before + FPoint(0, 5));
}

// Event ends at many heights on a lifeline with boxes, a wider one inside
// another: each end meets the side of the box at its height, where both
// cover it the outer one's (later in the lifeline's list), and the line
// where none does; moving, hiding and showing a box re-attaches the ends it
// left or now covers.
TEST_F(SequenceDiagram, EachEventEndMeetsTheBoxAtItsHeight) {
    const OBID a = records.node("etd_object", 100, 100, 3, 800);
    const OBID b = records.node("etd_object", 300, 100, 3, 800);
    const OBID outer = records.connectedNode("in_scope_region", b, 299, 150, 5, 90);
    // This box is 9 wide from 297 and covers 200 to 220, within the 150 to 240 of the outer one.
    // It stands out 2 further on the left, so x tells which box an end met: 297 or 299.
    const OBID inner = records.connectedNode("in_scope_region", b, 297, 200, 9, 20);
    const OBID low = records.connectedNode("in_scope_region", b, 299, 600, 5, 40);
    // One height above the boxes, one in the outer box, one in both, one just above the outer
    // box's bottom at 240, one between boxes, one in the low box and one below it.
    const float heights[] = {120, 160, 210, 239, 300, 620, 700};
    std::vector<OBID> events;
    for (float y : heights) {
        OBID made;
        records.connector("etd_event", a, b, {{101.5f, y}}, {301.5f, y}, &made);
        events.push_back(made);
    }
    loadOnly();
    collection->layoutAll();
    auto* outerBox = drawn<EdNodeNode>(collection->connectedNodes, outer);
    auto* lowBox = drawn<EdNodeNode>(collection->connectedNodes, low);
    ASSERT_TRUE(outerBox && lowBox);
    // Gives the x of each event's last vertex in the order of heights, looked up anew at each call
    // so that it shows the current routing.
    auto ends = [&] {
        std::vector<float> xs;
        for (const OBID& id : events)
            xs.push_back(vertices(connectorOf(*collection, id)).back().x);
        return xs;
    };
    // The changes add up from row to row. Once the low box is at 680 to 720, 620 falls back to the
    // line and 700 meets the box in the later rows too. With the outer box hidden, 210 meets the
    // inner one at 297, while 160 and 239 go to the line.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<float> xs;
    } cases[] = {
        {"as loaded", [] {}, {301.5f, 299, 299, 299, 301.5f, 299, 301.5f}},
        {"the low box moved down", [&] { lowBox->moveTo(FPoint(299, 680)); },
         {301.5f, 299, 299, 299, 301.5f, 301.5f, 299}},
        {"the outer box hidden", [&] { outerBox->hide(); }, {301.5f, 301.5f, 297, 301.5f, 301.5f, 301.5f, 299}},
        {"the outer box shown again", [&] { outerBox->show(); }, {301.5f, 299, 299, 299, 301.5f, 301.5f, 299}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(ends(), c.xs);
    }
    EXPECT_TRUE(posted().empty());
}

// Laid out at once, every end stands where re-attaching the lifeline's ends
// at each show of a box put it, in any order of the records: a termination
// shown after the last box that re-routes an end is not met by it, one
// shown before is. Ends at, below and from a terminated lifeline's end, on
// an initiator's, and one at the termination itself.
TEST_F(SequenceDiagram, TheLayoutPutsEachEndWhereEachShowReattachedIt) {
    enum { crossA, boxA, boxB, crossI };
    // Starts in ascending order, which next_permutation needs to run through all 24 orders before
    // it returns false.
    int order[] = {crossA, boxA, boxB, crossI};
    int orders = 0, metTheCross = 0;
    do {
        SCOPED_TRACE(::testing::Message()
                     << "connected-node records " << order[0] << order[1] << order[2] << order[3]);
        records = Records();
        const OBID a = records.node("etd_object", 100, 100, 3, 200);
        const OBID b = records.node("etd_object", 300, 100, 3, 400);
        const OBID i = records.node("etd_initiator", 500, 100, 3, 200);
        // Indexed by kind, not by place in the records, so the events below can name the same node
        // in each order.
        OBID connected[4];
        for (int k : order) {
            if (k == crossA)
                connected[k] = records.connectedNode("object_termination", a, 0, 0, 30, 30);
            else if (k == boxA)
                connected[k] = records.connectedNode("in_scope_region", a, 99, 150, 5, 90);
            else if (k == boxB)
                connected[k] = records.connectedNode("in_scope_region", b, 299, 250, 5, 120);
            else
                connected[k] = records.connectedNode("object_termination", i, 0, 0, 30, 30);
        }
        // The first lifeline ends at 300, so its ends lie at or below its lower end. On the second
        // lifeline the ends lie between 290 and 340, inside the box from 250 to 370.
        OBID toEnd, below, fromEnd, toInitiator, fromInitiator, toCross;
        records.connector("etd_event", b, a, {{301.5f, 300}}, {101.5f, 300}, &toEnd);
        records.connector("etd_event", b, a, {{301.5f, 330}}, {101.5f, 330}, &below);
        records.connector("etd_event", a, b, {{101.5f, 300}}, {301.5f, 290}, &fromEnd);
        records.connector("etd_event", b, i, {{301.5f, 300}}, {501.5f, 300}, &toInitiator);
        records.connector("etd_event", i, b, {{501.5f, 300}}, {301.5f, 340}, &fromInitiator);
        records.connector("etd_event", b, connected[crossA], {{301.5f, 310}}, {101.5f, 310},
                          &toCross);
        const OBID events[] = {toEnd, below, fromEnd, toInitiator, fromInitiator, toCross};
        auto drawnEvents = [&] {
            std::vector<std::vector<FPoint>> lines;
            for (const OBID& id : events)
                lines.push_back(vertices(connectorOf(*collection, id)));
            return lines;
        };

        loadOnly();
        // The reference result: components are loaded and shown one at a time, so each box shown
        // re-attaches the ends of its lifeline as they stand at that moment.
        for (int k = 0; k < collection->componentCount(); ++k) {
            collection->componentAt(k)->loadFromModel();
            collection->componentAt(k)->show();
        }
        collection->refresh();
        // A copy of the points, which remains when the next loadOnly replaces the collection.
        const auto eachShow = drawnEvents();
        loadOnly();
        collection->layoutAll();
        EXPECT_EQ(drawnEvents(), eachShow);

        // The components come in the reverse order of their records: the
        // cross is met where a box on either lifeline of the event is shown
        // after it.
        auto shownAfter = [&](int later, int earlier) {
            // An earlier place in the records means shown later, hence the less-than for "after".
            return std::find(std::begin(order), std::end(order), later) <
                   std::find(std::begin(order), std::end(order), earlier);
        };
        const bool met = shownAfter(boxA, crossA) || shownAfter(boxB, crossA);
        metTheCross += met;
        // The cross is 30 wide around 101.5 and the event comes from the right, so meeting it
        // gives its right side, 101.5 + 15 = 116.5. Otherwise the end stays on the line.
        EXPECT_EQ(eachShow[0].back(), FPoint(met ? 116.5f : 101.5f, 300));
        ++orders;
    } while (std::next_permutation(std::begin(order), std::end(order)));
    EXPECT_EQ(orders, 24);
    // Both outcomes have to occur over the orders; if they did not, the comparison would cover one
    // of the two routes alone.
    EXPECT_GT(metTheCross, 0);
    EXPECT_LT(metTheCross, orders);
    EXPECT_TRUE(posted().empty());
}

// A box that counts the points it was asked whether it contains.
class CountedBox : public EdNodeNode {
public:
    CountedBox(long& asked, FIGraph* content, const ConnectedNode& record, int copy, CompFact* fact,
               GrNode* shape)
        : EdNodeNode(content, record, copy, fact, shape), asked(asked) {}
    // Counts the question and leaves the answer to the base class, so the routing is the same as
    // with ordinary boxes.
    int contains(const FPoint& point) override {
        ++asked;
        return EdNodeNode::contains(point);
    }
    long& asked;
};

// Builds the diagram as its base does, except that boxes read from records are CountedBox objects
// sharing one counter.
class CountingCollection : public ETDCompCollection {
public:
    template <class... Attributes>
    explicit CountingCollection(long& asked, Attributes... attributes)
        : ETDCompCollection(attributes...), asked(asked) {}
    // The shared factory does the loading and calls back twice: the first function supplies the
    // shape, the second the node. Terminations keep their own class, as they need its behaviour,
    // and other connected nodes become counted boxes.
    FIConnectedNode* connectedNodeFromRecord(const ConnectedNode& record, int copy) override {
        return collectionFactories::loadedConnectedNode(
            record,
            [this](NodeConoFact* f, const String& t, const FPoint& p) {
                return connectedNodeShape(f, t, p);
            },
            [&](const String& t, NodeConoFact* f, GrNode* drawn) -> FIConnectedNode* {
                if (t == "object_termination")
                    return new ObjectTermination(this, record, copy, f, drawn);
                return new CountedBox(asked, this, record, copy, f, drawn);
            });
    }
    long& asked;
};

// The layout of a lifeline with an activation box at every message, and a
// termination at each end of the records, asks the boxes about each event
// end a number of times that does not grow with the messages.
TEST_F(SequenceDiagram, TheLayoutOfBoxedMessagesGrowsWithTheirNumber) {
    // Returns the questions asked per message for a diagram of n messages. A cost that grows in
    // step with n gives about the same figure for each n.
    auto perMessage = [this](int n) {
        records = Records();
        const OBID a = records.node("etd_object", 100, 100, 3, 40.0f + 20 * n);
        const OBID b = records.node("etd_object", 300, 100, 3, 40.0f + 20 * n);
        records.connectedNode("object_termination", a, 0, 0, 30, 30);
        for (int i = 0; i < n; ++i) {
            // Messages are 20 apart and each box reaches 8 above and below its own, so
            // neighbouring boxes do not overlap. The last message is at 100 + 20n, and the
            // lifelines end at 140 + 20n.
            const float y = 120.0f + 20 * i;
            const OBID sender = i % 2 ? b : a;
            // Senders alternate, so each lifeline gets a box for every second message and also
            // receives ends where it has no box.
            records.connectedNode("in_scope_region", sender, i % 2 ? 299 : 99, y - 8, 5, 16);
            records.connector("etd_event", sender, i % 2 ? a : b, {{i % 2 ? 301.5f : 101.5f, y}},
                              {i % 2 ? 101.5f : 301.5f, y});
        }
        records.connectedNode("object_termination", b, 0, 0, 30, 30);
        long asked = 0;
        loadOnly<CountingCollection>(asked);
        collection->layoutAll();
        return static_cast<double>(asked) / n;
    };
    const double small = perMessage(100), large = perMessage(800);
    // Without this, a counter that is never reached would pass the comparison below as 0 against
    // 0.
    EXPECT_GT(small, 0);
    // With eight times the messages, asking each box about each end would make the figure about
    // eight times as large; a tenth is allowed for effects at the ends.
    EXPECT_LE(large, 1.1 * small) << "boxes asked a message: " << small << " at 100, " << large
                                  << " at 800";
}

} // namespace
