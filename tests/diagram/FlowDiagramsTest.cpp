// The data flow, message generalization and use case diagrams of the peer's
// fixture through their collections: the shape, pens and arrowheads each
// type gets, and the label classes and fonts by owner.
#include <gtest/gtest.h>

#include <string>

#include "context/DiagramTypeFacts.h"
#include "diagram/DFDCompCollection.h"
#include "diagram/MGDCompCollection.h"
#include "diagram/NoteSymbol.h"
#include "diagram/RakeNode.h"
#include "diagram/SyntaxLabels.h"
#include "diagram/UCDCompCollection.h"
#include "graphics/Gr2Segment.h"
#include "graphics/GrArc.h"
#include "graphics/GrDummyNode.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrStickFigure.h"
#include "tests/diagram/FixtureDiagrams.h"

namespace {

// The tests share one path: loadDiagram builds a collection around the fixture's drawing
// attributes, loadInto fills it from the peer and lays it out, and the lookups then fetch single
// components by path. The facts of the three diagram types are registered before start and before
// a load. Fonts, pens and brushes are compared by address, so the collection must hand on the very
// objects it was given. That is what tells bold from annotation, which are built from equal
// values.
class FlowDiagrams : public FixtureDiagramTest {
protected:
    void SetUp() override {
        FixtureDiagramTest::SetUp();
        registerDfdFacts();
        registerMgdFacts();
        registerUcdFacts();
        start();
    }
    // The order of the arguments carries the font expectations below: the plain font fills the
    // first two places, bold the next two and annotation the two after. The new collection passes
    // to the unique_ptr in the base fixture, which TearDown resets.
    template <class C> void loadDiagram(const std::string& name) {
        loadInto(new C(&attributes.font, &attributes.font, &bold, &bold, &annotation, &annotation,
                       &attributes.fill, &attributes.hollow, &attributes.handle, &attributes.solid,
                       &attributes.dashed),
                 name);
    }
    EditorNode* node(const char* name) { return at<EditorNode>(collection->nodes, std::string("nodes/") + name); }
    EditorConnector* line(const char* name) {
        return at<EditorConnector>(collection->connectors, std::string("connectors/") + name);
    }
    // Gives null for a component without labels, so a caller that expects one checks the result
    // first.
    static EditorLabel* firstLabel(FIComponent* component) {
        return component->labels.isEmpty() ? nullptr : EditorComponent::drawable(component->labels[0]);
    }
    // The kind of a line-end symbol, its size and whether it is filled.
    static std::string symbol(GrLineSymbol* s) {
        // An end without a symbol is an expected state, so it gets a word of its own that the
        // tables can compare.
        if (!s)
            return "none";
        // GrUsdTriangle is asked for first, so a symbol that is both kinds reads as "usd".
        std::string kind = dynamic_cast<GrUsdTriangle*>(s) ? "usd" : dynamic_cast<GrTriangle*>(s) ? "triangle" : "other";
        // The width is cut to a whole number. Only a brush of exactly (0, 0, 0) reads as black; a
        // missing brush reads as white, like any other colour. A triangle 10 wide with a black
        // brush gives "triangle 10 black".
        return kind + " " + std::to_string(static_cast<int>(s->width)) + (s->brush && s->brush->color == Color(0, 0, 0) ? " black" : " white");
    }
};

TEST_F(FlowDiagrams, DataFlowShapesAndLines) {
    loadDiagram<DFDCompCollection>("Payments");
    EXPECT_TRUE(dynamic_cast<GrArc*>(node("N1")->shape));
    EXPECT_TRUE(dynamic_cast<Gr2Segment*>(node("N2")->shape));
    auto* anchor = node("N4");
    EXPECT_TRUE(dynamic_cast<GrRectangle*>(anchor->shape));
    // The same brush object that was passed in as the fill, not just one of equal colour.
    EXPECT_EQ(anchor->shape->brush, &attributes.fill);
    EXPECT_EQ(anchor->rect(), FRectangle(FPoint(400, 40), 4, 4));
    auto* vertex = node("N5");
    EXPECT_TRUE(dynamic_cast<GrDummyNode*>(vertex->shape));
    // The vertex has no pen to draw with but still keeps a rectangle of width 1.
    EXPECT_EQ(vertex->shape->pen, nullptr);
    EXPECT_EQ(vertex->rect().width, 1.0f);
    struct LineCase {
        const char* name;
        int penStyle;
        std::string start;
        std::string end;
    };
    // C1 is the plain case and each other row departs from it: C2 adds a head at the start, C3
    // changes the pen style to 1, and C4 has a larger, unfilled head.
    for (const LineCase& c : {
             LineCase{"C1", 0, "none", "triangle 10 black"},
             LineCase{"C2", 0, "triangle 10 black", "triangle 10 black"},
             LineCase{"C3", 1, "none", "triangle 10 black"},
             LineCase{"C4", 0, "none", "triangle 15 white"},
         }) {
        SCOPED_TRACE(c.name);
        EditorConnector* connector = line(c.name);
        ASSERT_TRUE(connector);
        EXPECT_EQ(connector->line->pen->style, c.penStyle);
        EXPECT_EQ(symbol(connector->line->startSymbol), c.start);
        EXPECT_EQ(symbol(connector->line->endSymbol), c.end);
    }
    EXPECT_EQ(firstLabel(node("N2"))->fontColor, &bold);
    EXPECT_EQ(firstLabel(node("N1"))->fontColor, &attributes.font);
    EditorConnector* flow = line("C1");
    // The label of a flow hangs on the first segment, not on the connector, and the list must not
    // be empty because its first entry is read next.
    ASSERT_FALSE(flow->segments[0]->labels.isEmpty());
    EXPECT_TRUE(dynamic_cast<SyntaxLabel*>(flow->segments[0]->labels[0]));
    EXPECT_EQ(EditorComponent::drawable(flow->segments[0]->labels[0])->fontColor, &attributes.font);

    // A connector type is no node type; nothing is made.
    handler.clear();
    // The handler was cleared just before, so the single message counted below belongs to this
    // call.
    EXPECT_EQ(collection->createNode("data_flow", FPoint(0, 0)), nullptr);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].number, 251001);
    EXPECT_NE(std::string(handler[0]->text().chars()).find("DFD"), std::string::npos);
}

TEST_F(FlowDiagrams, MessageGeneralizationHeadsByTheFirstEnd) {
    loadDiagram<MGDCompCollection>("Messages");
    EXPECT_TRUE(rttiCast<RakeNode>(node("N3")));
    EXPECT_TRUE(rttiCast<RakeConnector>(line("C1")));
    EXPECT_EQ(symbol(line("C1")->line->endSymbol), "usd 20 white");
    // C2 is the contrast to C1 and C3: a line of the same diagram that gets no head.
    EXPECT_EQ(symbol(line("C2")->line->endSymbol), "none");
    EXPECT_EQ(symbol(line("C3")->line->endSymbol), "usd 20 white");
}

TEST_F(FlowDiagrams, UseCaseActorsAndGeneralizations) {
    loadDiagram<UCDCompCollection>("Shop");
    auto* actor = node("N2");
    EXPECT_TRUE(dynamic_cast<GrStickFigure*>(actor->shape));
    EXPECT_EQ(actor->vLabelPlacement, 4);
    EditorLabel* name = firstLabel(actor);
    ASSERT_TRUE(name);
    EXPECT_GE(name->rectangle.y(), 90.0f);
    EXPECT_EQ(name->fontColor, &bold);
    EditorLabel* hint = firstLabel(node("N3"));
    ASSERT_TRUE(hint);
    // The label is taken back to FILabel, the type the label lists hold, before it is asked for
    // SyntaxLabel. The text of a note must not be such a label.
    EXPECT_FALSE(dynamic_cast<SyntaxLabel*>(static_cast<FILabel*>(hint)));
    EXPECT_EQ(hint->fontColor, &annotation);
    EXPECT_TRUE(rttiCast<NoteSymbol>(node("N3")));
    EditorConnector* generalization = line("C3");
    EXPECT_TRUE(rttiCast<GeneralizationConnector>(generalization));
    EXPECT_EQ(symbol(generalization->line->endSymbol), "triangle 20 white");
    ASSERT_TRUE(generalization->line->label);
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the "e" of "extends" would become part of the escape.
    EXPECT_EQ(std::string(generalization->line->label->text.chars()), "\xab" "extends" "\xbb");
    EXPECT_EQ(symbol(line("C2")->line->endSymbol), "triangle 10 black");
    EXPECT_EQ(symbol(line("C1")->line->endSymbol), "none");

    // A generalization made here has an empty stereotype and shows none.
    auto* made = rttiCast<GeneralizationConnector>(
        collection->createConnector("use_case_gen", FPoint(250, 100), node("N4"), node("N1")));
    ASSERT_TRUE(made);
    // The property has to exist, so that the empty label below shows an empty stereotype and not a
    // missing one.
    ASSERT_TRUE(made->findProperty("gen_stereotype"));
    EXPECT_STREQ(made->line->label->text.chars(), "");
}

} // namespace
