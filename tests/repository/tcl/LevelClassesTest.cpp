// The Tcl classes of the levels from the corporate down to the phase version,
// at the peer's fixture repository: the road of a print script, the methods
// that choose an operation by option or word count, the arguments refused
// before anything is sent, and the methods that run client-side bodies.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Location.h"
#include "foundation/UserInformation.h"
#include "context/ClientContext.h"
#include "tests/context/FreshProcess.h"
#include "tests/program/ProgramRun.h"
#include "tests/repository/tcl/TclAtThePeer.h"
#include "tests/support/JournalText.h"

namespace {

const std::string corporate = "Corp";
const std::string project = "Corp/Proj";
const std::string config = "Corp/Proj/Main";
const std::string configVersion = "Corp/Proj/Main/1";
// The second version of the same configuration. It is the scripted answer to operation 4 of
// ConfigVersion, and so the expected result of "derive -self".
const std::string workingConfigVersion = "Corp/Proj/Main/2";
const std::string phase = "Corp/Proj/Analysis";
const std::string phaseVersion = "Corp/Proj/Main/1/Analysis";
const std::string system = "Corp/Proj/Billing";
const std::string systemVersion = "Corp/Proj/Main/1/Analysis/Billing";
const std::string item = "Corp/Proj/Main/1/Analysis/items/Sales";
const std::string customFileVersion = "Corp/Proj/Main/1/customFiles/k5env/1";
const std::string model = "Corp/models/M1";

// Bytes of a call as the journal shows them.
std::string journalHex(const Bytes& bytes) {
    return hexOf(std::string(bytes.begin(), bytes.end()));
}
std::string xdrText(const std::string& text) {
    return journalHex(xdrString(text));
}
// The nil identifier as an argument travels.
const std::string nilArgument = journalHex(nilId);
// Gives the bytes of a trailing int argument, to be compared with the end of a call's arguments.
// The cast is needed because a braced list does not accept an int variable as an unsigned element
// without it.
std::string endsWithInt(int value) {
    return journalHex(words({static_cast<uint32_t>(value)}));
}

// A scripted answer of the peer to every call of one operation.
std::string answer(const std::string& interface, int op, const std::string& result) {
    // The result text is one or more `["kind", value]` pairs joined by commas, such as zero or
    // refTo(path); the enclosing brackets are added here.
    return R"({"interface": ")" + interface + R"(", "op": )" + std::to_string(op) +
           R"(, "results": [)" + result + "]}";
}
std::string refTo(const std::string& path) {
    return R"(["ref", )" + fixtureRepository::json(fixtureRepository::id(path)) + "]";
}
const std::string nilRef = R"(["ref", null])";
const std::string noRefs = R"(["refs", []])";
const std::string zero = R"(["int", 0])";

// The answers of the operations that the fixture has no handler for, after
// those of `first`.
std::string levelAnswers(const std::vector<std::string>& first = {}) {
    // The caller's answers go ahead of the standard ones, so that an entry marked "once" can serve
    // a call before a lasting answer to the same operation does.
    std::vector<std::string> answers = first;
    // Answers with a real reference let a test recognise the result: ConfigVersion 4 gives the
    // working version that "derive -self" must return, and ConfigVersion 22 the custom file
    // version that "copy" must return. The nil, empty and zero answers serve cases that look at
    // the request rather than at the result.
    answers.insert(answers.end(), {
        answer("Project", 8, nilRef),
        answer("Project", 9, nilRef),
        answer("Project", 10, zero),
        answer("Project", 17, nilRef),
        answer("Model", 2, zero),
        answer("ConfigVersion", 4, refTo(workingConfigVersion)),
        answer("ConfigVersion", 8, nilRef),
        answer("ConfigVersion", 18, zero),
        answer("ConfigVersion", 22, refTo(customFileVersion)),
        answer("ConfigPhaseLinkList", 2, refTo(project)),
        answer("Phase", 1, noRefs),
        answer("Phase", 3, noRefs),
        answer("Phase", 6, nilRef),
        answer("Phase", 8, nilRef),
        answer("Phase", 9, nilRef),
        answer("PhaseVersion", 10, nilRef),
        answer("PhaseVersion", 17, nilRef),
        answer("PhaseVersion", 18, nilRef),
        answer("PhaseVersion", 21, zero),
    });
    std::string joined;
    for (const auto& a : answers)
        joined += (joined.empty() ? "" : ", ") + a;
    return R"("answers": [)" + joined + "]";
}

class LevelClasses : public TclAtThePeer {
protected:
    // The peer with the scripted answers, and a Tcl variable per fixture
    // object the scripts name.
    void begin(const std::string& more = "", const std::vector<std::string>& firstAnswers = {}) {
        // The further text holds top-level members of the scenario, such as `"repository": {...}`,
        // without enclosing braces. It is joined by a comma only when there is some, which keeps
        // the JSON well formed.
        start(levelAnswers(firstAnswers) + (more.empty() ? "" : ", " + more));
        const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> vars = {
            {"c", {"Corporate", corporate}},
            {"p", {"Project", project}},
            {"config", {"Config", config}},
            {"cv", {"ConfigVersion", configVersion}},
            {"phase", {"Phase", phase}},
            {"pv", {"PhaseVersion", phaseVersion}},
            {"system", {"System", system}},
            {"sv", {"SystemVersion", systemVersion}},
            {"item", {"Item", item}},
            {"cfv", {"CustomFileVersion", customFileVersion}},
            {"model", {"Model", model}},
            {"cpl", {"ConfigPhaseLinkList", configVersion + "/links"}},
            {"psl", {"PhaseSystemLinkList", phaseVersion + "/links"}},
        };
        for (const auto& [var, object] : vars)
            ok("set " + var + " [" + object.first + " new " + idText(object.second) + "]");
    }

    // A wrapper's name is built from the identifier of its object, so two ways to the same object
    // give the same text. Tests rely on this when they compare the results of commands with a path
    // of the fixture.
    static std::string nameOf(const std::string& path) { return "@" + idText(path) + "&"; }

    // The text of the newest message of that number of the last error.
    std::string textOf(int number) const {
        // The triples are ordered newest first, so the first match is the newest message; its
        // number is the second element and its text the third. The placeholder returned when
        // nothing matches shows up in the output of a failed expectation.
        for (const auto& triple : errorTriples())
            if (triple.size() == 3 && std::atoi(triple[1].c_str()) == number)
                return triple[2];
        return "<none>";
    }
    // The usage listing of the last error.
    std::string listing() const {
        // Cuts off the six characters "Usage:", which is why the expected listings begin with a
        // line break. A text without that prefix is returned whole, so that a comparison fails and
        // shows it.
        const std::string text = textOf(113006);
        return text.rfind("Usage:", 0) == 0 ? text.substr(6) : text;
    }
    // The argument bytes of the newest call on a fixture object.
    std::string lastArguments() const {
        // Takes the newest call whatever its operation, image requests included. The end of the
        // arguments can therefore be checked only for scripts whose last request is the operation
        // itself.
        const auto calls = repositoryCalls();
        return calls.empty() ? "" : calls.back().text("args_hex");
    }

    // One script and what it must come to: the calls it sends (image
    // requests left out), and either success or the message numbers, newest
    // first; for a wrong count, the usage listing; the end of the argument
    // bytes of the last call, when given.
    struct Case {
        // The script may hold several commands separated by semicolons; `sent` then lists the
        // requests of all of them in order.
        std::string script;
        std::vector<std::string> sent;
        // Empty means that the script must succeed. A case for a failure thus has to name its
        // message numbers, even if it also gives a listing.
        std::vector<int> fails = {};
        std::string listing = {};
        // Only the end is compared, so a case can leave out the identifiers in front. For
        // createSystem with an item, the type and the int are given and the item's identifier is
        // not.
        std::string argumentsEnd = {};
    };
    void run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script);
            // Marks the journal before the script runs, so that the requests of earlier cases, or
            // of setting the variables, are not counted for this one.
            const size_t since = mark();
            if (c.fails.empty()) {
                ok(c.script);
            } else {
                EXPECT_EQ(fails(c.script), c.fails);
            }
            EXPECT_EQ(sent(since), c.sent);
            if (!c.listing.empty()) {
                EXPECT_EQ(listing(), c.listing);
            }
            if (!c.argumentsEnd.empty()) {
                const std::string args = lastArguments();
                // Guards the subtraction below, which would wrap around for shorter arguments and
                // make substr throw. The assertion leaves run at once, so the remaining cases of
                // the list are then not tried.
                ASSERT_GE(args.size(), c.argumentsEnd.size());
                EXPECT_EQ(args.substr(args.size() - c.argumentsEnd.size()), c.argumentsEnd);
            }
        }
    }
};

// A wrong count gives two messages, newest first: 210023 for the count and 113006, which carries
// the usage listing that listing() reads. Getters give 210023 alone.
const std::vector<int> wrongCount = {210023, 113006};
const std::vector<std::string> nothing = {};

// Walks from the corporate to a system version, keeping each answer in a script variable for the
// next step. Four steps send four operations, because the configuration and its version number are
// found together by Project 7.
TEST_F(LevelClasses, TheRoadTakesOneRequestPerStep) {
    begin();
    const size_t since = mark();
    const std::string proj = ok("set proj [$c findProject Proj]");
    const std::string cv = ok("set cv1 [$proj findConfigVersion Main 1]");
    const std::string pv = ok("set pv1 [$cv1 findPhaseVersion Analysis Analysis]");
    const std::string sv = ok("set sv1 [$pv1 findSystemVersion Billing system]");
    // Compares names, which depend on the identifiers of the objects alone; the classes of the
    // wrappers are checked separately below.
    EXPECT_EQ((std::vector<std::string>{proj, cv, pv, sv}),
              (std::vector<std::string>{nameOf(project), nameOf(configVersion),
                                        nameOf(phaseVersion), nameOf(systemVersion)}));
    EXPECT_EQ(sent(since), (std::vector<std::string>{"Corporate 14", "Project 7",
                                                      "ConfigVersion 7", "PhaseVersion 11"}));
    // Each wrapper is of the class of its object.
    for (const auto& [var, cls] : std::vector<std::pair<std::string, std::string>>{
             {"proj", "Project"}, {"cv1", "ConfigVersion"}, {"pv1", "PhaseVersion"},
             {"sv1", "SystemVersion"}}) {
        SCOPED_TRACE(var);
        EXPECT_EQ(ok("$" + var + " isA " + cls), "1");
    }
    // Reaches the phase version by another way, from its phase and the configuration version, and
    // must come to the same wrapper name. The line after it shows that a name not found gives the
    // nil object instead of an error.
    EXPECT_EQ(ok("[$pv1 phase] selectedVersion $cv1"), pv);
    EXPECT_EQ(ok("$c findProject nosuch"), ok("ORB::nil"));
}

TEST_F(LevelClasses, TheCorporatesImageIsReadAsItCame) {
    begin();
    EXPECT_EQ(ok("$c databasePassword"), "s3cr3t");
    EXPECT_EQ(ok("$c location"), "/srv/corp");
    EXPECT_EQ(ok("$c databaseDirectory"), "/srv/db");
    // The mark is set after the three reads, so the check below covers just the call with a word
    // too many. That call has to fail on the client without sending anything, and its message must
    // not repeat the password.
    const size_t since = mark();
    // A getter has no operation of its name: no usage listing.
    EXPECT_EQ(fails("$c databasePassword x"), std::vector<int>{210023});
    EXPECT_EQ(textOf(210023).find("s3cr3t"), std::string::npos);
    EXPECT_EQ(sent(since), nothing);
}

TEST_F(LevelClasses, ACorporateImageWithoutPasswordGivesTheEmptyText) {
    // The scenario's "data" entries replace one attribute of an object's image, given as path,
    // attribute and value. An empty password must be answered as an empty result and not as a
    // failure.
    begin(R"("repository": {"data": [["Corp", "databasePassword", ""]]})");
    EXPECT_EQ(ok("$c databasePassword"), "");
}

// The nil object is a valid object word for Tcl, unlike an unknown word such as "nosuch", which
// fails conversion with 210036. It gets as far as the stub, which refuses it with 120039, names
// the parameter and sends nothing.
TEST_F(LevelClasses, TheNilObjectPassesTheTclLayerAndTheStubRefusesIt) {
    begin();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"$c removeUser [ORB::nil]", "user"},
        {"$phase phaseVersions [ORB::nil]", "config"},
    };
    for (const auto& [script, parameter] : cases) {
        SCOPED_TRACE(script);
        const size_t since = mark();
        const std::vector<int> numbers = fails(script);
        // Looks for the number among the messages, since the order and number of those that
        // accompany it are not what this test fixes.
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), 120039), numbers.end());
        EXPECT_NE(textOf(120039).find("\"" + parameter + "\""), std::string::npos)
            << textOf(120039);
        EXPECT_EQ(sent(since), nothing);
    }
}

TEST_F(LevelClasses, ProjectOptionsAndOptionalQualifier) {
    begin();
    // Without an option createConfigVersion takes a name and sends operation 9; -byConfig sends 8.
    // The qualifier of findItem may be left out or be the empty word, and both travel as the nil
    // identifier, but an unknown word is refused with 210036 before anything is sent.
    run({
        {"$p createConfigVersion x", {"Project 9"}, {}, "", xdrText("x")},
        {"$p createConfigVersion -byConfig $config", {"Project 8"}},
        {"$p createConfigVersion -byConfig", nothing, wrongCount,
         "\n  createConfigVersion -byConfig (Config config)\n"
         "  createConfigVersion [-byName] (String name)\n"},
        // The default option takes a custom file version.
        {"$p remove $cv", nothing, {210037}},
        {"$p remove -configVersion $cv", {"Project 10"}},
        {"$p findItem n t {}", {"Project 17"}, {}, "", xdrText("n") + xdrText("t") + nilArgument},
        {"$p findItem n t", {"Project 17"}, {}, "", xdrText("t") + nilArgument},
        {"$p findItem n t nosuch", nothing, {210036}},
        {"$p name a b", nothing, wrongCount, "\n  name(String newName)\n"},
    });
    // Run again because run() compares only the numbers, and the last error left by it belongs to
    // the final case of the list. The text must name the class that the default option expects.
    fails("$p remove $cv");
    EXPECT_NE(textOf(210037).find("CustomFileVersion"), std::string::npos) << textOf(210037);
}

// A rename and a path without a configuration version ask the client
// context, which is made once per process.
TEST_F(LevelClasses, AProjectRenameAnswersZero) {
    // The body gathers its mismatches as text and returns it, so an empty text means that all went
    // as expected.
    expectInFreshProcess([this] {
        std::string faults;
        // With a directory of its own set, the rename moves no directory.
        begin(R"("repository": {"properties": [["Corp/Proj", "fileSystemPath", "/nowhere/proj"]]})");
        // The context destroys the store it replaces.
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        ClientContext::global();
        // Drops the messages that came up while the context was being made, so that they do not
        // mix with those of the rename.
        handler.clear();
        const size_t since = mark();
        noteUnless(faults, "rename", eval("$p name Renamed"), TCL_OK);
        noteUnless(faults, "its result", result(), std::string("0"));
        const std::vector<std::string> calls = sent(since);
        // Looks for Project 21 among the requests instead of comparing the whole list, as the
        // rename may ask the server for more on its way.
        noteUnless(faults, "the stub sent",
                   std::find(calls.begin(), calls.end(), "Project 21") != calls.end(), true);
        // The same method reads when it has no word and renames when it has one. Reading the name
        // back shows that the wrapper gives the new name after the rename.
        noteUnless(faults, "the new name", eval("$p name") == TCL_OK ? result() : "?",
                   std::string("Renamed"));
        return faults;
    });
}

// A rename or a role choice whose work is not done fails, names what was
// refused, and leaves the name as it was: an empty name is refused before
// anything is sent; a refusal without the server's reason gets one; a rename
// whose directory lookup fails is taken back.
TEST_F(LevelClasses, ARefusedRenameOrRoleChoiceFailsAndNamesWhatWasRefused) {
    expectInFreshProcess([this] {
        std::string faults;
        // The number of the project's identifier ties each refusal to this one object, so that
        // calls of the same operation on other objects do not use up an entry marked "once".
        const std::string proj = std::to_string(fixtureRepository::id(project).counter);
        const auto refusedOnce = [&](const std::string& interface, int op, const std::string& results,
                                     const std::string& messages) {
            return R"({"interface": ")" + interface + R"(", "op": )" + std::to_string(op) +
                   R"(, "once": true, "counter": )" + proj + R"(, "results": [)" + results +
                   R"(], "messages": [)" + messages + "]}";
        };
        // Each entry serves the first call that matches, in the order of the
        // cases below.
        begin("", {refusedOnce("Project", 21, R"(["int", -1])", ""),
                   refusedOnce("PropertyObject", 4, nilRef, R"([2, 120013, "lookup failed"])"),
                   refusedOnce("SecurityLevel", 8, R"(["int", -1])", ""),
                   refusedOnce("SecurityLevel", 9, R"(["int", -1])", "")});
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        ClientContext::global();
        handler.clear();
        struct RefusedCase {
            const char* what;
            const char* script;
            std::vector<int> fails;
            std::vector<std::string> text;
            // The renames sent, by their names.
            std::vector<std::string> renames;
        };
        // The order matters for the two renames to "Other": the first uses up the refusal of
        // Project 21, so the second gets through, fails at the directory lookup and is taken back.
        // That is why its list of renames is "Other" and then "Proj".
        const RefusedCase cases[] = {
            {"an empty name", "$p name {}", {112279}, {"Proj"}, {}},
            {"an empty name for a configuration", "$config name {}", {112279}, {"Main"}, {}},
            {"a rename refused without a reason", "$p name Other", {112280}, {"Proj", "\"Other\""},
             {"Other"}},
            {"a rename whose directory lookup fails", "$p name Other", {112276, 120013},
             {"Proj", "\"Other\""}, {"Other", "Proj"}},
            {"an activation refused without a reason", "$p activate Designer", {112121},
             {"\"Designer\"", "Proj"}, {}},
            {"a deactivation refused without a reason", "$p deactivate Designer", {112136},
             {"\"Designer\"", "Proj"}, {}},
        };
        for (const RefusedCase& c : cases) {
            const size_t since = mark();
            noteUnless(faults, c.what, eval(c.script), TCL_ERROR);
            std::vector<int> numbers;
            for (const auto& triple : errorTriples())
                numbers.push_back(triple.size() == 3 ? std::atoi(triple[1].c_str()) : -1);
            noteUnless(faults, c.what, testing::PrintToString(numbers), testing::PrintToString(c.fails));
            // The newest message is the one that has to name what was refused; an older one, such
            // as the server's 120013, is checked by its number alone.
            const std::string text = errorTriples().empty() ? "" : errorTriples()[0].at(2);
            noteUnless(faults, (c.what + std::string(": ") + text).c_str(), holdsInOrder(text, c.text), true);
            // Collects the arguments of rename requests only, which are operation 21 of a project
            // and 2 of a configuration. The comparison is with the whole argument bytes, so the
            // new name has to be the sole argument.
            std::vector<std::string> renames;
            const auto calls = repositoryCalls();
            for (size_t k = since; k < calls.size(); ++k)
                if ((calls[k].text("interface") == "Project" && calls[k].number("op") == 21) ||
                    (calls[k].text("interface") == "Config" && calls[k].number("op") == 2))
                    renames.push_back(calls[k].text("args_hex"));
            std::vector<std::string> expected;
            for (const std::string& name : c.renames)
                expected.push_back(xdrText(name));
            noteUnless(faults, c.what, testing::PrintToString(renames), testing::PrintToString(expected));
            // Every case ends with the project still named "Proj", also the one whose rename
            // reached the server and was reversed. Clearing the handler then keeps the messages of
            // this case out of the next one.
            noteUnless(faults, c.what, eval("$p name") == TCL_OK ? result() : "?", std::string("Proj"));
            handler.clear();
        }
        // Each choice was sent once.
        const std::vector<std::string> all = sent(0);
        for (const char* choice : {"SecurityLevel 8", "SecurityLevel 9"})
            noteUnless(faults, choice, std::count(all.begin(), all.end(), choice), 1);
        return faults;
    });
}

TEST_F(LevelClasses, ModelRenameAndReservation) {
    begin();
    run({
        {"$model name new", {"Model 2"}, {}, "", xdrText("new")},
    });
    // These values come from the fixture and are answered as plain integers; the reservation time
    // is 3600 greater than the creation time, so the two getters cannot be mistaken for each
    // other.
    EXPECT_EQ(ok("$model reserved"), "1");
    EXPECT_EQ(ok("$model reserveTime"), "1200003600");
    EXPECT_EQ(ok("$model createTime"), "1200000000");
}

TEST_F(LevelClasses, ConfigurationOptionsAndCounts) {
    begin();
    // In the listing of findPhaseVersionLink the second parameter is set under the first: two
    // blanks, 20 letters, a blank, the nine characters of [-byName], a blank and the parenthesis
    // make 34. Options in square brackets are the defaults, which apply when the first word does
    // not begin with "-".
    run({
        // The default "byName" needs two words.
        {"$cpl find $phase", nothing, wrongCount},
        {"$cv findPhaseVersionLink $phase", nothing, wrongCount,
         "\n  findPhaseVersionLink -byPhaseVersion (PhaseVersion version)\n"
         "  findPhaseVersionLink -byPhase (Phase phase)\n"
         "  findPhaseVersionLink [-byName] (String name,\n" +
             std::string(34, ' ') + "PhaseType type)\n"},
        {"$cv findPhaseVersion a t", {"ConfigVersion 7"}, {}, "", xdrText("a") + xdrText("t")},
        {"$cv findPhaseVersion -byPhase $phase", {"ConfigVersion 8"}},
        // A first word with "-" is never a name.
        {"$cv findPhaseVersion -x t", nothing, {113005}},
        {"$cv derive", nothing, wrongCount,
         "\n  derive -self ()\n  derive -phaseVersion (PhaseVersion version)\n"
         "  derive [-customFileVersion] (CustomFileVersion version)\n"},
        {"$cv copy", nothing, wrongCount,
         "\n  copy -configVersion (ConfigVersion other)\n"
         "  copy [-customFileVersion] (CustomFileVersion version)\n"},
        {"$cv select -phaseVersion $pv bogus", nothing, {113002}},
        {"$cv path x", nothing, {210023}},
        {"$config name a b", nothing, wrongCount, "\n  name(String newName)\n"},
        // Asked of the server each time.
        {"$cpl project; $cpl project", {"ConfigPhaseLinkList 2", "ConfigPhaseLinkList 2"}},
    });
    // Repeated to have its error as the last one. The message lists the names in the order of
    // their values, noStatus 0, fixed 1 and dynamicFrozen 2, as the select cases further down
    // show.
    fails("$cv select -phaseVersion $pv bogus");
    EXPECT_NE(textOf(113002).find("\"bogus\" is no value of LinkObject::LinkStatus; its names "
                                  "are: noStatus, fixed, dynamicFrozen."),
              std::string::npos)
        << textOf(113002);
    const size_t since = mark();
    // No option is given, so the default applies and the custom file version is copied by
    // operation 22. The scripted answer is that same object, hence its name, and the wrapper made
    // for the answer must be of the class CustomFileVersion.
    EXPECT_EQ(ok("$cv copy $cfv"), nameOf(customFileVersion));
    EXPECT_EQ(sent(since), std::vector<std::string>{"ConfigVersion 22"});
    EXPECT_EQ(ok("[$cv copy $cfv] ORB_class"), "CustomFileVersion");
}

TEST_F(LevelClasses, PhaseWordCountsAndOptions) {
    begin();
    // The parameters are aligned at column 15: two blanks, the 12 letters of createSystem and the
    // parenthesis. Both wrong counts, two and five words, must give this same listing.
    const std::string createSystemListing =
        "\n  createSystem(String name,\n" + std::string(15, ' ') + "ItemType itemType,\n" +
        std::string(15, ' ') + "SystemType type,\n" + std::string(15, ' ') + "int defineItem)\n" +
        "  createSystem(Item item,\n" + std::string(15, ' ') + "SystemType type,\n" +
        std::string(15, ' ') + "int defineItem)\n";
    // Three words make createSystem take an item and send operation 9, four make it take names and
    // send 8. For createSystemVersion the last int may be left out and then travels as 1. Words
    // are converted from left to right: with both "nosuch" and "x" wrong, the message is 210036
    // for the object and not 210048 for the int.
    run({
        {"$phase createSystem $item t 1", {"Phase 9"}, {}, "", xdrText("t") + endsWithInt(1)},
        {"$phase createSystem n it t 1", {"Phase 8"}, {}, "",
         xdrText("n") + xdrText("it") + xdrText("t") + endsWithInt(1)},
        {"$phase createSystem a b", nothing, wrongCount, createSystemListing},
        {"$phase createSystem a b c d e", nothing, wrongCount, createSystemListing},
        // The item converts before the int.
        {"$phase createSystem $item t x", nothing, {210048}},
        {"$phase createSystem nosuch t x", nothing, {210036}},
        {"$phase phaseVersions", {"Phase 1"}},
        {"$phase phaseVersions $config", {"Phase 3"}},
        {"$phase findSystem n t", {"Phase 6"}},
        {"$pv createSystemVersion n it t $cv", {"PhaseVersion 17"}, {}, "", endsWithInt(1)},
        {"$pv createSystemVersion n it t $cv 0", {"PhaseVersion 17"}, {}, "", endsWithInt(0)},
        {"$pv createSystemVersion -byItem $item t $cv", {"PhaseVersion 18"}, {}, "",
         endsWithInt(1)},
        {"$pv createSystemVersion n it t", nothing, wrongCount},
        {"$pv createSystemVersion n it t $cv 1 x", nothing, wrongCount},
        // The item and the configuration version convert before the int.
        {"$pv createSystemVersion -byItem $item t nosuch x", nothing, {210036}},
        {"$pv findSystemVersion -bySystem $system", {"PhaseVersion 10"}},
        // The default "byNameAndType" needs two words.
        {"$psl find n", nothing, wrongCount},
    });
    // The int is the only wrong word here, so the error must be the one of Tcl itself, with its
    // own wording behind the prefix.
    fails("$phase createSystem $item t x");
    EXPECT_EQ(textOf(210048), "Tcl error: expected integer but got \"x\"");
}

TEST_F(LevelClasses, ClientSideBodiesOfVersionsThatAreNotWorking) {
    begin();
    // The link status is the last argument: left out it is sent as 1, noStatus as 0 and
    // dynamicFrozen as 2.
    run({
        {"$cv select -phaseVersion $pv", {"ConfigVersion 18"}, {}, "", endsWithInt(1)},
        {"$cv select -phaseVersion $pv dynamicFrozen", {"ConfigVersion 18"}, {}, "",
         endsWithInt(2)},
        {"$pv select -systemVersion $sv noStatus", {"PhaseVersion 21"}, {}, "", endsWithInt(0)},
    });
    EXPECT_EQ(ok("$cv select -phaseVersion $pv"), "0");
    const size_t since = mark();
    // The version that comes back is another object than $cv: the working version 2 that the peer
    // is scripted to answer, obtained with a single request.
    EXPECT_EQ(ok("$cv derive -self"), nameOf(workingConfigVersion));
    EXPECT_EQ(sent(since), std::vector<std::string>{"ConfigVersion 4"});
}

TEST_F(LevelClasses, APhaseVersionsPathWithTheEmptyWordIsThePathWithNone) {
    expectInFreshProcess([this] {
        std::string faults;
        begin();
        // Has to be set before the environment is made from the configuration and before the
        // context exists, since the context is made once per process. The level path names the
        // same configuration version as $cv, so "path", "path {}" and "path $cv" must all agree.
        configuration.set("K5_levelpath", "/Corp/Proj/Main:1", K5_PW);
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        ClientContext::global();
        handler.clear();
        noteUnless(faults, "path", eval("$pv path"), TCL_OK);
        const std::string without = result();
        noteUnless(faults, "path {}", eval("$pv path {}"), TCL_OK);
        noteUnless(faults, "path {}", result(), without);
        noteUnless(faults, "path $cv", eval("$pv path $cv"), TCL_OK);
        noteUnless(faults, "path $cv", result(), without);
        // Takes the part after the last slash, so the test does not depend on where the
        // directories above the phase lie. If there were no slash, rfind plus one would be 0 and
        // the whole text would be compared.
        noteUnless(faults, "the phase's directory", without.substr(without.rfind('/') + 1),
                   std::string("Analysis"));
        // The empty word stands for no configuration version, but a word that names no object is
        // an error and does not fall back to the context.
        noteUnless(faults, "path nosuch", eval("$pv path nosuch"), TCL_ERROR);
        return faults;
    });
}

// The corporate's "fileSystemPath" property (none when empty) and the path
// it gives, relative to the user's home directory.
struct CorporatePathCase {
    const char* property;
    // A null pointer means that the property is an absolute path and is the answer as it stands.
    // An empty text means the home directory itself.
    const char* relative;
};

class CorporatePath : public LevelClasses,
                      public ::testing::WithParamInterface<CorporatePathCase> {};

TEST_P(CorporatePath, IsTheHomeDirectoryWithThePropertyApplied) {
    const CorporatePathCase& c = GetParam();
    const std::string property = c.property;
    // With no property the scenario stays as it is, instead of setting the property to an empty
    // text.
    begin(property.empty() ? ""
                           : R"("repository": {"properties": [["Corp", "fileSystemPath", ")" +
                                 property + R"("]]})");
    const std::string home = currentHomeDirectory().chars();
    // Three outcomes: "/srv/corp" is answered unchanged, no property and "." both give the home
    // directory, and "corp/dir" is appended to it. Building the expectation from the home
    // directory of the current user lets the test run under any account.
    const std::string expected =
        c.relative == nullptr
            ? property
            : (*c.relative == '\0' ? home
                                   : (Location(home.c_str()) + Location(c.relative)).chars());
    EXPECT_EQ(ok("$c path"), expected);
}

INSTANTIATE_TEST_SUITE_P(Properties, CorporatePath,
                         ::testing::Values(CorporatePathCase{"", ""}, CorporatePathCase{".", ""},
                                           CorporatePathCase{"corp/dir", "corp/dir"},
                                           CorporatePathCase{"/srv/corp", nullptr}));

// Runs the whole program as a process of its own, so that its real output and error streams can be
// searched. The script prints the length of the password and the messages of failed calls, which
// are the places where the text could slip out.
TEST_F(LevelClasses, ThePasswordReachesNeitherTheOutputNorTheLog) {
    start();
    ScriptFile script("set c [Corporate new " + idText(corporate) + R"(]
        set password [$c databasePassword]
        puts [string length $password]
        catch {$c databasePassword again} failure
        puts $failure
        puts [catch {$c findProject}]
    )");
    ScriptFile user("K5_levelpath=;\n", "user.txt");
    // The port directs the program to the peer of this test, so the password it reads is the one
    // of the fixture.
    const ProgramResult result =
        ProgramRun({script.path()})
            .environment("K5_brokerport", std::to_string(peer->udpPort()))
            .environment("K5_logger_key", "1")
            .environment("KadmoUserEnv", user.path())
            .environment("K5_HOME", ZIDIRID_SOURCE_DIR)
            .run();
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = result.outLines();
    // The password has six characters, so the line "6" proves that the script did read it. Without
    // this check the searches below would also pass for a script that got no password at all.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "6"), lines.end()) << result.out;
    EXPECT_EQ(result.out.find("s3cr3t"), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find("s3cr3t"), std::string::npos) << result.err;
}

} // namespace
