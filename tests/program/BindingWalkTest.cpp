// Every Tcl class the program registers, every method of each (its own and
// those of all its superclasses) and every host command, called at the
// peer's fixture repository with the argument shapes a script gets wrong,
// each with a message pending from before: whatever the call
// answers, that message neither fails it nor stands in its error and is
// still pending afterwards, nothing else is; a failure answers a non-empty
// result of numbered messages, none with a placeholder left unfilled.
#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5Environment.h"
#include "foundation/Message.h"
#include "foundation/MessageTemplate.h"
#include "program/SubsystemClasses.h"
#include "script/TclClass.h"
#include "script/TclObject.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/support/TestTree.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The message pending from before: a number of no module, which nothing
// posts, and a text of its own, so that neither a message the call posts
// nor one rebuilt from the number alone passes for it.
constexpr int pendingNumber = 999001;
const char* const pendingText = "pending from before, word for word";

// Every command of the interpreter in every namespace but the procedures,
// qualified names without the leading "::".
std::set<std::string> commandNames(Tcl_Interp* interp) {
    const char* const walk = R"(apply {{} {
        set all {}
        set spaces ::
        while {[llength $spaces]} {
            set spaces [lassign $spaces space]
            set procs [info procs ${space}::*]
            foreach c [info commands ${space}::*] {
                if {$c ni $procs} { lappend all [string trimleft $c :] }
            }
            lappend spaces {*}[namespace children $space]
        }
        return $all
    }})";
    std::set<std::string> names;
    if (Tcl_EvalEx(interp, walk, -1, TCL_EVAL_GLOBAL) != TCL_OK)
        return names;
    Tcl_Obj** words = nullptr;
    int count = 0;
    Tcl_ListObjGetElements(nullptr, Tcl_GetObjResult(interp), &count, &words);
    for (int i = 0; i < count; ++i)
        names.insert(Tcl_GetString(words[i]));
    return names;
}

class BindingWalk : public OrbTclFixture<FixtureRepositoryPeer> {
protected:
    void SetUp() override {
        // Calls that write files write them into a scratch directory.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(tree_.path());
        OrbTclFixture<FixtureRepositoryPeer>::SetUp();
        for (const K5Default* d = builtInDefaults; d->name; ++d)
            configuration.set(d->name, d->value, K5_RW);
        configuration.set(K5_home, ZIDIRID_SOURCE_DIR, K5_RW);
        configuration.set(K5_levelpath, "", K5_PW);
    }
    // The peer with further scenario members, and the program's classes.
    void begin(const std::string& more = "") {
        start(more);
        // A store the global client context may replace and destroy.
        store_ = new FixtureConfiguration(configuration);
        setGlobalEnvironment(store_);
        registerSubsystemClasses();
        currentExceptionHandler().clear();
    }
    void TearDown() override {
        // Unless the global context took it over.
        const bool ownStore = &globalEnvironment() == store_;
        OrbTclFixture<FixtureRepositoryPeer>::TearDown();
        if (ownStore)
            delete store_;
        std::filesystem::current_path(previous_);
    }

    // The registered classes by name, "Class" itself left out.
    static std::map<std::string, TclClass*> classes() {
        std::map<std::string, TclClass*> found;
        CVList<TclObject> objects;
        TclObject::listObjects(objects);
        for (int i = 0; i < objects.count(); ++i)
            if (auto* cls = dynamic_cast<TclClass*>(objects[i]); cls && cls != TclClass::classClass())
                found.emplace(cls->name(), cls);
        return found;
    }

    // An object of the class: one made with "new" from nothing, a name, or
    // the identifier of a fixture object of the same class; empty when none
    // can be made.
    std::string objectOf(const std::string& cls, int n) {
        std::vector<std::string> tries = {cls + " new", cls + " new walked" + std::to_string(n)};
        for (const auto& [path, id] : fixtureRepository::objects())
            if (cls == id.className.chars()) {
                tries.push_back(cls + " new {" + id.text().chars() + "}");
                break;
            }
        for (const std::string& script : tries) {
            if (eval(script) == TCL_OK && !result().empty())
                return result();
        }
        currentExceptionHandler().clear();
        return {};
    }

    int calls = 0;
    std::vector<std::string> broken;
    TestTree tree_;
    std::filesystem::path previous_;
    K5Environment* store_ = nullptr;

    // One call under the rule. A host command may fail with Tcl's own text,
    // as the interpreter's commands do.
    void check(const std::string& script, bool numbered = true) {
        ++calls;
        ExceptionHandler& handler = currentExceptionHandler();
        handler.clear();
        handler.add(Message(WARNING, pendingNumber, MessageTemplate(pendingText)));
        const int code = eval(script);
        const std::string answer = result();
        std::string fault;
        if (answer.find(pendingText) != std::string::npos ||
            answer.find(std::to_string(pendingNumber)) != std::string::npos)
            fault = "its answer holds the message from before";
        else if (handler.count() != 1 || handler[0]->number() != pendingNumber ||
                 handler[0]->text().chars() != std::string(pendingText))
            fault = "leaves " + std::to_string(handler.count()) + " messages" +
                    (handler.count() > 0 ? ", the first \"" + std::string(handler[0]->text().chars()) + "\"" : "");
        else if (code == TCL_ERROR) {
            const auto triples = errorTriples();
            if (answer.empty() || (numbered && triples.empty()))
                fault = "fails without a numbered message";
            for (const auto& t : triples)
                if (t.size() == 3 && (t[2].find('%') != std::string::npos || t[2] == "(Message not available)"))
                    fault = "message " + t[1] + " reads \"" + t[2] + "\"";
        }
        if (!fault.empty())
            broken.push_back(script + ": " + fault + "\n    -> " + answer);
        handler.clear();
    }
};

TEST_F(BindingWalk, EveryMethodOfEveryClassAnswersForItsOwnWork) {
    begin();
    // An object of another class, for arguments that must be of a class.
    const std::string other = ok("List new");
    const std::vector<std::string> shapes = {"",    "{}", "notANumber", other, "a b c d e f g h i",
                                             "Größe"};
    // Words that end the object or the process, or wait for a person.
    const std::set<std::string> skipped = {"delete", "destructor", "debug"};
    int n = 0;
    int classCount = 0;
    const auto registered = classes();
    for (const auto& [name, cls] : registered) {
        ++classCount;
        for (const std::string& shape : shapes)
            check(name + " new " + shape);
        const std::string object = objectOf(name, ++n);
        if (object.empty())
            continue;
        // The methods of the class and of every class above it, each once.
        std::set<std::string> methods;
        std::vector<TclClass*> above = {cls};
        std::set<TclClass*> seen;
        while (!above.empty()) {
            TclClass* c = above.back();
            above.pop_back();
            if (!seen.insert(c).second)
                continue;
            DictIter<CharPtr, TclClassCB> entries(c->ownCallbacks());
            for (auto* e = entries.first(); e != nullptr; e = entries.next())
                methods.insert(e->key.text());
            for (int i = 0; i < c->supers().count(); ++i)
                above.push_back(c->supers()[i]);
        }
        for (const std::string& method : methods) {
            if (skipped.count(method))
                continue;
            for (const std::string& shape : shapes) {
                if (!commandExists(object))
                    break;
                check(object + " " + method + " " + shape);
            }
        }
        eval("catch {" + object + " delete}");
    }
    EXPECT_GT(classCount, 100);
    // The host commands: those of the program's interpreter that neither a
    // bare one has nor a class or an object made.
    std::set<std::string> hosts = commandNames(interp);
    {
        Tcl_Interp* bare = Tcl_CreateInterp();
        for (const std::string& name : commandNames(bare))
            hosts.erase(name);
        Tcl_DeleteInterp(bare);
    }
    CVList<TclObject> objects;
    TclObject::listObjects(objects);
    for (int i = 0; i < objects.count(); ++i)
        hosts.erase(std::string(objects[i]->name()));
    for (const auto& entry : registered)
        hosts.erase(entry.first);
    hosts.erase(TclClass::classClass()->name());
    int hostCount = 0;
    for (const std::string& command : hosts) {
        // The object system's own commands of the objects it made.
        if (skipped.count(command) || command.starts_with("oo::"))
            continue;
        ++hostCount;
        for (const std::string& shape : shapes)
            check(command + " " + shape, false);
    }
    EXPECT_GT(hostCount, 10);
    std::string all;
    for (const auto& b : broken)
        all += b + "\n";
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << calls << " calls break the rule:\n" << all;
    std::printf("%d calls over %d classes and %d host commands\n", calls, classCount, hostCount);
}

} // namespace

namespace {

TEST_F(BindingWalk, ClassesThatMakeNoObjectsSaySoNamingTheClass) {
    begin();
    const std::string handler = ok("ModuleHandler new");
    const struct {
        std::string script;
        const char* cls;
    } cases[] = {
        {"PrintOut new", "PrintOut"},
        {"GrDevice new", "GrDevice"},
        {"CustLocation new a.b", "CustLocation"},
        {"DefLocKnowledgeDB new a.b " + handler, "DefLocKnowledgeDB"},
        {"CustDefinition new x", "CustDefinition"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(fails(c.script), std::vector<int>{210096});
        EXPECT_NE(result().find(std::string("\"") + c.cls + "\""), std::string::npos) << result();
        EXPECT_EQ(currentExceptionHandler().count(), 0);
    }
}

TEST_F(BindingWalk, AContextThatIsNoIdentifierPathFailsAndLeavesNothingForTheNextCommand) {
    begin();
    ok("OpenKnowledgeDB new o.db [ModuleHandler new]");
    // A level string where an identifier path belongs loads nothing.
    const std::vector<int> numbers = fails("o.db context /Corp");
    ASSERT_FALSE(numbers.empty()) << result();
    EXPECT_EQ(numbers.front(), 120015) << result();
    EXPECT_EQ(currentExceptionHandler().count(), 0);
    EXPECT_EQ(ok("StdTypeTable::createTable").empty(), false);
    // An empty path fails, and says which method of which object.
    EXPECT_EQ(fails("o.db context {}"), std::vector<int>{210097});
    EXPECT_NE(result().find("\"context\" of \"o.db\""), std::string::npos) << result();
}

} // namespace

namespace {

TEST_F(BindingWalk, AModuleHandlerThatCannotReadALevelFails) {
    // The system version's look-up of its modules file answers with a
    // message: the handler does not know what the level holds, and says so
    // instead of succeeding and leaving the message for the next command.
    begin(fixtureRepository::faults({fixtureRepository::fault(
        "Corp/Proj/Main/1/Analysis/Billing", "message", R"("number": 120013)")}));
    const std::string mh = ok("ModuleHandler new");
    ok("[ClientContext::global] setLevelPath /Corp/Proj/Main:1/Analysis.Analysis/Billing.system");
    EXPECT_EQ(fails(mh + " setCurrentContext"), std::vector<int>{120013});
    EXPECT_EQ(currentExceptionHandler().count(), 0);
    EXPECT_EQ(ok(mh + " warningSet"), "");
}

} // namespace

namespace {

TEST_F(BindingWalk, AReplyWhoseResultsCannotBeReadNamesTheCall) {
    const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";
    begin(fixtureRepository::faults({fixtureRepository::fault(orders, "cut_results")}));
    const std::string context = ok("PIPropInfo new");
    const std::string graph = ok(std::string("Graph new {") + fixtureRepository::id(orders).text().chars() + "}");
    // The load fails with the cause, the call that met it and what the
    // call could not do, and shows nothing on the console besides.
    testing::internal::CaptureStderr();
    const std::vector<int> numbers = fails(context + " load " + graph);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(numbers, (std::vector<int>{120036, 120048, 120018})) << result();
    EXPECT_NE(result().find("[120048]: The call of PropertyObject operation \"loadProperties("), std::string::npos)
        << result();
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

} // namespace
