// The user's configuration file where cron jobs and shells put it: /dev/null
// (no user settings), a pipe, a FIFO nobody writes, /dev/zero; two programs
// saving into one file at once; and the save and the registry's store in a
// folder that may be written but not listed.
#include "tests/program/ProgramRun.h"
#include "tests/support/ReachableInstallation.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

struct Case {
    const char* name;
    // The user file, under the tree when relative.
    std::string file;
    // Made in the child before the program starts.
    std::function<void(const TestTree&)> prepare;
    // What `k5_var get K5_foo` prints, and whether a warning names the file.
    const char* foo;
    bool refused;
    // Whether the script saves into it: a FIFO nobody reads would hold the
    // save, as it holds any writer.
    bool saved = true;
};

TEST(UserFileProgramTest, SpecialFilesReadToTheirEndWithinTheBound) {
    const Case cases[] = {
        {"/dev/null", "/dev/null", nullptr, "", false},
        {"a pipe", "/dev/fd/9",
         [](const TestTree&) {
             int ends[2];
             if (pipe(ends) != 0)
                 _exit(126);
             const char text[] = "K5_foo = frompipe;\n";
             if (write(ends[1], text, sizeof text - 1) != sizeof text - 1)
                 _exit(126);
             close(ends[1]);
             dup2(ends[0], 9);
         },
         "frompipe", false},
        {"a FIFO with no writer", "fifo", nullptr, "", false, false},
        {"/dev/zero", "/dev/zero", nullptr, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTree tree;
        const std::string file = c.file[0] == '/' ? c.file : tree / c.file;
        if (c.file == "fifo") {
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        }
        const std::string script = tree.write("script.tcl", std::string(R"(
puts "foo [k5_var get K5_foo]"
)") + (c.saved ? R"(k5_var set K5_saved 1
puts "save [catch {k5_var save} message] $message"
)"
                                                                                                 : ""));
        ProgramRun run({script});
        run.environment("KadmoUserEnv", file).environment("HOME", tree.path());
        if (c.prepare)
            run.beforeStart([&] { c.prepare(tree); });
        const ProgramResult result = run.run();
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        const std::vector<std::string> lines = result.outLines();
        if (c.refused) {
            // Read no further than a configuration file can be, named, and
            // not saved over.
            EXPECT_NE((result.out + result.err).find("11046"), std::string::npos) << result.out << result.err;
            EXPECT_NE((result.out + result.err).find(file), std::string::npos) << result.out << result.err;
            EXPECT_NE(result.out.find("save 1"), std::string::npos) << result.out;
            continue;
        }
        EXPECT_NE(result.out.find(std::string("\nfoo ") + c.foo + (c.saved ? "\nsave 0 \n" : "\n")), std::string::npos)
            << result.out;
        // Nothing else said: no warning at the start.
        EXPECT_EQ(lines.size(), c.saved ? 4u : 3u) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

// Each program sets and saves its own variable, again and again, at the same
// time as the other: at the end the file holds both last values.
TEST(UserFileProgramTest, TwoProgramsSavingAtOnceKeepEachOthersVariables) {
    TestTree tree;
    const std::string user = tree / "user.txt";
    for (const char* name : {"a", "b"})
        tree.write(std::string(name) + ".tcl", "cd {" + tree.path() + "}\nclose [open ready-" + name + " w]\n" +
                                                   R"(
# Both start saving together.
while {![file exists ready-a] || ![file exists ready-b]} {
    after 1
}
for {set i 1} {$i <= 50} {incr i} {
    k5_var set K5_)" + name + R"( $i
    k5_var save
}
)");
    const std::string program = ZIDIRID_PROGRAM;
    const ProgramResult result = ProgramRun({"-c", "'" + program + "' '" + (tree / "a.tcl") + "' & '" + program +
                                                       "' '" + (tree / "b.tcl") + "' & wait %1 && wait %2"})
                                     .program("/bin/sh")
                                     .environment("KadmoUserEnv", user)
                                     .environment("HOME", tree.path())
                                     .run();
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string saved = readWholeFile(user);
    EXPECT_NE(saved.find("K5_a=50;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("K5_b=50;"), std::string::npos) << saved;
}

// A folder of mode 0333, as its owner, an ordinary user: the user may make
// and replace its files but not list it. The save and the registry's store
// change their files there as anywhere.
TEST(UserFileProgramTest, AFolderThatCannotBeListedIsSavedInto) {
    struct Case {
        const char* name;
        // The script's change, and what the changed file then holds.
        const char* script;
        const char* file;
        const char* holds;
    } cases[] = {
        {"k5_var save", "k5_var set K5_saved 42; k5_var save", "user.txt", "K5_saved=42;RW"},
        {"the registry", "registry create HKEY_CURRENT_USER New", "zidirid/registry/HKEY_CURRENT_USER",
         "key \"New\""},
    };
    const bool switchUser = geteuid() == 0;
    std::optional<ReachableInstallation> installation;
    if (switchUser)
        installation.emplace();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        namespace fs = std::filesystem;
        TestTree tree{everyonesTemporaryDirectory()};
        const std::string folder = tree.makeDirectory("hidden");
        tree.makeDirectory("hidden/zidirid/registry");
        tree.write("hidden/user.txt", "K5_old=kept\n");
        const std::string script = tree.write("script.tcl", std::string("puts \"done [catch {") + c.script +
                                                                "} message] $message\"\n");
        if (switchUser) {
            for (const auto& entry : fs::recursive_directory_iterator(tree.path()))
                ASSERT_EQ(lchown(entry.path().c_str(), ordinaryUser, ordinaryGroup), 0) << entry.path();
            ASSERT_EQ(lchown(tree.path().c_str(), ordinaryUser, ordinaryGroup), 0);
        }
        for (const char* unlisted : {"hidden", "hidden/zidirid/registry"})
            fs::permissions(tree / unlisted, fs::perms(0333));
        const ProgramResult result =
            ProgramRun({script})
                .program(installation ? installation->program() : ZIDIRID_PROGRAM)
                .environment("K5_HOME", installation ? installation->home() : ZIDIRID_SOURCE_DIR)
                .environment("KadmoUserEnv", tree / "hidden/user.txt")
                .environment("XDG_CONFIG_HOME", tree / "hidden")
                .environment("HOME", tree.path())
                .beforeStart([switchUser] {
                    if (switchUser && !becomeOrdinaryUser())
                        _exit(126);
                })
                .run();
        for (const char* unlisted : {"hidden", "hidden/zidirid/registry"})
            fs::permissions(tree / unlisted, fs::perms(0700));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("done 0 "), std::string::npos) << result.out << result.err;
        EXPECT_NE(readWholeFile(tree / (std::string("hidden/") + c.file)).find(c.holds), std::string::npos);
        EXPECT_NE(readWholeFile(tree / "hidden/user.txt").find("K5_old=kept"), std::string::npos);
    }
}

} // namespace
