// The print road run by the program against the peer: a failing print over
// an EPS file leaves the old file as it was.
#include "tests/print/PrintTestSupport.h"
#include "tests/program/ProgramRun.h"
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/support/OrdersPrintScript.h"

namespace {

class PrintRoadProgram : public FixtureRepositoryPeer {
protected:
    // Runs the script in the scratch directory; its standard output.
    ProgramResult run(const std::string& script, const std::string& fontConfiguration = "") {
        tree.write("user.txt", "K5_levelpath=;\n");
        ScriptFile file("cd {" + tree.path() + "}\n" + script);
        ProgramRun program({file.path()});
        program.environment("K5_brokerport", std::to_string(peer->udpPort()))
            .environment("KadmoUserEnv", tree / "user.txt")
            .environment("K5_HOME", ZIDIRID_SOURCE_DIR);
        if (!fontConfiguration.empty())
            program.environment("FONTCONFIG_FILE", tree.write("fonts.conf", fontConfiguration));
        return program.run();
    }
    size_t loads() const {
        size_t n = 0;
        for (const auto& call : repositoryCalls())
            n += call.text("interface") == "Graph" && call.number("op") == 4;
        return n;
    }

    TestTree tree;
};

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

// Without a font file to open, the print that would measure its texts with
// stand-in metrics is refused with its message, and that message is the
// whole answer: nothing else is said on the console.
TEST_F(PrintRoadProgram, WithoutAnyFontFileThePrintsMessageIsTheWholeAnswer) {
    start();
    const ProgramResult result = run(std::string(ordersPrintOutScript) + R"(
        puts [catch {$printer printEncapsulated $po Orders orders.wmf WMF} message]
        puts [lindex $::errorCode 1 0 1]
    )",
                                     "<fontconfig></fontconfig>\n");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto lines = result.outLines();
    ASSERT_GE(lines.size(), 3u) << result.out;
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end() - 1), (std::vector<std::string>{"1", "260089"}))
        << result.out << result.err;
    EXPECT_EQ(result.err, "");
}

} // namespace
