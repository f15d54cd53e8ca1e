// The property editing context at the peer's fixture repository: the
// properties of Orders in one call and one qualifying-item call per
// reference, a copy of them, an item found in Orders's project, the item
// properties forms, a refused save, Orders's own properties loaded with its
// content, and, as a script meets them, loads whose qualifying items cannot
// be had, an edit refused without a word and loads answered with the
// server's notes.
#include <algorithm>
#include <string>
#include <vector>

#include "content/FIGraph.h"
#include "content/PIPropInfo.h"
#include "content/PropertyEditingClasses.h"
#include "content/PIPropItemRef.h"
#include "content/PIProperty.h"
#include "repository/Graph.h"
#include "repository/Item.h"
#include "repository/ItemProperties.h"
#include "repository/PropertyObject.h"
#include "repository/tcl/RepositoryClasses.h"
#include "tests/content/TestGraph.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/support/JournalText.h"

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
    // The server said not why: the save's own message names Orders.
    EXPECT_EQ(numbers(), std::vector<int>{112162});
    EXPECT_NE(textOf(0).find("Orders"), std::string::npos) << textOf(0);
    handler.clear();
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

// The editing context as scripts use it: the peer started with the
// scenario's members, a Tcl variable naming the reference of each path, and
// a new context $c.
class PropertyScripts : public OrbTclFixture<PropertiesAtThePeer> {
protected:
    void SetUp() override {
        OrbTclFixture<PropertiesAtThePeer>::SetUp();
        registerRepositoryClasses();
        registerPropertyEditingClasses();
    }
    void TearDown() override {
        eval("catch {$c delete}");
        OrbTclFixture<PropertiesAtThePeer>::TearDown();
    }
    void begin(const std::string& scenario,
               const std::vector<std::pair<std::string, std::string>>& variables) {
        start(scenario);
        for (const auto& [variable, path] : variables)
            ok("set " + variable + " [TclORB_Object new {" +
               std::string(fixtureRepository::id(path).text().chars()) + "}]");
        ok("set c [PIPropInfo new]");
    }
    static std::string counter(const std::string& path) {
        return std::to_string(fixtureRepository::id(path).counter);
    }
    const std::string row = "Corp/Proj/Main/1/Analysis/Billing/Stock/rows/R1";
};

// The editing context as a script uses it, at a peer where the qualifying
// item of Orders's reference Customer cannot be had, nor the image of the
// property of Orders's node N1, and the first edit of Stock's cell C1 is
// refused without a word.
class PropertyScriptsAtAFaultyPeer : public PropertyScripts {
protected:
    void SetUp() override {
        PropertyScripts::SetUp();
        begin(fixtureRepository::faults({R"({"object": ")" + node + R"(/properties/colour", "kind": "truncated"})"}) +
                  R"(, "answers": [{"interface": "PropertyItemRef", "op": 1, "counter": )" +
                  counter(orders + "/itemRefs/Customer") +
                  R"(, "results": [["ref", null]], "messages": [[2, 120013, "no qualifier"]]},)"
                  R"( {"interface": "RepositoryObject", "op": 4, "once": true, "counter": )" +
                  counter(cell) + R"(, "results": [["int", -1]]}])",
              {{"orders", orders}, {"row", row}, {"node", node}, {"cell", cell}});
    }
    std::vector<std::string> saves() const {
        std::vector<std::string> args;
        for (const auto& call : repositoryCalls())
            if (call.text("interface") == "PropertyObject" && call.number("op") == 3)
                args.push_back(call.text("args_hex"));
        return args;
    }
    size_t sent(const std::string& interface, long op) const {
        size_t n = 0;
        for (const auto& call : repositoryCalls())
            n += call.text("interface") == interface && call.number("op") == op;
        return n;
    }
    const std::string node = orders + "/nodes/N1";
    const std::string cell = "Corp/Proj/Main/1/Analysis/Billing/Stock/cells/C1";
};

TEST_F(PropertyScriptsAtAFaultyPeer, ALoadWhoseQualifierCannotBeHadFailsAndKeepsNothingOfIt) {
    // The inner request's message, among the failure's.
    const struct {
        const char* script;
        int number;
    } cases[] = {
        {"$c load $orders", 120013},
        {"$c edit $orders", 120013},
        {"$c load $node", 120010},
        {"$c edit $node", 120010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::vector<int> numbers = fails(c.script);
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), c.number), numbers.end())
            << testing::PrintToString(numbers);
        EXPECT_EQ(ok("$c propertiess"), "");
        EXPECT_EQ(ok("concat [info commands @PIProperty*] [info commands @PIPropItemRef*]"), "");
    }
    // The edit stopped at its load: no lock taken, nothing to save.
    EXPECT_EQ(sent("RepositoryObject", 4), 0u);
    EXPECT_EQ(fails("$c save"), (std::vector<int>{112162, 112259}));

    // A read into an edited row adds nothing of Orders; the save that
    // follows sends the row's change alone.
    ok("$c edit $row");
    EXPECT_EQ(ok("llength [$c propertiess]"), "1");
    EXPECT_EQ(fails("$c read $orders"), (std::vector<int>{120013}));
    EXPECT_EQ(ok("llength [$c propertiess]"), "1");
    EXPECT_EQ(ok("$c getProperty note"), "");
    ok("$c changeProperty unit kg");
    ok("$c save");
    const std::vector<std::string> args = saves();
    ASSERT_EQ(args.size(), 1u);
    EXPECT_NE(args[0].find(hexOf("kg")), std::string::npos);
    for (const char* absent : {"note", "author", "Customer", "Order"})
        EXPECT_EQ(args[0].find(hexOf(absent)), std::string::npos) << absent;
}

TEST_F(PropertyScriptsAtAFaultyPeer, AnEditRefusedWithoutAWordNamesTheObject) {
    EXPECT_EQ(fails("$c edit $cell"), (std::vector<int>{112141}));
    EXPECT_NE(errorTriples().at(0).at(2).find("C1"), std::string::npos) << errorTriples().at(0).at(2);
    EXPECT_EQ(sent("RepositoryObject", 4), 1u);
    // Loaded, not editing: nothing goes out.
    EXPECT_EQ(ok("$c getProperty format"), "number");
    EXPECT_EQ(fails("$c save"), (std::vector<int>{112162, 112259}));
    EXPECT_TRUE(saves().empty());
    ok("$c edit $cell");
    ok("$c changeProperty format text");
    ok("$c save");
    EXPECT_EQ(saves().size(), 1u);
}

// The editing context at a peer whose replies on Orders carry an error note
// and that refuses the load of Stock's row R1 with one.
class PropertyScriptsAtANotingPeer : public PropertyScripts {
protected:
    void SetUp() override {
        PropertyScripts::SetUp();
        begin(fixtureRepository::faults({fixtureRepository::fault(orders, "message",
                                                                  R"("number": 112001, "text": "noted")")}) +
                  R"(, "answers": [{"interface": "PropertyObject", "op": 2, "counter": )" + counter(row) +
                  R"(, "results": [["int", -1], ["int", 0], ["int", 0]], "messages": [[2, 112002, "refused"]]}])",
              {{"orders", orders}, {"row", row}});
    }
};

TEST_F(PropertyScriptsAtANotingPeer, AnAnsweredLoadSucceedsWithItsNotesShownAndARefusedOneFails) {
    const struct {
        const char* script;
        std::vector<int> failure; // empty: succeeds, the note shown
        const char* properties;   // how many the context holds after it
    } cases[] = {
        {"$c load $row", {112002}, "0"},
        {"$c read $row", {112002}, "0"},
        {"$c edit $row", {112002}, "0"},
        {"$c load $orders", {}, "3"},
        {"$c read $orders", {}, "6"},
        {"$c edit $orders", {}, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        if (c.failure.empty())
            EXPECT_NE(shown(c.script).find("112001"), std::string::npos);
        else
            EXPECT_EQ(fails(c.script), c.failure);
        EXPECT_EQ(ok("llength [$c propertiess]"), c.properties);
        EXPECT_EQ(currentExceptionHandler().count(), 0);
    }
}

} // namespace
