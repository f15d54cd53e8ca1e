// The Tcl classes of the property editing context, over the in-process seam:
// their constructors and methods with their words and failures, the script
// objects that loads and changes make, and both ways of destroying them.
#include <regex>
#include <string>
#include <vector>

#include "content/PropertyEditingClasses.h"
#include "repository/tcl/RepositoryClasses.h"
#include "content/TclPIPropInfo.h"
#include "content/TclPIPropItemRef.h"
#include "content/TclPIProperty.h"
#include "tests/content/PropertyReplies.h"
#include "tests/content/TestGraph.h"
#include "tests/context/PostedMessages.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/program/ProgramRun.h"

namespace {

using namespace propertyReplies;

// The message that carries an error of Tcl's own, its text among the words.
constexpr int tclError = 210048;

// A message of a script's error: its number and text.
class ServedTest : public GraphTest {
protected:
    // The base fixture is set up first, then the scripted server takes the place of the remote
    // side, so a test can queue answers before its first call.
    void SetUp() override {
        GraphTest::SetUp();
        serve(server);
    }
    ScriptedServer server;
};

class PropertyScripts : public OrbTclFixture<ServedTest> {
protected:
    // Both sets of classes are registered anew for each test, after the base fixture's own set-up,
    // because the scripts mix remote object wrappers with the property classes.
    void SetUp() override {
        OrbTclFixture<ServedTest>::SetUp();
        registerRepositoryClasses();
        registerPropertyEditingClasses();
    }

    // The messages of a script that must fail, oldest first.
    std::vector<Raised> failure(const std::string& script) {
        // Runs the script, which must fail, and only then reads the error triples. These come
        // newest first, so each is inserted at the front to give the oldest first. An entry that
        // has not exactly three parts is skipped; of the others the second part is the number and
        // the third the text.
        fails(script);
        std::vector<Raised> out;
        for (const auto& triple : errorTriples())
            if (triple.size() == 3)
                out.insert(out.begin(), {std::atoi(triple[1].c_str()), triple[2]});
        return out;
    }

    // The wrapper of a remote object, made by the script.
    std::string wrapper(const OBID& id) {
        // The braces keep the identifier's text one Tcl word. Making the wrapper asks the server
        // nothing, so it can be done before any answer is queued.
        return ok("TclORB_Object new {" + std::string(id.text().chars()) + "}");
    }

    // A new context with Orders' properties loaded.
    std::string loadedContext() {
        // The answers are queued before the load that takes them. A load of Orders makes three
        // calls, one for the properties and one for each of the two references.
        const std::string context = ok("PIPropInfo new");
        answerOrdersLoad(server);
        ok(context + " load " + wrapper(orders));
        return context;
    }

    // Counts by a glob pattern, so "@PIProperty*" counts the script objects by their generated
    // names and leaves out the class command itself, which has no leading "@".
    int commandsLike(const std::string& pattern) {
        return std::atoi(ok("llength [info commands " + pattern + "]").c_str());
    }
};

// One script and what it must give: a result, or the messages of its error.
struct ScriptCase {
    // With an empty error list the script must succeed and give the result; otherwise the result
    // is ignored and the listed messages must come.
    std::string what;
    std::string script;
    std::string result;
    std::vector<Expected> error;
};

// The cases run in order on the same context, property and reference, so what one case sets is
// what later ones meet: the stretch 4, 8 and the scope stay changed. New cases must keep this
// order in mind.
TEST_F(PropertyScripts, ConstructorsAndMethodsWithTheirWords) {
    const std::string c = ok("PIPropInfo new");
    // The braced value holds a blank and must stay one word, since a constructor with a wrong
    // number of words is refused.
    const std::string p = ok("PIProperty new " + c + " note {see Customer}");
    const std::string r = ok("PIPropItemRef new " + p + " class");
    const std::string item = wrapper(customer);
    const std::string plain = ok("Object new plain");
    // Not used by name again, but kept alive for the whole test: the wrapper of this object
    // carries its identifier alone, and the refused read must still name "Stock flow" in its
    // message.
    const Graph stock = loadedGraph(other, "Stock flow");
    const ScriptCase cases[] = {
        {"the scope of a reference by default", r + " scope", "scopeSystem", {}},
        {"its begin", r + " nameBegin", "-1", {}},
        {"its length", r + " nameLength", "-1", {}},
        {"the whole value", r + " spacedName", "see Customer", {}},
        {"without blanks", r + " name", "seeCustomer", {}},
        {"its type", r + " type", "class", {}},
        {"its property", r + " property", p, {}},
        {"the references of the property", p + " itemRefss", r, {}},
        {"a stretch set",
         r + " nameBegin 4; " + r + " nameLength 8; " + r + " name",
         "Customer",
         {}},
        {"no scope word",
         "PIPropItemRef new " + p + " class scopePhaseDef",
         "",
         {{ERROR, 210054, {}}}},
        {"a scope set", r + " setScope scopeFile; " + r + " scope", "scopeFile", {}},
        {"no scope set", r + " setScope noScope; " + r + " scope", "noScope", {}},
        {"a bad scope word set", r + " setScope none", "", {{ERROR, 210054, {}}}},
        {"all words", "[PIPropItemRef new " + p + " class scopePhase 0 3] spacedName", "see", {}},
        {"too many words",
         "PIPropItemRef new " + p + " class scopePhase 0 3 4",
         "",
         {{ERROR, 210023, {"PIPropItemRef", "new"}}}},
        {"too few words",
         "PIPropItemRef new " + p,
         "",
         {{ERROR, 210023, {"PIPropItemRef", "new"}}}},
        {"a context for a property",
         "PIPropItemRef new " + c + " class",
         "",
         {{ERROR, 210037, {c, "PIProperty"}}}},
        {"the property's name", p + " name", "note", {}},
        {"the property's value", p + " value", "see Customer", {}},
        {"the current value set", p + " value {see Customer}", "", {}},
        {"a property of a missing name", c + " findProperty size", "", {}},
        {"a property found", c + " findProperty note", p, {}},
        {"a value read", c + " getProperty note", "see Customer", {}},
        {"a missing value read", c + " getProperty size", "", {}},
        {"the properties", c + " propertiess", p, {}},
        {"an empty context", "[PIPropInfo new] propertiess", "", {}},
        {"no integer",
         r + " nameBegin x",
         "",
         {{ERROR, tclError, {"expected integer but got \"x\""}}}},
        {"no integer for a new reference",
         "PIPropItemRef new " + p + " class scopeFile 1 y",
         "",
         {{ERROR, tclError, {"expected integer but got \"y\""}}}},
        {"quit with a word", c + " quit x", "", {{ERROR, 210023, {c, "quit"}}}},
        {"name with a word", p + " name x", "", {{ERROR, 210023, {p, "name"}}}},
        {"a property of too few words",
         "PIProperty new " + c + " n",
         "",
         {{ERROR, 210023, {"PIProperty", "new"}}}},
        {"a property for a context",
         "PIProperty new " + p + " n v",
         "",
         {{ERROR, 210037, {p, "PIPropInfo"}}}},
        {"no context", "PIProperty new nothing n v", "", {{ERROR, 210036, {"nothing"}}}},
        {"a context of too many words",
         "PIPropInfo new x",
         "",
         {{ERROR, 210023, {"PIPropInfo", "new"}}}},
        {"read of no object", c + " read nothing", "", {{ERROR, 210036, {"nothing"}}}},
        {"read of an object without reference",
         c + " read " + plain,
         "",
         {{ERROR, 210037, {"Object", "TclORB_object"}}}},
        {"read of an item",
         c + " read " + item,
         "",
         {{ERROR, 210037, {"TclORB_Object", "PropertyObject or ItemProperties"}}}},
        {"read while no object is held",
         c + " read " + wrapper(other),
         "",
         {{ERROR, 112258, {}}, {ERROR, 112149, {"Stock flow"}}}},
        {"save while no object is held",
         c + " save",
         "",
         {{ERROR, 112258, {}}, {ERROR, 112162, {"?"}}}},
    };
    for (const ScriptCase& sc : cases) {
        SCOPED_TRACE(sc.what + ": " + sc.script);
        // Counted afresh for each case, because a case that succeeds may add a reference, as "all
        // words" does, and the comparison below is about the failing script alone.
        const int references = commandsLike("@PIPropItemRef*");
        if (sc.error.empty()) {
            EXPECT_EQ(ok(sc.script), sc.result);
        } else {
            const std::vector<Raised> got = failure(sc.script);
            // An error of Tcl's own is compared by a part of its text, as other words may stand
            // around it. The editing classes' own messages are compared whole, with their
            // parameters and in order.
            if (sc.error[0].number == tclError) {
                ASSERT_EQ(got.size(), 1u);
                EXPECT_EQ(got[0].number, tclError);
                EXPECT_NE(got[0].text.find(sc.error[0].parameters[0]), std::string::npos)
                    << got[0].text;
            } else {
                EXPECT_EQ(got, raised(sc.error));
            }
            // A failed constructor makes nothing.
            EXPECT_EQ(commandsLike("@PIPropItemRef*"), references);
        }
    }
    // Even the cases of read and save were refused before anything was sent.
    EXPECT_TRUE(server.calls.empty());
    // The code behind the words.
    const TclPIPropItemRef* native = TclPIPropItemRef::find(r.c_str());
    ASSERT_NE(native, nullptr);
    // The last scope word accepted was noScope, which is 3; the refused word "none" after it left
    // the scope as it was.
    EXPECT_EQ(native->scope, 3);
    // State 1 marks a property made locally; setting its current value did not alter that.
    EXPECT_EQ(TclPIProperty::find(p.c_str())->state, 1);
}

TEST_F(PropertyScripts, LoadsMakeScriptObjectsThatOnlyDeleteAndQuitEnd) {
    const std::string c = loadedContext();
    // One call for all properties, then one for each of the two references.
    ASSERT_EQ(server.calls.size(), 3u);
    const std::string names = ok(c + " propertiess");
    const std::regex propertyName("@PIProperty[0-9a-f]+&");
    std::vector<std::string> properties;
    // The names are picked out by their pattern and then joined again below, which proves that the
    // list holds exactly these two with one blank between them.
    for (std::sregex_iterator m(names.begin(), names.end(), propertyName), end; m != end; ++m)
        properties.push_back(m->str());
    ASSERT_EQ(properties.size(), 2u) << names;
    EXPECT_EQ(names, properties[0] + " " + properties[1]);
    const std::string note = properties[0];
    EXPECT_EQ(ok(note + " name"), "note");
    EXPECT_EQ(ok(c + " findProperty colour"), properties[1]);
    const std::string refs = ok(note + " itemRefss");
    EXPECT_TRUE(
        std::regex_match(refs, std::regex("@PIPropItemRef[0-9a-f]+& @PIPropItemRef[0-9a-f]+&")))
        << refs;
    // The second of two names, so what follows the blank. The order of the references is that of
    // the load, with Order first and Customer second.
    const std::string customerReference = refs.substr(refs.find(' ') + 1);
    EXPECT_EQ(ok(customerReference + " name"), "Customer");
    EXPECT_EQ(ok(customerReference + " property"), note);

    // Outside edit mode the item is not looked for: the nil object's name.
    EXPECT_EQ(ok(customerReference + " item"), std::string("@").append(OBID().text().chars()).append("&"));
    // Still the three calls of the load: asking for the item sent nothing.
    EXPECT_EQ(server.calls.size(), 3u);

    // The current value changes nothing.
    EXPECT_EQ(ok(note + " value {" + std::string(noteText) + "}"), "");
    // State 0 is that of an unchanged loaded property, so nothing waits for a save.
    EXPECT_EQ(TclPIProperty::find(note.c_str())->state, 0);

    // Not collected, but deleted on request, which leaves a removal.
    ok("GCControl collect");
    EXPECT_EQ(ok(c + " propertiess"), names);
    // Deleting the script object of a loaded property counts as removing it: its two references go
    // with it, commands included, and one property and two references are noted for the next save.
    ok(note + " delete");
    EXPECT_EQ(ok(c + " propertiess"), properties[1]);
    EXPECT_FALSE(commandExists(customerReference));
    const TclPIPropInfo* context = TclPIPropInfo::find(c.c_str());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->changedProperties.count(), 1);
    EXPECT_EQ(context->changedItemRefs.count(), 2);

    // A changed name makes a property of the factory, a script object too.
    ok(c + " changeProperty size 10");
    const std::string size = ok(c + " findProperty size");
    EXPECT_TRUE(std::regex_match(size, propertyName)) << size;
    EXPECT_EQ(ok(c + " getProperty size"), "10");
    // This property was created here and is unknown to the server, so its removal destroys it at
    // once, command and all.
    ok(c + " removeProperty size");
    EXPECT_FALSE(commandExists(size));

    // quit destroys the rest with their commands.
    ok(c + " quit");
    EXPECT_FALSE(commandExists(properties[1]));
    EXPECT_EQ(commandsLike("@PIProperty*"), 0);
    EXPECT_EQ(commandsLike("@PIPropItemRef*"), 0);
    // After quit the context's own command still works and shows an empty list; it ends with its
    // own delete.
    EXPECT_EQ(ok(c + " propertiess"), "");
    ok(c + " delete");
}

// A property whose destructor quits or reloads the context that owns it:
// each property goes once, and the context holds what the reload made.
TEST_F(PropertyScripts, APropertyWhoseDestructorEmptiesItsContextGoesOnce) {
    const std::string c = loadedContext();
    // The destructors below run as procedures of their own, so the context, the diagram and the
    // tally are kept in global variables.
    ok("set ::c " + c + "; set ::orders " + wrapper(orders) + "; set ::gone {}");
    ok("Class Quitting : PIProperty {method destructor}; "
       "method Quitting::destructor {this} {lappend ::gone $this; $::c quit}");
    // The load makes plain PIProperty objects; promoting them afterwards gives the existing ones
    // the class with the destructor.
    ok("foreach p [" + c + " propertiess] {Quitting promote $p}");
    // The destructor of note notes itself and quits, which destroys colour, whose destructor quits
    // again inside the first quit. Both must appear once, which makes two entries.
    ok(ok(c + " findProperty note") + " delete");
    EXPECT_EQ(ok("llength $::gone"), "2");
    EXPECT_EQ(ok(c + " propertiess"), "");
    EXPECT_EQ(commandsLike("@PIProperty*"), 0);

    // The first load's answers are queued and used at once; the second set waits for the load that
    // a destructor starts.
    answerOrdersLoad(server);
    ok(c + " load $::orders");
    answerOrdersLoad(server);
    ok("set ::gone {}; set ::loads 0; Class Reloading : PIProperty {method destructor}");
    // The counter lets the first destructor alone reload. Without it the second one would load
    // again, with no answers left in the queue.
    ok("method Reloading::destructor {this} "
       "{lappend ::gone $this; if {[incr ::loads] == 1} {$::c load $::orders}}");
    ok("foreach p [" + c + " propertiess] {Reloading promote $p}");
    const std::string colour = ok(c + " findProperty colour");
    // Deleting colour reloads the context, and the reload destroys note, whose destructor finds
    // the counter at 2 and does not load. That makes two gone, while the two properties of the
    // reload are plain ones and remain.
    ok(colour + " delete");
    EXPECT_EQ(ok("llength $::gone"), "2");
    EXPECT_EQ(ok("llength [" + c + " propertiess]"), "2");
    EXPECT_FALSE(commandExists(colour));

    // The same from a reference of a property that goes.
    ok("set ::gone {}; Class QuittingRef : PIPropItemRef {method destructor}; "
       "method QuittingRef::destructor {this} {lappend ::gone $this; $::c quit}");
    // Looked up again, because the reload replaced the earlier objects and their names.
    const std::string note = ok(c + " findProperty note");
    ok("foreach r [" + note + " itemRefss] {QuittingRef promote $r}");
    ok(note + " delete");
    // One entry for each of the two references, although the first destructor already quits the
    // context that holds both.
    EXPECT_EQ(ok("llength $::gone"), "2");
    EXPECT_EQ(ok(c + " propertiess"), "");
    EXPECT_EQ(commandsLike("@PIPropItemRef*"), 0);
    ok(c + " delete");
}

TEST_F(PropertyScripts, TheLoadsAndTheSaveFailExactlyWhenTheOperationFails) {
    const std::string c = ok("PIPropInfo new");
    const std::string diagram = wrapper(orders);

    // The server refuses the load: no messages, still a failure.
    server.then(answerOk(loadReply({}, {}, 0xFFFFFFFF)));
    // Uses eval and checks the code itself, since here the failure leaves no messages to compare.
    EXPECT_EQ(eval(c + " load " + diagram), TCL_ERROR);
    EXPECT_EQ(ok(c + " propertiess"), "");

    // Edit, change and save; a copy read into the held object.
    answerOrdersLoad(server);
    // An edit loads first and then asks for the edit, so its result is queued after the load's
    // answers.
    server.then(answerResult(0));
    EXPECT_EQ(ok(c + " edit " + diagram), "");

    // While editing a reference finds its item, handed out in the class "Item".
    const std::string refs = ok("[" + c + " findProperty note] itemRefss");
    const std::string customerReference = refs.substr(refs.find(' ') + 1);
    // Two answers for the search: the diagram, whose image names a project, and then the item that
    // this project gives.
    server.then(answerOk(
        resultBytes(xdrId(orders) + xdrOpaque(diagramImage("Orders", makeId("Project", 51), true)))));
    server.then(answerItem(customer));
    EXPECT_EQ(ok("[" + customerReference + " item] isA Item"), "1");

    EXPECT_EQ(ok(c + " changeProperty colour blue"), "");
    // The result comes first, then a count of zero deltas. A refused save keeps the change, so the
    // next one can send it again.
    server.then(answerResult(0xFFFFFFFF, words({0})));
    EXPECT_EQ(eval(c + " save"), TCL_ERROR);
    server.then(answerResult(0, words({0})));
    EXPECT_EQ(ok(c + " save"), "");
    answerOrdersLoad(server, other);
    EXPECT_EQ(ok(c + " read " + wrapper(other)), "");
    // The read adds copies to what is held: two properties of Orders and two copied ones.
    EXPECT_EQ(commandsLike("@PIProperty*"), 4);
    // The context is still editing, so quit makes one more call, checked below as the last one
    // sent.
    server.then(answerResult(0));
    EXPECT_EQ(ok(c + " quit"), "");
    EXPECT_TRUE(endsWith(recordBody(server.calls.back()), callTail(5, "RepositoryObject", {})));
}

// The program's start-up registers the classes: a script made of them, run
// by the program itself.
TEST(PropertyClassesInTheProgram, AScriptEditsPropertiesOfItsOwn) {
    // The value holds a real blank and a real tab inside the braces, so this text must not be
    // reformatted: the expected lines have the tab as an escape. The reference begins at 4 and has
    // no length, so it runs to the end of the value.
    const ScriptFile script(R"(
        set c [PIPropInfo new]
        set p [PIProperty new $c note {see Cu st	omer}]
        set r [PIPropItemRef new $p class scopeFile 4]
        puts [$r scope]
        puts [$r spacedName]
        puts [$r name]
        puts [expr {[$c propertiess] eq $p}]
        puts [catch {PIPropItemRef new $p class scopePhaseDef}]
        puts [llength [info commands @PIPropItemRef*]]
        GCControl collect
        puts [$p value]
        $c quit
        puts [llength [info commands @PIProperty*]]
        puts $p
    )");
    const ProgramResult result =
        ProgramRun({script.path()}).environment("K5_HOME", ZIDIRID_SOURCE_DIR).run();
    EXPECT_EQ(result.status, 0) << result.err;
    // Between the program's first and last line.
    const std::vector<std::string> lines = result.outLines();
    // Nine lines come from the script's puts, and one each before and after them from the program.
    ASSERT_EQ(lines.size(), 11u) << result.out << result.err;
    const std::vector<std::string> printed(lines.begin() + 1, lines.end() - 1);
    EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.end() - 1),
              (std::vector<std::string>{"scopeFile", "Cu st\tomer", "Customer", "1", "1", "1",
                                        "see Cu st\tomer", "0"}));
    // The generated name differs from run to run, so it is matched by its form. It can still be
    // printed after quit, as the variable holds just the text.
    EXPECT_TRUE(std::regex_match(printed.back(), std::regex("@PIProperty[0-9a-f]+&")))
        << printed.back();
}

} // namespace
