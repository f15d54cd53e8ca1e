// The EPS print of the printer: one call makes the preview, the header and
// the pages; the file is replaced only when everything succeeded, and a
// target that cannot be written or a write that fails reports the path.
#include "print/MsPrinter.h"
#include "print/PrintOut.h"

#include "graphics/PrintDevice.h"
#include "tests/print/PictureFixture.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class PicturePrintOut : public PrintOut {
public:
    // The fixture member is built before this body runs, although it is declared further down, so
    // the picture handed over here already exists.
    PicturePrintOut() { setPicture(&fixture.picture); }
    // Returns 0 after a layout and -1 after posting 260004. The counter goes up before the failure
    // switch is read, so a failed attempt counts too and 0 means that printing stopped before it
    // got here.
    int prepare(PrintDevice& device) override {
        ++prepares;
        if (failPrepare) {
            postMessage(ERROR, 260004);
            return -1;
        }
        // The device is attached only for the relayout and detached again before the return.
        fixture.picture.setDevice(&device);
        fixture.picture.relayoutAll();
        fixture.picture.clearDevice();
        return 0;
    }
    PictureFixture fixture;
    int prepares = 0;
    bool failPrepare = false;
};

// Binary mode keeps each byte as written. A file that cannot be opened gives an empty string, not
// an error.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The messages of the handler, oldest first: number and text.
std::vector<std::pair<int, std::string>> posted() {
    std::vector<std::pair<int, std::string>> out;
    ExceptionHandler& handler = currentExceptionHandler();
    for (int i = 0; i < handler.count(); ++i)
        out.push_back({handler[i]->number(), handler[i]->text().chars()});
    return out;
}

struct EPSPrintTest : ::testing::Test {
    // The handler is shared by all tests. Clearing it after the installation is set up drops
    // whatever that posted, so a test counts just its own messages.
    EPSPrintTest() {
        useInstallation(ZIDIRID_SOURCE_DIR, false);
        currentExceptionHandler().clear();
    }
    ~EPSPrintTest() override {
        currentExceptionHandler().clear();
    }
    // Prints as EPSI and checks the return code here. The path comes back after a failure too, so
    // the caller can look at what is or is not there.
    std::string print(PrintOut& printOut, const std::string& name, int expected) {
        const std::string path = tree / name;
        EXPECT_EQ(printer.printEncapsulated(printOut, "Title", PathName(path.c_str()), MsPrinter::EPSI), expected);
        return path;
    }
    // Counts regular files directly in the tree, each adding 0 or 1. A temporary file left beside
    // the target would show up as one too many.
    std::size_t filesInTree() const {
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(tree.path()))
            n += entry.is_regular_file();
        return n;
    }

    TestTree tree;
    MsPrinter printer;
};

TEST_F(EPSPrintTest, OneCallWritesAWholeDocument) {
    PicturePrintOut printOut;
    const std::string path = print(printOut, "out.eps", 0);
    EXPECT_EQ(currentExceptionHandler().count(), 0);
    const std::string text = contents(path);
    // With start position 0, rfind can match at the very beginning only, so this is a "starts
    // with" test.
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    // The box and the page count stand in the header, where readers that
    // place the file look for them, and only there.
    const std::string header = text.substr(0, text.find("%%EndComments\n"));
    double box[4];
    EXPECT_TRUE(epsHeaderBox(text, box));
    EXPECT_NE(header.find("\n%%LanguageLevel: 2\n"), std::string::npos);
    EXPECT_NE(header.find("\n%%Pages: 1\n"), std::string::npos);
    // The search starts behind the header, so a second box or page count in the body or the
    // trailer would fail.
    EXPECT_EQ(text.find("%%BoundingBox:", header.size()), std::string::npos);
    EXPECT_EQ(text.find("%%Pages:", header.size()), std::string::npos);
    EXPECT_NE(text.find("%%BeginPreview:"), std::string::npos);
    EXPECT_NE(text.find("%%EOF"), std::string::npos);
    // A parenthesis inside a PostScript string is escaped with a backslash, and the e with acute
    // accent is the single Latin-1 byte E9.
    EXPECT_NE(text.find("(Cust\xE9mer \\(main\\)) DrawString"), std::string::npos);
    EXPECT_EQ(printOut.prepares, 1);
    // After one page the number stands at 2, one past the page printed.
    EXPECT_EQ(printOut.currentPageNo, 2);
    EXPECT_EQ(filesInTree(), 1u);
    // The checks above need no Ghostscript, so they still run where it is missing.
    if (!ghostscriptAvailable())
        GTEST_SKIP() << "gs is missing";
    const GhostscriptRun run = runGhostscript(path);
    EXPECT_TRUE(run.ok) << run.output;
}

TEST_F(EPSPrintTest, AFailedPrintLeavesTheOldFile) {
    const std::string path = tree / "old.eps";
    tree.write("old.eps", "old contents\n");
    // One way to fail per row. A lastNumber of 0 means that the number is not checked, just that
    // some message was posted.
    struct Case {
        const char* what;
        bool failPrepare;
        bool withProlog;
        bool failWrites;
        int columns;
        int lastNumber;
        // What the last message names.
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"prepare fails", true, true, false, 1, 260004, {}},
        {"no prolog", false, false, false, 1, 0, {}},
        {"writes fail", false, true, true, 1, 10202, {path}},
        // An EPS holds one page, and the settings that make one are named.
        {"two pages", false, true, false, 2, 260018,
         {"Title", "2 pages", "K5_ps_auto_scale", "autoScale 1", "horNumPages 1", "verNumPages 1"}},
    };
    for (const Case& c : cases) {
        // Without this, messages of the previous case would satisfy the checks on the last
        // message.
        currentExceptionHandler().clear();
        FixtureRoot root(c.withProlog);
        if (c.withProlog)
            useInstallation(ZIDIRID_SOURCE_DIR, false);
        PicturePrintOut printOut;
        printOut.failPrepare = c.failPrepare;
        printOut.autoScale = true;
        // Columns times one row gives the page count: 2 by 1 makes the two pages that an EPS
        // refuses.
        printOut.horNumPages = c.columns;
        printOut.verNumPages = 1;
        // The new file takes no byte, as on a full disk.
        withFileSizeLimit(c.failWrites ? 0 : RLIM_INFINITY, [&] { return print(printOut, "old.eps", -1); });
        // The target existed before the call, so a print that opened and truncated it would show
        // an empty string here.
        EXPECT_EQ(contents(path), "old contents\n") << c.what;
        EXPECT_EQ(filesInTree(), 1u) << c.what;
        const auto messages = posted();
        // Has to stop the test, since back() on an empty vector is undefined.
        ASSERT_FALSE(messages.empty()) << c.what;
        if (c.lastNumber != 0) {
            EXPECT_EQ(messages.back().first, c.lastNumber) << c.what;
        }
        for (const std::string& name : c.named)
            EXPECT_NE(messages.back().second.find(name), std::string::npos) << c.what << ": " << messages.back().second;
        // The system's own error comes directly before 10202. The size check keeps the index from
        // going below 0.
        if (c.failWrites) {
            ASSERT_GE(messages.size(), 2u);
            EXPECT_EQ(currentExceptionHandler()[static_cast<int>(messages.size()) - 2]->severity(), SYSERR);
        }
    }
}

// The directory "missing" does not exist, so the target fails first: a system error, then 10202
// with the path, and prepare is not reached.
TEST_F(EPSPrintTest, ATargetThatCannotBeWritten) {
    PicturePrintOut printOut;
    const std::string path = print(printOut, "missing/out.eps", -1);
    const auto messages = posted();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(currentExceptionHandler()[0]->severity(), SYSERR);
    EXPECT_EQ(messages[1].first, 10202);
    EXPECT_NE(messages[1].second.find(path), std::string::npos);
    EXPECT_EQ(printOut.prepares, 0);
}

// These formats are refused with the one message 260013, before the layout and without creating
// the target.
TEST_F(EPSPrintTest, TheFormatsBesideEPS) {
    PicturePrintOut printOut;
    for (auto format : {MsPrinter::TIFF, MsPrinter::ILEAF, MsPrinter::FMAKER}) {
        currentExceptionHandler().clear();
        const std::string path = tree / "other";
        EXPECT_EQ(printer.printEncapsulated(printOut, "t", PathName(path.c_str()), format), -1);
        const auto messages = posted();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].first, 260013);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(printOut.prepares, 0);
}

TEST_F(EPSPrintTest, ThePageSizeComesFromTheConfiguration) {
    K5Environment& env = globalEnvironment();
    // The old values are kept because the environment is global and outlives this test.
    const String keptW = env.find(K5_ps_page_w)->value, keptH = env.find(K5_ps_page_h)->value;
    env.set(K5_ps_page_w, "5.5in", K5_RW);
    env.set(K5_ps_page_h, "abc", K5_RW);
    MsPrinter other;
    // "5.5in" is read as 5.5, and text that is no number gives 0. The printer has to be made after
    // the settings are changed, since these values are checked straight after its construction.
    EXPECT_FLOAT_EQ(other.pageWidth, 5.5f);
    EXPECT_FLOAT_EQ(other.pageHeight, 0);
    EXPECT_EQ(other.device, nullptr);
    // Restored before the first ASSERT, which could leave the test early. The printer made above
    // keeps its height of 0.
    env.set(K5_ps_page_w, keptW, K5_RW);
    env.set(K5_ps_page_h, keptH, K5_RW);
    // A page without height prints no page, and no infinite number: and
    // an EPS of no page is none.
    PicturePrintOut printOut;
    const std::string path = tree / "flat.eps";
    EXPECT_EQ(other.printEncapsulated(printOut, "t", PathName(path.c_str()), MsPrinter::EPSI), -1);
    ASSERT_EQ(currentExceptionHandler().count(), 1);
    // The same number as for two pages: it stands for a page count other than one.
    EXPECT_EQ(currentExceptionHandler()[0]->number(), 260018);
    currentExceptionHandler().clear();
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
