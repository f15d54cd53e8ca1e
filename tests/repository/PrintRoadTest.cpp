// The road of a print request through the peer: the corporate from the name
// service, then the levels by name down to the diagram, the names of each
// level read from the images that come behind the references, at the fewest
// requests.
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/repository/FixtureLevelNames.h"

#include "orb/NameServiceRequest.h"
#include "repository/Corporate.h"
#include "repository/Diagram.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/Graph.h"
#include "repository/Matrix.h"
#include "repository/PhaseVersion.h"
#include "repository/Project.h"
#include "repository/SystemVersion.h"

namespace {

using PrintRoad = FixtureRepositoryPeer;

const std::string billing1 = "Corp/Proj/Main/1/Analysis/Billing";

using Requests = std::vector<std::string>;

// The name-service calls and the calls on fixture objects, in order, each as
// "interface op" ("name service" for the first kind).
Requests requestsAtThePeer(const OrbPeer& peer) {
    // The kind is tested first, so a name-service call is listed whether or not it has a target
    // path. A call that is neither of the two kinds is left out and does not upset the exact lists
    // compared below.
    Requests found;
    for (const auto& call : peer.calls()) {
        if (call.number("kind") == 3)
            found.push_back("name service");
        else if (!call.text("target_path").empty())
            found.push_back(call.text("interface") + " " + call.text("op"));
    }
    return found;
}

TEST_F(PrintRoad, FromTheCorporateToTheDiagramAtOneRequestALevel) {
    start();
    String text;
    // The lookup gives the reference as text. ORB_object turns that text into a reference, and the
    // Corporate handle is made from it.
    ASSERT_EQ(nameServiceLookup("Corp", "Corporate", text), 0);
    const Corporate corporate{ORB_object(text)};
    ASSERT_FALSE(corporate.isNil());
    EXPECT_EQ(corporate.proxy()->obid(), fixtureRepository::id("Corp"));

    const Project project = corporate->findProject("Proj");
    ASSERT_FALSE(project.isNil());
    const ConfigVersion configVersion = project->findConfigVersion("Main", "1");
    ASSERT_FALSE(configVersion.isNil());
    const PhaseVersion phaseVersion = configVersion->findPhaseVersion("Analysis", "Analysis");
    ASSERT_FALSE(phaseVersion.isNil());
    const SystemVersion systemVersion = phaseVersion->findSystemVersion("Billing", "system");
    ASSERT_EQ(fixtureRepository::pathsOf(systemVersion), std::vector<std::string>{billing1});
    const FileVersion fileVersion = systemVersion->findFileVersion("Orders", "cad");
    ASSERT_EQ(fixtureRepository::pathsOf(fileVersion),
              std::vector<std::string>{billing1 + "/Orders"});
    // Taken before any field is read, so it holds only the cost of the road itself. Its length
    // later serves to cut that part off the full list.
    const Requests finds = requestsAtThePeer(*peer);

    // Twice: the second reading costs nothing.
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        project->guardAccess();
        EXPECT_STREQ(project->name_.chars(), "Proj");
        phaseVersion->guardAccess();
        systemVersion->guardAccess();
        // The phase and the system are reached through fields of the two versions, so their images
        // are not yet here at the first reading.
        expectMain1AnalysisBilling(configVersion, phaseVersion->phase, systemVersion->system);
        fileVersion->guardAccess();
        EXPECT_EQ(fixtureRepository::pathsOf(fileVersion->file),
                  std::vector<std::string>{billing1 + "/files/Orders"});
    }
    // One reference is tried with three handle types. A handle whose class does not fit the object
    // comes out nil, as Matrix does for this diagram.
    const ORB_object reference(fileVersion.proxy());
    EXPECT_FALSE(Graph(reference).isNil());
    EXPECT_FALSE(Diagram(reference).isNil());
    EXPECT_TRUE(Matrix(reference).isNil());

    // Six requests: the lookup and five finds. No image load stands between them, so each find
    // works on a reference whose own image has not been asked for.
    EXPECT_EQ(finds, (Requests{"name service", "Corporate 14", "Project 7", "ConfigVersion 7",
                               "PhaseVersion 11", "SystemVersion 15"}));
    // Only what an image field reaches costs a request of its own.
    Requests all = requestsAtThePeer(*peer);
    all.erase(all.begin(), all.begin() + static_cast<long>(finds.size()));
    // The five objects found add nothing, as their images came with the replies. The file adds
    // nothing either, since only its path is compared and its fields are not read. A second
    // reading that sent requests would lengthen this list.
    EXPECT_EQ(all, (Requests{"Config 0", "Phase 0", "System 0"}));
    EXPECT_TRUE(posted().empty());
}

TEST_F(PrintRoad, AnUnknownNameFindsNothing) {
    start();
    // Filled beforehand, so the check below shows that a failed lookup empties the text and does
    // not just leave it alone.
    String text = "left";
    EXPECT_EQ(nameServiceLookup("Corp", "Nothing", text), -1);
    EXPECT_STREQ(text.chars(), "");
    EXPECT_TRUE(posted().empty());
}

TEST_F(PrintRoad, TheFileVersionArrivesAsItsOwnClass) {
    start();
    // Made straight from the id, without the road from the corporate, so the count at the end
    // holds the finds alone.
    const SystemVersion systemVersion{ORB_object(fixtureRepository::id(billing1))};
    struct Found {
        const char* name;
        const char* type;
        bool graph;
        bool matrix;
    };
    for (const Found& f : {Found{"Orders", "cad", true, false}, Found{"Stock", "cdm", false, true},
                           Found{"Notes", "txt", false, false}}) {
        SCOPED_TRACE(f.name);
        const FileVersion found = systemVersion->findFileVersion(f.name, f.type);
        ASSERT_EQ(fixtureRepository::pathsOf(found),
                  std::vector<std::string>{billing1 + "/" + f.name});
        const ORB_object reference(found.proxy());
        EXPECT_EQ(Graph(reference).isNil(), !f.graph);
        EXPECT_EQ(Matrix(reference).isNil(), !f.matrix);
        // The handle returned is a plain FileVersion in every case, yet the object behind it is
        // already loaded when the find returns.
        EXPECT_EQ(found.proxy()->state(), ORB_proxy::loaded);
    }
    // Orders exists as "cad", so this shows that name and type must both match. A miss gives a nil
    // handle and posts nothing.
    EXPECT_TRUE(systemVersion->findFileVersion("Orders", "cdm").isNil());
    EXPECT_TRUE(systemVersion->findFileVersion("Invoices", "cad").isNil());
    EXPECT_TRUE(posted().empty());
    // Three finds in the loop and the two misses. A miss is asked of the peer too, and neither the
    // handles made nor the states read cost more.
    EXPECT_EQ(requestsAtThePeer(*peer).size(), 5u);
}

} // namespace
