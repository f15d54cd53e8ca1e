// The version levels: configuration versions, phase versions, systems, the
// links between them and their lists. Their images section by section, what
// their references narrow to, the calls whose bytes matter to the client
// context, the handle arguments refused as nil, the operations that take a
// base's place, and the client halves that stand in for local work until it
// exists.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"

#include <functional>

#include "orb/BindingDef.h"
#include "repository/Config.h"
#include "repository/ConfigPhaseLink.h"
#include "repository/ConfigPhaseLinkList.h"
#include "repository/ConfigVersion.h"
#include "repository/ConfigVersionList.h"
#include "repository/ControlledObject.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomLevel.h"
#include "repository/CustomLevelVersion.h"
#include "repository/FileList.h"
#include "repository/GroupList.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"
#include "repository/Phase.h"
#include "repository/PhaseSystemLink.h"
#include "repository/PhaseSystemLinkList.h"
#include "repository/PhaseVersion.h"
#include "repository/PhaseVersionList.h"
#include "repository/Project.h"
#include "repository/SavedGroup.h"
#include "repository/System.h"
#include "repository/SystemList.h"
#include "repository/SystemVersion.h"
#include "repository/SystemVersionList.h"
#include "repository/Version.h"
#include "repository/Versionable.h"
#include "repository/WorkItem.h"

namespace {

using namespace diagramImages;

using VersionLevels = CaseTables;

// The ids 1 to 20 each carry a different number, so a reference read into the wrong field fails
// its check instead of matching by chance. The tests below take their own ids from 30 up; a new
// shared id should stay out of both ranges, or two tests may end up talking about the same object.
const OBID projectId = makeId("Project", 1);
const OBID configId = makeId("Config", 2);
const OBID phaseId = makeId("Phase", 3);
const OBID configVersionId = makeId("ConfigVersion", 4);
const OBID baseConfigVersionId = makeId("ConfigVersion", 5);
const OBID phaseVersionId = makeId("PhaseVersion", 6);
const OBID basePhaseVersionId = makeId("PhaseVersion", 7);
const OBID systemId = makeId("System", 8);
const OBID systemVersionId = makeId("SystemVersion", 9);
const OBID configPhaseLinkId = makeId("ConfigPhaseLink", 10);
const OBID configPhaseLinksId = makeId("ConfigPhaseLinkList", 11);
const OBID phaseSystemLinkId = makeId("PhaseSystemLink", 12);
const OBID phaseSystemLinksId = makeId("PhaseSystemLinkList", 13);
const OBID itemId = makeId("Item", 14);
const OBID systemVersionsId = makeId("SystemVersionList", 15);
const OBID fileListId = makeId("FileList", 16);
const OBID groupListId = makeId("GroupList", 17);
const OBID otherSystemId = makeId("System", 18);
const OBID otherSystemVersionId = makeId("SystemVersion", 19);
const OBID otherPhaseVersionId = makeId("PhaseVersion", 20);

// --- Images, spelt out section by section ------------------------------------

// The sections of a customization level version before those of its
// version: no level, no custom file links.
Bytes levelVersionSections(const std::string& text) {
    // The text travels in the controlled object's sections, which come first and are written once,
    // even though a level version reaches them through both its level and its version base. A
    // second copy here would shift each section after it.
    return controlledObjectSections(text) + section("CustomLevelVersion", nilId + nilId);
}

Bytes configVersionImage(const std::string& text, uint32_t status) {
    // The second argument of versionStatusSection is the versioned object, which the reader stores
    // as object. The class's own section then repeats configId as config, so the same id stands in
    // two sections and is read into two fields.
    return levelVersionSections(text) + versionStatusSection(status, configId) +
           section("ConfigVersion", xdrId(projectId) + xdrId(configId) + xdrId(configPhaseLinksId) +
                                        xdrId(baseConfigVersionId));
}

Bytes phaseVersionImage(const std::string& text, uint32_t status) {
    // ItemFinder contributes a bare tag with no content, yet its place is fixed: after the level's
    // section and before the version's. A configuration version has no such tag, which is why the
    // two images cannot share one builder.
    return levelVersionSections(text) + section("ItemFinder") +
           versionStatusSection(status, phaseId) +
           section("PhaseVersion", xdrId(projectId) + xdrId(phaseId) + xdrId(configId) +
                                       xdrId(phaseSystemLinksId) + xdrId(basePhaseVersionId));
}

// The sections of a list before those of its kind: no new-child rights, no
// owner, no objects.
Bytes listSectionsOf(const std::string& text, const Bytes& kindSection) {
    // The kind's section differs by list: version lists pass VersionList with the id of the
    // versioned object, link lists pass the bare LinkList tag, and a system list passes empty
    // bytes because nothing stands between ControlledList and its own section.
    return controlledObjectSections(text) +
           section("ControlledList", words({0}) + nilId + words({0})) + kindSection;
}

Bytes linkSections(const std::string& text, uint32_t status) {
    // The status goes out as one word, with the value it also has as a call argument: fixed is 1
    // and dynamicFrozen is 2, as the select rows further down spell out.
    return controlledObjectSections(text) + section("LinkObject", words({status}));
}

Bytes phaseSystemLinkListImage(const Bytes& links) {
    // The caller hands in the links ready-made, count word included, so a test can pass ids({...})
    // for a filled list or words({0}) for an empty one. The project's id follows the links, so a
    // wrong count would also make the project read wrongly.
    return listSectionsOf("links", section("LinkList")) +
           section("PhaseSystemLinkList", xdrId(phaseVersionId) + links + xdrId(projectId));
}

Bytes phaseSystemLinkImage() {
    // Both the image table and the find test use this image, so the fields they compare must stay
    // in step with the order written here: phase version, system, system version, project.
    return linkSections("Billing", LinkObject::dynamicFrozen) +
           section("PhaseSystemLink", xdrId(phaseVersionId) + xdrId(systemId) +
                                          xdrId(systemVersionId) + xdrId(projectId));
}

TEST_F(VersionLevels, EachImageReadsItsSectionsInOrder) {
    // A row gives the class, the image, the state the proxy must end in, the message numbers
    // expected and a check of the fields that were read. The two failing rows leave out one
    // section, expect notLoaded with 120026, and name the missing section last so that the message
    // is known to be about it.
    const ImageCase cases[] = {
        {"a configuration version: the shared sections once, though both bases reach them",
         "ConfigVersion",
         configVersionImage("Main 1", Version::frozen),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // configId is expected twice because it arrives twice: object is filled from the
             // version's section, config from the class's own. The remaining references come from
             // the own section in the order project, config, link list, base version.
             ConfigVersion_proxy* p = as<ConfigVersion_proxy>(proxy);
             EXPECT_STREQ(p->text.chars(), "Main 1");
             EXPECT_EQ(p->status, Version::frozen);
             expectId(p->object.proxy(), configId);
             expectId(p->project.proxy(), projectId);
             expectId(p->config.proxy(), configId);
             expectId(p->phaseVersionLinkList.proxy(), configPhaseLinksId);
             expectId(p->baseConfigVersion.proxy(), baseConfigVersionId);
         }},
        {"a configuration version without its own section",
         "ConfigVersion",
         levelVersionSections("Main 1") + versionStatusSection(Version::frozen),
         ORB_proxy::notLoaded,
         {120026},
         nothing,
         nothing,
         "ConfigVersion"},
        {"a phase version: the item finder's tag between the level's and the version's",
         "PhaseVersion",
         phaseVersionImage("Analysis 1", Version::working),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // The own section holds five ids here, against four for a configuration version,
             // since a phase version also refers to its configuration. That id sits between the
             // phase and the link list, and the failing row below writes five nil ids to match.
             PhaseVersion_proxy* p = as<PhaseVersion_proxy>(proxy);
             EXPECT_STREQ(p->text.chars(), "Analysis 1");
             EXPECT_EQ(p->status, Version::working);
             expectId(p->project.proxy(), projectId);
             expectId(p->phase.proxy(), phaseId);
             expectId(p->config.proxy(), configId);
             expectId(p->systemVersionLinkList.proxy(), phaseSystemLinksId);
             expectId(p->basePhaseVersion.proxy(), basePhaseVersionId);
         }},
        {"a phase version without the item finder's tag",
         "PhaseVersion",
         levelVersionSections("Analysis 1") + versionStatusSection(Version::working) +
             section("PhaseVersion", nilId + nilId + nilId + nilId + nilId),
         ORB_proxy::notLoaded,
         {120026},
         nothing,
         nothing,
         "ItemFinder"},
        {"a system",
         "System",
         controlledObjectSections("Billing") + section("CustomLevel", nilId) +
             section("Versionable", nilId) +
             section("System", xdrString("Billing") + xdrString("system") + xdrId(projectId) +
                                   xdrId(phaseId) + xdrId(itemId) + xdrId(systemVersionsId) +
                                   xdrId(fileListId) + xdrId(groupListId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // The name and type come from the System section as strings, ahead of the six
             // references. The text of the controlled object is also "Billing" but is a separate
             // field and is not what these two lines check.
             System_proxy* p = as<System_proxy>(proxy);
             EXPECT_STREQ(p->name.chars(), "Billing");
             EXPECT_STREQ(p->type.chars(), "system");
             expectId(p->project.proxy(), projectId);
             expectId(p->phase.proxy(), phaseId);
             expectId(p->item.proxy(), itemId);
             expectId(p->systemVersionList.proxy(), systemVersionsId);
             expectId(p->fileList.proxy(), fileListId);
             expectId(p->groupList.proxy(), groupListId);
         }},
        {"a configuration version list",
         "ConfigVersionList",
         listSectionsOf("versions", section("VersionList", xdrId(configId))) +
             section("ConfigVersionList", xdrId(projectId) + xdrId(configId) +
                                              ids({configVersionId, baseConfigVersionId})),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // The count is asserted before the entries are reached, so a list that came out short
             // ends the check there instead of reading past its end. The following checks then pin
             // the order: entry 0 is the first id sent.
             ConfigVersionList_proxy* p = as<ConfigVersionList_proxy>(proxy);
             expectId(p->project.proxy(), projectId);
             expectId(p->config.proxy(), configId);
             ASSERT_EQ(p->configVersions.count, 2);
             expectId(p->configVersions.at(0).proxy(), configVersionId);
             expectId(p->configVersions.at(1).proxy(), baseConfigVersionId);
         }},
        {"a phase version list",
         "PhaseVersionList",
         listSectionsOf("versions", section("VersionList", xdrId(phaseId))) +
             section("PhaseVersionList",
                     xdrId(projectId) + xdrId(phaseId) + ids({basePhaseVersionId, phaseVersionId})),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // The image lists id 7 before id 6, so finding phaseVersionId, number 6, at position
             // 1 shows that the order sent is kept and that the entries are not sorted by id.
             PhaseVersionList_proxy* p = as<PhaseVersionList_proxy>(proxy);
             expectId(p->project.proxy(), projectId);
             expectId(p->phase.proxy(), phaseId);
             ASSERT_EQ(p->phaseVersions.count, 2);
             expectId(p->phaseVersions.at(1).proxy(), phaseVersionId);
         }},
        {"a system version list",
         "SystemVersionList",
         listSectionsOf("versions", section("VersionList", xdrId(systemId))) +
             section("SystemVersionList", xdrId(projectId) + xdrId(systemId) +
                                              ids({systemVersionId, otherSystemVersionId})),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             SystemVersionList_proxy* p = as<SystemVersionList_proxy>(proxy);
             expectId(p->project.proxy(), projectId);
             expectId(p->system.proxy(), systemId);
             ASSERT_EQ(p->systemVersions.count, 2);
             expectId(p->systemVersions.at(1).proxy(), otherSystemVersionId);
         }},
        {"a system list",
         "SystemList",
         listSectionsOf("systems", Bytes()) +
             section("SystemList", xdrId(phaseId) + ids({systemId, otherSystemId})),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // With no kind section in between, the SystemList tag follows directly on
             // ControlledList, and the phase's id comes before the count and the systems.
             SystemList_proxy* p = as<SystemList_proxy>(proxy);
             expectId(p->phase.proxy(), phaseId);
             ASSERT_EQ(p->systems.count, 2);
             expectId(p->systems.at(0).proxy(), systemId);
             expectId(p->systems.at(1).proxy(), otherSystemId);
         }},
        {"a configuration-phase link list",
         "ConfigPhaseLinkList",
         listSectionsOf("links", section("LinkList")) +
             section("ConfigPhaseLinkList", xdrId(configVersionId) + ids({configPhaseLinkId})),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // This list's section ends with its links. The phase-system list below has a project
             // id after them, so the two link lists cannot be read by the same code even though
             // their shared sections agree.
             ConfigPhaseLinkList_proxy* p = as<ConfigPhaseLinkList_proxy>(proxy);
             expectId(p->configVersion.proxy(), configVersionId);
             ASSERT_EQ(p->phaseVersionLinks.count, 1);
             expectId(p->phaseVersionLinks.at(0).proxy(), configPhaseLinkId);
         }},
        {"a phase-system link list",
         "PhaseSystemLinkList",
         phaseSystemLinkListImage(ids({phaseSystemLinkId})),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             PhaseSystemLinkList_proxy* p = as<PhaseSystemLinkList_proxy>(proxy);
             expectId(p->phaseVersion.proxy(), phaseVersionId);
             ASSERT_EQ(p->systemVersionLinks.count, 1);
             expectId(p->systemVersionLinks.at(0).proxy(), phaseSystemLinkId);
             expectId(p->project.proxy(), projectId);
         }},
        {"a configuration-phase link",
         "ConfigPhaseLink",
         linkSections("Analysis", LinkObject::fixed) +
             section("ConfigPhaseLink", xdrId(configVersionId) + xdrId(phaseId) +
                                            xdrId(phaseVersionId) + xdrId(projectId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // The status is read from the LinkObject section, before the link's own section
             // begins. Phase and phase version are neighbouring ids there, with numbers 3 and 6,
             // so swapping them would be noticed.
             ConfigPhaseLink_proxy* p = as<ConfigPhaseLink_proxy>(proxy);
             EXPECT_EQ(p->status_, LinkObject::fixed);
             expectId(p->configVersion.proxy(), configVersionId);
             expectId(p->phase.proxy(), phaseId);
             expectId(p->phaseVersion.proxy(), phaseVersionId);
             expectId(p->project.proxy(), projectId);
         }},
        {"a phase-system link",
         "PhaseSystemLink",
         phaseSystemLinkImage(),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             PhaseSystemLink_proxy* p = as<PhaseSystemLink_proxy>(proxy);
             EXPECT_EQ(p->status_, LinkObject::dynamicFrozen);
             expectId(p->phaseVersion.proxy(), phaseVersionId);
             expectId(p->system.proxy(), systemId);
             expectId(p->systemVersion.proxy(), systemVersionId);
             expectId(p->project.proxy(), projectId);
         }},
    };
    expectEachImage(cases);
}

TEST_F(VersionLevels, ALinkListImageWithoutLinksEmptiesTheOnesItHeld) {
    ScriptedServer server;
    serve(server);
    // Two answers are queued in the order they will be used: first the image with one link, then
    // the same image with a count of zero. The second is complete and valid, so an empty list is a
    // real result and not a failed read.
    server.then(
        answerOk(resultBytes(xdrOpaque(phaseSystemLinkListImage(ids({phaseSystemLinkId}))))));
    server.then(answerOk(resultBytes(xdrOpaque(phaseSystemLinkListImage(words({0}))))));
    PhaseSystemLinkList list(phaseSystemLinksId);
    list->guardAccess();
    ASSERT_EQ(list->systemVersionLinks.count, 1);
    // Marking the proxy notLoaded makes the next guardAccess ask for the image again. Without this
    // step the loaded list would be used as it is and the second answer would stay in the queue.
    list.proxy()->setState(ORB_proxy::notLoaded);
    list->guardAccess();
    EXPECT_EQ(list.proxy()->state(), ORB_proxy::loaded);
    // The new image replaces the links and does not add to them: one link before, a count of zero
    // in the image, none afterwards.
    EXPECT_EQ(list->systemVersionLinks.count, 0);
    // The link's proxy went with the last reference to it.
    EXPECT_EQ(findCachedProxy(phaseSystemLinkId), nullptr);
    // Two requests, one per guardAccess that found the list not loaded. The links themselves cause
    // none, because reading a list does not fetch the images of its entries.
    EXPECT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(posted().empty());
}

TEST_F(VersionLevels, LinksThatBreakOffLeaveTheEarlierOnesAndFreeWhatWasRead) {
    ScriptedServer server;
    serve(server);
    // Both ids appear in the broken image but differ in who else refers to them: held also gets a
    // handle in the test, dropped has no reference besides the one made while reading. The two
    // cases need different outcomes after the failure.
    const OBID held = makeId("PhaseSystemLink", 30), dropped = makeId("PhaseSystemLink", 31);
    server.then(
        answerOk(resultBytes(xdrOpaque(phaseSystemLinkListImage(ids({phaseSystemLinkId}))))));
    // Three links announced, two there.
    server.then(answerOk(
        resultBytes(xdrOpaque(listSectionsOf("links", section("LinkList")) +
                              section("PhaseSystemLinkList", xdrId(phaseVersionId) + words({3}) +
                                                                 xdrId(held) + xdrId(dropped))))));
    // The first guardAccess fills the list with one good link. That is the content which the
    // broken second image has to leave untouched.
    PhaseSystemLinkList list(phaseSystemLinksId);
    list->guardAccess();
    // This handle exists before the second read, so the reader meets a proxy that is already in
    // use. Cleaning up after the failure may give back the reader's own reference and no more.
    const PhaseSystemLink mine(held);
    list.proxy()->setState(ORB_proxy::notLoaded);
    list->guardAccess();
    // The announced count of 3 must not show up here, nor the two ids that could be read. The list
    // still has its one earlier link, so new entries take over only once the links have been read
    // to the end.
    ASSERT_EQ(list->systemVersionLinks.count, 1);
    EXPECT_EQ(list->systemVersionLinks.at(0).proxy()->obid(), phaseSystemLinkId);
    // The cached proxy is still the one the test's handle points to. If the clean-up released one
    // reference too many, the proxy would be gone while mine still used it.
    EXPECT_EQ(findCachedProxy(held), mine.proxy());
    // The read alone had brought this proxy into being, so it has to vanish along with the
    // abandoned links. Finding it in the cache would mean that a reference had been leaked.
    EXPECT_EQ(findCachedProxy(dropped), nullptr);
    EXPECT_EQ(server.calls.size(), 2u);
}

TEST_F(VersionLevels, ASystemListCarriesItsSystemsWhole) {
    ScriptedServer server;
    serve(server);
    const OBID listId = makeId("SystemList", 40);
    server.then(answerOk(resultBytes(
        xdrOpaque(listSectionsOf("systems", Bytes()) +
                  section("SystemList", xdrId(phaseId) + ids({systemId, otherSystemId}))))));
    SystemList list(listId);
    // Loading the list creates proxies for its systems from their ids alone. That is one request
    // for two systems, and their own images wait until someone needs them.
    list->guardAccess();
    ASSERT_EQ(list->systems.count, 2);
    EXPECT_EQ(list->systems.at(1).proxy()->obid(), otherSystemId);
    // An entry is a usable handle with the right id but still without an image. Together with the
    // single call below, this shows that carrying the systems does not load them.
    EXPECT_EQ(list->systems.at(1).proxy()->state(), ORB_proxy::notLoaded);
    EXPECT_EQ(server.calls.size(), 1u);
}

TEST_F(VersionLevels, ALinkFoundWithItsImageAnswersWithoutAnotherRequest) {
    ScriptedServer server;
    serve(server);
    // A found object is answered as its id followed by its image as opaque bytes. Here the image
    // is filled, unlike in the call tables, where empty bytes stand in its place, so the proxy can
    // be loaded from the answer itself.
    server.then(
        answerOk(resultBytes(xdrId(phaseSystemLinkId) + xdrOpaque(phaseSystemLinkImage()))));
    PhaseSystemLinkList list(phaseSystemLinksId);
    // The list's own image is not needed for find: the call goes straight to the server, as the
    // total of one request at the end confirms.
    const PhaseSystemLink link = list->find("Billing", "system");
    ASSERT_FALSE(link.isNil());
    EXPECT_EQ(link.proxy()->state(), ORB_proxy::loaded);
    // On a proxy that is already loaded, guardAccess sends nothing. A request here would find no
    // answer queued and would raise the call count to two.
    link->guardAccess();
    EXPECT_EQ(link->status_, LinkObject::dynamicFrozen);
    EXPECT_EQ(link->phaseVersion.proxy()->obid(), phaseVersionId);
    EXPECT_EQ(link->system.proxy()->obid(), systemId);
    EXPECT_EQ(link->systemVersion.proxy()->obid(), systemVersionId);
    EXPECT_EQ(link->project.proxy()->obid(), projectId);
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(posted().empty());
}

// --- Narrowing -----------------------------------------------------------------

static_assert(!downcastable<ControlledObject_proxy, ConfigVersion_proxy>);
// The level and version parts of a phase version share one ControlledObject part, as the test
// below checks, and C++ allows no static_cast from a virtual base down to a derived class. These
// assertions hold that arrangement in place at compile time, so narrowing has to take another way.
static_assert(!downcastable<ControlledObject_proxy, PhaseVersion_proxy>);
static_assert(!downcastable<ControlledObject_proxy, System_proxy>);
// ItemFinder is the counterexample: a plain downcast to the phase version compiles. Turning it
// into a virtual base would break the build here, before any test runs.
static_assert(downcastable<ItemFinder_proxy, PhaseVersion_proxy>);

TEST_F(VersionLevels, AVersionLevelIsEachOfItsBasesWithOneControlledPart) {
    PhaseVersion version(phaseVersionId);
    // Narrowing works by constructing a handle of the wanted type from a general reference. The
    // result is nil when the object is not of that type, so the test needs no separate type query.
    const ORB_object reference(version.proxy());
    const CustomLevelVersion level(reference);
    const ItemFinder finder(reference);
    const Version asVersion(reference);
    ASSERT_FALSE(level.isNil() || finder.isNil() || asVersion.isNil());
    // The two pointers agree only if both bases lead to one and the same ControlledObject part.
    // With a copy per base the addresses would differ, and a text read through one handle would be
    // missing from the other.
    EXPECT_EQ(static_cast<ControlledObject_proxy*>(level.proxy()),
              static_cast<ControlledObject_proxy*>(asVersion.proxy()));
    // The way back must work too: starting from the ItemFinder part, narrowing arrives at the same
    // phase version proxy and does not make a new one.
    EXPECT_EQ(PhaseVersion(ORB_object(finder.proxy())).proxy(), version.proxy());
    EXPECT_TRUE(ConfigVersion(reference).isNil());

    // The general reference is what keeps the proxy once the temporary ConfigVersion handle is
    // gone at the end of this line, so the narrowing below works on the same object.
    const ORB_object configVersion(ConfigVersion(configVersionId).proxy());
    EXPECT_FALSE(CustomLevelVersion(configVersion).isNil() || Version(configVersion).isNil());
    // A configuration version is a level version and a version but no item finder, which matches
    // its image having no ItemFinder tag.
    EXPECT_TRUE(ItemFinder(configVersion).isNil());
    const ORB_object system(System(systemId).proxy());
    EXPECT_FALSE(CustomLevel(system).isNil() || Versionable(system).isNil());
    // A system is a level and versionable, but it is not itself a version of a level, so this
    // narrowing must give nil even though the names are close.
    EXPECT_TRUE(CustomLevelVersion(system).isNil());
}

// --- Calls ---------------------------------------------------------------------

template <class H> H on(const OBID& id) {
    // Going through ORB_object leaves the choice of proxy class to the id, and H may then be one
    // of its bases. For example, on<Version> with a ConfigVersion id gives a Version handle on a
    // configuration version, so calls that the level overrides run the level's code.
    return H(ORB_object(id));
}

TEST_F(VersionLevels, TheCallsOfTheLevelPathAndTheListsGoOutWithTheseBytes) {
    // The usual reply for a found object is its id and then its image, here of zero length. A nil
    // answer is the nil id with nothing after it. nilIsZero turns the resulting handle into a
    // number, so found rows expect 1 and nil rows expect 0.
    const Bytes found = xdrId(phaseVersionId) + xdrOpaque(Bytes());
    const char* const findByName = "findPhaseVersion(String const & name, PhaseType const & type)";
    // After the call itself a row lists the reply, the result expected from it, the result on
    // failure, the method's index, the interface the index belongs to, the argument bytes and the
    // signature. An index means something only together with its interface: index 1 occurs under
    // several of them.
    const CallCase cases[] = {
        {"findPhaseVersion by name and type", "ConfigVersion",
         [](const OBID& id) {
             // An XDR string is its length followed by its bytes, padded to a multiple of four.
             // "Analysis" has 8 bytes and needs no padding, so name and type take three words
             // each.
             return nilIsZero(on<ConfigVersion>(id)->findPhaseVersion("Analysis", "Analysis"));
         },
         found, 1, 0, 7, "ConfigVersion",
         words({0x00000008, 0x416E616C, 0x79736973, 0x00000008, 0x416E616C, 0x79736973}),
         findByName},
        {"findPhaseVersion answered nil", "ConfigVersion",
         [](const OBID& id) {
             return nilIsZero(on<ConfigVersion>(id)->findPhaseVersion("Analysis", "Analysis"));
         },
         nilId, 0, 0, 7, "ConfigVersion",
         words({0x00000008, 0x416E616C, 0x79736973, 0x00000008, 0x416E616C, 0x79736973}),
         findByName},
        {"findPhaseVersion with an empty name", "ConfigVersion",
         [](const OBID& id) {
             // An empty name is not refused on the client. It goes out as the single word 0, and
             // the type follows immediately.
             return nilIsZero(on<ConfigVersion>(id)->findPhaseVersion("", "Analysis"));
         },
         nilId, 0, 0, 7, "ConfigVersion", words({0x00000000, 0x00000008, 0x416E616C, 0x79736973}),
         findByName},
        {"findSystemVersion by name and type", "PhaseVersion",
         [](const OBID& id) {
             // Both strings need padding: "Billing" has 7 bytes and gets one zero byte, "system"
             // has 6 and gets two. The length word gives the unpadded size, 7 and 6.
             return nilIsZero(on<PhaseVersion>(id)->findSystemVersion("Billing", "system"));
         },
         xdrId(systemVersionId) + xdrOpaque(Bytes()), 1, 0, 11, "PhaseVersion",
         words({0x00000007, 0x42696C6C, 0x696E6700, 0x00000006, 0x73797374, 0x656D0000}),
         "findSystemVersion(String const & name, SystemType const & type)"},
        {"createSystemVersion: three names, the configuration version, the flag", "PhaseVersion",
         [](const OBID& id) {
             // The names are of one and two letters so that each fills one padded word after its
             // length. Then come the configuration version's id and the flag as a whole word, in
             // the order of the parameters.
             return nilIsZero(on<PhaseVersion>(id)->createSystemVersion(
                 "n", "it", "st", ConfigVersion(configVersionId), 1));
         },
         nilId, 0, 0, 17, "PhaseVersion",
         words({1, 0x6E000000, 2, 0x69740000, 2, 0x73740000}) + xdrId(configVersionId) + words({1}),
         "createSystemVersion(String const & name, ItemType const & itemType, SystemType const & "
         "type, "
         "ConfigVersion const & configVersion, int itemDef)"},
        {"find of a phase version list: the configuration, then the number's text",
         "PhaseVersionList",
         [](const OBID& id) {
             // The version number is passed as text, not as numbers: "1.2" is length 3 and one
             // padded word. The configuration's id comes before it.
             return nilIsZero(on<PhaseVersionList>(id)->find(Config(configId), "1.2"));
         },
         found, 1, 0, 1, "PhaseVersionList", xdrId(configId) + words({0x00000003, 0x312E3200}),
         "find(Config const & config, VersionNumber const & nr)"},
        {"find of a configuration version list with an empty number", "ConfigVersionList",
         [](const OBID& id) { return nilIsZero(on<ConfigVersionList>(id)->find("")); }, nilId, 0, 0,
         1, "ConfigVersionList", words({0}), "find(VersionNumber const & nr)"},
        {"find of a system version list", "SystemVersionList",
         [](const OBID& id) {
             return nilIsZero(on<SystemVersionList>(id)->find(Config(configId), "1"));
         },
         nilId, 0, 0, 1, "SystemVersionList", xdrId(configId) + words({1, 0x31000000}),
         "find(Config const & config, VersionNumber const & nr)"},
        {"find of a system list with empty strings", "SystemList",
         [](const OBID& id) { return nilIsZero(on<SystemList>(id)->find("", "")); }, nilId, 0, 0, 1,
         "SystemList", words({0, 0}), "find(String const & name, SystemType const & type)"},
        {"find of a configuration-phase link list by name", "ConfigPhaseLinkList",
         [](const OBID& id) {
             // The empty type still takes up its place as a zero word after the name. Leaving it
             // out would make the server read past the arguments.
             return nilIsZero(on<ConfigPhaseLinkList>(id)->find("Analysis", ""));
         },
         nilId, 0, 0, 5, "ConfigPhaseLinkList", words({0x00000008, 0x416E616C, 0x79736973, 0}),
         "find(String const & name, PhaseType const & type)"},
        {"find of a phase-system link list by name", "PhaseSystemLinkList",
         [](const OBID& id) { return nilIsZero(on<PhaseSystemLinkList>(id)->find("", "system")); },
         nilId, 0, 0, 4, "PhaseSystemLinkList", words({0, 0x00000006, 0x73797374, 0x656D0000}),
         "find(String const & name, SystemType const & type)"},
        {"the status of a configuration-phase link", "ConfigPhaseLink",
         [](const OBID& id) { return on<ConfigPhaseLink>(id)->status(LinkObject::dynamicFrozen); },
         words({0}), 0, -1, 1, "LinkObject", words({2}),
         "status(LinkObject::LinkStatus newStatus)"},
        {"the status of a phase-system link", "PhaseSystemLink",
         [](const OBID& id) { return on<PhaseSystemLink>(id)->status(LinkObject::dynamicFrozen); },
         words({0}), 0, -1, 1, "LinkObject", words({2}),
         "status(LinkObject::LinkStatus newStatus)"},
    };
    expectEachCall(cases);
}

TEST_F(VersionLevels, ANilHandleIsRefusedBeforeAnythingIsSent) {
    const ConfigVersion cv(configVersionId);
    const PhaseVersion pv(phaseVersionId);
    const System system(systemId);
    // The typed empty handle picks the overload, so find(PhaseVersion()) and find(Phase()) test
    // two different methods of the same list. Each call yields true when it gave its failure
    // value, which is nil, -1 or an empty list, and the last entry is the parameter that must be
    // named in the message.
    const NilCase cases[] = {
        {"createPhaseVersionBefore",
         [&] { return cv->createPhaseVersionBefore("n", "t", Phase()).isNil(); }, "next"},
        {"createPhaseVersionBehind",
         [&] { return cv->createPhaseVersionBehind("n", "t", Phase()).isNil(); }, "previous"},
        {"findPhaseVersion of a phase", [&] { return cv->findPhaseVersion(Phase()).isNil(); },
         "phase"},
        {"findPhaseVersionLink of a version",
         [&] { return cv->findPhaseVersionLink(PhaseVersion()).isNil(); }, "version"},
        {"find of a configuration-phase link list by version",
         [] { return ConfigPhaseLinkList(configPhaseLinksId)->find(PhaseVersion()).isNil(); },
         "version"},
        {"find of a configuration-phase link list by phase",
         [] { return ConfigPhaseLinkList(configPhaseLinksId)->find(Phase()).isNil(); }, "phase"},
        {"previous", [&] { return pv->previous(ConfigVersion()).isNil(); }, "configV"},
        {"next", [&] { return pv->next(ConfigVersion()).isNil(); }, "configV"},
        {"findSystemVersion of a system", [&] { return pv->findSystemVersion(System()).isNil(); },
         "system"},
        {"findSystemVersion of an item",
         [&] { return pv->findSystemVersion(Item(), "system").isNil(); }, "item"},
        {"createSystemVersion of a nil item",
         [&] { return pv->createSystemVersion(Item(), "system", cv, 1).isNil(); }, "item"},
        {"createSystemVersion by name without a configuration version",
         [&] { return pv->createSystemVersion("n", "it", "st", ConfigVersion(), 1).isNil(); },
         "configVersion"},
        {"find of a phase version list",
         [] {
             // The handle is made from an id for which no image was ever loaded. The refusal
             // therefore has to come from the argument alone, before the list would ask the server
             // for anything.
             return PhaseVersionList(makeId("PhaseVersionList", 50))->find(Config(), "1").isNil();
         },
         "config"},
        {"systemVersions of a configuration",
         [&] { return system->systemVersions(Config()).count == 0; }, "config"},
        {"findFile of an item", [&] { return system->findFile(Item(), "cad").isNil(); }, "item"},
        {"selectedVersion", [&] { return system->selectedVersion(ConfigVersion()).isNil(); },
         "context"},
        {"removeSavedGroup", [&] { return system->removeSavedGroup(SavedGroup()) == -1; },
         "savedGroup"},
        {"find of a system list by item",
         [] { return SystemList(makeId("SystemList", 51))->find(Item(), "system").isNil(); },
         "item"},
        {"find of a system version list",
         [] { return SystemVersionList(systemVersionsId)->find(Config(), "1").isNil(); }, "config"},
        {"find of a phase-system link list by version",
         [] { return PhaseSystemLinkList(phaseSystemLinksId)->find(SystemVersion()).isNil(); },
         "version"},
        {"find of a phase-system link list by system",
         [] { return PhaseSystemLinkList(phaseSystemLinksId)->find(System()).isNil(); }, "system"},
        {"find of a phase-system link list by item",
         [] { return PhaseSystemLinkList(phaseSystemLinksId)->find(Item(), "system").isNil(); },
         "item"},
    };
    expectEachRefused(cases);
}

// --- Taking a base's place -------------------------------------------------------

TEST_F(VersionLevels, TheCustomFileOperationsGoOutUnderTheLevelsOwnInterface) {
    const OBID versionId = makeId("CustomFileVersion", 60);
    const Bytes k5env = xdrString("k5env") + xdrString("k5env");
    const Bytes byVersion = xdrId(versionId);
    const Bytes aVersion = xdrId(versionId) + xdrOpaque(Bytes());
    using Level = std::function<int(const CustomLevelVersion&)>;
    // The rows capture this handle by reference, so it has to be declared before them and outlive
    // the loop that runs them.
    const CustomFileVersion version(versionId);
    // Each operation through a customization level version's handle, with
    // its index under "ConfigVersion", under "PhaseVersion", or under
    // "CustomLevelVersion" for both (0 for none).
    struct Row {
        const char* name;
        Level call;
        Bytes arguments;
        Bytes result;
        // answered is the value the call gives for the scripted result; failed is its value when
        // the call does not succeed: 0 where nilIsZero wraps a handle, -1 where the method returns
        // a number.
        int answered;
        int failed;
        uint32_t configIndex, phaseIndex, baseIndex;
        const char* signature;
    };
    // Each overridden operation has an index three higher under PhaseVersion than under
    // ConfigVersion, for example derive with 21 and 24. The ranges overlap: 24 means deselect
    // under ConfigVersion but derive under PhaseVersion. Index and interface name must therefore
    // come from the same class, or a different operation would run.
    const Row rows[] = {
        {"createCustomFileVersion",
         [](const CustomLevelVersion& h) {
             return nilIsZero(h->createCustomFileVersion("k5env", "k5env"));
         },
         k5env, aVersion, 1, 0, 26, 29, 0,
         "createCustomFileVersion(String const & name, FileType const & type)"},
        {"copy", [&](const CustomLevelVersion& h) { return nilIsZero(h->copy(version)); },
         byVersion, aVersion, 1, 0, 22, 25, 0, "copy(CustomFileVersion const & version)"},
        {"derive", [&](const CustomLevelVersion& h) { return nilIsZero(h->derive(version)); },
         byVersion, aVersion, 1, 0, 21, 24, 0, "derive(CustomFileVersion const & version)"},
        {"select", [&](const CustomLevelVersion& h) { return h->select(version); }, byVersion,
         words({0}), 0, -1, 23, 26, 0, "select(CustomFileVersion const & version)"},
        {"deselect", [&](const CustomLevelVersion& h) { return h->deselect(version); }, byVersion,
         words({0}), 0, -1, 24, 27, 0, "deselect(CustomFileVersion const & version)"},
        {"remove", [&](const CustomLevelVersion& h) { return h->remove(version); }, byVersion,
         words({0}), 0, -1, 25, 28, 0, "remove(CustomFileVersion const & version)"},
        {"findCustomFileVersion stays the base's",
         [](const CustomLevelVersion& h) {
             // The levels do not override this one, so both send it under CustomLevelVersion with
             // index 4. The two zeros before it mean that there is no index of their own.
             return nilIsZero(h->findCustomFileVersion("k5env", "k5env"));
         },
         k5env, aVersion, 1, 0, 0, 0, 4,
         "findCustomFileVersion(String const & name, FileType const & type)"},
    };
    // The number keeps rising through both loops so that no two calls share one. Seven rows at two
    // levels use 1 to 14, and the two extra cases below go on with 15 and 16.
    uint32_t n = 1;
    for (const Row& r : rows) {
        for (const char* level : {"ConfigVersion", "PhaseVersion"}) {
            const bool config = std::string(level) == "ConfigVersion";
            // A base index other than 0 wins for both levels; otherwise the level picks its own
            // column. For copy this gives 22 and then 25, for findCustomFileVersion 4 both times.
            const uint32_t index = r.baseIndex != 0 ? r.baseIndex
                                   : config         ? r.configIndex
                                                    : r.phaseIndex;
            // The case keeps just the pointer from c_str(), so the string must be a named variable
            // that lives until expectCall returns. A temporary inside the braces would be gone by
            // then.
            const std::string name = std::string(r.name) + " of a " + level;
            // The call goes through a CustomLevelVersion handle although the id names the level's
            // class. The expected interface is the level's, so a row passes only if the call is
            // dispatched to the override.
            const CallCase c{name.c_str(),
                             level,
                             [&](const OBID& id) { return r.call(on<CustomLevelVersion>(id)); },
                             r.result,
                             r.answered,
                             r.failed,
                             index,
                             r.baseIndex != 0 ? "CustomLevelVersion" : level,
                             r.arguments,
                             r.signature};
            expectCall(c, n++);
        }
    }

    // These are inherited methods without an override: whatever the object's class, they go out
    // under the interface of the base that declares them. Compare unfreeze, which stays under
    // Version, with freeze in the next test, which does not.
    const CallCase others[] = {
        {"findDefinition through a phase version's item finder", "PhaseVersion",
         [](const OBID& id) {
             return nilIsZero(on<ItemFinder>(id)->findDefinition("Customer", "class",
                                                                 ConfigVersion(configVersionId)));
         },
         nilId, 0, 0, 2, "ItemFinder",
         xdrString("Customer") + xdrString("class") + xdrId(configVersionId),
         "findDefinition(String const & name, ItemType const & type, ConfigVersion const & "
         "context)"},
        {"unfreeze through a configuration version's version part",
         "ConfigVersion",
         [](const OBID& id) { return on<Version>(id)->unfreeze(); },
         words({0}),
         0,
         -1,
         5,
         "Version",
         {},
         "unfreeze()"},
    };
    for (const CallCase& c : others)
        expectCall(c, n++);
}

// --- The client halves -------------------------------------------------------------

TEST_F(VersionLevels, FreezingThroughAVersionHandleRunsTheLevelsOwnFreeze) {
    struct FreezeCase {
        const char* className;
        Bytes image;
        // The call after the image request; none when working.
        uint32_t index;
        int result;
        const char* text;
    };
    const FreezeCase cases[] = {
        {"ConfigVersion", configVersionImage("Main 1", Version::frozen), 6, 0, nullptr},
        {"PhaseVersion", phaseVersionImage("Analysis 1", Version::frozen), 9, 0, nullptr},
    };
    // Each case gets a server number and an object number that were not used before, so neither a
    // proxy nor a connection from the previous case can answer. The same sum goes to serve and to
    // makeId, because the id has to lead to the server set up for it: 70 gives 0x00050047.
    uint32_t n = 70;
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(std::string(c.className) + (c.text ? " working" : " frozen"));
        handler.clear();
        ScriptedServer server;
        serve(server, 0x00050001 + n);
        // The answers are queued in the order of the calls: the image first, since freeze must
        // know the status before it can decide, then the reply to the freeze itself.
        server.then(answerOk(resultBytes(xdrOpaque(c.image))));
        server.then(answerOk(resultBytes(words({0}))));
        const OBID id = makeId(c.className, n, 0x00050001 + n);
        ++n;
        // The handle is a plain Version, yet the call that follows carries the level's own index
        // and interface: 6 under ConfigVersion, 9 under PhaseVersion.
        EXPECT_EQ(on<Version>(id)->freeze("done"), c.result);
        ASSERT_EQ(server.calls.size(), c.index != 0 ? 2u : 1u);
        // Index 0 with no arguments is the request for the image. It is sent under the name of the
        // object's class.
        EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(0, c.className, {})));
        if (c.index != 0) {
            // The end of the record is compared: the target's id, then index, interface and
            // arguments. Including the id makes sure that the call is meant for this version and
            // not merely for the right method.
            EXPECT_TRUE(endsWith(recordBody(server.calls[1]),
                                 xdrId(id) + callTail(c.index, c.className, xdrString("done"))));
            EXPECT_TRUE(posted().empty());
        } else {
            ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, 112145}}));
            EXPECT_NE(textOf(0).find(c.text), std::string::npos) << textOf(0);
        }
    }
}

struct HalfCase {
    const char* name;
    // On the configuration version "Main 1", else the phase version
    // "Analysis 1".
    bool onConfigVersion;
    // The call receives a general reference and narrows it itself, so one table can hold
    // operations of both classes. It must fit onConfigVersion: narrowing to the wrong class would
    // give a nil handle.
    std::function<int(const ORB_object&)> call;
    // A frozen version's remote half: its index, its argument bytes, the
    // reply's result and what the half then returns.
    uint32_t index;
    // These are the argument bytes alone. The target's id and the index are added when the record
    // is compared.
    Bytes arguments;
    Bytes result;
    int answered;
    // A working version's failure result, message and the texts it names.
    int failed;
    int number;
    std::vector<std::string> texts;
};

// The objects that serve as arguments are prepared with their images already in place. No test has
// to script answers for them, and a call count then speaks about the target version alone.
class ClientHalves : public VersionLevels {
protected:
    void SetUp() override {
        VersionLevels::SetUp();
        // The base's set-up runs first because the handles are created within the environment it
        // provides. One argument is frozen and the others are working; in the tests below it is
        // the status of the target that decides what is sent, not that of an argument.
        other = loadedVersion<ConfigVersion>(baseConfigVersionId, "Main 0", Version::frozen);
        phaseVersion =
            loadedVersion<PhaseVersion>(otherPhaseVersionId, "Analysis 0", Version::working);
        systemVersion =
            loadedVersion<SystemVersion>(systemVersionId, "Billing 0", Version::working);
        context = loadedVersion<ConfigVersion>(configVersionId, "Main 9", Version::working);
    }
    void TearDown() override {
        // The handles are members and would otherwise live until the fixture is destroyed, which
        // is after TearDown. Emptying them here drops their references while the base's
        // environment still exists.
        other = ConfigVersion();
        phaseVersion = PhaseVersion();
        systemVersion = SystemVersion();
        context = ConfigVersion();
        VersionLevels::TearDown();
    }

    // The ids 80 and 81 are the same on each call, so a later call sets up the same object again
    // with the status it is given. The returned reference keeps the proxy once the typed handle is
    // gone.
    ORB_object version(bool config, Version::Status status) {
        if (config)
            return ORB_object(
                loadedVersion<ConfigVersion>(makeId("ConfigVersion", 80), "Main 1", status)
                    .proxy());
        return ORB_object(
            loadedVersion<PhaseVersion>(makeId("PhaseVersion", 81), "Analysis 1", status).proxy());
    }

    ConfigVersion other, context;
    PhaseVersion phaseVersion;
    SystemVersion systemVersion;
};

// A working version freezes first: VersionFreezesTest, at the peer.
TEST_F(ClientHalves, AFrozenVersionSendsTheRemoteHalf) {
    // The reply names number 6 while the argument sent is number 20, so an answer cannot be
    // confused with an echo of the argument. The system version pair, 19 and 9, is kept apart in
    // the same way.
    const Bytes aPhaseVersion = xdrId(phaseVersionId) + xdrOpaque(Bytes());
    const Bytes aSystemVersion = xdrId(otherSystemVersionId) + xdrOpaque(Bytes());
    const Bytes toPhaseVersion = xdrId(otherPhaseVersionId);
    const Bytes toSystemVersion = xdrId(systemVersionId);
    // Overloads of one name are separate methods with separate indexes: derive() is 4 and derive
    // of a phase version is 17. On a phase version, copy of another phase version is 8 and returns
    // a number, while copy of a system version is 20 and returns a handle.
    const HalfCase cases[] = {
        {"derive()",
         true,
         [](const ORB_object& o) { return nilIsZero(ConfigVersion(o)->derive()); },
         4,
         {},
         xdrId(baseConfigVersionId) + xdrOpaque(Bytes()),
         1,
         0,
         112138,
         {"Main 1"}},
        {"copy of a configuration version",
         true,
         [&](const ORB_object& o) { return ConfigVersion(o)->copy(other); },
         5,
         xdrId(baseConfigVersionId),
         words({0}),
         0,
         -1,
         112132,
         {"Main 0", "Main 1"}},
        {"freeze of a configuration version",
         true,
         [](const ORB_object& o) { return ConfigVersion(o)->freeze("c"); },
         6,
         xdrString("c"),
         words({0}),
         0,
         -1,
         112145,
         {"Main 1"}},
        {"derive of a phase version",
         true,
         [&](const ORB_object& o) { return nilIsZero(ConfigVersion(o)->derive(phaseVersion)); },
         17,
         toPhaseVersion,
         aPhaseVersion,
         1,
         0,
         112137,
         {"Analysis 0", "Main 1"}},
        {"select of a phase version",
         true,
         [&](const ORB_object& o) {
             // The link status follows the version's id as one word, here 1 for fixed. The system
             // version row below uses dynamicFrozen, which is 2, so a status stuck at one value
             // would fail one of the two.
             return ConfigVersion(o)->select(phaseVersion, LinkObject::fixed);
         },
         18,
         toPhaseVersion + words({1}),
         words({0}),
         0,
         -1,
         112163,
         {"Analysis 0", "Main 1"}},
        {"deselect of a phase version",
         true,
         [&](const ORB_object& o) { return ConfigVersion(o)->deselect(phaseVersion); },
         19,
         toPhaseVersion,
         words({0}),
         0,
         -1,
         112139,
         {"Analysis 0", "Main 1"}},
        {"copy of a phase version",
         false,
         [&](const ORB_object& o) { return PhaseVersion(o)->copy(phaseVersion); },
         8,
         toPhaseVersion,
         words({0}),
         0,
         -1,
         112132,
         {"Analysis 0", "Analysis 1"}},
        {"freeze of a phase version",
         false,
         [](const ORB_object& o) { return PhaseVersion(o)->freeze("c"); },
         9,
         xdrString("c"),
         words({0}),
         0,
         -1,
         112145,
         {"Analysis 1"}},
        {"derive of a system version",
         false,
         [&](const ORB_object& o) {
             // Two ids go out, the system version before the configuration version, in the order
             // of the parameters. Number 9 and number 4 make a swap visible.
             return nilIsZero(PhaseVersion(o)->derive(systemVersion, context));
         },
         19,
         toSystemVersion + xdrId(configVersionId),
         aSystemVersion,
         1,
         0,
         112137,
         {"Billing 0", "Analysis 1"}},
        {"copy of a system version",
         false,
         [&](const ORB_object& o) {
             return nilIsZero(PhaseVersion(o)->copy(systemVersion, context));
         },
         20,
         toSystemVersion + xdrId(configVersionId),
         aSystemVersion,
         1,
         0,
         112132,
         {"Billing 0", "Analysis 1"}},
        {"select of a system version",
         false,
         [&](const ORB_object& o) {
             return PhaseVersion(o)->select(systemVersion, LinkObject::dynamicFrozen);
         },
         21,
         toSystemVersion + words({2}),
         words({0}),
         0,
         -1,
         112163,
         {"Billing 0", "Analysis 1"}},
        {"deselect of a system version",
         false,
         [&](const ORB_object& o) { return PhaseVersion(o)->deselect(systemVersion); },
         22,
         toSystemVersion,
         words({0}),
         0,
         -1,
         112139,
         {"Billing 0", "Analysis 1"}},
    };
    // One server serves the whole table. The recorded calls and the messages are cleared for each
    // row, so the count of one and the empty message list apply to that row alone.
    ScriptedServer server;
    serve(server);
    for (const HalfCase& c : cases) {
        SCOPED_TRACE(c.name);
        const char* interface = c.onConfigVersion ? "ConfigVersion" : "PhaseVersion";
        handler.clear();
        server.calls.clear();
        // Exactly one answer per row: a half that sent nothing would leave it behind for the next
        // row, and one that sent a second request would find the queue empty.
        server.then(answerOk(resultBytes(c.result)));
        // The version is already loaded as frozen, so its status is known and no image request
        // precedes the remote half. That is why a single call is expected, unlike in the freeze
        // test above, which starts without an image.
        const ORB_object frozen = version(c.onConfigVersion, Version::frozen);
        EXPECT_EQ(c.call(frozen), c.answered);
        ASSERT_EQ(server.calls.size(), 1u);
        EXPECT_TRUE(
            endsWith(recordBody(server.calls[0]),
                     xdrId(frozen.proxy()->obid()) + callTail(c.index, interface, c.arguments)));
        EXPECT_TRUE(posted().empty());
    }
}

// Because the version is working, a valid call would have local work to do before the remote half.
// The nil argument has to be noticed ahead of that, so the refusal is the sole effect.
TEST_F(ClientHalves, AWorkingVersionRefusesANilHandleAsTheRemoteHalfWould) {
    struct NilHalf {
        const char* name;
        bool onConfigVersion;
        // The call yields true when it returned its failure value, -1 or a nil handle. The message
        // is checked separately, so a call that fails without a word does not pass.
        std::function<bool(const ORB_object&)> call;
        const char* refused;
    };
    const NilHalf cases[] = {
        {"copy", true,
         [](const ORB_object& o) { return ConfigVersion(o)->copy(ConfigVersion()) == -1; },
         "other"},
        {"derive", true,
         [](const ORB_object& o) { return ConfigVersion(o)->derive(PhaseVersion()).isNil(); },
         "version"},
        {"select", true,
         [](const ORB_object& o) {
             return ConfigVersion(o)->select(PhaseVersion(), LinkObject::fixed) == -1;
         },
         "version"},
        {"deselect", true,
         [](const ORB_object& o) { return ConfigVersion(o)->deselect(PhaseVersion()) == -1; },
         "version"},
        {"copy", false,
         [](const ORB_object& o) { return PhaseVersion(o)->copy(PhaseVersion()) == -1; }, "other"},
        {"derive without a version", false,
         [&](const ORB_object& o) {
             return PhaseVersion(o)->derive(SystemVersion(), context).isNil();
         },
         "version"},
        {"derive without a configuration version", false,
         [&](const ORB_object& o) {
             return PhaseVersion(o)->derive(systemVersion, ConfigVersion()).isNil();
         },
         "configVersion"},
        {"copy without either: the version is named", false,
         [](const ORB_object& o) {
             // With both arguments nil the outcome depends on the order of the checks. One message
             // is expected and it names "version", so the first parameter must be checked first
             // and the second not reported in addition.
             return PhaseVersion(o)->copy(SystemVersion(), ConfigVersion()).isNil();
         },
         "version"},
        {"copy without a configuration version", false,
         [&](const ORB_object& o) {
             return PhaseVersion(o)->copy(systemVersion, ConfigVersion()).isNil();
         },
         "configVersion"},
        {"select", false,
         [](const ORB_object& o) {
             return PhaseVersion(o)->select(SystemVersion(), LinkObject::fixed) == -1;
         },
         "version"},
        {"deselect", false,
         [](const ORB_object& o) { return PhaseVersion(o)->deselect(SystemVersion()) == -1; },
         "version"},
    };
    ScriptedServer server;
    serve(server);
    for (const NilHalf& c : cases) {
        SCOPED_TRACE(std::string(c.name) +
                     (c.onConfigVersion ? " of a configuration version" : " of a phase version"));
        handler.clear();
        EXPECT_TRUE(c.call(version(c.onConfigVersion, Version::working)));
        // The whole list is compared, so exactly one message is allowed, with the number for a nil
        // argument.
        ASSERT_EQ(posted(), (std::vector<Posted>{{ERROR, 120039}}));
        // The search includes the quotation marks around the parameter's name. A bare search for
        // version could also be satisfied by that word elsewhere in the message.
        EXPECT_NE(textOf(0).find(std::string("\"") + c.refused + "\""), std::string::npos)
            << textOf(0);
    }
    // No answers were queued, and the count is taken once after the last row because calls add up
    // over the loop. A single request by one of the rows would show here.
    EXPECT_TRUE(server.calls.empty());
}

TEST_F(ClientHalves, RemoveGoesOutAtOnceWhateverTheStatus) {
    ScriptedServer server;
    serve(server);
    // Three states times two classes make six rounds. Unlike derive, copy or select, remove does
    // not look at the status, so the same bytes are expected each time.
    for (int status : {0, static_cast<int>(Version::working), static_cast<int>(Version::frozen)}) {
        for (bool config : {true, false}) {
            SCOPED_TRACE(std::to_string(status) +
                         (config ? " configuration version" : " phase version"));
            server.calls.clear();
            server.then(answerOk(resultBytes(words({0}))));
            // Status 0: a version whose image is not there, which is not asked for.
            const ORB_object v =
                status == 0 ? ORB_object(makeId(config ? "ConfigVersion" : "PhaseVersion", 82))
                            : version(config, static_cast<Version::Status>(status));
            // The number 82 used for the version without an image differs from 80 and 81, so it
            // cannot pick up a proxy that version() has loaded. The arguments are the handles from
            // the fixture.
            const int got = config ? ConfigVersion(v)->remove(phaseVersion)
                                   : PhaseVersion(v)->remove(systemVersion);
            EXPECT_EQ(got, 0);
            // One call is the point for status 0: had remove asked for the missing image first,
            // there would be two, and the single queued answer would have gone to the image
            // request.
            ASSERT_EQ(server.calls.size(), 1u);
            EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                                 config ? callTail(20, "ConfigVersion", xdrId(otherPhaseVersionId))
                                        : callTail(23, "PhaseVersion", xdrId(systemVersionId))));
        }
    }
    // The messages are not cleared between rounds, so this one check covers all six.
    EXPECT_TRUE(posted().empty());
}

TEST_F(ClientHalves, AVersionWhoseImageCannotBeHadSendsNothingMore) {
    // The image comes with an error: the status it carries is not taken.
    const auto withError = [](const Bytes& image) {
        // The reply carries a complete, readable image of a frozen version and an error beside it.
        // If the status were taken in spite of the error, the remote half would follow, as it does
        // for a frozen version elsewhere in these tests.
        return answerOk(resultBytes(xdrOpaque(image)), {{ERROR, 120013, "no"}});
    };
    struct Failing {
        const char* name;
        bool onConfigVersion;
        // The call takes an id and not a loaded reference, because the missing image of the target
        // is what is being tested. It yields true when the failure value came back.
        std::function<bool(const OBID&)> call;
    };
    const Failing calls[] = {
        {"freeze through a Version handle", true,
         [](const OBID& id) { return on<Version>(id)->freeze("c") == -1; }},
        {"select", true,
         [&](const OBID& id) {
             return on<ConfigVersion>(id)->select(phaseVersion, LinkObject::fixed) == -1;
         }},
        {"derive", true, [](const OBID& id) { return on<ConfigVersion>(id)->derive().isNil(); }},
        {"freeze through a Version handle", false,
         [](const OBID& id) { return on<Version>(id)->freeze("c") == -1; }},
        {"select", false,
         [&](const OBID& id) {
             return on<PhaseVersion>(id)->select(systemVersion, LinkObject::fixed) == -1;
         }},
        {"derive", false,
         [&](const OBID& id) {
             // Both arguments come loaded from the fixture, so the target's image is the one thing
             // this call still has to ask for.
             return on<PhaseVersion>(id)->derive(systemVersion, context).isNil();
         }},
    };
    // Each row needs a version that was not loaded before and a server of its own, hence a new
    // number for both. Starting at 90 keeps clear of the 80s that the fixture and the remove test
    // use.
    uint32_t n = 90;
    for (const Failing& c : calls) {
        const char* className = c.onConfigVersion ? "ConfigVersion" : "PhaseVersion";
        SCOPED_TRACE(std::string(c.name) + " of a " + className);
        handler.clear();
        ScriptedServer server;
        serve(server, 0x00050001 + n);
        server.then(withError(c.onConfigVersion
                                  ? configVersionImage("Main 1", Version::frozen)
                                  : phaseVersionImage("Analysis 1", Version::frozen)));
        const OBID id = makeId(className, n, 0x00050001 + n);
        ++n;
        EXPECT_TRUE(c.call(id));
        // The image request, index 0, stays the only call. Freeze, select and derive all give up
        // at this point, because without a status they cannot choose between local work and the
        // remote half.
        ASSERT_EQ(server.calls.size(), 1u);
        EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(0, className, {})));
        // The server's own error is the one message left. The half does not add another on top of
        // it, and it does not clear it either.
        EXPECT_EQ(numbers(), std::vector<int>{120013});
    }
}

TEST_F(ClientHalves, AnEarlierErrorDoesNotStopAHalf) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(words({0}))));
    // The message is in the handler before the call starts. A half that judged success by asking
    // whether errors are present would stop here, although its own request has not failed.
    handler.add(ERROR, 120013);
    // The version is loaded and frozen, so the freeze goes straight to its remote half and returns
    // the 0 from the reply. The single call and the unchanged message list below show that the old
    // error neither blocked it nor was removed.
    EXPECT_EQ(Version(version(true, Version::frozen))->freeze("c"), 0);
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(numbers(), std::vector<int>{120013});
}

} // namespace
