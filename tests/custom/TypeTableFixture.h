// The fixture of the type-table tests: an interpreter with the type-table
// classes, an installation of the test's own whose "K5_home" holds the
// installation layer's files, the peer's fixture repository for the tests
// that reach it, a global client context (at no level unless a test moves
// it), and a messenger that keeps the warnings printed at once.
#pragma once

#include "context/ClientContext.h"
#include "custom/LangTable.h"
#include "custom/TypeTableClasses.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/Messenger.h"
#include "tests/context/ContextAtThePeer.h"
#include "tests/context/InstallationTree.h"
#include "tests/orb/OrbTclFixture.h"

#include <string>
#include <vector>

// Keeps every warning printed while it is current, as "number: text".
class KeptWarnings : public Messenger {
public:
    void printWarning(const Message& message) override {
        printed.push_back({message.severity(), message.number(), message.text().chars()});
    }
    std::vector<Seen> printed;
};

class TypeTableTest : public OrbTclFixture<ContextAtThePeer> {
protected:
    void SetUp() override {
        OrbTclFixture<ContextAtThePeer>::SetUp();
        makeGlobalContextOnce();
        configuration.set(K5_home, installation.first().c_str(), K5_RW);
        registerTypeTableClasses();
    }

    // Writes the installation's file of a table word ("stand_types").
    void install(const std::string& word, const std::string& text) {
        installation.tree.write(installation.root("first", "etc/" + word + "." + word), text);
    }

    // Reads the text into the table as one layer and marks it loaded, so
    // that its lookups answer from that text alone.
    void fill(LangTable& table, const std::string& text) {
        const std::string file = installation.tree.write("layer", text);
        table.loaded = 1;
        table.readFile(PathName(file.c_str()));
    }

    InstallationTree installation;
    KeptWarnings warnings;

private:
    // The global context is made once per process and stays; its first use
    // replaces the process configuration, so it is made over a store of its
    // own, and the test's configuration comes back over it.
    void makeGlobalContextOnce() {
        if (ClientContext::existing())
            return;
        auto* first = new FixtureConfiguration;
        first->set("K5_levelpath", "", K5_PW);
        K5Environment* test = setGlobalEnvironment(first);
        ClientContext::global();
        static K5Environment* const contextStore = setGlobalEnvironment(test);
        (void)contextStore;
        handler.clear();
    }
};
