// The main job as scripts/run runs it: scripts/main-job starts the bundled
// peer, runs examples/print.tcl with the real program and stops the peer;
// every file it prints is read by a program of its own kind.
#include "tests/print/MetafileChecks.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/MainJob.h"
#include "tests/support/OrbPeer.h"
#include "tests/support/TestTree.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct JobRun {
    int status = -1;
    std::string out;
    std::string err;
};

class MainJob : public testing::Test {
protected:
    // Runs scripts/main-job in the scratch directory with the folder "out";
    // `more` holds further environment settings.
    JobRun run(const std::string& more = "") {
        const std::string command = "cd '" + tree.path() + "' && ZIDIRID_PEER_JOURNAL='" + journal + "' " + more +
                                    " K5_HOME='" ZIDIRID_SOURCE_DIR "' timeout 600 '" ZIDIRID_SOURCE_DIR
                                    "/scripts/main-job' '" ZIDIRID_PROGRAM "' out >'" +
                                    (tree / "stdout") + "' 2>'" + (tree / "stderr") + "'";
        const int status = std::system(command.c_str());
        JobRun result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = contents(tree / "stdout");
        result.err = contents(tree / "stderr");
        return result;
    }
    std::vector<OrbPeer::Entry> journalEntries() const {
        std::vector<OrbPeer::Entry> entries;
        std::ifstream in(journal);
        for (std::string line; std::getline(in, line);)
            entries.emplace_back(line);
        return entries;
    }
    size_t callsOf(const std::string& interface, long op) const {
        size_t n = 0;
        for (const auto& e : journalEntries())
            n += e.text("interface") == interface && e.number("op") == op && e.text("event").empty();
        return n;
    }
    // Whether a process still runs whose command line names the journal.
    bool peerLeft() const {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::string line;
            // A process that ends while it is read fails the read.
            try {
                line = contents(entry.path().string() + "/cmdline");
            } catch (const std::exception&) {
                continue;
            }
            if (line.find(journal) != std::string::npos && line.find("orb_peer.py") != std::string::npos)
                return true;
        }
        return false;
    }

    TestTree tree;
    std::string journal = tree / "journal.jsonl";
};

// The attribute of Customer's class definition: the class diagram shows it
// only when the print-out finds the definition through the client context.
const char* const customerAttribute = "id : int";

TEST_F(MainJob, PrintsEveryDiagramInEveryFormAndEachFileReads) {
    const JobRun result = run();
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_FALSE(peerLeft());
    const std::string out = tree / "out";
    const std::vector<std::string> files = mainJob::expectedFiles();
    ASSERT_EQ(mainJob::filesIn(out), files);
    for (const std::string& name : files)
        EXPECT_NE(result.out.find("out/" + name + "\n"), std::string::npos) << name;
    // Each version with its file's type: the two named Payments are two files.
    for (const char* line : {"file version Orders (cad)\n", "file version Payments (cod)\n",
                             "file version Payments (dfd)\n", "file version Flow (ccd)\n"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;

    // One load per diagram and output, beside the walk's look-ups.
    EXPECT_EQ(callsOf("Graph", 4), 32u);
    EXPECT_EQ(callsOf("SystemVersion", 29), 1u);
    EXPECT_GE(callsOf("Corporate", 0), 1u) << "the corporate's image";
    for (const auto& [interface, op] : std::vector<std::pair<std::string, long>>{
             {"Corporate", 14}, {"Project", 7}, {"ConfigVersion", 7}, {"PhaseVersion", 11}})
        EXPECT_EQ(callsOf(interface, op), 1u) << interface << " " << op;

    const bool gs = ghostscriptAvailable();
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string path = out + "/" + name;
        const std::string extension = name.substr(name.rfind('.'));
        if (extension == ".ps" || extension == ".eps") {
            const std::string text = contents(path);
            if (extension == ".eps") {
                EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
                // Placed by the box in its header.
                double box[4];
                EXPECT_TRUE(epsHeaderBox(text, box));
                EXPECT_NE(text.find("%%BeginPreview: "), std::string::npos);
                EXPECT_NE(text.find("%%EndPreview"), std::string::npos);
            } else {
                EXPECT_EQ(text.rfind("%!PS-Adobe-3.0\n", 0), 0u);
            }
            if (gs) {
                const GhostscriptRun run = runGhostscript(path);
                EXPECT_TRUE(run.ok) << run.output;
            }
        } else {
            const metafile_reader::ConverterRun run = metafile_reader::convertToSvg(path, path + ".svg");
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_FALSE(run.svg.empty());
            if (name.rfind("cad_Orders", 0) == 0) {
                for (const char* text : {"Stock", "Customer", "Order", customerAttribute})
                    EXPECT_TRUE(metafile_reader::svgHasText(run.svg, text)) << text;
            }
            // libwmf draws the lifelines, return messages and region
            // separators dash by dash, as the metafile gives them.
            if (name == "etd_Ordering.wmf" || name == "std_OrderStates.wmf") {
                EXPECT_FALSE(std::regex_search(run.svg, std::regex("dasharray: *[0-9]")));
                std::size_t dashes = 0;
                for (auto at = run.svg.find("<polyline"); at != std::string::npos; at = run.svg.find("<polyline", at + 1))
                    ++dashes;
                EXPECT_GE(dashes, 20u);
            }
        }
    }
    // The printer document draws its glyphs as the printer's; the EPS says
    // each text.
    EXPECT_NE(contents(out + "/cad_Orders.ps").find("\n%%Title: Orders\n"), std::string::npos);
    // Turned as the EPS is: viewers show both upright.
    EXPECT_NE(contents(out + "/cad_Orders.ps").find("\n%%PageOrientation: Landscape\n"), std::string::npos);
    for (const char* text : {"Stock", "Customer", "Order", customerAttribute})
        EXPECT_NE(contents(out + "/cad_Orders.eps").find(std::string(" (") + text + ") DrawString"), std::string::npos)
            << text;
    if (gs) {
        std::string drawn;
        for (const PrintedCharacter& c : printedCharacters(out + "/cad_Orders.ps"))
            drawn += c.c;
        EXPECT_NE(drawn.find(customerAttribute), std::string::npos) << drawn;
    }

    // The EPS of Orders: its box in the header, and the preview of that
    // box's size; upright, to be placed in a document.
    const std::string text = contents(out + "/cad_Orders.eps");
    const std::string header = text.substr(0, text.find("%%EndComments"));
    EXPECT_NE(header.find("\n%%Pages: 1\n"), std::string::npos);
    EXPECT_NE(text.find("%%PageOrientation: Portrait\n"), std::string::npos);
    EXPECT_NE(text.find("%%Trailer\n%%EOF\n"), std::string::npos);
    double box[4];
    ASSERT_TRUE(epsHeaderBox(text, box));
    std::smatch p;
    ASSERT_TRUE(std::regex_search(text, p, std::regex("%%BeginPreview: (\\d+) (\\d+) 1 \\d+\n")));
    // The preview shows the box at one pixel per drawing unit (the page
    // shrinks the drawing to fit beside its information box), with a
    // column and row for the right and bottom borders.
    EXPECT_NEAR((std::stod(p[1]) - 1) / (std::stod(p[2]) - 1), (box[2] - box[0]) / (box[3] - box[1]), 0.01);
    EXPECT_GE(std::stod(p[1]) - 1, box[2] - box[0] - 1);
    if (!gs)
        GTEST_SKIP() << "gs is missing";
    const GhostscriptRun run = runGhostscript(out + "/cad_Orders.eps");
    ASSERT_TRUE(run.hasBox) << run.output;
    EXPECT_GE(run.box[0], box[0]);
    EXPECT_GE(run.box[1], box[1]);
    EXPECT_LE(run.box[2], box[2]);
    EXPECT_LE(run.box[3], box[3]);

    // Every page says what it shows in its information box; an EPS placed
    // (cropped to its box) reads it upright, along one line.
    for (const auto& [name, title] : std::vector<std::pair<std::string, std::string>>{
             {"cad_Orders", "Orders (cad)"}, {"ccd_Sales_Flow", "Sales:Flow (ccd)"}, {"ucd_Shop", "Shop (ucd)"}}) {
        for (const char* extension : {".ps", ".eps"}) {
            SCOPED_TRACE(name + extension);
            const std::vector<PrintedCharacter> printed =
                printedCharacters(out + "/" + name + extension, extension == std::string(".eps") ? "-dEPSCrop" : "");
            std::string drawn;
            for (const PrintedCharacter& c : printed)
                drawn += c.c;
            for (const std::string& line : {title, std::string("System Billing")}) {
                const std::size_t at = drawn.find(line);
                ASSERT_NE(at, std::string::npos) << line << "\n" << drawn;
                if (extension != std::string(".eps"))
                    continue;
                for (std::size_t i = at + 1; i < at + line.size(); ++i) {
                    EXPECT_NEAR(printed[i].baseline, printed[at].baseline, 0.01) << line;
                    EXPECT_GT(printed[i].left, printed[i - 1].left) << line;
                }
            }
        }
    }
}

// At the scale asked for, a diagram may take several pages; an EPS holds
// one, so each is one page placed by its box, or its print failed and the
// file printed before stays.
TEST_F(MainJob, UnscaledEveryEpsIsOnePageOrItsPrintFailsAndKeepsTheOldFile) {
    ASSERT_EQ(run().status, 0);
    const std::string out = tree / "out";
    std::map<std::string, std::string> before;
    for (const std::string& name : mainJob::filesIn(out))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".eps")
            before[name] = contents(out + "/" + name);
    ASSERT_EQ(before.size(), 8u);
    const JobRun result = run("K5_ps_auto_scale=0");
    const bool gs = ghostscriptAvailable();
    int failed = 0;
    for (const auto& [name, old] : before) {
        SCOPED_TRACE(name);
        const std::string text = contents(out + "/" + name);
        if (result.out.find("out/" + name + "\n") == std::string::npos) {
            ++failed;
            EXPECT_EQ(text, old);
            continue;
        }
        EXPECT_NE(text.substr(0, text.find("%%EndComments\n")).find("\n%%Pages: 1\n"), std::string::npos);
        EXPECT_EQ(text.find("\n%%Page: 2 "), std::string::npos);
        double box[4];
        ASSERT_TRUE(epsHeaderBox(text, box));
        if (!gs)
            continue;
        const GhostscriptRun ink = runGhostscript(out + "/" + name);
        ASSERT_TRUE(ink.ok && ink.hasBox) << ink.output;
        EXPECT_GE(ink.box[0], box[0]);
        EXPECT_GE(ink.box[1], box[1]);
        EXPECT_LE(ink.box[2], box[2]);
        EXPECT_LE(ink.box[3], box[3]);
    }
    // Some diagrams are larger than a page at scale 1.
    EXPECT_GT(failed, 0);
    EXPECT_EQ(result.status, failed > 0 ? 1 : 0) << result.out << result.err;
    EXPECT_NE(result.err.find("260018"), std::string::npos) << result.err;
}

// As people place the files in an office document: each EPS at its box,
// and the dashed lines of the sequence and state diagrams' metafiles
// dashed.
TEST_F(MainJob, TheOfficeSuitePlacesEachEpsAtItsBoxAndDrawsTheDashes) {
    if (!libreOfficeAvailable())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "Ghostscript is not installed: the converted pages are not read back";
    ASSERT_EQ(run().status, 0);
    const std::string out = tree / "out";
    // A folder each, as a diagram's EPS and metafile convert to the same
    // name.
    const std::string converted = tree.makeDirectory("converted");
    std::vector<std::string> files;
    for (const std::string& name : mainJob::filesIn(out))
        if (name.substr(name.size() - 4) == ".eps" || name == "etd_Ordering.wmf" || name == "std_OrderStates.wmf")
            files.push_back(out + "/" + name);
    ASSERT_EQ(files.size(), 10u);
    for (const char* kind : {".eps", ".wmf"}) {
        std::vector<std::string> ofKind;
        std::copy_if(files.begin(), files.end(), std::back_inserter(ofKind),
                     [&](const std::string& file) { return file.substr(file.size() - 4) == kind; });
        ASSERT_EQ(libreOfficeConvert(ofKind, "pdf", tree.makeDirectory("converted/" + std::string(kind + 1))), 0);
    }
    for (const std::string& file : files) {
        const std::string name = file.substr(out.size() + 1);
        SCOPED_TRACE(name);
        const std::string extension = name.substr(name.size() - 3);
        const std::string pdf = converted + "/" + extension + "/" + name.substr(0, name.size() - 4) + ".pdf";
        if (extension == "wmf") {
            const GrayPage page = grayPage(pdf, converted + "/page.pgm", 150);
            ASSERT_GT(page.width, 0);
            // A lifeline or a region separator, dash by dash.
            EXPECT_GE(mostDarkRunsInAColumn(page), 12);
            continue;
        }
        // Placed at the box's size, or shrunk to the page's margins with
        // the box's proportions; an EPS the suite cannot place leaves the
        // page empty.
        double box[4];
        ASSERT_TRUE(epsHeaderBox(contents(file), box));
        const GhostscriptRun placed = runGhostscript(pdf);
        ASSERT_TRUE(placed.ok && placed.hasBox) << placed.output;
        const double width = placed.box[2] - placed.box[0], height = placed.box[3] - placed.box[1];
        EXPECT_GT(width, 0.8 * (box[2] - box[0]));
        EXPECT_LE(width, box[2] - box[0] + 2);
        EXPECT_NEAR(width / height, (box[2] - box[0]) / (box[3] - box[1]), 0.02);
    }
}

TEST_F(MainJob, ADiagramOrMatrixReadShortFailsTheJobAndLeavesItsOldFilesAsTheyWere) {
    ASSERT_EQ(run().status, 0);
    const std::string out = tree / "out";
    std::map<std::string, std::string> before;
    for (const std::string& name : mainJob::filesIn(out))
        before[name] = contents(out + "/" + name);
    ASSERT_EQ(before.size(), mainJob::expectedFiles().size());
    // Orders' answer counts more nodes than it holds; Stock, the matrix
    // the class box of Stock shows, the same.
    const std::string billing = "Corp/Proj/Main/1/Analysis/Billing";
    struct Case {
        const char* what;
        std::string matching;
    };
    const Case cases[] = {
        {"the diagram", R"({"interface": "Graph", "op": 4, "path": ")" + billing + R"(/Orders", "results_hex": "000000017fffffff"})"},
        {"a class matrix", R"({"interface": "Matrix", "op": 2, "path": ")" + billing + R"(/Stock", "results_hex": "000000017fffffff"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JobRun result = run("ZIDIRID_PEER_SCENARIO='\"matching\": [" + c.matching + "]'");
        EXPECT_EQ(result.status, 1) << result.out << result.err;
        EXPECT_NE(result.err.find("120018"), std::string::npos) << result.err;
        EXPECT_EQ(result.out.find("out/cad_Orders."), std::string::npos) << result.out;
        // The other diagrams print as before.
        EXPECT_NE(result.out.find("out/ccd_Sales_Flow.ps\n"), std::string::npos) << result.out;
        ASSERT_EQ(mainJob::filesIn(out), mainJob::expectedFiles());
        for (const auto& [name, text] : before) {
            if (name.rfind("cad_Orders.", 0) == 0) {
                EXPECT_EQ(contents(out + "/" + name), text) << name;
            }
        }
    }
}

TEST_F(MainJob, WithThePeerGoneTheProgramFailsAndWritesNothing) {
    const JobRun result = run("ZIDIRID_STOP_PEER=1 K5_ORB_TIMEOUT=500");
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.err.find("Error: "), std::string::npos) << result.err;
    EXPECT_TRUE(mainJob::filesIn(tree / "out").empty());
    EXPECT_FALSE(peerLeft());
}

} // namespace
