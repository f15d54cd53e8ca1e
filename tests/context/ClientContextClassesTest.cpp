// The Tcl classes of the client context at the peer's fixture repository:
// level paths as script objects, the methods of a context of the script's
// own with their words, levels and objects, the global context that scripts
// share and cannot delete, the scripts of subscribers, and the first step of
// the print road run by the program itself.
#include "context/ClientContextClasses.h"
#include "repository/tcl/RepositoryClasses.h"

#include "tests/context/ContextAtThePeer.h"
#include "tests/context/FreshProcess.h"
#include "tests/context/InstallationTree.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/TestTree.h"

#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "script/TclObject.h"

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

using namespace fixturePaths;

// The wrapper name of a fixture object.
std::string wrapperOf(const std::string& path) {
    // The name depends on the object's id alone, so a test can predict what a script will print
    // for a fixture object without asking the interpreter first.
    return "@" + idText(path) + "&";
}

// Joins the peer's fixture repository with a Tcl interpreter, so that a script's command and the
// requests it causes can be checked in one test. The classes registered here are those of the
// interpreter made for the running test.
class ContextScripts : public OrbTclFixture<ContextAtThePeer> {
protected:
    // The base comes first because the registrations need the interpreter that it sets up.
    void SetUp() override {
        OrbTclFixture<ContextAtThePeer>::SetUp();
        registerRepositoryClasses();
        registerClientContextClasses();
    }
    void TearDown() override {
        // Not into the tests that come after this interpreter.
        ClientContext::contextFactory = nullptr;
        // Both factories are static members of ClientContext and so outlive the fixture. They are
        // reset before the base takes the interpreter down; left in place, a later test that makes
        // a context or a path in plain C++ would still go through the script classes.
        ClientContext::levelPathFactory = nullptr;
        OrbTclFixture<ContextAtThePeer>::TearDown();
    }

    // The messages of a script that must fail, oldest first.
    std::vector<Raised> failure(const std::string& script) {
        // The script runs here and must fail before errorTriples has anything to read. The triples
        // arrive newest first, so inserting each at the front turns them round: 115001 then 10100
        // becomes 10100 then 115001. Entries that do not have three parts are skipped. atoi reads
        // a number such as 010100 as decimal 10100, not as octal.
        fails(script);
        std::vector<Raised> out;
        for (const auto& triple : errorTriples())
            if (triple.size() == 3)
                out.insert(out.begin(), {std::atoi(triple[1].c_str()), triple[2]});
        return out;
    }

    // The process store becomes one the global context may destroy, holding
    // the saved position.
    void prepareGlobalContext(const char* savedPath) {
        // The position must be set before the next line, because the new store is built from the
        // configuration as it stands then. This has to run before the first ClientContext::global
        // of the process, since that is the call that restores the position.
        configuration.set("K5_levelpath", savedPath, K5_PW);
        setGlobalEnvironment(new FixtureConfiguration(configuration));
    }
    // The answer for a missing variable differs from that for a variable with an empty value, so a
    // comparison can tell the two apart.
    std::string storeValue(const char* name) const {
        const K5Var* found = globalEnvironment().find(name);
        return found ? found->value.chars() : "<none>";
    }

    InstallationTree installation;
};

// One script and what it must give: a result, or the messages of its error.
struct ScriptCase {
    // An empty error list means that the script must succeed and give the result; otherwise the
    // result is ignored and the messages are compared. An empty description marks a step that
    // checks or continues the one before it.
    std::string what;
    std::string script;
    std::string result;
    std::vector<Expected> error;
};

// The cases share one path object and run in order, so a new row can change what later rows must
// expect. The path goes from /a/b to /a/x, /a/x/c and /z/x/c, then back to /z/x, and is cleared
// near the end. Rows that fail must leave it as it was, which the asString after the two refused
// names confirms.
TEST_F(ContextScripts, ALevelPathIsAnObjectOfTheScriptWithThePathsOperations) {
    const std::string p = ok("LevelPath new /a/b");
    EXPECT_TRUE(std::regex_match(p, std::regex("@LevelPath[0-9a-f]+&"))) << p;
    const std::string s = ok("ClContextSubscriber new");
    const ScriptCase cases[] = {
        {"the depth word", p + " depth", "Project", {}},
        {"the tail changed", p + " changeTail x", p, {}},
        {"", p + " asString", "/a/x", {}},
        {"a level beyond the depth", p + " nameAt Config", "", {{ERROR, 115009, {"ConfigVersion"}}}},
        {"no level word", p + " nameAt Corp", "", {{ERROR, 210054, {}}}},
        {"appended", p + " append c", "0", {}},
        {"", p + " nameAt Config", "c", {}},
        {"changed at a level", p + " changeAt Corporate z", "0", {}},
        {"", p + " asString", "/z/x/c", {}},
        {"a tail Windows-1252 cannot hold", p + " changeTail X\\u4E2D", "",
         {{ERROR, 210099, {"X\\u4E2D", "U+4E2D", "2"}}}},
        {"a level name it cannot hold", p + " changeAt Corporate X\\u4E2D", "",
         {{ERROR, 210099, {"X\\u4E2D", "U+4E2D", "2"}}}},
        {"the path as it was", p + " asString", "/z/x/c", {}},
        {"a new path it cannot hold", "LevelPath new /X\\u4E2D", "", {{ERROR, 210099, {"/X\\u4E2D", "U+4E2D", "3"}}}},
        {"changed beyond the depth", p + " changeAt File z", "",
         {{ERROR, 115009, {"FileVersion"}}}},
        {"the tail removed", p + " removeTail", "0", {}},
        {"equal", p + " compare [LevelPath new /z/x]", "0", {}},
        {"after", "expr {[" + p + " compare [LevelPath new /a]] > 0}", "1", {}},
        {"no path to compare", p + " compare nothing", "", {{ERROR, 210036, {"nothing"}}}},
        {"no path but a subscriber", p + " compare " + s, "",
         {{ERROR, 210037, {s, "LevelPath"}}}},
        {"cleared", p + " clear; " + p + " depth", "None", {}},
        {"nothing to remove", p + " removeTail", "", {{ERROR, 115004, {}}}},
        {"a text that is no path", "LevelPath new abc", "", {{ERROR, 115002, {"abc"}}}},
        {"no text", "LevelPath new", "", {{ERROR, 210023, {"LevelPath", "new"}}}},
    };
    // The trace carries the script as well as the description, since several rows have no
    // description of their own.
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what + ": " + c.script);
        if (c.error.empty())
            EXPECT_EQ(ok(c.script), c.result);
        else
            EXPECT_EQ(failure(c.script), raised(c.error));
    }
}

TEST_F(ContextScripts, TheCollectorLeavesTheObjectsOfTheseClassesAlone) {
    // Named like collectable objects, but only a delete ends them. A plain
    // GCObject shows that the collector would take what nothing names.
    std::vector<std::string> names;
    // The order matters below: names[1] is the context, which is deleted at the end.
    for (const char* make : {"LevelPath new /a/b", "ClientContext new", "ClContextSubscriber new"})
        names.push_back(ok(make));
    const std::string collectable = ok("GCObject new");
    // The interpreter's result still holds the name of the new GCObject. Another command replaces
    // it, so that nothing names the object when the collector runs.
    ok("set x 1");
    ok("GCControl collect");
    for (const std::string& name : names)
        EXPECT_NE(TclObject::find(name.c_str(), false), nullptr) << name;
    // This is the control of the test. If the GCObject were still there, the survival of the other
    // three would prove nothing, because the collector might not have run at all.
    EXPECT_EQ(TclObject::find(collectable.c_str(), false), nullptr);
    ok(names[1] + " delete");
    EXPECT_EQ(TclObject::find(names[1].c_str(), false), nullptr);
}

// A subscriber's notification cannot delete the context that tells it
// (210095): the round goes on to the next subscriber.
TEST_F(ContextScripts, ANotificationCannotDeleteTheContextThatSendsIt) {
    start();
    // The subscribers are added in the order s1, s2, and the expected text further down relies on
    // their being told in that order.
    ok("set c [ClientContext new]; set s1 [ClContextSubscriber new]; "
       "set s2 [ClContextSubscriber new]; $c addSubscriber $s1; $c addSubscriber $s2");
    // The second element of errorCode is the list of messages, so the indexes 1 0 1 pick the
    // number of its first message. The variables carry a leading :: so that they name globals
    // wherever the script is run.
    ok("$s1 notify {lappend ::seen [catch {$::c delete}] [lindex $::errorCode 1 0 1]}; "
       "$s2 notify {lappend ::seen s2}");
    // The list is emptied just before the move, so it holds what this one round appends: the 1 of
    // the catch, the number of the refusal, and s2 from the second subscriber.
    EXPECT_EQ(ok("set ::seen {}; $c setLevelPath " + std::string(billingPath)), "0");
    EXPECT_EQ(ok("set ::seen"), "1 210095 s2");
    // The refused delete does not undo the move that caused the notification. Once the round is
    // over, the same delete succeeds in the next line.
    EXPECT_EQ(ok("$c currentLevel"), "System");
    ok("$c delete; $s1 delete; $s2 delete");
}

// One context goes through all the rows, so their order is part of the test. The rows before the
// move see a context at no level, those after it see the billing system, and the rows that go up,
// down and sideways end at the billing system again.
TEST_F(ContextScripts, TheMethodsOfAContextAnswerInWordsAndObjects) {
    start();
    const std::string c = ok("ClientContext new");
    const std::string s = ok("ClContextSubscriber new");
    const std::string out = installation.tree / "out";
    const std::string current = c + " current";
    // The context has no current file, so this is the name of a nil object. The row that gives
    // createPath an object of no level expects that name in its message.
    const std::string nil = ok(current + "File");
    // buildPath takes its path and then one object for each level from Corporate to File. In the
    // row with a nil object, the third place is empty, so the Phase and System behind it are not
    // used and /old becomes /Corp/Proj. createPath starts from the first object's own level
    // instead: Config, Phase and System give the depth System, while a second Project stands where
    // a configuration version belongs and is refused by name.
    const ScriptCase cases[] = {
        {"a new context is at no level", c + " currentLevel", "None", {}},
        {"no level word", c + " levelNameAt Corp", "", {{ERROR, 210054, {}}}},
        {"no level", c + " levelNameAt None", "", {{ERROR, 115009, {"Invalid"}}}},
        {"beyond every level", c + " levelNameAt Count", "", {{ERROR, 115009, {"Invalid"}}}},
        {"the installation for the corporate", c + " customFileExistsAt Corporate x y etc", "1",
         {}},
        {"nothing for a file", c + " customFileExistsAt File x y etc", "0", {}},
        {"an installation flag that is no integer", c + " customFileExists x y etc x", "",
         {{ERROR, 210048, {"expected integer but got \"x\""}}}},
        {"the move", c + " setLevelPath " + billingPath, "0", {}},
        {"", c + " currentLevel", "System", {}},
        {"", c + " currentLevelName", "Billing.system", {}},
        {"", c + " levelNameAt Config", "Main:1", {}},
        {"", current + "LevelString", billingPath, {}},
        {"", current + "LevelIdString",
         idPath({corporate, project, configVersion, phaseVersion, systemVersion}), {}},
        {"", current + "System", wrapperOf(systemVersion), {}},
        {"in the class of its interface", "[" + current + "System] isA SystemVersion", "1", {}},
        {"", current + "Corporate", wrapperOf(corporate), {}},
        {"", current + "Config", wrapperOf(configVersion), {}},
        {"", current + "LevelId", wrapperOf(systemVersion), {}},
        {"", current + "CustomLevel", wrapperOf(systemVersion), {}},
        {"", current + "SecurityLevel", wrapperOf(project), {}},
        {"", c + " levelIdAt Project", wrapperOf(project), {}},
        {"", c + " customLevelAt Phase", wrapperOf(phaseVersion), {}},
        {"no custom level for the corporate", "[" + c + " customLevelAt Corporate] isNil", "1",
         {}},
        {"no file", "[" + current + "File] isNil", "1", {}},
        {"searched, then the installation", c + " getCustomFileContents x y etc", "first root",
         {}},
        {"the system's own", c + " downLoadCustomFileAt System k5env k5env etc " + out, "0", {}},
        {"a location word in other letter case",
         c + " downLoadCustomFileAt Corporate x y ETC " + out, "",
         {{ERROR, 115021, {"ETC", "x", "y"}}}},
        {"the object's level from the context",
         "[" + c + " createPath [" + current + "Phase]] asString",
         "/Corp/Proj/Main:1/Analysis.Analysis", {}},
        {"each further object a level deeper",
         "[" + c + " createPath [" + current + "Config] [" + current + "Phase] [" + current +
             "System]] depth",
         "System", {}},
        {"the current position", "[" + c + " createPath] asString", billingPath, {}},
        {"a project where a configuration version belongs",
         c + " createPath [" + current + "Project] [" + current + "Project]", "",
         {{ERROR, 115010, {wrapperOf(project)}}}},
        {"an object of no level", c + " createPath [" + current + "File]", "",
         {{ERROR, 115010, {nil}}}},
        {"a nil object ends the built path",
         "set l [LevelPath new /old]; list [" + c + " buildPath $l [" + current +
             "Corporate] [" + current + "Project] [" + current + "File] [" + current +
             "Phase] [" + current + "System] [" + current + "File]] [$l asString]",
         "0 /Corp/Proj", {}},
        {"a path argument naming nothing", c + " buildPath nothing 1 2 3 4 5 6", "",
         {{ERROR, 210036, {"nothing"}}}},
        {"a path argument naming a context", c + " buildPath " + c + " 1 2 3 4 5 6", "",
         {{ERROR, 210037, {c, "LevelPath"}}}},
        {"up", c + " upLevel", "0", {}},
        {"", c + " currentLevel", "Phase", {}},
        {"down", c + " downLevel Billing.system", "0", {}},
        {"sideways by object", c + " changeLevelId [" + current + "System]", "0", {}},
        {"by ids", c + " setLevelIds [" + current + "LevelIdString]", "0", {}},
        {"", c + " currentLevelString", billingPath, {}},
        {"", c + " notifyDisable", "", {}},
        {"", c + " notifyEnable", "", {}},
        {"no subscribers", c + " subscribers", "", {}},
        {"one subscriber", c + " addSubscriber " + s + "; " + c + " subscribers", s, {}},
        {"removed", c + " removeSubscriber " + s + "; " + c + " subscribers", "", {}},
        {"a context for a subscriber", c + " addSubscriber " + c, "",
         {{ERROR, 210037, {c, "ClContextSubscriber"}}}},
        {"a context made with a word", "ClientContext new x", "",
         {{ERROR, 210023, {"ClientContext", "new"}}}},
        {"a subscriber made with a word", "ClContextSubscriber new x", "",
         {{ERROR, 210023, {"ClContextSubscriber", "new"}}}},
    };
    // The rows are not independent: one that fails to move the context makes later ones fail too,
    // so the first failure reported is the one to look at.
    for (const ScriptCase& k : cases) {
        SCOPED_TRACE(k.what + ": " + k.script);
        if (k.error.empty())
            EXPECT_EQ(ok(k.script), k.result);
        else
            EXPECT_EQ(failure(k.script), raised(k.error));
    }
    // The file was written by the row that downloads the system's own k5env. The later row with
    // ETC names the same target and fails, so this also shows that the failure left the file
    // untouched.
    EXPECT_EQ(readWholeFile(out), "K5_layer=system;\nK5_pinned=system;\nK5_billing=on;\n");
}

// Keep the table in step with the methods: a changed number of words has to be changed here as
// well.
TEST_F(ContextScripts, EveryMethodTakesItsNumberOfWords) {
    const std::string c = ok("ClientContext new");
    const std::string p = ok("LevelPath new /a");
    // The object is held by reference, so the two name strings must outlive the table. The limits
    // count the words after the method name; they are equal for a method with a fixed number of
    // words.
    struct Method {
        const std::string& object;
        const char* name;
        int least;
        int most;
    };
    const Method methods[] = {
        {p, "clear", 0, 0},
        {p, "append", 1, 1},
        {p, "removeTail", 0, 0},
        {p, "compare", 1, 1},
        {p, "asString", 0, 0},
        {p, "depth", 0, 0},
        {p, "changeTail", 1, 1},
        {p, "nameAt", 1, 1},
        {p, "changeAt", 2, 2},
        {c, "setLevelPath", 1, 1},
        {c, "setLevelIds", 1, 1},
        {c, "upLevel", 0, 0},
        {c, "downLevel", 1, 1},
        {c, "downLevelId", 1, 1},
        {c, "changeLevel", 1, 1},
        {c, "changeLevelId", 1, 1},
        {c, "currentLevel", 0, 0},
        {c, "currentLevelName", 0, 0},
        {c, "currentLevelId", 0, 0},
        {c, "currentLevelString", 0, 0},
        {c, "currentLevelIdString", 0, 0},
        {c, "currentCustomLevel", 0, 0},
        {c, "currentSecurityLevel", 0, 0},
        {c, "currentCorporate", 0, 0},
        {c, "currentProject", 0, 0},
        {c, "currentConfig", 0, 0},
        {c, "currentPhase", 0, 0},
        {c, "currentSystem", 0, 0},
        {c, "currentFile", 0, 0},
        {c, "levelNameAt", 1, 1},
        {c, "levelIdAt", 1, 1},
        {c, "customLevelAt", 1, 1},
        {c, "notifyDisable", 0, 0},
        {c, "notifyEnable", 0, 0},
        {c, "getCustomFileContents", 3, 3},
        {c, "getCustomFileContentsAt", 4, 4},
        {c, "downLoadCustomFile", 4, 4},
        {c, "downLoadCustomFileAt", 5, 5},
        {c, "customFileExists", 3, 4},
        {c, "customFileExistsAt", 4, 4},
        {c, "createPath", 0, 6},
        {c, "buildPath", 7, 7},
        {c, "addSubscriber", 1, 1},
        {c, "removeSubscriber", 1, 1},
        {c, "subscribers", 0, 0},
    };
    for (const Method& m : methods) {
        // Just the two counts next to the permitted range are tried. customFileExists takes three
        // or four words and is called with two and with five.
        for (int words : {m.least - 1, m.most + 1}) {
            // A method that needs no words has no count below its range, so clear is tried with
            // one word and nothing else.
            if (words < 0)
                continue;
            std::string script = m.object + " " + m.name;
            for (int i = 0; i < words; ++i)
                script += " w";
            SCOPED_TRACE(script);
            // The letter w is no level word and names no object. That the number of words is the
            // sole complaint shows that they are counted before their meaning is looked at.
            EXPECT_EQ(failure(script), raised({{ERROR, 210023, {m.object, m.name}}}));
        }
    }
}

TEST_F(ContextScripts, ASubscriberKeepsItsScriptWithItsName) {
    const std::string s = ok("ClContextSubscriber new");
    // %this is replaced when the script is stored, not when it runs: reading the attribute back
    // gives the subscriber's own name in its place.
    EXPECT_EQ(ok(s + " notify {lappend ::seen %this}"), "");
    EXPECT_EQ(ok(s + " notify"), "lappend ::seen " + s);
    EXPECT_EQ(ok("ClContextSubscriber info attributes"), "notify");
}

TEST_F(ContextScripts, TheGlobalContextIsOneObjectThatStaysWhenDeleted) {
    // The global context exists once in a process and is restored at its first use, so the test
    // needs a process in which no other test has touched it. The body gathers its mismatches as
    // text and returns them, which is why noteUnless stands where other tests use EXPECT.
    expectInFreshProcess([this] {
        std::string faults;
        start();
        // This must stand before the first ClientContext::global, which reads the saved position;
        // set afterwards, /Corp would not be restored.
        prepareGlobalContext("/Corp");
        const std::string global = ok("ClientContext::global");
        noteUnless(faults, "the same name", ok("ClientContext::global"), global);
        noteUnless(faults, "restored", ok(global + " currentLevelString"), "/Corp");
        // ClientContext::global is a plain command without a method word, so the second parameter
        // of the message is empty.
        noteUnless(faults, "with a word", testing::PrintToString(failure("ClientContext::global x")),
                   testing::PrintToString(raised({{ERROR, 210023, {"ClientContext::global", ""}}})));

        // A context of the script's own restores nothing and asks nothing.
        const size_t before = requestLog().size();
        // The number of requests was taken beforehand, so making this context and asking for its
        // depth must add none. The stored position is checked too, since the global context
        // publishes its moves in that same variable.
        const std::string own = ok("ClientContext new");
        noteUnless(faults, "another name", own != global, true);
        noteUnless(faults, "its depth", ok(own + " currentLevel"), "None");
        noteUnless(faults, "calls", requestLog().size(), before);
        noteUnless(faults, "position kept", storeValue("K5_levelpath"), "/Corp");
        ok(own + " delete");

        // However a script names it in a delete, the context stays where it
        // was, under its name, and moves on.
        struct Delete {
            // An empty error list means that the command itself succeeds. The next path differs
            // from the current one in each row, so the move that follows is a real one and must
            // change the stored position.
            std::string script;
            std::vector<Raised> error;
            const char* next;
        };
        const std::vector<Raised> refused = raised({{ERROR, 210012, {}}});
        // A delete method can refuse with an error, whichever class it is named through. Renaming
        // a command to the empty name is Tcl's own way to delete it and reports nothing here, so
        // the context has to be found again under its old name. Doing that twice shows that it
        // also holds for the command that came back.
        const Delete deletes[] = {
            {global + " delete", refused, "/Corp/Proj"},
            {global + " Object::delete", refused, "/Corp"},
            {global + " ClientContext::delete", refused, "/Corp/Proj"},
            {"rename " + global + " {}", {}, "/Corp"},
            {"rename " + global + " {}", {}, "/Corp/Proj"},
        };
        std::string at = "/Corp";
        // For each row the order is: delete, ask for the global context, compare its position with
        // the one before the delete, then move. The move uses the name obtained at the start, so
        // that name must be a working command again.
        for (const Delete& d : deletes) {
            const std::string seen = d.error.empty() ? ok(d.script) : testing::PrintToString(failure(d.script));
            const auto what = [&d](const char* step) { return d.script + step; };
            noteUnless(faults, what("").c_str(), seen, d.error.empty() ? "" : testing::PrintToString(d.error));
            noteUnless(faults, what(": still there").c_str(), ok("ClientContext::global"), global);
            noteUnless(faults, what(": where it was").c_str(), ok("[ClientContext::global] currentLevelString"), at);
            noteUnless(faults, what(": still moving").c_str(), ok(global + " setLevelPath " + d.next), "0");
            noteUnless(faults, what(": published").c_str(), storeValue("K5_levelpath"), d.next);
            // The next row compares its position after the delete with this one.
            at = d.next;
        }
        return faults;
    });
}

TEST_F(ContextScripts, TheFirstGlobalContextFailsWithTheMessagesOfItsRestore) {
    expectInFreshProcess([this] {
        std::string faults;
        // Nothing saved to restore from.
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        // Two messages are expected, oldest first: the variable that was not found, then the
        // restore that failed because of it.
        noteUnless(faults, "first use", testing::PrintToString(failure("ClientContext::global")),
                   testing::PrintToString(raised(
                       {{ERROR, 10100, {"K5_levelpath"}}, {ERROR, 115001, {}}})));
        // The failed first call has still made the object, so a second call returns it without
        // trying the restore again. A script that catches the first error can therefore go on with
        // a context at no level.
        const std::string global = ok("ClientContext::global");
        noteUnless(faults, "made all the same", ok(global + " currentLevel"), "None");
        return faults;
    });
}

TEST_F(ContextScripts, SubscribersScriptsRunAfterAMoveAndTheirErrorsGoToTheBackground) {
    expectInFreshProcess([this] {
        std::string faults;
        start();
        prepareGlobalContext("");
        // Tcl hands an error raised in the background to this procedure. The messages go into a
        // list, so one that contains a space is printed in braces: {first failed}.
        ok("proc tgtkerror {message} {lappend ::background $message}");
        const std::string g = ok("ClientContext::global");
        const std::string first = ok("ClContextSubscriber new");
        const std::string second = ok("ClContextSubscriber new");
        const std::string gone = ok("ClContextSubscriber new");
        // The failing script belongs to the first subscriber, so that the others stand behind it
        // and show whether the round goes on.
        ok(first + " notify {error {first failed}}");
        ok(second + " notify {lappend ::seen %this}");
        ok(gone + " notify {lappend ::seen gone}");
        CountingSubscriber native;
        ok(g + " addSubscriber " + first);
        // A C++ subscriber is put between two of the script's. It is told like the others but has
        // no script object, so the list that a script reads leaves it out.
        ClientContext::global()->addSubscriber(&native);
        ok(g + " addSubscriber " + second + "; " + g + " addSubscriber " + gone);
        noteUnless(faults, "listed", ok(g + " subscribers"), first + " " + second + " " + gone);
        // The subscriber is deleted without being removed from the context first. It must drop out
        // of the list by itself: the move below neither runs its script nor trips over it.
        ok(gone + " delete");

        // The result is 0 although one subscriber's script fails, because such an error is
        // reported in the background and does not become an error of the move.
        noteUnless(faults, "move", ok(g + " setLevelPath /Corp"), "0");
        noteUnless(faults, "background", ok("set ::background"), "{first failed}");
        noteUnless(faults, "told after the error", ok("set ::seen"), second);
        noteUnless(faults, "native told", native.told, 1);
        noteUnless(faults, "listed after the delete", ok(g + " subscribers"),
                   first + " " + second);

        // Without a script there is nothing to run.
        ok(second + " notify {}");
        noteUnless(faults, "second move", ok(g + " setLevelPath /Corp/Proj"), "0");
        noteUnless(faults, "nothing more", ok("set ::seen"), second);
        return faults;
    });
}

TEST_F(ContextScripts, TheProgramTakesThePrintRoadsFirstStep) {
    start();
    // The last lines take the newest message out of errorCode and print its number and then its
    // text. The catch before them keeps the program running after the refused call.
    ScriptFile script(R"(
        set cc [ClientContext::global]
        puts [$cc setLevelPath /Corp/Proj/Main:1/Analysis.Analysis/Billing.system]
        puts [$cc currentLevel]
        puts [$cc currentSystem]
        puts [expr {[ClientContext::global] eq $cc}]
        puts [catch {ClientContext::global x}]
        set raised [lindex [lindex $::errorCode 1] 0]
        puts [lindex $raised 1]
        puts [lindex $raised 2]
    )");
    installation.tree.write("user.txt", "K5_levelpath=;\n");
    const ProgramResult result =
        ProgramRun({script.path()})
            .environment("K5_brokerport", std::to_string(peer->udpPort()))
            .environment("KadmoUserEnv", installation.tree / "user.txt")
            .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
            .run();
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = result.outLines();
    // The script prints seven lines, and the program adds one before and one after them. The check
    // must stop the test when the count is wrong, because the range below cuts off the first and
    // last line.
    ASSERT_EQ(lines.size(), 9u) << result.out << result.err;
    const std::vector<std::string> printed(lines.begin() + 1, lines.end() - 1);
    EXPECT_EQ(printed,
              (std::vector<std::string>{
                  "0", "System", wrapperOf(systemVersion), "1", "1", "210023",
                  Expected{ERROR, 210023, {"ClientContext::global", ""}}.text()}));
}

TEST(NewUser, AReverseEngineeringRunStartsAtNoLevelWithoutAMessage) {
    // A home with nothing in it and no user file named: only the
    // installation's configuration is there. The type tables' first lookup
    // makes the global context. An installation that names no position at
    // all keeps the rule that the first global context fails: the attribute
    // whose type needed it fails with those messages and is not made, and
    // the script's retry makes exactly one.
    TestTree home, bare;
    std::filesystem::create_directories(bare / "etc");
    // The message texts are linked in while the rest of the configuration stays out, so the bare
    // installation differs by what it lacks and can still word its messages.
    std::filesystem::create_directory_symlink(std::string(ZIDIRID_SOURCE_DIR) + "/etc/message", bare / "etc/message");
    struct Case {
        const char* what;
        std::string installation;
        std::vector<std::string> printed;
    };
    // The printed values are: whether the first addAttrib failed, the sorted message numbers, the
    // attributes after that attempt, whether there is just one after the retry, and the level.
    // With the bare installation the attempt fails and leaves 0 attributes, and the retry makes
    // one.
    const Case cases[] = {
        {"the installation's own", ZIDIRID_SOURCE_DIR, {"0", "", "1", "1", "None"}},
        {"one without a position", bare.path(), {"1", "010100 115001", "0", "1", "None"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The numbers are sorted, so the expected text does not depend on the order of the
        // messages. The pattern is tied to both ends and permits no space, so it matches a list of
        // one name but not of two. The retry is made only after a failure; otherwise a second
        // attribute would be asked for.
        ScriptFile script(R"(
            set d [REDiagram new]
            set c [$d addClass Shape]
            set failed [catch {$c addAttrib {x : int} {}}]
            set numbers {}
            if {$failed} {
                foreach raised [lindex $::errorCode 1] {lappend numbers [lindex $raised 1]}
            }
            puts $failed
            puts [lsort $numbers]
            puts [llength [$c reAttribSet]]
            if {$failed} {$c addAttrib {x : int} {}}
            puts [regexp {^@REAttrib[0-9a-f]+&$} [$c reAttribSet]]
            puts [[ClientContext::global] currentLevel]
        )");
        const ProgramResult result = ProgramRun({script.path()})
                                         .environment("HOME", home.path())
                                         .environment("K5_HOME", c.installation)
                                         .beforeStart([] {
                                             // These variables would reach the program from the
                                             // environment of whoever runs the tests and could
                                             // lead it to a real user file, so they are removed
                                             // before it starts.
                                             for (const char* name : {"KadmoUserEnv", "HOMEDRIVE", "HOMEPATH"})
                                                 unsetenv(name);
                                         })
                                         .run();
        EXPECT_EQ(result.status, 0) << result.err;
        const std::vector<std::string> lines = result.outLines();
        ASSERT_EQ(lines.size(), 7u) << result.out << result.err;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), c.printed) << result.out;
    }
}

} // namespace
