// The host's commands in the real program: a script that starts programs,
// fills a text section from a template and writes it, and reads the
// configuration, as scripts run by users do.
#include "tests/program/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HostCommandsProgramTest, AScriptUsesTheCommandsTogether) {
    ScriptFile script(R"(
        puts "system [system {printf %s| a;b $(x) {c d} 'e f'}]"
        flush stdout
        puts "missing [catch {system no-such-program-here} m] $m"
        puts "background [system {sh -c "exit 0" &}]"
        set t [TextSection new]
        $t indent 1
        set name world
        expand_text $t {
            hello ~$name
            sum ~[expr {1 + 2}]
        }
        $t write stdout
        puts "lists [lempty {{}}] [lempty {  }] [logdrives]"
        k5_var set K5_from_script value
        puts "config [k5_var get K5_from_script] [k5_var saveStatus K5_from_script]"
    )");
    ProgramResult result = ProgramRun({script.path()})
                               .environment("KadmoUserEnv", script.directory() + "/user.txt")
                               .run();
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = result.outLines();
    ASSERT_GE(lines.size(), 9u) << result.out;
    // The started program writes into the program's own standard output,
    // before the line that reports it was started.
    EXPECT_EQ(lines[1], "a;b|$(x)|{c|d}|e f|system 0");
    EXPECT_EQ(lines[2], "missing 1 'no-such-program-here' failed:");
    EXPECT_EQ(lines[3], "    No such file or directory");
    EXPECT_EQ(lines[4], "background 0");
    EXPECT_EQ(lines[5], "    hello world");
    EXPECT_EQ(lines[6], "    sum 3");
    EXPECT_EQ(lines[7], "lists 0 1 /");
    EXPECT_EQ(lines[8], "config value 1");
}

} // namespace
