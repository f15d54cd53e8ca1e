// Copies of a set of file versions at the peer's fixture repository: which
// copy specification text each file version sends to the repository, what
// is refused before anything is asked, where the texts are looked for, and
// that no temporary file stays behind.
#include "tests/repository/FixtureRepositoryPeer.h"

#include "tests/context/FreshProcess.h"
#include "tests/support/JournalText.h"
#include "tests/support/TestTree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "context/ClientContext.h"
#include "foundation/K5_PathName.h"
#include "foundation/PathName.h"
#include "repository/ConfigVersion.h"
#include "repository/FileVersion.h"
#include "repository/SystemVersion.h"

namespace {

namespace fx = fixtureRepository;
namespace fs = std::filesystem;

// The copied file versions lie in `source`, the frozen configuration, and the requests go to the
// system version at `target`, in another configuration of the same project.
const std::string frozenConfig = "Corp/Proj/Main/1";
const std::string source = frozenConfig + "/Analysis/Billing";
const std::string target = "Corp/Proj/Main/2/Analysis/Billing";
// The path of the file that maps file types to specification texts. `restart` puts other contents
// under this path, so a test can state its own rules.
const std::string copySpecs = source + "/customFiles/copyspecs/1";
// A configuration version of no configuration: no system has a version in it.
const std::string strayConfig = "images/ConfigVersion";

// The texts of the fixture's "gdr" files.
const std::string classes = "copy the classes\n";
// Each text is different, so finding one in a request tells which file it came from. "spec.x"
// holds `byX`, "general" holds `general` and "classes" holds `classes`.
const std::string general = "copy in general\n";
const std::string byX = "copy by the x rules\n";

// The specification texts as the copy request carries them.
std::string textsHex(const std::vector<std::string>& texts) {
    // Eight hex digits and the closing null. The sequence starts with its element count as a
    // four-byte number, so two texts begin with "00000002" and an empty list is "00000000" alone.
    char count[9];
    std::snprintf(count, sizeof count, "%08zx", texts.size());
    std::string hex = count;
    for (const std::string& text : texts)
        hex += xdrHex(text);
    return hex;
}

// A text as a JSON string, its line ends escaped too.
std::string jsonLines(const std::string& text) {
    // Only line ends, quotes and backslashes are escaped; another control character would go
    // through as it is and spoil the JSON. The rules "cad|classes" with a line end come out as one
    // quoted string ending in a backslash and an n.
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Names are relative to `source`, so a file version from elsewhere cannot be built with this.
// Order and duplicates are kept: "Orders" twice gives two elements, which the tests of repeated
// types rely on.
ORB_Sequence<FileVersion> versions(const std::vector<std::string>& names) {
    ORB_Sequence<FileVersion> list;
    for (const std::string& name : names)
        list.at(list.count, 1) = FileVersion(fx::id(source + "/" + name));
    return list;
}

// Writing at index `count` appends one element. Callers name T themselves, since it cannot be
// deduced from a braced list.
template <class T> ORB_Sequence<T> listOf(const std::vector<T>& elements) {
    ORB_Sequence<T> list;
    for (const T& element : elements)
        list.at(list.count, 1) = element;
    return list;
}

// Gives each test its own TEMP directory and a peer that can be restarted with a scenario of the
// test's making. The tests then judge a copy from outside: by the calls the peer recorded, the
// messages the handler took and the files left in TEMP.
class FileVersionSetCopies : public FixtureRepositoryPeer {
protected:
    void SetUp() override {
        FixtureRepositoryPeer::SetUp();
        // The value is copied into a string, because the pointer from getenv need not stay good
        // once setenv has run. The optional tells an unset TEMP from an empty one, so `TearDown`
        // can restore either.
        const char* previous = std::getenv("TEMP");
        if (previous != nullptr)
            previousTemp = previous;
        // The directory has to be there before TEMP names it, and `leftInTemp` would throw if it
        // were missing.
        fs::create_directory(temp);
        ::setenv("TEMP", temp.c_str(), 1);
    }
    // TEMP belongs to the whole process. Without this, tests that run later in it would go on
    // using this test's directory.
    void TearDown() override {
        if (previousTemp)
            ::setenv("TEMP", previousTemp->c_str(), 1);
        else
            ::unsetenv("TEMP");
        FixtureRepositoryPeer::TearDown();
    }

    // A new peer whose "copyspecs" holds `rules` (the fixture's when empty),
    // with the scenario's further members.
    void restart(const std::string& rules = "", const std::string& more = "") {
        // The running peer goes first, then the scenario is put together as the members of a JSON
        // object, without the outer braces. The new peer starts with no recorded copy requests,
        // which is why tests can expect exactly one after a restart.
        stopPeer();
        std::string scenario;
        if (!rules.empty())
            scenario = "\"file\": {\"contents\": {" + jsonText(copySpecs) + ": " + jsonLines(rules) + "}}";
        // A comma is needed only when the "file" member is already there. `more` must not bring a
        // "file" member of its own together with `rules`, or the object would have that key twice.
        if (!more.empty())
            scenario += (scenario.empty() ? "" : ", ") + more;
        start(scenario);
    }

    static SystemVersion into() { return SystemVersion(fx::id(target)); }
    static ConfigVersion config(const std::string& path = frozenConfig) {
        return ConfigVersion(fx::id(path));
    }

    // The arguments of the copy requests, in order.
    std::vector<std::string> copyRequests() const {
        // Operation 70 is the copy of a whole set. The copy of a single file version is operation
        // 24 and is not counted here.
        std::vector<std::string> found;
        for (const auto& call : repositoryCalls())
            if (call.text("interface") == "SystemVersion" && call.number("op") == 70)
                found.push_back(call.text("args_hex"));
        return found;
    }

    // The custom files asked for, as name and type, in order.
    std::vector<std::string> searches() const {
        // The path of the object asked comes first and the arguments follow after a space, so a
        // test can check the path as a prefix and the name and type as a part of the rest.
        std::vector<std::string> found;
        for (const auto& call : repositoryCalls())
            if (call.text("interface") == "CustomLevelVersion" && call.number("op") == 9)
                found.push_back(call.text("target_path") + " " + call.text("args_hex"));
        return found;
    }

    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: a name with "zd-test-" further in still counts as left behind.
    std::vector<std::string> leftInTemp() const {
        std::vector<std::string> left;
        // The peer keeps its own scratch tree there too.
        for (const auto& entry : fs::directory_iterator(temp))
            if (entry.path().filename().string().rfind("zd-test-", 0) != 0)
                left.push_back(entry.path().filename().string());
        return left;
    }

    // `tree` must stay declared before `temp`, whose initial value is a path within it; members
    // are initialized in the order of declaration.
    TestTree tree;
    const std::string temp = tree / "temp";
    std::optional<std::string> previousTemp;
};

// `texts` runs parallel to `versions`: the text at a position is the one expected for the file
// version at that position. An empty `posted` means that no message may appear.
struct RulesCase {
    const char* name;
    std::string rules;
    std::vector<std::string> versions;
    std::vector<std::string> texts;
    std::vector<int> posted;
};

// A record is a type and a file name with a bar between, and "*" is the default. A matching record
// ends the reading; without one the last default counts. With "*|general", "cad|classes",
// "*|spec.x", Orders (type "cad") stops at the second record and gets `classes`, while Stock reads
// to the end and gets the text of "spec.x".
TEST_F(FileVersionSetCopies, EachFileTypeSendsTheTextItsRecordNames) {
    const RulesCase cases[] = {
        {"a default record first", "*|general\ncad|classes\n", {"Orders", "Stock"},
         {classes, general}, {}},
        {"a default record last", "cad|classes\n*|general\n", {"Orders", "Stock"},
         {classes, general}, {}},
        {"the later default serves the types without a record", "*|general\n*|spec.x\n",
         {"Orders", "Stock"}, {byX, byX}, {}},
        {"a match before the second default stops the reading",
         "*|general\ncad|classes\n*|spec.x\n", {"Orders", "Stock"}, {classes, byX}, {}},
        {"a key differs by case", "CAD|classes\n*|general\n", {"Orders"}, {general}, {}},
        {"a type names its own file twice", "cad|classes\n*|general\n", {"Orders", "Orders"},
         {classes, classes}, {}},
    };
    for (const RulesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new peer, both for its rules and so that the count of requests below
        // starts from nothing.
        restart(c.rules);
        ORB_Sequence<FileVersion> copied;
        EXPECT_EQ(into()->copy(versions(c.versions), SystemVersion::overwrite, copied, config()), 0);
        EXPECT_EQ(numbers(), c.posted) << (handler.count() ? textOf(0) : "");
        const std::vector<std::string> requests = copyRequests();
        ASSERT_EQ(requests.size(), 1u);
        // The copy mode follows the texts directly, and overwrite is sent as 2. Matching both as
        // one piece checks the number of texts, their order and the mode together: for Orders and
        // Stock it is the count 2, the two texts, then 2 again.
        EXPECT_NE(requests[0].find(textsHex(c.texts) + "00000002"), std::string::npos)
            << requests[0];
        EXPECT_EQ(copied.count, static_cast<int>(c.versions.size()));
        // Nothing is kept between the file versions: each reads its own.
        EXPECT_EQ(searches().size(), 2 * c.versions.size());
        EXPECT_EQ(leftInTemp(), std::vector<std::string>{});
    }
}

// A record the reader refuses before the one that answers (Orders's type
// is "cad") leaves the type without an answer and the set is not copied;
// one after it is never read.
TEST_F(FileVersionSetCopies, ARecordThatCannotBeReadBeforeTheAnswerCopiesNothing) {
    // The second message tells the kinds of refusal apart: 11008 for a record without a bar, 11007
    // for one with a third field. In the last case only 11008 appears, so the reading ends at the
    // first refused record. A default read before it, as in the first case, is not used as a way
    // out.
    const struct {
        const char* name;
        std::string rules;
        std::vector<int> posted; // empty: copied with the text of "classes"
    } cases[] = {
        {"before the record that answers", "*|general\nlonely\ncad|classes\n", {11006, 11008, 112305, 112303}},
        {"the record that answers", "cad|classes|more\n*|general\n", {11006, 11007, 112305, 112303}},
        {"after the record that answers", "cad|classes\n*|general\nlonely\n", {}},
        {"only records that cannot be read", "lonely\ncad|classes|more\n", {11006, 11008, 112305, 112303}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.rules);
        ORB_Sequence<FileVersion> copied;
        EXPECT_EQ(into()->copy(versions({"Orders"}), SystemVersion::overwrite, copied, config()),
                  c.posted.empty() ? 0 : -1);
        EXPECT_EQ(numbers(), c.posted);
        const std::vector<std::string> requests = copyRequests();
        if (c.posted.empty()) {
            // An assertion and not an expectation, since the next line indexes the list.
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_NE(requests[0].find(textsHex({classes}) + "00000002"), std::string::npos) << requests[0];
            EXPECT_EQ(copied.count, 1);
            // One search is for "copyspecs" and one for the file its record names. In the failing
            // cases below only the first is made, because no record gave a file name to look for.
            EXPECT_EQ(searches().size(), 2u);
        } else {
            // Four messages must be there before the third can be read; that is the one that has
            // to name the file with the bad record.
            ASSERT_EQ(handler.count(), 4);
            EXPECT_NE(textOf(2).find("copyspecs"), std::string::npos) << textOf(2);
            EXPECT_EQ(requests, std::vector<std::string>{});
            EXPECT_EQ(copied.count, 0);
            EXPECT_EQ(searches().size(), 1u);
        }
        EXPECT_EQ(leftInTemp(), std::vector<std::string>{});
    }
    // Of a set, a type whose answer lies past the refused record stops the
    // whole copy, though the first type was answered.
    restart("cad|classes\n*|general\nlonely\n");
    // A default is final only when the whole file has been read, because a later record could
    // still match or replace it. Stock therefore meets "lonely", although "*|general" stands
    // before it; Orders alone would have stopped at the first record.
    ORB_Sequence<FileVersion> copied;
    EXPECT_EQ(into()->copy(versions({"Orders", "Stock"}), SystemVersion::overwrite, copied, config()), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{11006, 11008, 112305, 112303}));
    EXPECT_EQ(copyRequests(), std::vector<std::string>{});
}

// One name for two file versions means one text for the whole set, so the request carries a count
// of 1, not 2. The directories "a" and "b" are cut off at the backslashes and only "spec.x" is
// looked for.
TEST_F(FileVersionSetCopies, OnlyTheFileNamePartOfASpecificationNameCounts) {
    restart();
    ORB_Sequence<FileVersion> copied;
    EXPECT_EQ(into()->copy(versions({"Orders", "Stock"}), listOf<PathName>({PathName("a\\b\\spec.x")}),
                           SystemVersion::skip, copied, config()),
              0);
    EXPECT_EQ(numbers(), std::vector<int>{});
    const std::vector<std::string> requests = copyRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Skip is sent as 3, directly after the single text.
    EXPECT_NE(requests[0].find(textsHex({byX}) + "00000003"), std::string::npos) << requests[0];
    // There is a single search: "copyspecs" is not consulted when the file is named by the caller,
    // and the file is read once however many file versions share it.
    const std::vector<std::string> asked = searches();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(xdrHex("spec.x") + xdrHex("gdr")), std::string::npos) << asked[0];
    // The lookup starts from the system the file versions come from, not from the one they are
    // copied into.
    EXPECT_EQ(asked[0].substr(0, source.size()), source);
}

// One call of a list form that is refused: its messages, its first
// parameter, and nothing asked of the repository.
struct RefusedCase {
    // `call` returns what the copy returned, and `firstParameter` is text that the first message
    // must contain, which ties the refusal to the argument at fault.
    const char* name;
    std::function<int(SystemVersion_proxy&)> call;
    std::vector<int> posted;
    std::string firstParameter;
};

// A list of texts or names must have one element for the whole set or one for each file version.
// With three file versions, two elements and none are both refused, while a single one is accepted
// elsewhere in these tests. An empty set and a nil configuration version are refused in each form
// tried here.
TEST_F(FileVersionSetCopies, WhatIsRefusedAsksNothing) {
    const ORB_Sequence<FileVersion> none;
    // Both lists are captured by reference in the calls below, so they must outlive `cases`.
    const ORB_Sequence<FileVersion> three = versions({"Orders", "Stock", "Lifecycle"});
    const RefusedCase cases[] = {
        {"two texts for three file versions",
         [&](SystemVersion_proxy& sv) {
             ORB_Sequence<FileVersion> copied;
             return sv.copy(three, listOf<String>({"a", "b"}), SystemVersion::abort, copied, config());
         },
         {120011}, "configSpecs"},
        {"two names for three file versions",
         [&](SystemVersion_proxy& sv) {
             ORB_Sequence<FileVersion> copied;
             return sv.copy(three, listOf<PathName>({PathName("a"), PathName("b")}),
                            SystemVersion::abort, copied, config());
         },
         {120011}, "configFiles"},
        {"no texts",
         [&](SystemVersion_proxy& sv) {
             ORB_Sequence<FileVersion> copied;
             return sv.copy(three, ORB_Sequence<String>(), SystemVersion::abort, copied, config());
         },
         {120011}, "configSpecs"},
        {"an empty set by texts",
         [&](SystemVersion_proxy& sv) {
             ORB_Sequence<FileVersion> copied;
             return sv.copy(none, listOf<String>({"a"}), SystemVersion::abort, copied, config());
         },
         {120011}, "version"},
        {"an empty set by types",
         [&](SystemVersion_proxy& sv) {
             ORB_Sequence<FileVersion> copied;
             return sv.copy(none, SystemVersion::abort, copied, config());
         },
         {120011}, "version"},
        {"an empty set by the default",
         [&](SystemVersion_proxy& sv) {
             ORB_Sequence<FileVersion> copied;
             return sv.copy(none, copied, config());
         },
         {120011}, "version"},
        {"no configuration version by types",
         [&](SystemVersion_proxy& sv) {
             ORB_Sequence<FileVersion> copied;
             return sv.copy(three, SystemVersion::abort, copied, ConfigVersion());
         },
         {120011}, "configVersion"},
        {"no configuration version by texts",
         [&](SystemVersion_proxy& sv) {
             ORB_Sequence<FileVersion> copied;
             return sv.copy(three, listOf<String>({"a"}), SystemVersion::abort, copied, ConfigVersion());
         },
         {120011}, "configVersion"},
    };
    // One peer serves all the cases. Nothing may reach it, so there is nothing to reset between
    // them, and the last checks of the test cover all the cases at once.
    restart();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the messages of the previous case would still be first and `textOf(0)`
        // would be judged against the wrong parameter.
        handler.clear();
        // The count covers calls of any kind, not just copies, so even a harmless question to the
        // repository would fail the case.
        const size_t before = repositoryCalls().size();
        EXPECT_EQ(c.call(*into().proxy()), -1);
        EXPECT_EQ(numbers(), c.posted) << (handler.count() ? textOf(0) : "");
        ASSERT_FALSE(numbers().empty());
        EXPECT_NE(textOf(0).find(c.firstParameter), std::string::npos) << textOf(0);
        EXPECT_EQ(repositoryCalls().size(), before);
    }
    EXPECT_EQ(copyRequests(), std::vector<std::string>{});
    EXPECT_EQ(leftInTemp(), std::vector<std::string>{});
}

// The set goes out in one request. After it each external file version, here Guide and Notes, is
// copied once more by a request of its own, and the results are appended. Three file versions with
// two external ones thus give five entries.
TEST_F(FileVersionSetCopies, ExternalFileVersionsAreCopiedLocallyAfterTheSet) {
    // The working Notes of this system version is kept in Main 2.
    const std::string workingConfig = "Corp/Proj/Main/2";
    // Guide, frozen, comes down from the repository as the copy the server
    // names (Model); Notes, a working version, is copied from its file.
    const std::string guide = target + "/externalFiles/Guide";
    const std::string model = target + "/externalFiles/Model";
    const std::string notesFrom = tree / "from/Notes.txt";
    struct Case {
        const char* name;
        bool notesThere;
        std::vector<std::string> copied;
        std::vector<int> posted;
    };
    // When the file of Notes is missing only the last entry changes, to nil; the repository's own
    // copy of Notes stays in the list.
    const Case cases[] = {
        {"both copied", true, {source + "/Orders", guide, source + "/Notes", model, target + "/Notes"}, {}},
        {"the file of Notes is missing", false, {source + "/Orders", guide, source + "/Notes", model, "nil"},
         {2, 11017, 11029, 112132}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both directories are emptied, since "Notes.txt" written by the first case would hide the
        // failure in the second. Only "from" is made again; the copies are expected in "into"
        // without the test creating it.
        fs::remove_all(tree / "from");
        fs::remove_all(tree / "into");
        fs::create_directories(tree / "from");
        if (c.notesThere)
            std::ofstream(notesFrom) << "the notes\n";
        // The scenario gives the source and target systems their directories, sets the context of
        // the target's Notes to the working configuration, and answers the first single copy with
        // Model. That answer is used once, so the second single copy, for Notes, does not get it.
        restart("", "\"repository\": {\"properties\": [[" + jsonText(source) + ", \"fileSystemPath\", " +
                        jsonText(tree / "from") + "], [" + jsonText(target) + ", \"fileSystemPath\", " +
                        jsonText(tree / "into") + "]], \"data\": [[" + jsonText(target + "/Notes") +
                        ", \"context\", " + jsonText(workingConfig) + "]]}, \"answers\": [{\"interface\": \"SystemVersion\", " +
                        "\"op\": 24, \"once\": true, \"results\": [[\"ref\", " + fx::json(fx::id(model)) + "]]}]");
        ORB_Sequence<FileVersion> copied;
        // The set is built by hand because Guide lies under `target`, which `versions` cannot
        // express.
        ORB_Sequence<FileVersion> set;
        for (const std::string& path : {source + "/Orders", guide, source + "/Notes"})
            set.at(set.count, 1) = FileVersion(fx::id(path));
        // The result is 0 in both cases: a local copy that fails shows in the nil entry and the
        // messages, not in the return value.
        EXPECT_EQ(into()->copy(set, SystemVersion::abort, copied, config()), 0);
        EXPECT_EQ(copyRequests().size(), 1u);
        int single = 0;
        for (const auto& call : repositoryCalls())
            single += call.text("interface") == "SystemVersion" && call.number("op") == 24;
        EXPECT_EQ(single, 2) << "one copy(FileVersion, ConfigVersion) per external file version";
        // The repository's three copies, then the local copy of each external
        // one: nil where it failed, and its messages tell why.
        std::vector<std::string> paths;
        // Nil is turned into a word before any path is asked for, so that the whole list can be
        // compared as text.
        for (int i = 0; i < copied.count; ++i)
            paths.push_back(copied.at(i).isNil() ? "nil" : fx::pathsOf(copied.at(i)).front());
        EXPECT_EQ(paths, c.copied);
        EXPECT_EQ(numbers(), c.posted) << (handler.count() ? textOf(0) : "");
        // Guide's file must arrive in both cases: the failure of Notes does not undo or prevent
        // it.
        EXPECT_EQ(readWholeFile(tree / "into/Use_Case_Model.txt"), "Model as the repository keeps it\n");
        EXPECT_EQ(readWholeFile(tree / "into/Notes.txt"), c.notesThere ? "the notes\n" : "");
        EXPECT_EQ(leftInTemp(), std::vector<std::string>{});
    }
}

// The system of the file versions is Billing, and the given configuration version holds no version
// of it. Both forms have to stop there, before any specification is looked for, and report the
// system first and the file version second.
TEST_F(FileVersionSetCopies, FileVersionsOfASystemWithoutAVersionThereAreNotCopied) {
    restart();
    // The forms capture this by reference, so it is declared ahead of them and lives as long as
    // they do.
    ConfigVersion stray = config(strayConfig);
    const std::function<int(SystemVersion_proxy&, ORB_Sequence<FileVersion>&)> forms[] = {
        [&](SystemVersion_proxy& sv, ORB_Sequence<FileVersion>& copied) {
            return sv.copy(versions({"Orders"}), SystemVersion::abort, copied, stray);
        },
        [&](SystemVersion_proxy& sv, ORB_Sequence<FileVersion>& copied) {
            return sv.copy(versions({"Orders"}), copied, stray);
        },
    };
    for (const auto& form : forms) {
        handler.clear();
        ORB_Sequence<FileVersion> copied;
        EXPECT_EQ(form(*into().proxy(), copied), -1);
        // The exact pair is asserted first, so both texts read below are sure to exist.
        ASSERT_EQ(numbers(), (std::vector<int>{112303, 112208}));
        EXPECT_EQ(textOf(0).find("?") != std::string::npos, true) << textOf(0);
        EXPECT_NE(textOf(0).find("Billing"), std::string::npos) << textOf(0);
        EXPECT_NE(textOf(1).find("Orders"), std::string::npos) << textOf(1);
    }
    // Checked after the loop, since the peer was started once and its record covers both forms.
    EXPECT_EQ(copyRequests(), std::vector<std::string>{});
    EXPECT_EQ(searches(), std::vector<std::string>{});
}

// Where the repository has no file, the installation's is taken: that needs
// the client context, which a process makes once.
TEST_F(FileVersionSetCopies, WithoutARepositoryFileTheInstallationsServes) {
    // What goes wrong is gathered in a string and returned from the fresh process, so one failed
    // check does not keep the later ones from running.
    expectInFreshProcess([this] {
        std::string faults;
        const std::string home = tree / "home";
        fs::create_directories(home + "/etc");
        // The installation's directories are listed once per process.
        std::ofstream(home + "/etc/default.gdr") << "copy as installed\n";
        // This text differs from the repository's "classes" on purpose: the second copy below can
        // then tell which of the two was taken. The temporary stream closes at the end of the
        // statement, so the file is complete before anything reads it.
        std::ofstream(home + "/etc/classes.gdr") << "the installed classes\n";
        restart();
        configuration.set("K5_levelpath", "/Corp/Proj", K5_PW);
        // The test's installation first; the messages stay the source tree's.
        CVList<Location> roots(0, -1);
        // The order of the roots decides: the test's "home" comes first, and the K5_HOME tree, if
        // set, is added behind it for the messages.
        roots.append(new Location(home.c_str()));
        // Within this branch `source` is the K5_HOME directory and hides the constant of that
        // name.
        if (const char* source = std::getenv("K5_HOME"))
            roots.append(new Location(source));
        setInstallationRoots(roots);
        // The list of directories is kept once made, so it is dropped after the roots change. The
        // environment also has to be in place before the client context is made, because that
        // happens only once.
        flushInstallationDirCache();
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        ClientContext::global();

        // The installation's file serves where the repository has none.
        handler.clear();
        ORB_Sequence<FileVersion> copied;
        noteUnless(faults, "with the installation's default",
                   into()->copy(versions({"Orders"}), copied, config()), 0);
        noteUnless(faults, "no messages", testing::PrintToString(numbers()), "{}");
        const std::vector<std::string> requests = copyRequests();
        // The count is noted, then tested again before indexing: noting a fault does not leave the
        // function as an assertion would.
        noteUnless(faults, "one copy", requests.size(), 1u);
        if (requests.size() == 1)
            noteUnless(faults, "the installed text",
                       requests[0].find(textsHex({"copy as installed\n"}) + "00000001") != std::string::npos,
                       true);

        // A repository file of that name is taken before the installation's.
        handler.clear();
        noteUnless(faults, "by name",
                   into()->copy(versions({"Orders"}), listOf<PathName>({PathName("classes")}),
                                SystemVersion::abort, copied, config()),
                   0);
        // Clearing the handler drops messages, not the peer's record of calls, and there was no
        // restart. The first request is therefore still at index 0 and the new one at index 1.
        const std::vector<std::string> more = copyRequests();
        if (more.size() == 2)
            noteUnless(faults, "the repository's text",
                       more[1].find(textsHex({classes})) != std::string::npos, true);
        else
            noteUnless(faults, "two copies", more.size(), 2u);

        noteUnless(faults, "temporary files left", testing::PrintToString(leftInTemp()), "{}");
        return faults;
    });
}

TEST_F(FileVersionSetCopies, WithoutCopyspecsAnywhereNoTypeHasASpecification) {
    // Giving the repository's "copyspecs" another name makes a search for it come back empty,
    // while the rest of the fixture stays as it was.
    expectInFreshProcess([this] {
        std::string faults;
        restart("", "\"repository\": {\"data\": [[" + jsonText(source + "/customFiles/copyspecs") +
                        ", \"name\", \"other\"]]}");
        configuration.set("K5_levelpath", "/Corp/Proj", K5_PW);
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        ClientContext::global();
        // The plain form asks for "default", which neither place has.
        handler.clear();
        ORB_Sequence<FileVersion> copied;
        // The two forms fail on different files and so with different first messages: 112301 for
        // the missing "default" here, 115022 for the missing "copyspecs" below. Both end with
        // 112303.
        noteUnless(faults, "without a default", into()->copy(versions({"Orders"}), copied, config()), -1);
        noteUnless(faults, "its messages", testing::PrintToString(numbers()),
                   testing::PrintToString(std::vector<int>{112301, 112303}));
        noteUnless(faults, "no copy", copyRequests().size(), 0u);

        // The second list of messages must hold only its own two numbers, so the first two are
        // dropped here.
        handler.clear();
        noteUnless(faults, "without copyspecs",
                   into()->copy(versions({"Orders"}), SystemVersion::abort, copied, config()), -1);
        noteUnless(faults, "its messages too", testing::PrintToString(numbers()),
                   testing::PrintToString(std::vector<int>{115022, 112303}));
        noteUnless(faults, "still no copy", copyRequests().size(), 0u);
        noteUnless(faults, "temporary files left", testing::PrintToString(leftInTemp()), "{}");
        return faults;
    });
}

} // namespace
