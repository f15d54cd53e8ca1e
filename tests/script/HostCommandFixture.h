// The world of the host-command tests: a fresh interpreter wrapper, a
// scratch directory that is also the only installation root, and a
// configuration of its own (the user file lies in the scratch directory, no
// "K5_" variable of the test's environment leaks in, and a configuration
// store loaded for the test alone). The Tcl variable "dir" names the
// scratch directory. Everything is put back afterwards.
#pragma once

#include "ObjectModelFixture.h"
#include "tests/support/TestTree.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class K5Environment;

class ScratchWorld {
public:
    void setUp();
    void tearDown();

    std::string userFile() const { return tree_->path() + "/KadmoUserEnv.txt"; }
    const TestTree& tree() const { return *tree_; }

private:
    std::unique_ptr<TestTree> tree_;
    std::vector<std::pair<std::string, std::string>> saved_;
    K5Environment* store_ = nullptr;
    K5Environment* previousStore_ = nullptr;
};

class HostCommandTest : public ObjectModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    const TestTree& tree() const { return world.tree(); }

    ScratchWorld world;
};

// Table cases (ScriptCase) run in the scratch world. A case of a plain Tcl
// error (error -1) with a result text must fail with exactly that text.
class HostCaseTest : public ScriptCaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void runCase();

    ScratchWorld world;
};
