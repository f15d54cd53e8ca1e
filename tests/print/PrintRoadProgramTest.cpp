// The main job run by the program against the peer: the example walks the
// fixture repository down to the class diagram Orders and prints it into an
// EPS file that Ghostscript reads; a failing print over the same path leaves
// the old file as it was.
#include "tests/print/PrintTestSupport.h"
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/script/ProgramRun.h"
#include "tests/support/OrdersPrintScript.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrintRoadProgram : public FixtureRepositoryPeer {
protected:
    // Runs the script in the scratch directory; its standard output.
    ProgramResult run(const std::string& script) {
        tree.write("user.txt", "K5_levelpath=;\n");
        ScriptFile file("cd {" + tree.path() + "}\n" + script);
        ProgramResult result = ProgramRun({file.path()})
                                   .environment("K5_brokerport", std::to_string(peer->udpPort()))
                                   .environment("KadmoUserEnv", tree / "user.txt")
                                   .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
                                   .run();
        return result;
    }
    size_t loads() const {
        size_t n = 0;
        for (const auto& call : repositoryCalls())
            n += call.text("interface") == "Graph" && call.number("op") == 4;
        return n;
    }

    TestTree tree;
};

TEST_F(PrintRoadProgram, TheExamplePrintsOrdersIntoAnEPSFile) {
    start();
    const ProgramResult result = run("source {" ZIDIRID_SOURCE_DIR "/examples/print.tcl}\nputs [$po scale]\n");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string path = tree / "orders.eps";
    ASSERT_TRUE(std::filesystem::exists(path)) << result.out;
    EXPECT_EQ(loads(), 1u);
    const std::string text = contents(path);
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    const std::string header = text.substr(0, text.find("%%EndComments"));
    EXPECT_NE(header.find("%%BoundingBox: (atend)\n"), std::string::npos);
    EXPECT_NE(header.find("%%Pages: (atend)\n"), std::string::npos);
    EXPECT_NE(text.find("%%PageOrientation: Landscape\n"), std::string::npos);
    for (const char* name : {"Stock", "Customer", "Order"})
        EXPECT_NE(text.find(std::string(" (") + name + ") DrawString"), std::string::npos) << name;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex("%%Trailer\n%%BoundingBox: (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)\n"
                                                      "%%Pages: 1\n%%EOF\n$")))
        << text.substr(text.size() - 200);
    const double box[4] = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
    // At scale 1 the preview is the drawing's box, turned with the page:
    // the box's height first.
    EXPECT_EQ(result.outLines().at(result.outLines().size() - 2), "1.000000") << result.out;
    std::smatch p;
    ASSERT_TRUE(std::regex_search(text, p, std::regex("%%BeginPreview: (\\d+) (\\d+) 1 \\d+\n")));
    EXPECT_NEAR(std::stod(p[1]), box[2] - box[0], 1);
    EXPECT_NEAR(std::stod(p[2]), box[3] - box[1], 1);
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "gs is missing";
    const GhostscriptRun gs = runGhostscript(path);
    ASSERT_TRUE(gs.ok) << gs.output;
    ASSERT_TRUE(gs.hasBox) << gs.output;
    // Lines and glyphs reach up to half a point beyond the boxes of their
    // objects, which the rounded box does not take in.
    EXPECT_GE(gs.box[0], box[0] - 1);
    EXPECT_GE(gs.box[1], box[1] - 1);
    EXPECT_LE(gs.box[2], box[2] + 1);
    EXPECT_LE(gs.box[3], box[3] + 1);
}

TEST_F(PrintRoadProgram, AFailingPrintLeavesTheOldFile) {
    // The first loadGraph of Orders answers -1.
    std::string results = R"(["int", -1])";
    for (int i = 0; i < 7; ++i)
        results += R"(, ["refs", []])";
    start(R"("answers": [{"interface": "Graph", "op": 4, "once": true, "results": [)" + results +
          R"(], "messages": [[2, 120013, "refused"]]}])");
    const ProgramResult result = run(std::string(ordersPrintOutScript) + R"(
        proc read_file {} {set f [open orders.eps rb]; set t [read $f]; close $f; return $t}
        puts [catch {$printer printEncapsulated $po Orders orders.eps EPSI}]
        puts [file exists orders.eps]
        puts [catch {$printer printEncapsulated $po Orders orders.eps EPSI}]
        set old [read_file]
        set empty [CADPrintOut new]
        puts [catch {$printer printEncapsulated $empty Orders orders.eps EPSI} message]
        puts [lindex $::errorCode 1 0 1]
        puts [expr {[read_file] eq $old}]
        puts [llength [glob -nocomplain *.tmp]]
    )");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto lines = result.outLines();
    ASSERT_GE(lines.size(), 8u) << result.out;
    EXPECT_EQ(std::vector<std::string>(lines.end() - 8, lines.end() - 1),
              (std::vector<std::string>{"1", "0", "0", "1", "260004", "1", "0"}))
        << result.out << result.err;
    EXPECT_EQ(loads(), 2u);
}

} // namespace
