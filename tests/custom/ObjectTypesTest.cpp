// Customization files and object types: the layering of the installation's,
// the modules', the repository levels' and the user's "objtype" files, the
// scope and flags of entries, the objects registered for the entries in
// force, and the Tcl classes "CustObjHandler" and "CustObjectSpec".
#include "tests/custom/CustomizationFixture.h"

#include "custom/CustObjHandler.h"
#include "custom/CustObjObject.h"
#include "custom/CustObjectType.h"
#include "custom/ModuleHandler.h"
#include "script/TclObject.h"
#include "tests/support/HighBytes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

namespace {

using namespace fixturePaths;

// The two constants are paths by name; placedVersion below is the same level as placedPath by
// identifier. The move by setLevelIds(placedVersion) is expected to leave the handler's path equal
// to placedPath.
const char* const mainPath = "/Corp/Proj/Main:1";
const char* const placedPath = "/Corp/Proj/Main:1/Analysis.Analysis/placed class.system";
const std::string placedVersion = phaseVersion + "/placed class";

// The test bodies build a repository, make a ModuleHandler and a CustObjHandler over it, move the
// client context and compare what the handler has in force. Mismatches are gathered in a text and
// returned from the lambda instead of being asserted on the spot, so a single run shows all the
// differing steps. Failures while a handler is being made arrive as background errors; those of
// setCurrentContext stay in the error handler and are read with collected().
class ObjectTypes : public Customization {
protected:
    // Gives the key under which startAt files a level's object types: the identifier path of the
    // level followed by the fixed tail.
    static std::string objtype(const std::string& level) { return level + "/customFiles/objtype/1"; }
    static std::string modulesFile(const std::string& level) {
        return level + "/customFiles/modules/1";
    }

    // The keys in force, each with the normalIcon of its object ("-" when it
    // has none), in the order they came into force.
    static std::vector<std::string> inForce(const CustObjHandler& types) {
        std::vector<std::string> shown;
        for (int i = 0; i < types.activeList.count(); ++i) {
            const CustomizeObject* entry = types.activeList[i];
            // A null specObject and an object of another class both end as null here, so both are
            // shown as "-". An entry whose settings have no icon set shows nothing after the
            // equals sign, which keeps "S:=" (has an object) apart from "S:=-" (has none).
            const auto* settings = dynamic_cast<const CustObjectSpec*>(entry->specObject);
            // The key is the name, a colon and the browser type, so name Class with browserType b1
            // and no icon is shown as "Class:b1=".
            shown.push_back(entry->key().chars() + std::string("=") +
                            (settings ? settings->normalIcon.chars() : "-"));
        }
        return shown;
    }
};

// --- Files at the corporate ----------------------------------------------------

TEST_F(ObjectTypes, FilesOfTheInstallationModulesAndUserLayerByKey) {
    expectInFreshProcess([this] {
        std::string faults;
        startAt(idPath({corporate}));
        struct Case {
            const char* what;
            const char* installationFile; // null: none
            const char* userFile;
            const char* moduleFile; // module m1's
            std::vector<std::string> inForce;
            // Numbers in the order of the background report. A refused installation file gives the
            // cause first and 221010 last; a refused user or module file gives 221020 first and
            // then the cause.
            std::vector<int> reported;
            const char* reportedText; // a text the reports hold
        };
        // Layers meet by key, not by the word in front of the braces: x and y both naming Class
        // collide, while b1 and b2 as browser types do not. A replaced entry gives up its place,
        // so the module's Class comes after Other. A malformed entry costs the whole file, hence
        // nothing in force; a settings object that can't be made costs only that object, hence
        // "S:=-".
        const Case cases[] = {
            {"an empty file", "", nullptr, nullptr, {}, {}, ""},
            {"blanks and newlines", "  \n \n", nullptr, nullptr, {}, {}, ""},
            {"one element", "{a}", nullptr, nullptr, {}, {221002, 221010}, "at Corp is"},
            {"an odd entry of the user", nullptr, "x {name A type}", nullptr, {}, {221020, 221002},
             "at user is"},
            {"a bad module file", nullptr, nullptr, "{a}", {}, {221020, 221002}, "at Corp(m1) is"},
            {"a bad module entry", nullptr, nullptr, "x {name}", {}, {221020, 221002},
             "at Corp (m1) is"},
            {"the user replaces", "x {name Class objSpec {normalIcon inst}}",
             "y {name Class objSpec {normalIcon user}}", nullptr, {"Class:=user"}, {}, ""},
            {"unless read-only", "x {name Class readOnly 1 objSpec {normalIcon inst}}",
             "y {name Class objSpec {normalIcon user}}", nullptr, {"Class:=inst"}, {}, ""},
            {"the module replaces the installation",
             "x {name Class objSpec {normalIcon inst}} y {name Other}",
             nullptr, "z {name Class objSpec {normalIcon m1}}", {"Other:=", "Class:=m1"}, {}, ""},
            {"two browser types", "x {name Class browserType b1} y {name Class browserType b2}",
             nullptr, nullptr, {"Class:b1=", "Class:b2="}, {}, ""},
            {"five scope elements are ignored", "x {name S scope {{a} {b} {c} {d} {e}}}", nullptr,
             nullptr, {"S:="}, {}, ""},
            {"six scope lists", "x {name S scope {{a} {b} {c}} scope {{a} {b} {c}}}", nullptr,
             nullptr, {}, {221004, 221010}, ""},
            {"malformed scopes are ignored",
             "x {name S scope \"\\{a\\} \\{b\"} y {name T scope \"\\{a \\{b\\}\"}",
             nullptr, nullptr, {"S:=", "T:="}, {}, ""},
            {"an unknown attribute", "x {name S objSpec {noSuch 1}}", nullptr, nullptr, {"S:=-"},
             {210021}, "noSuch"},
            {"an odd objSpec", "x {name S objSpec {normalIcon}}", nullptr, nullptr, {"S:=-"},
             {221007}, ""},
            {"no such class", "x {name S type NoSuchClass}", nullptr, nullptr, {"S:=-"},
             {221009, 210036}, ""},
            {"not a settings class", "x {name S type ModuleHandler}", nullptr, nullptr,
             {"S:=-"}, {221019}, ""},
            {"another case of browserType", "x {name S BrowserType b}", nullptr, nullptr, {},
             {210021, 221010}, "CustObjObject"},
        };
        moduleDirectory("m1");
        install("etc/modules.modules", "m1\n");
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + ": ";
            // The files of the case before would otherwise still be layered into this one, since a
            // case writes only the layers it names.
            std::filesystem::remove(home() + "/etc/objtype.objtype");
            std::filesystem::remove(home() + "/modules/m1/etc/objtype.objtype");
            std::filesystem::remove_all(testHome() + "/icase");
            if (c.installationFile)
                install("etc/objtype.objtype", c.installationFile);
            if (c.moduleFile)
                install("modules/m1/etc/objtype.objtype", c.moduleFile);
            if (c.userFile)
                writeUserFile("objtype.objtype", c.userFile);
            // Both stores of errors are emptied, so that the numbers compared below come from this
            // case alone.
            handler.clear();
            forgetBackgroundErrors();
            // Counted before the handlers exist and compared after. The case with type
            // ModuleHandler has to be refused without an instance of that class staying behind as
            // a command.
            const std::string objects = ok("llength [info commands @ModuleHandler*]");
            ModuleHandler modules;
            {
                // The constructor reads the files of the layers itself; no setCurrentContext is
                // needed at the corporate. The inner block ends the handler before the module
                // handler it points to.
                CustObjHandler types(&modules);
                noteUnless(faults, (what + "in force").c_str(),
                           testing::PrintToString(inForce(types)),
                           testing::PrintToString(c.inForce));
                std::vector<int> reported = backgroundErrors();
                noteUnless(faults, (what + "reported").c_str(), testing::PrintToString(reported),
                           testing::PrintToString(c.reported));
                noteUnless(faults, (what + "the text").c_str(),
                           backgroundText().find(c.reportedText) != std::string::npos, true);
                // Whatever went wrong while the handler was made has to be reported already, with
                // nothing left for the next caller to find.
                noteUnless(faults, (what + "left").c_str(), testing::PrintToString(collected()),
                           testing::PrintToString(std::vector<int>{}));
                noteUnless(faults, (what + "no module handler made").c_str(),
                           ok("llength [info commands @ModuleHandler*]"), objects);
            }
            handler.clear();
        }
        return faults;
    });
}

TEST_F(ObjectTypes, EntriesAndTheirFlags) {
    expectInFreshProcess([this] {
        std::string faults;
        startAt(idPath({corporate}));
        struct Case {
            const char* words;
            const char* visible;
            std::vector<bool> bits;
            int unrestricted;
            size_t scopes;
        };
        // Only a well-formed list of five flags is taken: "1 0" is too short and the one with the
        // open brace is no list, so both fall back to all ones. A scope of "* {Main}" restricts
        // the entry through its second list, while "{*} {}" restricts nothing although it has two
        // lists as well.
        const Case cases[] = {
            {"visible {1 0 1 1 1}", "1 0 1 1 1", {1, 0, 1, 1, 1}, 1, 0},
            {"visible {1 0}", "1 1 1 1 1", {1, 1, 1, 1, 1}, 1, 0},
            {"visible \"0 \\{x\"", "1 1 1 1 1", {1, 1, 1, 1, 1}, 1, 0},
            {"scope {* {Main}}", "1 1 1 1 1", {1, 1, 1, 1, 1}, 0, 2},
            {"scope {{*} {}}", "1 1 1 1 1", {1, 1, 1, 1, 1}, 1, 2},
        };
        for (const Case& c : cases) {
            install("etc/objtype.objtype", std::string("x {name E ") + c.words + "}");
            ModuleHandler modules;
            CustObjHandler types(&modules);
            // Entries of the installation's file are filed in list 0. The count is checked first
            // because the next step takes element 0, and a refused file would leave none.
            if (types.levelLists[0].count() != 1) {
                faults += std::string(c.words) + ": not filed\n";
                continue;
            }
            const CustomizeObject* entry = types.levelLists[0][0];
            std::vector<bool> bits;
            // Bit b belongs to word b of the text: "1 0 1 1 1" clears bit 1 and sets the others.
            for (unsigned b = 0; b < 5; ++b)
                bits.push_back(entry->visible.test(b));
            noteUnless(faults, c.words, testing::PrintToString(bits), testing::PrintToString(c.bits));
            // The text has to agree with the bits even where the words were not taken, so a
            // refused "1 0" reads "1 1 1 1 1" here too.
            noteUnless(faults, c.words, std::string(entry->visibleText.chars()), std::string(c.visible));
            noteUnless(faults, c.words, entry->unrestricted, c.unrestricted);
            noteUnless(faults, c.words, entry->scope.size(), c.scopes);
        }
        return faults;
    });
}

// --- Following the client context ----------------------------------------------

TEST_F(ObjectTypes, TheRepositoryLevelsOfThePathAreReadAndDroppedLevelByLevel) {
    expectInFreshProcess([this] {
        std::string faults;
        // A scope is matched level by level, and only as deep as the context stands. OnlyA is in
        // force at the corporate, where there is no project yet, and falls out in Proj; MainOnly
        // takes any project and stays in force down to Main and below.
        install("etc/objtype.objtype",
                "a {name Class objSpec {normalIcon inst}} "
                "b {name OnlyA scope {A} objSpec {normalIcon inst}} "
                "c {name MainOnly scope {* {Main}} objSpec {normalIcon inst}} "
                "d {name User objSpec {normalIcon inst}}");
        writeUserFile("objtype.objtype", "u {name User objSpec {normalIcon user}}");
        // The system version Billing takes back Class and User by unregister. It works on the
        // layers read before it, so Class goes, but the user's own User, layered last, stays in
        // force.
        startAt(idPath({corporate}),
                {{objtype(project), "p {name Proj objSpec {normalIcon proj}}"},
                 {objtype(systemVersion), "s {name Class unregister 1} t {name User unregister 1} "
                                          "v {name Sys objSpec {normalIcon billing}}"},
                 {objtype(placedVersion), "s {name Sys objSpec {normalIcon placed}}"}});
        ClientContext* context = ClientContext::global();
        ModuleHandler modules;
        CustObjHandler types(&modules);
        const auto show = [&] { return testing::PrintToString(inForce(types)); };
        const auto is = [](std::vector<std::string> keys) { return testing::PrintToString(keys); };
        noteUnless(faults, "at the corporate", show(),
                   is({"Class:=inst", "OnlyA:=inst", "MainOnly:=inst", "User:=user"}));
        // Asked with browser type "b", for which there is no entry, the search falls back to the
        // one without a browser type; the later look-up with an empty type has to find the same
        // object. The name is copied to compare it after the moves.
        const std::string classObject = types.findObjectSpec("Class", "b")->name();

        size_t from = requestLog().size();
        const size_t temporaries = temporaryCount();
        // Moving the context changes nothing in the handler by itself. It follows at the next
        // setCurrentContext, which returns 0 when all files read whole.
        context->setLevelPath(String("/Corp/Proj"));
        noteUnless(faults, "to the project", types.setCurrentContext(), 0);
        // The look-ups are counted per level from the mark on. The corporate is not asked again,
        // as only the project is new on the path.
        noteUnless(faults, "the project's file", testing::PrintToString(lookUps("objtype", from)),
                   testing::PrintToString(std::map<std::string, int>{{project, 1}}));
        noteUnless(faults, "no temporary file left", temporaryCount(), temporaries);
        // OnlyA has fallen out and Proj comes in before User, because repository layers lie
        // between the installation's and the user's.
        noteUnless(faults, "at the project", show(),
                   is({"Class:=inst", "MainOnly:=inst", "Proj:=proj", "User:=user"}));
        // A move must not make new objects for entries that stay in force, since a script may hold
        // them by name.
        noteUnless(faults, "the object kept", std::string(types.findObjectSpec("Class", "")->name()),
                   classObject);

        context->setLevelPath(String(billingPath));
        noteUnless(faults, "to Billing", types.setCurrentContext(), 0);
        noteUnless(faults, "at Billing", show(),
                   is({"MainOnly:=inst", "Proj:=proj", "Sys:=billing", "User:=user"}));
        // Kept by name because the entry is about to be dropped while its object goes on living.
        const std::string billingObject = types.findObjectSpec("Sys", "")->name();

        from = requestLog().size();
        // The other system version is not linked: the move goes by identifiers.
        noteUnless(faults, "moved",
                   context->setLevelIds(String(
                       idPath({corporate, project, configVersion, phaseVersion, placedVersion}).c_str())),
                   0);
        // The mark is taken anew here, so that requests made by setLevelIds itself are not counted
        // against setCurrentContext.
        from = requestLog().size();
        noteUnless(faults, "to the other system version", types.setCurrentContext(), 0);
        // Both system versions lie under the same phase version. The layers above are shared and
        // stay as read; only the last one is exchanged.
        noteUnless(faults, "only the system level read",
                   testing::PrintToString(lookUps("objtype", from)),
                   testing::PrintToString(std::map<std::string, int>{{placedVersion, 1}}));
        // Class is back, since the unregister that hid it went with Billing's layer, and it
        // returns to its place among the installation's entries.
        noteUnless(faults, "at the other", show(),
                   is({"Class:=inst", "MainOnly:=inst", "Proj:=proj", "Sys:=placed",
                       "User:=user"}));
        // Sys has the same key in both versions but comes from another entry, so the object of the
        // old one must not be reused.
        noteUnless(faults, "a new object", types.findObjectSpec("Sys", "")->name() != billingObject,
                   true);
        // Dropping an entry releases its settings object without deleting it. From then on it
        // belongs to whoever holds its name, and the test deletes it itself further down.
        noteUnless(faults, "the old one lives", ok("info commands " + billingObject), billingObject);
        noteUnless(faults, "path", std::string(types.path.asString().chars()),
                   std::string(placedPath));

        context->setLevelPath(String(ordersPath));
        context->setLevelPath(String(billingPath));
        noteUnless(faults, "back to Billing", types.setCurrentContext(), 0);
        // The context moves before the mark is taken, so only what setCurrentContext asks for is
        // counted.
        context->setLevelPath(String(ordersPath));
        from = requestLog().size();
        noteUnless(faults, "to a file", types.setCurrentContext(), 0);
        // The layers down to the system version are already read, and a file below it brings no
        // layer of its own.
        noteUnless(faults, "no request for a file", requestLogFrom(from).size(), 0u);
        // This works only because the object is no longer registered; deleting one that is in
        // force is refused with 210095.
        ok(billingObject + " delete");
        noteUnless(faults, "left", testing::PrintToString(collected()), "{}");
        return faults;
    });
}

TEST_F(ObjectTypes, DroppingAShadowedEntryKeepsTheObjectInForce) {
    expectInFreshProcess([this] {
        std::string faults;
        // The readOnly flag lets the installation's entry win over later layers with the same key,
        // so Billing's Ro is read but stays in the shadow.
        install("etc/objtype.objtype", "a {name Ro readOnly 1 objSpec {normalIcon inst}}");
        startAt(idPath({corporate, project, configVersion, phaseVersion, systemVersion}),
                {{objtype(systemVersion), "s {name Ro objSpec {normalIcon billing}}"}});
        ModuleHandler modules;
        CustObjHandler types(&modules);
        ClientContext* context = ClientContext::global();
        noteUnless(faults, "to Billing", types.setCurrentContext(), 0);
        // The pointer itself is kept, as the test asks for the same object and not just for equal
        // settings.
        const TclObject* before = types.findObjectSpec("Ro", "");
        noteUnless(faults, "read-only in force", testing::PrintToString(inForce(types)),
                   testing::PrintToString(std::vector<std::string>{"Ro:=inst"}));
        context->setLevelPath(String("/Corp/Proj"));
        noteUnless(faults, "to the project", types.setCurrentContext(), 0);
        // Billing's layer goes, and its Ro has the key under which the installation's object is
        // registered. Unregistering by key alone would take away the object in force.
        noteUnless(faults, "the same object registered", types.findObjectSpec("Ro", "") == before,
                   true);
        // The list of settings objects has to hold the one object still: neither removed with the
        // shadowed entry nor listed twice.
        noteUnless(faults, "listed", types.specList.count(), 1);
        return faults;
    });
}

TEST_F(ObjectTypes, ErrorsAtTheRepositoryLevels) {
    expectInFreshProcess([this] {
        std::string faults;
        install("etc/objtype.objtype", "a {name Inst}");
        // The last argument names the files whose download is refused; here it is the
        // configuration version's.
        startAt("", {{objtype(project), "p {name Here scope {A}}"}},
                {objtype(configVersion)});
        ClientContext* context = ClientContext::global();
        ModuleHandler modules;
        CustObjHandler types(&modules);
        // Made without a corporate: the move takes the corporate as it is.
        const size_t temporaries = temporaryCount();
        context->setLevelPath(String("/Corp/Proj"));
        // In a project's file a scope that leaves out the project itself is an error. The same
        // scope in the installation's file only keeps the entry out of force.
        noteUnless(faults, "a scope of another project", types.setCurrentContext(), 1);
        noteUnless(faults, "221003", testing::PrintToString(collected()), "{ 221003, 221020 }");
        // The path moves on although the file was left out, so a failure does not hold the handler
        // at the old level.
        noteUnless(faults, "path", std::string(types.path.asString().chars()),
                   std::string("/Corp/Proj"));
        handler.clear();
        context->setLevelPath(String(mainPath));
        // Both levels fail in this call, and the second is tried although the first has failed
        // already. Each leaves two messages, the cause and then 221020.
        noteUnless(faults, "a refused download", types.setCurrentContext(), 1);
        // The project's file, still out of scope, and the configuration's.
        noteUnless(faults, "each left out", testing::PrintToString(collected()),
                   "{ 221003, 221020, 221001, 221020 }");
        // Message 2 is the cause for the configuration version, which counts as level 2 with the
        // corporate at 0 and the project at 1. The count comes first so that the index is taken
        // only when the message exists.
        noteUnless(faults, "its level",
                   handler.count() == 4 &&
                       std::string(handler[2]->text().chars()).find("level 2") != std::string::npos,
                   true);
        noteUnless(faults, "no temporary file left", temporaryCount(), temporaries);
        noteUnless(faults, "the installation's kept", types.active.contains("Inst:"), true);
        handler.clear();
        return faults;
    });
}

// A file that fails is left out whole, every other layer stays in force, and
// the next move reads it again: it fails again while it does not read whole.
TEST_F(ObjectTypes, AModuleFileThatFailsIsLeftOutWholeAndReadAgain) {
    expectInFreshProcess([this] {
        std::string faults;
        startAt(idPath({corporate}));
        install("etc/objtype.objtype", "a {name Inst}");
        // The broken module stands before a good one, which shows that reading goes on after a
        // failure.
        moduleDirectory("m1");
        moduleDirectory("m2");
        install("etc/modules.modules", "m1\nm2\n");
        // Its first entry is filed before the second fails.
        const std::string broken =
            install("modules/m1/etc/objtype.objtype", "x {name M1} y {name}");
        install("modules/m2/etc/objtype.objtype", "z {name M2}");
        writeUserFile("objtype.objtype", "u {name User}");
        ModuleHandler modules;
        CustObjHandler types(&modules);
        const auto show = [&] { return testing::PrintToString(inForce(types)); };
        const auto is = [](std::vector<std::string> keys) { return testing::PrintToString(keys); };
        // M1 is missing although its entry was well formed: what was filed from the file before
        // the error is taken out again.
        noteUnless(faults, "the other layers in force", show(), is({"Inst:=", "M2:=", "User:="}));
        noteUnless(faults, "reported", testing::PrintToString(backgroundErrors()),
                   "{ 221020, 221002 }");
        noteUnless(faults, "the file named", backgroundText().find(broken) != std::string::npos,
                   true);
        // The context stays where it is. The failed file alone makes the call read again, and
        // calling twice shows that the failure isn't remembered as done after the first retry.
        for (const char* call : {"the next call", "the one after"}) {
            handler.clear();
            noteUnless(faults, call, types.setCurrentContext(), 1);
            // Here the cause comes first and 221020 after it, the reverse of the order in the
            // background report.
            noteUnless(faults, (std::string(call) + ": messages").c_str(),
                       testing::PrintToString(collected()), "{ 221002, 221020 }");
            noteUnless(faults, (std::string(call) + ": in force").c_str(), show(),
                       is({"Inst:=", "M2:=", "User:="}));
        }
        install("modules/m1/etc/objtype.objtype", "x {name M1}");
        handler.clear();
        noteUnless(faults, "read whole", types.setCurrentContext(), 0);
        // M1 takes the place its module has in the list, between Inst and M2, and is not appended
        // at the end.
        noteUnless(faults, "all in force", show(), is({"Inst:=", "M1:=", "M2:=", "User:="}));
        noteUnless(faults, "nothing left", testing::PrintToString(collected()), "{}");
        return faults;
    });
}

TEST_F(ObjectTypes, ALevelsFileRefusedHalfWayIsLeftOutWhole) {
    expectInFreshProcess([this] {
        std::string faults;
        install("etc/objtype.objtype", "a {name Inst}");
        // The bad entry stands in the middle, so both ways of keeping a part would show: First if
        // filed entries stayed, Last if reading skipped the bad one.
        startAt(idPath({corporate}),
                {{objtype(project), "p {name First} q {name Here scope {A}} r {name Last}"},
                 {objtype(configVersion), "c {name Conf}"}});
        ModuleHandler modules;
        CustObjHandler types(&modules);
        ClientContext::global()->setLevelPath(String(mainPath));
        for (const char* call : {"the first call", "the second", "the third"}) {
            const std::string what = std::string(call) + ": ";
            const size_t from = requestLog().size();
            noteUnless(faults, call, types.setCurrentContext(), 1);
            noteUnless(faults, (what + "messages").c_str(), testing::PrintToString(collected()),
                       "{ 221003, 221020 }");
            // The second message is the one that names the file, by its path of names and not by
            // identifiers.
            noteUnless(
                faults, (what + "the file named").c_str(),
                handler.count() == 2 &&
                    std::string(handler[1]->text().chars()).find("/Corp/Proj/objtype.objtype") !=
                        std::string::npos,
                true);
            // The configuration version's layer is read all the same.
            noteUnless(faults, (what + "in force").c_str(), testing::PrintToString(inForce(types)),
                       testing::PrintToString(std::vector<std::string>{"Inst:=", "Conf:="}));
            // The configuration version's file was read without error, yet it is asked for again
            // with the project's: layers after a failed one are read anew on the next call.
            noteUnless(faults, (what + "read").c_str(),
                       testing::PrintToString(lookUps("objtype", from)),
                       testing::PrintToString(
                           std::map<std::string, int>{{project, 1}, {configVersion, 1}}));
            noteUnless(faults, (what + "path").c_str(), std::string(types.path.asString().chars()),
                       std::string(mainPath));
            // The check above expects exactly two messages, so those of this pass must be gone
            // before the next.
            handler.clear();
        }
        return faults;
    });
}

TEST_F(ObjectTypes, AHandlerMadeWithoutACorporateFollowsIntoTheProject) {
    expectInFreshProcess([this] {
        std::string faults;
        install("etc/objtype.objtype", "a {name Inst}");
        install("etc/modules.modules", "");
        // There is no position at all when the handlers are made, so only the installation's
        // layers can be read until the context moves.
        startAt("", {{objtype(project), "p {name Proj}"}});
        ModuleHandler modules;
        CustObjHandler types(&modules);
        ClientContext::global()->setLevelPath(String("/Corp/Proj"));
        noteUnless(faults, "types", types.setCurrentContext(), 0);
        noteUnless(faults, "keys", testing::PrintToString(inForce(types)),
                   testing::PrintToString(std::vector<std::string>{"Inst:=", "Proj:="}));
        noteUnless(faults, "types' path", std::string(types.path.asString().chars()),
                   std::string("/Corp/Proj"));
        // Only the object types were told to follow. Their setCurrentContext takes the module
        // handler along, which is what keeps the two on the same path.
        noteUnless(faults, "modules' path", std::string(modules.path().asString().chars()),
                   std::string("/Corp/Proj"));
        noteUnless(faults, "modules' level", modules.level(), 1);
        return faults;
    });
}

// --- Tcl -------------------------------------------------------------------------

TEST_F(ObjectTypes, TheTclClassesOfObjectTypes) {
    expectInFreshProcess([this] {
        std::string faults;
        startAt(idPath({corporate}));
        install("etc/objtype.objtype",
                "a {name Class objSpec {normalIcon c.ico foldState 0}} "
                "b {name Derived type MySpec}");
        // The class has to exist before CustObjHandler is made below, because that is when the
        // file is read and the object for Derived is created.
        ok("Class MySpec : {CustObjectSpec} {}");
        const auto failing = [&](const std::string& script) {
            return testing::PrintToString(fails(script));
        };
        const auto is = [](std::vector<int> numbers) { return testing::PrintToString(numbers); };
        const std::string mh = ok("set mh [ModuleHandler new]");
        const std::string settings = ok("set settings [CustObjectSpec new x]");
        // The argument must name a module handler: an object of another class gives 210037, a word
        // that names no object 210036, and a missing word 210023.
        noteUnless(faults, "no module handler", failing("CustObjHandler new $settings"), is({210037}));
        noteUnless(faults, "no object", failing("CustObjHandler new nothing"), is({210036}));
        noteUnless(faults, "no word", failing("CustObjHandler new"), is({210023}));
        const std::string types = ok("set types [CustObjHandler new $mh]");
        // Searching backwards from position 0 finds the text only at the very start, so this is a
        // test for the prefix.
        noteUnless(faults, "name", types.rfind("@CustObjHandler", 0), 0u);
        noteUnless(faults, "the set", ok("llength [$types currentObjectSpecSet]"), std::string("2"));
        ok("set c [$types getObjectSpec Class any]");
        // Two of the values come from objSpec. The repository type is filled in from the entry's
        // name, and isAscii keeps its default.
        noteUnless(faults, "attributes",
                   ok("list [$c normalIcon] [$c foldState] [$c repositoryType] [$c browserType] "
                      "[$c isAscii]"),
                   std::string("c.ico 0 Class {} 1"));
        noteUnless(faults, "a derived class", ok("[$types getObjectSpec Derived {}] repositoryType"),
                   std::string("Derived"));
        noteUnless(faults, "none", ok("$types getObjectSpec None {}"), std::string());
        noteUnless(faults, "a non-integer", failing("$settings foldState x").size() > 0, true);
        // A refused value must leave the old one in place, here the default 1.
        noteUnless(faults, "kept", ok("$settings foldState"), std::string("1"));
        noteUnless(faults, "set", ok("$settings fsExtension .c; $settings fsExtension"), std::string(".c"));
        // While the handler is alive it holds both its settings objects and the module handler, so
        // a script can delete neither of them.
        noteUnless(faults, "a registered settings", failing("$c delete"), is({210095}));
        noteUnless(faults, "a held module handler", failing("$mh delete"), is({210095}));
        noteUnless(faults, "context", ok("$types setCurrentContext; $types levelChanged"),
                   std::string());

        struct Method {
            const char* object;
            const char* words;
        };
        // The words are as many as the method takes. With one more, each has to fail on the count
        // before it does anything.
        const Method methods[] = {
            {"$types", "setCurrentContext"}, {"$types", "levelChanged"},
            {"$types", "getObjectSpec a b"}, {"$types", "currentObjectSpecSet"},
            {"$settings", "foldState 1"},        {"$settings", "normalIcon a"},
            {"$settings", "activeIcon a"},       {"$settings", "smallIcon a"},
            {"$settings", "largeIcon a"},        {"$settings", "defaultAction a"},
            {"$settings", "fsExtension a"},      {"$settings", "isAscii 1"},
            {"$settings", "makeType a"},         {"$settings", "repositoryType a"},
            {"$settings", "browserType a"},
        };
        for (const Method& m : methods)
            noteUnless(faults, m.words, failing(std::string(m.object) + " " + m.words + " extra"),
                       is({210023}));
        // The order matters: the handler must go first, as the module handler can be deleted only
        // once it is no longer held. The objects in force go together with the handler.
        noteUnless(faults, "the handler goes", ok("$types delete"), std::string());
        noteUnless(faults, "its objects go", ok("info commands $c"), std::string());
        noteUnless(faults, "the module handler goes", ok("$mh delete"), std::string());
        noteUnless(faults, "a free settings goes", ok("$settings delete"), std::string());
        return faults;
    });
}

// The methods a settings object is made with are the script's: one that
// deletes the object is refused (210095), and the entry is made without it.
TEST_F(ObjectTypes, ASettingsMethodCannotDeleteTheObjectItIsMadeWith) {
    expectInFreshProcess([this] {
        std::string faults;
        startAt(idPath({corporate}));
        install("etc/objtype.objtype", "a {name Gone type Going objSpec {gone 1}} "
                                       "b {name Late type Late} c {name Kept}");
        // The attribute "gone" in objSpec calls this method while the object is being made. The
        // first delete is caught and its result 1 noted; the second is not, so the method fails
        // and the entry Gone is left without an object.
        ok("Class Going : {CustObjectSpec} {method gone}; "
           "method Going::gone {this v} {lappend ::refused [catch {$this delete}]; $this delete}");
        // Here the refused delete is caught and the method ends normally, so the object for Late
        // is made. The method is called because the entry's name is set as the repository type.
        ok("Class Late : {CustObjectSpec} {method repositoryType}; "
           "method Late::repositoryType {this args} {lappend ::refused [catch {$this delete}]}");
        ok("set ::refused {}; set mh [ModuleHandler new]; set types [CustObjHandler new $mh]");
        // One refusal from each of the two methods. Both ran while the handler was being made, so
        // the list must be set up before it.
        noteUnless(faults, "refused", ok("set ::refused"), std::string("1 1"));
        noteUnless(faults, "not made", ok("$types getObjectSpec Gone {}"), std::string());
        noteUnless(faults, "made whole", ok("[$types getObjectSpec Late {}] isA Late"),
                   std::string("1"));
        noteUnless(faults, "the others", ok("[$types getObjectSpec Kept {}] repositoryType"),
                   std::string("Kept"));
        ok("$types delete; $mh delete");
        return faults;
    });
}

// The object-type files hold Windows-1252: every byte 0x80 to 0xFF of a
// file of each layer arrives in a script as its Windows-1252 character, in
// the name the entry is found under as in its settings.
TEST_F(ObjectTypes, EveryByteOfEachLayersFileReadsAsItsWindows1252Character) {
    expectInFreshProcess([this] {
        std::string faults;
        startAt(idPath({corporate}));
        const std::string high = highBytes();
        // The space after \x80 ends the escape, which would otherwise take in following hex
        // digits. The inner braces keep the high bytes together as one value.
        const std::string entry = "x {name X\x80 objSpec {normalIcon {" + high + "}}}";
        moduleDirectory("m1");
        install("etc/modules.modules", "m1\n");
        struct Case {
            const char* layer;
            const char* file; // below K5_home; null: the user's
        };
        const Case cases[] = {
            {"installation", "etc/objtype.objtype"},
            {"module", "modules/m1/etc/objtype.objtype"},
            {"user", nullptr},
        };
        for (const Case& c : cases) {
            const std::string what = std::string(c.layer) + ": ";
            // Only one layer may hold the entry in a pass; a file left from the pass before could
            // answer for a layer that fails.
            std::filesystem::remove(home() + "/etc/objtype.objtype");
            std::filesystem::remove(home() + "/modules/m1/etc/objtype.objtype");
            std::filesystem::remove_all(testHome() + "/icase");
            if (c.file)
                install(c.file, entry);
            else
                writeUserFile("objtype.objtype", entry);
            ok("set types [CustObjHandler new [set mh [ModuleHandler new]]]");
            ok("set c [$types getObjectSpec X\\u20AC any]");
            noteUnless(faults, (what + "found under its name").c_str(),
                       ok("expr {$c ne {} && [$c repositoryType] eq \"X\\u20AC\"}"), std::string("1"));
            // 8364 is U+20AC. Bytes taken over as they are would give 128 instead.
            noteUnless(faults, (what + "first character").c_str(),
                       ok("scan [string index [$c normalIcon] 0] %c"), std::string("8364"));
            // Byte 0xFF is the character 255 in Windows-1252 too, so this shows that the value
            // arrives up to its last byte.
            noteUnless(faults, (what + "last character").c_str(),
                       ok("scan [string index [$c normalIcon] end] %c"), std::string("255"));
            // One character for each byte from 0x80 to 0xFF makes 128; dropped or merged bytes
            // would give fewer.
            noteUnless(faults, (what + "characters").c_str(), ok("string length [$c normalIcon]"),
                       std::string("128"));
            // The handlers go before the next pass, the object types first because they hold the
            // module handler.
            ok("$types delete; $mh delete");
        }
        return faults;
    });
}

} // namespace
