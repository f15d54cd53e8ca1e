// The client halves that freeze working external file versions before a
// version operation, at the peer's fixture repository: what they freeze,
// with which comment, what the remote half is sent, what a failure undoes,
// and what becomes of the local files.
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/repository/local/RefusingShare.h"

#include "tests/context/FreshProcess.h"
#include "tests/support/JournalText.h"
#include "tests/support/TestTree.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "context/ClientContext.h"
#include "foundation/Message.h"
#include "repository/ConfigVersion.h"
#include "repository/CorporateGroupVersion.h"
#include "repository/ExternalFileVersion.h"
#include "repository/FileVersion.h"
#include "repository/GroupVersion.h"
#include "repository/PhaseVersion.h"
#include "repository/SavedGroupVersion.h"
#include "repository/SystemVersion.h"
#include "repository/UserRoleLink.h"
#include "repository/Version.h"
#include "repository/local/VersionFreezes.h"

namespace {

namespace fs = std::filesystem;
namespace fx = fixtureRepository;

// The fixture objects the tables work on. `ledger` holds Journal, Balance and Chart, the three
// external file versions that a freeze walks in that order; `ledgerCopy` is the version of Ledger
// under Review, which has Journal and Balance but no Chart.
const std::string main1 = "Corp/Proj/Main/1";
const std::string main2 = "Corp/Proj/Main/2";
const std::string analysis1 = main1 + "/Analysis";
const std::string analysis2 = main2 + "/Analysis";
const std::string design2 = main2 + "/Design";
const std::string review2 = main2 + "/Review";
const std::string ledger = analysis2 + "/Ledger";
const std::string ledgerCopy = review2 + "/Ledger";
const std::string billing1 = analysis1 + "/Billing";
const std::string journal1 = "Corp/Proj/Ledger/files/Journal/1";
const std::string groupVersion = "Corp/Proj/Billing/groups/Invoices/1";
const std::string savedGroupVersion = "Corp/Proj/Billing/savedGroups/SG2/1";
const std::string roleLink = "Corp/Proj/roleLinks/u1";

// An identifier as the journal shows it among the arguments: counter, host,
// time, class name, user words.
std::string idHex(const std::string& path) {
    // Each of the three numbers takes eight hex digits, so the buffer holds 24 characters and the
    // terminator. The cast makes the time fit %08x, which reads an unsigned int.
    const OBID id = fx::id(path);
    char words[3 * 8 + 1];
    std::snprintf(words, sizeof words, "%08x%08x%08x", id.counter, id.hostId,
                  static_cast<uint32_t>(id.time));
    char users[2 * 8 + 1];
    std::snprintf(users, sizeof users, "%08x%08x", id.user1, static_cast<uint32_t>(id.user2));
    return words + xdrHex(id.className.chars()) + users;
}

// Permission bits without the file type. -1 stands for a failed stat and has every bit set, so a
// caller that masks a bit out of it must know that the file exists; expectFiles asserts that
// first.
int modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// 0 for a handle that names something, -1 for nil: the results of the
// operations in one column.
template <class H> int named(const H& handle) {
    return handle.isNil() ? -1 : 0;
}

std::string comment(int number) {
    return Message(MESSAGE, number).text().chars();
}

// A local file afterwards: missing, or these bytes with or without the
// owner's write bit.
struct Local {
    std::string path;
    bool exists;
    std::string bytes = "";
    bool writable = true;
};

// Each case runs against a peer started for it with a JSON scenario. The steps keep one order:
// restart with the scenario, write the local files, make the call, then compare result, messages,
// calls and files. A file written before restart would be lost, since restart removes D.
class VersionFreezes : public FixtureRepositoryPeer {
protected:
    // The peer with Ledger's directory at D; `phaseContext` gives Main 2's
    // version of Analysis Main 2 as its current context.
    // `properties` and `data` are further entries of those lists, each
    // with a leading ", ".
    void startWith(const std::string& more = "", bool phaseContext = true,
                   const std::string& properties = "", const std::string& data = "",
                   const std::string& faults = "") {
        // The scenario is put together as JSON text. `properties` and `data` are appended inside
        // lists that already hold an entry, which is why they bring their own leading comma, while
        // `more` stands beside "repository" and gets its comma here. Without a phase context the
        // data row holds a bare null and not a quoted path.
        std::string repository = "\"repository\": {\"properties\": [[" + jsonText(ledger) +
                                 ", \"fileSystemPath\", " + jsonText(D) + "]" + properties +
                                 "], \"data\": [[" + jsonText(analysis2) + ", \"context\", " +
                                 (phaseContext ? jsonText(main2) : "null") + "]" + data + "]";
        if (!faults.empty())
            repository += ", \"faults\": [" + faults + "]";
        start(repository + "}" + (more.empty() ? "" : ", " + more));
    }
    void restart(const std::string& more = "", bool phaseContext = true,
                 const std::string& properties = "", const std::string& data = "",
                 const std::string& faults = "") {
        // The peer is stopped before its directory is removed, and the directory is gone before
        // the next peer starts, so that neither calls nor files of the previous case reach the
        // next one; the tables compare whole lists of changes and depend on that.
        stopPeer();
        fs::remove_all(D);
        startWith(more, phaseContext, properties, data, faults);
    }

    // A scripted answer of one operation on one fixture object.
    static std::string answer(const std::string& interface, int op, const std::string& path,
                              const std::string& result = "[\"int\", -1]") {
        // The answer is tied to one object by the counter of its identifier, so in a walk over
        // three file versions just the chosen one fails. The default result is the int -1 of a
        // refused operation; for operations that return an object the cases pass a null "ref"
        // instead.
        return "{\"interface\": \"" + interface + "\", \"op\": " + std::to_string(op) +
               ", \"counter\": " + std::to_string(fx::id(path).counter) + ", \"results\": [" +
               result + "]}";
    }
    static std::string answers(const std::vector<std::string>& list) {
        std::string text;
        for (const std::string& a : list)
            text += (text.empty() ? "" : ", ") + a;
        return "\"answers\": [" + text + "]";
    }

    // A fixture path as the lists below show it: the file versions of
    // Ledger's version by name, those of its copy under "copy/", any other
    // object by its last name.
    static std::string shortName(const std::string& path) {
        // Without this both versions of Ledger would give the same names:
        // "Corp/Proj/Main/2/Review/Ledger/Journal" becomes "copy/Journal", while the same name
        // under Analysis becomes "Journal". The slash in the prefix leaves the copy itself to the
        // next test.
        if (path.rfind(ledgerCopy + "/", 0) == 0)
            return "copy/" + path.substr(ledgerCopy.size() + 1);
        if (path == ledgerCopy)
            return "copy";
        // A numbered version shows its number: Main 2 becomes "2", a group version "1". A path
        // without a slash stays whole, since npos + 1 is 0.
        return path.substr(path.rfind('/') + 1);
    }

    // Every call on a fixture object but the image requests, as "interface
    // op name"; a file transfer as "transfer", its kind (1 upload, 2
    // download) and the name.
    std::vector<std::string> sent() const {
        std::vector<std::string> found;
        for (const auto& call : repositoryCalls()) {
            const std::string name = shortName(call.text("target_path"));
            // A transfer is told by its kind before the operation number is looked at, so it
            // cannot be dropped as an image request, whose operation is 0.
            if (call.number("kind") == 2)
                found.push_back("transfer " + call.text("transfer") + " " + name);
            else if (call.number("op") != 0)
                found.push_back(call.text("interface") + " " + call.text("op") + " " + name);
        }
        return found;
    }
    // The same without the questions: the calls that change the repository
    // or move contents.
    std::vector<std::string> changes() const {
        // Keys are interface and operation number without the object's name. A new query that a
        // client half sends has to be added here, or it shows up as a change in each table that
        // meets it; an operation that changes something must stay out, or the tables would no
        // longer see it.
        static const std::set<std::string> questions = {
            "Version 1",        "ConfigVersion 1", "ConfigVersion 8",  "PhaseVersion 3",
            "PhaseVersion 10",  "SystemVersion 3", "SystemVersion 14", "SystemVersion 15",
            "PropertyObject 4", "PropertyObject 5", "RepositoryObject 1", "RepositoryObject 3",
            "System 10",        "Phase 10"};
        std::vector<std::string> found;
        for (const std::string& call : sent()) {
            // Cuts at the last blank: "ConfigVersion 8 2" becomes "ConfigVersion 8", a question,
            // while "transfer 1 Journal" becomes "transfer 1", which is not in the set and is
            // kept.
            const std::string head = call.substr(0, call.rfind(' '));
            if (!questions.count(head))
                found.push_back(call);
        }
        return found;
    }
    // The argument bytes of every call of that operation, in order.
    std::vector<std::string> argumentsOf(const std::string& interface, int op) const {
        std::vector<std::string> found;
        for (const auto& call : repositoryCalls())
            if (call.number("kind") != 2 && call.text("interface") == interface &&
                call.number("op") == op)
                found.push_back(call.text("args_hex"));
        return found;
    }

    // The messages end with `expected`, and none are posted when it is
    // empty: the messages of a failing step itself stand before its own.
    void expectPosted(const std::vector<int>& expected) const {
        // Compared from the back: with {112145} expected, {120013, 112145} passes and {112145,
        // 120013} does not. An empty expectation would match every list that way, so it asks for
        // an empty list on its own.
        const std::vector<int> got = numbers();
        EXPECT_TRUE(got.size() >= expected.size() && (!expected.empty() || got.empty()) &&
                    std::equal(expected.rbegin(), expected.rend(), got.rbegin()))
            << testing::PrintToString(got);
    }

    // One case of a table after its restart: its local files written, the
    // call, then its result, messages (the texts of its own first one),
    // changes and files.
    template <class Case> void runCase(const Case& c) {
        // A template because the row types of the tables differ but share these member names:
        // files, call, result, posted, changes, after and texts.
        for (const auto& [name, bytes] : c.files)
            write(name, bytes);
        EXPECT_EQ(c.call(), c.result);
        expectPosted(c.posted);
        EXPECT_EQ(changes(), c.changes);
        expectFiles(c.after);
        if (!c.texts.empty()) {
            // The texts belong to the first of the expected messages, and without one there is no
            // index to look at. A failure here leaves runCase, and the caller's loop goes on with
            // its next case.
            ASSERT_FALSE(c.posted.empty());
            // With four messages posted and two expected, the index is 4 - 2 = 2: the messages of
            // the failing step itself come first and are not the ones checked.
            const int last = static_cast<int>(numbers().size() - c.posted.size());
            EXPECT_TRUE(holdsInOrder(textOf(last), c.texts)) << textOf(last);
        }
    }

    std::string inD(const std::string& name) const { return D + "/" + name; }
    void write(const std::string& name, const std::string& bytes, int mode = 0644) const {
        const std::string path = inD(name);
        fs::create_directories(fs::path(path).parent_path());
        // The temporary stream is destroyed at the end of this statement, so the bytes are written
        // and the file is closed before the mode is set. Setting the mode by chmod also makes it
        // independent of the umask.
        std::ofstream(path, std::ios::binary) << bytes;
        ::chmod(path.c_str(), static_cast<mode_t>(mode));
    }
    void expectFiles(const std::vector<Local>& files) const {
        for (const Local& f : files) {
            SCOPED_TRACE(f.path);
            const std::string path = inD(f.path);
            // Fatal, because a missing file has neither bytes nor mode to compare; the rest of the
            // list is then not checked.
            ASSERT_EQ(fs::exists(path), f.exists);
            if (!f.exists)
                continue;
            EXPECT_EQ(readWholeFile(path), f.bytes);
            // Only the owner's write bit counts, so 0644 and 0600 are alike here; the whole mode
            // is printed in octal when the check fails.
            EXPECT_EQ((modeOf(path) & 0200) != 0, f.writable) << std::oct << modeOf(path);
        }
    }

    // Must stand before D, which is initialised from it: members are initialised in the order of
    // their declaration.
    TestTree tree;
    const std::string D = tree / "ledger";
};

// One operation: its scenario, the local files before, the call, and what
// it answers, posts, changes and leaves on disk.
struct OperationCase {
    const char* name;
    std::string more;
    bool phaseContext;
    std::vector<std::pair<std::string, std::string>> files;
    // Every operation is reduced to an int, handles through `named`, so that one table holds them
    // all. The lambdas may capture the test's locals by reference, as they are called while these
    // still live.
    std::function<int()> call;
    int result;
    std::vector<int> posted;
    std::vector<std::string> changes;
    std::vector<Local> after = {};
    // The parameters of the first message posted.
    std::vector<std::string> texts = {};
};

// --- Configuration and phase versions ------------------------------------------

TEST_F(VersionFreezes, ConfigurationAndPhaseVersionsFreezeWhatTheyConcern) {
    // What a selection or copy freezes is this side's version of the same phase, not the one
    // handed in: Analysis of Main 1 selected into Main 2 freezes the files of Main 2's own
    // Analysis, while the row for Review, without a version there, freezes nothing.
    const std::string ledgerFiles = "journal\n";
    const auto config = [](const std::string& path) { return ConfigVersion(fx::id(path)); };
    const auto phase = [](const std::string& path) { return PhaseVersion(fx::id(path)); };
    const auto system = [](const std::string& path) { return SystemVersion(fx::id(path)); };
    // No "transfer 1" stands before these, because the rows that use this list have no local
    // files: a freeze uploads a file only when there is one.
    const std::vector<std::string> freezeLedger = {"ExternalFileVersion 1 Journal",
                                                   "ExternalFileVersion 1 Balance",
                                                   "ExternalFileVersion 1 Chart"};
    // The undo of the same freezes, version by version. Each is downloaded first since no local
    // file exists; where the file was there and was uploaded, the rows show the unfreeze alone.
    const std::vector<std::string> unfreezeLedger = {
        "transfer 2 Journal", "ExternalFileVersion 2 Journal", "transfer 2 Balance",
        "ExternalFileVersion 2 Balance", "transfer 2 Chart", "ExternalFileVersion 2 Chart"};
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The rows rely on the fixture's states: Main 1 and Design are frozen and get the remote call
    // alone, and so does Main 2 when Analysis has no current context. The remote call stands
    // between the freezes and their undo, which follows only when that call answers -1 or nil. In
    // the row where Chart is refused, Chart itself is not unfrozen, as its remote freeze answered
    // -1; Journal and Balance are, without a download, because their files are there.
    const std::vector<OperationCase> cases = {
        {"a frozen configuration version", "", true, {},
         [&] { return config(main1)->freeze("c"); }, 0, {}, {"ConfigVersion 6 1"}},
        {"phase versions without a current context", "", false, {},
         [&] { return config(main2)->freeze("c"); }, 0, {}, {"ConfigVersion 6 2"}},
        {"a working configuration version", "", true, {},
         [&] { return config(main2)->freeze("c"); }, 0, {},
         plus(freezeLedger, {"ConfigVersion 6 2"})},
        {"the third of three fails to freeze",
         answers({answer("ExternalFileVersion", 1, ledger + "/Chart")}), true,
         {{"Journal.txt", ledgerFiles}, {"Balance.txt", ledgerFiles}},
         [&] { return phase(analysis2)->freeze("c"); }, -1, {112145},
         {"transfer 1 Journal", "ExternalFileVersion 1 Journal", "transfer 1 Balance",
          "ExternalFileVersion 1 Balance", "ExternalFileVersion 1 Chart",
          "ExternalFileVersion 2 Journal", "ExternalFileVersion 2 Balance"},
         {{"Journal.txt", true, ledgerFiles, true}, {"Balance.txt", true, ledgerFiles, true}},
         {"Analysis"}},
        {"the remote derive answers nil",
         answers({answer("ConfigVersion", 4, main2, "[\"ref\", null]")}), true, {},
         [&] { return named(config(main2)->derive()); }, -1, {},
         plus(plus(freezeLedger, {"ConfigVersion 4 2"}), unfreezeLedger),
         {{"Journal.txt", true, repositoryContents("Journal"), true},
          {"Chart.bin", true, repositoryContents("Chart"), true}}},
        {"derive of a phase version into a configuration version", "", true, {},
         [&] { return named(config(main2)->derive(phase(analysis1))); }, 0, {},
         plus(freezeLedger, {"ConfigVersion 17 2"})},
        {"a failed freeze before a derive of a phase version",
         answers({answer("ExternalFileVersion", 1, ledger + "/Journal")}), true, {},
         [&] { return named(config(main2)->derive(phase(analysis1))); }, -1, {112137},
         {"ExternalFileVersion 1 Journal"}, {}, {"Analysis", "2"}},
        {"a copy freezes the counterparts of the other's phase versions", "", true, {},
         [&] { return config(main2)->copy(config(main1)); }, 0, {},
         plus(freezeLedger, {"ConfigVersion 5 2"})},
        {"selecting while that phase's version is frozen", "", true, {},
         [&] { return config(main2)->select(phase(design2), LinkObject::fixed); }, 0, {},
         {"ConfigVersion 18 2"}},
        {"selecting a phase without a version there", "", true, {},
         [&] { return config(main2)->select(phase(review2), LinkObject::fixed); }, 0, {},
         {"ConfigVersion 18 2"}},
        {"selecting over a working version of the phase", "", true, {},
         [&] { return config(main2)->select(phase(analysis1), LinkObject::fixed); }, 0, {},
         plus(freezeLedger, {"ConfigVersion 18 2"})},
        {"a failed deselection unfreezes in the version's context",
         answers({answer("ConfigVersion", 19, main2)}), true, {},
         [&] { return config(main2)->deselect(phase(analysis2)); }, -1, {},
         plus(plus(freezeLedger, {"ConfigVersion 19 2"}), unfreezeLedger)},
        {"a removal is the remote half alone", "", true, {},
         [&] { return config(main2)->remove(phase(analysis2)); }, 0, {}, {"ConfigVersion 20 2"}},
        {"a phase version's copy of another", "", true, {},
         [&] { return phase(analysis2)->copy(phase(design2)); }, 0, {},
         plus(freezeLedger, {"PhaseVersion 8 Analysis"})},
        {"a phase version's derive of a system version", "", true, {},
         [&] { return named(phase(analysis2)->derive(system(ledger), config(main2))); }, 0, {},
         plus(freezeLedger, {"PhaseVersion 19 Analysis"})},
        {"a phase version's select answering -1",
         answers({answer("PhaseVersion", 21, analysis2)}), true, {},
         [&] { return phase(analysis2)->select(system(ledger), LinkObject::fixed); }, -1, {},
         plus(plus(freezeLedger, {"PhaseVersion 21 Analysis"}), unfreezeLedger)},
        {"a phase version's deselect of a system version", "", true, {},
         [&] { return phase(analysis2)->deselect(system(ledger)); }, 0, {},
         plus(freezeLedger, {"PhaseVersion 22 Analysis"})},
        {"a frozen phase version", "", true, {},
         [&] { return phase(design2)->freeze("c"); }, 0, {}, {"PhaseVersion 9 Design"}},
        // Ledger's Chart has no counterpart in the copy.
        {"a system version copied where that system has none", "", true,
         {{"Journal.txt", "journal\n"}, {"Balance.txt", "balance\n"}},
         [&] { return named(phase(review2)->copy(system(ledger), config(main2))); }, 0, {},
         {"PhaseVersion 20 Review", "ExternalFileVersion 4 copy/Journal",
          "PropertyObject 6 copy/Journal", "ExternalFileVersion 4 copy/Balance",
          "PropertyObject 6 copy/Balance"},
         {{"copies/Journal.txt", true, "journal\n"}, {"copies/Balance.txt", true, "balance\n"}}},
        {"contents that cannot follow the copy", "", true, {{"Journal.txt", "journal\n"}},
         [&] { return named(phase(review2)->copy(system(ledger), config(main2))); }, -1,
         {112132, 112132},
         {"PhaseVersion 20 Review", "ExternalFileVersion 4 copy/Journal",
          "PropertyObject 6 copy/Journal", "ExternalFileVersion 4 copy/Balance",
          "PropertyObject 6 copy/Balance"},
         {{"copies/Journal.txt", true, "journal\n"}}},
        {"a system version copied over a working one that answers nil", "", true, {},
         [&] { return named(phase(analysis2)->copy(system(ledger), config(main2))); }, -1, {},
         plus(plus(freezeLedger, {"PhaseVersion 20 Analysis"}), unfreezeLedger)},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.more, c.phaseContext);
        runCase(c);
    }
}

TEST_F(VersionFreezes, ACopysCounterpartsAreFoundByQualifiedNameAndType) {
    restart();
    EXPECT_EQ(named(PhaseVersion(fx::id(review2))
                        ->copy(SystemVersion(fx::id(ledger)), ConfigVersion(fx::id(main2)))),
              -1);
    // Chart's lookup (by its item's qualified name) finds nothing and is
    // skipped; Journal's copy fails
    // without a local file and ends the step.
    EXPECT_EQ(argumentsOf("SystemVersion", 15),
              std::vector<std::string>{xdrHex("Journal") + xdrHex("txt")});
    // With Journal's and Balance's files in place the walk gets past both and asks for the third
    // as well. Chart is looked up as "Sheets/Chart" of type "bin", has no counterpart, and the
    // copy still answers 0.
    restart();
    write("Journal.txt", "journal\n");
    write("Balance.txt", "balance\n");
    EXPECT_EQ(named(PhaseVersion(fx::id(review2))
                        ->copy(SystemVersion(fx::id(ledger)), ConfigVersion(fx::id(main2)))),
              0);
    EXPECT_EQ(argumentsOf("SystemVersion", 15),
              (std::vector<std::string>{xdrHex("Journal") + xdrHex("txt"),
                                        xdrHex("Balance") + xdrHex("txt"),
                                        xdrHex("Sheets/Chart") + xdrHex("bin")}));
}

TEST_F(VersionFreezes, TheFreezesCarryTheCommentOfTheirOperation) {
    const auto config = ConfigVersion(fx::id(main2));
    const auto phase = [](const std::string& path) { return PhaseVersion(fx::id(path)); };
    const struct {
        const char* name;
        std::function<int()> call;
        // The comment expected in each freeze of this operation: the caller's own text for a
        // freeze, and the text of a numbered message for the others, which are given no comment.
        std::string comment;
    } cases[] = {
        {"freeze", [&] { return config->freeze("as released"); }, "as released"},
        {"derive", [&] { return named(config->derive()); }, comment(deriveFreezeComment)},
        {"derive of a phase version", [&] { return named(config->derive(phase(analysis1))); },
         comment(deriveFreezeComment)},
        {"copy", [&] { return config->copy(ConfigVersion(fx::id(main1))); },
         comment(copyFreezeComment)},
        {"select", [&] { return config->select(phase(analysis1), LinkObject::fixed); },
         comment(copyFreezeComment)},
        {"deselect", [&] { return config->deselect(phase(analysis2)); },
         comment(copyFreezeComment)},
    };
    // The message file gives both texts.
    EXPECT_NE(comment(copyFreezeComment), Message(MESSAGE, 112999).text().chars());
    // Were the two texts equal, the table below could not tell a derive's comment from a copy's.
    EXPECT_NE(comment(copyFreezeComment), comment(deriveFreezeComment));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        EXPECT_EQ(c.call(), 0);
        const std::vector<std::string> args = argumentsOf("ExternalFileVersion", 1);
        // The count form of the constructor: three freezes, for Journal, Balance and Chart, each
        // with the same comment. A fourth freeze or a differing text fails.
        EXPECT_EQ(args, std::vector<std::string>(3, xdrHex(c.comment)));
        // Only the text is taken: nothing is posted.
        EXPECT_TRUE(posted().empty()) << testing::PrintToString(numbers());
    }
}

TEST_F(VersionFreezes, ASelectionWithNothingToFreezeSendsTheVersionAndTheStatus) {
    // Design's version in Main 2 is frozen and Review has none there, two ways to have nothing to
    // freeze; both must end in the same two calls.
    for (const std::string& version : {design2, review2}) {
        SCOPED_TRACE(version);
        restart();
        EXPECT_EQ(ConfigVersion(fx::id(main2))->select(PhaseVersion(fx::id(version)),
                                                       LinkObject::fixed),
                  0);
        // Compared by sent() and not by changes(), so that the one question asked before the
        // selection, ConfigVersion 8, is checked too.
        EXPECT_EQ(sent(), (std::vector<std::string>{"ConfigVersion 8 2", "ConfigVersion 18 2"}));
        // The identifier is followed by the link status as a 32-bit word, 1 for `fixed`.
        EXPECT_EQ(argumentsOf("ConfigVersion", 18),
                  std::vector<std::string>{idHex(version) + "00000001"});
    }
}

TEST_F(VersionFreezes, AFreezeThroughTheVersionPartRunsTheLevelsOwn) {
    const struct {
        const char* path;
        // The remote call that the level's own freeze ends with; the operation number differs by
        // interface: 6, 9 and 13.
        std::string stub;
    } cases[] = {
        {"Corp/Proj/Main/2", "ConfigVersion 6 2"},
        {"Corp/Proj/Main/2/Analysis", "PhaseVersion 9 Analysis"},
        {"Corp/Proj/Main/2/Analysis/Ledger", "SystemVersion 13 Ledger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        restart();
        // The handle is of the base type, yet the freeze that runs has to be the level's: were it
        // the base's, Version 4 would be sent and the external file versions underneath would not
        // be walked.
        EXPECT_EQ(Version(fx::id(c.path))->freeze("c"), 0);
        const std::vector<std::string> got = changes();
        ASSERT_FALSE(got.empty());
        // Three file versions and the level's own call: 3 + 1 = 4.
        EXPECT_EQ(got.size(), 4u) << testing::PrintToString(got);
        EXPECT_EQ(got.back(), c.stub);
        EXPECT_TRUE(argumentsOf("Version", 4).empty());
    }
}

// --- System versions -------------------------------------------------------------

// One operation on a system version: the scenario's answers, further
// properties and data, the local files before, the call, and what it
// answers, posts, changes and leaves on disk.
struct SystemCase {
    const char* name;
    std::string more;
    std::string properties;
    std::string data;
    std::vector<std::pair<std::string, std::string>> files;
    std::function<int()> call;
    int result;
    std::vector<int> posted;
    std::vector<std::string> changes;
    std::vector<Local> after = {};
    std::vector<std::string> texts = {};
};

TEST_F(VersionFreezes, SystemVersionsMoveTheLocalFilesAroundTheirOperations) {
    // Which way a file goes depends on the operation. A derive uploads it and keeps it, a
    // deselection uploads it and then deletes it, a removal deletes it without an upload and only
    // once the remote half has succeeded. A copy or selection downloads the new version, unless a
    // working source has a local file, which is copied, or the path stays the same, where nothing
    // moves.
    const auto sv = [](const std::string& path) { return SystemVersion(fx::id(path)); };
    const auto fv = [](const std::string& path) { return FileVersion(fx::id(path)); };
    const ConfigVersion m2(fx::id(main2));
    const std::string journal = ledger + "/Journal";
    const std::string copied = ledgerCopy + "/Journal";
    // Own contents for the local file: rows that expect these bytes show that it was kept or
    // copied, rows that expect repositoryContents show that it was downloaded.
    const std::string mine = "my journal\n";
    // A nil argument leaves the repository unchanged and the message names the parameter. In the
    // rows that copy a whole system version, those files of `ledger` are frozen that have a
    // counterpart in `ledgerCopy`, so Chart is not among them. Flows goes through Version 4 before
    // the external ones, and no undo is expected for it.
    const std::vector<SystemCase> cases = {
        {"a copy freezes this version's counterparts of the other's", "", "", "", {},
         [&] { return sv(ledger)->copy(sv(ledgerCopy), m2); }, 0, {},
         {"Version 4 Flows", "ExternalFileVersion 1 Journal", "ExternalFileVersion 1 Balance",
          "SystemVersion 12 Ledger"}},
        {"the third counterpart fails to freeze",
         answers({answer("ExternalFileVersion", 1, ledger + "/Balance")}), "", "", {},
         [&] { return sv(ledger)->copy(sv(ledgerCopy), m2); }, -1, {112132},
         {"Version 4 Flows", "ExternalFileVersion 1 Journal", "ExternalFileVersion 1 Balance",
          "transfer 2 Journal", "ExternalFileVersion 2 Journal"},
         {}, {"Ledger", "Ledger"}},
        {"a failed remote copy unfreezes", answers({answer("SystemVersion", 12, ledger)}), "", "",
         {}, [&] { return sv(ledger)->copy(sv(ledgerCopy), m2); }, -1, {},
         {"Version 4 Flows", "ExternalFileVersion 1 Journal", "ExternalFileVersion 1 Balance",
          "SystemVersion 12 Ledger", "transfer 2 Journal", "ExternalFileVersion 2 Journal",
          "transfer 2 Balance", "ExternalFileVersion 2 Balance"}},
        {"a nil other", "", "", "", {}, [&] { return sv(ledger)->copy(SystemVersion(), m2); }, -1,
         {120039}, {}, {}, {"other"}},
        {"a nil configTo", "", "", "", {},
         [&] { return sv(ledger)->copy(sv(ledgerCopy), ConfigVersion()); }, -1, {120039}, {}, {},
         {"configTo"}},
        {"a freeze whose walk fails",
         answers({answer("ExternalFileVersion", 1, ledger + "/Chart")}), "", "", {},
         [&] { return sv(ledger)->freeze("c"); }, -1, {112145},
         {"ExternalFileVersion 1 Journal", "ExternalFileVersion 1 Balance",
          "ExternalFileVersion 1 Chart", "transfer 2 Journal", "ExternalFileVersion 2 Journal",
          "transfer 2 Balance", "ExternalFileVersion 2 Balance"},
         {}, {"Ledger"}},
        {"a failed remote freeze unfreezes", answers({answer("SystemVersion", 13, ledger)}), "",
         "", {{"Journal.txt", mine}}, [&] { return sv(ledger)->freeze("c"); }, -1, {},
         {"transfer 1 Journal", "ExternalFileVersion 1 Journal", "ExternalFileVersion 1 Balance",
          "ExternalFileVersion 1 Chart", "SystemVersion 13 Ledger", "ExternalFileVersion 2 Journal",
          "transfer 2 Balance", "ExternalFileVersion 2 Balance", "transfer 2 Chart",
          "ExternalFileVersion 2 Chart"},
         {{"Journal.txt", true, mine, true}}},
        {"a derive of a nil version", "", "", "", {},
         [&] { return named(sv(ledger)->derive(FileVersion(), m2)); }, -1, {120039}, {}, {},
         {"version"}},
        {"a derive in a nil configuration version", "", "", "", {},
         [&] { return named(sv(ledger)->derive(fv(journal), ConfigVersion())); }, -1, {120039},
         {}, {}, {"configVersion"}},
        {"a derive uploads first and leaves the file writable", "", "", "",
         {{"Journal.txt", mine}},
         [&] {
             ::chmod(inD("Journal.txt").c_str(), 0444);
             // The file was made read-only just now, after runCase wrote it with mode 0644, so the
             // owner's write bit that the row expects afterwards has to come from the derive.
             return named(sv(ledger)->derive(fv(journal), m2));
         },
         0, {}, {"transfer 1 Journal", "SystemVersion 23 Ledger"}, {{"Journal.txt", true, mine}}},
        {"a copy of a nil version", "", "", "", {},
         [&] { return named(sv(ledger)->copy(FileVersion(), m2)); }, -1, {120011}, {}, {},
         {"version"}},
        {"a copy in a nil configuration version", "", "", "", {},
         [&] { return named(sv(ledger)->copy(fv(journal), ConfigVersion())); }, -1, {120011}, {},
         {}, {"configVersion"}},
        {"a copy that lands at the same path", "", "", "", {},
         [&] { return named(sv(ledger)->copy(fv(journal1), m2)); }, 0, {},
         {"SystemVersion 24 Ledger"}},
        {"a copy whose path differs in case only", "",
         ", [" + jsonText(journal1) + ", \"fileSystemPath\", \"journal.txt\"]", "", {},
         [&] { return named(sv(ledger)->copy(fv(journal1), m2)); }, 0, {},
         {"SystemVersion 24 Ledger", "transfer 2 Journal"},
         {{"Journal.txt", true, repositoryContents("Journal")}}},
        {"a frozen source's copy is downloaded", "", "", "", {},
         [&] { return named(sv(ledgerCopy)->copy(fv(journal1), m2)); }, 0, {},
         {"SystemVersion 24 copy", "transfer 2 copy/Journal"},
         {{"copies/Journal.txt", true, repositoryContents("Journal")}}},
        {"a working source's file is copied", "", "", "", {{"Journal.txt", mine}},
         [&] { return named(sv(ledgerCopy)->copy(fv(journal), m2)); }, 0, {},
         {"SystemVersion 24 copy"}, {{"copies/Journal.txt", true, mine}}},
        {"a selection freezes the current version first", "", "", "", {},
         [&] { return sv(ledger)->select(fv(copied), LinkObject::fixed); }, 0, {},
         {"ExternalFileVersion 1 Journal", "SystemVersion 25 Ledger", "transfer 2 copy/Journal"},
         {{"copies/Journal.txt", true, repositoryContents("Journal")}}},
        {"a failed freeze of the current version",
         answers({answer("ExternalFileVersion", 1, journal)}), "", "", {},
         [&] { return sv(ledger)->select(fv(copied), LinkObject::fixed); }, -1, {112163},
         {"ExternalFileVersion 1 Journal"}, {}, {"Journal", "Ledger"}},
        {"a deselection without a local file", "", "", "", {},
         [&] { return sv(ledger)->deselect(fv(journal)); }, 0, {}, {"SystemVersion 26 Ledger"}},
        {"a deselection with one", "", "", "", {{"Journal.txt", mine}},
         [&] { return sv(ledger)->deselect(fv(journal)); }, 0, {},
         {"transfer 1 Journal", "SystemVersion 26 Ledger"}, {{"Journal.txt", false}}},
        {"a refused removal", answers({answer("SystemVersion", 27, ledger)}), "", "",
         {{"Journal.txt", mine}}, [&] { return sv(ledger)->remove(fv(journal)); }, -1, {112155},
         {"SystemVersion 27 Ledger"}, {{"Journal.txt", true, mine}}, {"Journal", "Ledger"}},
        {"a removal", "", "", "", {{"Journal.txt", mine}},
         [&] { return sv(ledger)->remove(fv(journal)); }, 0, {}, {"SystemVersion 27 Ledger"},
         {{"Journal.txt", false}}},
        {"uploading stops at the first failure",
         answers({answer("RepositoryObject", 1, ledger + "/Balance")}), "", "",
         {{"Journal.txt", mine}, {"Balance.txt", mine}, {"Chart.bin", mine}},
         [&] { return sv(ledger)->upLoadWorkingFiles(); }, -1, {112277}, {"transfer 1 Journal"}},
        {"uploading every working file", "", "", "",
         {{"Journal.txt", mine}, {"Balance.txt", mine}, {"Chart.bin", mine}},
         [&] { return sv(ledger)->upLoadWorkingFiles(); }, 0, {},
         {"transfer 1 Journal", "transfer 1 Balance", "transfer 1 Chart"}},
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.more, true, c.properties, c.data);
        runCase(c);
    }
}

// A walk whose second freeze fails after its remote half, Balance's file
// lying on a share that will not set its times: what the undo unfreezes,
// what it names when the repository refuses, which versions stay frozen.
struct UndoCase {
    const char* name;
    std::string more;
    std::function<int()> call;
    std::vector<int> posted;
    std::vector<std::string> changes;
    // Names of the file versions that the repository still holds as frozen afterwards; the loop
    // checks Journal, Balance and Chart against it.
    std::vector<std::string> frozen;
    std::vector<std::string> texts;
    // Left empty in the rows: the loop sets `files` and `after` alike for all of them. Each row
    // fails, so `result` keeps its default.
    std::vector<std::pair<std::string, std::string>> files = {};
    int result = -1;
    std::vector<Local> after = {};
};

TEST_F(VersionFreezes, AFreezeThatFailsAfterItsRemoteHalfIsUndoneToo) {
    const std::string mine = "my journal\n", balance = "my balance\n";
    // The second freeze has gone through in the repository when its local step fails, so Balance
    // is in the undo as well, unlike a version whose remote freeze was refused. Both local files
    // exist, so neither is downloaded, and Chart is not reached.
    const std::vector<std::string> frozenThenUndone = {"transfer 1 Journal",
                                                       "ExternalFileVersion 1 Journal",
                                                       "transfer 1 Balance",
                                                       "ExternalFileVersion 1 Balance",
                                                       "ExternalFileVersion 2 Journal",
                                                       "ExternalFileVersion 2 Balance"};
    // Refuses Balance's unfreeze alone. Journal's, which comes first, still goes through, so one
    // version stays frozen, and 112167 is posted for it before the walk's 112145.
    const std::string refused = answers({answer("ExternalFileVersion", 2, ledger + "/Balance")});
    const std::vector<UndoCase> cases = {
        {"a system version's freeze",
         "",
         [] { return SystemVersion(fx::id(ledger))->freeze("c"); },
         {112145, 112145},
         frozenThenUndone,
         {},
         {"Balance"}},
        {"the unfreeze of the undo refused",
         refused,
         [] { return SystemVersion(fx::id(ledger))->freeze("c"); },
         {112167, 112145},
         frozenThenUndone,
         {"Balance"},
         {"Balance"}},
        // Each level's walk undoes the list again: the version is asked for
        // and named once.
        {"a configuration version's walk",
         refused,
         [] { return ConfigVersion(fx::id(main2))->freeze("c"); },
         {112167, 112145},
         frozenThenUndone,
         {"Balance"},
         {"Balance"}},
    };
    // By value, because `files` and `after` are filled in below and the table is const.
    for (UndoCase c : cases) {
        SCOPED_TRACE(c.name);
        // Puts Balance's file alone into a subdirectory, so that the share can refuse it and still
        // let the times of Journal's file be set.
        restart(c.more, true,
                ", [" + jsonText(ledger + "/Balance") +
                    ", \"fileSystemPath\", \"share/Balance.txt\"]");
        c.files = {{"Journal.txt", mine}, {"share/Balance.txt", balance}};
        // After the failure both files have their own bytes and can be written by their owner, the
        // one on the share included.
        c.after = {{"Journal.txt", true, mine, true}, {"share/Balance.txt", true, balance, true}};
        {
            // Lives just for this block, around the call under test; after it the C library sets
            // times everywhere again. Files of D outside the share are not concerned.
            const RefusingShare share(inD("share"));
            runCase(c);
        }
        const std::vector<int> got = numbers();
        // expectPosted looks at the end of the list only, so a repeated 112167 further up would go
        // unseen there; the count makes sure of one, or of none.
        EXPECT_EQ(std::count(got.begin(), got.end(), 112167), c.frozen.empty() ? 0 : 1);
        for (const char* name : {"Journal", "Balance", "Chart"}) {
            const ExternalFileVersion version(fx::id(ledger + "/" + name));
            version.proxy()->guardAccess();
            const bool stays = std::find(c.frozen.begin(), c.frozen.end(), name) != c.frozen.end();
            // Journal is unfrozen again and Chart was not reached, so both are working in each
            // row; Balance is frozen only where its unfreeze was refused.
            EXPECT_EQ(version.proxy()->status, stays ? Version::frozen : Version::working) << name;
        }
    }
}

TEST_F(VersionFreezes, AFrozenSystemVersionSendsEachOperationAsItIs) {
    const std::string journal = ledger + "/Journal";
    const SystemVersion frozen(fx::id(ledger));
    const FileVersion version(fx::id(journal));
    const ConfigVersion m2(fx::id(main2));
    const struct {
        const char* name;
        std::function<int()> call;
        int op;
        std::string arguments;
    } cases[] = {
        {"copy", [&] { return frozen->copy(SystemVersion(fx::id(ledgerCopy)), m2); }, 12,
         idHex(ledgerCopy) + idHex(main2)},
        {"freeze", [&] { return frozen->freeze("c"); }, 13, xdrHex("c")},
        {"derive", [&] { return named(frozen->derive(version, m2)); }, 23,
         idHex(journal) + idHex(main2)},
        {"copy of a file version", [&] { return named(frozen->copy(version, m2)); }, 24,
         idHex(journal) + idHex(main2)},
        {"select", [&] { return frozen->select(version, LinkObject::fixed); }, 25,
         idHex(journal) + "00000001"},
        {"deselect", [&] { return frozen->deselect(version); }, 26, idHex(journal)},
    };
    // Sets the status in the repository's data, since the fixture otherwise gives this version of
    // Ledger as a working one, as the tables above use it.
    const std::string isFrozen = ", [" + jsonText(ledger) + ", \"status\", 2]";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart("", true, "", isFrozen);
        // A local file is there on purpose: for a working version several of these operations
        // would upload, freeze or delete it; here it has to stay as it is, with no transfer sent.
        write("Journal.txt", "mine\n");
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(changes(), std::vector<std::string>{"SystemVersion " + std::to_string(c.op) +
                                                      " Ledger"});
        EXPECT_EQ(argumentsOf("SystemVersion", c.op), std::vector<std::string>{c.arguments});
        EXPECT_TRUE(posted().empty()) << testing::PrintToString(numbers());
        expectFiles({{"Journal.txt", true, "mine\n"}});
    }
    // The local file goes with a removed external version all the same.
    restart("", true, "", isFrozen);
    write("Journal.txt", "mine\n");
    EXPECT_EQ(frozen->remove(version), 0);
    EXPECT_EQ(changes(), std::vector<std::string>{"SystemVersion 27 Ledger"});
    expectFiles({{"Journal.txt", false}});
}

TEST_F(VersionFreezes, AFileVersionOfAnExternalFileThatIsNoExternalVersionIsRefused) {
    // Its file is external, but the repository gave it another class.
    const FileVersion plain(fx::id(main2 + "/Analysis/Billing/externalFiles/Plain"));
    const SystemVersion working(fx::id(ledger));
    const ConfigVersion m2(fx::id(main2));
    const struct {
        const char* name;
        std::function<int()> call;
        int number;
    } cases[] = {
        {"derive", [&] { return named(working->derive(plain, m2)); }, 112138},
        {"copy", [&] { return named(working->copy(plain, m2)); }, 112132},
        {"select", [&] { return working->select(plain, LinkObject::fixed); }, 112163},
        {"deselect", [&] { return working->deselect(plain); }, 112139},
        {"remove", [&] { return working->remove(plain); }, 112155},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        EXPECT_EQ(c.call(), -1);
        // The whole list is compared, not just its end as in expectPosted: one message and no
        // other.
        EXPECT_EQ(numbers(), std::vector<int>{c.number});
        EXPECT_TRUE(holdsInOrder(textOf(0), {"Plain"})) << textOf(0);
        // Not even a question goes out, so the version's class is looked at before the first
        // remote call other than an image request, which sent() leaves out.
        EXPECT_EQ(sent(), std::vector<std::string>{});
    }
}

TEST_F(VersionFreezes, AnImageThatCannotBeHadStopsTheOperation) {
    const ConfigVersion m2(fx::id(main2));
    const SystemVersion working(fx::id(ledger));
    const FileVersion journal(fx::id(ledger + "/Journal"));
    // The breakage sits at an object that the operation needs before it changes anything; in the
    // row of the file that is the file behind the version, which select looks at before it freezes
    // the current one.
    const struct {
        const char* name;
        std::string broken;
        std::function<int()> call;
        std::vector<std::string> changes;
    } cases[] = {
        {"a configuration version", main2, [&] { return m2->freeze("c"); }, {}},
        {"a phase version", analysis2,
         [&] { return PhaseVersion(fx::id(analysis2))->freeze("c"); }, {}},
        {"a system version", ledger, [&] { return working->freeze("c"); }, {}},
        {"a file version", ledger + "/Journal",
         [&] { return named(working->derive(journal, m2)); }, {}},
        {"a file", "Corp/Proj/Ledger/files/Journal",
         [&] { return working->select(journal, LinkObject::fixed); }, {}},
        // The walk stops there and undoes what it froze.
        {"a file version met by a walk", ledger + "/Balance",
         [&] { return working->freeze("c"); },
         {"ExternalFileVersion 1 Journal", "transfer 2 Journal", "ExternalFileVersion 2 Journal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart("", true, "", "", "{\"object\": " + jsonText(c.broken) +
                                      ", \"kind\": \"empty_image\"}");
        EXPECT_EQ(c.call(), -1);
        // Where nothing may change, sent() is compared, which is stricter as it counts questions
        // too. A walk may have asked some by the time it meets Balance, so there only the changes
        // are compared.
        if (c.changes.empty()) {
            EXPECT_EQ(sent(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(changes(), c.changes);
            EXPECT_EQ(numbers().back(), 112145);
        }
    }
}

// --- Group snapshots and saved groups ----------------------------------------------

TEST_F(VersionFreezes, ASnapshotFreezesTheSelectedWorkingExternalFilesFirst) {
    const GroupVersion group(fx::id(groupVersion));
    const ConfigVersion m2(fx::id(main2));
    const std::string drafts = "Corp/Proj/Drafts/1";
    // The last row answers the selection with an empty list and a message. The empty list alone
    // could pass for nothing to freeze, so it is the posted message that has to stop the snapshot
    // before GroupVersion 47.
    const struct {
        const char* name;
        std::string more;
        // The system version the snapshot is asked for. The one under Drafts has no working
        // external file version, so not even the selection, GroupVersion 45, is sent for it.
        std::string systemVersion;
        int result;
        std::vector<int> posted;
        std::vector<std::string> changes;
    } cases[] = {
        {"no working external file version", "", drafts, 0, {}, {"GroupVersion 47 1"}},
        {"working external file versions selected", "", ledger, 0, {},
         {"GroupVersion 45 1", "ExternalFileVersion 1 Journal", "ExternalFileVersion 1 Balance",
          "GroupVersion 47 1"}},
        {"the remote snapshot answers nil",
         answers({answer("GroupVersion", 47, groupVersion, "[\"ref\", null]")}), ledger, -1, {},
         {"GroupVersion 45 1", "ExternalFileVersion 1 Journal", "ExternalFileVersion 1 Balance",
          "GroupVersion 47 1", "transfer 2 Journal", "ExternalFileVersion 2 Journal",
          "transfer 2 Balance", "ExternalFileVersion 2 Balance"}},
        {"a freeze fails", answers({answer("ExternalFileVersion", 1, ledger + "/Balance")}),
         ledger, -1, {112254},
         {"GroupVersion 45 1", "ExternalFileVersion 1 Journal", "ExternalFileVersion 1 Balance",
          "transfer 2 Journal", "ExternalFileVersion 2 Journal"}},
        {"the selection leaves a message",
         "\"answers\": [{\"interface\": \"GroupVersion\", \"op\": 45, \"results\": [[\"refs\", []]],"
         " \"messages\": [[2, 120013, \"no\"]]}]",
         ledger, -1, {120013, 112254}, {"GroupVersion 45 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.more);
        // A message from before the snapshot does not count against it.
        currentExceptionHandler().add(WARNING, 112112);
        EXPECT_EQ(named(group->snapshot(SystemVersion(fx::id(c.systemVersion)), m2, "snap")),
                  c.result);
        std::vector<int> posted = c.posted;
        // The earlier message must still be there, in front of the new ones: the snapshot may
        // neither clear it nor take it for a failure of its own selection.
        posted.insert(posted.begin(), 112112);
        EXPECT_EQ(numbers(), posted);
        EXPECT_EQ(changes(), c.changes);
        // The snapshot's comment goes into each freeze made for it; a row without freezes has
        // nothing to check here.
        for (const std::string& args : argumentsOf("ExternalFileVersion", 1))
            EXPECT_EQ(args, xdrHex("snap"));
    }
}

TEST_F(VersionFreezes, APromotionFreezesTheSavedFilesAndNamesTheSavedGroup) {
    restart();
    const SavedGroupVersion saved(fx::id(savedGroupVersion));
    const CorporateGroupVersion promoted = saved->toCorporate("c");
    EXPECT_EQ(promoted.isNil(), false);
    // No transfers, since there are no local files. SavedGroupVersion 3 is asked before the
    // freezes, and the promotion itself, operation 5, comes last, when both files are frozen.
    EXPECT_EQ(changes(), (std::vector<std::string>{"SavedGroupVersion 3 1",
                                                   "ExternalFileVersion 1 Journal",
                                                   "ExternalFileVersion 1 Balance",
                                                   "SavedGroupVersion 5 1"}));
    EXPECT_EQ(argumentsOf("ExternalFileVersion", 1), std::vector<std::string>(2, xdrHex("c")));
    // The comment is followed by the saved group's name, "SG2", which stands in its path before
    // the version number.
    EXPECT_EQ(argumentsOf("SavedGroupVersion", 5),
              std::vector<std::string>{xdrHex("c") + xdrHex("SG2")});
    EXPECT_TRUE(posted().empty()) << testing::PrintToString(numbers());
}

// A case that needs the client context at a level path: run in a new
// process, whose peer and context are its own.
struct ContextCase {
    const char* name;
    std::string more;
    std::vector<int> posted;
    std::vector<std::string> changes;
};

TEST_F(VersionFreezes, AFailedPromotionUndoesItsFreezesInTheCurrentConfiguration) {
    // Both local files exist, so the freezes upload and the undo downloads nothing. In the second
    // row Balance's own freeze is refused, so only Journal is unfrozen.
    const ContextCase cases[] = {
        {"the remote transfer answers nil",
         answers({answer("SavedGroupVersion", 5, savedGroupVersion, "[\"ref\", null]")}), {},
         {"SavedGroupVersion 3 1", "transfer 1 Journal", "ExternalFileVersion 1 Journal",
          "transfer 1 Balance", "ExternalFileVersion 1 Balance", "SavedGroupVersion 5 1",
          "ExternalFileVersion 2 Journal", "ExternalFileVersion 2 Balance"}},
        {"the second freeze fails",
         answers({answer("ExternalFileVersion", 1, ledger + "/Balance")}), {112273},
         {"SavedGroupVersion 3 1", "transfer 1 Journal", "ExternalFileVersion 1 Journal",
          "transfer 1 Balance", "ExternalFileVersion 1 Balance", "ExternalFileVersion 2 Journal"}},
    };
    for (const ContextCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectInFreshProcess([&] {
            // Differences are gathered as text and returned instead of being raised on the spot,
            // because the lambda runs in the other process; an empty text means that everything
            // agreed.
            std::string faults;
            restart(c.more);
            // toCorporate is given no configuration version, unlike a snapshot, so its undo
            // depends on where the client context stands: this path puts it at Main 2. It has to
            // be set before the context is first asked for.
            configuration.set("K5_levelpath", "/Corp/Proj/Main:2", K5_PW);
            setGlobalEnvironment(new FixtureConfiguration(configuration));
            // The path has three parts and gives level 3. Asking here also brings the context up,
            // so its calls and messages lie before the marks taken below.
            noteUnless(faults, "level", ClientContext::global()->currentLevel(), 3);
            handler.clear();
            write("Journal.txt", "journal\n");
            write("Balance.txt", "balance\n");
            // Calls made while the context came up are in the record too. Their number is kept,
            // and only the calls after it are compared.
            const size_t before = changes().size();
            noteUnless(faults, "nil",
                       SavedGroupVersion(fx::id(savedGroupVersion))->toCorporate("c").isNil(),
                       true);
            const std::vector<std::string> all = changes();
            noteUnless(faults, "changes",
                       testing::PrintToString(std::vector<std::string>(
                           all.begin() + static_cast<long>(before), all.end())),
                       testing::PrintToString(c.changes));
            noteUnless(faults, "messages", testing::PrintToString(numbers()),
                       testing::PrintToString(c.posted));
            noteUnless(faults, "journal writable", modeOf(inD("Journal.txt")) & 0200, 0200);
            noteUnless(faults, "balance writable", modeOf(inD("Balance.txt")) & 0200, 0200);
            return faults;
        });
    }
}

// --- Uses of user-role links ---------------------------------------------------------

TEST_F(VersionFreezes, ANewUseIsFollowedByTheClientContextsRoles) {
    const struct {
        const char* name;
        std::string more;
        int result;
        std::vector<int> posted;
        // Whether SecurityLevel 7 has to be sent after the new use. A refused use ends before it.
        // In the last row it is sent and leaves a message, which turns the whole call into -1
        // although the use itself was not refused.
        bool rolesRead;
    } cases[] = {
        {"the roles are read again", "", 0, {}, true},
        // The client context is not told.
        {"the use is refused", answers({answer("UserRoleLink", 1, roleLink)}), -1, {}, false},
        {"the roles cannot be read again",
         "\"answers\": [{\"interface\": \"SecurityLevel\", \"op\": 7, \"results\": [[\"int\","
         " 0]], \"messages\": [[2, 120013, \"no roles\"]]}]",
         -1, {120013, 115025, 112164}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectInFreshProcess([&] {
            std::string faults;
            restart(c.more);
            // Two parts, so level 2: the project that the role link's own path lies under.
            configuration.set("K5_levelpath", "/Corp/Proj", K5_PW);
            setGlobalEnvironment(new FixtureConfiguration(configuration));
            noteUnless(faults, "level", ClientContext::global()->currentLevel(), 2);
            handler.clear();
            // Counted after the context is up, so that a reading of the roles during its start is
            // not taken for the one after the use.
            const size_t before = argumentsOf("SecurityLevel", 7).size();
            noteUnless(faults, "result",
                       UserRoleLink(fx::id(roleLink))->use(UserRoleLink::defaultOn), c.result);
            // `defaultOn` goes out as the word 2, and exactly once, also in the rows where the
            // call fails.
            noteUnless(faults, "the new use", testing::PrintToString(argumentsOf("UserRoleLink", 1)),
                       testing::PrintToString(std::vector<std::string>{"00000002"}));
            noteUnless(faults, "messages", testing::PrintToString(numbers()),
                       testing::PrintToString(c.posted));
            noteUnless(faults, "roles read", argumentsOf("SecurityLevel", 7).size() > before,
                       c.rolesRead);
            // The last message is the operation's own and names the link by "u1". A refused use
            // posts nothing, so that row has no last message to look at.
            if (!c.posted.empty())
                noteUnless(faults, "the link named",
                           holdsInOrder(textOf(handler.count() - 1), {"u1"}), true);
            return faults;
        });
    }
}

} // namespace
