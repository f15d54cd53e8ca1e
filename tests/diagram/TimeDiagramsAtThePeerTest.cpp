// The collaboration diagram Checkout and the sequence diagram Ordering of
// the peer's fixture, loaded and laid out through their collections on the
// recording device, as their print-outs do.
#include <gtest/gtest.h>

#include <string>

#include "context/DiagramTypeFacts.h"
#include "diagram/CODCompCollection.h"
#include "diagram/ETDCompCollection.h"
#include "diagram/EvTraceNode.h"
#include "diagram/EventConnector.h"
#include "diagram/LinkConnector.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrPropagation.h"
#include "tests/diagram/FixtureDiagrams.h"

namespace {

// Loads two fixture diagrams into the collection class of their own type and checks the components
// made from the records. SetUp registers the facts of both types and sets the look before start().
// Each test then passes a new collection to loadInto and fetches components from `collection` by
// record path with at<T>, asserting a lookup before reading through it where a null would
// otherwise be dereferenced.
class TimeDiagramsAtThePeer : public FixtureDiagramTest {
protected:
    void SetUp() override {
        FixtureDiagramTest::SetUp();
        registerCodFacts();
        registerEtdFacts();
        configuration.set("K5_diagram_look", "UML", K5_RW);
        start();
    }
    // Only the sequence diagram's collection takes these two pens, by address, so they are fixture
    // members that outlive the test body.
    Pen lifeline{0, 3, Color(0, 0, 0)};
    Pen termination{0, 2, Color(0, 0, 0)};
};

TEST_F(TimeDiagramsAtThePeer, CheckoutsMessagesAndLinks) {
    loadInto(new CODCompCollection(&attributes.font, &attributes.font, &attributes.font, &attributes.font,
                                   &attributes.font, &attributes.font, &attributes.fill, &attributes.hollow,
                                   &attributes.handle, &attributes.solid, &attributes.dashed, &underlined,
                                   &underlined),
             "Checkout");
    auto* forward = at<EdMessage>(collection->connectedNodes, "connectedNodes/CN1");
    auto* plain = at<EdMessage>(collection->connectedNodes, "connectedNodes/CN2");
    ASSERT_TRUE(forward && plain);
    // The line is a member of the propagation shape, so its end symbols are reached through the
    // cast and not from the node itself.
    GrLabeledLine& first = dynamic_cast<GrPropagation*>(forward->shape)->line;
    EXPECT_TRUE(dynamic_cast<GrFullStickArrow*>(first.endSymbol));
    GrLabeledLine& second = dynamic_cast<GrPropagation*>(plain->shape)->line;
    // The null check matters: a cast of a missing symbol also gives null, so the negated cast
    // alone would pass with no symbol drawn.
    EXPECT_TRUE(second.startSymbol && !dynamic_cast<GrFullStickArrow*>(second.startSymbol));
    EXPECT_STREQ(EditorComponent::drawable(forward->labels[0])->text.chars(), "1.2/3: r := put(x, y)");
    EXPECT_TRUE(rttiCast<LinkConnector>(at<EditorConnector>(collection->connectors, "connectors/C1")));
    EXPECT_TRUE(rttiCast<QualLinkConnector>(at<EditorConnector>(collection->connectors, "connectors/C3")));
    EXPECT_TRUE(rttiCast<NLinkConnector>(at<EditorConnector>(collection->connectors, "connectors/C4")));
    auto* actor = at<EditorNode>(collection->nodes, "nodes/N3");
    EXPECT_EQ(actor->vLabelPlacement, 4);
}

TEST_F(TimeDiagramsAtThePeer, OrderingsLifelinesAndEvents) {
    loadInto(new ETDCompCollection(&attributes.font, &attributes.font, &attributes.font, &attributes.font,
                                   &attributes.font, &attributes.font, &attributes.fill, &attributes.hollow,
                                   &attributes.handle, &attributes.solid, &attributes.dashed, &underlined,
                                   &underlined, &lifeline, &termination),
             "Ordering");
    auto* customer = at<EvTraceInitiator>(collection->nodes, "nodes/N1");
    ASSERT_TRUE(customer);
    EXPECT_STREQ(EditorComponent::drawable(customer->labels[0])->text.chars(), "Customer");
    auto* cart = at<EvTraceObject>(collection->nodes, "nodes/N3");
    ASSERT_TRUE(cart && cart->head());
    auto* cross = at<ObjectTermination>(collection->connectedNodes, "connectedNodes/CN2");
    ASSERT_TRUE(cross);
    // 486.5 has an exact float value, so the expected point carries no rounding of its own.
    EXPECT_EQ(cross->origin(), FPoint(486.5f, 300));
    struct Case {
        const char* path;
        int penStyle;
    };
    // The numbers are pen styles as in DrawingAttributes, where solid is built with 0 and dashed
    // with 1: C2 must be dashed, C1 and C3 solid.
    for (const Case& c : {Case{"connectors/C1", 0}, Case{"connectors/C2", 1}, Case{"connectors/C3", 0}}) {
        SCOPED_TRACE(c.path);
        auto* event = at<EventConnector>(collection->connectors, c.path);
        // A failed assertion returns from the whole test, so the remaining cases and the creation
        // check below are skipped.
        ASSERT_TRUE(event);
        EXPECT_EQ(event->line->pen->style, c.penStyle);
        EXPECT_TRUE(event->line->endSymbol);
    }
    // The event into the Cart's head makes it.
    auto* creating = at<EventConnector>(collection->connectors, "connectors/C3");
    // No null check is needed here, as the loop's last case has already asserted the same lookup
    // of C3.
    EXPECT_EQ(creating->createsObject(), 1);
}

} // namespace
