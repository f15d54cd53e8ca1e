// The property editing context at the peer's fixture repository: the
// properties of Orders in one call and one qualifying-item call per
// reference, a copy of them, an item found in Orders's project, the item
// properties forms, a refused save, and Orders's own properties loaded with
// its content.
#include <string>
#include <vector>

#include "content/FIGraph.h"
#include "content/PIPropInfo.h"
#include "content/PIPropItemRef.h"
#include "content/PIProperty.h"
#include "repository/Graph.h"
#include "repository/Item.h"
#include "repository/ItemProperties.h"
#include "repository/PropertyObject.h"
#include "tests/content/TestGraph.h"
#include "tests/repository/FixtureRepositoryPeer.h"

namespace {

const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";
const std::string items = "Corp/Proj/Main/1/Analysis/items";

class PropertiesAtThePeer : public FixtureRepositoryPeer {
protected:
    void TearDown() override {
        clearGraphLinks();
        FixtureRepositoryPeer::TearDown();
    }

    // Interface and operation of each call on a fixture object, with its
    // target's path below Orders.
    std::vector<std::string> callLog() const {
        std::vector<std::string> log;
        for (const auto& call : repositoryCalls()) {
            std::string target = call.text("target_path");
            if (target.rfind(orders + "/", 0) == 0)
                target = target.substr(orders.size() + 1);
            log.push_back(call.text("interface") + " " + std::to_string(call.number("op")) + " " +
                          target);
        }
        return log;
    }

    static PropertyObject ordersObject() { return PropertyObject(fixtureRepository::id(orders)); }
};

TEST_F(PropertiesAtThePeer, OrdersPropertiesInOneCallAndOneQualifierCallPerReference) {
    start();
    PIPropInfo context;
    ASSERT_EQ(context.load(ordersObject()), 0);
    EXPECT_TRUE(posted().empty());
    // From the last reference of the reply to the first.
    EXPECT_EQ(callLog(), (std::vector<std::string>{"PropertyObject 2 " + orders,
                                                   "PropertyItemRef 1 itemRefs/OrderName",
                                                   "PropertyItemRef 1 itemRefs/Customer",
                                                   "PropertyItemRef 1 itemRefs/Order"}));

    struct Expected {
        const char* property;
        std::vector<const char*> refs;
        std::vector<const char*> names;
    };
    const Expected expected[] = {
        {"properties/note", {"itemRefs/OrderName", "itemRefs/Customer"}, {"Order", "Customer"}},
        {"properties/status", {}, {}},
        // Its stretch lies outside "ann": no name.
        {"properties/author", {"itemRefs/Order"}, {""}},
    };
    ASSERT_EQ(context.properties.count(), 3);
    for (int p = 0; p < 3; ++p) {
        const Expected& e = expected[p];
        SCOPED_TRACE(e.property);
        const PIProperty* property = context.properties[p];
        EXPECT_EQ(property->id, fixtureRepository::id(orders + "/" + e.property));
        ASSERT_EQ(property->itemRefs.count(), static_cast<int>(e.refs.size()));
        for (size_t r = 0; r < e.refs.size(); ++r) {
            const PIPropItemRef* ref = property->itemRefs[static_cast<int>(r)];
            EXPECT_EQ(ref->id, fixtureRepository::id(orders + "/" + e.refs[r]));
            EXPECT_EQ(ref->propertyId, property->id);
            EXPECT_EQ(ref->property, property);
            EXPECT_STREQ(ref->name.chars(), e.names[r]);
        }
    }
    const PIPropItemRef* customer = context.findProperty("note")->itemRefs[1];
    EXPECT_EQ(identifierOf(customer->qualItem), fixtureRepository::id(items + "/Sales/Orders"));
    EXPECT_TRUE(context.findProperty("note")->itemRefs[0]->qualItem.isNil());
    EXPECT_TRUE(context.unattachedRefs.isEmpty());

    // A copy into the held object: every copy created, under a new
    // identifier of its class with the user words of the held object.
    PIPropInfo copying;
    const PropertyObject target(makeId("Graph", 9));
    copying.object = target;
    ASSERT_EQ(copying.loadCopy(ordersObject()), 0);
    ASSERT_EQ(copying.properties.count(), 3);
    EXPECT_EQ(copying.changedProperties.count(), 3);
    EXPECT_EQ(copying.changedItemRefs.count(), 3);
    for (int p = 0; p < 3; ++p) {
        const PIProperty* copy = copying.properties[p];
        const PIProperty* loaded = context.properties[p];
        SCOPED_TRACE(loaded->name.chars());
        std::vector<const PIObject*> objects = {copy};
        for (int r = 0; r < copy->itemRefs.count(); ++r) {
            objects.push_back(copy->itemRefs[r]);
            EXPECT_EQ(copy->itemRefs[r]->propertyId, copy->id);
            EXPECT_EQ(copy->itemRefs[r]->sourceId, loaded->itemRefs[r]->id);
        }
        EXPECT_EQ(copy->sourceId, loaded->id);
        for (const PIObject* o : objects) {
            EXPECT_EQ(o->state, 1);
            EXPECT_EQ(o->id.className, o->sourceId.className);
            EXPECT_EQ(o->id.user1, target.proxy()->obid().user1);
            EXPECT_EQ(o->id.user2, target.proxy()->obid().user2);
            EXPECT_FALSE(o->id == o->sourceId);
        }
    }
    copying.object = PropertyObject();
    EXPECT_TRUE(posted().empty());
}

TEST_F(PropertiesAtThePeer, AnEditFindsItemsInTheProjectAndARefusedSaveKeepsTheChanges) {
    start(R"("answers": [{"interface": "PropertyObject", "op": 3, "once": true,
                          "results": [["int", -1], ["int", 0]]}])");
    PIPropInfo context;
    ASSERT_EQ(context.edit(ordersObject()), 0);
    PIPropItemRef* customer = context.findProperty("note")->itemRefs[1];
    const size_t before = repositoryCalls().size();
    EXPECT_EQ(identifierOf(customer->resolveItem()),
              fixtureRepository::id(items + "/Sales/Orders/Customer"));
    std::vector<std::string> log = callLog();
    log.erase(log.begin(), log.begin() + static_cast<long>(before));
    // The keeper is Orders, whose image names its project.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "PropertyObject 8 " + orders);
    EXPECT_EQ(log.back(), "Project 18 Corp/Proj");

    // An item the project does not hold: nil.
    PIPropItemRef* order = context.findProperty("note")->itemRefs[0];
    EXPECT_TRUE(order->resolveItem().isNil());

    context.changeProperty("status", "final");
    EXPECT_EQ(context.save(), -1);
    EXPECT_EQ(context.changedProperties.count(), 1);
    EXPECT_EQ(context.save(), 0);
    EXPECT_TRUE(context.changedProperties.isEmpty());
    const auto calls = repositoryCalls();
    EXPECT_EQ(calls[calls.size() - 2].text("interface"), "PropertyObject");
    EXPECT_EQ(calls.back().number("op"), 3);
    EXPECT_TRUE(posted().empty());
    context.quit();
    EXPECT_EQ(callLog().back(), "RepositoryObject 5 " + orders);
}

TEST_F(PropertiesAtThePeer, ItemPropertiesLoadTheirWorkItem) {
    start();
    PIPropInfo context;
    ASSERT_EQ(context.load(ItemProperties(fixtureRepository::id("images/ItemProperties/Customer"))),
              0);
    EXPECT_EQ(callLog(),
              (std::vector<std::string>{"ItemProperties 1 images/ItemProperties/Customer",
                                        "PropertyObject 2 workItems/Customer"}));
    EXPECT_EQ(identifierOf(context.object), fixtureRepository::id(orders + "/workItems/Customer"));
    EXPECT_TRUE(context.properties.isEmpty());
    EXPECT_TRUE(posted().empty());

    // A failed "workItem()" gives the refusal of no object after its own
    // messages, whether or not an object is held.
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading ? "read" : "load");
        handler.clear();
        const ItemProperties broken(fixtureRepository::id("images/ItemProperties/Broken"));
        EXPECT_EQ(reading ? context.loadCopy(broken) : context.load(broken), -1);
        const std::vector<int> got = numbers();
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(std::vector<int>(got.end() - 2, got.end()), (std::vector<int>{112258, 112149}));
        EXPECT_NE(textOf(handler.count() - 1).find("?"), std::string::npos);
        context.object = ordersObject();
    }
    context.object = PropertyObject();
}

TEST_F(PropertiesAtThePeer, OrdersOwnPropertiesComeFirstWithItsContent) {
    start();
    FIGraph graph;
    PIPropInfo context;
    graph.attachPropInfo(&context);
    ASSERT_EQ(graph.load(Graph(fixtureRepository::id(orders))), 0);
    const std::vector<std::string> log = callLog();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "PropertyObject 2 " + orders);
    EXPECT_EQ(log[4], "Graph 4 " + orders);
    EXPECT_EQ(context.properties.count(), 3);
    EXPECT_GT(graph.components.count(), 0);
    EXPECT_TRUE(posted().empty());
    graph.unload();
    EXPECT_TRUE(context.properties.isEmpty());
    EXPECT_EQ(callLog().size(), 5u);
}

} // namespace
