// A print script written as a Linux editor saves it, in UTF-8, run by the
// program under a UTF-8 locale against the peer: its literal title and
// information box text print as the same characters in the printer
// document, the EPS and both metafiles, the files carry the UTF-8 names the
// script gave them, and a name it sends to the repository goes out in
// Windows-1252.
#include "tests/print/MetafileReader.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/program/ProgramRun.h"
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/support/PrinterTable.h"
#include "tests/support/OrdersPrintScript.h"

#include <algorithm>
#include <filesystem>

using namespace metafile_reader;

namespace {

// "Grüße «x» é" in UTF-8 and in Windows-1252 (which holds these characters
// as Latin-1 does).
const std::string utf8Text = "Gr\xC3\xBC\xC3\x9F" "e \xC2\xABx\xC2\xBB \xC3\xA9";
const std::string windowsText = "Gr\xFC\xDF" "e \xABx\xBB \xE9";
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

std::vector<uint8_t> bytesOf(const std::string& path) {
    const std::string text = readWholeFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST_F(LocaleTextProgram, LiteralTextPrintsAsItsCharactersInEveryForm) {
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
        puts [catch {$system findFileVersion ")" + utf8Name + R"( €" cad}]
    )");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    ASSERT_FALSE(result.outLines().empty()) << result.out;
    EXPECT_EQ(result.outLines()[0], "11") << "characters, not bytes";

    // The files have the name's UTF-8 bytes on disk, and no other name.
    for (const char* extension : {".ps", ".eps", ".wmf", ".emf"})
        EXPECT_TRUE(std::filesystem::exists(tree / (utf8Name + extension))) << extension;
    EXPECT_FALSE(std::filesystem::exists(tree / "Gr\xFC\xDF" "e.ps"));

    for (const char* extension : {".ps", ".eps"}) {
        SCOPED_TRACE(extension);
        const std::string path = tree / (utf8Name + extension);
        EXPECT_EQ(documentComment(readWholeFile(path), "%%Title:"), windowsText);
        if (ghostscriptAvailable()) {
            const GhostscriptRun text = runGhostscript(path, "txtwrite", "-o -");
            EXPECT_NE(text.output.find(utf8Text), std::string::npos) << text.output;
        }
    }
    const Emf emf(bytesOf(tree / (utf8Name + ".emf")));
    std::vector<std::string> emfTexts;
    for (const EmfRecord& r : emf.ofType(EMR_EXTTEXTOUTW))
        emfTexts.push_back(emf.text(r));
    EXPECT_NE(std::find(emfTexts.begin(), emfTexts.end(), windowsText), emfTexts.end());
    const Wmf wmf(bytesOf(tree / (utf8Name + ".wmf")));
    std::vector<std::string> wmfTexts;
    for (const WmfRecord& r : wmf.ofFunction(META_EXTTEXTOUT))
        wmfTexts.push_back(Wmf::text(r));
    EXPECT_NE(std::find(wmfTexts.begin(), wmfTexts.end(), windowsText), wmfTexts.end());

    // "Grüße €" went out in Windows-1252: "€" is the byte 0x80.
    bool sent = false;
    for (const auto& call : repositoryCalls())
        sent = sent || call.text("args_hex").find("477266df652080") != std::string::npos;
    EXPECT_TRUE(sent);
}

TEST_F(LocaleTextProgram, TextWindows1252CannotHoldIsRefusedBeforeItIsSent) {
    start();
    const ProgramResult result = run(std::string(ordersPrintOutScript) + R"(
        puts [catch {$system findFileVersion "Stock\u4E2D" cad} message]
        puts [lindex $::errorCode 1 0 1]
        puts $message
    )");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const auto lines = result.outLines();
    ASSERT_GE(lines.size(), 3u) << result.out;
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "210096");
    EXPECT_NE(lines[2].find("Stock\\u4E2D"), std::string::npos) << lines[2];
    for (const auto& call : repositoryCalls())
        EXPECT_EQ(call.text("args_hex").find("53746f636b3f"), std::string::npos) << "sent as \"Stock?\"";
}

} // namespace
