// The Tcl classes of matrices at the peer's fixture repository: a row's
// reads, the rows and cells asked for, and the row-data load of a matrix,
// which sends the script's selections and stores the rows that arrive as one
// nested list in a variable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/GarbageCollector.h"
#include "tests/repository/tcl/GroupScripts.h"

namespace {

using namespace groupScripts;

// Paths of fixture objects the tests below build on: handles are named under stock or structure as
// "/rows/R1" or "/cells/C1", and items is the parent of the item paths.
const std::string stock = systemVersion + "/Stock";
const std::string structure = systemVersion + "/Structure";
const std::string items = "Corp/Proj/Main/1/Analysis/items";

// A selection as it travels: name, type, scope.
Bytes selection(const std::string& name, const std::string& type, uint32_t scope) {
    // The expected arguments are compared as one run of bytes, so the order here must match the
    // order of travel. The scope is unsigned, so a negative one has to be handed in as its 32-bit
    // pattern: -4 becomes 4294967292.
    return xdrString(name) + xdrString(type) + words({scope});
}

class MatrixClasses : public GroupScripts {
protected:
    // The peer with the further scenario members; $stock and $structure
    // name the two matrices.
    void begin(const std::string& more = "") {
        // The base runs first because the wrappers are created in the interpreter against the peer
        // it starts; more is handed on unchanged and adds members to the scenario.
        GroupScripts::begin(more);
        setWrappers({{"stock", "Matrix", stock}, {"structure", "Matrix", structure}});
    }

    // Every element of the nested list, at any depth.
    std::vector<std::string> leaves(const std::string& list) {
        // Splits the text as a list and calls itself on each element until a word no longer
        // splits. "a {b {}}" gives a and b: the empty list has no elements and so adds nothing.
        // Repeated words are kept, and text that is no valid list yields an empty result.
        std::vector<std::string> found;
        int n = 0;
        Tcl_Obj** elements = nullptr;
        Tcl_Obj* value = Tcl_NewStringObj(list.c_str(), -1);
        // A new Tcl object starts without a reference. This one holds it through the loop, because
        // elements points into the list's own storage; it is released only after the last use.
        Tcl_IncrRefCount(value);
        if (Tcl_ListObjGetElements(interp, value, &n, &elements) == TCL_OK) {
            // A plain word is a list of one element equal to itself, which ends the recursion;
            // without this test it would go on forever. "{a}" also has one element, but its text
            // "a" differs, so it is split once more.
            if (n == 1 && std::string(Tcl_GetString(elements[0])) == list) {
                found.push_back(list);
            } else {
                for (int i = 0; i < n; ++i)
                    for (const std::string& leaf : leaves(Tcl_GetString(elements[i])))
                        found.push_back(leaf);
            }
        }
        Tcl_DecrRefCount(value);
        return found;
    }
};

TEST_F(MatrixClasses, ARowAnswersFromItsImageAndAsksForItsCells) {
    // Only the ends of Stock's chain of rows are loaded, so no two loaded
    // images name each other.
    begin(R"("repository": {"data": [[")" + stock + R"(/rows/R1", "height", 0.1]]})");
    // The name of the nil wrapper is asked of the interpreter instead of being spelled out, so the
    // tables do not depend on how it is written.
    const std::string nil = ok("ORB::nil");
    // The height 0.1 is the one set through the scenario above. R2 appears only as an expected
    // name, as the neighbour of both ends; no read is made on it.
    const Cached reads[] = {
        {"Row", stock + "/rows/R1", "height", "0.1"},
        {"Row", stock + "/rows/R1", "previous", nil},
        {"Row", stock + "/rows/R1", "next", nameOf(stock + "/rows/R2")},
        {"Row", stock + "/rows/R3", "height", "20.0"},
        {"Row", stock + "/rows/R3", "previous", nameOf(stock + "/rows/R2")},
        {"Row", stock + "/rows/R3", "next", nil},
    };
    for (const Cached& read : reads)
        checkCached(read);
    // The scripts in the table refer to $s1, so it has to exist before the first row runs.
    ok("set s1 [Row new " + idText(structure + "/rows/S1") + "]");
    // The same call appears twice and is expected to go out both times, so the cells of a row are
    // not kept after the first answer. With a surplus word nothing may be sent.
    const Row rows[] = {
        {"the cells of a row", "$s1 cells", {"Row 1"}, {}, nameOf(structure + "/cells/D1")},
        {"asked for again", "$s1 cells", {"Row 1"}, {}, nameOf(structure + "/cells/D1")},
        {"cells takes no word", "$s1 cells x", {}, {}, "", {210023, 113006}, "\n  cells()\n"},
        {"the rows of a matrix", "$structure rows", {"Matrix 1"}, {},
         nameOf(structure + "/rows/S1") + " " + nameOf(structure + "/rows/S2")},
    };
    for (const Row& row : rows)
        check(row);
}

// One row-data load: the selections word, what the variable holds, the
// result, the arguments sent (empty: nothing sent) and the messages.
struct LoadCase {
    const char* what;
    // Each element gives name, type and scope. Missing words become an empty type and scope 0, and
    // words after the third are dropped. For the scope, "+12x" gives 12, " -4" gives -4, "x" gives
    // 0, and 9999999999 is cut to 2147483647.
    std::string selections;
    std::string stored;
    // The number of rows stored, as text; it is not looked at when messages are expected.
    std::string result;
    // A load without selections still sends a count of zero, which is words({0}) and not an empty
    // value, so it stays distinct from a load refused before the call.
    Bytes sent;
    std::vector<int> messages = {};
};

TEST_F(MatrixClasses, ARowDataLoadStoresTheRowsThatArriveAsOneNestedList) {
    // The fault is raised once, so the order of the cases matters: the case expecting 120013 has
    // to come first, or another case would meet the message.
    begin(fixtureRepository::faults({fixtureRepository::fault(stock, "message", R"("number": 120013, "text": "no rows", "once": true)")}));
    const std::string nil = ok("ORB::nil");
    auto name = [](const std::string& path) { return nameOf(path); };
    // A stored row is a list of four: the row's handle, its items, its values and its cells. Each
    // cell is in turn a list of its handle, items and values. Empty parts stay as {}, so positions
    // do not shift.
    const std::string bareRow = "{" + name(stock + "/rows/R3") + " {} {} {}}";
    const std::string nilRow =
        "{" + nil + " {" + nil + "} {" + nil + "} {{" + nil + " {" + nil + "} {" + nil + "}}}}";
    // The first load meets the repository's message.
    const LoadCase cases[] = {
        {"a message of the repository", "{full}", "kept", "", words({1}) + selection("full", "", 0),
         {120013}},
        {"selections of one, three and four words; an empty one is skipped",
         "{a} {b t 3} {} {c t x extra}", "", "0",
         words({3}) + selection("a", "", 0) + selection("b", "t", 3) + selection("c", "t", 0)},
        {"scopes read from their leading digits", "{d t +12x} {e t { -4}} {f t 9999999999}", "",
         "0",
         words({3}) + selection("d", "t", 12) + selection("e", "t", static_cast<uint32_t>(-4)) +
             selection("f", "t", 2147483647)},
        {"no selections", "", "", "0", words({0})},
        {"a row with nothing in it", "bare", bareRow, "1",
         words({1}) + selection("bare", "", 0)},
        {"items come before values", "full",
         "{" + name(stock + "/rows/R1") + " {" + name(items + "/Sales/Orders/Customer") + "} {" +
             name(stock + "/rows/R1/properties/unit") + "} {{" + name(stock + "/cells/C1") + " {" +
             name(items + "/Sales/Orders") + "} {" + name(stock + "/cells/C1/properties/format") +
             "}}}}",
         "1", words({1}) + selection("full", "", 0)},
        {"nil handles", "nils", nilRow, "1", words({1}) + selection("nils", "", 0)},
        {"rows in selection order", "bare nils bare",
         bareRow + " " + nilRow + " " + bareRow,
         "3",
         words({3}) + selection("bare", "", 0) + selection("nils", "", 0) +
             selection("bare", "", 0)},
        {"a malformed list", "{a b", "kept", "", {}, {210048}},
        {"a malformed selection", "{a b} {\"c}", "kept", "", {}, {210048}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting the variable for each case keeps one case's rows out of the next and shows
        // that a failed load leaves the old value in place.
        ok("set rows kept");
        // The text goes in through a variable because substitution passes it on as one word,
        // unparsed. Written into the script itself, the unbalanced "{a b" would already break the
        // parsing of the script.
        Tcl_SetVar(interp, "selections", c.selections.c_str(), TCL_GLOBAL_ONLY);
        const size_t from = mark();
        const std::string script = "$stock loadRowData $selections rows";
        if (c.messages.empty()) {
            EXPECT_EQ(ok(script), c.result);
        } else {
            EXPECT_EQ(fails(script), c.messages);
        }
        EXPECT_EQ(ok("set rows"), c.stored);
        // Checked apart from the messages, since a load can fail on either side of the call: the
        // repository's message arrives after sending, while a malformed selection stops the load
        // before it, even when a valid one such as {a b} precedes it.
        if (c.sent.empty()) {
            EXPECT_EQ(sent(from), std::vector<std::string>{});
        } else {
            EXPECT_EQ(sent(from), std::vector<std::string>{"Matrix 4"});
            EXPECT_EQ(lastArgs(from), bytesHex(c.sent));
        }
    }
}

TEST_F(MatrixClasses, AVariableThatCannotBeSetFailsAfterTheCallAndFreesTheCollector) {
    begin();
    // An array cannot be set as a plain variable, so storing the result must fail although the
    // call itself succeeds.
    ok("array set rows {x 1}");
    // The state is compared with what it was before the load, so the check holds whether or not
    // the collector was already held.
    const bool heldBefore = GarbageCollector::instance.isHeld();
    const size_t from = mark();
    EXPECT_EQ(fails("$stock loadRowData full rows"), std::vector<int>{210048});
    EXPECT_EQ(sent(from), std::vector<std::string>{"Matrix 4"});
    EXPECT_EQ(GarbageCollector::instance.isHeld(), heldBefore);
    // The failed store must leave the array's element as it was.
    EXPECT_EQ(ok("array get rows"), "x 1");
}

TEST_F(MatrixClasses, ALoadTakesExactlyTwoWords) {
    begin();
    // The 14 blanks put the second parameter under the first: two of indent, eleven for
    // loadRowData and one for the parenthesis.
    const std::string listing = "\n  loadRowData(Sequence<RowItemSelection> itemSelections,\n" +
                                blanks(14) + "Sequence<RowData> rows)\n";
    const Row rows[] = {
        {"one word", "$stock loadRowData full", {}, {}, "", {210023, 113006}, listing},
        {"three words", "$stock loadRowData full rows more", {}, {}, "", {210023, 113006}, listing},
    };
    for (const Row& row : rows)
        check(row);
}

TEST_F(MatrixClasses, EveryNameOfAStoredLoadIsALiveWrapper) {
    begin();
    // Set before the load, so that the wrappers the load itself creates already live under this
    // setting.
    ok("GCControl collectInterval 0");
    ok("$stock loadRowData {full bare nils} rows");
    // The names are copied into C++ strings, which hold no reference to a wrapper; what keeps the
    // wrappers alive is the variable rows.
    const std::vector<std::string> names = leaves(ok("set rows"));
    // full gives six names: row, item, value, cell, cell item and cell value. bare gives only its
    // row, as its empty lists add none. nils gives six again, the nil name counted at each place.
    EXPECT_EQ(names.size(), 6u + 1u + 6u);
    for (const std::string& name : names)
        EXPECT_TRUE(commandExists(name)) << name;
    // Any further creation collects; the variable keeps them all.
    ok("Matrix new " + idText(structure));
    for (const std::string& name : names)
        EXPECT_TRUE(commandExists(name)) << name;
}

TEST_F(MatrixClasses, ARowCountBeyondTheReplysBytesFailsTheLoad) {
    // The second int announces 2147483647 elements while the reply ends right after it, so the
    // load has to fail on the missing bytes.
    begin(R"("answers": [{"interface": "Matrix", "op": 4, "results": [["int", 1], )"
          R"(["int", 2147483647]]}])");
    ok("set rows kept");
    // Only an error with at least one message is required here, not a particular number, and the
    // variable must still hold its old value.
    EXPECT_EQ(eval("$stock loadRowData full rows"), TCL_ERROR) << result();
    EXPECT_FALSE(errorTriples().empty());
    EXPECT_EQ(ok("set rows"), "kept");
}

} // namespace
