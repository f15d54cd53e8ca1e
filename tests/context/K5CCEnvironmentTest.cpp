// The customization-dependent configuration: which module roots give a
// layer, the merge order of the layers with the store's access rules, what a
// refresh reads again and what it keeps, and the load before communication.
#include "context/K5CCEnvironment.h"

#include "tests/context/ContextAtThePeer.h"
#include "tests/context/FreshProcess.h"
#include "tests/context/InstallationTree.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/ProcessEnvironment.h"
#include "orb/CommunicationStartup.h"

#include <cstdlib>
#include <optional>

namespace {

using namespace fixturePaths;

// A variable's value in a store, "<none>" when it does not exist.
std::string valueIn(const K5Environment& store, const char* name) {
    // The pointer decides, so an existing variable gives its own text, even an empty one, and a
    // missing variable gives the marker.
    const K5Var* found = store.find(name);
    return found ? found->value.chars() : "<none>";
}

// The installation "first" with its own file, a module root "module" and
// the user file; K5_home names the installation.
class Customization : public ContextAtThePeer {
protected:
    void SetUp() override {
        // The base is set up first here and torn down last, so this fixture's changes lie inside
        // the base's.
        ContextAtThePeer::SetUp();
        installation.tree.write(installation.root("first", "etc/k5env.k5env"),
                                "K5_layer=installation;\nK5_locked=installation;RO\n");
        // root() makes module/etc while the argument is evaluated, so the directory exists before
        // write() runs. Both files set K5_layer, which shows the layer that won; K5_module stands
        // in this file alone.
        installation.tree.write(installation.root("module", "etc/k5env.k5env"),
                                "K5_layer=module;\nK5_module=read;\n");
        userFile = installation.tree / "user.txt";
        // An empty text still leaves the K5_home line in the file.
        writeUserFile("");
        // Through the program's copy of the environment, which the store
        // reads: an interpreter of an earlier test may have made it already.
        if (const char* named = lookupProcessEnvironment("KadmoUserEnv"))
            savedUserFile = named;
        setProcessEnvironment("KadmoUserEnv", userFile.c_str());
        // The test runner names the source tree as the installation.
        if (const char* home = lookupProcessEnvironment("K5_HOME"))
            savedHome = home;
        // K5_HOME, K5_home in the configuration and K5_home in the user file name the same
        // directory, so whichever is consulted gives the same installation.
        setProcessEnvironment("K5_HOME", installation.first().c_str());
        configuration.set(K5_home, installation.first().c_str(), K5_RW);
        // This is the usual state of the tests below: the module root comes before the
        // installation. A part or store built without another useRoots() starts from these two
        // roots.
        installation.useRoots({installation.tree / "module", installation.first()});
    }
    void TearDown() override {
        if (savedUserFile.empty())
            unsetProcessEnvironment("KadmoUserEnv");
        else
            setProcessEnvironment("KadmoUserEnv", savedUserFile.c_str());
        // The optional keeps a K5_HOME that was set to the empty string apart from one that was
        // not set, so each comes back as it was.
        if (savedHome)
            setProcessEnvironment("K5_HOME", savedHome->c_str());
        else
            unsetProcessEnvironment("K5_HOME");
        ContextAtThePeer::TearDown();
    }
    // The K5_home line is written each time, so a test that replaces the user file keeps the
    // installation chosen in SetUp.
    void writeUserFile(const std::string& more) const {
        installation.tree.write("user.txt", "K5_home=" + installation.first() + ";\n" + more);
    }
    // Communication as the program opens it, so that the store reads the
    // repository's layers.
    void open() {
        start();
        int count = 1;
        char program[] = "context_tests";
        // The words follow the form of argv: count is 1 and the null pointer after the last word
        // is not counted.
        char* words[] = {program, nullptr};
        // A failed ASSERT_EQ leaves only open(); the calling test goes on, and its later checks
        // then run without communication.
        ASSERT_EQ(orbOpen(count, words), 0);
    }

    // Destroyed with the fixture, after TearDown, so the old roots and TEMP come back after the
    // two variables restored there.
    InstallationTree installation;
    std::string userFile;
    std::string savedUserFile;
    std::optional<std::string> savedHome;
};

// An empty list of variables in a case means that the part must hold nothing. load() still answers
// 0 then: a root that gives no layer is no failure.
TEST_F(Customization, OnlyRootsOtherThanTheInstallationGiveModuleLayers) {
    // Where the file system tells letter case apart, FIRST is a second directory with a file of
    // its own. Were it taken for a module root, K5_other would be loaded and the part would not be
    // empty.
    const std::string spelledOtherwise = installation.tree / "FIRST";
    installation.tree.write(installation.root("FIRST", "etc/k5env.k5env"), "K5_other=case;\n");
    struct Case {
        const char* what;
        std::vector<std::string> roots;
        std::vector<std::string> variables;
    };
    const Case cases[] = {
        {"the installation alone", {installation.first()}, {}},
        {"a module root before it",
         {installation.tree / "module", installation.first()},
         {"module", "read", "<none>"}},
        {"the installation spelled in other letter case", {spelledOtherwise}, {}},
        {"a root without the file", {installation.second()}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The part remembers the roots that stand at its construction, so they are set before it
        // is built.
        installation.useRoots(c.roots);
        K5ModuleEnvPart part;
        EXPECT_EQ(part.load(), 0);
        if (c.variables.empty()) {
            EXPECT_EQ(part.count(), 0);
        } else {
            // The order is K5_layer, K5_module, K5_other. The last is set only in the file below
            // FIRST, so it must be missing for the module root.
            EXPECT_EQ(valueIn(part, "K5_layer"), c.variables[0]);
            EXPECT_EQ(valueIn(part, "K5_module"), c.variables[1]);
            EXPECT_EQ(valueIn(part, "K5_other"), c.variables[2]);
        }
    }
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

// refresh() answers 1 when it has read and 0 when it has not. What counts is a difference from the
// roots seen last, not a change in a file.
TEST_F(Customization, TheModulePartReadsAgainOnlyForOtherRoots) {
    K5ModuleEnvPart part;
    // The roots are those of its construction.
    EXPECT_EQ(part.refresh(), 0);
    // The 0 above says that the roots are the same, not that their files are loaded: load() was
    // never called, so the part is empty.
    EXPECT_EQ(part.count(), 0);
    // Leaving the module root and coming back makes two changes, so both refreshes read, although
    // the second pair equals the one at construction.
    installation.useRoots({installation.first()});
    EXPECT_EQ(part.refresh(), 1);
    installation.useRoots({installation.tree / "module", installation.first()});
    EXPECT_EQ(part.refresh(), 1);
    EXPECT_EQ(valueIn(part, "K5_layer"), "module");
    // The text on disk changes while the roots stay, so the part answers 0 and keeps the value it
    // read before.
    installation.tree.write("module/etc/k5env.k5env", "K5_layer=changed;\n");
    EXPECT_EQ(part.refresh(), 0);
    EXPECT_EQ(valueIn(part, "K5_layer"), "module");
}

// open() is not called here. The module root from SetUp stands ready with its own K5_layer, yet
// the installation's value remains and the module part stays empty.
TEST_F(Customization, BeforeCommunicationALoadReadsTheBaseAndUserPartsOnly) {
    writeUserFile("K5_user=yes;\n");
    K5CCEnvironment store;
    // The constructor alone makes the store the current one, before anything is loaded.
    EXPECT_EQ(K5CCEnvironment::current, &store);
    EXPECT_EQ(store.load(), 0);
    EXPECT_EQ(valueIn(store, "K5_layer"), "installation");
    EXPECT_EQ(valueIn(store, "K5_user"), "yes");
    EXPECT_EQ(store.modulePart.count(), 0);
}

TEST_F(Customization, TheLayersMergeInOrderAndARefreshReadsWhatChanged) {
    // Communication and the global context belong to the whole process, so the steps run in one of
    // their own. noteUnless() gathers the mismatches in the text that the lambda returns, so one
    // mismatch does not hide the later ones.
    expectInFreshProcess([this] {
        std::string faults;
        open();
        // The global context destroys the store it replaces.
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        ClientContext* context = ClientContext::global();
        // The module roots come after the store, as the module selection
        // sets them.
        installation.useRoots({installation.first()});
        // Built with the installation as the only root, so the module part finds other roots than
        // those of its construction when load() runs.
        K5CCEnvironment store;
        installation.useRoots({installation.tree / "module", installation.first()});
        noteUnless(faults, "load", store.load(), 0);
        noteUnless(faults, "at no level", valueIn(store, "K5_layer"), "module");

        // Each level below wins over the layers above it.
        const std::pair<const char*, const char*> steps[] = {
            {"/Corp", "module"},
            {"/Corp/Proj", "project"},
            {"/Corp/Proj/Main:1", "configuration"},
            {"/Corp/Proj/Main:1/Analysis.Analysis", "phase"},
            {billingPath, "system"},
        };
        for (const auto& [path, layer] : steps) {
            // refresh() works for the position of the global context, so the path is set first. At
            // "/Corp" the value is still "module"; from the project on, each deeper name brings
            // the next layer.
            context->setLevelPath(String(path));
            store.refresh();
            noteUnless(faults, path, valueIn(store, "K5_layer"), layer);
        }
        // Read after the deepest layer has been merged: the values given with RO and PW have
        // stayed.
        noteUnless(faults, "RO of the installation", valueIn(store, "K5_locked"), "installation");
        noteUnless(faults, "PW of the project", valueIn(store, "K5_pinned"), "project");
        noteUnless(faults, "the system's own", valueIn(store, "K5_billing"), "on");

        // Nothing changed: nothing is read or asked.
        installation.tree.write("module/etc/k5env.k5env", "K5_module=changed;\n");
        // An equal log size proves that no request went out. The changed module file must go
        // unnoticed too, because the roots are the same.
        const size_t before = requestLog().size();
        store.refresh();
        noteUnless(faults, "calls of a second refresh", requestLog().size(), before);
        noteUnless(faults, "module file read again", valueIn(store, "K5_module"), "read");

        // The user file wins over every layer.
        writeUserFile("K5_layer=user;\n");
        // The path is still the system's, where K5_layer was "system", so "user" has replaced the
        // deepest layer's value.
        noteUnless(faults, "full load", store.load(), 0);
        noteUnless(faults, "with the user's", valueIn(store, "K5_layer"), "user");
        writeUserFile("");
        // Loads once more to take "user" out again; otherwise it would still cover the value
        // expected after the move.
        store.load();

        // Another project: its part is read, the deeper ones are empty; a
        // variable marked changed stays marked.
        store.set("K5_mark", "x", K5_RW);
        context->setLevelPath(String("/Corp/Other Project"));
        // Taken after setLevelPath(), so the list holds only what refresh() itself sends: a single
        // look-up for the new project.
        const size_t moved = requestLog().size();
        store.refresh();
        noteUnless(faults, "calls of the refresh after the move",
                   testing::PrintToString(requestLogFrom(moved)),
                   testing::PrintToString(
                       std::vector<std::string>{call("Corp/Other Project", "CustomLevelVersion", 4,
                                                     xdrString("k5env") + xdrString("k5env"))}));
        // The new project gives no K5_layer, so the value falls back from "system" to the
        // module's.
        noteUnless(faults, "after the move", valueIn(store, "K5_layer"), "module");
        noteUnless(faults, "parts emptied",
                   store.configPart.count() + store.phasePart.count() + store.systemPart.count(),
                   0u);
        // set() marked the variable as changed; the merge made by refresh() must neither drop it
        // nor clear the mark.
        const K5Var* mark = store.find("K5_mark");
        noteUnless(faults, "still marked", mark != nullptr && mark->changed == 1, true);
        return faults;
    });
}

// Kept outside the watched object, which is already gone when the test asks.
bool previousStoreDestroyed = false;

class WatchedConfiguration : public FixtureConfiguration {
public:
    explicit WatchedConfiguration(const FixtureConfiguration& from) : FixtureConfiguration(from) {}
    ~WatchedConfiguration() override { previousStoreDestroyed = true; }
};

TEST_F(Customization, TheFirstGlobalContextInstallsTheStoreOfItsPosition) {
    expectInFreshProcess([this] {
        std::string faults;
        open();
        // Set before the configuration is copied below, since the copy is what the first global
        // context finds and takes its position from.
        configuration.set("K5_levelpath", billingPath, K5_PW);
        setGlobalEnvironment(new WatchedConfiguration(configuration));
        // Counted before global(), because the first call is the one that restores the position
        // and fills the store.
        const size_t before = requestLog().size();
        ClientContext* context = ClientContext::global();
        noteUnless(faults, "restored depth", context->currentLevel(), 5);
        noteUnless(faults, "old store destroyed", previousStoreDestroyed, true);
        noteUnless(faults, "current store",
                   K5CCEnvironment::current == &globalEnvironment() &&
                       K5CCEnvironment::current != nullptr,
                   true);
        const std::vector<std::string> log = requestLogFrom(before);
        // Each of the four levels must be looked up exactly once: a count of 0 means a layer was
        // left out, a count of 2 that the store was filled twice.
        for (const std::string& level : {project, configVersion, phaseVersion, systemVersion}) {
            const std::string lookUp =
                call(level, "CustomLevelVersion", 4, xdrString("k5env") + xdrString("k5env"));
            noteUnless(faults, level.c_str(), std::count(log.begin(), log.end(), lookUp), 1);
        }
        noteUnless(faults, "the system's layer", valueIn(globalEnvironment(), "K5_layer"),
                   "system");
        // A second call answers the context already made instead of building another.
        noteUnless(faults, "the same context", ClientContext::global() == context, true);
        return faults;
    });
}

} // namespace
