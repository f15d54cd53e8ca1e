// The version levels in the peer's fixture repository: the level path
// resolved by name down to the system version, the names the client context
// prints read from the images at one image request per level, the lists'
// finds, and the client halves of a frozen and a working configuration
// version.
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/repository/FixtureLevelNames.h"

#include <functional>

#include "repository/Config.h"
#include "repository/ConfigPhaseLink.h"
#include "repository/ConfigPhaseLinkList.h"
#include "repository/ConfigVersion.h"
#include "repository/ConfigVersionList.h"
#include "repository/Corporate.h"
#include "repository/Phase.h"
#include "repository/PhaseSystemLink.h"
#include "repository/PhaseSystemLinkList.h"
#include "repository/PhaseVersion.h"
#include "repository/PhaseVersionList.h"
#include "repository/Project.h"
#include "repository/System.h"
#include "repository/SystemList.h"
#include "repository/SystemVersion.h"
#include "repository/SystemVersionList.h"
#include "repository/Version.h"

namespace {

using VersionLevelsAtThePeer = FixtureRepositoryPeer;

const std::string main1 = "Corp/Proj/Main/1";
const std::string main2 = "Corp/Proj/Main/2";
// Each path extends the one before, so billing1 is "Corp/Proj/Main/1/Analysis/Billing". The
// definitions must keep this order, because these strings are initialised from top to bottom.
const std::string analysis1 = main1 + "/Analysis";
const std::string billing1 = analysis1 + "/Billing";

template <class H> H at(const std::string& path) {
    // The handle is made from the identifier alone, and nothing here checks that H suits the
    // object. The same path can thus be opened as a Version in one test and as a ConfigVersion in
    // another. Making a handle asks for no image.
    return H(ORB_object(fixtureRepository::id(path)));
}

using Paths = std::vector<std::string>;

// The interfaces of the image requests among the calls, in order.
Paths imageRequests(const std::vector<OrbPeer::Entry>& calls) {
    Paths found;
    // Operation 0 is the image request. Other operations are passed over, so an empty result means
    // no image was asked for, not that no call was made.
    for (const auto& call : calls)
        if (call.number("op") == 0)
            found.push_back(call.text("interface"));
    return found;
}

TEST_F(VersionLevelsAtThePeer, TheLevelPathResolvesByNameDownToTheSystemVersion) {
    start();
    // Each lookup below starts from the handle the previous one returned, so a failure at one
    // level must end the test before the next arrow is followed.
    const Project project = at<Corporate>("Corp")->findProject("Proj");
    ASSERT_FALSE(project.isNil());
    const ConfigVersion configVersion = project->findConfigVersion("Main", "1");
    // pathsOf gives a list, and comparing it with a list of one path checks the identity of the
    // version found as well as that it is not nil.
    ASSERT_EQ(fixtureRepository::pathsOf(configVersion), Paths{main1});
    const PhaseVersion phaseVersion = configVersion->findPhaseVersion("Analysis", "Analysis");
    ASSERT_EQ(fixtureRepository::pathsOf(phaseVersion), Paths{analysis1});
    const SystemVersion systemVersion = phaseVersion->findSystemVersion("Billing", "system");
    ASSERT_EQ(fixtureRepository::pathsOf(systemVersion), Paths{billing1});
    // The versions are loaded although the last line of the test finds no image request: their
    // state came with the answers to the find calls.
    for (ORB_proxy* level : {static_cast<ORB_proxy*>(configVersion.proxy()),
                             static_cast<ORB_proxy*>(phaseVersion.proxy()),
                             static_cast<ORB_proxy*>(systemVersion.proxy())})
        EXPECT_EQ(level->state(), ORB_proxy::loaded);
    // A level that does not exist: nil, and no message.
    EXPECT_TRUE(configVersion->findPhaseVersion("Analysis", "Design").isNil());
    // The name exists but under the type "system", so a match needs both name and type.
    EXPECT_TRUE(phaseVersion->findSystemVersion("Billing", "cad").isNil());
    // Billing has a version in Main 1 but not in Main 2. The search must stay within the phase
    // version it was called on.
    EXPECT_TRUE(
        at<PhaseVersion>(main2 + "/Analysis")->findSystemVersion("Billing", "system").isNil());
    EXPECT_TRUE(posted().empty());
    EXPECT_TRUE(imageRequests(repositoryCalls()).empty());
}

TEST_F(VersionLevelsAtThePeer, TheLevelNamesComeFromTheImagesAtOneRequestALevel) {
    start();
    const ConfigVersion configVersion = at<Project>("Corp/Proj")->findConfigVersion("Main", "1");
    ASSERT_FALSE(configVersion.isNil());
    const PhaseVersion phaseVersion = configVersion->findPhaseVersion("Analysis", "Analysis");
    ASSERT_FALSE(phaseVersion.isNil());
    // The link is fetched through the phase version's link list, because the system name is later
    // read through link->system.
    const PhaseSystemLink link = phaseVersion->systemVersionLinkList->find("Billing", "system");
    ASSERT_FALSE(link.isNil());
    // The lookups above have made calls of their own. Counting them first lets the checks below
    // look only at what the two readings add.
    const size_t before = repositoryCalls().size();
    // Twice: the second reading costs nothing.
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        // link->system is read as a plain field, so the link is guarded before the access. This
        // adds no request of its own, as the count below shows.
        link->guardAccess();
        expectMain1AnalysisBilling(configVersion, phaseVersion->phase, link->system);
    }
    const std::vector<OrbPeer::Entry> all = repositoryCalls();
    // Only the calls after the first "before" entries are taken. The cast is there because
    // iterator arithmetic uses a signed offset.
    EXPECT_EQ(imageRequests({all.begin() + static_cast<long>(before), all.end()}),
              (Paths{"Config", "Phase", "System"}));
    // Three more calls in all: one image for each level during the first reading, none during the
    // second, and no other operation in between.
    EXPECT_EQ(all.size(), before + 3);
    EXPECT_TRUE(posted().empty());
}

TEST_F(VersionLevelsAtThePeer, TheListsFindTheirMembers) {
    start();
    // Shared by the two rows that search by configuration and number. Their lambdas capture it by
    // reference, which holds because they run inside this test.
    const Config main = at<Config>("Corp/Proj/Main");
    struct Find {
        const char* name;
        std::function<Paths()> call;
        std::string found;
    };
    // The version lists of a phase and of a system belong to the project, not to one
    // configuration, so a number alone would not pick a single entry. find(main, "2") on the
    // Analysis versions gives "Corp/Proj/Main/2/Analysis".
    const Find finds[] = {
        {"a configuration version by number",
         [] {
             return fixtureRepository::pathsOf(
                 at<ConfigVersionList>("Corp/Proj/Main/versions")->find("2"));
         },
         main2},
        {"a phase version by configuration and number",
         [&] {
             return fixtureRepository::pathsOf(
                 at<PhaseVersionList>("Corp/Proj/Analysis/versions")->find(main, "2"));
         },
         main2 + "/Analysis"},
        {"a system by name and type",
         [] {
             return fixtureRepository::pathsOf(
                 at<SystemList>("Corp/Proj/Analysis/systems")->find("Billing", "system"));
         },
         "Corp/Proj/Billing"},
        {"a system version by configuration and number",
         [&] {
             return fixtureRepository::pathsOf(
                 at<SystemVersionList>("Corp/Proj/Billing/versions")->find(main, "1"));
         },
         billing1},
        {"a configuration-phase link by phase name and type",
         [] {
             return fixtureRepository::pathsOf(
                 at<ConfigPhaseLinkList>(main2 + "/links")->find("Analysis", "Analysis"));
         },
         main2 + "/links/Analysis"},
        {"a phase-system link by system version",
         [] {
             // The key is a handle instead of a name, made from billing1. The result is the link,
             // whose path differs from that of the system version it leads to.
             return fixtureRepository::pathsOf(
                 at<PhaseSystemLinkList>(analysis1 + "/links")->find(at<SystemVersion>(billing1)));
         },
         analysis1 + "/links/Billing"},
    };
    for (const Find& f : finds) {
        SCOPED_TRACE(f.name);
        // The expected list holds exactly one path, so a nil result or another object fails the
        // row.
        EXPECT_EQ(f.call(), Paths{f.found});
    }
    EXPECT_TRUE(posted().empty());
    EXPECT_TRUE(imageRequests(repositoryCalls()).empty());
}

TEST_F(VersionLevelsAtThePeer, FreezingAFrozenVersionGoesOutAWorkingOneFreezesFirst) {
    // Operation 6 of ConfigVersion is the freeze call, answered here with the int 0 that both
    // calls below return.
    start(R"("answers": [{"interface": "ConfigVersion", "op": 6, "results": [["int", 0]]}])");
    // The handle is a plain Version, yet the call goes out under ConfigVersion, so the operation
    // is chosen by the object's real class.
    EXPECT_EQ(at<Version>(main1)->freeze("release"), 0);
    // Main 2's phase versions have no current context: nothing to freeze.
    EXPECT_EQ(at<Version>(main2)->freeze("release"), 0);
    EXPECT_TRUE(numbers().empty());
    const std::vector<OrbPeer::Entry> calls = repositoryCalls();
    // Guards the indexes 0 to 2 used below and makes sure the last call is a separate one from
    // them.
    ASSERT_GT(calls.size(), 3u);
    // For the working version only the first and the last call are fixed: its image, then the
    // freeze itself. What lies between is left open.
    EXPECT_EQ(calls.back().text("target_path"), main2);
    EXPECT_EQ(calls.back().number("op"), 6);
    // The image of Main 1 is read first, since its status decides which way freeze goes. With the
    // version already frozen, the freeze call follows at once.
    EXPECT_EQ(calls[0].number("op"), 0);
    EXPECT_EQ(calls[1].text("interface"), "ConfigVersion");
    EXPECT_EQ(calls[1].number("op"), 6);
    // The first four bytes are the length 7, then come seven letters and one zero byte that fills
    // up to a multiple of four, 12 bytes in all.
    EXPECT_EQ(calls[1].text("target_path"), main1);
    // "release" as an XDR string.
    EXPECT_EQ(calls[1].text("args_hex"), "0000000772656c6561736500");
    EXPECT_EQ(calls[2].text("target_path"), main2);
    EXPECT_EQ(calls[2].number("op"), 0);
}

TEST_F(VersionLevelsAtThePeer, AVersionWhoseImageComesWithAnErrorIsLeftAlone) {
    // The image of Main 1 now arrives with message 120013, so no call that depends on its state
    // can go on.
    start(fixtureRepository::faults(
        {fixtureRepository::fault(main1, "message", R"("number": 120013, "text": "busy")")}));
    const ConfigVersion version = at<ConfigVersion>(main1);
    // The Version handle is built on the proxy that version already holds, so all three calls work
    // on the same cached object.
    EXPECT_EQ(Version(ORB_object(version.proxy()))->freeze("release"), -1);
    EXPECT_EQ(version->select(at<PhaseVersion>(analysis1), LinkObject::fixed), -1);
    // derive returns a handle, so its failure is nil where the two calls above give -1.
    EXPECT_TRUE(version->derive().isNil());
    // Three requests for three calls: an image that came with an error does not count as loaded,
    // and each call asks for it again.
    EXPECT_EQ(imageRequests(repositoryCalls()),
              (Paths{"ConfigVersion", "ConfigVersion", "ConfigVersion"}));
    // The total equals the number of image requests, so no freeze, select or derive operation
    // reached the peer.
    EXPECT_EQ(repositoryCalls().size(), 3u);
    // Each call reports the error once, and a failed call adds no second message of its own.
    EXPECT_EQ(numbers(), (std::vector<int>{120013, 120013, 120013}));
}

} // namespace
