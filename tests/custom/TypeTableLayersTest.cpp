// The layers of a type table through the repository levels at the peer: the
// installation, the selected modules, then the project, Main 1 and Billing,
// each later layer replacing the keys it names; a download that fails ends
// the load.
#include "tests/custom/CustomizationFixture.h"

#include "custom/StdTypeTable.h"

namespace {

using namespace fixturePaths;

std::string standTypes(const std::string& level) {
    return level + "/customFiles/stand_types/1";
}

class TypeTableLayers : public Customization {
protected:
    // Every layer gives its own high index to the keys from its own on: "a"
    // is the installation's, "b" m1's, "c" m2's, "d" the project's, "e" Main
    // 1's and "f" Billing's; m1's "m" and the project's "p" are named by
    // no other layer.
    void writeLayers() {
        install("etc/stand_types.stand_types", record("abcdef", 1));
        moduleDirectory("m1");
        moduleDirectory("m2");
        install("etc/modules.modules", "m1\nm2\n");
        install("modules/m1/etc/stand_types.stand_types", record("bcdefm", 2));
        install("modules/m2/etc/stand_types.stand_types", record("cdef", 3));
    }
    std::map<std::string, std::string> levelFiles() const {
        return {{standTypes(project), record("defp", 4)},
                {standTypes(configVersion), record("ef", 5)},
                {standTypes(systemVersion), record("f", 6)}};
    }
    static std::string record(const std::string& keys, int high) {
        std::string text;
        for (char key : keys)
            text += std::string(1, key) + "|" + std::to_string(high) + "|" + std::to_string(high) +
                    "|0|0\n";
        return text;
    }
    // The high index of each key of "abcdefmp" as the table loads it, 0 for
    // a missing key.
    static std::vector<int> highs() {
        StdTypeTable table;
        table.load("stand_types", "stand_types");
        std::vector<int> out;
        for (const char* key : {"a", "b", "c", "d", "e", "f", "m", "p"})
            out.push_back(table.infos.find(key) ? table.infos.find(key)->highIndex1 : 0);
        return out;
    }
    static std::string levels(std::initializer_list<std::string> paths) {
        std::map<std::string, int> counted;
        for (const std::string& path : paths)
            counted[path] = 1;
        return testing::PrintToString(counted);
    }
};

TEST_F(TypeTableLayers, EachLevelReplacesTheKeysItNamesAndOnlyTheLevelsReachedAreRead) {
    expectInFreshProcess([this] {
        std::string faults;
        writeLayers();
        startAt(idPath({corporate}), levelFiles());
        ClientContext* context = ClientContext::global();
        struct Case {
            const char* where;
            const char* levelPath;
            std::vector<int> highs;
            std::string downloaded;
        };
        const Case cases[] = {
            {"at the corporate", "/Corp", {1, 2, 3, 3, 3, 3, 2, 0}, levels({})},
            {"at the project", "/Corp/Proj", {1, 2, 3, 4, 4, 4, 2, 4}, levels({project})},
            {"at Billing", billingPath, {1, 2, 3, 4, 5, 6, 2, 4},
             levels({project, configVersion, systemVersion})},
        };
        for (const Case& c : cases) {
            context->setLevelPath(String(c.levelPath));
            const size_t from = requestLog().size();
            handler.clear();
            noteUnless(faults, c.where, testing::PrintToString(highs()),
                       testing::PrintToString(c.highs));
            noteUnless(faults, (std::string(c.where) + ": downloads").c_str(),
                       testing::PrintToString(downloads("stand_types", from)), c.downloaded);
            noteUnless(faults, (std::string(c.where) + ": no message").c_str(), handler.count(), 0);
        }
        return faults;
    });
}

TEST_F(TypeTableLayers, AFailingDownloadEndsTheLoadAndLeavesNoTemporaryFile) {
    expectInFreshProcess([this] {
        std::string faults;
        writeLayers();
        startAt(idPath({corporate}), levelFiles(), {standTypes(configVersion)});
        ClientContext::global()->setLevelPath(String(billingPath));
        const size_t from = requestLog().size();
        const size_t temporaries = temporaryCount();
        handler.clear();
        // Billing is not reached: its "f" stays the project's.
        noteUnless(faults, "the layers before", testing::PrintToString(highs()),
                   testing::PrintToString(std::vector<int>{1, 2, 3, 4, 4, 4, 2, 4}));
        noteUnless(faults, "115022", testing::PrintToString(collected()),
                   testing::PrintToString(std::vector<int>{115022}));
        noteUnless(faults, "Billing not asked for",
                   downloads("stand_types", from).count(systemVersion), 0u);
        noteUnless(faults, "no new temporary file", temporaryCount(), temporaries);
        handler.clear();
        return faults;
    });
}

} // namespace
