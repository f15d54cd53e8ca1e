// The state images of versions, merge links and link objects, items, item
// finders and keepers: each section read into its fields, the sections that
// are a tag alone, and a status that arrives broken or out of its table.
#include "tests/repository/RepositoryTestSupport.h"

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

using Images = RepositoryTest;

Bytes repositoryObjectSection(const std::string& text) {
    return record(xdrString("RepositoryObject") + xdrString(text) + nilId);
}

// The sections of a controlled object up to its own, which follows them.
Bytes controlledObjectSections(const std::string& text) {
    return repositoryObjectSection(text) + record(xdrString("PropertyObject")) +
           record(xdrString("Controlled") + words({0, 0}) + nilId) +
           record(xdrString("ControlledObject"));
}

const OBID versioned = makeId("File", 31);
const OBID links = makeId("MergeLinkList", 32);
const OBID base = makeId("Version", 33);
const OBID project = makeId("Project", 34);
const OBID qualifier = makeId("Item", 35);
const OBID keeper = makeId("ItemKeeper", 36);
const OBID corporate = makeId("Corporate", 37);

// The "Version" section up to and with the status, then the rest.
Bytes versionSection(uint32_t status) {
    return record(xdrString("Version") + xdrString("1.2") + xdrString("first") + words({status}) +
                  xdrString("as drawn") + words({86400, 172800, 259200}) + xdrString("ann") +
                  xdrString("bob") + xdrId(versioned) + xdrId(links) + xdrId(base));
}

template <class P> P* as(ORB_proxy* p) {
    P* typed = dynamic_cast<P*>(p);
    EXPECT_NE(typed, nullptr);
    return typed;
}

void expectId(const ORB_proxy* p, const OBID& id) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->obid(), id);
}

struct ImageCase {
    const char* name;
    const char* className;
    Bytes image;
    int state;
    std::vector<int> posted;
    std::function<void(ORB_proxy*)> prepare;
    std::function<void(ORB_proxy*)> check;
};

const auto nothing = [](ORB_proxy*) {};

TEST_F(Images, EachSectionFillsItsFields) {
    const ImageCase cases[] = {
        {"a version with its twelve fields", "Version",
         controlledObjectSections("v") + versionSection(Version::frozen), ORB_proxy::loaded, {}, nothing,
         [](ORB_proxy* proxy) {
             Version_proxy* p = as<Version_proxy>(proxy);
             EXPECT_STREQ(p->versionNumber.text().chars(), "1.2");
             EXPECT_STREQ(p->versionName.chars(), "first");
             EXPECT_EQ(p->status, Version::frozen);
             EXPECT_STREQ(p->comments.chars(), "as drawn");
             EXPECT_EQ(p->createTime.seconds(), 86400);
             EXPECT_EQ(p->updateTime.seconds(), 172800);
             EXPECT_EQ(p->freezeTime.seconds(), 259200);
             EXPECT_STREQ(p->creator.chars(), "ann");
             EXPECT_STREQ(p->updator.chars(), "bob");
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
         ORB_proxy::notLoaded, {},
         [](ORB_proxy* p) { as<Version_proxy>(p)->status = Version::reused; },
         [](ORB_proxy* p) { EXPECT_EQ(as<Version_proxy>(p)->status, Version::reused); }},
        {"a merge link list is its own section alone", "MergeLinkList",
         record(xdrString("MergeLinkList") + xdrString("links") + xdrId(corporate)), ORB_proxy::loaded,
         {}, nothing,
         [](ORB_proxy* proxy) {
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
             WorkItem_proxy* p = as<WorkItem_proxy>(proxy);
             EXPECT_STREQ(p->name.chars(), "Customer");
             EXPECT_STREQ(p->type.chars(), "class");
             EXPECT_EQ(p->scope, Item::scopeFile);
             EXPECT_EQ(p->status, Version::backGround);
             EXPECT_EQ(p->createTime.seconds(), 86400);
             EXPECT_EQ(p->updateTime.seconds(), 172800);
             expectId(p->project.proxy(), project);
             expectId(p->item.proxy(), qualifier);
             expectId(p->owner.proxy(), keeper);
         }},
    };
    uint32_t counter = 1;
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        ScriptedServer server;
        serve(server, 0x00050001 + counter);
        server.then(answerOk(resultBytes(xdrOpaque(c.image))));
        ORB_object object(makeId(c.className, counter, 0x00050001 + counter));
        ++counter;
        ASSERT_NE(object.proxy(), nullptr);
        c.prepare(object.proxy());
        object->guardAccess();
        EXPECT_EQ(object.proxy()->state(), c.state);
        // A read that breaks off may bring messages of its own.
        if (c.state == ORB_proxy::loaded || !c.posted.empty()) {
            EXPECT_EQ(numbers(), c.posted);
        }
        EXPECT_EQ(server.calls.size(), 1u);
        c.check(object.proxy());
    }
}

} // namespace
