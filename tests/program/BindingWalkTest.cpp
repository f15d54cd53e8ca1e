// Every Tcl class the program registers, every method of each (its own and
// those of every class above it) and every command of the host that
// createProgramCommand registered, called at the peer's fixture repository
// with the argument shapes a script gets wrong, each with a message pending
// from before: whatever the call answers, that message neither fails it nor
// stands in its error and is still pending afterwards, nothing else is; a
// failure answers a non-empty result of numbered messages, none with a
// placeholder left unfilled (the commands of the Tcl extension tradition
// answer their own usage and Tcl's texts instead). The walk runs in a
// scratch directory and puts the process environment back as it found it.
#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5Environment.h"
#include "foundation/Message.h"
#include "foundation/MessageTemplate.h"
#include "foundation/ProcessEnvironment.h"
#include "program/SubsystemClasses.h"
#include "script/CommandScope.h"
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

// Every command of the interpreter in every namespace, qualified names
// without the leading "::".
std::set<std::string> commandNames(Tcl_Interp* interp) {
    const char* const walk = R"(apply {{} {
        set all {}
        set spaces ::
        while {[llength $spaces]} {
            set spaces [lassign $spaces space]
            foreach c [info commands ${space}::*] { lappend all [string trimleft $c :] }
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

// The process environment as it was, put back whole when it goes, and
// meanwhile the home, configuration and temporary directories in the
// scratch directory: walked methods set configuration variables that reach
// the environment, which a later test's child process inherits, and walked
// commands write files there.
class EnvironmentKept {
public:
    explicit EnvironmentKept(const std::string& scratch) : saved_(entries()) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "TEMP", "TMPDIR"})
            setProcessEnvironment(name, scratch.c_str());
    }
    ~EnvironmentKept() {
        for (const auto& [name, value] : entries())
            if (!saved_.count(name))
                unsetProcessEnvironment(name.c_str());
        for (const auto& [name, value] : saved_)
            setProcessEnvironment(name.c_str(), value.c_str());
    }
    EnvironmentKept(const EnvironmentKept&) = delete;
    EnvironmentKept& operator=(const EnvironmentKept&) = delete;

private:
    static std::map<std::string, std::string> entries() {
        std::map<std::string, std::string> found;
        EnvironIter walk;
        for (const char* entry = walk.first(); entry != nullptr; entry = walk.next()) {
            const char* equals = std::strchr(entry, '=');
            found.emplace(std::string(entry, equals), equals + 1);
        }
        return found;
    }
    const std::map<std::string, std::string> saved_;
};

// Whether a host command is one of the Tcl extension tradition, whose
// failures are Tcl's texts and its own usage texts, not numbered messages.
bool answersTclText(const std::string& command) {
    static const std::set<std::string> tradition = {"system", "logdrives", "unlink", "mkdir",
                                                    "rmdir",  "lempty",    "lvarpop"};
    return tradition.count(command) > 0 || command.starts_with("ORB::");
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

    // One call under the rule.
    void check(const std::string& script, bool tclText = false) {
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
            if (answer.empty() || (triples.empty() && !tclText))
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

TEST_F(BindingWalk, EveryMethodOfEveryClassAndEveryHostCommandAnswersForItsOwnWork) {
    const EnvironmentKept environment(tree_.path());
    begin();
    // An object of another class, for arguments that must be of a class.
    const std::string other = ok("List new");
    // Besides, a word Windows-1252 holds, one it cannot and one with a NUL.
    const std::vector<std::string> shapes = {"",    "{}",          "notANumber", other, "a b c d e f g h i",
                                             "Café", "\u4e2d", "a\\x00b"};
    // Words that end the object or the process, or wait for a person.
    const std::set<std::string> skipped = {"delete", "destructor", "debug"};
    int n = 0;
    int classCount = 0;
    for (const auto& [name, cls] : classes()) {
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
    int hostCount = 0;
    for (const std::string& command : commandNames(interp)) {
        if (!isProgramCommand(interp, command.c_str()) || skipped.count(command))
            continue;
        ++hostCount;
        for (const std::string& shape : shapes)
            check(command + " " + shape, answersTclText(command));
    }
    EXPECT_GT(hostCount, 50);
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

namespace {

// A note on every reply of the repository's objects: the hand-written
// level path takes it as a note on work done and shows it; the generated
// methods of a print script's road fail with it in their error.
TEST_F(BindingWalk, ANoteOnAReplyFailsTheGeneratedMethodsOnly) {
    std::string matching;
    for (const char* interface : {"Corporate", "Project", "ConfigVersion", "PhaseVersion", "SystemVersion", "Graph"})
        matching += std::string(matching.empty() ? "" : ", ") + R"({"interface": ")" + interface +
                    R"(", "messages": [[1, 112001, "note-on-the-reply"]]})";
    begin(R"("matching": [)" + matching + "]");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = eval("[ClientContext::global] setLevelPath /Corp/Proj/Main:1/Analysis.Analysis/Billing.system");
    const std::string console = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, TCL_OK) << result();
    EXPECT_NE(console.find("note-on-the-reply"), std::string::npos) << console;
    EXPECT_EQ(currentExceptionHandler().count(), 0);
    ok("set corporate [Corporate new {" + std::string(fixtureRepository::id("Corp").text().chars()) + "}]");
    EXPECT_EQ(eval("$corporate findProject Proj"), TCL_ERROR);
    EXPECT_NE(result().find("note-on-the-reply"), std::string::npos) << result();
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

} // namespace
