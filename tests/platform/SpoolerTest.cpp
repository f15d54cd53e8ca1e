// The spooler's printer table: what a line holds and which lines are left
// out, the user's table before the installation's, the default printer, the
// paper lists, opening a printer, making its spool directory and the merge
// of document settings.
#include "platform/Spooler.h"

#include "tests/support/PrinterTable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace platform;

namespace {

// Every row is read as a table of its own, so the result holds one entry or none. A bad number, a
// bad destination, an empty name, a missing field or an unknown last field drops the line. A bad
// paper list only clears papersReadable. Numbers differ by field: 600.5 is refused as a
// resolution, while the margin of 4.5 further down is accepted.
TEST(PrinterTableTest, ReadsEachLineOrLeavesItOut) {
    struct Case {
        const char* line;
        bool kept;
        bool papersReadable;
    } cases[] = {
        {"P | 9 2100 2970, 1 2159 2794 | 9 | 5 | 600 | spool", true, true},
        {"P | 9 2100 2970 | 9 | 0 | 300 | spool /var/spool/p | default", true, true},
        {"P | 9 2100 2970 | 9 | 5 | 600 | lp office", true, true},
        // An unreadable paper list stays, so that asking for it fails.
        {"P | 9 2100 | 9 | 5 | 600 | spool", true, false},
        {"P | A4 | 9 | 5 | 600 | spool", true, false},
        {"P | | 9 | 5 | 600 | spool", true, false},
        {"P | 9 2100 2970 | 9 | 5 | 600dpi | spool", false, false},
        {"P | 9 2100 2970 | 9 | -1 | 600 | spool", false, false},
        // Numbers no int holds are refused like any other bad number.
        {"P | 9 2100 2970 | 9 | 5 | 1e12 | spool", false, false},
        {"P | 9 2100 2970 | 9 | 5 | nan | spool", false, false},
        {"P | 9 2100 2970 | -inf | 5 | 600 | spool", false, false},
        {"P | 9 2100 2970 | 9 | 5 | 600.5 | spool", false, false},
        {"P | 9 1e300 2970 | 9 | 5 | 600 | spool", true, false},
        {"P | 9 2100 2970 | 9 | 5 | 600 | spool relative/dir", false, false},
        {"P | 9 2100 2970 | 9 | 5 | 600 | lp", false, false},
        {"P | 9 2100 2970 | 9 | 5 | 600 | lp -x", false, false},
        {"P | 9 2100 2970 | 9 | 5 | 600 | mail me", false, false},
        {"P | 9 2100 2970 | 9 | 5 | 600 | spool | preferred", false, false},
        {" | 9 2100 2970 | 9 | 5 | 600 | spool", false, false},
        {"P | 9 2100 2970 | 9 | 5 | 600", false, false},
        {"# P | 9 2100 2970 | 9 | 5 | 600 | spool", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<PrinterEntry> table = readPrinterTable(c.line);
        // This has to be an assertion that stops, since table[0] is read next and would be out of
        // bounds if a line expected to stay had been dropped.
        ASSERT_EQ(table.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(table[0].papersReadable, c.papersReadable);
        }
    }

    // Of the three lines, the blank one and the comment count for nothing, so one entry remains.
    // Its fields are then checked one by one.
    const std::vector<PrinterEntry> table =
        readPrinterTable("\n# comment\nA | 9 2100 2970, 1 2159 2794 | 1 | 4.5 | 600 | lp office | default\n");
    ASSERT_EQ(table.size(), 1u);
    const PrinterEntry& a = table[0];
    EXPECT_EQ(a.name, "A");
    ASSERT_EQ(a.papers.size(), 2u);
    EXPECT_EQ(a.papers[1].number, 1);
    EXPECT_EQ(a.papers[1].size, (PaperSize{2159, 2794}));
    // The default paper is given by number, not by place: 1 is the second paper in this list, so
    // taking the first entry would give 9.
    EXPECT_EQ(a.defaultPaper, 1);
    EXPECT_DOUBLE_EQ(a.margin, 4.5);
    EXPECT_EQ(a.resolution, 600);
    EXPECT_EQ(a.destination, PrinterEntry::Destination::queue);
    EXPECT_EQ(a.where, "office");
    EXPECT_TRUE(a.isDefault);
}

class SpoolerTest : public ::testing::Test {
protected:
    // The installed table's path is set through a free function and outlives the fixture. Emptying
    // it here keeps one test's path from reaching the next.
    ~SpoolerTest() override { setInstalledPrinterTable(std::string()); }
    PrinterTableFixture fixture;
};

TEST_F(SpoolerTest, TheUsersTableComesBeforeTheInstallations) {
    fixture.tree.makeDirectory("etc");
    const std::string installed =
        fixture.tree.write("etc/printers", "Installed | 9 2100 2970 | 9 | 5 | 600 | spool | default\n");
    // The installation's file already exists, but no path has been set yet and the user has no
    // table, so nothing is found.
    EXPECT_TRUE(printerTable().empty());
    setInstalledPrinterTable(installed);
    ASSERT_EQ(printerTable().size(), 1u);
    EXPECT_EQ(printerTable()[0].name, "Installed");
    // The user's table takes the installation's place and is not added to it: the count stays one
    // and only the name changes. No call is needed to make printerTable notice the new file.
    fixture.writeOfficeTable();
    ASSERT_EQ(printerTable().size(), 1u);
    EXPECT_EQ(printerTable()[0].name, "Office");
}

// Without a mark there is no default, even if the table has just one printer. With B and C both
// marked, the earlier line wins.
TEST_F(SpoolerTest, TheDefaultPrinterIsTheFirstMarkedOne) {
    std::string name;
    PrinterSettings settings;
    fixture.writeTable("A | 9 2100 2970 | 9 | 5 | 600 | spool\n");
    EXPECT_FALSE(defaultPrinter(name, settings));
    fixture.writeTable("A | 9 2100 2970 | 9 | 5 | 600 | spool\n"
                       "B | 9 2100 2970, 1 2159 2794 | 1 | 5 | 600 | spool | default\n"
                       "C | 9 2100 2970 | 9 | 5 | 600 | spool | default\n");
    ASSERT_TRUE(defaultPrinter(name, settings));
    EXPECT_EQ(name, "B");
    // B lists paper 9 first but names 1 as its default, so the settings must come from the default
    // field and not from the head of the list.
    EXPECT_EQ(settings.paper, 1);
    EXPECT_EQ(settings.orientation, PrinterSettings::portrait);
}

TEST_F(SpoolerTest, PaperListsComeInTheTablesOrder) {
    fixture.writeTable(std::string("Office | ") + PrinterTableFixture::papers + " | 9 | 5 | 600 | spool\n" +
                       "Broken | 9 2100 | 9 | 5 | 600 | spool\n");
    std::vector<PaperSize> sizes;
    std::vector<int> numbers;
    // All three calls return the count, and the two that fill a vector keep the table's order: 9,
    // 1, 256, not sorted by number.
    EXPECT_EQ(paperCount("Office"), 3);
    EXPECT_EQ(paperSizes("Office", sizes), 3);
    EXPECT_EQ(paperNumbers("Office", numbers), 3);
    EXPECT_EQ(sizes, (std::vector<PaperSize>{{2100, 2970}, {2159, 2794}, {1000, 1500}}));
    EXPECT_EQ(numbers, (std::vector<int>{9, 1, 256}));
    // The three names fail for different reasons: Broken has a line with an unreadable paper list,
    // Nobody has no line, and office differs from Office in case. The answer is -1 for each, which
    // keeps a failure apart from an empty list.
    for (const char* name : {"Broken", "Nobody", "office"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(paperCount(name), -1);
        EXPECT_EQ(paperSizes(name, sizes), -1);
        EXPECT_EQ(paperNumbers(name, numbers), -1);
    }
}

// Only a document for the printer itself needs the spool; opening the
// printer makes nothing.
TEST_F(SpoolerTest, TheSpoolDirectoryIsMadePrivateWhenAsked) {
    // This directory lies below jobs, which the test does not make itself.
    const std::string own = fixture.tree / "jobs/own";
    fixture.writeTable("Office | 9 2100 2970 | 9 | 5 | 600 | spool\n"
                       "Own | 9 2100 2970 | 9 | 5 | 600 | spool " + own + "\n"
                       "Queue | 9 2100 2970 | 9 | 5 | 600 | lp office\n"
                       "Blocked | 9 2100 2970 | 9 | 5 | 600 | spool " + (fixture.tree / "file/spool") + "\n");
    // The first element spells out std::pair so that the list's type can be deduced, and the
    // braces after it convert to that type. Queue prints through lp and names no directory, yet
    // its entry answers with the user's spool directory, as Office does.
    for (const auto& [name, directory] : {std::pair{"Office", fixture.userSpool()}, {"Own", own},
                                          {"Queue", fixture.userSpool()}}) {
        SCOPED_TRACE(name);
        std::unique_ptr<OpenPrinter> printer = openPrinter(name);
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->entry().spoolDirectory(), directory);
        struct stat status {};
        // Queue shares its directory with Office, which came first and has already made it. The
        // check for absence would therefore fail here, while the call below shows that making an
        // existing directory still answers 0.
        if (std::string(name) != "Queue") {
            EXPECT_NE(::stat(directory.c_str(), &status), 0) << "made by the opening";
        }
        ASSERT_EQ(makeSpoolDirectory(printer->entry()), 0);
        ASSERT_EQ(::stat(directory.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        // The mask removes the file type bits, leaving the permissions. 0700 lets only the owner
        // read, write or enter the directory.
        EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
    // A plain file now stands where Blocked needs a directory on its path, so making file/spool
    // fails with ENOTDIR. Opening the printer still succeeds, because it does not touch the
    // directory.
    fixture.tree.write("file", "not a directory");
    // A successful call need not reset errno, so it is cleared to keep an older value from being
    // taken for this failure.
    errno = 0;
    const std::unique_ptr<OpenPrinter> blocked = openPrinter("Blocked");
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(makeSpoolDirectory(blocked->entry()), -1);
    EXPECT_EQ(errno, ENOTDIR);
    // With neither variable set there is no base for the user's spool directory. Office names none
    // of its own, so it can be opened but its directory cannot be made.
    unsetEnvironmentVariable("XDG_STATE_HOME");
    unsetEnvironmentVariable("HOME");
    const std::unique_ptr<OpenPrinter> office = openPrinter("Office");
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(makeSpoolDirectory(office->entry()), -1);
    EXPECT_EQ(errno, ENOENT) << "no directory named";
    EXPECT_EQ(openPrinter("Nobody"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(SpoolerTest, TheUsersSpoolDirectoryFollowsTheStateHome) {
    EXPECT_EQ(userSpoolDirectory(), fixture.userSpool());
    // A relative state home is passed over as if it were unset, and the path is built from HOME
    // with .local/state. That is why the same result is expected again after the variable is
    // removed.
    setEnvironmentVariable("XDG_STATE_HOME", "relative");
    setEnvironmentVariable("HOME", "/users/me");
    EXPECT_EQ(userSpoolDirectory(), "/users/me/.local/state/zidirid/spool");
    unsetEnvironmentVariable("XDG_STATE_HOME");
    EXPECT_EQ(userSpoolDirectory(), "/users/me/.local/state/zidirid/spool");
}

// The fields mask says which members the caller means to set. Members without their bit are
// replaced by the printer's own values, so a caller must mark each change it wants to keep.
TEST_F(SpoolerTest, AMergeTakesTheMarkedFieldsOnly) {
    fixture.writeOfficeTable();
    std::unique_ptr<OpenPrinter> printer = openPrinter("Office");
    ASSERT_NE(printer, nullptr);
    EXPECT_GT(settingsSize(*printer), 0);
    PrinterSettings settings;
    ASSERT_EQ(currentSettings(*printer, settings), 0);
    EXPECT_EQ(settings.paper, 9);
    EXPECT_EQ(settings.orientation, PrinterSettings::portrait);

    settings.paper = 1;
    settings.orientation = PrinterSettings::landscape;
    // Paper and orientation are both changed, but only paper is marked: 1 survives the merge, and
    // landscape goes back to portrait.
    settings.fields = PrinterSettings::paperField;
    ASSERT_EQ(mergeSettings(*printer, settings), 0);
    EXPECT_EQ(settings.paper, 1);
    EXPECT_EQ(settings.orientation, PrinterSettings::portrait);

    // The merge before has put portrait back, so landscape must be set again before its bit is
    // tried.
    settings.orientation = PrinterSettings::landscape;
    settings.fields = PrinterSettings::paperField | PrinterSettings::orientationField;
    ASSERT_EQ(mergeSettings(*printer, settings), 0);
    EXPECT_EQ(settings.orientation, PrinterSettings::landscape);

    // Paper 9 is this printer's own current paper, so in the second pair it is orientation 3 that
    // causes the refusal. A refused merge answers -1 and leaves the caller's paper as it was.
    for (const auto& [paper, orientation] : {std::pair{8, 1}, {9, 3}}) {
        PrinterSettings refused;
        refused.paper = paper;
        refused.orientation = orientation;
        refused.fields = PrinterSettings::paperField | PrinterSettings::orientationField;
        EXPECT_EQ(mergeSettings(*printer, refused), -1);
        EXPECT_EQ(refused.paper, paper);
    }
}

} // namespace
