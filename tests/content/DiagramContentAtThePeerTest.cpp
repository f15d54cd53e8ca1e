// The diagram content from the peer's fixture repository: the whole of Orders
// in one call, linked as the fixture draws it; an image the reply left out
// costs one request for it alone; a refused save keeps every change.
#include <cctype>
#include <string>
#include <vector>

#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "repository/Graph.h"
#include "repository/Item.h"
#include "tests/content/ContentAtThePeer.h"

namespace {

const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";
const std::string items = "Corp/Proj/Main/1/Analysis/items";

// The object of the content whose fixture object is below Orders.
template <class T> T* at(const CVList<T>& list, const std::string& path) {
    // A path with no matching object in the list comes back as null, so the tests assert on the
    // result before they follow it.
    return fixtureObject(list, orders + "/" + path);
}

using GraphAtThePeer = ContentAtThePeer;

// The scenario is handed to start before the load, and calls is the exact number of requests the
// load may make under it: 1 when the reply is complete, 2 when one image has to be fetched
// separately.
struct LoadCase {
    const char* name;
    std::string scenario;
    size_t calls;
};

class OrdersLoad : public GraphAtThePeer, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(OrdersLoad, OneCallLinksEveryPartAsTheFixtureDrawsIt) {
    start(GetParam().scenario);
    FIGraph graph;
    ASSERT_EQ(graph.load(Graph(fixtureRepository::id(orders))), 0);
    // This is a snapshot. The count is taken again at the end of the test, so a link or value that
    // was fetched only when read would show up as an extra call.
    const auto calls = repositoryCalls();
    ASSERT_EQ(calls.size(), GetParam().calls);
    EXPECT_EQ(calls[0].text("interface"), "Graph");
    EXPECT_EQ(calls[0].number("op"), 4);
    // The argument opaque holds the empty record alone.
    EXPECT_EQ(calls[0].text("args_hex"), "");
    EXPECT_EQ(calls[0].text("args_fragments"), "0*");
    // Only the scenario with the emptied image gets here. The second request must go to label L2
    // itself, not to the diagram again, which would repeat the whole load.
    if (calls.size() > 1) {
        EXPECT_EQ(calls[1].number("op"), 0);
        EXPECT_EQ(calls[1].text("target_path"), orders + "/labels/L2");
    }
    EXPECT_TRUE(posted().empty());

    FINode* n1 = at(graph.nodes, "nodes/N1");
    FINode* n2 = at(graph.nodes, "nodes/N2");
    FINode* linkBox = at(graph.nodes, "nodes/N7");
    FIConnector* c1 = at(graph.connectors, "connectors/C1");
    FISegment* s1 = at(graph.segments, "Segment1");
    FISegment* s2 = at(graph.segments, "Segment2");
    FIConnectedNode* cn1 = at(graph.connectedNodes, "connectedNodes/CN1");
    FIConnectedNode* cn2 = at(graph.connectedNodes, "connectedNodes/CN2");
    // The pointers are dereferenced from here on, so a missing object has to end the test here.
    ASSERT_TRUE(n1 && n2 && linkBox && c1 && s1 && s2 && cn1 && cn2);
    EXPECT_EQ(c1->from, n1);
    EXPECT_EQ(c1->to, n2);
    EXPECT_EQ(chainOf(c1), (std::vector<const FISegment*>{s1, s2}));
    EXPECT_EQ(cn1->from, linkBox);
    EXPECT_EQ(cn2->from, s1);
    // Seven nodes, six connectors, three connected nodes, nine segments.
    EXPECT_EQ(graph.components.count(), 25);
    // The sum is 7 + 6 + 3 + 9 = 25. Labels, item references and properties are not components;
    // they are reached through their owners and checked below.
    expectLinksAgree(graph);

    // One row names a component, how many labels it must have, one of those labels and the single
    // item reference that label must hold. Paths are relative to Orders, except item, which is a
    // full path.
    struct Labelled {
        FIComponent* component;
        int labels;
        const char* label;
        const char* ref;
        // Empty: the reference names no item.
        std::string item;
    };
    const Labelled labelled[] = {
        {n1, 3, "labels/L1", "compItemRefs/R1", ""},
        {n2, 3, "labels/L3", "compItemRefs/R2", items + "/Sales/Orders/Customer"},
        {c1, 4, "labels/L2", "compItemRefs/R3", ""},
    };
    // Filled in table order, so refs[0] is R1, refs[1] is R2 and refs[2] is R3. The qualifier
    // checks after the loop depend on that order.
    std::vector<FICompItemRef*> refs;
    for (const Labelled& l : labelled) {
        SCOPED_TRACE(l.label);
        ASSERT_EQ(l.component->labels.count(), l.labels);
        FILabel* label = at(l.component->labels, l.label);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->componentId, l.component->id);
        ASSERT_EQ(label->itemRefs.count(), 1);
        FICompItemRef* ref = label->itemRefs[0];
        EXPECT_EQ(ref->id, fixtureRepository::id(orders + "/" + l.ref));
        EXPECT_EQ(ref->labelId, label->id);
        if (l.item.empty()) {
            EXPECT_TRUE(ref->item.isNil());
        } else {
            ASSERT_FALSE(ref->item.isNil());
            EXPECT_EQ(ref->item.proxy()->obid(), fixtureRepository::id(l.item));
        }
        refs.push_back(ref);
    }
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0]->qualifyingRef, nullptr);
    EXPECT_EQ(refs[1]->qualifyingRef, nullptr);
    // R3 is qualified by R1, although one belongs to a label of a connector and the other to a
    // label of a node. Both the pointer and the stored identifier must say so.
    EXPECT_EQ(refs[2]->qualifyingRef, refs[0]);
    EXPECT_EQ(refs[2]->qualifyingRefId, refs[0]->id);

    struct Owned {
        FIPart* part;
        const char* property;
        const char* value;
    };
    // A property can belong to a component or to a label, so the owner is held as their common
    // base. Label L1 needs no null check here, because the loop above already ended the test if it
    // was missing.
    for (const Owned& o : {Owned{n1, "nodes/N1/properties/colour", "blue"},
                           Owned{at(n1->labels, "labels/L1"), "labels/L1/properties/font", "bold"}}) {
        SCOPED_TRACE(o.property);
        ASSERT_EQ(o.part->properties.count(), 1);
        const FIProperty* property = o.part->properties[0];
        EXPECT_EQ(property->id, fixtureRepository::id(orders + "/" + o.property));
        EXPECT_EQ(property->partId, o.part->id);
        EXPECT_STREQ(property->value.chars(), o.value);
    }
    EXPECT_TRUE(n2->properties.isEmpty());
    EXPECT_EQ(c1->properties.count(), 4);
    EXPECT_TRUE(graph.unattached.isEmpty());
    // Linking sets pointers in objects of many kinds, but none of that may count as an edit, or
    // the next save would send objects the user never touched.
    EXPECT_TRUE(graph.changedNodes.isEmpty() && graph.changedConnectors.isEmpty() &&
                graph.changedConnectedNodes.isEmpty() && graph.changedSegments.isEmpty() &&
                graph.changedLabels.isEmpty() && graph.changedItemRefs.isEmpty() &&
                graph.changedProperties.isEmpty());
    EXPECT_EQ(repositoryCalls().size(), GetParam().calls);
}

// The fault applies once, so L2 arrives empty in the packed reply and complete when it is asked
// for alone. That gives the second case its 2 calls, while the expected content stays the same in
// both.
INSTANTIATE_TEST_SUITE_P(
    Orders, OrdersLoad,
    ::testing::Values(LoadCase{"EveryImagePacked", "", 1},
                      LoadCase{"OneLabelsImageLeftEmpty",
                               fixtureRepository::faults({fixtureRepository::fault(
                                   orders + "/labels/L2", "empty_image", R"("once": true)")}),
                               2}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(GraphAtThePeer, ARefusedSaveKeepsEveryChangeForTheNext) {
    // The first value is the result that save hands back, and the zero after it says that no item
    // changes follow.
    start(R"("answers": [{"interface": "Graph", "op": 5, "results": [["int", -1], ["int", 0]]}])");
    FIGraph graph;
    ASSERT_EQ(graph.edit(Graph(fixtureRepository::id(orders))), 0);
    EXPECT_EQ(callsOf("RepositoryObject", 4).size(), 1u);
    FINode* n1 = at(graph.nodes, "nodes/N1");
    FIConnectedNode* cn2 = at(graph.connectedNodes, "connectedNodes/CN2");
    ASSERT_TRUE(n1 && cn2);
    n1->setPosition(15, 25);
    // The pointer is dead after this. The removal can be seen only through the record left in
    // changedConnectedNodes, which the checks below read.
    delete cn2;

    EXPECT_EQ(graph.save(), -1);
    EXPECT_EQ(graph.save(), -1);
    const auto saves = callsOf("Graph", 5);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_FALSE(saves[0].text("args_hex").empty());
    // Equal arguments show that the refused save neither dropped nor reordered or altered a change
    // record.
    EXPECT_EQ(saves[1].text("args_hex"), saves[0].text("args_hex"));
    ASSERT_EQ(graph.changedNodes.count(), 1);
    EXPECT_EQ(graph.changedNodes[0], n1);
    // State 3 marks an existing object that was changed, and state 2, below, one that was removed.
    EXPECT_EQ(n1->state, 3);
    EXPECT_EQ(n1->x, 15);
    ASSERT_EQ(graph.changedConnectedNodes.count(), 1);
    EXPECT_EQ(graph.changedConnectedNodes[0]->state, 2);
    EXPECT_EQ(graph.changedConnectedNodes[0]->id, fixtureRepository::id(orders + "/connectedNodes/CN2"));
    // Three were loaded and one deleted. The refusal does not bring the deleted one back into the
    // live list.
    EXPECT_EQ(graph.connectedNodes.count(), 2);

    graph.unload();
    EXPECT_EQ(callsOf("RepositoryObject", 5).size(), 1u);
}

// The ways a server's answer to loadGraph can hold less than it says, each
// made on the calls on the diagram at path; with the numbers the load posts
// when they are fixed.
struct ShortAnswer {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get the diagram's
    // path as their argument. An empty numbers list means that the test only asks for some
    // message, not for particular ones.
    std::string (*scenario)(const std::string& path);
    std::vector<int> numbers;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ShortAnswer& c, std::ostream* out) {
    *out << c.name;
}

std::string matchingLoad(const std::string& path, const std::string& hex) {
    return R"("matching": [{"interface": "Graph", "op": 4, "path": ")" + path + R"(", "results_hex": ")" + hex +
           R"("}])";
}

// In the first case the second word, 7fffffff, announces 2147483647 elements and no bytes follow
// it. In the last, ffffffff is the result -1, and the 7 * 8 zero digits are seven counts of four
// bytes, so the reply is well formed and only its result reports failure.
const ShortAnswer shortAnswers[] = {
    {"a sequence count past the bytes",
     [](const std::string& path) { return matchingLoad(path, "000000017fffffff"); }, {}},
    {"a result record that ends early",
     [](const std::string& path) {
         return fixtureRepository::faults({fixtureRepository::fault(path, "cut_results")});
     },
     {}},
    {"a part's image that ends early",
     [](const std::string& path) {
         return fixtureRepository::faults({fixtureRepository::fault(path + "/nodes/B", "truncated")});
     },
     {}},
    {"a node at no finite place",
     [](const std::string& path) {
         return R"("repository": {"data": [[")" + path + R"(/nodes/B", "x", NaN]]})";
     },
     {112321, 112149}},
    {"a connector ending at an infinite place",
     [](const std::string& path) {
         return R"("repository": {"data": [[")" + path + R"(/connectors/M", "endY", -Infinity]]})";
     },
     {112321, 112149}},
    {"-1 and no message",
     [](const std::string& path) { return matchingLoad(path, "ffffffff" + std::string(7 * 8, '0')); }, {112149}},
};

class ShortLoad : public GraphAtThePeer, public ::testing::WithParamInterface<ShortAnswer> {};

TEST_P(ShortLoad, FailsAndTakesBackAllItMade) {
    const std::string flow = "Corp/Proj/Main/1/Analysis/Billing/communication/Flow";
    const ShortAnswer& c = GetParam();
    // The scenario touches only calls on Flow, or data and images under it, so Orders still loads
    // whole in the second half of the test.
    start(c.scenario(flow));
    {
        {
            FIGraph graph;
            // Cleared after the start, so that the numbers compared below come from the load
            // alone.
            handler.clear();
            EXPECT_EQ(graph.load(Graph(fixtureRepository::id(flow))), -1);
            EXPECT_EQ(graph.components.count(), 0);
            EXPECT_TRUE(graph.nodes.isEmpty() && graph.connectors.isEmpty() && graph.segments.isEmpty());
            EXPECT_TRUE(graph.unattached.isEmpty());
            ASSERT_FALSE(handler.isEmpty());
            if (!c.numbers.empty()) {
                EXPECT_EQ(numbers(), c.numbers);
                // Its image was never read: its identifier names it.
                EXPECT_NE(textOf(handler.count() - 1).find(fixtureRepository::id(flow).text().chars()),
                          std::string::npos)
                    << textOf(handler.count() - 1);
            }
            for (const Posted& p : posted())
                EXPECT_GE(p.severity, ERROR) << p.number;
        }
        {
            // A copy of it into a whole diagram adds nothing and marks
            // nothing.
            FIGraph graph;
            ASSERT_EQ(graph.load(Graph(fixtureRepository::id(orders))), 0);
            handler.clear();
            EXPECT_EQ(graph.loadCopy(Graph(fixtureRepository::id(flow))), -1);
            EXPECT_FALSE(handler.isEmpty());
            // The counts are those of Orders before the copy. Parts made from Flow before the
            // failure was noticed must be gone again, without leaving change records for their
            // creation or removal.
            EXPECT_EQ(graph.components.count(), 25);
            EXPECT_EQ(graph.nodes.count(), 7);
            EXPECT_TRUE(graph.unattached.isEmpty());
            EXPECT_TRUE(graph.changedNodes.isEmpty() && graph.changedConnectors.isEmpty() &&
                        graph.changedConnectedNodes.isEmpty() && graph.changedSegments.isEmpty() &&
                        graph.changedLabels.isEmpty() && graph.changedItemRefs.isEmpty() &&
                        graph.changedProperties.isEmpty());
            expectLinksAgree(graph);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Flow, ShortLoad, ::testing::ValuesIn(shortAnswers),
                         [](const ::testing::TestParamInfo<ShortAnswer>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so the rest is dropped: "-1 and no message" becomes
                             // "1andnomessage". The cast is needed because isalnum is undefined
                             // for a negative char.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
