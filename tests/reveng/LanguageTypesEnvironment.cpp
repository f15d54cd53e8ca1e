// The process's language type table maps the language type `int` to the
// standard type `Integer`: the parsers make the table once, at the first
// parse, so the installation that holds the mapping is set up before any
// test runs, in an interpreter kept for the whole process, in which the
// reverse-engineering classes are registered as the program does.
#include "tests/reveng/LanguageTypesEnvironment.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "reveng/RELanguageTypes.h"
#include "reveng/ReverseEngineeringClasses.h"
#include "script/TgTclInterp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Never deleted: the table keeps its command in it.
TgTclInterp* keptInterp = nullptr;

void write(const std::filesystem::path& path, const char* text) {
    std::ofstream(path, std::ios::binary) << text;
}

class LanguageTypesEnvironment : public testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/reveng-installation-XXXXXX";
        const std::filesystem::path home = mkdtemp(pattern);
        std::filesystem::create_directories(home / "etc");
        write(home / "etc" / "stand_types.stand_types", "Integer|1|255|0|0\n");
        write(home / "etc" / "lang_types.lang_types", "Integer|int|()\n");
        installation_ = home;
        globalEnvironment().set(K5_home, home.c_str(), K5_RW);
        globalEnvironment().set(K5_levelpath, "", K5_PW);
        keptInterp = new TgTclInterp;
        RELanguageTypes::table();
        // As at start-up: every model object native code makes is a script
        // object from here on.
        registerReverseEngineeringClasses();
    }
    void TearDown() override { std::filesystem::remove_all(installation_); }

private:
    std::filesystem::path installation_;
};

testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new LanguageTypesEnvironment);

} // namespace

Tcl_Interp* keptInterpreter() {
    return TgTclGlobs::interp;
}
