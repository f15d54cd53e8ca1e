// Collaboration diagrams in-process, on a small diagram of the
// collaboration collection: the instance names and message texts read into
// references and properties, the message arrowheads by kind and direction,
// and the link lines.
#include <gtest/gtest.h>

#include "content/FICompItemRef.h"
#include "context/DiagramTypeFacts.h"
#include "diagram/CODCompCollection.h"
#include "diagram/NameTypeNode.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrPropagation.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/RecordingDevice.h"

namespace {

using namespace diagramBuilder;

using Refs = std::vector<std::string>;

// Flattens each reference to "type begin length" so that a whole list can be compared in one
// expectation. For "a:Account" the class reference reads "cl 2 7": it starts at offset 2, after
// the name and the colon, and covers 7 characters.
Refs refsOf(const FILabel* label) {
    Refs refs;
    for (int i = 0; i < label->itemRefs.count(); ++i) {
        const FICompItemRef* r = label->itemRefs[i];
        refs.push_back(std::string(r->initialType.chars()) + " " + std::to_string(r->nameBegin) + " " +
                       std::to_string(r->nameLength));
    }
    return refs;
}

// Loads two instances joined by a link and an aggregation, with three messages on the link's first
// segment. SetUp stops before the layout, so each test calls layoutAll itself and can set
// properties first.
class CollaborationDiagram : public DiagramTest {
protected:
    void SetUp() override {
        DiagramTest::SetUp();
        registerCodFacts();
        a = records.node("instance", 40, 40, 120, 40);
        records.label(a, "name_type", "a:Account");
        b = records.node("instance", 300, 40, 120, 40);
        records.label(b, "name_type", ":Cart");
        // The connector call returns the segment ids and writes the connector's own id through the
        // last argument. The messages hang on the segment, not on the link.
        segment = records.connector("link", a, b, {{160, 60}}, {300, 60}, &link)[0];
        records.connector("aggr_link", a, b, {{160, 70}}, {300, 70}, &aggregation);
        for (int i = 0; i < 3; ++i) {
            messages.push_back(records.connectedNode("cod_message", segment, 200, 50, 35, 10));
            records.label(messages.back(), "event", "go()");
        }
        collection = std::make_unique<CODCompCollection>(
            &attributes.font, &attributes.font, &attributes.font, &attributes.font, &attributes.font,
            &attributes.font, &attributes.fill, &attributes.hollow, &attributes.handle, &attributes.solid,
            &attributes.dashed, &underlined, &underlined);
        collection->setDevice(&device);
        // A fatal failure here keeps the test body from running, so the tests can rely on a loaded
        // collection.
        ASSERT_EQ(load(*collection, records), 0);
    }
    void TearDown() override {
        // The collection holds pointers to the fixture's attributes and device, so it goes before
        // the base class tears down.
        collection.reset();
        DiagramTest::TearDown();
    }
    EdMessage* message(int i) { return drawn<EdMessage>(collection->connectedNodes, messages[i]); }

    Records records;
    OBID a, b, segment, link, aggregation;
    std::vector<OBID> messages;
    // Tests recognise this font by its address, not by its contents.
    FontColor underlined{FontSpec(), Color(0, 0, 0), Color(255, 255, 255)};
    RecordingDevice device;
    std::unique_ptr<CODCompCollection> collection;
};

TEST_F(CollaborationDiagram, InstanceNamesReadAsNameAndClass) {
    collection->layoutAll();
    auto* instance = rttiCast<NameTypeNode>(nodeOf(*collection, a));
    ASSERT_TRUE(instance);
    EXPECT_EQ(EditorComponent::drawable(instance->labels[0])->fontColor, &underlined);
    struct Case {
        const char* text;
        int result;
        Refs refs;
    };
    // Either side of the colon may be missing: ":Account" gives only a class at offset 1, "a" only
    // a name. A second colon is refused with -1.
    for (const Case& c : {Case{"a:Account", 0, {"de 0 1", "cl 2 7"}}, Case{":Account", 0, {"cl 1 7"}},
                          Case{"a", 0, {"de 0 1"}}, Case{"a:Account:x", -1, {}}}) {
        SCOPED_TRACE(c.text);
        // Drops messages of earlier cases, so the count of one below belongs to this text alone.
        handler.clear();
        EXPECT_EQ(instance->check(c.text, 1), c.result);
        if (c.result == 0) {
            EXPECT_STREQ(instance->labels[0]->value.chars(), c.text);
            EXPECT_EQ(refsOf(instance->labels[0]), c.refs);
        } else {
            ASSERT_EQ(posted().size(), 1u);
            EXPECT_EQ(posted()[0].number, 251007);
        }
    }
}

TEST_F(CollaborationDiagram, AMessageTextSetsItsPartsAndReferences) {
    collection->layoutAll();
    EdMessage* m = message(0);
    ASSERT_TRUE(m);
    // The text before the slash becomes msg_pred, the part between slash and colon msg_seq_expr.
    // The references follow in text order: result, operation, arguments.
    EXPECT_EQ(m->check("1.2/3: r := put(x, y)", 1), 0);
    EXPECT_STREQ(m->getPropertyValue("msg_pred").chars(), "1.2");
    EXPECT_STREQ(m->getPropertyValue("msg_seq_expr").chars(), "3");
    Refs types;
    for (int i = 0; i < m->labels[0]->itemRefs.count(); ++i)
        types.push_back(std::string(m->labels[0]->itemRefs[i]->initialType.chars()) + " " +
                        m->labels[0]->itemRefs[i]->name.chars());
    EXPECT_EQ(types, (Refs{"de r", "pe put", "de x", "de y"}));
    // Reuses the message that now has both properties: a text without the prefix must remove them,
    // not leave them empty.
    EXPECT_EQ(m->check("put(x)", 1), 0);
    EXPECT_EQ(m->findProperty("msg_pred"), nullptr);
    EXPECT_EQ(m->findProperty("msg_seq_expr"), nullptr);
}

TEST_F(CollaborationDiagram, ArrowheadsShowKindAndDirection) {
    // Set before the layout, after which the symbols are read. Message 1 keeps its defaults, and
    // messages without a direction carry their arrowhead at the start of the line.
    message(0)->setProperty("msg_direction", "forward");
    message(0)->setProperty("msg_type", "flat");
    message(2)->setProperty("msg_type", "nested");
    collection->layoutAll();
    auto line = [&](int i) { return &dynamic_cast<GrPropagation*>(message(i)->shape)->line; };
    EXPECT_TRUE(dynamic_cast<GrFullStickArrow*>(line(0)->endSymbol));
    EXPECT_EQ(line(0)->startSymbol, nullptr);
    auto* half = line(1)->startSymbol;
    // The negative cast pins the exact kind, since a half-arrow cast would also accept a full
    // arrow derived from it.
    EXPECT_TRUE(half && dynamic_cast<GrHalfStickArrow*>(half) && !dynamic_cast<GrFullStickArrow*>(half));
    EXPECT_EQ(line(1)->endSymbol, nullptr);
    EXPECT_TRUE(dynamic_cast<GrTriangle*>(line(2)->startSymbol));

    auto* aggr = connectorOf(*collection, aggregation);
    ASSERT_TRUE(aggr);
    EXPECT_TRUE(dynamic_cast<GrLineDiamond*>(aggr->line->startSymbol));
    EXPECT_EQ(aggr->line->startSymbol->brush, &attributes.hollow);
    handler.clear();
    EXPECT_EQ(collection->createConnector("com_message", FPoint(0, 0), nullptr, nullptr), nullptr);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].number, 251002);
}

} // namespace
