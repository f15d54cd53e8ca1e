// The first structure levels: the corporate, projects, configurations,
// phases and their lists. Their images section by section, what their
// references narrow to, the calls whose bytes matter to the client context,
// the value results, the operations that take a base's place, the owner's
// number, and the client halves that stand in for local work until it
// exists.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"
#include "tests/repository/FixtureRepositoryPeer.h"

#include <algorithm>
#include <functional>

#include "repository/Config.h"
#include "repository/ConfigList.h"
#include "repository/ConfigVersion.h"
#include "repository/ConfigVersionList.h"
#include "repository/ControlledObject.h"
#include "repository/Corporate.h"
#include "repository/CorporateGroup.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomLevel.h"
#include "repository/CustomLevelVersion.h"
#include "repository/Item.h"
#include "repository/ModelList.h"
#include "repository/Phase.h"
#include "repository/PhaseList.h"
#include "repository/PhaseVersion.h"
#include "repository/PhaseVersionList.h"
#include "repository/Project.h"
#include "repository/ProjectList.h"
#include "repository/Role.h"
#include "repository/SecurityLevel.h"
#include "repository/SystemList.h"
#include "repository/User.h"
#include "repository/Versionable.h"

namespace {

using namespace diagramImages;

// One call on an object: the bytes it goes out with behind the object's
// identifier, the reply it gets, and no message.
struct SentCase {
    const char* name;
    // A reference to the identifier, not a copy. The tables below use the constants of this file,
    // which outlive every table.
    const OBID& target;
    // The lambda gets a general reference and narrows it itself. So one table can hold calls on
    // several classes, and one lambda can be run on a corporate and on a project alike.
    std::function<void(const ORB_object&)> call;
    uint32_t index;
    // The interface the operation belongs to on the wire, which may be that of a base and not of
    // the object's own class.
    const char* interface;
    // The argument bytes: their length, the record mark, the arguments.
    Bytes arguments;
    // The reply's result bytes: a nil handle unless the result says
    // otherwise.
    Bytes result = nilId;
};

class Levels : public CaseTables {
protected:
    // Each call goes out behind its object's identifier with the bytes its
    // case gives, and none posts a message.
    template <size_t N> void expectSent(const SentCase (&cases)[N]) {
        // One server takes the calls of all the cases, and its answers are consumed in the order
        // they are queued. So each case queues exactly one answer before it makes its call.
        ScriptedServer server;
        serve(server);
        for (const SentCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Forgets the call of the case before, so that index 0 below is the call of this one.
            server.calls.clear();
            server.then(answerOk(resultBytes(c.result)));
            c.call(ORB_object(c.target));
            // Guards the access to the first call. It also ends the whole helper, so the cases
            // after a failing one are not tried.
            ASSERT_EQ(server.calls.size(), 1u);
            // The end of the record is compared: object identifier, operation index, interface
            // name, arguments. What stands before the identifier is left out of the comparison, so
            // a case need not know it.
            EXPECT_TRUE(endsWith(recordBody(server.calls[0]), xdrId(c.target) + words({c.index}) +
                                                                  xdrString(c.interface) +
                                                                  c.arguments));
        }
        // Checked once after the loop, so a message posted by any case fails here without its name
        // in the trace.
        EXPECT_TRUE(posted().empty());
    }
};

// --- Images, spelt out section by section ------------------------------------

// The sections a corporate or a project has before its own: no custom
// files, no level links, the upper level given.
Bytes securityLevelSections(const std::string& text, const OBID& upperLevel = OBID()) {
    // Sections run from the base to the derived class, and the shared controlled part comes first
    // and once. The default upper level is nil, which suits a corporate; projectImage passes the
    // corporate instead.
    return controlledObjectSections(text) + section("CustomLevel", nilId) +
           section("CustomLevelVersion", nilId + nilId) +
           section("SecurityLevel", xdrId(upperLevel));
}

// The sections of a configuration or a phase before its own: no custom
// files, no version list.
Bytes versionableLevelSections(const std::string& text) {
    // The Versionable section takes the place of the CustomLevelVersion and SecurityLevel sections
    // above, because a configuration or a phase is versionable and no security level.
    return controlledObjectSections(text) + section("CustomLevel", nilId) + section("Versionable", nilId);
}

// The sections of a list before its own: no new-child rights, no owner, no
// objects.
Bytes listSections(const std::string& text) {
    return controlledObjectSections(text) + section("ControlledList", words({0}) + nilId + words({0}));
}

// The numbers 1 to 14 are all different, and they stay different within a class, as with the two
// projects and the three phases. A handle read from the wrong place therefore shows as a wrong
// identifier.
const OBID corporateId = makeId("Corporate", 1);
const OBID projectId = makeId("Project", 2);
const OBID configId = makeId("Config", 3);
const OBID phaseId = makeId("Phase", 4);
const OBID projectsId = makeId("ProjectList", 5);
const OBID modelsId = makeId("ModelList", 6);
const OBID configsId = makeId("ConfigList", 7);
const OBID phasesId = makeId("PhaseList", 8);
const OBID otherProjectId = makeId("Project", 9);
const OBID nextPhaseId = makeId("Phase", 10);
const OBID previousPhaseId = makeId("Phase", 11);
const OBID versionsId = makeId("ConfigVersionList", 12);
const OBID phaseVersionsId = makeId("PhaseVersionList", 13);
const OBID systemsId = makeId("SystemList", 14);

// A named constant, because the reload test searches the posted message for this very text. It
// must not occur in the message for any other reason.
const char password[] = "pa55word";

Bytes corporateSection() {
    // The ten strings all differ from one another, so two fields read in the wrong order cannot
    // pass unnoticed. The two list identifiers come last.
    return section("Corporate", xdrString("Corp") + xdrString("dbhost") + xdrString("dbserver") +
                                    xdrString("/srv/db") + xdrString("repository") +
                                    xdrString("reader") + xdrString(password) +
                                    xdrString("vendor") + xdrString("/srv/corp") +
                                    xdrString("4.2") + xdrId(projectsId) + xdrId(modelsId));
}

Bytes corporateImage() {
    return securityLevelSections("Corp") + corporateSection();
}

Bytes projectImage(const std::string& name) {
    // The name goes in twice, as the text of the controlled object and as the project's own name,
    // and is read back from name_. The upper level is the corporate, so the reader can check that
    // too.
    return securityLevelSections(name, corporateId) +
           section("Project", xdrString(name) + xdrId(configsId) + xdrId(phasesId));
}

Bytes phaseListImage(const std::vector<OBID>& phases) {
    // The project comes first, then the number of phases and their identifiers. The test of a list
    // that breaks off builds the same section by hand with a number that is too high.
    return listSections("phases") + section("PhaseList", xdrId(projectId) + ids(phases));
}

// The handle refers to the object of that identifier, through a proxy of
// class P, whose image is not loaded.
template <class P, class H> void expectUnloaded(const H& handle, const OBID& id) {
    // Leaves the helper before the nil handle's proxy is used. It ends just this helper, and the
    // caller goes on with its next check.
    ASSERT_FALSE(handle.isNil());
    EXPECT_EQ(handle.proxy()->obid(), id);
    // Compares the exact class of the proxy. One of a base or of a derived class would fail,
    // although the handle could be used in the same way.
    EXPECT_EQ(handle.proxy()->typeInfo(), typeid(P));
    // An image names other objects by identifier alone. Reading it has to make their proxies
    // without fetching their images, or loading one level would pull in its neighbours.
    EXPECT_EQ(handle.proxy()->state(), ORB_proxy::notLoaded);
}

TEST_F(Levels, EachImageReadsItsSectionsInOrder) {
    // A row gives the class, the image, the state to end in, the message numbers, a step before
    // reading and a check after it. The project without its own section adds a text, the name of
    // the class the message is about.
    const ImageCase cases[] = {
        {"a corporate: the shared sections once, though three bases reach them",
         "Corporate",
         corporateImage(),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             Corporate_proxy* p = as<Corporate_proxy>(proxy);
             // The text and the name are both Corp but come from different sections, the
             // controlled object's and the corporate's own.
             EXPECT_STREQ(p->text.chars(), "Corp");
             EXPECT_STREQ(p->name.chars(), "Corp");
             EXPECT_STREQ(p->databaseHost.chars(), "dbhost");
             EXPECT_STREQ(p->databaseServer.chars(), "dbserver");
             EXPECT_STREQ(p->databaseDirectory.chars(), "/srv/db");
             EXPECT_STREQ(p->databaseName.chars(), "repository");
             EXPECT_STREQ(p->databaseUser.chars(), "reader");
             EXPECT_STREQ(p->databasePassword.chars(), password);
             EXPECT_STREQ(p->databaseVendor.chars(), "vendor");
             EXPECT_STREQ(p->location.chars(), "/srv/corp");
             EXPECT_STREQ(p->productRelease.chars(), "4.2");
             expectUnloaded<ProjectList_proxy>(p->projectList, projectsId);
             expectUnloaded<ModelList_proxy>(p->modelList, modelsId);
         }},
        {"a project ends with the security level's section and its own",
         "Project",
         projectImage("Proj"),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             Project_proxy* p = as<Project_proxy>(proxy);
             EXPECT_STREQ(p->name_.chars(), "Proj");
             // Checked by identifier only, unlike the two lists below, whose class and state are
             // checked as well.
             EXPECT_EQ(p->upperLevel.proxy()->obid(), corporateId);
             expectUnloaded<ConfigList_proxy>(p->configList, configsId);
             expectUnloaded<PhaseList_proxy>(p->phaseList, phasesId);
         }},
        {"a project without its own section",
         "Project",
         securityLevelSections("Proj", corporateId),
         ORB_proxy::notLoaded,
         {120026},
         nothing,
         nothing,
         "Project"},
        {"a configuration",
         "Config",
         versionableLevelSections("Main") +
             section("Config", xdrString("Main") + xdrId(projectId) + xdrId(versionsId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             Config_proxy* p = as<Config_proxy>(proxy);
             EXPECT_STREQ(p->name_.chars(), "Main");
             expectUnloaded<Project_proxy>(p->project, projectId);
             expectUnloaded<ConfigVersionList_proxy>(p->configVersionList, versionsId);
         }},
        {"a phase",
         "Phase",
         versionableLevelSections("Analysis") +
             section("Phase", xdrString("Analysis") + xdrString("analysis") + xdrId(projectId) +
                                  xdrId(phaseVersionsId) + xdrId(systemsId) + xdrId(nextPhaseId) +
                                  xdrId(previousPhaseId)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // Name and type differ in the case of the first letter alone, so exchanging them
             // would still be seen. Next and previous are both phases and are told apart by their
             // numbers, 10 and 11.
             Phase_proxy* p = as<Phase_proxy>(proxy);
             EXPECT_STREQ(p->name.chars(), "Analysis");
             EXPECT_STREQ(p->type.chars(), "analysis");
             expectUnloaded<Project_proxy>(p->project, projectId);
             expectUnloaded<PhaseVersionList_proxy>(p->phaseVersionList, phaseVersionsId);
             expectUnloaded<SystemList_proxy>(p->systemList, systemsId);
             expectUnloaded<Phase_proxy>(p->next, nextPhaseId);
             expectUnloaded<Phase_proxy>(p->previous, previousPhaseId);
         }},
        {"a project list",
         "ProjectList",
         listSections("projects") + section("ProjectList", ids({projectId, otherProjectId})),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             ProjectList_proxy* p = as<ProjectList_proxy>(proxy);
             // The number is asserted before the elements are taken, so a short list stops here
             // and is not indexed past its end.
             ASSERT_EQ(p->projects.count, 2);
             expectUnloaded<Project_proxy>(p->projects.at(0), projectId);
             expectUnloaded<Project_proxy>(p->projects.at(1), otherProjectId);
         }},
        {"a configuration list",
         "ConfigList",
         listSections("configs") + section("ConfigList", xdrId(projectId) + ids({configId})),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             ConfigList_proxy* p = as<ConfigList_proxy>(proxy);
             expectUnloaded<Project_proxy>(p->project, projectId);
             ASSERT_EQ(p->configs.count, 1);
             expectUnloaded<Config_proxy>(p->configs.at(0), configId);
         }},
        {"a phase list",
         "PhaseList",
         phaseListImage({phaseId, nextPhaseId}),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             PhaseList_proxy* p = as<PhaseList_proxy>(proxy);
             expectUnloaded<Project_proxy>(p->project, projectId);
             ASSERT_EQ(p->phases.count, 2);
             expectUnloaded<Phase_proxy>(p->phases.at(1), nextPhaseId);
         }},
    };
    // The eight cases get the numbers 20 to 27, clear of the 1 to 14 that the identifiers of this
    // file use.
    uint32_t counter = 20;
    for (const ImageCase& c : cases)
        expectImage(c, counter++);
}

TEST_F(Levels, ACorporateThatCannotBeLoadedKeepsItsDefaults) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    // Set before the first access, so the load fails at the connection and no answer needs to be
    // scripted.
    imp->refuseConnections = true;
    Corporate corporate(corporateId);
    // The failed load posts a message and returns normally, and the proxy can still be read. The
    // two directories then hold their default of a single dot and the list handle is nil.
    corporate->guardAccess();
    EXPECT_FALSE(posted().empty());
    EXPECT_STREQ(corporate->location.chars(), ".");
    EXPECT_STREQ(corporate->databaseDirectory.chars(), ".");
    EXPECT_TRUE(corporate->projectList.isNil());
}

// A reply to a call on the object that marks it stale.
ScriptedServer::Answer staleReply(const OBID& id, const Bytes& result) {
    // Captures by value, because the answer is built later, when the call arrives and the
    // arguments may be gone. The reply repeats the call's own number, and a record with an empty
    // message list follows it.
    return [=](const Bytes& call) {
        return record(acceptedReply(callId(call), 1, resultBytes(result),
                                    words({1}) + xdrId(id) + words({3}))) +
               record(messageList());
    };
}

// The answers are queued in the order they are used: the full image for the first load, the stale
// mark on the reply to findProject, and for the reload an image that ends before the corporate's
// section.
TEST_F(Levels, AReloadWithoutTheCorporatesSectionKeepsTheEarlierValues) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(xdrOpaque(corporateImage()))));
    server.then(staleReply(corporateId, nilId));
    server.then(answerOk(resultBytes(xdrOpaque(securityLevelSections("Corp")))));
    Corporate corporate(corporateId);
    corporate->guardAccess();
    ASSERT_EQ(corporate.proxy()->state(), ORB_proxy::loaded);
    // The call is made for its side effect. Its reply marks the corporate as stale, the state
    // falls back to notLoaded, and the next guardAccess therefore asks for the image again.
    EXPECT_TRUE(corporate->findProject("P").isNil());
    EXPECT_EQ(corporate.proxy()->state(), ORB_proxy::notLoaded);

    corporate->guardAccess();
    EXPECT_EQ(corporate.proxy()->state(), ORB_proxy::notLoaded);
    // Asserted, so that there is a first message for the lines below to look into.
    ASSERT_EQ(numbers(), std::vector<int>{120026});
    EXPECT_NE(textOf(0).find("Corporate"), std::string::npos) << textOf(0);
    // These values came with the first image. The reload has to leave them as they were and not
    // put the defaults back, which for location would be a dot.
    EXPECT_STREQ(corporate->databaseHost.chars(), "dbhost");
    EXPECT_STREQ(corporate->location.chars(), "/srv/corp");
    EXPECT_EQ(corporate->projectList.proxy()->obid(), projectsId);
    // Load, findProject and reload make three. Reading the fields after the failed reload asked
    // for nothing more.
    EXPECT_EQ(server.calls.size(), 3u);
    // The password the image carried is in no message.
    EXPECT_EQ(textOf(0).find(password), std::string::npos);
}

TEST_F(Levels, APhaseListWhosePhasesBreakOffKeepsTheEarlierOnes) {
    ScriptedServer server;
    serve(server);
    // The section announces three phases and ends after the first, so the failure comes in the
    // middle of the list and not at its start.
    const Bytes broken = listSections("phases") +
                         section("PhaseList", xdrId(projectId) + words({3}) + xdrId(phaseId));
    server.then(answerOk(resultBytes(xdrOpaque(phaseListImage({phaseId, nextPhaseId})))));
    server.then(staleReply(phasesId, nilId));
    server.then(answerOk(resultBytes(xdrOpaque(broken))));
    PhaseList list(phasesId);
    list->guardAccess();
    ASSERT_EQ(list->phases.count, 2);
    // The nil result is what the second answer carries. The call is there to make the list stale,
    // so that the next access reads the broken image.
    EXPECT_TRUE(list->first().isNil());
    list->guardAccess();
    EXPECT_EQ(list.proxy()->state(), ORB_proxy::notLoaded);
    // The count stays 2. Neither the announced 3 nor the single phase that did arrive may reach
    // the list, and both earlier phases keep their places.
    ASSERT_EQ(list->phases.count, 2);
    EXPECT_EQ(list->phases.at(0).proxy()->obid(), phaseId);
    EXPECT_EQ(list->phases.at(1).proxy()->obid(), nextPhaseId);
    EXPECT_EQ(server.calls.size(), 3u);
}

// --- Narrowing -----------------------------------------------------------------

TEST_F(Levels, ACorporateIsEachOfItsLevelsWithOneControlledPart) {
    Corporate corporate(corporateId);
    Corporate_proxy* p = corporate.proxy();
    // All the handles below are narrowed from one reference to one proxy, so any difference
    // between them comes from the class and not from the object.
    const ORB_object reference(p);
    const CustomLevel level(reference);
    const CustomLevelVersion levelVersion(reference);
    const SecurityLevel security(reference);
    const ControlledObject controlled(reference);
    // Needed before the proxies are compared, as the pointers of nil handles would show nothing
    // about the shared part.
    ASSERT_FALSE(level.isNil() || levelVersion.isNil() || security.isNil() || controlled.isNil());
    ControlledObject_proxy* part = controlled.proxy();
    // The three pointers are converted to the controlled object and compared. Equal addresses mean
    // that the levels share one controlled part; a part for each base would give different
    // addresses and separate copies of its fields.
    EXPECT_EQ(static_cast<ControlledObject_proxy*>(level.proxy()), part);
    EXPECT_EQ(static_cast<ControlledObject_proxy*>(levelVersion.proxy()), part);
    EXPECT_EQ(static_cast<ControlledObject_proxy*>(security.proxy()), part);
    EXPECT_TRUE(Versionable(reference).isNil());
    EXPECT_TRUE(Project(reference).isNil());
    // The way back: from the shared part alone the narrowing has to reach the same corporate proxy
    // and not make a second one.
    EXPECT_EQ(Corporate(ORB_object(part)).proxy(), p);
}

TEST_F(Levels, AConfigurationIsACustomizationLevelAndVersionable) {
    Config config(configId);
    const ORB_object reference(config.proxy());
    const CustomLevel level(reference);
    const Versionable versionable(reference);
    ASSERT_FALSE(level.isNil() || versionable.isNil());
    // The two bases meet in one controlled part here as well, so a field set through one handle is
    // seen through the other.
    EXPECT_EQ(static_cast<ControlledObject_proxy*>(level.proxy()),
              static_cast<ControlledObject_proxy*>(versionable.proxy()));
    // A configuration takes part in CustomLevel but not in CustomLevelVersion, which fits the
    // sections its image has above.
    EXPECT_TRUE(CustomLevelVersion(reference).isNil());
    EXPECT_TRUE(Phase(reference).isNil());
}

// --- Calls ---------------------------------------------------------------------

TEST_F(Levels, TheCallsOfTheLevelPathGoOutWithTheseBytes) {
    // The first word is the length, 0x2C = 44: four bytes of record mark and 40 of arguments. The
    // mark is 0x28 = 40 with the top bit set for the last fragment. Then n and t follow, each a
    // length word and a padded word, 16 bytes together. The remaining 24 are the nil identifier
    // each user of this prefix appends.
    const Bytes nt =
        words({0x0000002C, 0x80000028, 0x00000001, 0x6E000000, 0x00000001, 0x74000000});
    const SentCase cases[] = {
        {"findProject", corporateId,
         [](const ORB_object& o) { EXPECT_TRUE(Corporate(o)->findProject("P").isNil()); }, 14,
         "Corporate", words({0x0000000C, 0x80000008, 0x00000001, 0x50000000})},
        {"findConfigVersion: the version number as its text", projectId,
         [](const ORB_object& o) {
             // Main fills its word exactly and needs no padding, so each string takes eight bytes.
             // That makes 16 bytes of arguments, 0x10 in the mark, and 0x14 = 20 with the mark
             // itself. The version number 1 travels as the character 0x31.
             EXPECT_TRUE(Project(o)->findConfigVersion("Main", VersionNumber("1")).isNil());
         },
         7, "Project",
         words({0x00000014, 0x80000010, 0x00000004, 0x4D61696E, 0x00000001, 0x31000000})},
        // A call without a result is answered by an empty result record.
        {"clientSecurityLevel with a nil level",
         corporateId,
         [](const ORB_object& o) { Corporate(o)->clientSecurityLevel(SecurityLevel()); },
         21,
         "Corporate",
         words({0x0000001C, 0x80000018}) + nilId,
         {}},
        {"createPhaseBefore with a nil neighbour", projectId,
         [](const ORB_object& o) {
             // A nil neighbour is passed on to the server as 24 zero bytes. It is not refused
             // here, unlike the nil phase given to moveBefore in the test of nil handles.
             EXPECT_TRUE(Project(o)->createPhaseBefore("n", "t", Phase()).isNil());
         },
         15, "Project", nt + nilId},
        {"createPhaseBehind with a nil neighbour", projectId,
         [](const ORB_object& o) {
             // The arguments are the same as for createPhaseBefore, so the operation index alone,
             // 16 instead of 15, tells the two apart.
             EXPECT_TRUE(Project(o)->createPhaseBehind("n", "t", Phase()).isNil());
         },
         16, "Project", nt + nilId},
        {"findItem without a qualifier", projectId,
         [](const ORB_object& o) { EXPECT_TRUE(Project(o)->findItem("n", "t", Item()).isNil()); },
         17, "Project", nt + nilId},
    };
    expectSent(cases);
}

TEST_F(Levels, FindProjectAnswersTheProjectWithItsImage) {
    ScriptedServer server;
    serve(server);
    // The reply holds the identifier and, behind it, the whole image. That is why the found
    // project is loaded at once.
    server.then(answerOk(resultBytes(xdrId(projectId) + xdrOpaque(projectImage("P")))));
    Corporate corporate(corporateId);
    Project found = corporate->findProject("P");
    ASSERT_FALSE(found.isNil());
    EXPECT_EQ(found.proxy()->obid(), projectId);
    EXPECT_EQ(found.proxy()->state(), ORB_proxy::loaded);
    // The proxy is loaded already, so this sends nothing, and the count below stays at the one
    // findProject call.
    found->guardAccess();
    EXPECT_STREQ(found->name_.chars(), "P");
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(posted().empty());
}

TEST_F(Levels, AQualifierPassedByValueIsTheCallersStill) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(nilId)));
    server.then(answerOk(resultBytes(nilId)));
    Project project(projectId);
    const OBID qualifierId = makeId("Item", 30);
    Item qualifier(qualifierId);
    Item_proxy* p = qualifier.proxy();
    // Taken while the qualifier is the handle in use. A call that released the caller's reference,
    // or kept one of its own, would leave a different count at the end.
    const int32_t before = p->referenceCount();
    EXPECT_TRUE(project->findItem("n", "t", qualifier).isNil());
    // The same handle is passed a second time, which would go wrong if the first call had taken it
    // over.
    EXPECT_TRUE(project->findCreateItem("n", "t", qualifier).isNil());
    EXPECT_EQ(qualifier.proxy(), p);
    EXPECT_EQ(p->referenceCount(), before);
    ASSERT_EQ(server.calls.size(), 2u);
    // The second call is the one compared, with index 18. Its qualifier is a real identifier here,
    // where the byte table above sends findItem a nil one.
    EXPECT_TRUE(
        endsWith(recordBody(server.calls[1]),
                 callTail(18, "Project", xdrString("n") + xdrString("t") + xdrId(qualifierId))));
}

TEST_F(Levels, ANilHandleIsRefusedBeforeAnythingIsSent) {
    // The handles are made before a server is set up, which works because making one from an
    // identifier sends nothing.
    Corporate corporate(corporateId);
    Project project(projectId);
    Phase phase(phaseId);
    // The last column is the name of the refused parameter as the operation declares it, for
    // instance cg or context. Renaming a parameter means changing its row too.
    const NilCase cases[] = {
        {"removeUser", [&] { return corporate->removeUser(User()) == -1; }, "user"},
        {"removeRole", [&] { return corporate->removeRole(Role()) == -1; }, "role"},
        {"removeCorporateGroup",
         [&] { return corporate->removeCorporateGroup(CorporateGroup()) == -1; }, "cg"},
        {"createConfigVersion of a configuration",
         [&] { return project->createConfigVersion(Config()).isNil(); }, "config"},
        {"remove of a configuration version",
         [&] { return project->remove(ConfigVersion()) == -1; }, "configVersion"},
        {"remove of a custom file version",
         [&] { return project->remove(CustomFileVersion()) == -1; }, "version"},
        {"phaseVersions of a configuration",
         [&] { return phase->phaseVersions(Config()).count == 0; }, "config"},
        {"moveBefore", [&] { return phase->moveBefore(Phase()) == -1; }, "other"},
        {"moveBehind", [&] { return phase->moveBehind(Phase()) == -1; }, "other"},
        {"findSystem of an item", [&] { return phase->findSystem(Item(), "system").isNil(); },
         "item"},
        {"createSystem of an item",
         [&] { return phase->createSystem(Item(), "system", 1).isNil(); }, "item"},
        {"selectedVersion", [&] { return phase->selectedVersion(ConfigVersion()).isNil(); },
         "context"},
    };
    // No answer is scripted, and the check after the loop wants no call at all. The refusal
    // therefore has to happen on this side.
    ScriptedServer server;
    serve(server);
    for (const NilCase& c : cases)
        expectRefused(c);
    EXPECT_TRUE(server.calls.empty());
}

TEST_F(Levels, ValueResultsAreTheRepliesOrTheirPresets) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    const OBID factory = makeId("SMFactory", 40);
    server.then(answerOk(resultBytes(xdrId(factory))));
    server.then(answerOk(resultBytes(xdrString("/srv/proj"))));
    server.then(answerOk(resultBytes(xdrString(""))));
    Corporate corporate(corporateId);
    Project project(projectId);
    EXPECT_EQ(corporate->getSMFactoryId(), factory);
    EXPECT_STREQ(project->repositoryDirectory().chars(), "/srv/proj");
    EXPECT_STREQ(project->repositoryDirectory().chars(), ".");
    EXPECT_TRUE(posted().empty());
    // Asserted before the calls are indexed. Each of the three operations made exactly one call,
    // in the order the answers were queued.
    ASSERT_EQ(server.calls.size(), 3u);
    // Both operations have index 22. An index counts within its interface, so the name behind it
    // is what tells getSMFactoryId from repositoryDirectory.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(22, "Corporate", {})));
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), callTail(22, "Project", {})));

    // From here the calls fail, and each gives the preset of its result type: a nil identifier,
    // and a single dot for the directory. A message is posted now, which the earlier successful
    // calls did not do.
    imp->refuseConnections = true;
    EXPECT_TRUE(corporate->getSMFactoryId().isNil());
    EXPECT_STREQ(project->repositoryDirectory().chars(), ".");
    EXPECT_FALSE(posted().empty());
}

// --- Taking a base's place -------------------------------------------------------

TEST_F(Levels, AnOperationDeclaredAgainGoesOutUnderTheLevelsOwnInterface) {
    const OBID versionId = makeId("CustomFileVersion", 50);
    const CustomFileVersion version(versionId);
    // Name and type are the same text in these calls, so the bytes would not reveal an exchange of
    // the two. The rows are about the index and the interface.
    const Bytes k5env = xdrOpaque(record(xdrString("k5env") + xdrString("k5env")));
    const Bytes byVersion = xdrOpaque(record(xdrId(versionId)));
    const auto create = [](const ORB_object& o) {
        // The call is made through a handle of the base. The object's own class still has to
        // decide: the same lambda goes out as 20 of Corporate and as 19 of Project.
        CustomLevelVersion(o)->createCustomFileVersion("k5env", "k5env");
    };
    const auto find = [](const ORB_object& o) {
        // Neither level declares this operation again, so both send it as 4 of CustomLevelVersion.
        CustomLevelVersion(o)->findCustomFileVersion("k5env", "k5env");
    };
    const auto copy = [&](const ORB_object& o) { CustomLevelVersion(o)->copy(version); };
    const auto findFile = [](const ORB_object& o) {
        CustomLevel(o)->findCustomFile("k5env", "k5env");
    };
    // The first three rows are operations the level declares itself, the others are inherited and
    // keep the base's index and interface. Declaring one of those again in a level would change
    // its expected row.
    const SentCase cases[] = {
        {"a corporate's createCustomFileVersion", corporateId, create, 20, "Corporate", k5env},
        {"a project's createCustomFileVersion", projectId, create, 19, "Project", k5env},
        {"a project's remove", projectId,
         [&](const ORB_object& o) { EXPECT_EQ(CustomLevelVersion(o)->remove(version), 0); }, 20,
         "Project", byVersion, words({0})},
        {"a corporate's findCustomFileVersion", corporateId, find, 4, "CustomLevelVersion", k5env},
        {"a project's findCustomFileVersion", projectId, find, 4, "CustomLevelVersion", k5env},
        {"a corporate's copy", corporateId, copy, 13, "CustomLevelVersion", byVersion},
        {"a project's copy", projectId, copy, 13, "CustomLevelVersion", byVersion},
        {"a configuration's findCustomFile", configId, findFile, 2, "CustomLevel", k5env},
        {"a phase's findCustomFile", phaseId, findFile, 2, "CustomLevel", k5env},
    };
    expectSent(cases);
}

TEST_F(Levels, AProjectAsksTheServerForItsOwnerTheOthersAnswerFromTheIdentifier) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(words({77}))));
    // A copy, so the shared constant stays as it is. The identifier is given 5 and the server
    // answers 77, which makes it plain where the result comes from.
    OBID project = projectId;
    project.user2 = 5;
    // Asked through the controlled object's handle, so the project's own version of the operation
    // has to be found from the base.
    EXPECT_EQ(ControlledObject(ORB_object(Project(project).proxy()))->ownerId(), 77);
    ASSERT_EQ(server.calls.size(), 1u);
    // The altered identifier is compared too: the call has to carry the copy with its user2 and
    // not the constant.
    EXPECT_TRUE(
        endsWith(recordBody(server.calls[0]), xdrId(project) + callTail(28, "Project", {})));

    // The loop variable is a copy, so setting user2 does not touch the constants. These classes
    // return that 42 themselves, and the call count after the loop is still 1.
    for (OBID id : {corporateId, projectsId, configId, phaseId}) {
        SCOPED_TRACE(id.className.chars());
        id.user2 = 42;
        EXPECT_EQ(ControlledObject(ORB_object(id))->ownerId(), 42);
    }
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(posted().empty());
}

// --- The fixture repository -------------------------------------------------------

using LevelsAtThePeer = FixtureRepositoryPeer;

TEST_F(LevelsAtThePeer, AFailedFindNamesTheCorporateAndTheSignature) {
    start();
    OBID unknown = fixtureRepository::id("Corp");
    // Changes the corporate's identifier so that the peer has no object for it. The call itself is
    // well formed and the failure comes from the peer.
    unknown.user1 = 0x00090009;
    EXPECT_TRUE(Corporate(unknown)->findProject("Proj").isNil());
    const std::vector<int> got = numbers();
    // Other messages may be posted with this one, so it is searched for by number. Its position is
    // then used to fetch the text, which relies on numbers and textOf counting in the same order.
    const auto named = std::find(got.begin(), got.end(), 120048);
    ASSERT_NE(named, got.end());
    const std::string text = textOf(static_cast<int>(named - got.begin()));
    EXPECT_NE(text.find("Corporate"), std::string::npos) << text;
    EXPECT_NE(text.find("\"findProject(String const & name)\""), std::string::npos) << text;
}

TEST_F(LevelsAtThePeer, TheLevelsAreFoundByNameWithTheirImages) {
    start();
    Corporate corporate(fixtureRepository::id("Corp"));
    const Project project = corporate->findProject("Proj");
    ASSERT_FALSE(project.isNil());
    EXPECT_EQ(project.proxy()->state(), ORB_proxy::loaded);
    EXPECT_STREQ(project->name_.chars(), "Proj");
    // A name that does not exist gives a nil handle, and no message either, as the check further
    // down confirms.
    EXPECT_TRUE(corporate->findProject("Nowhere").isNil());
    const ProjectList projects(fixtureRepository::id("Corp/projects"));
    // The name is read without a guardAccess, because the reply of find brings the image along.
    EXPECT_STREQ(projects->find("Other Project")->name_.chars(), "Other Project");
    EXPECT_STREQ(project->configList->find("Base Line")->name_.chars(), "Base Line");
    const PhaseList phases = project->phaseList;
    const Phase first = phases->first(), last = phases->last();
    ASSERT_FALSE(first.isNil() || last.isNil());
    EXPECT_STREQ(first->name.chars(), "Analysis");
    // The proxies are compared, not just the identifiers. The phase that first names as its next
    // has to be the very object that last returned.
    EXPECT_EQ(first->next.proxy(), last.proxy());
    EXPECT_EQ(last->previous.proxy(), first.proxy());
    // Name and type must both match: Design exists, but not with the type Analysis.
    EXPECT_TRUE(phases->find("Design", "Analysis").isNil());
    EXPECT_EQ(phases->find("Design", "Design").proxy(), last.proxy());
    EXPECT_TRUE(posted().empty());
    // Every level came with the reply that named it: no image was asked for.
    for (const auto& call : repositoryCalls())
        EXPECT_NE(call.number("op"), 0) << call.line();
    // Two findProject calls, one find in the project list and one in the configuration list, then
    // first, last and two finds in the phase list make eight.
    EXPECT_EQ(repositoryCalls().size(), 8u);
    // The two phases name each other.
    first.proxy()->next = Phase();
    // Handles count references, so two phases that hold each other would never be released. Both
    // links are cleared before the handles go.
    last.proxy()->previous = Phase();
}

} // namespace
