// Module selection: the level arithmetic, module definitions layered over
// the installation and the user's file, module properties, and the Tcl
// classes "ModuleHandler" and "ModuleSpec".
#include "tests/custom/CustomizationFixture.h"

#include "context/LevelPath.h"
#include "custom/CustomizationLevels.h"
#include "custom/ModuleHandler.h"
#include "custom/ModuleDefinition.h"
#include "custom/TextLine.h"
#include "foundation/K5_PathName.h"
#include "foundation/Message.h"
#include "script/TclObject.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

// Depth counts the names in a level path, from 0 to 6. Custom levels are numbered differently:
// depths 1 to 5 are levels 0 to 4, while both the empty path and the full one are level 6. "/C/P",
// for instance, has depth 2 and level 1.
TEST(CustomizationLevels, TheArithmeticOfLevelsAndDepths) {
    const char* paths[] = {"", "/C", "/C/P", "/C/P/M", "/C/P/M/A", "/C/P/M/A/S", "/C/P/M/A/S/F"};
    const int levelOfDepth[] = {6, 0, 1, 2, 3, 4, 6};
    for (int depth = 0; depth <= 6; ++depth)
        EXPECT_EQ(customLevelOf(LevelPath(String(paths[depth]))), levelOfDepth[depth]) << depth;
    struct Case {
        int value, depthOfLevel, nextLevel;
    };
    // For levels 0 to 4 the depth is the level plus one; 5, 6 and -1 answer 0. The successor skips
    // 5 and leads from 6 back to 0: starting at -1 the steps are 6, 0, 1, 2, 3, 4 and 6 again. A
    // walk along them goes round and needs an end of its own.
    const Case cases[] = {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 4, 4}, {4, 5, 6},
                          {5, 0, 6}, {6, 0, 0}, {-1, 0, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(depthOfCustomLevel(c.value), c.depthOfLevel) << c.value;
        EXPECT_EQ(nextCustomLevel(c.value), c.nextLevel) << c.value;
    }
    // The depth stops at 6 instead of counting on, unlike the custom level, which goes round.
    EXPECT_EQ(nextDepth(6), 6);
    EXPECT_EQ(nextDepth(2), 3);
    // The name NONE counts as no name, so "/C/NONE" agrees with "/C" at depth 2, where "/C/P" does
    // not.
    EXPECT_EQ(sameNameAtDepth(LevelPath(String("/C/NONE")), LevelPath(String("/C")), 2), 1);
    EXPECT_EQ(sameNameAtDepth(LevelPath(String("/C/P")), LevelPath(String("/C")), 2), 0);
    // Custom level 0 is depth 1, where both paths have C; level 1 is depth 2, where P meets Q.
    EXPECT_EQ(sameNameAtCustomLevel(LevelPath(String("/C/P")), LevelPath(String("/C/Q")), 0), 1);
    EXPECT_EQ(sameNameAtCustomLevel(LevelPath(String("/C/P")), LevelPath(String("/C/Q")), 1), 0);
}

TEST(CustomizationLevels, TextLinesSplitAtBlanksAndTabsKeepingQuotedWords) {
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    };
    // Quotes hold a field together and are dropped from it. A lone quote with no partner stays as
    // text, and a pair with nothing between makes one empty field, not none.
    const Case cases[] = {
        {"a \"b c\"", {"a", "b c"}},
        {"a\tb", {"a", "b"}},
        {"\"", {"\""}},
        {"\"\"", {""}},
    };
    for (const Case& c : cases) {
        const TextLine line{String(c.text)};
        // Gathering the fields up to fieldCount checks the count and the contents in one
        // comparison.
        std::vector<std::string> fields;
        for (int i = 0; i < line.fieldCount(); ++i)
            fields.push_back(line.field(i).chars());
        EXPECT_EQ(fields, c.fields) << c.text;
    }
}

// --- Properties ----------------------------------------------------------------

class ModuleProperties : public Customization {};

// A module reads its properties file when it is first asked, not when it is made. A successful
// read is kept, while one that failed is tried again at the next question.
TEST_F(ModuleProperties, TheFileIsReadAtTheFirstQuestionAndAgainAfterAFailure) {
    const std::string dir = moduleDirectory("m1");
    install("modules/m1/properties.properties",
            "name|M1\nrequiredModules|a \"b c\"\nconflictingModules\n");
    ModuleSpec module(String("m1"), 1, Location(dir.c_str()));
    const std::vector<String> properties = module.getProperties();
    std::vector<std::string> texts;
    for (const String& text : properties)
        texts.push_back(text.chars());
    // The answer is a flat list with names and values mixed; a property without a value
    // contributes an empty string. The matcher ignores order and allows further entries.
    EXPECT_THAT(texts, testing::IsSupersetOf({"name", "M1", "conflictingModules", ""}));
    std::vector<std::string> words;
    // The property's value is one string, which words() splits like a text line: a "b c" becomes
    // the two words a and b c.
    for (const String& word : ModuleSpec::words(module.requiredModules()))
        words.push_back(word.chars());
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b c"}));
    EXPECT_TRUE(backgroundErrors().empty());

    struct Case {
        const char* file;
        std::vector<int> reported;
    };
    // The files are refused for different reasons: path and selectState may not be given as
    // properties, the name must fit the module, and a line may not have three fields. "name|M1"
    // passed for m1 above, while "name|other" does not. The numbers of one report stand newest
    // first.
    const Case bad[] = {
        {"version|1\npath|x\n", {221014}},
        {"selectState|0\n", {221014}},
        {"name|other\n", {221013}},
        {"version|1|2\n", {221011, 11007, 11006}},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.file);
        // The script variable behind backgroundErrors() outlives a case, so it is emptied before
        // the next file is read.
        forgetBackgroundErrors();
        install("modules/m1/properties.properties", c.file);
        // A new object is needed for each file, since one that has read its file successfully
        // would not look again.
        ModuleSpec fresh(String("m1"), 1, Location(dir.c_str()));
        // Even the first file answers nothing here, though its version line is correct and comes
        // before the bad one: a failed read leaves no properties at all.
        EXPECT_EQ(fresh.getProperty("version"), nullptr);
        EXPECT_EQ(backgroundErrors(), c.reported);
        // This second question reads the file again and reports the same errors again, so the
        // numbers double: three become six for the line with too many fields.
        EXPECT_TRUE(fresh.getProperties().empty());
        EXPECT_EQ(backgroundErrors().size(), 2 * c.reported.size()) << "read again";
        // The errors went to the background routine and must not also stay with the message
        // handler.
        EXPECT_EQ(handler.count(), 0);
    }
}

// The directory exists but holds no properties file. That is a normal module, not an error: its
// list is empty, its type is the empty string and nothing is reported.
TEST_F(ModuleProperties, AMissingFileMeansNoProperties) {
    ModuleSpec module(String("m1"), 1, Location(moduleDirectory("m1").c_str()));
    EXPECT_TRUE(module.getProperties().empty());
    EXPECT_EQ(module.type(), String());
    EXPECT_TRUE(backgroundErrors().empty());
}

// --- Definitions -----------------------------------------------------------------

class ModuleDefinitions : public Customization {
protected:
    // Answers the names in the order of the set, because the order in which modules joined is part
    // of what the tests compare.
    static std::vector<std::string> namesOf(const CVList<TclObject>& set) {
        std::vector<std::string> names;
        for (int i = 0; i < set.count(); ++i)
            names.push_back(moduleOf(set[i])->name().chars());
        return names;
    }
    static std::vector<std::string> warningsOf(const ModuleHandler& modules) {
        std::vector<std::string> texts;
        for (const String& text : modules.warnings())
            texts.push_back(text.chars());
        return texts;
    }
    // Builds the expected text from the message number and its parameters, so that a test checks
    // these and does not depend on the wording.
    static std::string warning(int number, std::vector<std::string> parameters) {
        Message message(WARNING, number);
        for (const std::string& p : parameters)
            message << String(p.c_str());
        return message.text().chars();
    }
};

// Runs each case through the whole path: directories and definition files are written, a handler
// loads them, then its set, its warnings and the errors on both channels are compared, and once
// more the set after an update.
TEST_F(ModuleDefinitions, InstallationAndUserFilesMakeTheSet) {
    expectInFreshProcess([this] {
        std::string faults;
        // No level is in force, so the definitions come from the installation's file and the
        // user's alone.
        contextAt("");
        struct Case {
            const char* what;
            std::vector<const char*> modules; // directories made, each "name" or "name=properties"
            const char* installationFile;
            // Null means that no user file is written. MODULES in the text stands for the modules
            // directory below K5_home.
            const char* userFile;
            // The expected names in order, also used for the modules that joined, because on a
            // first load the whole set is new.
            std::vector<std::string> set;
            std::vector<std::string> warnings;
            // Numbers left with the message handler, oldest first; the next field has those of the
            // background routine, newest first within a report.
            std::vector<int> collected;
            std::vector<int> reported;
            std::vector<std::string> afterUpdate = {}; // empty: the set
        };
        const std::string m1 = home() + "/modules/m1";
        // Definitions are judged one at a time against the set as it stands. When a needs b and
        // comes first, a is left out with a warning and b joins; with b first, both join. In "e,
        // d, e" the first e fails for want of type T, d brings it, and the second e joins, which
        // leaves d and e and one warning. A module never conflicts with its own type. A new
        // directory for m1 takes it out and adds it at the end, hence m2 before m1.
        const Case cases[] = {
            {"a name alone", {"m1"}, "m1\n", nullptr, {"m1"}, {}, {}, {}},
            {"no directory", {}, "m1\n", nullptr, {}, {warning(221018, {"m1", m1})}, {}, {}},
            // The load ends at the bad word; what was read before it joins at the
            // next update.
            {"a bad state word", {"a", "b", "c"}, "a\nb|on\nc|maybe\n", nullptr, {}, {}, {},
             {221012}, {"a", "b"}},
            {"four fields", {"m1"}, "m1|on||x\n", nullptr, {}, {}, {11006, 11007, 221011}, {}},
            {"a requirement defined later", {"a=requiredModules|b", "b"}, "a\nb\n", nullptr,
             {"b"}, {warning(221015, {"a", "module", "b"})}, {}, {}},
            {"a requirement defined before", {"a=requiredModules|b", "b"}, "b\na\n", nullptr,
             {"b", "a"}, {}, {}, {}},
            {"a conflict with its own type", {"c=type|T\nconflictingModuleTypes|T"}, "c\n",
             nullptr, {"c"}, {}, {}, {}},
            {"a conflict with another of the type",
             {"c=type|T\nconflictingModuleTypes|T", "d=type|T"}, "d\nc\n", nullptr, {"d"},
             {warning(221016, {"c", "a module of type", "T"})}, {}, {}},
            {"a required type", {"e=requiredModuleTypes|T", "d=type|T"}, "e\nd\ne\n", nullptr,
             {"d", "e"}, {warning(221015, {"e", "a module of type", "T"})}, {}, {}},
            {"a conflicting name", {"f=conflictingModules|d", "d"}, "d\nf\n", nullptr, {"d"},
             {warning(221016, {"f", "module", "d"})}, {}, {}},
            {"switched off by the user", {"m1"}, "m1\n", "m1|off\n", {}, {}, {}, {}},
            {"a type whose module left the set", {"d=type|T", "e=requiredModuleTypes|T"}, "d\n",
             "d|off\ne\n", {}, {warning(221015, {"e", "a module of type", "T"})}, {}, {}, {}},
            {"the same module twice", {"m1", "m2"}, "m1\nm2\n", "m1\n", {"m1", "m2"}, {}, {}, {}},
            {"another directory replaces", {"m1", "m2", "x"}, "m1\nm2\n",
             "m1|on|MODULES/x\n", {"m2", "m1"}, {}, {}, {}},
        };
        // Names such as m1 and d return in other cases with other properties, so both trees are
        // emptied first; a leftover properties file would change the outcome.
        for (const Case& c : cases) {
            std::filesystem::remove_all(home() + "/modules");
            std::filesystem::remove_all(testHome() + "/icase");
            for (const char* spec : c.modules) {
                const std::string text = spec;
                // What follows the first equals sign is the text of the properties file, which may
                // have several lines. Without the sign, substr takes the whole word as the name
                // and no file is written.
                const size_t equals = text.find('=');
                const std::string name = text.substr(0, equals);
                moduleDirectory(name);
                if (equals != std::string::npos)
                    install("modules/" + name + "/properties.properties",
                            text.substr(equals + 1) + "\n");
            }
            install("etc/modules.modules", c.installationFile);
            if (c.userFile != nullptr) {
                std::string user = c.userFile;
                // The table holds fixed text while K5_home is known at run time, so the 7
                // characters of the placeholder are replaced here. A path in the user's file has
                // to be the real one for the directory to be found.
                const size_t at = user.find("MODULES");
                if (at != std::string::npos)
                    user.replace(at, 7, home() + "/modules");
                writeUserFile("modules.modules", user);
            }
            // Both channels are emptied before the handler is made, because its constructor
            // already loads the definitions and reports what is wrong with them.
            handler.clear();
            forgetBackgroundErrors();
            ModuleHandler modules;
            const std::string what = std::string(c.what) + ": ";
            noteUnless(faults, (what + "set").c_str(), testing::PrintToString(namesOf(modules.moduleSpecSet())),
                       testing::PrintToString(c.set));
            noteUnless(faults, (what + "warnings").c_str(),
                       testing::PrintToString(warningsOf(modules)), testing::PrintToString(c.warnings));
            noteUnless(faults, (what + "collected").c_str(), testing::PrintToString(collected()),
                       testing::PrintToString(c.collected));
            noteUnless(faults, (what + "reported").c_str(), testing::PrintToString(backgroundErrors()),
                       testing::PrintToString(c.reported));
            noteUnless(faults, (what + "joined").c_str(),
                       testing::PrintToString(namesOf(modules.selectedModuleSpecSet())),
                       testing::PrintToString(c.set));
            // The files are unchanged, so the set should be too. The exception is the bad state
            // word, where the set goes from empty to a and b.
            modules.updateSelection(1);
            noteUnless(faults, (what + "after an update").c_str(),
                       testing::PrintToString(namesOf(modules.moduleSpecSet())),
                       testing::PrintToString(c.afterUpdate.empty() ? c.set : c.afterUpdate));
        }
        return faults;
    });
}

// The roots are searched in reverse order of definition, with the installation last, so a module
// defined later hides the files of an earlier one. The list of selected files runs the other way,
// in the order of definition.
TEST_F(ModuleDefinitions, TheSetDecidesTheInstallationRootsAndTheFilesFound) {
    expectInFreshProcess([this] {
        std::string faults;
        contextAt("");
        const std::string m1 = moduleDirectory("m1"), m2 = moduleDirectory("m2");
        moduleDirectory("m3");
        install("etc/modules.modules", "m1\nm2\nm3\n");
        install("modules/m1/etc/objtype.objtype", "{}");
        install("modules/m2/etc/objtype.objtype", "{}");
        // This file has no extension and must not turn up when objtype is asked for with the
        // extension objtype.
        install("modules/m2/etc/objtype", "{}");
        install("modules/m2/etc/f.f", "m2");
        install("etc/f.f", "installation");
        ModuleHandler modules;
        std::vector<std::string> roots;
        for (int i = 0; i < installationRoots().count(); ++i)
            roots.push_back(installationRoots()[i]->chars());
        // The handler has put the roots in place by being made; nothing else was called. m3 has no
        // etc directory and is a root all the same.
        noteUnless(faults, "roots", testing::PrintToString(roots),
                   testing::PrintToString(std::vector<std::string>{home() + "/modules/m3", m2, m1, home()}));
        // m3 comes first but has no such file, so the search ends at m2 and does not reach the
        // installation's f.f.
        noteUnless(faults, "found in", std::string(K5_EtcName("f", "f").fullName()), m2 + "/etc/f.f");

        CVList<PathName> files = modules.getSelectedFiles("etc", "objtype", "objtype");
        std::vector<std::string> paths;
        for (int i = 0; i < files.count(); ++i)
            paths.push_back(files[i]->fullName());
        // The list holds pointers to path names that the caller must delete; their texts have been
        // copied by now.
        files.deleteAll();
        noteUnless(faults, "files", testing::PrintToString(paths),
                   testing::PrintToString(std::vector<std::string>{m1 + "/etc/objtype.objtype",
                                                                   m2 + "/etc/objtype.objtype"}));

        // An update that changes nothing leaves the roots alone.
        installation.useRoots({home()});
        // With one root set by hand in place of the handler's four, a count of 1 afterwards shows
        // that the handler did not write its roots again.
        noteUnless(faults, "update", modules.updateSelection(0), 0);
        noteUnless(faults, "roots kept", installationRoots().count(), 1);
        // These two sets describe the last update, not the present set: the three modules that
        // joined at the load are no longer listed.
        noteUnless(faults, "nobody joined", modules.selectedModuleSpecSet().count(), 0);
        noteUnless(faults, "nobody left", modules.deselectedModuleSpecSet().count(), 0);
        return faults;
    });
}

// --- Tcl -------------------------------------------------------------------------

TEST_F(ModuleDefinitions, TheTclClassesOfModules) {
    expectInFreshProcess([this] {
        std::string faults;
        contextAt("");
        const std::string m1 = moduleDirectory("m1"), m2 = moduleDirectory("m2");
        install("etc/modules.modules", "m1\nm2\n");
        install("modules/m2/etc/objtype", "{}");
        install("modules/m1/etc/objtype.objtype", "{}");
        // The script runs twice and the numbers come from the second run. It must therefore fail
        // the same way each time and leave nothing behind that changes the error.
        const auto failing = [&](const std::string& script) {
            eval(script);
            return testing::PrintToString(fails(script));
        };
        const auto is = [](std::vector<int> numbers) { return testing::PrintToString(numbers); };
        noteUnless(faults, "new with a word", failing("ModuleHandler new x"), is({210023}));
        noteUnless(faults, "spec new with a word", failing("ModuleSpec new x"), is({210023}));
        const std::string spec = ok("ModuleSpec new");
        // A module made by a script starts without a name, switched on, and with the current
        // directory as its path.
        noteUnless(faults, "a new module", ok("list [" + spec + " name] [" + spec + " selectState] [" + spec + " path]"),
                   std::string("{} 1 ."));
        const std::string mh = ok("set mh [ModuleHandler new]");
        // Searching backwards from position 0 can match at the very start only, so an answer of 0
        // means that the name begins with this text.
        noteUnless(faults, "name", mh.rfind("@ModuleHandler", 0), 0u);
        noteUnless(faults, "set", ok("llength [$mh moduleSpecSet]"), std::string("2"));
        // Without an extension the plain file of m2 is found, and objtype.objtype in m1 does not
        // count.
        noteUnless(faults, "selected files", ok("$mh getSelectedFiles etc objtype"), m2 + "/etc/objtype");
        // The modules are those given, not the handler's own set. m2 comes first in the reversed
        // list but lacks the file, and is passed over without an error.
        noteUnless(faults, "given files", ok("$mh getFiles etc objtype.objtype [lreverse [$mh moduleSpecSet]]"),
                   m1 + "/etc/objtype.objtype");
        noteUnless(faults, "a member", ok("[$mh getModuleSpec m2] path"), m2);
        noteUnless(faults, "no member", ok("$mh getModuleSpec none"), std::string());
        // Three ways to give a bad module list have different errors: text that is no Tcl list, a
        // word that names no object, and an object of another class, here the handler itself.
        noteUnless(faults, "a bad list", failing("$mh getFiles etc x \\{a"), is({210048}));
        noteUnless(faults, "no object", failing("$mh getFiles etc x none"), is({210036}));
        noteUnless(faults, "no module", failing("$mh getFiles etc x $mh"), is({210037}));
        // The handler holds the members of its set and a script cannot delete them, whereas the
        // module made above by itself can go.
        noteUnless(faults, "a held member", failing("[$mh getModuleSpec m1] delete"), is({210095}));
        noteUnless(faults, "a free module", ok(spec + " delete"), std::string());

        struct Method {
            const char* object;
            const char* words;
        };
        // Each entry is a complete call, to which the loop adds one word too many. The names $mh
        // and $s are filled in by the interpreter, so s is set before the loop runs.
        const Method methods[] = {
            {"$mh", "warningSet"},        {"$mh", "setCurrentContext"},
            {"$mh", "levelChanged"},      {"$mh", "getModuleSpec m1"},
            {"$mh", "getSelectedFiles etc x"}, {"$mh", "getFiles etc x {}"},
            {"$mh", "selectedModuleSpecSet"},  {"$mh", "moduleSpecSet"},
            {"$mh", "deselectedModuleSpecSet"}, {"$s", "name"},
            {"$s", "selectState"},        {"$s", "path"},
            {"$s", "version"},            {"$s", "longName"},
            {"$s", "type"},               {"$s", "requiredModules"},
            {"$s", "requiredModuleTypes"}, {"$s", "getProperties"},
            {"$s", "getProperty k"},
        };
        ok("set s [$mh getModuleSpec m1]");
        for (const Method& m : methods)
            noteUnless(faults, m.words, failing(std::string(m.object) + " " + m.words + " extra"),
                       is({210023}));
        noteUnless(faults, "the handler goes", ok("$mh delete"), std::string());
        return faults;
    });
}

// --- Following the client context ------------------------------------------------

TEST_F(ModuleDefinitions, TheHandlerFollowsTheClientContextLevelByLevel) {
    expectInFreshProcess([this] {
        using namespace fixturePaths;
        std::string faults;
        moduleDirectory("m1");
        install("etc/modules.modules", "m1\n");
        // The project's file would switch m1 off, but the context starts at the corporate level,
        // where it has no effect yet.
        startAt(idPath({corporate}), {{project + "/customFiles/modules/1", "m1|off\n"}});
        ClientContext* context = ClientContext::global();
        const std::string mh = ok("set mh [ModuleHandler new]");
        // The event script is attached after the load, so the modules that joined then do not fire
        // it. %this becomes the handler's name.
        ok("set ::seen {}; $mh moduleSpecSetChanged {lappend ::seen %this}");
        noteUnless(faults, "the set", ok("[lindex [$mh moduleSpecSet] 0] name"), std::string("m1"));
        noteUnless(faults, "nothing fired yet", ok("set ::seen"), std::string());

        context->setLevelPath(String("/Corp/Proj"));
        // The mark is taken after the context has moved, so that requests made by the move itself
        // are not counted as the handler's.
        size_t from = requestLog().size();
        const size_t temporaries = temporaryCount();
        ok("$mh setCurrentContext");
        // Going one level down asks for the project's file alone; the corporate level is not
        // looked up a second time.
        noteUnless(faults, "one look-up", testing::PrintToString(lookUps("modules", from)),
                   testing::PrintToString(std::map<std::string, int>{{project, 1}}));
        noteUnless(faults, "one download", testing::PrintToString(downloads("modules", from)),
                   testing::PrintToString(std::map<std::string, int>{{project, 1}}));
        noteUnless(faults, "no temporary file left", temporaryCount(), temporaries);
        noteUnless(faults, "switched off", ok("llength [$mh moduleSpecSet]"), std::string("0"));
        // A module that has just left is still found by its name, as the same object that the set
        // of departed modules lists.
        const std::string left = ok("$mh deselectedModuleSpecSet");
        noteUnless(faults, "left the set", ok("$mh getModuleSpec m1"), left);
        noteUnless(faults, "fired once", ok("set ::seen"), mh);

        // A failing event script is a background error; the call succeeds.
        forgetBackgroundErrors();
        // Replaces the event script by one that fails. Returning to the corporate level brings m1
        // back, which changes the set and so fires the script.
        ok("$mh moduleSpecSetChanged {error boom}");
        context->setLevelPath(String("/Corp"));
        noteUnless(faults, "back at the corporate", eval("$mh setCurrentContext"), TCL_OK);
        noteUnless(faults, "reported", backgroundText().find("boom") != std::string::npos, true);
        noteUnless(faults, "the module again", ok("llength [$mh moduleSpecSet]"), std::string("1"));

        // From a system version to a file version of it: nothing to do.
        context->setLevelPath(String(billingPath));
        // The handler is first brought to the system version, so that the step after it is from
        // there to the file version and nothing else.
        ok("$mh setCurrentContext");
        context->setLevelPath(String(ordersPath));
        from = requestLog().size();
        ok("$mh setCurrentContext");
        noteUnless(faults, "no request", requestLogFrom(from).size(), 0u);
        handler.clear();
        return faults;
    });
}

// m1 is defined by the installation and again by the project, without a path in either file.
TEST_F(ModuleDefinitions, TheSameModuleAtASecondLevelAddsNothing) {
    expectInFreshProcess([this] {
        using namespace fixturePaths;
        std::string faults;
        moduleDirectory("m1");
        install("etc/modules.modules", "m1\n");
        startAt(idPath({corporate}), {{project + "/customFiles/modules/1", "m1\n"}});
        // Each update makes the set's objects anew; within one, the second
        // definition of the module adds nothing.
        ok("set mh [ModuleHandler new]");
        ClientContext::global()->setLevelPath(String("/Corp/Proj"));
        ok("$mh setCurrentContext");
        noteUnless(faults, "its path", ok("[$mh getModuleSpec m1] path"), home() + "/modules/m1");
        noteUnless(faults, "one module", ok("llength [$mh moduleSpecSet]"), std::string("1"));
        // Members are compared as modules and not as objects: although the update made new
        // objects, m1 counts neither as joined nor as left.
        noteUnless(faults, "nobody joined", ok("$mh selectedModuleSpecSet"), std::string());
        noteUnless(faults, "nobody left", ok("$mh deselectedModuleSpecSet"), std::string());
        return faults;
    });
}

} // namespace
