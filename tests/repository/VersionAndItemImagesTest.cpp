// The state images of versions, merge links and link objects, items, item
// finders and keepers: each section read into its fields, the sections that
// are a tag alone, and a status that arrives broken or out of its table.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"

#include <functional>

#include "repository/Corporate.h"
#include "repository/ItemFinder.h"
#include "repository/ItemKeeper.h"
#include "repository/Item.h"
#include "repository/LinkList.h"
#include "repository/MergeLinkList.h"
#include "repository/Project.h"
#include "repository/Version.h"
#include "repository/Versionable.h"
#include "repository/WorkItem.h"

namespace {

using namespace diagramImages;

using Images = CaseTables;

Bytes repositoryObjectSection(const std::string& text) {
    // The section starts with its own tag and ends with a nil identifier, so the cases that use it
    // need no further object.
    return record(xdrString("RepositoryObject") + xdrString(text) + nilId);
}

// Class and number differ for each of these identifiers, so two reference fields read in swapped
// order cannot pass the checks.
const OBID versioned = makeId("File", 31);
const OBID links = makeId("MergeLinkList", 32);
const OBID base = makeId("Version", 33);
const OBID project = makeId("Project", 34);
const OBID qualifier = makeId("Item", 35);
const OBID keeper = makeId("ItemKeeper", 36);
const OBID corporate = makeId("Corporate", 37);

// The "Version" section up to and with the status, then the rest.
Bytes versionSection(uint32_t status) {
    // Twelve fields follow the tag: number, name, status, comments, three times, creator, updator
    // and three identifiers. The times are one, two and three days in seconds, so a mix-up among
    // them shows. The status is a raw word, which lets a case pass 9.
    return record(xdrString("Version") + xdrString("1.2") + xdrString("first") + words({status}) +
                  xdrString("as drawn") + words({86400, 172800, 259200}) + xdrString("ann") +
                  xdrString("bob") + xdrId(versioned) + xdrId(links) + xdrId(base));
}

TEST_F(Images, EachSectionFillsItsFields) {
    // A row reads: label, class, image bytes, state expected afterwards, message numbers expected,
    // a step run before the image is read, and a check run after it. Where the status breaks off,
    // two bytes stand in place of a four-byte word: the image fails with 120010, the proxy stays
    // notLoaded and the value set beforehand survives.
    const ImageCase cases[] = {
        {"a version with its twelve fields", "Version",
         controlledObjectSections("v") + versionSection(Version::frozen), ORB_proxy::loaded, {}, nothing,
         [](ORB_proxy* proxy) {
             // The table hands every check a plain ORB_proxy, so each one casts to the class named
             // in its own row before it reads fields.
             Version_proxy* p = as<Version_proxy>(proxy);
             // The version number is held in a wrapper and is reached through text(), unlike the
             // name, which is a string itself.
             EXPECT_STREQ(p->versionNumber.text().chars(), "1.2");
             EXPECT_STREQ(p->versionName.chars(), "first");
             EXPECT_EQ(p->status, Version::frozen);
             EXPECT_STREQ(p->comments.chars(), "as drawn");
             EXPECT_EQ(p->createTime.seconds(), 86400);
             EXPECT_EQ(p->updateTime.seconds(), 172800);
             EXPECT_EQ(p->freezeTime.seconds(), 259200);
             EXPECT_STREQ(p->creator.chars(), "ann");
             EXPECT_STREQ(p->updator.chars(), "bob");
             // References are compared by identifier alone. The objects they point to have no
             // image in this table.
             expectId(p->object.proxy(), versioned);
             expectId(p->mergeLinkList.proxy(), links);
             expectId(p->baseVersion.proxy(), base);
         }},
        {"a status outside the table is stored as it came", "Version",
         controlledObjectSections("v") + versionSection(9), ORB_proxy::loaded, {}, nothing,
         [](ORB_proxy* p) { EXPECT_EQ(static_cast<int>(as<Version_proxy>(p)->status), 9); }},
        {"a status that breaks off keeps the old one", "Version",
         controlledObjectSections("v") +
             record(xdrString("Version") + xdrString("1.2") + xdrString("first") + Bytes{0, 0}),
         ORB_proxy::notLoaded, {120010},
         [](ORB_proxy* p) { as<Version_proxy>(p)->status = Version::reused; },
         [](ORB_proxy* p) { EXPECT_EQ(as<Version_proxy>(p)->status, Version::reused); }},
        {"a merge link list is its own section alone", "MergeLinkList",
         record(xdrString("MergeLinkList") + xdrString("links") + xdrId(corporate)), ORB_proxy::loaded,
         {}, nothing,
         [](ORB_proxy* proxy) {
             // No base class section comes before this one: the text and the corporate identifier
             // stand in the list's own section. A reader that expected a RepositoryObject tag
             // first would fail here.
             MergeLinkList_proxy* p = as<MergeLinkList_proxy>(proxy);
             EXPECT_STREQ(p->text.chars(), "links");
             expectId(p->corporate.proxy(), corporate);
         }},
        {"a link list's tag ends the image", "LinkList",
         controlledObjectSections("l") + record(xdrString("ControlledList") + words({1}) + nilId + words({0})) +
             record(xdrString("LinkList")),
         ORB_proxy::loaded, {}, nothing, nothing},
        {"an item finder is its tag alone", "ItemFinder", record(xdrString("ItemFinder")),
         ORB_proxy::loaded, {}, nothing, nothing},
        {"an item keeper is two tags", "ItemKeeper",
         record(xdrString("ItemFinder")) + record(xdrString("ItemKeeper")), ORB_proxy::loaded, {}, nothing,
         nothing},
        {"an item keeper without its own tag", "ItemKeeper", record(xdrString("ItemFinder")),
         ORB_proxy::notLoaded, {120026}, nothing, nothing},
        {"an item", "Item",
         repositoryObjectSection("i") +
             record(xdrString("Item") + xdrString("Customer") + xdrString("class") + xdrId(project) +
                    xdrId(qualifier)),
         ORB_proxy::loaded, {}, nothing,
         [](ORB_proxy* proxy) {
             // An item needs two sections in order, the RepositoryObject one and then its own with
             // two strings and two identifiers.
             Item_proxy* p = as<Item_proxy>(proxy);
             EXPECT_STREQ(p->name.chars(), "Customer");
             EXPECT_STREQ(p->type.chars(), "class");
             expectId(p->project.proxy(), project);
             expectId(p->qualifier.proxy(), qualifier);
         }},
        {"a work item with its nine fields", "WorkItem",
         repositoryObjectSection("w") + record(xdrString("PropertyObject")) +
             record(xdrString("WorkItem") + xdrString("Customer") + xdrString("class") +
                    words({Item::scopeFile, Version::backGround, 86400, 172800}) + xdrId(project) +
                    xdrId(qualifier) + xdrId(keeper)),
         ORB_proxy::loaded, {}, nothing,
         [](ORB_proxy* proxy) {
             // Three sections make up this image: RepositoryObject, a PropertyObject section that
             // is only a tag, and the WorkItem section with the nine fields. The tag has no data
             // but still has to be there in its place.
             WorkItem_proxy* p = as<WorkItem_proxy>(proxy);
             EXPECT_STREQ(p->name.chars(), "Customer");
             EXPECT_STREQ(p->type.chars(), "class");
             // Scope and status are neighbouring words in the image and both are enumerations, so
             // both are checked to catch a swap.
             EXPECT_EQ(p->scope, Item::scopeFile);
             EXPECT_EQ(p->status, Version::backGround);
             EXPECT_EQ(p->createTime.seconds(), 86400);
             EXPECT_EQ(p->updateTime.seconds(), 172800);
             expectId(p->project.proxy(), project);
             // The identifier named qualifier here fills the item field. The order on the wire is
             // project, item, owner.
             expectId(p->item.proxy(), qualifier);
             expectId(p->owner.proxy(), keeper);
         }},
    };
    // The keeper rows show that a tag without data still counts. With the ItemFinder and
    // ItemKeeper tags the proxy is loaded; with the first alone it stays notLoaded and 120026 is
    // reported.
    expectEachImage(cases);
}

} // namespace
