// The files the program reads for its configuration and installation, with
// what never ends in their place: a FIFO nobody writes, /dev/zero, and a
// file far larger than its kind can be. The program must end, having read
// no more of it than a file of its kind can hold: the FIFO reads as empty,
// the others are refused naming the file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/program/ProgramRun.h"
#include "tests/support/FixtureRepository.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/OrdersPrintScript.h"
#include "tests/support/TestTree.h"

namespace {

struct Reader {
    const char* name;
    // Under the test's tree: the user's file, or one of the installation's.
    const char* file;
};

const Reader readers[] = {
    {"the user configuration file", "user.txt"},
    {"the installed configuration", "home/etc/k5env.k5env"},
    {"a message file", "home/etc/message/message.210"},
    {"the prolog", "home/etc/prolog.ps"},
    {"the printers table", "home/etc/printers"},
};

enum class Endless { fifo, zero, large };

struct Case {
    const Reader* reader;
    Endless stands;
};

std::string caseName(const Case& c) {
    std::string name = c.reader->name;
    name += c.stands == Endless::fifo ? " as a FIFO" : c.stands == Endless::zero ? " as /dev/zero" : " too large";
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Reader& reader : readers)
        for (Endless stands : {Endless::fifo, Endless::zero, Endless::large})
            all.push_back({&reader, stands});
    return all;
}

// An installation of links to the tree's own, with directories of its own
// where a case replaces one of their files.
void linkInstallation(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (name == "etc" || name == "message")
            linkInstallation(entry.path(), to / name);
        else
            std::filesystem::create_symlink(entry.path(), to / name);
    }
}

class EndlessReaders : public ::testing::TestWithParam<Case> {};

TEST_P(EndlessReaders, EndAndNameTheFile) {
    const Case& c = GetParam();
    OrbPeer peer(fixtureRepository::scenario());
    TestTree tree;
    tree.write("user.txt", "K5_levelpath=;\n");
    const std::filesystem::path source = ZIDIRID_SOURCE_DIR;
    linkInstallation(source, tree / "home");

    const std::string file = tree / c.reader->file;
    std::filesystem::remove(file);
    switch (c.stands) {
    case Endless::fifo:
        ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        break;
    case Endless::zero:
        ASSERT_EQ(symlink("/dev/zero", file.c_str()), 0);
        break;
    case Endless::large:
        // Sparse: far larger than any file of the program's, at no cost.
        ASSERT_EQ(truncate(tree.write(c.reader->file, "").c_str(), off_t(3) << 30), 0) << std::strerror(errno);
        break;
    }

    const std::string script = tree.write(
        "script.tcl", std::string(ordersPrintOutScript) + R"(
foreach step [list {$printer printEncapsulated $po Orders )" + (tree / "out.eps") +
                          R"( EPSI} {$printer openFile Orders )" + (tree / "out.ps") +
                          R"(; $printer print $po; $printer close} {k5_var}] {
    catch [subst -nocommands $step] message
    puts stderr "text: $message"
}
)");
    const ProgramResult result = ProgramRun({script})
                                     .environment("K5_brokerport", std::to_string(peer.udpPort()))
                                     .environment("KadmoUserEnv", tree / "user.txt")
                                     .environment("K5_HOME", tree / "home")
                                     .environment("HOME", tree.path())
                                     .environment("XDG_CONFIG_HOME", tree / "xdg")
                                     .environment("TMPDIR", tree.makeDirectory("tmp"))
                                     .beforeStart([] {
                                         // Bounds that end a reader that does not end by
                                         // itself, so that the failure shows as one.
                                         alarm(120);
                                         const struct rlimit size = {rlim_t(256) << 20, rlim_t(256) << 20};
                                         setrlimit(RLIMIT_FSIZE, &size);
                                     })
                                     .run();
    EXPECT_EQ(result.signal, 0) << "ended by a bound: " << result.out << result.err;
    const std::string said = result.out + result.err;
    if (c.stands != Endless::fifo) {
        EXPECT_NE(said.find(file), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EndlessReaders, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return caseName(info.param); });

} // namespace
