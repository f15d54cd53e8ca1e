// Property references and item properties: the bytes their calls go out with
// and what a failed call leaves (the handles they refuse are GroupsTest's),
// the sections of their images, and the item properties that offer the lock
// and property operations without being a repository or property object.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"
#include "tests/repository/FixtureRepositoryPeer.h"

#include "repository/ConfigVersion.h"
#include "repository/Corporate.h"
#include "repository/File.h"
#include "repository/FilePropertyReference.h"
#include "repository/FileVersion.h"
#include "repository/Item.h"
#include "repository/ItemKeeper.h"
#include "repository/ItemProperties.h"
#include "repository/ItemPropertyReference.h"
#include "repository/Project.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyReference.h"
#include "repository/PropertyReferenceList.h"
#include "repository/PropertyReferenceStore.h"
#include "repository/PropertyValue.h"
#include "repository/RepositoryObject.h"
#include "repository/System.h"
#include "repository/SystemVersion.h"
#include "repository/Versionable.h"

namespace {

using namespace diagramImages;
using PropertyReferences = CaseTables;

const OBID context = makeId("ConfigVersion", 70);

// A CallCase row holds the title, the class, the call, the answer's bytes, the value a good call
// gives, the value a failed one leaves, the operation index, the interface, the argument bytes and
// the signature. For snapshot, the answer word 0 gives 0, a failure leaves -1, and operation 3
// goes out with the context as its one argument.
TEST_F(PropertyReferences, EachGoesOutUnderItsIndexAndAFailureLeavesThePreset) {
    const Bytes ctx = xdrId(context);
    // An object in an answer is its id followed by an opaque that can carry its image. The empty
    // opaque gives a handle that is not nil but brings no image. As an argument, the context above
    // is its id alone.
    const Bytes someVersion = xdrId(makeId("FileVersion", 71)) + xdrOpaque({});
    const CallCase cases[] = {
        {"the update time comes back as seconds", "PropertyReference",
         [](const OBID& id) {
             return static_cast<int>(
                 PropertyReference(id)->referredUpdateTime(ConfigVersion(context)).seconds());
         },
         words({86400}), 86400, 0, 2, "PropertyReference", ctx,
         "referredUpdateTime(ConfigVersion const & ctx)"},
        {"a file reference's status goes out as an int", "FilePropertyReference",
         [](const OBID& id) {
             // The status precedes the context in the arguments, so fixed goes out as the word 1
             // and then the id. The call returns the answer's word 0 on success and -1 on failure.
             return FilePropertyReference(id)->status(FilePropertyReference::fixed,
                                                      ConfigVersion(context));
         },
         words({0}), 0, -1, 2, "FilePropertyReference", words({1}) + ctx,
         "status(FilePropertyReference::FilePropRefStatus newStatus, ConfigVersion const & ctx)"},
        {"whatever its value", "FilePropertyReference",
         [](const OBID& id) {
             // The value 7 is forced in by a cast and expected on the wire unchanged: the client
             // does not check the range before it sends.
             return FilePropertyReference(id)->status(
                 static_cast<FilePropertyReference::FilePropRefStatus>(7), ConfigVersion(context));
         },
         words({0}), 0, -1, 2, "FilePropertyReference", words({7}) + ctx,
         "status(FilePropertyReference::FilePropRefStatus newStatus, ConfigVersion const & ctx)"},
        {"an item reference's status, outside its table too", "ItemPropertyReference",
         [](const OBID& id) {
             // A negative value keeps its 32-bit two's complement pattern: -2 goes out as
             // 0xFFFFFFFE, that is 4294967296 - 2.
             return ItemPropertyReference(id)->status(
                 static_cast<ItemPropertyReference::ItemPropRefStatus>(-2), ConfigVersion(context));
         },
         words({0}), 0, -1, 2, "ItemPropertyReference", words({0xFFFFFFFE}) + ctx,
         "status(ItemPropertyReference::ItemPropRefStatus newStatus, ConfigVersion const & ctx)"},
        {"referredFileVersion", "FilePropertyReference",
         [](const OBID& id) {
             // nilIsZero turns the returned handle into the int the table compares: 1 for the
             // version in the answer, 0 for the nil handle a failed call leaves.
             return nilIsZero(
                 FilePropertyReference(id)->referredFileVersion(ConfigVersion(context)));
         },
         someVersion, 1, 0, 1, "FilePropertyReference", ctx,
         "referredFileVersion(ConfigVersion const & ctx)"},
        {"snapshot", "ItemPropertyReference",
         [](const OBID& id) { return ItemPropertyReference(id)->snapshot(ConfigVersion(context)); },
         words({0}), 0, -1, 3, "ItemPropertyReference", ctx, "snapshot(ConfigVersion const & ctx)"},
        {"a find by empty name and type still asks", "PropertyReferenceList",
         [](const OBID& id) { return nilIsZero(PropertyReferenceList(id)->find("", "")); }, nilId,
         0, 0, 1, "PropertyReferenceList", words({0, 0}),
         "find(String const & name, String const & type)"},
        {"item properties lock under their own name", "ItemProperties",
         [](const OBID& id) { return ItemProperties(id)->lockForWrite("ab"); }, words({0}), 0, -1,
         3, "ItemProperties", xdrString("ab"), "lockForWrite(String const & reason)"},
        {"a failed getPropertyValue gives the empty text", "ItemProperties",
         [](const OBID& id) {
             // The length makes both outcomes ints: "ann" gives 3, and the text after a failure
             // must still be usable, with length 0.
             return static_cast<int>(ItemProperties(id)->getPropertyValue("author").length());
         },
         xdrString("ann"), 3, 0, 9, "ItemProperties", xdrString("author"),
         "getPropertyValue(String const & name)"},
        {"itemKeeper",
         "ItemProperties",
         [](const OBID& id) { return nilIsZero(ItemProperties(id)->itemKeeper()); },
         xdrId(makeId("ItemKeeper", 72)) + xdrOpaque({}),
         1,
         0,
         12,
         "ItemProperties",
         {},
         "itemKeeper()"},
    };
    uint32_t n = 1;
    for (const CallCase& c : cases)
        expectCall(c, n++);
}

// Building a handle from a plain reference checks the kind of the object behind it, and a mismatch
// yields a nil handle. ItemProperties has a lockForWrite and a getPropertyValue of its own, so
// callers cannot reach them through a RepositoryObject or PropertyObject handle.
TEST_F(PropertyReferences, ItemPropertiesAreNeitherARepositoryNorAPropertyObject) {
    ItemProperties properties(makeId("ItemProperties", 1));
    const ORB_object reference(properties.proxy());
    EXPECT_TRUE(RepositoryObject(reference).isNil());
    EXPECT_TRUE(PropertyObject(reference).isNil());
    // The conversion back reaches the very same proxy, so the two nil results above come from the
    // kind of the object and not from a reference that cannot be converted.
    EXPECT_EQ(ItemProperties(reference).proxy(), properties.proxy());
}

// --- Images ---------------------------------------------------------------------

const OBID project = makeId("Project", 80);
// The ids carry different numbers, so two fields read in the wrong order cannot pass for each
// other, even where both hold the same kind of object, as the files 83 and 84 do.
const OBID systemId = makeId("System", 81);
const OBID systemVersion = makeId("SystemVersion", 82);
const OBID file = makeId("File", 83);
const OBID versionable = makeId("File", 84);
const OBID item = makeId("Item", 85);
const OBID store = makeId("PropertyReferenceStore", 86);
const OBID itemReference = makeId("ItemPropertyReference", 87);
const OBID corporate = makeId("Corporate", 88);

// The fields are told apart by their order alone: name, type, project, system, system version.
// Callers vary the name and type, while the three ids are fixed and are the ones expectReference
// looks for, so the two functions have to change together.
Bytes referenceSection(const std::string& name, const std::string& type) {
    return section("PropertyReference", xdrString(name) + xdrString(type) + xdrId(project) +
                                            xdrId(systemId) + xdrId(systemVersion));
}

void expectReference(ORB_proxy* proxy, const char* name, const char* type) {
    PropertyReference_proxy* p = as<PropertyReference_proxy>(proxy);
    EXPECT_STREQ(p->name.chars(), name);
    EXPECT_STREQ(p->type.chars(), type);
    expectId(p->project.proxy(), project);
    expectId(p->system.proxy(), systemId);
    expectId(p->systemVersion.proxy(), systemVersion);
}

// An ImageCase row holds the title, the class, the image, the expected state and error numbers, a
// step that prepares the proxy and a check of the result. The row of the missing section adds the
// name of the class it belongs to. In an image the base class's sections come first and the
// class's own section last.
TEST_F(PropertyReferences, Images) {
    const ImageCase cases[] = {
        {"a file reference: the controlled object's four sections, then two",
         "FilePropertyReference",
         controlledObjectSections("r") + referenceSection("Orders", "cad") +
             section("FilePropertyReference", words({FilePropertyReference::fixed}) + xdrId(file)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             expectReference(proxy, "Orders", "cad");
             FilePropertyReference_proxy* p = as<FilePropertyReference_proxy>(proxy);
             EXPECT_EQ(p->status_, FilePropertyReference::fixed);
             expectId(p->referredFile.proxy(), file);
         }},
        {"a file reference without the base reference's section",
         "FilePropertyReference",
         controlledObjectSections("r") +
             section("FilePropertyReference", words({FilePropertyReference::fixed}) + xdrId(file)),
         ORB_proxy::notLoaded,
         {120026},
         nothing,
         [](ORB_proxy* p) {
             // The image does hold a complete FilePropertyReference section with the file's id,
             // yet the handle stays nil: loading stops where the base section is absent instead of
             // going on to the next section it knows.
             EXPECT_TRUE(as<FilePropertyReference_proxy>(p)->referredFile.isNil());
         },
         "PropertyReference"},
        {"a status that breaks off keeps the old one",
         "FilePropertyReference",
         controlledObjectSections("r") + referenceSection("Orders", "cad") +
             section("FilePropertyReference", Bytes{0, 0}),
         ORB_proxy::notLoaded,
         {120010},
         [](ORB_proxy* p) {
             // Set before the load, so that the check can tell a kept value from a stored one. The
             // section has two bytes where a status word takes four, so the read fails within the
             // word and the proxy ends as notLoaded, although the sections before it are complete.
             as<FilePropertyReference_proxy>(p)->status_ = FilePropertyReference::noStatus;
         },
         [](ORB_proxy* p) {
             EXPECT_EQ(as<FilePropertyReference_proxy>(p)->status_,
                       FilePropertyReference::noStatus);
         }},
        {"an item reference names its store",
         "ItemPropertyReference",
         controlledObjectSections("r") + referenceSection("Customer", "class") +
             section("ItemPropertyReference", words({ItemPropertyReference::snapshot}) +
                                                  xdrId(versionable) + xdrId(item) + xdrId(store)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             expectReference(proxy, "Customer", "class");
             ItemPropertyReference_proxy* p = as<ItemPropertyReference_proxy>(proxy);
             EXPECT_EQ(p->status_, ItemPropertyReference::snapshot);
             // Three ids follow the status word: the versionable, the item and, last, the store.
             expectId(p->referredObject.proxy(), versionable);
             expectId(p->referredItem.proxy(), item);
             expectId(p->referenceStore.proxy(), store);
         }},
        {"a store: the property object's sections, then its own",
         "PropertyReferenceStore",
         propertyObjectSections("s") +
             section("PropertyReferenceStore", xdrId(itemReference) + xdrId(systemVersion) +
                                                   xdrId(systemId) + xdrId(project)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             PropertyReferenceStore_proxy* p = as<PropertyReferenceStore_proxy>(proxy);
             EXPECT_STREQ(p->text.chars(), "s");
             // The last three ids of a store run system version, system, project, the reverse of
             // their order in a PropertyReference section.
             expectId(p->itemPropertyReference.proxy(), itemReference);
             expectId(p->systemVersion.proxy(), systemVersion);
             expectId(p->system.proxy(), systemId);
             expectId(p->project.proxy(), project);
         }},
        {"a list of references",
         "PropertyReferenceList",
         controlledObjectSections("l") +
             section("ControlledList", words({0}) + nilId + words({0})) +
             section("PropertyReferenceList", words({1}) + xdrId(itemReference) +
                                                  xdrId(systemVersion) + xdrId(systemId) +
                                                  xdrId(project)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             PropertyReferenceList_proxy* p = as<PropertyReferenceList_proxy>(proxy);
             // The section leads with a count, and that many ids stand before the list's own
             // system version, system and project. The assertion leaves the lambda on a wrong
             // count, so at(0) is not reached on an empty list.
             ASSERT_EQ(p->propertyReferences.count, 1);
             expectId(p->propertyReferences.at(0).proxy(), itemReference);
             expectId(p->systemVersion.proxy(), systemVersion);
         }},
        {"item properties are their own section alone",
         "ItemProperties",
         section("ItemProperties", xdrString("Customer") + xdrId(corporate)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // No base sections come first, in keeping with a class that is neither a
             // RepositoryObject nor a PropertyObject, so even the text is read from its own
             // section.
             ItemProperties_proxy* p = as<ItemProperties_proxy>(proxy);
             EXPECT_STREQ(p->text.chars(), "Customer");
             expectId(p->corporate.proxy(), corporate);
         }},
    };
    uint32_t n = 1;
    for (const ImageCase& c : cases)
        expectImage(c, n++);
}

// --- The fixture repository -----------------------------------------------------

const std::string references = "Corp/Proj/Main/1/Analysis/Billing/propertyReferences";
const std::string files = "Corp/Proj/Main/1/Analysis/Billing/files";

using PropertyReferencesAtThePeer = FixtureRepositoryPeer;

// Three finds must make three calls and no more: creating the list handle, converting the result
// and asking for its path send nothing. The first hit is then read from the image in its answer,
// and the item reference is reached through the list's image.
TEST_F(PropertyReferencesAtThePeer, AListFindsItsReferencesWhichComeWithTheirImages) {
    start();
    PropertyReferenceList list(fixtureRepository::id(references));
    ASSERT_FALSE(list.isNil());
    const FilePropertyReference found{ORB_object(list->find("Orders", "cad").proxy())};
    ASSERT_FALSE(found.isNil());
    EXPECT_EQ(fixtureRepository::pathsOf(found), std::vector<std::string>{references + "/Orders"});
    // Name and type have to match together: Orders is listed under cad, so asking for it as class
    // gives nil. A miss is an ordinary answer and posts no error.
    EXPECT_TRUE(list->find("Orders", "class").isNil());
    EXPECT_TRUE(list->find("", "").isNil());
    EXPECT_TRUE(posted().empty());
    auto calls = repositoryCalls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.text("interface"), "PropertyReferenceList");
        EXPECT_EQ(call.number("op"), 1);
    }
    // An XDR string is a four-byte length and then its characters, so two empty texts make eight
    // zero bytes, or sixteen hex digits. The list does not settle an empty search on its own side
    // but sends it.
    EXPECT_EQ(calls[2].text("args_hex"), "0000000000000000");

    // The reference's image came with it.
    ASSERT_EQ(found.proxy()->state(), ORB_proxy::loaded);
    EXPECT_STREQ(found->name.chars(), "Orders");
    EXPECT_STREQ(found->type.chars(), "cad");
    EXPECT_EQ(found->status_, FilePropertyReference::fixed);
    EXPECT_EQ(fixtureRepository::pathsOf(found->referredFile),
              std::vector<std::string>{files + "/Orders"});

    // The item reference, read through the list's image.
    list->guardAccess();
    ASSERT_EQ(list->propertyReferences.count, 2);
    const ItemPropertyReference customer{ORB_object(list->propertyReferences.at(1).proxy())};
    ASSERT_FALSE(customer.isNil());
    // A list's image holds its references as ids, so this object needs a guarded access of its own
    // before its fields are read, unlike the reference that find brought with its image.
    customer->guardAccess();
    EXPECT_EQ(customer->status_, ItemPropertyReference::current);
    EXPECT_EQ(fixtureRepository::pathsOf(customer->referenceStore),
              std::vector<std::string>{references + "/Customer/store"});
    EXPECT_EQ(fixtureRepository::pathsOf(customer->referredItem),
              std::vector<std::string>{"Corp/Proj/Main/1/Analysis/items/Sales/Orders/Customer"});
    EXPECT_TRUE(posted().empty());
}

TEST_F(PropertyReferencesAtThePeer, ItemPropertiesLockUnderTheirOwnName) {
    start();
    ItemProperties properties(fixtureRepository::id("images/ItemProperties"));
    EXPECT_EQ(properties->lockForWrite("edit"), 0);
    EXPECT_TRUE(posted().empty());
    const auto calls = repositoryCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text("target_path"), "images/ItemProperties");
    EXPECT_EQ(calls[0].text("interface"), "ItemProperties");
    // Indexes count within an interface, so 3 has a meaning only together with the name checked
    // above: under ItemPropertyReference the same index is snapshot.
    EXPECT_EQ(calls[0].number("op"), 3);
}

} // namespace
