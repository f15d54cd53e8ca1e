// The state diagram OrderStates of the peer's fixture through the
// state-diagram collection, laid out on the recording device with a line
// height that gives the super state's name compartment the height the
// metafiles give it, which the fixture's regions were measured with:
// the class and shape of each type, the transition texts composed from their
// parts, a state's compartment rebuilt from its nodes, and the separator
// that the super state derives from its two regions.
#include <gtest/gtest.h>

#include <string>

#include "context/CompKnowledgeDB.h"
#include "context/DiagramTypeFacts.h"
#include "context/LabelFact.h"
#include "diagram/ComplexTransNode.h"
#include "diagram/ConcurrentStateSeparator.h"
#include "diagram/EdNodeNode.h"
#include "diagram/EncloseNode.h"
#include "diagram/STDCompCollection.h"
#include "diagram/StateNode.h"
#include "diagram/StateRegion.h"
#include "diagram/SyntaxLabels.h"
#include "diagram/TransitConnector.h"
#include "graphics/GrArc.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrRectCentered.h"
#include "graphics/GrTextCircle.h"
#include "graphics/GrVerLine.h"
#include "tests/diagram/FixtureDiagrams.h"

namespace {

class OrderStates : public FixtureDiagramTest {
protected:
    void SetUp() override {
        FixtureDiagramTest::SetUp();
        registerStdFacts();
        configuration.set("K5_diagram_look", "UML", K5_RW);
        device.metrics.fontHeight = 15.5f;
        start();
        loadInto(new STDCompCollection(&attributes.font, &attributes.font, &bold, &bold, &annotation, &annotation,
                                       &attributes.fill, &attributes.hollow, &attributes.handle, &attributes.solid,
                                       &attributes.dashed, &heavy),
                 "OrderStates");
    }
    static FILabel* labelOf(FIComponent* component, const char* type) {
        for (int i = 0; i < component->labels.count(); ++i)
            if (component->labels[i]->type == type)
                return component->labels[i];
        return nullptr;
    }

    Pen heavy{0, 3, Color(0, 0, 0)};
};

// Every record's image comes with the graph: the collection's factories ask
// for none of them again, which would cost a request per record.
TEST_F(OrderStates, OneRequestLoadsTheWholeDiagram) {
    const auto calls = repositoryCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text("interface"), "Graph");
    EXPECT_EQ(calls[0].number("op"), 4);
}

TEST_F(OrderStates, EveryTypeGetsItsClassAndShape) {
    struct NodeCase {
        const char* path;
        bool (*is)(EditorNode*);
    };
    for (const NodeCase& c : {
             NodeCase{"nodes/N2", [](EditorNode* n) { return rttiCast<StateSymbol>(n) != nullptr; }},
             NodeCase{"nodes/N3",
                      [](EditorNode* n) { return rttiCast<StateNode>(n) && !rttiCast<StateSymbol>(n) &&
                                                 !rttiCast<EncloseNode>(n); }},
             NodeCase{"nodes/N4", [](EditorNode* n) { return rttiCast<EncloseNode>(n) != nullptr; }},
             NodeCase{"nodes/N1",
                      [](EditorNode* n) { return dynamic_cast<GrArc*>(n->shape) && n->shape->brush && n->hLabelPlacement == 0; }},
             NodeCase{"nodes/N5",
                      [](EditorNode* n) { return dynamic_cast<GrRectCentered*>(n->shape) && !n->shape->pen &&
                                                 n->hLabelPlacement == 4; }},
             NodeCase{"nodes/N6",
                      [](EditorNode* n) { return rttiCast<ComplexTransNode>(n) && dynamic_cast<GrVerLine*>(n->shape) &&
                                                 n->shape->pen && n->shape->pen->width == 3 && n->vLabelPlacement == 4; }},
         }) {
        SCOPED_TRACE(c.path);
        EditorNode* node = at<EditorNode>(collection->nodes, c.path);
        ASSERT_TRUE(node);
        EXPECT_TRUE(c.is(node));
    }
    // The final state's circles: 28 across, and 14 across 7 inside.
    auto* finalState = at<EditorNode>(collection->nodes, "nodes/N5");
    auto* circles = dynamic_cast<GrRectCentered*>(finalState->shape);
    ASSERT_TRUE(circles);
    ASSERT_EQ(circles->children.count(), 2);
    EXPECT_EQ(circles->children[0]->rectangle, FRectangle(FPoint(200, 420), 28, 28));
    EXPECT_EQ(circles->children[1]->rectangle, FRectangle(FPoint(207, 427), 14, 14));
    // Its label after it, the start state's before it.
    auto* finalLabel = EditorComponent::drawable(labelOf(finalState, "name"));
    ASSERT_TRUE(finalLabel);
    EXPECT_GE(finalLabel->rectangle.x() + finalLabel->rectangle.width / 2, 228.0f);
    auto* start = at<EditorNode>(collection->nodes, "nodes/N1");
    auto* startLabel = EditorComponent::drawable(labelOf(start, "name"));
    ASSERT_TRUE(startLabel);
    EXPECT_LE(startLabel->rectangle.x() + startLabel->rectangle.width, 10.0f);
    // The bar's label below it.
    auto* bar = at<EditorNode>(collection->nodes, "nodes/N6");
    auto* barLabel = EditorComponent::drawable(labelOf(bar, "editor_only"));
    ASSERT_TRUE(barLabel);
    EXPECT_GE(barLabel->rectangle.y(), 100.0f);

    struct LineCase {
        const char* path;
        int penStyle;
        bool arrow;
    };
    for (const LineCase& c : {LineCase{"connectors/C1", 0, true}, LineCase{"connectors/C2", 1, true},
                              LineCase{"connectors/C3", 1, false}}) {
        SCOPED_TRACE(c.path);
        auto* connector = at<EditorConnector>(collection->connectors, c.path);
        ASSERT_TRUE(connector);
        EXPECT_EQ(connector->line->pen->style, c.penStyle);
        auto* arrow = dynamic_cast<GrFullStickArrow*>(connector->line->endSymbol);
        EXPECT_EQ(arrow != nullptr, c.arrow);
        if (arrow) {
            EXPECT_EQ(arrow->width, 10);
            EXPECT_EQ(arrow->length, 10);
        }
    }
    EXPECT_TRUE(rttiCast<TransitConnector>(at<EditorConnector>(collection->connectors, "connectors/C1")));

    // The history state: a circle with "H", clamped into its super state.
    auto* history = at<HistoryState>(collection->connectedNodes, "connectedNodes/CN6");
    ASSERT_TRUE(history);
    auto* circle = dynamic_cast<GrTextCircle*>(history->shape);
    ASSERT_TRUE(circle);
    const FRectangle h = history->rect(), s = at<EditorNode>(collection->nodes, "nodes/N4")->rect();
    EXPECT_GE(h.x(), s.x());
    EXPECT_LE(h.y() + h.height, s.y() + s.height);

    // Labels by owner and type.
    auto* closed = at<EditorNode>(collection->nodes, "nodes/N3");
    EXPECT_TRUE(dynamic_cast<DiagQualLabel*>(labelOf(closed, "name")));
    EXPECT_EQ(EditorComponent::drawable(labelOf(closed, "name"))->fontColor, &bold);
    // A note's text on a state is no state label, made or loaded.
    FILabel* remark = collection->createLabel(closed, CompKnowledgeDB::findFact("note")->labelFacts.find("note_text"));
    ASSERT_TRUE(remark);
    EXPECT_FALSE(dynamic_cast<SyntaxLabel*>(remark));
    EXPECT_EQ(EditorComponent::drawable(remark)->fontColor, &annotation);
    auto* transition = at<EditorConnector>(collection->connectors, "connectors/C1");
    EXPECT_TRUE(dynamic_cast<ExtVerifiedLabel*>(transition->segments[0]->labels[0]));
}

TEST_F(OrderStates, TransitionTextsAreComposedFromTheirParts) {
    auto* transition = at<TransitConnector>(collection->connectors, "connectors/C1");
    ASSERT_TRUE(transition);
    ExtVerifiedLabel* shown = transition->shownLabel();
    ASSERT_TRUE(shown);
    EXPECT_STREQ(shown->text.chars(), "ev(a) [x > 0] / f(), g ^ obj.sig");
    EXPECT_EQ(shown->verifier, transition);
    EXPECT_EQ(shown->verify("ev ^ s"), 0);
    EXPECT_EQ(shown->verify("ev / f()"), 1);
    auto* bar = at<ComplexTransNode>(collection->nodes, "nodes/N6");
    ASSERT_TRUE(bar && bar->shownLabel());
    EXPECT_STREQ(bar->shownLabel()->text.chars(), "fork ");
}

TEST_F(OrderStates, AStateShowsItsNodesLinesInOrder) {
    auto* open = at<StateSymbol>(collection->nodes, "nodes/N2");
    ASSERT_TRUE(open);
    auto* compartment = EditorComponent::drawable(open->compartmentLabel);
    ASSERT_TRUE(compartment);
    EXPECT_STREQ(compartment->text.chars(), "do/ blink\ne1\ndo/ check");
    ASSERT_EQ(open->nonos.count(), 3);
    EXPECT_FLOAT_EQ(open->nonos[0]->x, 0.0f);
    EXPECT_FLOAT_EQ(open->nonos[2]->x, 2.0f);
}

TEST_F(OrderStates, TwoRegionsSideBySideMakeOneSeparator) {
    auto* active = at<EncloseNode>(collection->nodes, "nodes/N4");
    ASSERT_TRUE(active);
    EXPECT_EQ(active->regions.count(), 2);
    ASSERT_EQ(active->stateSeparators.count(), 1);
    ConcurrentStateSeparator* s = active->stateSeparators[0];
    EXPECT_EQ(s->vertical, 1);
    const FRectangle body = active->bodyRect(), box = active->rect();
    EXPECT_FLOAT_EQ(s->start().x, 450.0f);
    EXPECT_FLOAT_EQ(s->start().y, body.y());
    EXPECT_FLOAT_EQ(s->end().y, box.y() + box.height);
    EXPECT_EQ(s->startOnBorder, 1);
    EXPECT_EQ(s->endOnBorder, 1);
    // Hit on the frame only; a state across the outline is not inside.
    EXPECT_EQ(active->contains(FPoint(450, 320)), 0);
    EXPECT_EQ(active->contains(FPoint(303, 320)), 1);
    auto* closed = at<EditorNode>(collection->nodes, "nodes/N3");
    EXPECT_EQ(active->enclosesNode(closed), 0);
    EXPECT_EQ(active->enclosesNode(at<StateRegion>(collection->connectedNodes, "connectedNodes/CN4")), 1);
}

} // namespace
