// The version facts with the banner and closing lines.
#include "foundation/VersionInformation.h"
#include "foundation/ProcessEnvironment.h"

#include "ConfigurationFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using VersionInformationTest = ConfigurationFixture;

// One row: the value of K5_DBMS, the version text expected and its letter. The letter is empty
// exactly where the version has no suffix.
struct VersionCase {
    const char* dbms; // null: not set
    const char* version;
    const char* letter;
};

// Version facts are built once per process: each case runs in a fresh one.
TEST_F(VersionInformationTest, VersionFollowsTheDatabaseSystem) {
    // In this style the child starts the test program anew instead of only forking, so it cannot
    // inherit version facts the parent has already built.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The names are matched with their case: "oracle" gives the suffix "-E", "Oracle" none. An
    // unset variable gives "-?", while an empty one gives no suffix.
    const VersionCase cases[] = {
        {"oracle", "V7.1.1-E", "E"},   {nullptr, "V7.1.1-?", "?"},
        {"Oracle", "V7.1.1", ""},      {"ingres", "V7.1.1-A", "A"},
        {"informix", "V7.1.1-B", "B"}, {"sybase", "V7.1.1-D", "D"},
        {"sqlany", "V7.1.1-F", "F"},   {"", "V7.1.1", ""},
    };
    for (const VersionCase& c : cases) {
        // The block runs in the child, so its result has to travel in the exit code; expectations
        // failing there would not reach the parent. The empty pattern accepts whatever is printed,
        // and the fprintf is there for reading when a case fails.
        EXPECT_EXIT(
            {
                if (c.dbms)
                    setProcessEnvironment("K5_DBMS", c.dbms);
                std::string expected =
                    std::string("ZiDirid ") + c.version + "\t" + "Fri Nov 28 19:32:56  1997";
                std::string banner = bannerLine("ziDirid").chars();
                std::string finished = finishedLine().chars();
                bool ok = banner == expected &&
                          finished == std::string("ZiDirid ") + c.version + " finished" &&
                          dbmsLetter() == c.letter && versionString() == c.version &&
                          majorVersion() == "7" && minorVersion() == "1" &&
                          maintenanceVersion() == "1" &&
                          releaseDate() == "Fri Nov 28 19:32:56  1997";
                std::fprintf(stderr, "[%s] [%s]\n", banner.c_str(), finished.c_str());
                _exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (c.dbms ? c.dbms : "(unset)");
    }
}

TEST_F(VersionInformationTest, OnlyALowerCaseFirstLetterIsRaised) {
    std::string version = versionString().chars();
    EXPECT_EQ(std::string(bannerLine("Zed").chars()).substr(0, 4), "Zed ");
    // This must stay the last banner before the nameless finishedLine below, which repeats its
    // name. The finishedLine("tool") in between does not replace that name.
    EXPECT_EQ(std::string(bannerLine("9lives").chars()).substr(0, 7), "9lives ");
    EXPECT_EQ(std::string(finishedLine("tool").chars()), "Tool " + version + " finished");
    // Without a name the line is the one the banner was made for.
    EXPECT_EQ(std::string(finishedLine().chars()), "9lives " + version + " finished");
}

} // namespace
