// State nodes and super states in-process, on small diagrams of the
// state-diagram collection drawn on the recording device: a state's
// compartment text stored into its nodes, the compartment lines by look,
// and how a super state's regions and separators follow its edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "context/DiagramTypeFacts.h"
#include "diagram/ConcurrentStateSeparator.h"
#include "diagram/EdNodeNode.h"
#include "diagram/EdNonosNode.h"
#include "diagram/EncloseNode.h"
#include "diagram/STDCompCollection.h"
#include "diagram/StateNode.h"
#include "diagram/StateRegion.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/GrZigZagLine.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/RecordingDevice.h"

namespace {

using namespace diagramBuilder;

class LookConfiguration : public K5Environment {
public:
    int load() override { return 0; }
};

class StateNodes : public DiagramTest {
protected:
    void SetUp() override {
        DiagramTest::SetUp();
        registerStdFacts();
        previous = setGlobalEnvironment(&configuration);
        look("UML");
    }
    void TearDown() override {
        collection.reset();
        setGlobalEnvironment(previous);
        DiagramTest::TearDown();
    }
    void look(const char* value) { configuration.set("K5_diagram_look", value, K5_RW); }
    // The records loaded and laid out; the body of a super state at (0, 0)
    // named "S" starts at y 25 on the recording device.
    void loadStates() {
        collection = std::make_unique<STDCompCollection>(&attributes.font, &attributes.font, &attributes.font,
                                                         &attributes.font, &attributes.font, &attributes.font,
                                                         &attributes.fill, &attributes.hollow, &attributes.handle,
                                                         &attributes.solid, &attributes.dashed, &heavy);
        collection->setDevice(&device);
        ASSERT_EQ(loadAndLayOut(*collection, records), 0);
    }
    // A super state of 200 x 225 at the origin with regions of the given
    // rectangles.
    EncloseNode* superState(const std::vector<FRectangle>& areas) {
        const OBID s = records.node("super_state", 0, 0, 200, 225);
        records.label(s, "name", "S");
        for (const FRectangle& r : areas)
            records.connectedNode("state_region", s, r.x(), r.y(), r.width, r.height);
        loadStates();
        return rttiCast<EncloseNode>(nodeOf(*collection, s));
    }
    static std::vector<std::string> lines(EncloseNode* s) {
        std::vector<std::string> out;
        for (int i = 0; i < s->stateSeparators.count(); ++i)
            out.push_back(RecordingDevice::text(s->stateSeparators[i]->start()) + "-" +
                          RecordingDevice::text(s->stateSeparators[i]->end()));
        return out;
    }
    static std::vector<std::string> areas(EncloseNode* s) {
        std::vector<std::string> out;
        for (int i = 0; i < s->regions.count(); ++i)
            out.push_back(RecordingDevice::text(s->regions[i]->rect()));
        std::sort(out.begin(), out.end());
        return out;
    }

    LookConfiguration configuration;
    K5Environment* previous = nullptr;
    Records records;
    Pen heavy{0, 3, Color(0, 0, 0)};
    RecordingDevice device;
    std::unique_ptr<STDCompCollection> collection;
};

TEST_F(StateNodes, AHistoryStateIsNoNodeButAConnectedNode) {
    const OBID s = records.node("super_state", 0, 0, 200, 225);
    loadStates();
    handler.clear();
    EXPECT_EQ(collection->createNode("history_state", FPoint(10, 10)), nullptr);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].number, 251001);
    EXPECT_EQ(posted()[0].severity, ERROR);
    EXPECT_NE(std::string(handler[0]->text().chars()).find("history_state"), std::string::npos);
    EXPECT_NE(std::string(handler[0]->text().chars()).find("STD"), std::string::npos);
    handler.clear();
    FIConnectedNode* history = collection->createConnectedNode("history_state", FPoint(10, 30), nodeOf(*collection, s));
    EXPECT_TRUE(rttiCast<HistoryState>(history));
    EXPECT_TRUE(posted().empty());
}

TEST_F(StateNodes, TheCompartmentTextIsStoredIntoNodesInLineOrder) {
    loadStates();
    auto* state = rttiCast<StateSymbol>(collection->createNode("state", FPoint(0, 0)));
    ASSERT_TRUE(state);
    EditorLabel* text = EditorComponent::drawable(state->compartmentLabel);
    ASSERT_TRUE(text);
    auto nodes = [&]() {
        std::vector<std::string> out;
        for (int i = 0; i < state->nonos.count(); ++i) {
            ReuseNono* n = state->nonos[i];
            FILabel* line = n->labels[0];
            for (int j = 0; j < n->labels.count(); ++j)
                if (n->labels[j]->type == "event")
                    line = n->labels[j];
            out.push_back(std::string(n->type.chars()) + " " + RecordingDevice::text(FPoint(n->x, n->y)) + " " +
                          line->value.chars());
        }
        return out;
    };
    text->setText("do/ a\ne1\ndo/ b");
    state->storeIntoModel();
    EXPECT_EQ(nodes(), (std::vector<std::string>{"activity 0,0 do: a\n", "state_action 1,1 e1\n", "activity 2,2 do: b"}));
    ReuseNono* b = state->nonos[2];

    // A renamed activity is a new node; the one of the old name goes.
    text->setText("do/ c\ne1\ndo/ b");
    state->storeIntoModel();
    EXPECT_EQ(nodes(), (std::vector<std::string>{"activity 0,0 do: c\n", "state_action 1,1 e1\n", "activity 2,2 do: b"}));
    EXPECT_EQ(state->nonos[2], b);

    // A line neither grammar reads: refused, and the store deletes nothing.
    handler.clear();
    EXPECT_EQ(state->verifyLabel("editor_only", "do/ a\n)"), 0);
    EXPECT_EQ(posted().size(), 1u);
    text->setText(")");
    state->storeIntoModel();
    EXPECT_EQ(state->nonos.count(), 3);

    text->setText("");
    state->storeIntoModel();
    EXPECT_TRUE(state->nonos.isEmpty());
}

TEST_F(StateNodes, CompartmentLinesEndOnTheRoundedOutline) {
    loadStates();
    auto* state = rttiCast<StateSymbol>(collection->createNode("state", FPoint(0, 0)));
    ASSERT_TRUE(state);
    // A corner radius of 10: a fifth of the smaller side.
    state->setRect(FRectangle(FPoint(0, 0), 100, 50));
    ASSERT_FLOAT_EQ(state->cornerRadius(), 10.0f);
    GrZigZagLine* line = state->separators[0];
    struct Case {
        const char* look;
        float y;
        float left;
        float right;
    };
    for (const Case& c : {
             Case{"UML", 4, 2, 98},
             Case{"UML", 10, 0, 100},
             Case{"UML", 25, 0, 100},
             Case{"OMT", 4, 2, 2},
             Case{"OMT", 25, 0, 0},
             Case{"", 4, 2, 98},
             // Outside the shape: the full radius, never a NaN.
             Case{"UML", -3, 10, 90},
         }) {
        SCOPED_TRACE(std::string(c.look) + " " + std::to_string(c.y));
        look(c.look);
        state->compartments[1]->top = c.y;
        state->placeSeparators(0, 100);
        EXPECT_FLOAT_EQ(line->points[0]->x, c.left);
        EXPECT_FLOAT_EQ(line->points[1]->x, c.right);
        EXPECT_FLOAT_EQ(line->points[0]->y, c.y);
    }
    // A super state keeps its line in the OMT look.
    auto* outer = rttiCast<EncloseNode>(collection->createNode("super_state", FPoint(0, 0)));
    ASSERT_TRUE(outer);
    look("OMT");
    outer->placeSeparators(0, 100);
    EXPECT_LT(outer->separators[0]->points[0]->x, outer->separators[0]->points[1]->x);
}

TEST_F(StateNodes, SeparatorsComeFromTheRegions) {
    struct Case {
        const char* name;
        std::vector<FRectangle> regions;
        std::vector<std::string> lines;
    };
    for (const Case& c : {
             Case{"one region over the body", {{{0, 25}, 200, 200}}, {}},
             Case{"a T-junction",
                  {{{0, 25}, 100, 200}, {{100, 25}, 100, 100}, {{100, 125}, 100, 100}},
                  {"100,25-100,225", "100,125-200,125"}},
             Case{"a crossing",
                  {{{0, 25}, 100, 100}, {{100, 25}, 100, 100}, {{0, 125}, 100, 100}, {{100, 125}, 100, 100}},
                  {"100,25-100,125", "0,125-100,125", "100,125-100,225", "100,125-200,125"}},
         }) {
        SCOPED_TRACE(c.name);
        records = Records();
        EncloseNode* state = superState(c.regions);
        ASSERT_TRUE(state);
        ASSERT_FLOAT_EQ(state->bodyRect().y(), 25.0f);
        EXPECT_EQ(lines(state), c.lines);
        EXPECT_EQ(state->regions.count(), static_cast<int>(c.regions.size()));
        collection.reset();
    }
}

// A super state is hit on its name compartment and on a band of 6 along the
// sides and bottom of its body, which follows the rounded corners; what lies
// inside the band stays reachable. Its outline's corner radius is 40, the
// inner one's 37.6.
TEST_F(StateNodes, ASuperStateIsHitOnItsFrameOnly) {
    EncloseNode* s = superState({});
    ASSERT_TRUE(s);
    ASSERT_FLOAT_EQ(s->bodyRect().y(), 25.0f);
    ASSERT_FLOAT_EQ(s->cornerRadius(), 40.0f);
    struct Case {
        FPoint point;
        int hit;
    };
    for (const Case& c : {
             // In the bottom corners between the two curves.
             Case{{14, 211}, 1},
             Case{{186, 211}, 1},
             // In the top corners of the body, below the compartment line.
             Case{{8, 28}, 1},
             Case{{192, 28}, 1},
             Case{{100, 100}, 0},  // the middle of the body
             Case{{6.5f, 100}, 0}, // inside the band, beside a straight side
             Case{{100, 218.5f}, 0},
             Case{{30, 200}, 0},   // inside the inner curve
             Case{{3, 100}, 1},    // 3 inside the left side
             Case{{197, 100}, 1},
             Case{{100, 222}, 1},  // the bottom band
             Case{{100, 10}, 1},   // the name compartment
             // Beyond the outline's own curve, inside its rectangle.
             Case{{6.5f, 218.5f}, 0},
             Case{{250, 100}, 0},
         }) {
        SCOPED_TRACE(RecordingDevice::text(c.point));
        EXPECT_EQ(s->contains(c.point), c.hit);
    }
}

TEST_F(StateNodes, RegionsFollowTheSuperState) {
    EncloseNode* s = superState({{{0, 25}, 200, 100}, {{0, 125}, 200, 100}});
    ASSERT_TRUE(s);
    EXPECT_EQ(lines(s), std::vector<std::string>{"0,125-200,125"});
    // Grown right by 20: both regions on the right border widen, and the
    // separator's end follows the outline.
    s->setRect(FRectangle(FPoint(0, 0), 220, 225));
    EXPECT_EQ(areas(s), (std::vector<std::string>{"0,125 220x100", "0,25 220x100"}));
    EXPECT_EQ(lines(s), std::vector<std::string>{"0,125-220,125"});

    // A taller name: the box grows upward, the body and regions stay.
    EditorLabel* name = s->nameText;
    ASSERT_TRUE(name);
    name->setText("S\nT");
    s->labelTextChanged(name);
    const float dh = s->bodyRect().y() - s->rect().y() - 25;
    EXPECT_GT(dh, 0.0f);
    EXPECT_FLOAT_EQ(s->rect().y(), -dh);
    EXPECT_FLOAT_EQ(s->rect().y() + s->rect().height, 225.0f);
    EXPECT_EQ(areas(s), (std::vector<std::string>{"0,125 220x100", "0,25 220x100"}));
}

TEST_F(StateNodes, ANewRegionsPointIsMovedIntoTheAreaItSplits) {
    EncloseNode* s = superState({{{0, 25}, 100, 200}, {{100, 25}, 50, 200}, {{150, 25}, 50, 200}});
    ASSERT_TRUE(s);
    collection->splitVertically = 1;
    FPoint narrow(120, 100);
    EXPECT_EQ(s->acceptsPoint(narrow), 0);
    FPoint wide(10, 5);
    EXPECT_EQ(s->acceptsPoint(wide), 1);
    EXPECT_EQ(wide, FPoint(30, 25));
}

TEST_F(StateNodes, DeletedRegionsGiveWayAndComeBack) {
    // The last region: out of the list, no separator changes.
    EncloseNode* s = superState({{{0, 25}, 200, 200}});
    ASSERT_TRUE(s);
    s->regions[0]->hide();
    EXPECT_TRUE(s->regions.isEmpty());
    EXPECT_TRUE(s->stateSeparators.isEmpty());
    collection.reset();

    struct Case {
        float y;
        int firstPart;
        std::vector<std::string> split;
    };
    for (const Case& c : {
             Case{75, 1, {"0,25 200x50", "0,75 200x150"}},
             // The exact middle: the new region takes the second part.
             Case{125, 0, {"0,125 200x100", "0,25 200x100"}},
         }) {
        SCOPED_TRACE(c.y);
        records = Records();
        s = superState({});
        ASSERT_TRUE(s);
        auto* region = rttiCast<StateRegion>(collection->createConnectedNode("state_region", FPoint(50, c.y), s));
        ASSERT_TRUE(region);
        region->show();
        EXPECT_EQ(areas(s), c.split);
        EXPECT_EQ(region->firstPart, c.firstPart);
        const std::vector<std::string> separator{"0," + std::to_string(static_cast<int>(c.y)) + "-200," +
                                                 std::to_string(static_cast<int>(c.y))};
        EXPECT_EQ(lines(s), separator);
        region->hide();
        EXPECT_EQ(areas(s), std::vector<std::string>{"0,25 200x200"});
        EXPECT_TRUE(s->stateSeparators.isEmpty());
        region->show();
        EXPECT_EQ(areas(s), (std::vector<std::string>{c.split[0], c.split[1]}));
        EXPECT_EQ(lines(s), separator);
        collection.reset();
    }
}

} // namespace

TEST_F(StateNodes, ARegionSideOnASeparatorKeepsTheLeastExtentOnBothSides) {
    EncloseNode* s = superState({{{0, 25}, 100, 200}, {{100, 25}, 100, 200}});
    ASSERT_TRUE(s);
    StateRegion* right = nullptr;
    for (int i = 0; i < s->regions.count(); ++i)
        if (s->regions[i]->rect().x() == 100)
            right = s->regions[i];
    ASSERT_TRUE(right);
    // Inward the left side may go until the region itself keeps 30 wide;
    // the sides on the outline stay.
    EXPECT_EQ(RecordingDevice::text(right->bounds()), "170,25 30x200");
    // Outward it may go until the left neighbour keeps 30 wide.
    EXPECT_EQ(RecordingDevice::text(right->ownerBounds()), "30,25 170x200");
}

// The rectangle a super state's outline must keep around a region while it
// is resized: a side of the region on the body's border keeps the region 30
// wide or high. On two opposite borders the two limits cross, and the
// rectangle's extent is negative (60 minus the region's): each of its sides
// is still the limit of that side of the outline. On the top border it
// takes in the name compartment.
TEST_F(StateNodes, TheOutlineKeepsTheLeastExtentAroundARegion) {
    struct Case {
        const char* name;
        std::vector<FRectangle> regions;
        FPoint of;
        float left, top, right, bottom;
    };
    for (const Case& c : {
             Case{"over the whole body", {{{0, 25}, 200, 200}}, {100, 100}, 170, 170, 30, 55},
             Case{"the right one of two",
                  {{{0, 25}, 100, 200}, {{100, 25}, 100, 200}},
                  {150, 100},
                  100,
                  170,
                  130,
                  55},
             Case{"the top left one of four",
                  {{{0, 25}, 100, 100}, {{100, 25}, 100, 100}, {{0, 125}, 100, 100}, {{100, 125}, 100, 100}},
                  {50, 50},
                  70,
                  70,
                  100,
                  125},
             Case{"the bottom right one of four",
                  {{{0, 25}, 100, 100}, {{100, 25}, 100, 100}, {{0, 125}, 100, 100}, {{100, 125}, 100, 100}},
                  {150, 150},
                  100,
                  125,
                  130,
                  155},
         }) {
        SCOPED_TRACE(c.name);
        records = Records();
        EncloseNode* s = superState(c.regions);
        ASSERT_TRUE(s);
        StateRegion* region = s->regionAt(c.of);
        ASSERT_TRUE(region);
        const FRectangle o = region->outerBounds();
        EXPECT_FLOAT_EQ(o.x(), c.left);
        EXPECT_FLOAT_EQ(o.y(), c.top);
        EXPECT_FLOAT_EQ(o.x() + o.width, c.right);
        EXPECT_FLOAT_EQ(o.y() + o.height, c.bottom);
        collection.reset();
    }
}
