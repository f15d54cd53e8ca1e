// The home directory of each process of the customization tests.
#include "tests/custom/CustomizationFixture.h"

#include <cstdlib>

namespace {
// Makes one temporary home directory per process, points HOME at it and removes it at exit.
std::string makeHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zd-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    setenv("HOME", pattern.c_str(), 1);
    unsetenv("HOMEDRIVE");
    unsetenv("HOMEPATH");
    // Static because a function given to atexit cannot capture; constructed before the
    // registration, it is destroyed only after the removal.
    static const std::string removeAtExit = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(removeAtExit, ignored);
    });
    return pattern;
}
const std::string& home = testHome();
} // namespace

const std::string& testHome() {
    static const std::string path = makeHome();
    return path;
}
