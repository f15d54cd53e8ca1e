// The collector in the real program: a script file and the command loop,
// with a collection at every creation, keep what their variables, lists and
// pending words name and lose the rest.
#include "tests/program/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const script = R"(
    GCControl collectInterval 0
    set keep [List new]
    $keep append [GCObject new]
    proc work {n} {
        set l [List new]
        for {set i 0} {$i < $n} {incr i} {$l append <[GCObject new]>}
        $l length
    }
    puts "work [work 50]"
    GCControl collect
    puts "collected [GCControl lastNrOfCollected]"
    puts "kept [llength [info commands [$keep index 0]]]"
    puts "pending [lindex [list <[GCObject new]> [GCControl collect] [GCControl lastNrOfCollected]] 2]"
)";

TEST(GarbageCollectorProgramTest, AScriptFileAndTheLoopKeepWhatTheyName) {
    for (bool loop : {false, true}) {
        ScriptFile file(script);
        ProgramResult result =
            loop ? ProgramRun().input(script).run() : ProgramRun({file.path()}).run();
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::string> lines = result.outLines();
        ASSERT_EQ(lines.size(), 6u) << result.out << result.err;
        EXPECT_EQ(lines[1], "work 50");
        // The procedure's list and the 50 objects it named.
        EXPECT_EQ(lines[2], "collected 51");
        EXPECT_EQ(lines[3], "kept 1");
        EXPECT_EQ(lines[4], "pending 0");
    }
}

} // namespace
