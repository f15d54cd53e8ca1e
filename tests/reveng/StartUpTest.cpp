// The program's start-up makes the measuring device and its fonts once,
// from the configuration as it stands then, and registers the classes.
#include "tests/program/ProgramRun.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The size of the first class box of a script.
std::string boxSize(const std::string& script) {
    std::smatch found;
    if (!std::regex_search(script, found, std::regex("addNode cad_class 0 0 (\\S+ \\S+) \\]")))
        return "";
    return found[1];
}

struct Sizes {
    int status;
    std::string before, after;
};

// Two saves of a class, the second after the bold font's variable changed.
Sizes measure(const TestTree& tree, const char* boldFont) {
    const std::string first = tree / "first.tcl", second = tree / "second.tcl";
    ScriptFile script("set d [REDiagram new]; $d addClass Shape; $d save " + first +
                      "\nk5_var set K5_font_bold__ude {Courier New-bold-40-0}\n"
                      "set e [REDiagram new]; $e addClass Shape; $e save " +
                      second + "\n");
    ProgramRun run({script.path()});
    // No font file can be found.
    run.environment("FONTCONFIG_FILE", tree.write("fonts.conf", "<fontconfig></fontconfig>\n"));
    if (boldFont)
        run.environment("K5_font_bold__ude", boldFont);
    const ProgramResult result = run.environment("K5_dbms", "oracle").run();
    // Measured with fixed metrics, which is no error of the save.
    EXPECT_EQ(result.err.find("rror"), std::string::npos) << result.err;
    return {result.status, boxSize(readWholeFile(first)), boxSize(readWholeFile(second))};
}

TEST(StartUpTest, TheFontsAreTakenOnceAtStartUp) {
    TestTree tree;
    const Sizes plain = measure(tree, nullptr);
    EXPECT_EQ(plain.status, 0);
    ASSERT_NE(plain.before, "");
    EXPECT_EQ(plain.after, plain.before);
    const Sizes bold = measure(tree, "Courier New-bold-20-0");
    EXPECT_EQ(bold.status, 0);
    ASSERT_NE(bold.before, "");
    EXPECT_NE(bold.before, plain.before);
    EXPECT_EQ(bold.after, bold.before);
}

} // namespace
