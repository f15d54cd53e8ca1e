// The calls of versions, merge link lists, link objects, items, item finders
// and keepers: the handles they refuse as nil, the bytes and indexes they go
// out with, and the signature texts a failed call names.
#include "tests/repository/CaseTables.h"

#include <functional>

#include "repository/ConfigPhaseLink.h"
#include "repository/ConfigVersion.h"
#include "repository/FileVersion.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"
#include "repository/ItemKeeper.h"
#include "repository/LinkObject.h"
#include "repository/MergeLink.h"
#include "repository/MergeLinkList.h"
#include "repository/PhaseVersion.h"
#include "repository/SystemVersion.h"
#include "repository/Version.h"
#include "repository/ItemProperties.h"
#include "repository/WorkItem.h"

namespace {

using Calls = CaseTables;

// Every handle the tests make through as() carries this one identifier, so two handles differ only
// in the class name.
const OBID object = makeId("Object", 1);

// The same identifier under another class.
OBID as(const char* className) {
    // The change is made on a copy, because object is const and shared by all the tests here.
    OBID id = object;
    id.className = className;
    return id;
}

// Sequences a getDecompositions call must leave as they were.
struct Prefilled {
    // One entry in each output sequence is enough to tell "left alone" from "cleared": a refused
    // call that emptied the sequence would bring count to 0.
    ORB_Sequence<SystemVersion> systems;
    ORB_Sequence<FileVersion> files;
    Prefilled() {
        // Identifiers 50 and 51 appear nowhere else in these tests, so an entry that still carries
        // them was put there by this constructor.
        systems.at(0, 1) = SystemVersion(makeId("SystemVersion", 50));
        files.at(0, 1) = FileVersion(makeId("FileVersion", 51));
    }
    // Both the count and the identity are compared. The count catches an entry added or removed,
    // the identifier catches one replaced in place.
    bool untouched() const {
        return systems.count == 1 && systems.at(0).proxy()->obid() == makeId("SystemVersion", 50) &&
               files.count == 1 && files.at(0).proxy()->obid() == makeId("FileVersion", 51);
    }
};

// Each row reduces its call to a bool that is true for the refusal value of its return type: nil
// for calls that return a handle, -1 for those that return an int. The last column is the
// parameter name expected for the refusal.
TEST_F(Calls, ANilHandleIsRefusedBeforeAnythingIsSent) {
    // The non-nil arguments for the finder rows. With only one argument nil in each of those rows,
    // the name expected can come from that argument alone.
    const Item item(makeId("Item", 2));
    const ConfigVersion context(makeId("ConfigVersion", 3));
    const NilCase cases[] = {
        {"createMergeLink",
         [] { return Version(as("Version"))->createMergeLink(Version(), "c").isNil(); }, "from"},
        {"commonBaseVersion", [] { return Version(as("Version"))->commonBaseVersion(Version()).isNil(); },
         "from"},
        {"removeMergeLink", [] { return Version(as("Version"))->removeMergeLink(MergeLink()) == -1; },
         "mergeLink"},
        {"find of a merge link list",
         [] { return MergeLinkList(as("MergeLinkList"))->find(Version()).isNil(); }, "from"},
        {"getDecompositions of an item without a phase version",
         [] {
             // Built anew inside each lambda, so no row can see what another call did to the
             // sequences.
             Prefilled out;
             // Both version arguments are nil here, yet the row expects only phaseV. A nil system
             // version is a legal argument, as the next test shows.
             const int r = Item(as("Item"))->getDecompositions(PhaseVersion(), SystemVersion(),
                                                               Item::decompFiles, ORB_Sequence<String>(), out.systems, out.files);
             return r == -1 && out.untouched();
         },
         "phaseV"},
        {"getDecompositions of a finder without an item",
         [&] {
             // The context is valid here, so the nil item is the sole reason for the -1.
             Prefilled out;
             const int r = ItemFinder(as("ItemFinder"))
                               ->getDecompositions(Item(), context, Item::decompFiles, ORB_Sequence<String>(), out.systems, out.files);
             return r == -1 && out.untouched();
         },
         "anItem"},
        {"getDecompositions of a finder without a context",
         [&] {
             // The reverse of the row before: a valid item and a nil context.
             Prefilled out;
             const int r = ItemFinder(as("ItemFinder"))
                               ->getDecompositions(item, ConfigVersion(), Item::decompFiles, ORB_Sequence<String>(), out.systems, out.files);
             return r == -1 && out.untouched();
         },
         "aContext"},
        {"findDefinition without a context",
         [] { return ItemFinder(as("ItemFinder"))->findDefinition("n", "class", ConfigVersion()).isNil(); },
         "context"},
        {"declareItem without a qualifier",
         [] {
             // The nil handle is the first argument. Name, type and scope are ordinary values, so
             // the row must name qualifier.
             return ItemKeeper(as("ItemKeeper"))->declareItem(Item(), "n", "class", Item::scopeSystem).isNil();
         },
         "qualifier"},
        {"import", [] { return ItemKeeper(as("ItemKeeper"))->import_(Item()) == -1; }, "item"},
    };
    expectEachRefused(cases);
}

TEST_F(Calls, DecompositionsSendANilSystemVersionAsTheNilIdentifier) {
    // Three different numbers and classes, so identifiers sent in the wrong order would change the
    // expected bytes.
    const OBID phase = makeId("PhaseVersion", 2);
    const OBID item = makeId("Item", 3);
    const OBID context = makeId("ConfigVersion", 4);
    ORB_Sequence<String> fileTypes;
    fileTypes.at(0, 1) = "cad";
    fileTypes.at(1, 1) = "std";
    // The part both calls have in common: one word of flags, the sequence length 2, then the two
    // strings. Each string takes 8 bytes, a length word of 3, three letters and one byte of
    // padding, so the whole is 24 bytes.
    const Bytes rest = words({Item::decompSystems | Item::decompLeafs, 2}) + xdrString("cad") + xdrString("std");
    ScriptedServer server;
    serve(server);
    // The first word is the return value 0 and the other two are the lengths of two empty
    // sequences. One answer is queued for each of the two calls.
    server.then(answerOk(resultBytes(words({0, 0, 0}))));
    server.then(answerOk(resultBytes(words({0, 0, 0}))));
    ORB_Sequence<SystemVersion> systems;
    ORB_Sequence<FileVersion> files;
    // Combining two enumerators gives an integer, which needs the cast to become a
    // DecompositionFlags again.
    const auto flags = static_cast<Item::DecompositionFlags>(Item::decompSystems | Item::decompLeafs);

    EXPECT_EQ(Item(as("Item"))->getDecompositions(PhaseVersion(phase), SystemVersion(), flags, fileTypes,
                                                  systems, files),
              0);
    EXPECT_EQ(ItemFinder(as("ItemFinder"))
                  ->getDecompositions(Item(item), ConfigVersion(context), flags, fileTypes, systems, files),
              0);
    // An empty message list shows that the nil system version was accepted and not refused.
    EXPECT_TRUE(posted().empty());
    // This has to stop the test when a call is absent, since the next lines index calls 0 and 1.
    ASSERT_EQ(server.calls.size(), 2u);
    // The nil system version still takes its place on the wire, as nilId between the phase
    // identifier and the flags. Leaving it out would shift all that follows.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(3, "Item", xdrId(phase) + nilId + rest)));
    // The finder's call has no optional argument, so its two identifiers are followed directly by
    // the common part.
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]),
                         callTail(8, "ItemFinder", xdrId(item) + xdrId(context) + rest)));
}

TEST_F(Calls, EachGoesOutUnderItsIndexAndAFailureNamesItsSignature) {
    const OBID item = makeId("Item", 90);
    // Name and type go out in this order in both findDeclareItem rows. Only the qualifier in front
    // and the scope word behind differ.
    const Bytes name = xdrString("n") + xdrString("class");
    // A row reads: label, class of the target, call, reply bytes, result on success, result on
    // failure, operation index, interface, argument bytes, signature. For isLeaf a reply word of 0
    // gives 0, a failure gives -1, the index is 8 and no argument bytes follow.
    const CallCase cases[] = {
        {"isLeaf answers -1, not 0, when it fails", "Version",
         [](const OBID& id) { return Version(id)->isLeaf(); }, words({0}), 0, -1, 8, "Version", {},
         "isLeaf()"},
        {"the scope of findDeclareItem by name is initalScope", "ItemKeeper",
         [](const OBID& id) { return nilIsZero(ItemKeeper(id)->findDeclareItem("n", "class", Item::scopeFile)); },
         nilId, 0, 0, 5, "ItemKeeper", name + words({4}),
         "findDeclareItem(String const & name, ItemType const & type, Item::Scope initalScope)"},
        {"findDeclareItem by qualifier", "ItemKeeper",
         [&](const OBID& id) {
             // The reply is the nil identifier, so success and failure both count as 0 in this
             // row. What identifies the call is its index 6, the bytes and the signature, whose
             // last parameter is spelled differently from the overload by name.
             return nilIsZero(ItemKeeper(id)->findDeclareItem(Item(item), "n", "class", Item::scopePhaseRef));
         },
         nilId, 0, 0, 6, "ItemKeeper", xdrId(item) + name + words({2}),
         "findDeclareItem(Item const & qualifier, String const & name, ItemType const & type, Item::Scope "
         "initialScope)"},
        {"import", "ItemKeeper", [&](const OBID& id) { return ItemKeeper(id)->import_(Item(item)); },
         words({1}), 1, -1, 11, "ItemKeeper", xdrId(item), "import(Item const & item)"},
        {"export", "ItemKeeper", [&](const OBID& id) { return ItemKeeper(id)->export_(Item(item), 1); },
         words({1}), 1, -1, 12, "ItemKeeper", xdrId(item) + words({1}), "export(Item const & item, int restricted)"},
        {"removeUnusedDeclarations through a finder's keeper", "ItemKeeper",
         [](const OBID& id) { return ItemKeeper(id)->removeUnusedDeclarations(); }, words({2}), 2, -1, 14,
         "ItemKeeper", {}, "removeUnusedDeclarations()"},
        {"a work item's properties are its own operation, not the property object's", "WorkItem",
         [](const OBID& id) { return WorkItem(id)->properties().isNil() ? 0 : 1; }, nilId, 0, 0, 1,
         "WorkItem", {}, "properties()"},
        {"the status of a derived link is the link object's", "ConfigPhaseLink",
         [](const OBID& id) { return LinkObject(id)->status(static_cast<LinkObject::LinkStatus>(7)); },
         words({0}), 0, -1, 1, "LinkObject", words({0x00000007}), "status(LinkObject::LinkStatus newStatus)"},
    };
    // In the last row the target is a ConfigPhaseLink but the interface sent is LinkObject, the
    // class that declares status. The value 7 goes out as it is, with no check on the client side.
    expectEachCall(cases);
}

TEST_F(Calls, ALinkStatusSentLeavesTheCachedOneAsItWas) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(words({0}))));
    ConfigPhaseLink link(as("ConfigPhaseLink"));
    // The cached value is set to a status other than the one sent below, so a call that wrote its
    // argument into the proxy would be noticed.
    link.proxy()->status_ = LinkObject::dynamicFrozen;
    // Marked as loaded by hand, the proxy has no need to fetch an image, and the single scripted
    // answer is left for the status call.
    link.proxy()->setState(ORB_proxy::loaded);
    EXPECT_EQ(link->status(LinkObject::fixed), 0);
    EXPECT_EQ(link.proxy()->status_, LinkObject::dynamicFrozen);
    // The state is checked as well as the field: the call neither updates the cache nor marks it
    // as out of date.
    EXPECT_EQ(link.proxy()->state(), ORB_proxy::loaded);
    ASSERT_EQ(server.calls.size(), 1u);
    // The argument is the single word 1, the value of fixed.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(1, "LinkObject", words({1}))));
}

} // namespace
