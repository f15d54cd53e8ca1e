// Temporary names: directory, prefix, process id and counter; each name is
// taken on the disk exclusively and readable by its owner only; names that
// are taken are stepped past. And the order of the temporary directory.
#include "foundation/TemporaryFiles.h"
#include "platform/ProcessInfo.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The counter of `name`, which must follow the temporary name pattern in
// `dir` with `prefix`.
unsigned counterOf(const std::string& name, const std::string& dir, const std::string& prefix) {
    char pid[16];
    // The id is padded to at least eight hex digits, as the names have it: process 4660 is looked
    // for as "00001234".
    std::snprintf(pid, sizeof pid, "%08lx", platform::processId());
    std::smatch m;
    // Characters of the directory that mean something in a regex are escaped, so "/tmp/a.b" is
    // matched as "/tmp/a\.b" and its dot stands only for a dot. The prefix goes in unescaped, so
    // callers pass plain letters.
    std::regex pattern(std::regex_replace(dir, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                       "/" + prefix + pid + "_([0-9a-f]+)\\.tmp");
    if (!std::regex_match(name, m, pattern)) {
        // This failure is recorded without ending the test, so callers that only want the pattern
        // checked may ignore the result.
        ADD_FAILURE() << name << " does not follow the pattern in " << dir;
        return 0;
    }
    // The counter is written in hexadecimal: "1f" gives 31.
    return static_cast<unsigned>(std::stoul(m[1].str(), nullptr, 16));
}

// The mask drops the file type, so a regular file's 0100600 becomes 0600. A path that cannot be
// examined gives 0, so comparing with 0600 also shows that the file exists.
mode_t modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets one environment variable for a scope.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : name_(name) {
        // The old text is copied before the change, because setenv may invalidate the pointer
        // getenv returned. A null `value` removes the variable for the scope.
        const char* old = std::getenv(name);
        // Unset and empty are kept apart, so that a variable that was not set is removed again at
        // the end instead of being left empty.
        hadOld_ = old != nullptr;
        if (hadOld_)
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentValue() {
        if (hadOld_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    bool hadOld_;
    std::string old_;
};

} // namespace

TEST(TemporaryName, FollowsThePatternAndTakesTheFileExclusively) {
    TestTree scratch;
    // A null prefix stands for the default one, "bravi".
    std::string first = temporaryName(scratch.path().c_str(), nullptr);
    unsigned counter = counterOf(first, scratch.path(), "bravi");
    EXPECT_EQ(modeOf(first), 0600u);
    EXPECT_EQ(readWholeFile(first), "");

    // The next counter value is taken already: it is stepped past.
    char pid[16];
    std::snprintf(pid, sizeof pid, "%08lx", platform::processId());
    char taken[64];
    // The counter is written in hex without padding, the form the real names have; otherwise this
    // file would not stand in the way of the next name.
    std::snprintf(taken, sizeof taken, "abcde%s_%x.tmp", pid, counter + 1);
    scratch.write(taken, "someone else's");
    // The directory's trailing slash must not be doubled, and the prefix is cut to five
    // characters: "abcdefg" gives "abcde".
    std::string second = makeTemporaryName((scratch.path() + "/").c_str(), "abcdefg").chars();
    // The counter runs on across calls with different prefixes: if the first name had 5, the file
    // above holds 6 and this name gets 7.
    EXPECT_EQ(counterOf(second, scratch.path(), "abcde"), counter + 2);
    EXPECT_EQ(readWholeFile(scratch / taken), "someone else's");
}

TEST(TemporaryName, WithoutADirectoryUsesTheSystemsTemporaryDirectory) {
    TestTree scratch;
    {
        EnvironmentValue temp("TEMP", scratch.path().c_str());
        std::string name = temporaryName(nullptr, "t");
        counterOf(name, scratch.path(), "t");
        PathName path = temporaryFileName("pn");
        counterOf(path.fullName(), scratch.path(), "pn");
    }
    TestTree other;
    PathName inDir = temporaryFileName(Location(other.path().c_str()));
    counterOf(inDir.fullName(), other.path(), "bravi");
    EXPECT_EQ(modeOf(inDir.fullName()), 0600u);
}

TEST(TemporaryName, AMissingDirectoryStillGivesTheName) {
    TestTree scratch;
    std::string dir = scratch / "missing";
    std::string name = temporaryName(dir.c_str(), "x");
    counterOf(name, dir, "x");
    // The name is composed all the same, but no file stands behind it.
    EXPECT_EQ(access(name.c_str(), F_OK), -1);
}

TEST(TemporaryDirectory, TempThenTmpdirThenSlashTmp) {
    {
        EnvironmentValue temp("TEMP", "/some/temp");
        EnvironmentValue tmpdir("TMPDIR", "/some/tmpdir");
        EXPECT_EQ(findTemporaryDirectory(), "/some/temp");
    }
    {
        EnvironmentValue temp("TEMP", nullptr);
        EnvironmentValue tmpdir("TMPDIR", "/some/tmpdir");
        EXPECT_EQ(findTemporaryDirectory(), "/some/tmpdir");
    }
    {
        // An empty TEMP counts as unset; otherwise the result would be an empty directory.
        EnvironmentValue temp("TEMP", "");
        EnvironmentValue tmpdir("TMPDIR", nullptr);
        EXPECT_EQ(findTemporaryDirectory(), "/tmp");
    }
    // Found once, then kept.
    Location first = temporaryDirectory();
    EnvironmentValue temp("TEMP", "/elsewhere");
    EXPECT_EQ(temporaryDirectory(), first);
}
