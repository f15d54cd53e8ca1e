// The renaming of the references to an item at the peer's fixture
// repository, and the local work after it: which directories and files
// named after the item move, which stay, and what is sent. Each case runs
// in a process of its own, since the renaming consults the process-wide
// client context.
#include "tests/repository/FixtureRepositoryPeer.h"

#include "tests/context/FreshProcess.h"
#include "tests/support/JournalText.h"
#include "tests/support/TestTree.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/FileChange.h"
#include "content/ItemChange.h"
#include "context/ClientContext.h"
#include "repository/ConfigVersion.h"
#include "repository/Diagram.h"
#include "repository/FileVersion.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"

namespace {

namespace fx = fixtureRepository;
namespace fs = std::filesystem;

// These paths are keys of the fixture repository and become object ids through fx::id. They are
// built from one another, so their order matters: constants like these are initialised from top to
// bottom within one source file, and phaseVersion needs a finished config.
const std::string config = "Corp/Proj/Main/1";
const std::string phaseVersion = config + "/Analysis";
const std::string items = phaseVersion + "/items/";
const std::string yourSystemVersion = phaseVersion + "/your class";
// The cases give this version, or the one above it, a place of its own. The directory my_class is
// then expected at whichever of the two has none.
const std::string placedSystemVersion = phaseVersion + "/placed class";
const std::string billing = phaseVersion + "/Billing";
const std::string flowFile = billing + "/files/Flow";
// The level path of the class diagram Orders.
const std::string orders = "/Corp/Proj/Main:1/Analysis.Analysis/Billing.system/Orders.cad";
const std::string savedGroupVersion = "Corp/Proj/Billing/savedGroups/SG1/1";
// A configuration version of no configuration: no phase has a version in it.
const std::string strayConfig = "images/ConfigVersion";

// One renaming: the scenario (a "fileSystemPath" per object, relative
// values taken below the test's tree, and further members), the finder, the
// item, the files made beforehand (below the tree), the result and
// messages, and what is there and what is not afterwards.
struct RenameCase {
    // A case names just the members that differ from the defaults. Designated initialisers must
    // follow the order of declaration, so reordering members here breaks the tables that set them.
    const char* name;
    std::vector<std::pair<std::string, std::string>> placed = {};
    std::string more = "";
    // Further members of the scenario's repository object.
    std::string repository = "";
    std::string finder = phaseVersion;
    std::string item = "my class";
    std::string context = config;
    std::string levelPath = "/Corp/Proj/Main:1";
    std::vector<std::string> made = {};
    int result = 0;
    // Compared in full and in order: an empty list demands that the renaming posts no message.
    std::vector<int> posted = {};
    std::vector<std::string> present = {};
    std::vector<std::string> absent = {};
    // 0 means that the call was turned down before a renaming request was sent. The next member
    // counts the requests about the item that come after an answered renaming, so it is 0 when
    // there is nothing to follow up.
    int renamings = 1;
    int decompositions = 1;
    // The file version the context is at afterwards (when given), and
    // whether its level ids changed.
    std::string fileAfter = "";
    // True only drops the check that the level ids are the same as before the renaming; it does
    // not demand a change by itself. Where the context went is checked through fileAfter.
    bool moved = false;
};

class ItemRenames : public FixtureRepositoryPeer {
protected:
    // An empty value has to reach the repository as an empty property, so it is not joined to the
    // tree's path, which would turn it into a real place.
    std::string placedValue(const std::string& value) const {
        return value.empty() ? value : tree / value;
    }

    // The case in a process of its own; its faults as text.
    std::string run(const RenameCase& c) {
        std::string faults;
        // The phase version is placed at the tree's "analysis", which is why the files made and
        // looked for below mostly start with that name.
        std::string list = "[" + jsonText(phaseVersion) + ", \"fileSystemPath\", " +
                           jsonText(tree / "analysis") + "]";
        for (const auto& [object, value] : c.placed)
            list += ", [" + jsonText(object) + ", \"fileSystemPath\", " + jsonText(placedValue(value)) + "]";
        // The two additions are joined differently: c.repository goes inside the repository object
        // and brings its own leading comma, while c.more stands beside that object and gets its
        // comma here.
        start("\"repository\": {\"properties\": [" + list + "]" + c.repository + "}" +
              (c.more.empty() ? "" : ", " + c.more));
        // The level path must be in the configuration before the first call of
        // ClientContext::global(), which makes the context from it. The environment gets a copy on
        // the heap, not the fixture's own member.
        configuration.set("K5_levelpath", c.levelPath.c_str(), K5_PW);
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        noteUnless(faults, "the level", ClientContext::global()->currentLevelString(), String(c.levelPath.c_str()));
        for (const std::string& made : c.made) {
            fs::create_directories(fs::path(tree / made).parent_path());
            std::ofstream(tree / made) << made;
        }
        // Taken as a copy of the text, so that it still holds the old ids when the context moves.
        // Messages are cleared here so that those of the setup do not count among the renaming's.
        const std::string before = ClientContext::global()->currentLevelIdString().chars();
        handler.clear();

        ItemFinder finder(fx::id(c.finder));
        // The new name is the same in each case; what varies is the item, the finder and the
        // configuration version. The case "your class" thus renames an item to the name it already
        // has.
        const int result = finder->renameRefs(Item(fx::id(items + c.item)), "your class", 0,
                                              ConfigVersion(fx::id(c.context)));
        noteUnless(faults, "result", result, c.result);
        noteUnless(faults, "messages", testing::PrintToString(numbers()),
                   testing::PrintToString(c.posted));
        for (const std::string& path : c.present)
            noteUnless(faults, ("present " + path).c_str(), fs::exists(tree / path), true);
        for (const std::string& path : c.absent)
            noteUnless(faults, ("absent " + path).c_str(), fs::exists(tree / path), false);
        noteUnless(faults, "renamings", callsOf("ItemFinder", 7), c.renamings);
        noteUnless(faults, "decompositions asked", callsOf("Item", 3), c.decompositions);
        if (!c.moved)
            noteUnless(faults, "the context",
                       std::string(ClientContext::global()->currentLevelIdString().chars()), before);
        if (!c.fileAfter.empty()) {
            // A nil file is reported as the text "nil", so a context that lost its file shows up
            // as a plain mismatch instead of a read of an empty list of paths.
            const FileVersion file = ClientContext::global()->currentFile();
            noteUnless(faults, "the context's file", file.isNil() ? std::string("nil") : fx::pathsOf(file).front(),
                       c.fileAfter);
        }
        return faults;
    }

    // Each comparison yields 0 or 1, so the sum is the number of requests that match both the
    // interface and the operation number.
    int callsOf(const std::string& interface, int op) const {
        int n = 0;
        for (const auto& call : repositoryCalls())
            n += call.text("interface") == interface && call.number("op") == op;
        return n;
    }

    // The answer of one renaming: its result and changed items as pairs of
    // fixture paths.
    static std::string renamingAnswer(int result,
                                      const std::vector<std::pair<std::string, std::string>>& changes) {
        // The number of pairs comes before the pairs themselves. A result of 2 with one pair gives
        // int 2, uint 1, the old id and the new id; the answer then closes with a uint 0, a count
        // with no entries after it.
        std::string items = "[\"int\", " + std::to_string(result) + "], [\"uint\", " +
                            std::to_string(changes.size()) + "]";
        for (const auto& [from, to] : changes)
            items += ", [\"obid\", " + fx::json(fx::id(from)) + "], [\"obid\", " + fx::json(fx::id(to)) + "]";
        return "\"answers\": [{\"interface\": \"ItemFinder\", \"op\": 7, \"results\": [" + items +
               ", [\"uint\", 0]]}]";
    }

    TestTree tree;
};

// The expected names show how a name becomes a path: "my class" is the directory my_class with the
// file my_class.cad in it, and both turn into your_class.
TEST_F(ItemRenames, TheDirectoriesAndFilesNamedAfterTheItemFollowIt) {
    const std::string cad = "analysis/my_class/my_class.cad";
    // The failing cases differ in how far they get. Without a phase nothing is sent. A repository
    // result of -1 is passed on without a local message. With "dotdot" or an existing target the
    // repository has already renamed, the local move fails, and 112275 is posted last, after the
    // message with the cause. In each of them the files made beforehand stay where they were.
    const RenameCase cases[] = {
        {.name = "a system version's directory, then the file in it",
         .placed = {{placedSystemVersion, "placed"}},
         .made = {cad, "placed/kept"},
         .present = {"analysis/your_class/your_class.cad", "placed/kept"},
         .absent = {"analysis/my_class", "analysis/your_class/my_class.cad", "analysis/placed_class"}},
        {.name = "an empty fileSystemPath counts as none",
         .placed = {{yourSystemVersion, "own"}, {placedSystemVersion, ""}},
         .made = {"analysis/my_class/kept", "own/my_class.cad"},
         .present = {"analysis/placed_class/kept", "own/your_class.cad"},
         .absent = {"analysis/my_class", "own/my_class.cad", "analysis/your_class"}},
        {.name = "at the phase version level",
         .levelPath = "/Corp/Proj/Main:1/Analysis.Analysis",
         .made = {cad},
         .present = {"analysis/your_class/your_class.cad"}},
        {.name = "nothing to move", .absent = {"analysis/your_class"}},
        {.name = "at a diagram of the item: the context follows to the successor's diagram",
         .repository = ", \"variants\": [\"renamed orders\"]",
         .levelPath = orders,
         .fileAfter = billing + "/Accounts",
         .moved = true},
        {.name = "at a diagram of the item whose successor has none there: the context stays",
         .repository = ", \"variants\": [\"renamed orders\"], \"data\": [[" + jsonText(flowFile) +
                       ", \"type\", \"ccd\"]]",
         .levelPath = orders,
         .fileAfter = billing + "/Orders"},
        {.name = "a renaming that names no successor",
         .item = "your class",
         .made = {cad},
         .present = {cad},
         .decompositions = 0},
        {.name = "an old name that climbs out of the phase version's directory",
         .item = "dotdot",
         .made = {"analysis/kept"},
         .result = -1,
         .posted = {112290, 112275},
         .present = {"analysis/kept"},
         .absent = {"analysis/your_class"}},
        {.name = "an existing new directory is not replaced",
         .made = {cad, "analysis/your_class/marker"},
         .result = -1,
         // The system's error (EEXIST), then the failed rename.
         .posted = {17, 11025, 112275},
         .present = {cad, "analysis/your_class/marker"},
         .absent = {"analysis/your_class/your_class.cad"}},
        {.name = "a repository answer of 2 at the configuration level goes on",
         .more = renamingAnswer(2, {{items + "my class", items + "your class"}}),
         .made = {cad},
         .present = {"analysis/your_class/your_class.cad"},
         .absent = {"analysis/my_class"}},
        {.name = "a failed renaming in the repository",
         .more = renamingAnswer(-1, {}),
         .made = {cad},
         .result = -1,
         .present = {cad},
         .decompositions = 0},
        {.name = "a system version whose phase has no version in the context",
         .finder = yourSystemVersion,
         .context = strayConfig,
         .made = {cad},
         .present = {cad},
         .decompositions = 0},
        {.name = "a finder without a phase",
         .finder = savedGroupVersion,
         .made = {cad},
         .result = -1,
         .posted = {112320, 112275},
         .present = {cad},
         .renamings = 0,
         .decompositions = 0},
    };
    for (const RenameCase& c : cases) {
        // The faults that come back hold only labels such as "result" or "present ...", so the
        // trace is what tells which case they belong to.
        SCOPED_TRACE(c.name);
        expectInFreshProcess([&] { return run(c); });
    }
}

TEST_F(ItemRenames, TheLongFormSendsTheLockedDiagramsAndKeepsTheChanges) {
    // The same renaming is sent twice, first with a locked diagram and output sequences, then in
    // the short form, and the two requests are compared byte for byte up to the locked diagrams.
    expectInFreshProcess([this] {
        std::string faults;
        start("\"repository\": {\"properties\": [[" + jsonText(phaseVersion) + ", \"fileSystemPath\", " +
              jsonText(tree / "analysis") + "]]}");
        configuration.set("K5_levelpath", "/Corp/Proj/Main:1", K5_PW);
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        // Called for its effect: the context exists before the first renaming, so both requests
        // are sent under the same conditions.
        ClientContext::global();
        ItemFinder finder(fx::id(phaseVersion));
        const Item ref(fx::id(items + "my class"));
        ORB_Sequence<Diagram> locked;
        locked.at(0, 1) = Diagram(fx::id(config + "/Analysis/Billing/Orders"));
        ORB_Sequence<ItemChange> changed;
        ORB_Sequence<FileChange> files;
        noteUnless(faults, "long form", finder->renameRefs(ref, "your class", 1, ConfigVersion(fx::id(config)),
                                                           locked, changed, files),
                   0);
        noteUnless(faults, "changes", changed.count, 1);
        // The entry is read only when there is one, so that an empty answer is reported as a wrong
        // count and not as an access past the end.
        if (changed.count == 1) {
            noteUnless(faults, "old", changed.at(0).oldItem == fx::id(items + "my class"), true);
            noteUnless(faults, "new", changed.at(0).newItem == fx::id(items + "your class"), true);
        }
        noteUnless(faults, "short form", finder->renameRefs(ref, "your class", 1, ConfigVersion(fx::id(config))), 0);
        // The locked diagrams follow the context: one, then none.
        std::vector<std::string> sent;
        for (const auto& call : repositoryCalls())
            if (call.text("interface") == "ItemFinder" && call.number("op") == 7)
                sent.push_back(call.text("args_hex"));
        noteUnless(faults, "renamings", sent.size(), 2u);
        // The size check on the short form's request also keeps the unsigned subtraction below
        // from wrapping around.
        if (sent.size() == 2 && sent[1].size() >= 8) {
            // Eight hex digits are one four-byte count. If the short form's arguments are 40
            // digits long, digits 0 to 31 must agree in both requests, and the eight from 32 on
            // are the count of locked diagrams: 0 in the short form, 1 in the long one.
            const size_t count = sent[1].size() - 8;
            noteUnless(faults, "none locked", sent[1].substr(count), "00000000");
            noteUnless(faults, "the same arguments before", sent[0].substr(0, count), sent[1].substr(0, count));
            noteUnless(faults, "one locked", sent[0].substr(count, 8), "00000001");
        }
        return faults;
    });
}

} // namespace
