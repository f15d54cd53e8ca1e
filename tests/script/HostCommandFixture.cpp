// The scratch world of the host-command tests.
#include "HostCommandFixture.h"

#include "foundation/CVList.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/K5_PathName.h"
#include "foundation/Location.h"
#include "foundation/ProcessEnvironment.h"

namespace {

bool isConfigurationVariable(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, so "K5_HOME" counts and
    // "MY_K5_X" does not.
    return name.rfind("K5_", 0) == 0 || name == "KadmoUserEnv";
}

// Copies the names out before anyone acts on them, so callers can unset variables without changing
// the environment under the iterator.
std::vector<std::string> configurationNames() {
    std::vector<std::string> names;
    EnvironIter it;
    for (const char* entry = it.first(); entry != nullptr; entry = it.next()) {
        std::string text(entry);
        std::string name = text.substr(0, text.find('='));
        if (isConfigurationVariable(name)) {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace

void ScratchWorld::setUp() {
    tree_ = std::make_unique<TestTree>();
    for (const std::string& name : configurationNames()) {
        // The value has to be read before the unset on the next line, or there would be nothing to
        // restore.
        saved_.emplace_back(name, lookupProcessEnvironment(name.c_str()));
        unsetProcessEnvironment(name.c_str());
    }
    // Must follow the loop above, which would clear both variables again, and precede load(), so
    // that the store is loaded with the scratch settings in place.
    setProcessEnvironment("K5_HOME", tree_->path().c_str());
    setProcessEnvironment("KadmoUserEnv", userFile().c_str());
    store_ = new K5UBEnvironment;
    previousStore_ = setGlobalEnvironment(store_);
    store_->load();
    CVList<Location> roots(0, -1);
    roots.append(new Location(tree_->path().c_str()));
    setInstallationRoots(roots);
    flushInstallationDirCache();
}

void ScratchWorld::tearDown() {
    setInstallationRoots(CVList<Location>(0, -1));
    flushInstallationDirCache();
    // The previous store goes back before the delete, so the global environment is not left
    // pointing at a freed object.
    setGlobalEnvironment(previousStore_);
    delete store_;
    // Also removes what setUp() or a test added: a K5_HOME that was unset before has no entry in
    // saved_, so the restoring loop alone would leave it behind.
    for (const std::string& name : configurationNames()) {
        unsetProcessEnvironment(name.c_str());
    }
    for (const auto& [name, value] : saved_) {
        setProcessEnvironment(name.c_str(), value.c_str());
    }
    saved_.clear();
    tree_.reset();
}

namespace {

void publishScratchDirectory(Tcl_Interp* interp, const TestTree& tree) {
    Tcl_SetVar(interp, "dir", tree.path().c_str(), TCL_GLOBAL_ONLY);
}

} // namespace

void HostCommandTest::SetUp() {
    // The world comes first so that the base fixture already starts under the scratch
    // configuration; TearDown() undoes the two in reverse.
    world.setUp();
    ObjectModelTest::SetUp();
    publishScratchDirectory(interp, tree());
}

void HostCommandTest::TearDown() {
    ObjectModelTest::TearDown();
    world.tearDown();
}

void HostCaseTest::SetUp() {
    world.setUp();
    ScriptCaseTest::SetUp();
    publishScratchDirectory(interp, world.tree());
}

void HostCaseTest::TearDown() {
    ScriptCaseTest::TearDown();
    world.tearDown();
}

void HostCaseTest::runCase() {
    const ScriptCase& c = GetParam();
    // Error -1 with result "bad x" is checked below; error 210023, or an empty expected result,
    // goes to the base class.
    if (c.error >= 0 || c.result[0] == '\0') {
        ScriptCaseTest::runCase();
        return;
    }
    ASSERT_EQ(eval(c.setup), TCL_OK) << c.setup << "\n -> " << result();
    EXPECT_EQ(eval(c.script), TCL_ERROR) << result();
    EXPECT_EQ(result(), c.result);
    // The failure must be a plain Tcl error, so no error number may have been recorded.
    EXPECT_TRUE(errorNumbers().empty()) << result();
}
