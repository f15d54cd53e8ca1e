// The program and the installation data it reads, in a temporary directory
// that every user may enter, for tests that run the program as an ordinary
// user.
#pragma once

#include "tests/support/TestTree.h"

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// The ordinary user such a test runs the program as, where it runs as root.
inline constexpr uid_t ordinaryUser = 65534;
inline constexpr gid_t ordinaryGroup = 65534;

// In a child about to run the program: becomes the ordinary user for good.
inline bool becomeOrdinaryUser() {
    return setgroups(0, nullptr) == 0 && setresgid(ordinaryGroup, ordinaryGroup, ordinaryGroup) == 0 &&
           setresuid(ordinaryUser, ordinaryUser, ordinaryUser) == 0;
}

// The build tree of a clone in a private directory is out of that user's
// reach, and so may TMPDIR be.
class ReachableInstallation {
public:
    ReachableInstallation() {
        namespace fs = std::filesystem;
        fs::copy(fs::path(ZIDIRID_SOURCE_DIR) / "etc", top_ / "etc", fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(top_ / "etc"))
            fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
        fs::permissions(top_.path(), fs::perms(0755));
        // A link where the build's program may be run by anyone, else a copy.
        std::error_code linked;
        fs::create_hard_link(ZIDIRID_PROGRAM, program(), linked);
        if (linked || (fs::status(program()).permissions() & fs::perms(0005)) != fs::perms(0005)) {
            fs::remove(program());
            fs::copy_file(ZIDIRID_PROGRAM, program());
            fs::permissions(program(), fs::perms(0755));
        }
    }

    const std::string& home() const { return top_.path(); }
    std::string program() const { return top_ / "zidirid"; }

private:
    TestTree top_{everyonesTemporaryDirectory()};
};
