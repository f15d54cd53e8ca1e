// The class diagram Orders of the peer's fixture through the test
// collection: one request loads it, every record of a known type becomes a
// component in the order the factories made it, and the layout puts shapes,
// lines and labels where the records say.
#include <cmath>
#include <string>
#include <vector>

#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "diagram/EditorLabel.h"
#include "diagram/EditorSegment.h"
#include "context/ClientContext.h"
#include "repository/ConfigVersion.h"
#include "repository/Graph.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"
#include "tests/context/FreshProcess.h"
#include "tests/support/JournalText.h"
#include "tests/support/TestTree.h"
#include "tests/content/TestGraph.h"
#include "tests/diagram/DiagramBuilder.h"
#include "tests/diagram/TestCollection.h"
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/support/PointAssertions.h"

namespace {

// Record ids are computed from paths below this one, so the tests name records by path and never
// by number.
const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";

class OrdersAtThePeer : public FixtureRepositoryPeer {
protected:
    void SetUp() override {
        FixtureRepositoryPeer::SetUp();
        diagramBuilder::registerTestFacts();
    }
    void TearDown() override {
        clearGraphLinks();
        FixtureRepositoryPeer::TearDown();
    }
    // Finds the component by the id its path gives. A missing one is a failure that doesn't stop
    // the test, and the result is null, so callers check it before use.
    template <class T> static EditorComponent* at(const CVList<T>& list, const std::string& path) {
        const OBID id = fixtureRepository::id(orders + "/" + path);
        for (int i = 0; i < list.count(); ++i)
            if (list[i]->id == id)
                return EditorComponent::of(list[i]);
        ADD_FAILURE() << path << " is not in the content";
        return nullptr;
    }
    // Being members, the attributes outlast the collections, which are locals of the test bodies.
    DrawingAttributes attributes;
    TestTree tree;
};

// Whether the point lies on the rectangle's border.
bool onBorder(const FPoint& p, const FRectangle& r) {
    // Crossing points are computed in floats, so an exact comparison with an edge would be too
    // strict.
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    // Being near an edge's coordinate isn't enough: for a box at (40, 40) of 120 x 120, (40, 500)
    // is level with the left edge but far below the box.
    const bool inside = p.x > r.x() - 0.01f && p.x < r.x() + r.width + 0.01f && p.y > r.y() - 0.01f &&
                        p.y < r.y() + r.height + 0.01f;
    return inside && (near(p.x, r.x()) || near(p.x, r.x() + r.width) || near(p.y, r.y()) ||
                      near(p.y, r.y() + r.height));
}

TEST_F(OrdersAtThePeer, LoadAndLayoutThroughTheCollection) {
    start();
    TestCollection collection(attributes);
    ASSERT_EQ(collection.load(Graph(fixtureRepository::id(orders))), 0);
    // Taken before any layout, so the single request counted is the load's.
    const auto calls = repositoryCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text("interface"), "Graph");
    EXPECT_EQ(calls[0].number("op"), 4);
    EXPECT_TRUE(posted().empty());

    // The factories ran from the last record to the first.
    std::vector<EditorComponent*> expected;
    // Nodes come first, then connectors, then connected nodes, each group from its highest number
    // down. That order is part of what is checked, as the components are compared index by index.
    for (const char* node : {"N7", "N6", "N5", "N4", "N3", "N2", "N1"})
        expected.push_back(at(collection.nodes, std::string("nodes/") + node));
    for (const char* connector : {"C6", "C5", "C4", "C3", "C2", "C1"})
        expected.push_back(at(collection.connectors, std::string("connectors/") + connector));
    for (const char* node : {"CN3", "CN2", "CN1"})
        expected.push_back(at(collection.connectedNodes, std::string("connectedNodes/") + node));
    // 7 nodes, 6 connectors and 3 connected nodes make 16. The loop below relies on the sizes
    // being equal.
    ASSERT_EQ(collection.componentCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(collection.componentAt(static_cast<int>(i)), expected[i]) << i;
    // An index one past the end gives null rather than failing.
    EXPECT_EQ(collection.componentAt(static_cast<int>(expected.size())), nullptr);
    for (int i = 0; i < collection.segments.count(); ++i)
        EXPECT_NE(collection.segments[i]->connector, nullptr);
    EXPECT_TRUE(collection.unattached.isEmpty());
    expectLinksAgree(collection);

    collection.layoutAll();
    struct NodeCase {
        const char* path;
        FRectangle rectangle;
        int labels;
    };
    for (const NodeCase& c : {
             NodeCase{"nodes/N1", {{40, 40}, 120, 120}, 3},
             NodeCase{"nodes/N2", {{300, 40}, 120, 120}, 3},
             NodeCase{"nodes/N3", {{40, 400}, 120, 120}, 3},
             NodeCase{"nodes/N4", {{300, 300}, 120, 120}, 3},
         }) {
        SCOPED_TRACE(c.path);
        auto* node = rttiCast<EditorNode>(at(collection.nodes, c.path));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->visible, 1);
        EXPECT_EQ(node->shape->rectangle, c.rectangle);
        ASSERT_EQ(node->labels.count(), c.labels);
        // One anchor for every label, each aligned by its own fact.
        auto aligned = [](EditorLabel* label) {
            // Works back from a placed rectangle to the point it was aligned on: alignment 0 takes
            // the left or top edge, 1 the middle and 2 the right or bottom edge. A label 60 wide
            // at x 70 with alignment 1 gives 70 + 60 * 1 / 2 = 100. Labels of different sizes can
            // thus be compared by anchor.
            const FRectangle r = label->rectangle;
            return FPoint(r.x() + r.width * label->hAlign / 2, r.y() + r.height * label->vAlign / 2);
        };
        const FPoint anchor = aligned(dynamic_cast<EditorLabel*>(node->labels[0]));
        for (int i = 1; i < node->labels.count(); ++i)
            EXPECT_TRUE(samePoint(aligned(dynamic_cast<EditorLabel*>(node->labels[i])), anchor));
    }
    // "methods" of Order was made once, and a second layout makes no other.
    auto* order = rttiCast<EditorNode>(at(collection.nodes, "nodes/N3"));
    ASSERT_TRUE(order);
    // Counts afresh at each call, so the same lambda serves before and after the second layout.
    auto methodsOf = [&]() {
        int n = 0;
        for (int i = 0; i < order->labels.count(); ++i)
            n += order->labels[i]->type == "methods";
        return n;
    };
    EXPECT_EQ(methodsOf(), 1);
    collection.layoutAll();
    EXPECT_EQ(methodsOf(), 1);

    for (const char* path : {"connectors/C1", "connectors/C2", "connectors/C3", "connectors/C4", "connectors/C5",
                             "connectors/C6"}) {
        SCOPED_TRACE(path);
        auto* connector = rttiCast<EditorConnector>(at(collection.connectors, path));
        ASSERT_TRUE(connector);
        // The segments in order from the start. Each gives the line one point and the end adds one
        // more, hence the count of the chain plus 1.
        CVList<EditorSegment> chain = connector->chain();
        ASSERT_EQ(connector->line->points.count(), chain.count() + 1);
        auto* from = rttiCast<EGraphNode>(connector->fromComponent());
        auto* to = rttiCast<EGraphNode>(connector->toComponent());
        ASSERT_TRUE(from && to);
        // These are the ends as drawn, cut at the node borders, unlike the stored vertex of the
        // first segment and the stored end point, which may lie inside the nodes.
        const FPoint first = *connector->line->points[0];
        const FPoint last = *connector->endVertex;
        EXPECT_TRUE(onBorder(first, from->rect())) << first.x << "," << first.y;
        EXPECT_TRUE(onBorder(last, to->rect())) << last.x << "," << last.y;
        // With a single segment there is no next vertex, so the line heads straight for the stored
        // end point.
        const FPoint towards = chain.count() > 1 ? chain[1]->vertex : connector->endPt;
        // Lying on the border isn't enough: each cut must also lie on the stored line, or the
        // connector would be drawn bent at its ends.
        EXPECT_LT(FLineSegment(chain[0]->vertex, towards).distanceTo(first), 0.01f);
        EXPECT_LT(FLineSegment(connector->endPt, chain[chain.count() - 1]->vertex).distanceTo(last), 0.01f);
    }
    // The association's name sits on its second segment's part of the line.
    auto* association = rttiCast<EditorConnector>(at(collection.connectors, "connectors/C1"));
    auto* second = rttiCast<EditorSegment>(at(collection.segments, "Segment2"));
    ASSERT_TRUE(association && second && second->labels.count() == 1);
    // The line must refer to the segment's own label object, not to one with equal text. Segment
    // indexes start at 0, so 1 is the second.
    EXPECT_EQ(association->line->label, dynamic_cast<GrText*>(second->labels[0]));
    EXPECT_EQ(association->line->labelSegment, 1);
    EXPECT_STREQ(association->line->label->text.chars(), "holds");
}

// A rename through the phase version: one renaming request with Orders as
// the one locked diagram, the answered change on the reference to the
// renamed class, and a new layout. The renaming consults the process-wide
// client context, so the case runs in a process of its own.
TEST_F(OrdersAtThePeer, ARenameReachesTheReferencesAndLaysOutAgain) {
    // Faults are gathered as text and returned, since the body runs in another process. An early
    // return hands back what was gathered, with the reason for stopping added.
    expectInFreshProcess([this] {
        std::string faults;
        const std::string phaseVersion = "Corp/Proj/Main/1/Analysis";
        const std::string ref = orders + "/compItemRefs/R2";
        // The overriding data makes the reference R2 and the label L3 agree on "my class" before
        // the rename, so that both have an old name to change from. The phase version's path on
        // disk points into the test's own tree.
        start("\"repository\": {\"properties\": [[" + jsonText(phaseVersion) + ", \"fileSystemPath\", " +
              jsonText(tree / "analysis") + "]], \"data\": [[" + jsonText(ref) + ", \"item\", " +
              jsonText(phaseVersion + "/items/my class") + "], [" + jsonText(ref) + ", \"spacedName\", " +
              "\"my class\"], [" + jsonText(orders + "/labels/L3") + ", \"value\", \"my class\"]]}");
        // Must come before the next line, which builds the global environment from this
        // configuration, and before the client context is used.
        configuration.set("K5_levelpath", "/Corp/Proj/Main:1", K5_PW);
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        ClientContext::global();
        TestCollection collection(attributes);
        noteUnless(faults, "load", collection.load(Graph(fixtureRepository::id(orders))), 0);
        collection.layoutAll();
        auto* customer = rttiCast<EditorNode>(at(collection.nodes, "nodes/N2"));
        if (!customer)
            return faults + "no N2\n";
        // A false rectangle on purpose: only a new layout can bring back the stored (300, 40) and
        // 120 x 120 checked at the end.
        customer->shape->setRectangle({{5, 5}, 30, 30});

        ItemFinder finder(fixtureRepository::id(phaseVersion));
        noteUnless(faults, "rename",
                   collection.propagateItemRename(finder, Item(fixtureRepository::id(phaseVersion + "/items/my class")),
                                                  "your class", 0, ConfigVersion(fixtureRepository::id("Corp/Proj/Main/1"))),
                   0);
        // The rename may send other requests too, so only those with this interface and operation
        // are counted.
        std::vector<std::string> sent;
        for (const auto& call : repositoryCalls())
            if (call.text("interface") == "ItemFinder" && call.number("op") == 7)
                sent.push_back(call.text("args_hex"));
        noteUnless(faults, "renamings", sent.size(), 1u);
        const Bytes id = xdrId(fixtureRepository::id(orders));
        // An XDR array starts with its length as a four-byte big-endian number, so a count of 1
        // followed directly by the id of Orders means a list holding that diagram alone.
        const std::string locked = "00000001" + hexOf(std::string(id.begin(), id.end()));
        // The first entry exists only if something was sent; a wrong number has already been noted
        // above.
        if (sent.size() == 1)
            noteUnless(faults, "Orders locked", sent[0].find(locked) != std::string::npos, true);
        // Looked up by id, since the text is the very thing that changes.
        FILabel* label = nullptr;
        for (int i = 0; i < customer->labels.count(); ++i)
            if (customer->labels[i]->id == fixtureRepository::id(orders + "/labels/L3"))
                label = customer->labels[i];
        if (!label || label->itemRefs.count() != 1)
            return faults + "no reference on the name of N2\n";
        const Item& named = label->itemRefs[0]->item;
        // The nil check comes first because the proxy is used right after it. The reference must
        // name the item now found under the new name, which the text check below would not show.
        noteUnless(faults, "the successor",
                   !named.isNil() && named.proxy()->obid() == fixtureRepository::id(phaseVersion + "/items/your class"),
                   true);
        noteUnless(faults, "the name", std::string(label->value.chars()), std::string("your class"));
        noteUnless(faults, "laid out again", customer->shape->rectangle == FRectangle({300, 40}, 120, 120), true);
        noteUnless(faults, "messages", handler.count(), 0);
        return faults;
    });
}

} // namespace
