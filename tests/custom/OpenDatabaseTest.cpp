// The knowledge database "open": its records, the layers of the installation,
// the modules and the repository levels, the lookups by place, and the
// incremental reloading after moves of the client context.
#include "tests/custom/CustomizationFixture.h"

#include "custom/CrFileStrategy.h"
#include "custom/GroupStrategy.h"
#include "custom/ModuleHandler.h"
#include "custom/OpenKnowledgeDB.h"
#include "custom/OpenLocation.h"
#include "custom/SearchStrategy.h"

namespace {

using namespace fixturePaths;

// A level's custom file of the word, and the one version of it.
std::string customFileOf(const std::string& level, const char* word) {
    return level + "/customFiles/" + word;
}
// Adds the version number that a file's contents belong to, so opendefs(project) ends in
// "/customFiles/opendefs/1". The plain customFileOf() stands for the file as a whole, as where a
// test below detaches the file from its level.
std::string opendefs(const std::string& level) {
    return customFileOf(level, "opendefs") + "/1";
}
std::string openlocs(const std::string& level) {
    return customFileOf(level, "openlocs") + "/1";
}

// Helpers that turn a lookup's result into one string of names, so that a test compares the
// strategies found, their order and their repetitions in a single step.
class OpenDatabase : public Customization {
protected:
    // Joins the names with single blanks in list order and keeps duplicates, so "s s" means that
    // the same strategy was answered twice. An empty list gives an empty string, which is also
    // what a failed load answers.
    static std::string namesOf(const CVList<OpenStrategy>& strategies) {
        std::string names;
        for (int i = 0; i < strategies.count(); ++i)
            names += (names.empty() ? "" : " ") + std::string(strategies[i]->name.chars());
        return names;
    }
    // The names that a query of the fields answers.
    static std::string answer(OpenKnowledgeDB& db, const char* item = "",
                              const char* diagram = "", int condition = 0) {
        // Fields left at their defaults do not restrict the lookup: a query of empty fields also
        // finds locations that name an item type, a diagram type or a condition. Asking is also
        // what makes the database load its layers, so messages, downloads and dirty are to be
        // checked after this call.
        OpenLocation query;
        query.itemType = item;
        query.diagramType = diagram;
        query.condition = condition;
        return namesOf(db.definitions(query));
    }
    // The last n numbers collected, oldest first.
    std::vector<int> lastCollected(size_t n) const {
        // The minimum keeps the range from starting before the first element when fewer than n
        // numbers were collected; the result is then simply all of them.
        const std::vector<int> all = collected();
        return {all.end() - static_cast<long>(std::min(n, all.size())), all.end()};
    }
};

// Runs a table of record files through a new database per case and checks the answer, the messages
// and the dirty flag, then the parameters of single messages, and last the fields that a
// createFile record fills in.
TEST_F(OpenDatabase, RecordsOfTheInstallationAndAModule) {
    expectInFreshProcess([this] {
        std::string faults;
        startAt(idPath({corporate}));
        moduleDirectory("m1");
        install("etc/modules.modules", "m1\n");
        // An empty list of last numbers stands for a case that loads without any message. It also
        // decides what is compared below: all collected messages, and a dirty flag of 0 instead of
        // 1.
        struct Case {
            const char* what;
            const char* defs;
            const char* locs;
            const char* moduleDefs; // null: none
            std::string answer;     // of a query of empty fields
            std::vector<int> last;  // the last numbers collected
        };
        // A failure ends with 200001 when a file of the installation is at fault and with 200002
        // when it is the module's; the number before it gives the reason. The answer follows the
        // order of the definitions, not that of the locations: with s, t and the group "t s"
        // defined in turn and located as g, then s, the lookup gives s for itself and then t s for
        // the group, hence "s t s".
        const Case cases[] = {
            {"createFile without qualifier and name", "f|createFile|||t\n", "f\n", nullptr, "",
             {200004, 200001}},
            {"createFile with a qualifier", "f|createFile|q||t\n", "f\n", nullptr, "f", {}},
            {"createFile with a qualifier only", "f|createFile|q\n", "f\n", nullptr, "",
             {200004, 200001}},
            {"createSystemAndFile ending early", "f|createSystemAndFile|sys\n", "f\n", nullptr,
             "", {200004, 200001}},
            {"another case of a kind", "f|Search|x\n", "f\n", nullptr, "", {200011, 200001}},
            {"undefined members", "g|group|a b\n", "g\n", nullptr, "", {200010, 200001}},
            {"a location for no definition", "s|search|x\n", "t\n", nullptr, "",
             {200006, 200001}},
            {"two groups holding one strategy", "s|search|x\na|group|s\nb|group|s\n",
             "a\nb\n", nullptr, "s s", {}},
            {"groups expanded in order", "s|search|x\nt|search|y\ng|group|t s\n",
             "g\ns\n", nullptr, "s t s", {}},
            {"a redefinition in a module", "s|search|x\n", "s\n", "s|search|y\n", "",
             {200008, 200002}},
            {"a group record for no group", "s|search|x\nt|search|y\n", "s\n", "s|group|t\n",
             "", {200008, 200002}},
            {"a group extended by itself", "s|search|x\ng|group|s\n", "g\n", "g|group|g\n", "",
             {200012, 200002}},
            {"a group extended by a module", "s|search|x\ng|group|s\n", "g\n",
             "u|search|z\ng|group|u\n", "s u", {}},
            {"a cycle through two groups",
             "s|search|x\na|group|s\nb|group|a\n", "b\n", "a|group|b\n", "", {200012, 200002}},
        };
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + ": ";
            install("etc/opendefs.opendefs", c.defs);
            install("etc/openlocs.openlocs", c.locs);
            // The module's file outlives a case, so it is removed before the cases that have none;
            // otherwise the definitions of an earlier case would be read along with this one's.
            std::filesystem::remove(home() + "/modules/m1/etc/opendefs.opendefs");
            if (c.moduleDefs)
                install("modules/m1/etc/opendefs.opendefs", c.moduleDefs);
            // Messages of the previous case would otherwise count among this one's, and the cases
            // that expect none compare the whole collection.
            handler.clear();
            // A new handler and a new database for each case, so that nothing loaded from the
            // previous files is carried over.
            ModuleHandler modules;
            OpenKnowledgeDB db(&modules);
            // This must come first: the lookup triggers the load, and the two checks after it look
            // at what the load left behind.
            noteUnless(faults, (what + "answer").c_str(), answer(db), c.answer);
            // A case with expected numbers compares as many from the end, since other messages may
            // come before them; a case without any demands that nothing at all was collected.
            noteUnless(faults, (what + "messages").c_str(),
                       testing::PrintToString(c.last.empty() ? collected()
                                                             : lastCollected(c.last.size())),
                       testing::PrintToString(c.last));
            // After a failure the flag stays at 1, which makes the next lookup try to load again;
            // after a load that went through it is 0.
            noteUnless(faults, (what + "dirty after a failure").c_str(), db.dirty,
                       c.last.empty() ? 0 : 1);
        }
        // The parameters of the readers' messages, each the one before 200001.
        struct Parameters {
            const char* defs;
            Expected message;
        };
        // The readers count records from 1, so the second "s" is reported as record 2. Message
        // 200010 takes a plural ending as its second parameter: "s" for the two undefined members
        // a and b, an empty string for the single member a.
        const Parameters parameters[] = {
            {"f|createFile|||t\n", {ERROR, 200004, {"definition", "1"}}},
            {"s|search|x\ns|search|y\n", {ERROR, 200008, {"2", "s"}}},
            {"g|group|a b\n", {ERROR, 200010, {"1", "s", "'a', 'b'", "g"}}},
            {"g|group|a\n", {ERROR, 200010, {"1", "", "'a'", "g"}}},
            {"f|Search|x\n", {ERROR, 200011, {"1", "Search", "f"}}},
            {"s|search|x\ng|group|s\ng|group|g\n", {ERROR, 200012, {"3", "g", "g"}}},
        };
        // The last case of the table left a module file that extends the group a, which these
        // definitions do not have in common; it has to go so that the installation's own failure
        // is the one reported.
        std::filesystem::remove(home() + "/modules/m1/etc/opendefs.opendefs");
        install("etc/openlocs.openlocs", "");
        for (const Parameters& p : parameters) {
            install("etc/opendefs.opendefs", p.defs);
            handler.clear();
            ModuleHandler modules;
            OpenKnowledgeDB db(&modules);
            answer(db);
            // The last message is the closing 200001, so the one with the reason is the one before
            // it.
            noteUnless(faults, p.defs, messageBeforeLast(),
                       testing::PrintToString(seen({p.message})));
        }

        // The fields of a created file strategy.
        install("etc/opendefs.opendefs", "f|createFile|q||t\nc|createSystemAndFile|y|z||w\n");
        // Without locations no lookup by place could reach the two strategies, so the test below
        // loads the database directly and asks for them by name.
        install("etc/openlocs.openlocs", "");
        std::filesystem::remove(home() + "/modules/m1/etc/opendefs.opendefs");
        handler.clear();
        ModuleHandler modules;
        OpenKnowledgeDB db(&modules);
        // Loads for the levels of the current context without a query; definition() then finds the
        // strategies by their names.
        db.load(ClientContext::global()->currentLevelIds());
        // The cast gives null both when there is no definition "f" and when it is of another kind.
        // Either way the comparison below reports "none" instead of reading through a null
        // pointer.
        const auto* file = dynamic_cast<CrFileStrategy*>(db.definition("f"));
        // The record "f|createFile|q||t" has an empty field between q and t. It must stay an empty
        // file name and not shift t forward, hence "q,,t".
        noteUnless(faults, "file fields",
                   file ? std::string(file->qualItemSpec.chars()) + "," +
                              file->fileNameSpec.chars() + "," + file->fileTypeSpec.chars()
                        : std::string("none"),
                   std::string("q,,t"));
        // Here the fields after the kind suffice, whereas the table above shows a record that ends
        // after its first field being refused with 200004.
        noteUnless(faults, "a system strategy", db.definition("c") != nullptr, true);
        noteUnless(faults, "left", testing::PrintToString(collected()), "{}");
        return faults;
    });
}

TEST_F(OpenDatabase, LocationsMatchByTheirFields) {
    expectInFreshProcess([this] {
        std::string faults;
        startAt(idPath({corporate}));
        // All five definitions are alike except for their names, so what an answer contains
        // depends on the locations alone.
        install("etc/opendefs.opendefs",
                "any|search|x\nclass|search|x\nkey|search|x\nitem|search|x\ncleared|search|x\n");
        install("etc/openlocs.openlocs",
                "any\nclass|||cad\nkey||||||KEY\nitem|process\ncleared|process\ncleared|Clear\n"
                "cleared|data\n");
        ModuleHandler modules;
        OpenKnowledgeDB db(&modules);
        struct Case {
            const char* item;
            const char* diagram;
            int condition;
            std::string answer;
        };
        // The location for process of "cleared" stands before its Clear record and is dropped, the
        // one for data comes after it and holds: so process does not find "cleared" but data does.
        // The class cad takes in cdm and an empty diagram type but not std. The KEY location
        // answers the conditions 0 and 4 but not 5.
        const Case cases[] = {
            {"", "", 0, "any class key item cleared"},
            {"process", "cdm", 0, "any class key item"},
            {"data", "std", 5, "any cleared"},
            {"data", "", 4, "any class key cleared"},
        };
        for (const Case& c : cases)
            noteUnless(faults, (std::string(c.item) + "/" + c.diagram).c_str(),
                       answer(db, c.item, c.diagram, c.condition), c.answer);
        // NO_KEY gives the 5 that the query for data and std above uses. The spelling without the
        // underscore is not the same word and gives 0, the value of a query without a condition.
        noteUnless(faults, "condition words",
                   testing::PrintToString(std::vector<int>{
                       DefLocKnowledgeDB::conditionCode("NO_KEY"),
                       DefLocKnowledgeDB::conditionCode("NOKEY"),
                       DefLocKnowledgeDB::conditionCode("NOCND"),
                       DefLocKnowledgeDB::conditionCode("INITIATOR"),
                       DefLocKnowledgeDB::conditionCode("leaf")}),
                   testing::PrintToString(std::vector<int>{5, 0, 0, 6, 0}));
        return faults;
    });
}

// Follows one database through several moves: nothing is loaded until a lookup asks, a move down
// reads just the added level, a level that fails leaves the ones above it loaded, and a return to
// a loaded level costs no download.
TEST_F(OpenDatabase, TheRepositoryLevelsLoadLazilyAndIncrementally) {
    expectInFreshProcess([this] {
        std::string faults;
        install("etc/opendefs.opendefs", "inst|search|x\n");
        install("etc/openlocs.openlocs", "inst\n");
        // The second argument holds the contents of the repository's files by their paths, the
        // third the files whose download the peer refuses. Here that is the definitions file of
        // Main 1, one level below the project.
        startAt(idPath({corporate}),
                {{opendefs(project), "proj|search|p\n"},
                 {openlocs(project), "inst|Clear\nproj|item\n"},
                 {openlocs(phaseVersion), "proj|phased\n"}},
                {opendefs(configVersion)});
        ClientContext* context = ClientContext::global();
        ModuleHandler modules;
        OpenKnowledgeDB db(&modules);
        // Constructing the database must not read anything from the repository; the first lookup
        // does.
        noteUnless(faults, "nothing read before a lookup", downloads("opendefs").size(), 0u);
        noteUnless(faults, "at the corporate", answer(db), std::string("inst"));

        context->setLevelPath(String("/Corp/Proj"));
        // The length of the request log marks a point in time: downloads() with this start counts
        // what was requested after it, so earlier loads do not disturb the comparison.
        size_t from = requestLog().size();
        // The project's "inst|Clear" removes the installation's location of inst, which would
        // otherwise match any item, and "proj|item" adds the one that answers.
        noteUnless(faults, "cleared at the project", answer(db, "item"), std::string("proj"));
        noteUnless(faults, "the project's files read",
                   testing::PrintToString(downloads("opendefs", from)) +
                       testing::PrintToString(downloads("openlocs", from)),
                   testing::PrintToString(std::map<std::string, int>{{project, 1}}) +
                       testing::PrintToString(std::map<std::string, int>{{project, 1}}));

        // A refused download fails the layer: the definitions answer nothing.
        handler.clear();
        context->setLevelPath(String("/Corp/Proj/Main:1"));
        // The project would still have an answer of its own, but a lookup does not fall back to
        // the levels that did load: an incomplete set of layers answers nothing.
        noteUnless(faults, "a refused download", answer(db, "item"), std::string());
        noteUnless(faults, "200001 last", testing::PrintToString(lastCollected(1)), "{ 200001 }");
        noteUnless(faults, "still dirty", db.dirty, 1);
        // The loaded path names the levels whose layers are in place. It ends at the project
        // because the layer of Main 1 failed, and the next load goes on from there.
        noteUnless(faults, "the project kept", std::string(db.loadedPath.asString().chars()),
                   idPath({corporate, project}));
        handler.clear();

        // Back at the project and away again before any lookup: the files
        // of the project did not change, so nothing is read again.
        context->setLevelPath(String("/Corp"));
        // No lookup comes between the two moves, so the database does not see the corporate as a
        // stop in between; it compares just the place it has loaded with the place it is asked at.
        context->setLevelPath(String("/Corp/Proj"));
        from = requestLog().size();
        noteUnless(faults, "back at the project", answer(db, "item"), std::string("proj"));
        noteUnless(faults, "no download", downloads("opendefs", from).size() +
                                              downloads("openlocs", from).size(),
                   0u);
        return faults;
    });
}

TEST_F(OpenDatabase, ALevelWhoseFileWasUpdatedSinceItsFetchIsReadAgain) {
    expectInFreshProcess([this] {
        std::string faults;
        // Main 1's locations file says it was updated long after any fetch.
        start("\"repository\": {\"data\": [[" + jsonText(openlocs(configVersion)) +
              ", \"updateTime\", 2100000000]]}");
        contextAt(idPath({corporate}));
        ClientContext* context = ClientContext::global();
        const char* const main1 = "/Corp/Proj/Main:1";
        context->setLevelPath(String(main1));
        ModuleHandler modules;
        OpenKnowledgeDB db(&modules);
        noteUnless(faults, "first", answer(db), std::string());
        // Leaves Main 1 and comes back without a lookup in between. For an unchanged level this
        // costs no download; here the update time, later than the fetch, makes the level count as
        // changed.
        context->setLevelPath(String("/Corp/Proj"));
        context->setLevelPath(String(main1));
        const size_t from = requestLog().size();
        answer(db);
        // The level is read again as a whole: its definitions are fetched too, although just the
        // locations file carries the new time. The project above it does not appear, so its layer
        // was kept.
        noteUnless(faults, "the configuration version again",
                   testing::PrintToString(downloads("opendefs", from)) +
                       testing::PrintToString(downloads("openlocs", from)),
                   testing::PrintToString(std::map<std::string, int>{{configVersion, 1}}) +
                       testing::PrintToString(std::map<std::string, int>{{configVersion, 1}}));
        noteUnless(faults, "left", testing::PrintToString(collected()), "{}");
        return faults;
    });
}

// Layers build on one another in the order installation, modules, repository levels. A module that
// joins later therefore has to go in beneath the project, which means undoing the project's layer
// and reading it again.
TEST_F(OpenDatabase, AModuleThatJoinsTheSetIsReadBeforeTheRepositoryLevelsAgain) {
    expectInFreshProcess([this] {
        std::string faults;
        install("etc/opendefs.opendefs", "i|search|x\n");
        install("etc/openlocs.openlocs", "i\n");
        moduleDirectory("m1");
        moduleDirectory("m2");
        install("etc/modules.modules", "m1\n");
        install("modules/m1/etc/opendefs.opendefs", "a|search|x\n");
        install("modules/m1/etc/openlocs.openlocs", "a\n");
        install("modules/m2/etc/opendefs.opendefs", "b|search|x\n");
        install("modules/m2/etc/openlocs.openlocs", "b\n");
        startAt(idPath({corporate}), {{opendefs(project), "p|search|x\n"},
                                      {openlocs(project), "p\n"}});
        ClientContext* context = ClientContext::global();
        ModuleHandler modules;
        OpenKnowledgeDB db(&modules);
        context->setLevelPath(String("/Corp/Proj"));
        // The module handler does not follow the context by itself in these tests: it is told
        // after each move, and before the lookup that relies on its set of modules.
        modules.setCurrentContext();
        noteUnless(faults, "with m1", answer(db), std::string("i a p"));

        // The user's file adds m2 to the set and does not replace m1 from the installation's file,
        // as the two loaded modules below show.
        writeUserFile("modules.modules", "m2\n");
        context->setLevelPath(String("/Corp"));
        modules.setCurrentContext();
        context->setLevelPath(String("/Corp/Proj"));
        modules.setCurrentContext();
        const size_t from = requestLog().size();
        // The b of m2 comes before the p of the project although m2 joined after the project had
        // been loaded. Merely appending the new module would give "i a p b".
        noteUnless(faults, "with m1 and m2", answer(db), std::string("i a b p"));
        noteUnless(faults, "the project again", downloads("opendefs", from).size(), 1u);
        noteUnless(faults, "modules loaded", db.loadedModules.count(), 2);
        noteUnless(faults, "left", testing::PrintToString(collected()), "{}");
        return faults;
    });
}

// The fixture's second project and Main 1's version of Design, which the
// scenario's variant makes reachable.
const std::string project2 = "Corp/Proj2";
const char* const secondProject = "\"repository\": {\"variants\": [\"second project\"]}";
const char* const project2Path = "/Corp/Proj2";
const char* const main1Path = "/Corp/Proj/Main:1";
const char* const analysisPath = "/Corp/Proj/Main:1/Analysis.Analysis";
const char* const designPath = "/Corp/Proj/Main:1/Design.Design";

// Checks that leaving a level undoes exactly what its layer did: definitions, members added to
// groups of lower layers, added locations and clearings. Then it checks which files are read when
// the context returns to a level, unchanged or changed.
TEST_F(OpenDatabase, MovesToTheSecondProjectAndToDesign) {
    expectInFreshProcess([this] {
        std::string faults;
        install("etc/opendefs.opendefs",
                "inst|search|x\nother|search|y\ng|group|inst\nh|group|inst other\n");
        install("etc/openlocs.openlocs", "inst|plain\ng|grouped\nh|twice\n");
        startAt(idPath({corporate}),
                {{opendefs(project), "p|search|p\ng|group|p\nd|search|d\nh|group|inst\n"},
                 {openlocs(project), "inst|Clear\ninst|later\n"},
                 {opendefs(phaseVersion), "gone|search|g\n"},
                 {openlocs(phaseVersion), "d|analysed\n"},
                 {opendefs(project2), "two|search|t\n"},
                 {openlocs(project2), "two|plain\n"}},
                {}, {}, secondProject);
        ClientContext* context = ClientContext::global();
        ModuleHandler modules;
        OpenKnowledgeDB db(&modules);
        // Moves the context and notes a fault under the path if the move does not return 0, so
        // that a failed move is not mistaken for a wrong answer later.
        const auto at = [&](const char* path) {
            noteUnless(faults, path, context->setLevelPath(String(path)), 0);
        };
        const auto readSince = [&](size_t from) {
            return testing::PrintToString(downloads("opendefs", from)) +
                   testing::PrintToString(downloads("openlocs", from));
        };
        // Prints the expected counts in the same form as readSince(), so the two strings can be
        // compared directly; levels({}, {}) means that neither kind of file was downloaded.
        const auto levels = [](std::map<std::string, int> defs,
                               std::map<std::string, int> locs) {
            return testing::PrintToString(defs) + testing::PrintToString(locs);
        };

        // The project extends the installation's group and clears the
        // installation's locations of "inst"; a later record applies.
        at("/Corp/Proj");
        noteUnless(faults, "the group extended", answer(db, "grouped"), std::string("inst p"));
        // The project adds inst to h, which already holds it. Members are appended without a check
        // for duplicates, so the answer names inst twice, and undoing the layer must take away the
        // last one and not the first.
        noteUnless(faults, "a member again", answer(db, "twice"),
                   std::string("inst other inst"));
        noteUnless(faults, "cleared at the project", answer(db, "plain"), std::string());
        noteUnless(faults, "a later record", answer(db, "later"), std::string("inst"));
        at(project2Path);
        noteUnless(faults, "the group's earlier members", answer(db, "grouped"),
                   std::string("inst"));
        noteUnless(faults, "in their order", answer(db, "twice"), std::string("inst other"));
        // The location of the installation that the first project had cleared is back, and the
        // second project adds its own, hence "inst two".
        noteUnless(faults, "the clearing lifted", answer(db, "plain"), std::string("inst two"));
        noteUnless(faults, "nor the later record", answer(db, "later"), std::string());
        noteUnless(faults, "the project's definitions gone", db.definition("p") == nullptr, true);

        // A location that Analysis adds to a definition of the project does
        // not hold in Design.
        at(analysisPath);
        noteUnless(faults, "in Analysis", answer(db, "analysed"), std::string("d"));
        at(designPath);
        noteUnless(faults, "not in Design", answer(db, "analysed"), std::string());
        // The strategy belongs to the project, which is above both Analysis and Design, so the
        // move undoes the location alone.
        noteUnless(faults, "the definition still there", db.definition("d") != nullptr, true);
        noteUnless(faults, "Analysis's own gone", db.definition("gone") == nullptr, true);

        // Away and back before a lookup: nothing changed, nothing is read.
        at(analysisPath);
        // Loads the layer of Analysis. Without this lookup the database would still be at Design,
        // and the return below would have to download the files.
        answer(db);
        at(designPath);
        at(analysisPath);
        size_t from = requestLog().size();
        noteUnless(faults, "back in Analysis", answer(db, "analysed"), std::string("d"));
        noteUnless(faults, "nothing read again", readSince(from), levels({}, {}));

        // Analysis no longer has the definitions file it had when it was
        // read: the level counts as changed and is read again, without it.
        noteUnless(faults, "Analysis's definitions file taken away",
                   changeAtThePeer(customFileOf(phaseVersion, "opendefs"), "customLevel", "null"),
                   true);
        at(designPath);
        at(analysisPath);
        from = requestLog().size();
        // The definition d comes from the project and its location from the locations file that
        // Analysis still has, so the answer stays the same although the level was read anew.
        noteUnless(faults, "Analysis without its definitions", answer(db, "analysed"),
                   std::string("d"));
        noteUnless(faults, "only Analysis's locations read", readSince(from),
                   levels({}, {{phaseVersion, 1}}));
        noteUnless(faults, "its definition gone", db.definition("gone") == nullptr, true);

        // Main 1, then Proj2 and back before a lookup: nothing is read.
        at(main1Path);
        answer(db);
        at(project2Path);
        at(main1Path);
        from = requestLog().size();
        // The answer comes from the project's "inst|later", so it also shows that the project's
        // layer is in place again after the detour to the second project.
        noteUnless(faults, "back at Main 1", answer(db, "later"), std::string("inst"));
        noteUnless(faults, "no download", readSince(from), levels({}, {}));

        // The same with Main 1's locations updated in between: Main 1's two
        // files are read again, nothing above it.
        at(project2Path);
        noteUnless(faults, "Main 1's locations updated",
                   changeAtThePeer(openlocs(configVersion), "updateTime", "2100000000"), true);
        at(main1Path);
        from = requestLog().size();
        noteUnless(faults, "at Main 1 again", answer(db, "later"), std::string("inst"));
        noteUnless(faults, "Main 1 read again", readSince(from),
                   levels({{configVersion, 1}}, {{configVersion, 1}}));
        noteUnless(faults, "left", testing::PrintToString(collected()), "{}");
        return faults;
    });
}

TEST_F(OpenDatabase, AProjectLayerThatFailsIsRolledBackAndReadAgainAtTheNextLookup) {
    expectInFreshProcess([this] {
        std::string faults;
        // The installation's layer is sound in both cases; it is the fixed point to which a
        // failing project layer must be rolled back.
        install("etc/opendefs.opendefs", "inst|search|x\n");
        install("etc/openlocs.openlocs", "inst\n");
        startAt(idPath({corporate}),
                {{opendefs(project), "p|search|p\n"},
                 {openlocs(project), "p\np|a|b|c|d|e|f|g\n"},
                 {opendefs(project2), "two|search|t\ninst|search|y\n"}},
                {}, {}, secondProject);
        ModuleHandler modules;
        OpenKnowledgeDB db(&modules);
        struct Case {
            const char* path;
            std::vector<Expected> last; // the last messages collected
        };
        // In the first project the second location has seven fields after its name, one more than
        // the "key||||||KEY" that another test loads, and is refused as record 2. In the second
        // project the definition of inst repeats one from the installation. The closing 200001
        // names the kind of file and the level.
        const Case cases[] = {
            {"/Corp/Proj",
             {{ERROR, 200004, {"location", "2"}}, {ERROR, 200001, {"openlocs", "Project"}}}},
            {project2Path,
             {{ERROR, 200008, {"2", "inst"}}, {ERROR, 200001, {"opendefs", "Project"}}}},
        };
        for (const Case& c : cases) {
            const std::string what = std::string(c.path) + ": ";
            ClientContext::global()->setLevelPath(String(c.path));
            // The second round asks again without any move of the context, so it is the dirty flag
            // alone that must bring about the new attempt.
            for (const char* attempt : {"first", "again"}) {
                handler.clear();
                const size_t from = requestLog().size();
                noteUnless(faults, (what + attempt + " answer").c_str(), answer(db),
                           std::string());
                // Cuts the list down to the closing messages. The minimum keeps the iterator
                // within the list if there are fewer messages than expected, and the comparison
                // then reports the difference.
                std::vector<Seen> last = messages();
                last.erase(last.begin(),
                           last.end() - static_cast<long>(std::min(last.size(), c.last.size())));
                noteUnless(faults, (what + attempt + " messages").c_str(),
                           testing::PrintToString(last), testing::PrintToString(seen(c.last)));
                // Each round marks its own start in the log, so the count of 1 shows that the
                // definitions were fetched again and not taken from the failed attempt.
                noteUnless(faults, (what + attempt + " read").c_str(),
                           downloads("opendefs", from).size(), 1u);
                noteUnless(faults, (what + attempt + " dirty").c_str(), db.dirty, 1);
                // Both names had been defined before the failure: p in the definitions file that
                // was read before the bad location, two in the record before the bad one. Neither
                // may remain.
                noteUnless(faults, (what + attempt + " rolled back").c_str(),
                           db.definition("p") == nullptr && db.definition("two") == nullptr, true);
                noteUnless(faults, (what + attempt + " the installation's kept").c_str(),
                           db.definition("inst") != nullptr, true);
            }
        }
        return faults;
    });
}

// A fetch that breaks off leaves a half-written copy: it is no layer to
// answer from.
TEST_F(OpenDatabase, AFetchThatBreaksOffFailsTheLayer) {
    expectInFreshProcess([this] {
        std::string faults;
        install("etc/opendefs.opendefs", "inst|search|x\n");
        install("etc/openlocs.openlocs", "inst\n");
        std::string many;
        // Lengthens the file to 11 + 10 * 12 + 90 * 13 = 1301 characters. The definition p is the
        // first record, so a copy that ends early would still contain it, and reading such a copy
        // would show.
        for (int i = 0; i < 100; ++i)
            many.append("q").append(std::to_string(i)).append("|search|x\n");
        startAt(idPath({corporate}), {{opendefs(project), "p|search|p\n" + many}}, {},
                {{opendefs(project), 300}});
        ModuleHandler modules;
        OpenKnowledgeDB db(&modules);
        ClientContext::global()->setLevelPath(String("/Corp/Proj"));
        for (const char* attempt : {"first", "again"}) {
            const std::string what = std::string(attempt) + ": ";
            handler.clear();
            const size_t from = requestLog().size();
            noteUnless(faults, (what + "answer").c_str(), answer(db), std::string());
            const std::vector<int> numbers = collected();
            // The size is tested first, since the expression then looks at the last two numbers.
            // The transfer reports its own failure as 120013, and the database closes with 200001.
            noteUnless(faults, (what + "the transfer's messages, then 200001").c_str(),
                       numbers.size() >= 2 && numbers[numbers.size() - 2] == 120013 &&
                           numbers.back() == 200001,
                       true);
            // Takes the messages from the last one on; the maximum keeps the index at 0 if nothing
            // was collected.
            noteUnless(faults, (what + "200001").c_str(),
                       testing::PrintToString(messages(std::max(handler.count() - 1, 0))),
                       testing::PrintToString(
                           seen({{ERROR, 200001, {"opendefs", "Project"}}})));
            noteUnless(faults, (what + "fetched").c_str(), downloads("opendefs", from).size(), 1u);
            noteUnless(faults, (what + "nothing of the file").c_str(),
                       db.definition("p") == nullptr, true);
            noteUnless(faults, (what + "dirty").c_str(), db.dirty, 1);
        }
        // One fault for each of the two attempts: the second lookup went to the peer again and did
        // not make do with the partial copy of the first.
        noteUnless(faults, "broken off", peer->count("fault"), 2);
        return faults;
    });
}

TEST_F(OpenDatabase, GroupsNestedAsDeepAsTheDatabaseIsLong) {
    expectInFreshProcess([this] {
        std::string faults;
        // Each group holds the one before it; the outermost also a leaf of
        // its own, which the expansion lists after the innermost's.
        constexpr int depth = 400000;
        // Builds the chain from the inside out, so that each group refers to a name already
        // defined; a member that is not defined yet would be refused with 200010.
        std::string defs = "s|search|x\nt|search|y\ng1|group|s\n";
        for (int i = 2; i <= depth; ++i)
            defs += "g" + std::to_string(i) + "|group|g" + std::to_string(i - 1) + "\n";
        defs += "top|group|g" + std::to_string(depth) + " t\n";
        install("etc/opendefs.opendefs", defs);
        install("etc/openlocs.openlocs", "top\n");
        startAt(idPath({corporate}));
        ModuleHandler modules;
        OpenKnowledgeDB db(&modules);
        // The lookup has to go down 400000 groups to reach s and come back for t. An expansion, or
        // a search for cycles, that called itself once per group would need as many stack frames.
        noteUnless(faults, "the answer", answer(db), std::string("s t"));
        noteUnless(faults, "left", testing::PrintToString(collected()), "{}");
        return faults;
    });
}

// An empty id path leaves the context without a corporate. The lookup then answers nothing, not
// even from the installation's files, and this is no error: no message is collected.
TEST_F(OpenDatabase, WithoutACorporateNothingIsRead) {
    expectInFreshProcess([this] {
        std::string faults;
        install("etc/opendefs.opendefs", "inst|search|x\n");
        install("etc/openlocs.openlocs", "inst\n");
        startAt("");
        ModuleHandler modules;
        OpenKnowledgeDB db(&modules);
        noteUnless(faults, "the answer", answer(db), std::string());
        noteUnless(faults, "the installation not read", db.definition("inst") == nullptr, true);
        noteUnless(faults, "no download",
                   downloads("opendefs").size() + downloads("openlocs").size(), 0u);
        noteUnless(faults, "left", testing::PrintToString(collected()), "{}");
        return faults;
    });
}

TEST_F(OpenDatabase, TheAnswerFollowsTheOrderOfCreationOverEveryLayer) {
    expectInFreshProcess([this] {
        std::string faults;
        install("etc/opendefs.opendefs", "inst|search|x\n");
        install("etc/openlocs.openlocs", "inst\n");
        moduleDirectory("m1");
        moduleDirectory("m2");
        install("etc/modules.modules", "m2\nm1\n");
        // The modules get their files in the order m1, m2, while the modules file lists m2 first.
        // The answer "m2 m1" thus shows that the list decides and not the creation of the files or
        // the names.
        for (const char* module : {"m1", "m2"}) {
            install(std::string("modules/") + module + "/etc/opendefs.opendefs",
                    std::string(module) + "|search|x\n");
            install(std::string("modules/") + module + "/etc/openlocs.openlocs",
                    std::string(module) + "\n");
        }
        std::map<std::string, std::string> files;
        // The levels stand here in another order than on the path, so the expected answer cannot
        // come from the order in which the files were set up.
        for (const auto& [level, name] : std::vector<std::pair<std::string, std::string>>{
                 {systemVersion, "sys"}, {phaseVersion, "phase"}, {configVersion, "conf"},
                 {project, "proj"}}) {
            files[opendefs(level)] = name + "|search|x\n";
            files[openlocs(level)] = name + "\n";
        }
        startAt(idPath({corporate}), files);
        ModuleHandler modules;
        ClientContext::global()->setLevelPath(String(billingPath));
        modules.setCurrentContext();
        // The database is made after the moves, so its first lookup loads all the layers at once:
        // installation, modules in their listed order, then the levels from the project down to
        // the system.
        OpenKnowledgeDB db(&modules);
        noteUnless(faults, "the order", answer(db), std::string("inst m2 m1 proj conf phase sys"));
        noteUnless(faults, "left", testing::PrintToString(collected()), "{}");
        return faults;
    });
}

} // namespace
