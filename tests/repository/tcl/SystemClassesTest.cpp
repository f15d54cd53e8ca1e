// The Tcl classes of systems and system versions at the peer's fixture
// repository: the option overloads and their usage listings, the forms
// chosen by word count, the conversions that fail before anything is sent,
// enumeration results, and the methods that run client-side bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "context/ClientContext.h"
#include "tests/context/FreshProcess.h"
#include "tests/repository/tcl/ScriptCases.h"

namespace {

const std::string systemVersion = "Corp/Proj/Main/1/Analysis/Billing";
const std::string orders = systemVersion + "/Orders";
const std::string stock = systemVersion + "/Stock";
const std::string billing = "Corp/Proj/Billing";
const std::string main1 = "Corp/Proj/Main/1";
const std::string items = "Corp/Proj/Main/1/Analysis/items";
const std::string groupVersion = billing + "/groups/Invoices/1";

std::string blanks(size_t n) {
    return std::string(n, ' ');
}

const std::string zero = R"(["int", 0])";

class SystemClasses : public ScriptCases {
protected:
    // The system version Billing of Main 1, its system and Main 1.
    void letLevels() {
        let("sv", "SystemVersion", systemVersion);
        let("system", "System", billing);
        let("cv", "ConfigVersion", main1);
    }
    std::string nil() { return ok("ORB::nil"); }
};

// The script's last step on the road: the diagram comes as the object of its
// own class, found with the default option or by naming it.
TEST_F(SystemClasses, FindFileVersionByNameAndTypeIsTheDefault) {
    start();
    letLevels();
    for (const std::string words : {"Orders cad", "-byNameAndType Orders cad"}) {
        SCOPED_TRACE(words);
        const size_t m = mark();
        ok("set found [$sv findFileVersion " + words + "]");
        EXPECT_EQ(sent(m), std::vector<std::string>{"SystemVersion 15"});
        EXPECT_EQ(ok("$found ORB_class"), "Graph");
        EXPECT_EQ(ok("$found identity"), idText(orders));
    }
    EXPECT_EQ(ok("$sv findFileVersion Nowhere cad"), nil());
}

// The script's half of the main road, from the corporate down to the
// diagram's first node, each step one call.
TEST_F(SystemClasses, TheMainRoadEndsInAGraph) {
    start(R"("repository": {"data": [[")" + orders + R"(/nodes/N1", "x", 12.5]]})");
    let("corp", "Corporate", "Corp");
    const size_t m = mark();
    ok("set project [$corp findProject Proj]");
    ok("set cv [$project findConfigVersion Main 1]");
    ok("set pv [$cv findPhaseVersion Analysis Analysis]");
    ok("set sv [$pv findSystemVersion Billing system]");
    ok("set g [$sv findFileVersion Orders cad]");
    const auto road = sent(m);
    ASSERT_EQ(road.size(), 5u);
    EXPECT_EQ(road.back(), "SystemVersion 15");
    EXPECT_EQ(ok("$sv identity"), idText(systemVersion));
    EXPECT_EQ(ok("$g ORB_class"), "Graph");
    const size_t nodes = mark();
    ok("set first [lindex [$g nodes] 0]");
    EXPECT_EQ(sent(nodes), std::vector<std::string>{"Graph 1"});
    EXPECT_EQ(ok("$first ORB_class"), "Node");
    // The reply brought the node's image along.
    const size_t reads = mark();
    EXPECT_EQ(ok("$first x"), "12.5");
    EXPECT_EQ(ok("$first x"), "12.5");
    EXPECT_EQ(ok("$g project"), ok("set project"));
    EXPECT_TRUE(sent(reads, true).empty());
}

// Words that do not count or convert end the method before anything is sent.
TEST_F(SystemClasses, WordsThatDoNotCountOrConvert) {
    start();
    letLevels();
    let("plain", "FileVersion", "Corp/Proj/Main/2/Analysis/Billing/externalFiles/Plain");
    let("file", "File", systemVersion + "/files/Orders");
    let("item", "Item", items + "/Sales");
    const std::string findFileVersion =
        "Usage:\n  findFileVersion -byFile (File file)\n  findFileVersion [-byNameAndType] (String name,\n" +
        blanks(36) + "FileType type)\n  findFileVersion -byItemAndType (Item item,\n" + blanks(34) +
        "FileType type)\n";
    // One line per operation named "copy" or "copyStub", labelled by the
    // options in table order: the set options past the ninth get none.
    const std::string copy =
        "Usage:\n  copy -systemVersion (SystemVersion other,\n" + blanks(23) +
        "ConfigVersion configTo)\n  copy -fileVersion (FileVersion version,\n" + blanks(21) +
        "ConfigVersion configVersion)\n  copy -fileReference (SystemFileReference reference)\n"
        "  copy -externalLink (ExternalLink link)\n  copy [-customFileVersion] (CustomFileVersion version)\n"
        "  copy -groupVersion (GroupVersion version,\n" +
        blanks(22) + "SystemVersion fromSv,\n" + blanks(22) + "ConfigVersion fromCtx,\n" + blanks(22) +
        "ConfigVersion toCtx,\n" + blanks(22) +
        "SystemVersion::GroupVersionCopyMode mode)\n  copy -savedGroupVersion (SavedGroupVersion version,\n" +
        blanks(27) + "ConfigVersion ctx)\n  copy -propRef (PropertyReference obj)\n"
        "  copy -fileVersionSet (Sequence<FileVersion> fileVers,\n" +
        blanks(24) + "Sequence<String> confSpecs,\n" + blanks(24) + "SystemVersion::Conflict atConflict,\n" +
        blanks(24) + "Sequence<FileVersion> copied,\n" + blanks(24) + "ConfigVersion configVersion)\n";
    const std::string createFileVersion =
        "Usage:\n  createFileVersion(String name,\n" + blanks(20) + "ItemType itemType,\n" + blanks(20) +
        "int scopePhase,\n" + blanks(20) + "FileType type,\n" + blanks(20) + "File::FileClass fileClass,\n" +
        blanks(20) + "ConfigVersion configVersion)\n  createFileVersion(Item item,\n" + blanks(20) +
        "int scopePhase,\n" + blanks(20) + "FileType type,\n" + blanks(20) + "File::FileClass fileClass,\n" +
        blanks(20) + "ConfigVersion configVersion)\n";
    const std::vector<int> wrongCount = {210023, 113006};
    const std::string fileClasses = "none, matrix, graph, externalText, externalBinary";
    run({
        {"$sv findFileVersion -byFile a b", "", wrongCount, {}, {}, {}, findFileVersion},
        {"$sv copy -groupVersion a b c d", "", wrongCount, {}, {}, {}, copy},
        {"$sv copy -specifiedByContents a b c d", "", wrongCount, {}, {}, {}, copy},
        {"$sv createFileVersion a b c d", "", wrongCount, {}, {}, {}, createFileVersion},
        {"$sv createFileVersion a b c d e f g", "", wrongCount, {}, {}, {}, createFileVersion},
        // No option means a custom file version.
        {"$sv copy $plain", "", {210037}, {}, {}, {"FileVersion", "CustomFileVersion"}},
        {"$sv createFileVersion nosuch 1 cad graph $cv", "", {210036}, {}, {}, {"nosuch"}},
        {"$sv createFileVersion $item x cad graph $cv", "", {210048}, {}, {}, {"x"}},
        {"$sv createFileVersion $item 1 cad bogus $cv", "", {113002}, {}, {}, {"bogus", "File::FileClass", fileClasses}},
        {"$sv createFileVersion n class x cad graph $cv", "", {210048}, {}, {}, {"x"}},
        {"$sv select -fileVersion a b c", "", wrongCount},
        // No operation is named "path": no usage listing.
        {"$sv path a b", "", {210023}},
        {"$sv path nosuch", "", {210036}, {}, {}, {"nosuch"}},
        {"$system findFile -byItemAndType $file cad", "", {210037}, {}, {}, {"File", "Item"}},
        {"$system createFile a b c", "", wrongCount},
        {"$system createFile a b c d e f", "", wrongCount},
        {"$system createFile nosuch 1 cad graph", "", {210036}, {}, {}, {"nosuch"}},
        {"$system createFile $file 1 cad graph", "", {210037}, {}, {}, {"File", "Item"}},
        {"$system createFile n class x cad graph", "", {210048}, {}, {}, {"x"}},
        {"$system createFile $item 1 cad bogus", "", {113002}, {}, {}, {"bogus", "File::FileClass", fileClasses}},
        {"$system systemVersions a b", "", wrongCount},
        {"$system systemVersions $cv", "", {210037}, {}, {}, {"ConfigVersion", "Config"}},
    });
}

// A message of any severity on the reply fails a generated method, with the
// message in its error and the call sent once; a warning an earlier command
// left pending fails none.
TEST_F(SystemClasses, AnyMessageOnTheReplyFailsAGeneratedMethod) {
    const int severities[] = {MESSAGE, WARNING, ERROR};
    std::string matching;
    std::vector<std::string> answers;
    for (int nth = 1; nth <= 3; ++nth) {
        const std::string messages =
            R"("messages": [[)" + std::to_string(severities[nth - 1]) + R"(, 112001, "said on the reply"]])";
        matching += std::string(nth == 1 ? "" : ", ") + R"({"interface": "SystemVersion", "op": 21, "nth": )" +
                    std::to_string(nth) + ", " + messages + "}";
        answers.push_back(scriptedAnswer("Version", 8, R"(["int", -1])", R"("once": true, )" + messages));
    }
    answers.push_back(scriptedAnswer("Version", 8, R"(["int", 1])"));
    start(R"("matching": [)" + matching + "], " + scriptedAnswers(answers));
    letLevels();
    const struct {
        const char* script;
        const char* call;
    } methods[] = {{"$sv createFileVersion Invoice class 1 cad graph $cv", "SystemVersion 21"},
                   {"$sv isLeaf", "Version 8"}};
    for (const auto& method : methods) {
        for (const int severity : severities) {
            SCOPED_TRACE(std::string(method.script) + " severity " + std::to_string(severity));
            const size_t m = mark();
            ASSERT_EQ(eval(method.script), TCL_ERROR) << result();
            EXPECT_EQ(sent(m), std::vector<std::string>{method.call});
            const auto triples = errorTriples();
            ASSERT_EQ(triples.size(), 1u) << result();
            EXPECT_EQ(triples[0][1], "112001");
            EXPECT_EQ(triples[0][2], "said on the reply");
            EXPECT_TRUE(currentExceptionHandler().isEmpty());
        }
    }
    currentExceptionHandler().add(WARNING, 120010);
    EXPECT_EQ(ok("$sv isLeaf"), "1");
    ASSERT_EQ(currentExceptionHandler().count(), 1);
    EXPECT_EQ(currentExceptionHandler()[0]->number(), 120010);
    currentExceptionHandler().clear();
}

TEST_F(SystemClasses, CopyOfACustomFileVersionIsTheDefault) {
    const std::string custom = systemVersion + "/customFiles/k5env/1";
    start(scriptedAnswers({scriptedAnswer("SystemVersion", 40, refItem(custom))}));
    letLevels();
    let("custom", "CustomFileVersion", custom);
    run({{"$sv copy $custom", nameOf(custom), {}, {"SystemVersion 40"}, {idHex(custom)}}});
}

// The status word is optional and defaults to a fixed link; a file version
// goes through the client-side body, which sends the stub.
TEST_F(SystemClasses, SelectSendsItsStatus) {
    start(scriptedAnswers({scriptedAnswer("SystemVersion", 56, zero), scriptedAnswer("SystemVersion", 25, zero)}));
    letLevels();
    let("gv", "GroupVersion", groupVersion);
    let("orders", "Graph", orders);
    const std::string fixed = "00000001", dynamicFrozen = "00000002";
    run({
        {"$sv select -groupVersion $gv", "0", {}, {"SystemVersion 56"}, {idHex(groupVersion) + fixed}},
        {"$sv select -groupVersion $gv dynamicFrozen", "0", {}, {"SystemVersion 56"},
         {idHex(groupVersion) + dynamicFrozen}},
        {"$sv select -fileVersion $orders", "0", {}, {"SystemVersion 25"}, {idHex(orders) + fixed}},
        {"$sv select -fileVersion $orders dynamicFrozen", "0", {}, {"SystemVersion 25"},
         {idHex(orders) + dynamicFrozen}},
        {"$sv select -groupVersion $gv bogus", "", {113002}, {}, {}, {"bogus", "LinkObject::LinkStatus"}},
    });
}

// The options that run a client-side body: on a frozen system version and a
// diagram there is no local work, so the body sends its stub alone.
TEST_F(SystemClasses, ClientSideBodiesSendTheirStubs) {
    const std::string found = refItem(orders);
    start(scriptedAnswers({scriptedAnswer("SystemVersion", 12, zero), scriptedAnswer("SystemVersion", 13, zero),
                           scriptedAnswer("SystemVersion", 23, found), scriptedAnswer("SystemVersion", 24, found),
                           scriptedAnswer("SystemVersion", 26, zero), scriptedAnswer("SystemVersion", 27, zero)}));
    letLevels();
    let("orders", "Graph", orders);
    let("other", "SystemVersion", "Corp/Proj/Main/1/Analysis/a b");
    const std::string copy = nameOf(orders);
    run({
        {"$sv copy -systemVersion $other $cv", "0", {}, {"SystemVersion 12"}},
        {"$sv freeze {as printed}", "0", {}, {"SystemVersion 13"}},
        {"$sv derive -fileVersion $orders $cv", copy, {}, {"SystemVersion 23"}},
        {"$sv copy -fileVersion $orders $cv", copy, {}, {"SystemVersion 24"}},
        {"$sv deselect -fileVersion $orders", "0", {}, {"SystemVersion 26"}},
        {"$sv remove -fileVersion $orders", "0", {}, {"SystemVersion 27"}},
        // A nil file version stops in the body.
        {"$sv deselect -fileVersion [ORB::nil]", "", {120011}, {}, {}, {"version"}},
    });
}

TEST_F(SystemClasses, InitialScopeIsNamed) {
    start(scriptedAnswers({scriptedAnswer("SystemVersion", 64, R"(["int", 3])", R"("once": true)"),
                           scriptedAnswer("SystemVersion", 64, R"(["int", 7])")}));
    letLevels();
    run({
        {"$sv initialScope", "scopeSystem", {}, {"SystemVersion 64"}},
        {"$sv initialScope", "", {113003}, {"SystemVersion 64"}, {}, {"7", "Item::Scope"}},
    });
}

TEST_F(SystemClasses, SystemFindsFilesByNameOrItem) {
    start(scriptedAnswers({scriptedAnswer("System", 10, refItem(""))}));
    letLevels();
    const std::string item = items + "/Sales/Orders/Customer";
    let("item", "Item", item);
    const std::string files = systemVersion + "/files/";
    const std::string cad = "0000000363616400";
    run({
        {"$system findFile Orders cad", nameOf(files + "Orders"), {}, {"System 6"}},
        {"$system findFile -byNameAndType Stock cdm", nameOf(files + "Stock"), {}, {"System 6"}},
        {"$system findFile Orders cdm", nil(), {}, {"System 6"}},
        {"$system findFile -byItemAndType $item cad", nameOf(files + "Orders"), {}, {"System 7"},
         {idHex(item) + cad}},
        {"$system findFile -byItemAndType $item txt", nil(), {}, {"System 7"}},
        {"$system selectedVersion $cv", nil(), {}, {"System 10"}},
    });
}

// A version number loses its blanks on the way.
TEST_F(SystemClasses, SystemVersionListFindSendsTheVersionNumber) {
    start();
    let("list", "SystemVersionList", billing + "/versions");
    let("main", "Config", "Corp/Proj/Main");
    run({{"$list find $main { 1 . 2 }", nil(), {}, {"SystemVersionList 1"},
          {idHex("Corp/Proj/Main") + "00000003312e3200"}}});
}

TEST_F(SystemClasses, ListsReadTheirImagesOnce) {
    start();
    let("systems", "SystemList", "Corp/Proj/Analysis/systems");
    let("versions", "SystemVersionList", billing + "/versions");
    const size_t m = mark();
    EXPECT_EQ(ok("$systems systems"), nameOf(billing));
    EXPECT_EQ(ok("$versions systemVersions"), nameOf(systemVersion));
    EXPECT_EQ(ok("$systems systems"), nameOf(billing));
    EXPECT_EQ(sent(m, true), (std::vector<std::string>{"SystemList 0", "SystemVersionList 0"}));
}

// The copies of a set of file versions: every word converts before anything
// is sent, and the variable changes only after a copy that succeeded.
TEST_F(SystemClasses, CopyOfASetRefusesWordsBeforeAnythingIsSent) {
    start();
    letLevels();
    let("orders", "Graph", orders);
    let("node", "Node", orders + "/nodes/N1");
    ok("set v old");
    run({
        {"$sv copy -specified $orders bogus v $cv", "", {113002}, {}, {},
         {"bogus", "SystemVersion::Conflict", "noCopy, abort, overwrite, skip"}},
        {"$sv copy -fileVersionSet \"$orders $node\" v $cv", "", {210037}, {}, {}, {"Node", "FileVersion"}},
        {"$sv copy -fileVersionSet \"{a\" v $cv", "", {210048}, {}, {}, {"unmatched open brace"}},
        {"$sv copy -fileVersionSet \"$orders nosuch\" v $cv", "", {210036}, {}, {}, {"nosuch"}},
        {"$sv copy -specifiedByName $orders \"{a\" abort v $cv", "", {210048}, {}, {}, {"unmatched open brace"}},
        {"$sv copy -specifiedByContents $orders {} abort v nosuch", "", {210036}, {}, {}, {"nosuch"}},
        // The body's own checks.
        {"$sv copy -fileVersionSet {} v $cv", "", {120011}, {}, {}, {"version"}},
        {"$sv copy -specifiedByName $orders {} abort v $cv", "", {120011}, {}, {}, {"configFiles"}},
        {"$sv copy -specifiedByContents \"$orders $orders\" {a b c} skip v $cv", "", {120011}, {}, {},
         {"configSpecs"}},
        {"$sv copy -specified $orders abort v [ORB::nil]", "", {120011}, {}, {}, {"configVersion"}},
    });
    EXPECT_EQ(ok("set v"), "old");
}

// A copy by the types' specifications reads "copyspecs" up to the answer
// and every member before the set goes out; either failing sends no copy.
TEST_F(SystemClasses, CopyOfASetWithABadSpecificationOrMemberSendsNothing) {
    const std::string copySpecs = systemVersion + "/customFiles/copyspecs/1";
    start(R"("file": {"contents": {")" + copySpecs + R"(": "*|general\nlonely\ncad|classes\n"}}, )" +
          fixtureRepository::faults({R"({"object": ")" + stock + R"(", "kind": "destroyed"})"}));
    letLevels();
    let("orders", "Graph", orders);
    let("stock", "Matrix", stock);
    ok("set v old");
    struct Case {
        const char* what;
        const char* script;
        std::vector<int> fails;
        std::string named;
    };
    const Case cases[] = {
        {"a record that cannot be read", "$sv copy -specified $orders abort v $cv",
         {112303, 112305, 11008, 11006}, "copyspecs"},
        {"a member the server destroyed", "$sv copy -specified \"$orders $stock\" abort v $cv",
         {112303, 120064}, "Billing"},
        {"the same by its texts", "$sv copy -specifiedByContents \"$orders $stock\" {spec} abort v $cv",
         {112303, 120064}, "Billing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t m = mark();
        EXPECT_EQ(fails(c.script), c.fails);
        const auto triples = errorTriples();
        ASSERT_GE(triples.size(), 2u);
        EXPECT_NE(triples[c.fails[1] == 112305 ? 1 : 0][2].find(c.named), std::string::npos)
            << triples[1][2];
        const std::vector<std::string> calls = sent(m);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "SystemVersion 70"), 0);
    }
    EXPECT_EQ(ok("set v"), "old");
}

TEST_F(SystemClasses, CopyOfASetFillsTheCallersVariable) {
    start(scriptedAnswers({scriptedAnswer(
        "SystemVersion", 70,
        zero + R"(, ["refs", [)" + fixtureRepository::json(fixtureRepository::id(orders)) + ", " +
            fixtureRepository::json(fixtureRepository::id(stock)) + "]]")}));
    letLevels();
    let("orders", "Graph", orders);
    let("stock", "Matrix", stock);
    const std::string copies = nameOf(orders) + " " + nameOf(stock);
    const std::string set = "$sv copy -specifiedByContents \"$orders $stock\" {spec} abort";
    ok("set v old");
    run({{(set + " v $cv").c_str(), "0", {}, {"SystemVersion 70"}}});
    EXPECT_EQ(ok("set v"), copies);
    // The variable is the caller's, inside a procedure too.
    ok("proc copyInto {} { global sv orders stock cv; set mine x; " + set + " mine $cv; return $mine }");
    EXPECT_EQ(ok("copyInto"), copies);
    EXPECT_EQ(ok("info exists mine"), "0");
    // An array cannot take the list, but the copy is made.
    ok("array set w {a 1}");
    run({{(set + " w $cv").c_str(), "", {210048}, {"SystemVersion 70"}}});
}

// path with an empty word gives the body a nil configuration version, as
// path without a word does: the client context's, here Main 1.
TEST_F(SystemClasses, PathWithAnEmptyWordIsPathWithout) {
    expectInFreshProcess([this] {
        std::string faults;
        start();
        configuration.set("K5_levelpath", "/Corp/Proj/Main:1", K5_PW);
        // The context destroys the store it replaces.
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        ClientContext::global();
        handler.clear();
        letLevels();
        noteUnless(faults, "path", eval("$sv path"), TCL_OK);
        const std::string without = result();
        noteUnless(faults, "the system's directory", without.substr(without.rfind('/') + 1),
                   std::string("Billing"));
        for (const char* words : {"{}", "$cv"}) {
            noteUnless(faults, words, eval(std::string("$sv path ") + words), TCL_OK);
            noteUnless(faults, words, result(), without);
        }
        return faults;
    });
}

} // namespace
