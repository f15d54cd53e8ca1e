// The local directories of the repository levels and the renames that move
// them, at the peer's fixture repository. The corporate is placed in a
// scratch directory T by its "fileSystemPath", so that no test touches the
// user's home directory. What needs the process-wide client context runs in
// a fresh run of this program, where the context is made for the first time.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest-spi.h>

#include "context/ClientContext.h"
#include "foundation/UserInformation.h"
#include "repository/Config.h"
#include "repository/ConfigVersion.h"
#include "repository/Corporate.h"
#include "repository/PhaseVersion.h"
#include "repository/Project.h"
#include "repository/SystemVersion.h"
#include "tests/context/ContextAtThePeer.h"
#include "tests/context/FreshProcess.h"
#include "tests/support/JournalText.h"
#include "tests/support/TestTree.h"

namespace {

using namespace fixturePaths;
using Log = std::vector<std::string>;
namespace fs = std::filesystem;

// The names with a blank, here and below, show that blanks become underscores in directories:
// version 1.0 of this configuration lies in Base_Line_1_0. The names not defined here, such as
// project and phaseVersion, come from fixturePaths.
const std::string baseLine = "Corp/Proj/Base Line";
const std::string otherProject = "Corp/Other Project";
const std::string mainVersion2 = "Corp/Proj/Main/2";
const std::string workingPhaseVersion = mainVersion2 + "/Analysis";
const std::string workingSystemVersion = workingPhaseVersion + "/Billing";
const std::string blankSystemVersion = phaseVersion + "/a b";
const std::string draftsVersion = "Corp/Proj/Drafts/1";
const std::string analysis = "Corp/Proj/Analysis";

// A setting of the scenario's repository: a "fileSystemPath" of the object
// at path, or (with a field) a replaced field of its data.
struct Setting {
    // An empty field makes the setting a "fileSystemPath" property. Any other field, such as
    // "name", sends it to the list of replaced data instead.
    std::string path;
    std::string value;
    std::string field = "";
};

// The scenario's "repository" member: the corporate at `corporate`, the
// further properties and data replaced.
std::string repositoryMember(const std::string& corporate, const std::vector<Setting>& settings) {
    // The corporate's entry is written first even when its value is empty, and is cut out again
    // below. That keeps the loop simple: it only has to ask whether its list is empty to know if a
    // comma is due.
    std::string properties =
        "[" + jsonText("Corp") + ", " + jsonText("fileSystemPath") + ", " + jsonText(corporate) + "]";
    std::string data;
    for (const Setting& s : settings) {
        std::string& list = s.field.empty() ? properties : data;
        list += std::string(list.empty() ? "" : ", ") + "[" + jsonText(s.path) + ", " +
                jsonText(s.field.empty() ? "fileSystemPath" : s.field) + ", " + jsonText(s.value) + "]";
    }
    // With no corporate value the text up to the first closing bracket goes, which is exactly the
    // corporate's entry. What is left is either empty or starts with ", [", and the next step
    // drops those two characters. The property is then absent, which differs from being present
    // and empty.
    if (corporate.empty())
        properties = properties.substr(properties.find(']') + 1);
    if (!properties.empty() && properties[0] == ',')
        properties = properties.substr(2);
    return "\"repository\": {\"properties\": [" + properties + "], \"data\": [" + data + "]}";
}

// This helper and those after it build the text that the request log holds for one call, so that
// the expected requests can be compared with the log entry by entry.
std::string lookup(const std::string& path) {
    return call(path, "PropertyObject", 4, xdrString("fileSystemPath"));
}

std::string selection(const std::string& phase, const std::string& configVersion) {
    return call(phase, "Phase", 10, xdrId(fixtureRepository::id(configVersion)));
}

// Always addressed to the configuration "Base Line", whatever its current name is: the object is
// found by its fixture path. The request that takes a rename back therefore has the same form,
// with the old name as its argument.
std::string configRename(const std::string& name) {
    return call(baseLine, "Config", 2, xdrString(name));
}

std::string projectRename(const std::string& name) {
    return call(project, "Project", 21, xdrString(name));
}

// The entries of the log that hold one of the parts.
Log holding(const Log& log, const std::vector<std::string>& parts) {
    Log out;
    // The order of the log is kept, and the break lets an entry that holds several of the parts
    // appear only once.
    for (const std::string& entry : log)
        for (const std::string& part : parts)
            if (entry.find(part) != std::string::npos) {
                out.push_back(entry);
                break;
            }
    return out;
}

// The lines of a text.
std::vector<std::string> linesOf(const std::string& text) {
    // A text without any output gives no lines, so a rename that announces nothing equals an empty
    // list of moves.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The line that message 112091 prints for a move.
std::string moveLine(const std::string& from, const std::string& to) {
    return Expected{MESSAGE, 112091, {from, to}}.text();
}

// The type is the caller's choice and is not checked against the object at the path; it has to be
// the interface that the fixture object really has.
template <class H> H handle(const std::string& path) {
    return H(ORB_object(fixtureRepository::id(path)));
}

// Adds to the peer's context fixture a scratch tree, marked directories that can be recognised
// after a move, and two ways to run a body in a fresh process, with or without a client context
// made at a given level.
class LevelDirectories : public ContextAtThePeer {
protected:
    // The path of T, or of a name below it.
    std::string in(const std::string& below = "") const {
        return below.empty() ? tree.path() : tree / below;
    }

    // A directory below T holding a marker file with its own name.
    void makeMarked(const std::string& below) const {
        // The marker holds the name the directory was made under, so after a move it tells where
        // the directory came from. When Proj/Base_Line_1_0 has become Proj/Release_1_0, the marker
        // there still reads "Proj/Base_Line_1_0".
        tree.makeDirectory(below);
        tree.write(below + "/marker", below);
    }
    bool holdsMarker(const std::string& below, const std::string& marker) const {
        return readWholeFile(in(below) + "/marker") == marker;
    }

    // Runs `body` in a fresh run of this program; the failures of its
    // assertions come back as the run's faults.
    template <class Body> void inFreshRun(Body body) {
        // Assertions that fail in the other process would not count in this one. They are
        // therefore caught there, turned into text and returned, and an empty text means that the
        // body passed.
        expectInFreshProcess([&] {
            // Declared outside the block because the reporter writes into it until the block ends.
            // Only after that is normal reporting restored and the list complete.
            testing::TestPartResultArray failures;
            {
                const testing::ScopedFakeTestPartResultReporter reporter(
                    testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
                // A failing ASSERT returns from the body alone, so the removal of the tree and the
                // collection of the faults below still happen.
                body();
            }
            // The run ends without the fixture's destructor.
            fs::remove_all(tree.path());
            std::string faults;
            for (int i = 0; i < failures.size(); ++i) {
                const testing::TestPartResult& f = failures.GetTestPartResult(i);
                // A failure may come without a file name, and a null pointer must not go into a
                // std::string; an empty name takes its place.
                faults += std::string(f.file_name() ? f.file_name() : "") + ":" +
                          std::to_string(f.line_number()) + ": " + f.message() + "\n";
            }
            return faults;
        });
    }

    // Runs `body` in a fresh run with the client context made at
    // `levelPath` of the fixture under the scenario `more`.
    template <class Body>
    void withContext(const char* levelPath, int depth, const std::string& more, Body body) {
        // The order is fixed: the scenario has to be running before the context is made, because
        // making it at a level path asks the repository, and the level path must be set before the
        // first call of global().
        inFreshRun([&] {
            start(more);
            configuration.set("K5_levelpath", levelPath, K5_PW);
            // The context destroys the store it replaces.
            setGlobalEnvironment(new FixtureConfiguration(configuration));
            ClientContext* context = ClientContext::global();
            // The depth counts the levels of the path: 1 for "/Corp", 2 for "/Corp/Proj", 3 with a
            // configuration version. A context that stopped at a higher level would make the
            // body's expectations meaningless.
            EXPECT_EQ(context->currentLevel(), depth);
            EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
            handler.clear();
            body(*context);
        });
    }

    // The messages end with `last`; with `only`, they are all there is.
    void expectLastMessages(const std::vector<Expected>& last, bool only) const {
        // The comparison of the tail first checks that there are enough messages. Otherwise the
        // iterator counted back from the end would lie before the beginning.
        const std::vector<Seen> got = messages(), tail = seen(last);
        if (only)
            EXPECT_EQ(got, tail);
        else
            EXPECT_TRUE(got.size() >= tail.size() &&
                        std::equal(tail.begin(), tail.end(), got.end() - tail.size()))
                << testing::PrintToString(got);
    }

    TestTree tree;
};

// --- Paths ---------------------------------------------------------------------

struct PathCase {
    // The call is stored and not made while the table is built, so that its messages and requests
    // fall between the clearing of the handler and the checks of its own case.
    const char* name;
    std::function<Location()> path;
    // The directory; a leading "T" stands for the scratch directory.
    std::string directory;
    std::vector<Expected> messages;
    // The lookups of "fileSystemPath" and the selections, in order.
    Log requests;
};

TEST_F(LevelDirectories, EachLevelHasItsDirectory) {
    // The settings cover the kinds of value a directory can have: "." is the directory of the
    // level above itself, "sub" is a name below it, and an absolute value stands on its own.
    // Levels without a setting take their directory from their name.
    start(repositoryMember(in(), {{otherProject, "."},
                                  {systemVersion, "."},
                                  {workingSystemVersion, "sub"},
                                  {"Corp/Proj/Base Line/1.1", "/abs/dir"}}));
    const ConfigVersion main1 = handle<ConfigVersion>(configVersion);
    // Each level adds one part: the corporate T, the project Proj, the configuration's name joined
    // to its version as Main_1, and the phase Analysis.
    const std::string d = "T/Proj/Main_1/Analysis";
    // The request lists fix the order of the questions. A project or configuration version asks
    // for its own property first and then for those above it. A phase version settles its
    // configuration version's directory first and asks for its own property last. A system version
    // begins with the phase's selection of a version, and without one it yields "." with two
    // errors, the cause and then 112201.
    const PathCase cases[] = {
        {"the corporate at an absolute value",
         [] { return handle<Corporate>(corporate)->path(); },
         "T",
         {},
         {lookup(corporate)}},
        {"a project below the corporate",
         [] { return handle<Project>(project)->path(); },
         "T/Proj",
         {},
         {lookup(project), lookup(corporate)}},
        {"a project at \".\"", [] { return handle<Project>(otherProject)->path(); }, "T", {}, {}},
        {"a configuration version by its configuration's name and version",
         [] { return handle<ConfigVersion>("Corp/Proj/Base Line/1.2")->path(); },
         "T/Proj/Base_Line_1_2",
         {},
         {lookup("Corp/Proj/Base Line/1.2"), lookup(project), lookup(corporate)}},
        {"an absolute configuration version",
         [] { return handle<ConfigVersion>("Corp/Proj/Base Line/1.1")->path(); },
         "/abs/dir",
         {},
         {}},
        {"a phase version in the configuration version given",
         [&] { return handle<PhaseVersion>(phaseVersion)->path(main1); },
         d,
         {},
         {lookup(configVersion), lookup(project), lookup(corporate), lookup(phaseVersion)}},
        {"a working phase version without context",
         [] { return handle<PhaseVersion>(workingPhaseVersion)->path(ConfigVersion()); },
         ".",
         {},
         {}},
        {"a system version at \".\"",
         [&] { return handle<SystemVersion>(systemVersion)->path(main1); },
         d,
         {},
         {selection(analysis, configVersion), lookup(configVersion), lookup(project),
          lookup(corporate), lookup(phaseVersion), lookup(systemVersion)}},
        {"a system version at a relative value",
         [&] { return handle<SystemVersion>(workingSystemVersion)->path(main1); },
         d + "/sub",
         {},
         {}},
        {"a system whose name holds a blank",
         [&] { return handle<SystemVersion>(blankSystemVersion)->path(main1); },
         d + "/a_b",
         {},
         {}},
        {"a phase without a version in the configuration version",
         [&] { return handle<SystemVersion>(draftsVersion)->path(main1); },
         ".",
         {{ERROR, 112264, {"Design", "1"}}, {ERROR, 112201, {"1"}}},
         {}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        // Marks the length of the log, so that only the requests of this case's call are compared
        // below.
        const size_t before = requestLog().size();
        const Location got = c.path();
        std::string expected = c.directory;
        // Only a leading T is replaced, so "T/Proj" becomes the scratch path followed by "/Proj",
        // while "." and "/abs/dir" are compared as they stand.
        if (expected[0] == 'T')
            expected = in() + expected.substr(1);
        EXPECT_EQ(std::string(got.chars()), expected);
        EXPECT_EQ(messages(), seen(c.messages));
        // An empty list means that the case makes no statement about its requests, not that there
        // must be none.
        if (!c.requests.empty()) {
            EXPECT_EQ(holding(requestLogFrom(before), {" PropertyObject 4 ", " Phase 10 "}),
                      c.requests);
        }
    }
    // Working out a path must not create anything: the scratch directory is still empty after all
    // the cases.
    EXPECT_TRUE(tree.names().empty());
}

TEST_F(LevelDirectories, ARelativeCorporateDirectoryLiesInTheHomeDirectory) {
    // The value "corp" is relative, and the corporate has no level above it to supply a base. The
    // home directory is used instead, and here the path is only computed and compared.
    start(repositoryMember("corp", {}));
    EXPECT_EQ(std::string(handle<Corporate>(corporate)->path().chars()),
              std::string(currentHomeDirectory().chars()) + "/corp");
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

TEST_F(LevelDirectories, WithoutThePropertyTheCorporateIsTheHomeDirectory) {
    inFreshRun([this] {
        // Read once per process: set before anything asks for it.
        setenv("HOME", in().c_str(), 1);
        // The empty value removes the corporate's entry altogether, so the repository has no
        // "fileSystemPath" to give for it.
        start(repositoryMember("", {}));
        EXPECT_EQ(std::string(handle<Corporate>(corporate)->path().chars()), in());
        EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
    });
}

TEST_F(LevelDirectories, NamesAndValuesThatWouldLeaveTheirBaseAreRefused) {
    // Both sources of a directory's name are covered: two replaced "name" fields, and a
    // "fileSystemPath" that climbs with "..". The absolute value at the end is the counterpart
    // that must still be accepted.
    start(repositoryMember(in(), {{"Corp/Proj/Billing", "../x", "name"},
                                  {otherProject, "a/b", "name"},
                                  {workingPhaseVersion, "../../x"},
                                  {workingSystemVersion, "/abs/dir"}}));
    const ConfigVersion main1 = handle<ConfigVersion>(configVersion);
    // A refused part gives "." and two errors: 112290 with the text that was refused, then 112201
    // with the object whose directory could not be found. For the system that is "../x" first and
    // "Billing" second.
    const PathCase cases[] = {
        {"a system named \"../x\"",
         [&] { return handle<SystemVersion>(systemVersion)->path(main1); },
         ".",
         {{ERROR, 112290, {"../x"}}, {ERROR, 112201, {"Billing"}}},
         {}},
        {"a project named \"a/b\"",
         [] { return handle<Project>(otherProject)->path(); },
         ".",
         {{ERROR, 112290, {"a/b"}}, {ERROR, 112201, {"Other Project"}}},
         {}},
        {"a phase version at \"../../x\"",
         [] {
             return handle<PhaseVersion>(workingPhaseVersion)
                 ->path(handle<ConfigVersion>(mainVersion2));
         },
         ".",
         {{ERROR, 112290, {"../../x"}}, {ERROR, 112201, {"Analysis"}}},
         {}},
        // An absolute value does not use the name.
        {"an absolute value beside a refused name",
         [&] { return handle<SystemVersion>(workingSystemVersion)->path(main1); },
         "/abs/dir",
         {},
         {}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        EXPECT_EQ(std::string(c.path().chars()), c.directory);
        EXPECT_EQ(messages(), seen(c.messages));
    }
    // The refused names left no trace in the scratch directory either.
    EXPECT_TRUE(tree.names().empty());
}

TEST_F(LevelDirectories, WithoutAConfigurationVersionTheClientContextsIsTaken) {
    // The directories are given below T with a leading slash, except for ".", which marks the
    // failure and is compared as it is.
    struct ContextCase {
        const char* name;
        const char* levelPath;
        int depth;
        std::string phaseDirectory;
        std::vector<Expected> phaseMessages;
        std::string systemDirectory;
        std::vector<Expected> systemMessages;
    };
    // At the project there is no configuration version to fall back on, so both calls fail, each
    // with a cause of its own (112202 for the phase version, 112203 for the system version) before
    // the common 112201. One level deeper both succeed without a message.
    const ContextCase cases[] = {
        {"the context at the project",
         "/Corp/Proj",
         2,
         ".",
         {{ERROR, 112202, {}}, {ERROR, 112201, {"Analysis"}}},
         ".",
         {{ERROR, 112203, {}}, {ERROR, 112201, {"Billing"}}}},
        {"the context at the configuration version",
         "/Corp/Proj/Main:1",
         3,
         "/Proj/Main_1/Analysis",
         {},
         "/Proj/Main_1/Analysis/Billing",
         {}},
    };
    for (const ContextCase& c : cases) {
        SCOPED_TRACE(c.name);
        withContext(c.levelPath, c.depth, repositoryMember(in(), {}), [&](ClientContext&) {
            // Turns "/Proj/Main_1/Analysis" into a path in the scratch directory and leaves "."
            // alone, which must not be taken for a name below T.
            const auto inT = [&](const std::string& d) { return d == "." ? d : in() + d; };
            EXPECT_EQ(
                std::string(handle<PhaseVersion>(phaseVersion)->path(ConfigVersion()).chars()),
                inT(c.phaseDirectory));
            EXPECT_EQ(messages(), seen(c.phaseMessages));
            // Without this the messages of the phase version's call would also be counted for the
            // system version's.
            handler.clear();
            EXPECT_EQ(
                std::string(handle<SystemVersion>(systemVersion)->path(ConfigVersion()).chars()),
                inT(c.systemDirectory));
            EXPECT_EQ(messages(), seen(c.systemMessages));
        });
    }
}

// --- Renames ---------------------------------------------------------------------

// The requests of a rename that are not its own: the context's refresh.
Log refreshIn(const Log& log) {
    Log out;
    // The blanks around each part make it match a whole interface name and a whole number: "
    // Config 1 " matches neither operation 10 of Config nor a call of ConfigVersion. Requests of
    // these kinds are left out even if the refresh were to make them, so an empty result says that
    // nothing else was asked.
    for (const std::string& entry : log)
        if (entry.find(" PropertyObject 4 ") == std::string::npos &&
            entry.find(" Config 1 ") == std::string::npos &&
            entry.find(" Config 2 ") == std::string::npos &&
            entry.find(" Project 21 ") == std::string::npos)
            out.push_back(entry);
    return out;
}

// One rename of "Base Line". With result 0 the messages must be exactly those listed; otherwise
// they must be the last ones posted. A rename that is taken back has two entries in renames, the
// new name and then the old one.
struct ConfigRenameCase {
    const char* name;
    const char* levelPath;
    int depth;
    std::vector<Setting> settings;
    // Directories below T/Proj made beforehand, each with a marker.
    std::vector<std::string> made;
    const char* newName;
    int result;
    // Directories below T/Proj afterwards, with the marker each holds.
    std::vector<std::pair<std::string, std::string>> after;
    // The moves announced, below T/Proj.
    std::vector<std::pair<std::string, std::string>> announced;
    std::vector<Expected> messages;
    Log renames;
    bool refreshed;
    // A number among the messages before them (the failed move's).
    int among = 0;
};

TEST_F(LevelDirectories, AConfigurationRenameMovesTheDirectoriesOfItsVersions) {
    const std::string v10 = baseLine + "/1.0", v11 = baseLine + "/1.1", v12 = baseLine + "/1.2";
    // In the first case the empty value of 1.1 counts as none and its directory moves, while
    // "kept" holds 1.2 in place. In the third, Release_1_1 is in the way: all three moves are
    // tried and announced, the two that worked are undone without a further announcement, and the
    // old name is sent back. In the last, "x/y" is refused once for each version, also for the two
    // that have no directory, and no move is announced.
    const ConfigRenameCase cases[] = {
        {"the directories of two versions move; a property keeps one in place",
         "/Corp/Proj",
         2,
         {{v11, ""}, {v12, "kept"}},
         {"Base_Line_1_0", "Base_Line_1_1", "Base_Line_1_2"},
         "Release",
         0,
         {{"Release_1_0", "Base_Line_1_0"},
          {"Release_1_1", "Base_Line_1_1"},
          {"Base_Line_1_2", "Base_Line_1_2"}},
         {{"Base_Line_1_0", "Release_1_0"}, {"Base_Line_1_1", "Release_1_1"}},
         {},
         {configRename("Release")},
         false},
        {"a version without a directory is skipped; the context follows the rename",
         "/Corp/Proj/Base Line:1.0",
         3,
         {},
         {"Base_Line_1_0"},
         "Release",
         0,
         {{"Release_1_0", "Base_Line_1_0"}},
         {{"Base_Line_1_0", "Release_1_0"}},
         {},
         {configRename("Release")},
         true},
        {"an existing target: the other moves are made, then taken back",
         "/Corp/Proj",
         2,
         {},
         {"Base_Line_1_0", "Base_Line_1_1", "Base_Line_1_2", "Release_1_1"},
         "Release",
         -1,
         {{"Base_Line_1_0", "Base_Line_1_0"},
          {"Base_Line_1_1", "Base_Line_1_1"},
          {"Base_Line_1_2", "Base_Line_1_2"},
          {"Release_1_1", "Release_1_1"}},
         {{"Base_Line_1_0", "Release_1_0"},
          {"Base_Line_1_1", "Release_1_1"},
          {"Base_Line_1_2", "Release_1_2"}},
         {{ERROR, 112276, {"Base Line", "Release"}}},
         {configRename("Release"), configRename("Base Line")},
         false,
         11025},
        {"a name that would leave the project's directory",
         "/Corp/Proj",
         2,
         {},
         {"Base_Line_1_0"},
         "x/y",
         -1,
         {{"Base_Line_1_0", "Base_Line_1_0"}},
         {},
         {{ERROR, 112290, {"x/y_1_0"}},
          {ERROR, 112290, {"x/y_1_1"}},
          {ERROR, 112290, {"x/y_1_2"}},
          {ERROR, 112276, {"Base Line", "x/y"}}},
         {configRename("x/y"), configRename("Base Line")},
         false},
    };
    for (const ConfigRenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a context of its own, since a successful rename changes the fixture's
        // name for the configuration and may change the context as well.
        withContext(
            c.levelPath, c.depth, repositoryMember(in(), c.settings), [&](ClientContext& context) {
                tree.makeDirectory("Proj");
                for (const std::string& d : c.made)
                    makeMarked("Proj/" + d);
                // Taken after the context was made, so that the requests of its creation are not
                // mistaken for a refresh.
                const size_t before = requestLog().size();
                // The moves are announced on standard output, so the capture covers just the
                // rename. It has to be ended before anything else is expected to show there.
                testing::internal::CaptureStdout();
                EXPECT_EQ(handle<Config>(baseLine)->name(c.newName), c.result);
                const std::string printed = testing::internal::GetCapturedStdout();
                std::vector<std::string> lines;
                for (const auto& [from, to] : c.announced)
                    lines.push_back(moveLine(in("Proj/" + from), in("Proj/" + to)));
                EXPECT_EQ(linesOf(printed), lines);
                for (const auto& [d, marker] : c.after)
                    EXPECT_TRUE(holdsMarker("Proj/" + d, "Proj/" + marker)) << d;
                // Comparing the number of directories catches what the marker checks cannot see:
                // an old directory left behind, or one created besides those listed.
                size_t count = 0;
                for (const auto& entry : fs::directory_iterator(in("Proj")))
                    count += entry.is_directory() ? 1 : 0;
                EXPECT_EQ(count, c.after.size());
                const Log log = requestLogFrom(before);
                EXPECT_EQ(holding(log, {" Config 2 "}), c.renames);
                // A refresh is expected only when the context stands at a version of the renamed
                // configuration. From the project above it, the rename does not concern the
                // context's level path.
                EXPECT_EQ(!refreshIn(log).empty(), c.refreshed)
                    << testing::PrintToString(refreshIn(log));
                expectLastMessages(c.messages, c.result == 0);
                const std::vector<int> posted = numbers();
                // Only the presence of the failed move's number is checked, not its place, because
                // the fixed list covers just the closing messages.
                if (c.among != 0) {
                    EXPECT_NE(std::find(posted.begin(), posted.end(), c.among), posted.end());
                }
                if (c.refreshed) {
                    // The new name has to be visible in the context's own level path, joined to
                    // the version that was current before.
                    EXPECT_STREQ(context.levelNameAt(3).chars(), "Release:1.0");
                }
            });
    }
}

TEST_F(LevelDirectories, AFailedRemoteRenameTouchesNothing) {
    // The scripted answer replaces the repository's own handling of the rename: the call returns
    // -1 together with message 120013.
    const std::string refused = R"("answers": [{"interface": "Config", "op": 2,)"
                                R"( "results": [["int", -1]], "messages": [[2, 120013, "no"]]}])";
    withContext("/Corp/Proj", 2, repositoryMember(in(), {}) + ", " + refused, [&](ClientContext&) {
        makeMarked("Proj/Base_Line_1_0");
        const size_t before = requestLog().size();
        testing::internal::CaptureStdout();
        EXPECT_EQ(handle<Config>(baseLine)->name("Release"), -1);
        // No output means that no move was even announced: the local part starts only after the
        // repository has accepted the name.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(numbers(), std::vector<int>{120013});
        // A single request: as the repository kept the old name, there is nothing to take back and
        // no second rename is sent.
        EXPECT_EQ(holding(requestLogFrom(before), {" Config 2 "}), Log{configRename("Release")});
        EXPECT_TRUE(holdsMarker("Proj/Base_Line_1_0", "Proj/Base_Line_1_0"));
    });
}

// The second move fails and the repository will not take the name back:
// the moves made stay, on the name the repository keeps.
TEST_F(LevelDirectories, ARenameTheRepositoryWillNotTakeBackKeepsTheDirectoriesOnItsName) {
    // The "skip" of 1 lets the first rename through to the fixture and refuses the second, which
    // is the request that would restore the old name.
    const std::string restoreRefused =
        R"("answers": [{"interface": "Config", "op": 2, "skip": 1,)"
        R"( "results": [["int", -1]], "messages": [[2, 120013, "no"]]}])";
    withContext(
        "/Corp/Proj", 2, repositoryMember(in(), {}) + ", " + restoreRefused, [&](ClientContext&) {
            tree.makeDirectory("Proj");
            // Release_1_1 blocks the move of version 1.1, the middle one, so that there are
            // successful moves both before and after the failure.
            for (const char* d : {"Base_Line_1_0", "Base_Line_1_1", "Base_Line_1_2", "Release_1_1"})
                makeMarked(std::string("Proj/") + d);
            tree.write("Proj/Base_Line_1_0/work.txt", "the user's work\n");
            const size_t before = requestLog().size();
            testing::internal::CaptureStdout();
            EXPECT_EQ(handle<Config>(baseLine)->name("Release"), -1);
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(holding(requestLogFrom(before), {" Config 2 "}),
                      (Log{configRename("Release"), configRename("Base Line")}));
            // The last message names the old name, the requested one and the one the repository is
            // left with, here again "Release". 112276, the message of a rename that was taken
            // back, must not appear beside it.
            expectLastMessages({{ERROR, 112281, {"Base Line", "Release", "Release"}}}, false);
            const std::vector<int> posted = numbers();
            EXPECT_EQ(std::find(posted.begin(), posted.end(), 112276), posted.end());

            // The path is worked out anew from the name the repository now holds, so this shows
            // that name and directory still agree and that the user's file is found through them.
            const std::string dir = handle<ConfigVersion>(baseLine + "/1.0")->path().chars();
            EXPECT_EQ(dir, in("Proj/Release_1_0"));
            EXPECT_EQ(readWholeFile(dir + "/work.txt"), "the user's work\n");
            // Version 1.2 moved although 1.1 before it had failed, and that move stays too. The
            // blocked directory and the one in its way are both unchanged.
            EXPECT_TRUE(holdsMarker("Proj/Release_1_2", "Proj/Base_Line_1_2"));
            EXPECT_TRUE(holdsMarker("Proj/Base_Line_1_1", "Proj/Base_Line_1_1"));
            EXPECT_TRUE(holdsMarker("Proj/Release_1_1", "Proj/Release_1_1"));
        });
}

// One rename of the project to "NewProj", with names directly below T. The messages follow the
// same rule as for configurations: exact on success, the last ones on failure.
struct ProjectRenameCase {
    const char* name;
    std::vector<Setting> settings;
    std::vector<std::string> made;
    int result;
    std::vector<std::pair<std::string, std::string>> after;
    std::vector<std::pair<std::string, std::string>> announced;
    std::vector<Expected> messages;
    Log renames;
    // Whether the corporate's directory was asked for.
    bool corporateAsked;
};

TEST_F(LevelDirectories, AProjectRenameMovesItsDirectory) {
    // In the second case the property places the project, so its name plays no part in the
    // directory. The rename then moves nothing, prints nothing and does not ask for the
    // corporate's directory, which it needs only to find the old and new places.
    const ProjectRenameCase cases[] = {
        {"the directory moves",
         {},
         {"Proj"},
         0,
         {{"NewProj", "Proj"}},
         {{"Proj", "NewProj"}},
         {},
         {projectRename("NewProj")},
         true},
        {"a directory named by the property stays",
         {{project, "elsewhere"}},
         {"Proj"},
         0,
         {{"Proj", "Proj"}},
         {},
         {},
         {projectRename("NewProj")},
         false},
        {"an existing target: the name is restored",
         {},
         {"Proj", "NewProj"},
         -1,
         {{"Proj", "Proj"}, {"NewProj", "NewProj"}},
         {{"Proj", "NewProj"}},
         {{ERROR, 112276, {"Proj", "NewProj"}}},
         {projectRename("NewProj"), projectRename("Proj")},
         true},
    };
    for (const ProjectRenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        withContext("/Corp/Proj", 2, repositoryMember(in(), c.settings),
                    [&](ClientContext& context) {
                        for (const std::string& d : c.made)
                            makeMarked(d);
                        const size_t before = requestLog().size();
                        testing::internal::CaptureStdout();
                        EXPECT_EQ(handle<Project>(project)->name("NewProj"), c.result);
                        std::vector<std::string> lines;
                        for (const auto& [from, to] : c.announced)
                            lines.push_back(moveLine(in(from), in(to)));
                        EXPECT_EQ(linesOf(testing::internal::GetCapturedStdout()), lines);
                        for (const auto& [d, marker] : c.after)
                            EXPECT_TRUE(holdsMarker(d, marker)) << d;
                        // Counts the entries of the scratch directory, so a leftover of the old
                        // name or an unexpected new one fails the case even when the markers are
                        // right.
                        EXPECT_EQ(tree.names().size(), c.after.size());
                        const Log log = requestLogFrom(before);
                        EXPECT_EQ(holding(log, {" Project 21 "}), c.renames);
                        EXPECT_EQ(!holding(log, {lookup(corporate)}).empty(), c.corporateAsked);
                        expectLastMessages(c.messages, c.result == 0);
                        // The context follows the rename; it is not moved again
                        // after an undo.
                        if (c.result == 0) {
                            // Level 2 is the project itself, where this context stands.
                            EXPECT_STREQ(context.levelNameAt(2).chars(), "NewProj");
                        }
                    });
    }
}

// --- Roles ------------------------------------------------------------------------

std::string activation(const std::string& role) {
    return call(corporate, "SecurityLevel", 8, xdrString(role));
}

std::string deactivation(const std::string& role) {
    return call(corporate, "SecurityLevel", 9, xdrString(role));
}

// Both kinds are looked for in each check, so an extra call of the opposite kind would show up
// beside the expected one.
const Log roleCalls = {" SecurityLevel 8 ", " SecurityLevel 9 "};

TEST_F(LevelDirectories, ARoleChoiceIsRecordedByTheClientContextToo) {
    // The scenario is left empty, because choosing roles uses no directory and the corporate needs
    // no place here.
    withContext("/Corp", 1, "", [&](ClientContext& context) {
        const SecurityLevel corp = handle<SecurityLevel>(corporate);
        size_t before = requestLog().size();
        EXPECT_EQ(corp->activate("r"), 0);
        EXPECT_EQ(holding(requestLogFrom(before), roleCalls), Log{activation("r")});
        // One choice is kept in two places: the repository gets the request, and the context
        // records the role under the level it was chosen at.
        EXPECT_EQ(recorded(context.activatedRoles(), corp), std::set<std::string>{"r"});

        // Activating a role whose deactivation was recorded takes back only
        // that record.
        ASSERT_EQ(context.roleDeactivated(corp, "s"), 0);
        ASSERT_EQ(context.roleDeactivated(corp, "t"), 0);
        // Marked again, so that requests made while the two records were set up do not count for
        // the activation.
        before = requestLog().size();
        EXPECT_EQ(corp->activate("s"), 0);
        EXPECT_EQ(holding(requestLogFrom(before), roleCalls), Log{activation("s")});
        // From {s, t} only s is taken out. The next check shows that s does not join the activated
        // roles either: the activation cancels the earlier record and adds none.
        EXPECT_EQ(recorded(context.deactivatedRoles(), corp), std::set<std::string>{"t"});
        EXPECT_EQ(recorded(context.activatedRoles(), corp), std::set<std::string>{"r"});

        before = requestLog().size();
        // The reverse of the first step: the deactivation removes the recorded activation of r,
        // which leaves no activated role at this level.
        EXPECT_EQ(corp->deactivate("r"), 0);
        EXPECT_EQ(holding(requestLogFrom(before), roleCalls), Log{deactivation("r")});
        EXPECT_TRUE(recorded(context.activatedRoles(), corp).empty());
        EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
    });
}

TEST_F(LevelDirectories, ARefusedRemoteChoiceLeavesTheContextAlone) {
    // Both operations are refused, activation (8) and deactivation (9), so the two choices below
    // fail at the repository.
    const std::string refused =
        R"("answers": [{"interface": "SecurityLevel", "op": 8, "results": [["int", -1]],)"
        R"( "messages": [[2, 120013, "no"]]}, {"interface": "SecurityLevel", "op": 9,)"
        R"( "results": [["int", -1]], "messages": [[2, 120013, "no"]]}])";
    withContext("/Corp", 1, refused, [&](ClientContext& context) {
        const SecurityLevel corp = handle<SecurityLevel>(corporate);
        const size_t before = requestLog().size();
        EXPECT_EQ(corp->activate("r"), -1);
        EXPECT_EQ(corp->deactivate("r"), -1);
        // One message for each refused choice: the local side adds none of its own.
        EXPECT_EQ(numbers(), (std::vector<int>{120013, 120013}));
        EXPECT_TRUE(recorded(context.activatedRoles(), corp).empty());
        EXPECT_TRUE(recorded(context.deactivatedRoles(), corp).empty());
        // Nothing re-read: the context was not told.
        EXPECT_TRUE(holding(requestLogFrom(before), {" SecurityLevel 7 "}).empty());
    });
}

TEST_F(LevelDirectories, AChoiceTheContextCannotFollowIsReported) {
    // The context's re-reading of the roles fails.
    const std::string unreadable =
        R"("answers": [{"interface": "SecurityLevel", "op": 7, "results": [["int", 0]],)"
        R"( "messages": [[2, 120013, "no roles"]]}])";
    withContext("/Corp", 1, unreadable, [&](ClientContext&) {
        const SecurityLevel corp = handle<SecurityLevel>(corporate);
        struct Case {
            const char* name;
            // Stored as a function so that the choice is made inside the loop, after the messages
            // are cleared and the log is marked.
            std::function<int()> choose;
            int number;
            std::string sent;
        };
        const Case cases[] = {
            {"activate", [&] { return corp->activate("r"); }, 112120, activation("r")},
            {"deactivate", [&] { return corp->deactivate("r"); }, 112135, deactivation("r")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            handler.clear();
            const size_t before = requestLog().size();
            // The caller gets -1 although the repository accepted the choice. The result therefore
            // does not tell whether the repository changed; the log check below does.
            EXPECT_EQ(c.choose(), -1);
            // The repository's choice is not taken back.
            EXPECT_EQ(holding(requestLogFrom(before), roleCalls), Log{c.sent});
            // The role appears in the final error as a text made from another message, so that
            // text is built here first and passed on as an argument.
            const std::string role = Expected{MESSAGE, 112053, {"r"}}.text();
            // Only the last two messages are fixed: 115025, then the number that belongs to the
            // kind of choice, with the role, the user and the level. Whatever the failed
            // re-reading posted before them is left open.
            expectLastMessages({{ERROR, 115025, {}}, {ERROR, c.number, {role, "u1", "Corp"}}},
                               false);
        }
    });
}

} // namespace
