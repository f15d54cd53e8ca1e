// The script classes of the knowledge databases, their locations and the
// strategies and property definitions they answer with.
#include "tests/custom/CustomizationFixture.h"

#include "custom/LocationClasses.h"

namespace {

using namespace fixturePaths;
using KnowledgeClasses = Customization;

TEST_F(KnowledgeClasses, DatabasesLocationsAndDefinitionsAsScriptObjects) {
    // A lambda run in the other process gathers its mismatches as text and returns them. The
    // process is needed because startAt sets the process-wide environment and client context.
    expectInFreshProcess([this] {
        std::string faults;
        // The group g refers to the strategy s, and the locations name both s and g. A lookup
        // therefore reaches s twice, once directly and once through the group.
        install("etc/opendefs.opendefs", "s|search|x\ng|group|s\n");
        install("etc/openlocs.openlocs", "s\ng\n");
        // The peer already holds the project's files, but the context starts at the corporate
        // level, so p stays out of the answers until a position includes the project.
        startAt(idPath({corporate}), {{project + "/customFiles/opendefs/1", "p|userDefined|go\n"},
                                      {project + "/customFiles/openlocs/1", "p\n"}});
        registerLocationClasses();
        // Prints the error numbers, so that they can be compared as text with what is() prints for
        // the expected ones.
        const auto failing = [&](const std::string& script) {
            return testing::PrintToString(fails(script));
        };
        const auto is = [](std::vector<int> numbers) { return testing::PrintToString(numbers); };
        ok("set mh [ModuleHandler new]");
        noteUnless(faults, "a database", ok("OpenKnowledgeDB new db.open $mh"),
                   std::string("db.open"));
        // An object name needs a dot: "db" is refused, while "db.open" and even ".loc", with
        // nothing before the dot, are accepted.
        noteUnless(faults, "no head.tail", failing("OpenKnowledgeDB new db $mh"), is({210052}));
        noteUnless(faults, "one word", failing("OpenKnowledgeDB new db.x"), is({210051}));
        noteUnless(faults, "three words", failing("OpenKnowledgeDB new db.y $mh z"),
                   is({210023}));
        noteUnless(faults, "no module handler", failing("OpenKnowledgeDB new db.z nothing"),
                   is({210036}));
        // A constructor that failed over its second word must not leave a command of that name
        // behind.
        noteUnless(faults, "and no object", ok("info commands db.z"), std::string());
        noteUnless(faults, "a location without a dot", failing("OpenLocation new loc"),
                   is({210052}));
        noteUnless(faults, "a location", ok("OpenLocation new .loc"), std::string(".loc"));
        noteUnless(faults, "a strategy without a name", failing("CrFileStrategy new"),
                   is({210023}));
        // The catch swallows the error, so what is checked is that no command a.b came into being.
        noteUnless(faults, "an abstract class makes nothing",
                   ok("catch {CustLocation new a.b}; info commands a.b"), std::string());
        // NO_KEY is not taken as a condition in a script, where the word is NOKEY. The refused
        // call leaves the earlier code, NOCND, in place.
        noteUnless(faults, "a file word", failing(".loc condition NO_KEY"), is({210054}));
        noteUnless(faults, "the code kept", ok(".loc condition"), std::string("NOCND"));
        noteUnless(faults, "a condition", ok(".loc condition NOKEY; .loc condition"),
                   std::string("NOKEY"));
        // Sets the condition back, because .loc serves the lookups further down.
        ok(".loc condition NOCND");
        ok("PropLocation new p.loc");
        noteUnless(faults, "a location of the other kind", failing("db.open definitions p.loc"),
                   is({210037}));
        // Fields that were not set leave nothing between the underscores, which is why k and cad
        // stand three underscores apart.
        noteUnless(faults, "as a string", ok("p.loc containerKind k; p.loc diagramType cad; "
                                             "p.loc condition KEY; p.loc asString"),
                   std::string("k___cad___4"));

        // The database answers a definition by name once a lookup by location has been made;
        // before that the answer is empty and no error.
        const std::string s = ok("db.open definition s");
        noteUnless(faults, "not before a lookup", s, std::string());
        const std::string found = ok("db.open definitions .loc");
        // The script variable s is kept on purpose: the method table and the check after the
        // database's deletion use it.
        const std::string strategy = ok("set s [db.open definition s]");
        noteUnless(faults, "the strategy twice", found, strategy + " " + strategy);
        noteUnless(faults, "its class", ok("$s decompFlags"), std::string("x"));
        noteUnless(faults, "a group is no object", ok("db.open definition g"), std::string());
        // The new name belongs to the object alone. The database goes on finding it under s, the
        // name in its definition.
        ok("$s name other");
        noteUnless(faults, "renamed", ok("$s name"), std::string("other"));
        noteUnless(faults, "found by its definition", ok("db.open definition s"), strategy);
        // The database holds its strategies, so a script cannot delete them, and the refused call
        // changes nothing. A strategy the script made itself can go.
        noteUnless(faults, "held", failing("$s delete"), is({210095}));
        noteUnless(faults, "still answered", ok("db.open definition s"), strategy);
        noteUnless(faults, "a free strategy",
                   ok("set free [SearchStrategy new f]; $free name; $free delete"),
                   std::string());

        // "context" loads another position than the client context's.
        ok("db.open context " + idPath({corporate, project}));
        // From here on this local hides the path constant of the same name, which the call above
        // still needed. It holds the name of the script object for p.
        const std::string project = ok("db.open definition p");
        noteUnless(faults, "the project's strategy", project.empty(), false);
        // Three answers: s, s again through g, and the project's p.
        noteUnless(faults, "answered there", ok("llength [db.open definitions .loc]"),
                   std::string("3"));
        // Moving the client context ends the position given by "context": the next lookup answers
        // the two corporate strategies, and the object made for p is gone.
        ClientContext::global()->setLevelPath(String("/Corp"));
        noteUnless(faults, "back at the corporate", ok("llength [db.open definitions .loc]"),
                   std::string("2"));
        noteUnless(faults, "the project's strategy gone", ok("info commands " + project),
                   std::string());

        // Property definitions.
        ok("set pd [PropDefinition new]; set q [PropDefinition new]");
        // The same definition given twice counts twice, so duplicates are kept.
        noteUnless(faults, "members", ok("$pd memberSet [list $q $q]; llength [$pd memberSet]"),
                   std::string("2"));
        // The list is refused as a whole: the valid $q at its front does not replace the two
        // members set before.
        noteUnless(faults, "a member of another class", failing("$pd memberSet [list $q .loc]"),
                   is({210037}));
        noteUnless(faults, "members kept", ok("llength [$pd memberSet]"), std::string("2"));

        struct Method {
            const char* object;
            const char* words;
        };
        // The words of an entry fill the method's arguments, so the one word appended in the loop
        // is too many. The variables $pd and $s must already be set in the interpreter.
        const Method methods[] = {
            {"db.open", "context /x"}, {"db.open", "definitions .loc"},
            {"db.open", "definition s"}, {".loc", "phaseType a"},
            {".loc", "diagramType a"}, {".loc", "componentType a"},
            {".loc", "labelType a"}, {".loc", "condition KEY"},
            {".loc", "itemType a"}, {"p.loc", "containerKind a"},
            {"p.loc", "containerType a"}, {"p.loc", "asString"},
            {"$pd", "name a"}, {"$pd", "longName a"},
            {"$pd", "ifClass a"}, {"$pd", "ifOptions a"},
            {"$pd", "memberSet {}"}, {"$s", "decompFlags a"},
            {"$s", "fileTypes a"},
        };
        for (const Method& m : methods)
            noteUnless(faults, m.words, failing(std::string(m.object) + " " + m.words + " extra"),
                       is({210023}));
        ok("set c [CrSysStrategy new c]; set u [UserDefStrategy new u]");
        for (const char* words : {"$c qualItemSpec a", "$c fileNameSpec a", "$c fileTypeSpec a",
                                  "$c sysNameSpec a", "$u procedure a"})
            noteUnless(faults, words, failing(std::string(words) + " extra"), is({210023}));
        // The database holds the module handler it was made with. The handler can be deleted once
        // the database is gone, so the order of these deletions matters.
        noteUnless(faults, "a held module handler", failing("$mh delete"), is({210095}));
        ok("db.open delete");
        noteUnless(faults, "its strategies go", ok("info commands $s"), std::string());
        noteUnless(faults, "the module handler goes", ok("$mh delete"), std::string());
        return faults;
    });
}

// A member set holds what it was given only while it exists: a member that
// goes, by itself or with its database, leaves every set, and a definition
// made at its place afterwards is no member.
TEST_F(KnowledgeClasses, MembersThatGoLeaveTheSetsThatHeldThem) {
    expectInFreshProcess([this] {
        std::string faults;
        // The last field of q names p, which makes p a member of q in the database itself.
        install("etc/propdefs.propdefs", "p|P|C\nq|Q|C||p\n");
        install("etc/proplocs.proplocs", "p\nq\n");
        startAt(idPath({corporate}));
        registerLocationClasses();
        ok("set mh [ModuleHandler new]; PropKnowledgeDB new db.prop $mh; PropLocation new .loc");
        // This lookup loads the definitions; without it the two questions for p and q would be
        // answered with nothing.
        ok("db.prop definitions .loc");
        const std::string p = ok("db.prop definition p");
        const std::string q = ok("db.prop definition q");
        noteUnless(faults, "the database's members", ok(q + " memberSet"), p);
        ok("set a [PropDefinition new]; set b [PropDefinition new]; set c [PropDefinition new]");
        // After these calls b is in three sets: twice in a's, once in c's and once in that of q,
        // which belongs to the database. Deleting b has to clear all four places.
        ok("$a memberSet [list $b $c $b " + p + " " + q + "]; $c memberSet [list $b]");
        ok(q + " memberSet [list " + p + " $b]");
        ok("$b delete");
        // The expected text is built by Tcl's own list command, so both sides are quoted alike.
        // The remaining members keep their order.
        noteUnless(faults, "a script's member gone", ok("$a memberSet"),
                   ok("list $c " + p + " " + q));
        noteUnless(faults, "from every set", ok("$c memberSet"), std::string());
        noteUnless(faults, "from the database's too", ok(q + " memberSet"), p);
        ok("set d [PropDefinition new]");
        noteUnless(faults, "a new one is no member", ok("$a memberSet"),
                   ok("list $c " + p + " " + q));
        // The database takes p and q with it, although a set of the script's still names them; c
        // is what remains in a.
        ok("db.prop delete");
        noteUnless(faults, "the database's gone with it", ok("$a memberSet"), ok("set c"));
        // Two definitions are made because two were freed, so that either could land at the place
        // of p or q.
        ok("PropDefinition new; PropDefinition new");
        noteUnless(faults, "and stays so", ok("$a memberSet"), ok("set c"));
        ok("$c delete");
        noteUnless(faults, "the last", ok("$a memberSet"), std::string());
        return faults;
    });
}

} // namespace
