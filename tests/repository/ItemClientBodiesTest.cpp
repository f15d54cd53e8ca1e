// The hand-written members of items, declarations, item finders and keepers:
// qualified names built from the images of a qualifier chain (a chain that
// closes on itself included), the one nil project of a plain keeper, and the
// interim renaming of references, which sends nothing.
#include "tests/repository/FixtureRepositoryPeer.h"

#include <functional>

#include "repository/ConfigVersion.h"
#include "repository/Diagram.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"
#include "repository/ItemKeeper.h"
#include "repository/Project.h"
#include "repository/WorkItem.h"

namespace {

const std::string items = "Corp/Proj/Main/1/Analysis/items";
const std::string workItems = "Corp/Proj/Main/1/Analysis/Billing/Orders/workItems";

using QualifiedNames = FixtureRepositoryPeer;

// The expected name is empty both for a declaration without an item and for a cycle, so the posted
// numbers are what tells the two apart.
struct NameCase {
    const char* name;
    std::string path;
    char separator;
    const char* expected;
    std::vector<int> posted;
};

TEST_F(QualifiedNames, FromTheImagesOfTheQualifierChain) {
    start();
    const NameCase cases[] = {
        {"an unqualified item", items + "/Sales", '/', "Sales", {}},
        {"an item qualified twice", items + "/Sales/Orders/Customer", '/', "Sales/Orders/Customer", {}},
        {"the same with another separator", items + "/Sales/Orders/Customer", '.', "Sales.Orders.Customer", {}},
        {"a declaration gives its item's", workItems + "/Customer", '/', "Sales/Orders/Customer", {}},
        {"a declaration without an item", workItems + "/Loose", '/', "", {}},
        {"a qualifier cycle", items + "/LoopA", '/', "", {112304}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the numbers checked belong to that case alone. After the loop
        // the handler still holds the message of the last case, the cycle, which the checks below
        // read.
        handler.clear();
        const OBID id = fixtureRepository::id(c.path);
        String got;
        // The class name inside the id picks the handle type, since items and declarations each
        // have a qualifiedName of their own.
        if (std::string(id.className.chars()) == "WorkItem")
            got = WorkItem(id)->qualifiedName(c.separator);
        else
            got = Item(id)->qualifiedName(c.separator);
        EXPECT_STREQ(got.chars(), c.expected);
        EXPECT_EQ(numbers(), c.posted);
    }
    // The item met again is named.
    ASSERT_EQ(handler.count(), 1);
    // LoopA is qualified by LoopB and LoopB by LoopA again, so here the item met again is the one
    // the walk started from.
    EXPECT_NE(textOf(0).find(fixtureRepository::id(items + "/LoopA").text().chars()), std::string::npos)
        << textOf(0);

    // The peer's call list runs on over all the cases, so one pass at the end covers every name
    // built above.
    for (const auto& call : repositoryCalls()) {
        SCOPED_TRACE(call.line());
        EXPECT_FALSE((call.text("interface") == "Item" || call.text("interface") == "WorkItem") &&
                     call.number("op") == 2);
    }

    // The two loop items hold each other through their qualifiers.
    Item loopA(fixtureRepository::id(items + "/LoopA"));
    Item loopB(fixtureRepository::id(items + "/LoopB"));
    // Nil qualifiers on both sides open the ring; otherwise each proxy would go on holding the
    // other after the test.
    loopA.proxy()->qualifier = Item();
    loopB.proxy()->qualifier = Item();
}

TEST_F(QualifiedNames, OnlyItemsNotYetLoadedCostARequest) {
    start();
    Item customer(fixtureRepository::id(items + "/Sales/Orders/Customer"));
    Item orders(fixtureRepository::id(items + "/Sales/Orders"));
    EXPECT_STREQ(orders->qualifiedName('/').chars(), "Sales/Orders");
    // Two requests: one for the image of Orders and one for that of its qualifier Sales. Sales has
    // no qualifier, so the walk ends there.
    EXPECT_EQ(repositoryCalls().size(), 2u);
    EXPECT_STREQ(customer->qualifiedName('/').chars(), "Sales/Orders/Customer");
    // Customer adds only its own image, because the walk goes on through Orders and Sales, which
    // are loaded by now. The third reading finds all three loaded and leaves the count at 3.
    EXPECT_EQ(repositoryCalls().size(), 3u);
    EXPECT_STREQ(customer->qualifiedName('/').chars(), "Sales/Orders/Customer");
    EXPECT_EQ(repositoryCalls().size(), 3u);
    for (const auto& call : repositoryCalls())
        EXPECT_EQ(call.number("op"), 0) << call.line();
    EXPECT_TRUE(posted().empty());
}

// --- Without a server ----------------------------------------------------------

using ItemBodies = RepositoryTest;

// A loaded item of that name and qualifier, set by hand.
Item loadedItem(uint32_t counter, const char* name, const Item& qualifier = Item()) {
    Item item(makeId("Item", counter));
    item.proxy()->name = name;
    item.proxy()->qualifier = qualifier;
    // Marked loaded, the item is read as it stands. In any other state the first reading could
    // send a request, and the cases below expect an empty call list.
    item.proxy()->setState(ORB_proxy::loaded);
    return item;
}

TEST_F(ItemBodies, ACycleBehindTheItemNamesTheItemMetAgain) {
    ScriptedServer server;
    serve(server);
    Item c = loadedItem(3, "C");
    const Item b = loadedItem(2, "B", c);
    const Item a = loadedItem(1, "A", b);
    // The ring can only be closed afterwards, as each item needs its qualifier when it is made.
    // The chain is now A, B, C, B: A lies outside the ring, so a walk that compared each item with
    // its starting point alone would never end.
    c.proxy()->qualifier = b;
    EXPECT_STREQ(a->qualifiedName('/').chars(), "");
    ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, 112304}}));
    // B is the first item met twice, so the message carries its id and not that of A, whose name
    // was asked for.
    EXPECT_NE(textOf(0).find(b.proxy()->obid().text().chars()), std::string::npos) << textOf(0);
    EXPECT_TRUE(server.calls.empty());
    c.proxy()->qualifier = Item();
}

TEST_F(ItemBodies, APlainKeeperAnswersTheOneNilProjectAndSendsNothing) {
    ScriptedServer server;
    serve(server);
    ItemKeeper first(makeId("ItemKeeper", 1));
    ItemKeeper second(makeId("ItemKeeper", 2));
    const Project& answer = first->project();
    EXPECT_TRUE(answer.isNil());
    // Addresses are compared, not values: the method returns a reference, and repeated calls and
    // different keepers must all lead to the same nil object.
    EXPECT_EQ(&first->project(), &answer);
    EXPECT_EQ(&second->project(), &answer);
    // The keeper was never loaded by hand, so this state shows that asking for the project does
    // not fetch the keeper's image either.
    EXPECT_EQ(first.proxy()->state(), ORB_proxy::notLoaded);
    EXPECT_TRUE(server.calls.empty());
    EXPECT_TRUE(posted().empty());
}

// Storage for the record sequences of the long form, which these cases never
// reach.
template <class T> union Unbuilt {
    // A union neither constructs nor destroys its member by itself, and these empty bodies leave
    // it so. The sequence is raw storage: a reference to it may be passed on, but nothing may read
    // or write it.
    Unbuilt() {}
    ~Unbuilt() {}
    ORB_Sequence<T> sequence;
};

using RenameForm = std::function<int(ItemFinder_proxy*, const Item&, const ConfigVersion&)>;

TEST_F(ItemBodies, ARenamingWithoutAPhaseVersionSendsNothing) {
    const std::pair<const char*, RenameForm> forms[] = {
        {"the short form",
         [](ItemFinder_proxy* f, const Item& ref, const ConfigVersion& context) {
             // Both forms get the same reference, name and context, so one set of checks below
             // serves them both.
             return f->renameRefs(ref, "New Name", 1, context);
         }},
        {"the long form",
         [](ItemFinder_proxy* f, const Item& ref, const ConfigVersion& context) {
             Unbuilt<ItemChange> items;
             Unbuilt<FileChange> files;
             const ORB_Sequence<Diagram> locked;
             return f->renameRefs(ref, "New Name", 1, context, locked, items.sequence, files.sequence);
         }},
    };
    ScriptedServer server;
    serve(server);
    ItemFinder finder(makeId("ItemFinder", 1));
    Item ref(makeId("Item", 2));
    // The texts of the reference and the context are set because the second message of the last
    // refusal must quote them.
    ref.proxy()->text = "Order";
    ref.proxy()->setState(ORB_proxy::loaded);
    ConfigVersion context(makeId("ConfigVersion", 3));
    context.proxy()->text = "Main 1";
    context.proxy()->setState(ORB_proxy::loaded);
    for (const auto& [name, rename] : forms) {
        SCOPED_TRACE(name);
        handler.clear();
        // The arguments are spoilt one at a time. A nil reference and a nil context post the same
        // number, so only the quoted parameter name shows which of them was refused.
        EXPECT_EQ(rename(finder.proxy(), Item(), context), -1);
        ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, 120039}}));
        EXPECT_NE(textOf(0).find("\"ref\""), std::string::npos) << textOf(0);

        handler.clear();
        EXPECT_EQ(rename(finder.proxy(), ref, ConfigVersion()), -1);
        ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, 120039}}));
        EXPECT_NE(textOf(0).find("\"context\""), std::string::npos) << textOf(0);

        // A plain finder has no phase version whose directories could follow.
        handler.clear();
        EXPECT_EQ(rename(finder.proxy(), ref, context), -1);
        // The cause comes first, the missing phase version, and then the failure of the renaming
        // as a whole.
        ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, 112320}, {ERROR, 112275}}));
        EXPECT_EQ(textOf(0), "Could not find the phase version of " +
                                 std::string(finder.proxy()->obid().text().chars()) + ".");
        const std::string text = textOf(1);
        const size_t item = text.find("Order"), newName = text.find("New Name"), in = text.find("Main 1");
        EXPECT_NE(item, std::string::npos) << text;
        EXPECT_NE(newName, std::string::npos) << text;
        EXPECT_NE(in, std::string::npos) << text;
        // The order counts only together with the three checks above: npos is the largest size_t,
        // so a missing "Main 1" would still satisfy newName < in.
        EXPECT_TRUE(item < newName && newName < in) << text;
    }
    EXPECT_TRUE(server.calls.empty());
}

} // namespace
