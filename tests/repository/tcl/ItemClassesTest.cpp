// The Tcl classes of items, item finders and item keepers at the peer's
// fixture repository: the forms chosen by word count and by option, the
// decompositions written into two variables, and the answers built on the
// client (qualified names, a plain keeper's project).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/repository/tcl/GroupScripts.h"

namespace {

using namespace groupScripts;

const std::string phaseVersion = "Corp/Proj/Main/1/Analysis";
// Customer, qualified by Orders, which Sales qualifies.
const std::string customer = phaseVersion + "/items/Sales/Orders/Customer";
const std::string finder = "images/ItemFinder";
const std::string keeper = "images/ItemKeeper";

// Gives the bare JSON of an object's identifier, to be spliced into a raw scripted answer. The
// caller supplies what surrounds it: `["ref", ...]` for one object, or the inner brackets of a
// "refs" list.
std::string ref(const std::string& path) {
    return fixtureRepository::json(fixtureRepository::id(path));
}

// Takes the checks of GroupScripts but not its scenario: the begin below hides the inherited one,
// so neither the GroupVersion answers nor script variables such as $gv and $group exist in these
// tests.
class ItemClasses : public GroupScripts {
protected:
    // Takes the scripted answers as JSON objects joined by commas, without the enclosing brackets.
    // An empty text gives an empty array, which suits tests that expect no operation to be sent.
    void begin(const std::string& answers) {
        start(R"("answers": [)" + answers + "]");
        setWrappers({
            {"item", "Item", customer},
            {"pv", "PhaseVersion", phaseVersion},
            {"cv", "ConfigVersion", configVersion},
            {"finder", "ItemFinder", finder},
            {"keeper", "ItemKeeper", keeper},
        });
    }
};

// The reply is an int and two lists of references: the int becomes the command's result, the lists
// go into the variables named by the last two words. With 7, one system version and no files, the
// command answers 7, s holds one wrapper name and f is empty.
TEST_F(ItemClasses, DecompositionsFillBothVariablesAndAnswerTheRemoteInt) {
    begin(R"({"interface": "Item", "op": 3, "results": [["int", 7], ["refs", [)" + ref(systemVersion) +
          R"(]], ["refs", []]]},)"
          R"({"interface": "ItemFinder", "op": 8, "results": [["int", 0], ["refs", []], ["refs", [)" +
          ref(orders) + "]]]}");
    // Both variables start with a value, so that one set to the empty list can be told from one
    // that was not touched.
    ok("set s old; set f old");
    // The flag names are added up: decompFiles alone travels as 2 in the finder's call below, and
    // both names together as 3. The 0 after it is the count of file types, and the empty word for
    // the system version travels as the nil identifier.
    check({"an item, no system version, two flags, no file types",
           "$item getDecompositions $pv \"\" \"decompSystems decompFiles\" \"\" s f", {"Item 3"},
           argId(phaseVersion) + nilId + words({3, 0}), "7"});
    EXPECT_EQ(ok("set s"), nameOf(systemVersion));
    EXPECT_EQ(ok("set f"), "") << "set even though nothing came back";
    // The roles are now swapped: s, which held a system version, must become empty and f must
    // receive the file version. In the argument bytes 2 is the flag, 1 the count of file types and
    // "cad" the one type.
    check({"a finder, a context, file types", "$finder getDecompositions $item $cv decompFiles cad s f",
           {"ItemFinder 8"}, argId(customer) + argId(configVersion) + words({2, 1}) + xdrString("cad"),
           "0"});
    EXPECT_EQ(ok("set s"), "");
    EXPECT_EQ(ok("set f"), nameOf(orders));
}

// Covers failures before the call, in the reply and while the variables are written. The refusing
// answer is marked "once" and serves the first Item 3 call, so the row that expects "refused" has
// to stay first; the next row that sends Item 3 gets the successful answer.
TEST_F(ItemClasses, DecompositionsThatFailLeaveTheVariablesAsTheyWere) {
    begin(R"({"interface": "Item", "op": 3, "once": true, "messages": [[2, 120013, "refused"]],)"
          R"( "results": [["int", -1], ["refs", []], ["refs", []]]},)"
          R"({"interface": "Item", "op": 3, "results": [["int", 0], ["refs", []], ["refs", []]]})");
    const std::string call = "$item getDecompositions $pv \"\" decompFiles";
    const Row rows[] = {
        {"a reply with a server message", call + " \"\" s f",
         {"Item 3"}, argId(phaseVersion) + nilId + words({2, 0}), "", {120013}, "refused"},
        {"a variable that is an array, after the call", call + " \"\" a f",
         {"Item 3"}, argId(phaseVersion) + nilId + words({2, 0}), "", {210048}, "variable is array"},
        {"file types that are no list, before the call", call + " \"{a\" s f",
         {}, {}, "", {210048}, "unmatched open brace"},
        {"a finder needs a context", "$finder getDecompositions $item \"\" decompFiles \"\" s f", {}, {},
         "", {210036}},
        {"five words", call + " \"\" s", {}, {}, "", {210023, 113006},
         "getDecompositions(PhaseVersion phaseV,"},
    };
    // A Tcl array cannot be assigned as a plain variable. The row that names a therefore gets a
    // good reply and fails only when the first list is stored, and f, the second variable, must
    // still hold its old value.
    ok("array set a {x 1}");
    for (const Row& row : rows) {
        ok("set s old; set f old");
        check(row);
        EXPECT_EQ(ok("set s"), "old");
        EXPECT_EQ(ok("set f"), "old");
    }
}

// Checks how the words of a command pick the operation. For findDefinition two words give
// operation 4, three give 2 and four give 3, while one or five words fail with the listing of the
// three forms. findDeclareItem goes by its option instead: -byName gives 5, -byQualifiedName 6,
// and -byItem, the default, 7.
TEST_F(ItemClasses, FormsByWordCountAndByOption) {
    std::string answers;
    for (int op : {2, 3, 4})
        answers += R"({"interface": "ItemFinder", "op": )" + std::to_string(op) +
                   R"(, "results": [["ref", null]]},)";
    for (int op : {2, 3, 4, 5, 6, 7, 8, 9, 10})
        answers += R"({"interface": "ItemKeeper", "op": )" + std::to_string(op) +
                   R"(, "results": [["ref", null]]},)";
    // The objects added by the loops end in a comma, so this one, without a comma, has to come
    // last to keep the JSON array well formed.
    answers += R"({"interface": "ItemKeeper", "op": 12, "results": [["int", 0]]})";
    begin(answers);
    // The reference answers above are null, so a successful call results in the nil object. Its
    // name is taken from the interpreter to serve as the expected result.
    const std::string nil = ok("ORB::nil");
    const Bytes item = argId(customer), cv = argId(configVersion);
    const Bytes nt = xdrString("n") + xdrString("t");
    // Continuation lines of a usage listing are aligned below the first parameter: two blanks, the
    // 14 letters of findDefinition and the parenthesis make 17.
    const std::string b = blanks(17);
    const std::string listing = "\n  findDefinition(String name,\n" + b + "ItemType type,\n" + b +
                                "ConfigVersion context)\n  findDefinition(Item qualifier,\n" + b +
                                "String name,\n" + b + "ItemType type,\n" + b +
                                "ConfigVersion context)\n  findDefinition(Item item,\n" + b +
                                "ConfigVersion context)\n";
    // The scope travels as the last int: scopePhaseDef is 1, scopePhaseRef 2, scopeSystem 3 and
    // scopeFile 4. -byQualifiedName may leave it out and then sends 0, whereas -byName without it
    // is a wrong word count. A keeper's findDefinition is sent under the interface ItemFinder,
    // where the operation belongs.
    const Row rows[] = {
        {"an item and a context", "$finder findDefinition $item $cv", {"ItemFinder 4"}, item + cv, nil},
        {"a name, a type and a context", "$finder findDefinition n t $cv", {"ItemFinder 2"}, nt + cv,
         nil},
        {"a qualifier, a name, a type and a context", "$finder findDefinition $item n t $cv",
         {"ItemFinder 3"}, item + nt + cv, nil},
        {"one word", "$finder findDefinition a", {}, {}, "", {210023, 113006}, listing},
        {"five words", "$finder findDefinition a b c d e", {}, {}, "", {210023, 113006}, listing},
        {"a keeper is a finder", "$keeper findDefinition $item $cv", {"ItemFinder 4"}, item + cv, nil},
        {"a declaration of an item", "$keeper declareItem $item scopeSystem", {"ItemKeeper 4"},
         item + words({3}), nil},
        {"a declaration by name", "$keeper declareItem n t scopePhaseDef", {"ItemKeeper 2"},
         nt + words({1}), nil},
        {"a qualified declaration", "$keeper declareItem $item n t scopeFile", {"ItemKeeper 3"},
         item + nt + words({4}), nil},
        {"a declaration found by name", "$keeper findDeclaration n t $cv", {"ItemKeeper 8"}, nt + cv,
         nil},
        {"a declaration found by item", "$keeper findDeclaration $item $cv", {"ItemKeeper 10"},
         item + cv, nil},
        {"byItem is the default", "$keeper findDeclareItem $item scopeFile", {"ItemKeeper 7"},
         item + words({4}), nil},
        {"byQualifiedName without a scope", "$keeper findDeclareItem -byQualifiedName $item n t",
         {"ItemKeeper 6"}, item + nt + words({0}), nil},
        {"byQualifiedName with a scope", "$keeper findDeclareItem -byQualifiedName $item n t scopeSystem",
         {"ItemKeeper 6"}, item + nt + words({3}), nil},
        {"byName", "$keeper findDeclareItem -byName n t scopePhaseRef", {"ItemKeeper 5"},
         nt + words({2}), nil},
        {"byName takes exactly three", "$keeper findDeclareItem -byName n t", {}, {}, "",
         {210023, 113006}, "findDeclareItem -byName (String name,"},
        {"an unknown option", "$keeper findDeclareItem -x a b", {}, {}, "", {113005},
         "-byName, -byQualifiedName, -byItem"},
        {"an unknown scope", "$keeper findDeclareItem $item wide", {}, {}, "", {113002}, "Item::Scope"},
        {"an export", "$keeper export $item 1", {"ItemKeeper 12"}, item + words({1}), "0"},
        {"a restriction that is no int", "$keeper export $item yes", {}, {}, "", {210048},
         "expected integer but got \"yes\""},
        {"a plain keeper has no project", "$keeper project", {}, {}, nil},
        {"a useOld that is no int", "$finder renameRefs $item n x $cv", {}, {}, "", {210048},
         "expected integer but got \"x\""},
    };
    for (const Row& row : rows)
        check(row);
}

// The second answer is a flat sequence: 1 difference, its work item, 2 property entries, and for
// each entry two references and a name. The script gets it as one list of three elements, the work
// item and two triples. The answer marked "once" must precede it, since the first call expects no
// differences.
TEST_F(ItemClasses, PropertyDiffsOfKeepersAreNestedListsOfLiveWrappers) {
    const std::string workItem = orders + "/workItems/Customer";
    const std::string author = orders + "/properties/author", status = orders + "/properties/status";
    begin(R"({"interface": "ItemKeeper", "op": 15, "once": true, "results": [["int", 0]]},)"
          R"({"interface": "ItemKeeper", "op": 15, "results": [["int", 1], ["ref", )" + ref(workItem) +
          R"(], ["int", 2], ["ref", )" + ref(author) + R"(], ["ref", )" + ref(status) +
          R"(], ["string", "author"], ["ref", )" + ref(status) + R"(], ["ref", )" + ref(author) +
          R"(], ["string", "status"]]})");
    ok("set graph [Graph new " + idText(orders) + "]");
    check({"no differences, no base", "$keeper itemPropertyDiffs $graph \"\"", {"ItemKeeper 15"},
           argId(orders) + nilId, ""});
    ok("GCControl collectInterval 0");
    const size_t from = mark();
    ok("set d [$keeper itemPropertyDiffs $graph $keeper]");
    EXPECT_EQ(sent(from), std::vector<std::string>{"ItemKeeper 15"});
    EXPECT_EQ(lastArgs(from), bytesHex(argId(orders) + argId(keeper)));
    EXPECT_EQ(ok("llength $d"), "1");
    EXPECT_EQ(ok("llength [lindex $d 0]"), "3");
    // The left side is the index path given to lindex: "0 1 2" is the first difference, its second
    // element, and in that the third value, the name "author".
    const std::pair<std::string, std::string> elements[] = {
        {"0 0", nameOf(workItem)}, {"0 1 0", nameOf(author)}, {"0 1 1", nameOf(status)},
        {"0 1 2", "author"},       {"0 2 0", nameOf(status)}, {"0 2 1", nameOf(author)},
        {"0 2 2", "status"},
    };
    for (const auto& [index, value] : elements)
        EXPECT_EQ(ok("lindex $d " + index), value) << index;
    // Calling a method on names taken out of the nested list shows that their wrappers still
    // exist; a plain comparison of the names would not. Each isNil must answer 0, which gives "0 0
    // 0".
    EXPECT_EQ(ok("foreach n [list [lindex $d 0 0] [lindex $d 0 1 0] [lindex $d 0 1 1]] {"
                 " lappend live [$n isNil] }; set live"),
              "0 0 0");
    // The graph is required, while the base may be empty and then travels as the nil identifier,
    // as in the first call of this test.
    EXPECT_EQ(fails("$keeper itemPropertyDiffs \"\" \"\""), std::vector<int>{210036});
}

// No operation is scripted and none may be sent: the client follows Customer to Orders to Sales
// and joins the names, outermost first. The separator has to be exactly one character, so both
// "ab" and the empty word are refused with 210038.
TEST_F(ItemClasses, QualifiedNamesAreBuiltFromTheQualifierChain) {
    begin("");
    const Row rows[] = {
        {"the separator defaults to a slash", "$item qualifiedName", {}, {}, "Sales/Orders/Customer"},
        {"a full stop", "$item qualifiedName .", {}, {}, "Sales.Orders.Customer"},
        {"two characters", "$item qualifiedName ab", {}, {}, "", {210038}, "ab"},
        {"an empty separator", "$item qualifiedName \"\"", {}, {}, "", {210038}},
        {"two words", "$item qualifiedName . .", {}, {}, "", {210023, 113006}, "qualifiedName(char separator)"},
    };
    for (const Row& row : rows)
        check(row);
    // An item without a qualifier ends the chain: its qualified name is its own name, with no
    // separator in front.
    EXPECT_EQ(ok("[[$item qualifier] qualifier] qualifiedName"), "Sales");
}

} // namespace
