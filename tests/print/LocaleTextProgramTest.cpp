// A print script written as a Linux editor saves it, in UTF-8, run by the
// program under a UTF-8 locale against the peer: its literal title and
// information box text print as the same characters in the printer
// document and the EPS, the files carry the UTF-8 names the script gave
// them, a name it sends to the repository goes out in Windows-1252, and a
// name Windows-1252 cannot hold is not sent.
#include "tests/print/PrintTestSupport.h"
#include "tests/program/ProgramRun.h"
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/support/PrinterTable.h"
#include "tests/support/OrdersPrintScript.h"

#include <filesystem>

namespace {

// "Grüße «x» é" in UTF-8; Windows-1252 holds these characters as Latin-1
// does.
const std::string utf8Text = "Gr\xC3\xBC\xC3\x9F" "e \xC2\xABx\xC2\xBB \xC3\xA9";
// "Grüße" as a file name.
const std::string utf8Name = "Gr\xC3\xBC\xC3\x9F" "e";

class LocaleTextProgram : public FixtureRepositoryPeer {
protected:
    ProgramResult run(const std::string& script) {
        tree.write("user.txt", "K5_levelpath=;\n");
        ScriptFile file("cd {" + tree.path() + "}\n" + script);
        return ProgramRun({file.path()})
            .environment("LC_ALL", "C.UTF-8")
            .environment("K5_brokerport", std::to_string(peer->udpPort()))
            .environment("KadmoUserEnv", tree / "user.txt")
            .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
            .run();
    }

    TestTree tree;
};

TEST_F(LocaleTextProgram, LiteralTextPrintsAsItsCharactersAndNamesGoOutInWindows1252) {
    start();
    const ProgramResult result = run(std::string(ordersPrintOutScript) + R"(
        set text ")" + utf8Text + R"("
        $po doInfoBox 1
        $po horNumPages 1; $po verNumPages 1; $po landscape 0
        method DiagramPrintOut::printInfoBox {po dev} {
            $dev drawString 20 20 $::text Arial-normal-12-0
        }
        puts [string length $text]
        $printer openFile $text )" + utf8Name + R"(.ps
        $printer print $po
        $printer close
        foreach {format extension} {EPSI eps WMF wmf EMF emf} {
            $printer printEncapsulated $po $text )" + utf8Name + R"(.$extension $format
        }
        puts [catch {[$context currentCorporate] findProject ")" + utf8Name + R"( €"}]
    )");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    ASSERT_GE(result.outLines().size(), 3u) << result.out;
    EXPECT_EQ(result.outLines()[1], "11") << "characters, not bytes";

    // The files have the name's UTF-8 bytes on disk, and no other name.
    for (const char* extension : {".ps", ".eps", ".wmf", ".emf"})
        EXPECT_TRUE(std::filesystem::exists(tree / (utf8Name + extension))) << extension;
    EXPECT_FALSE(std::filesystem::exists(tree / "Gr\xFC\xDF" "e.ps"));

    // The title's Windows-1252 bytes, in a 7-bit comment.
    for (const char* extension : {".ps", ".eps"})
        EXPECT_EQ(documentComment(readWholeFile(tree / (utf8Name + extension)), "%%Title:"),
                  "(Gr\\374\\337e \\253x\\273 \\351)")
            << extension;
    // "Grüße €" was not refused and went out in Windows-1252 ("€" is the
    // byte 0x80).
    EXPECT_EQ(result.outLines()[2], "0");
    bool sent = false;
    for (const auto& call : repositoryCalls())
        sent = sent || call.text("args_hex").find("4772fcdf652080") != std::string::npos;
    EXPECT_TRUE(sent);

    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed: the printed text is not read back";
    for (const char* extension : {".ps", ".eps"}) {
        const GhostscriptRun text = runGhostscript(tree / (utf8Name + extension), "txtwrite", "-o -");
        EXPECT_NE(text.output.find(utf8Text), std::string::npos) << extension << text.output;
    }
}

TEST_F(LocaleTextProgram, TextWindows1252CannotHoldIsRefusedBeforeItIsSent) {
    start();
    const ProgramResult result = run(std::string(ordersPrintOutScript) + R"(
        puts [catch {[$context currentCorporate] findProject "Stock\u4E2D"} message]
        puts [lindex $::errorCode 1 0 1]
        puts $message
    )");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto lines = result.outLines();
    ASSERT_GE(lines.size(), 4u) << result.out;
    EXPECT_EQ(lines[1], "1");
    EXPECT_EQ(lines[2], "210099");
    EXPECT_NE(lines[3].find("Stock\\u4E2D"), std::string::npos) << lines[3];
    for (const auto& call : repositoryCalls())
        EXPECT_EQ(call.text("args_hex").find("53746f636b"), std::string::npos) << "sent";
}

} // namespace
