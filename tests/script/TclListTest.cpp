// The script class "List": its methods, their errors, and the marking of
// the objects its elements name.
#include "ObjectModelFixture.h"

#include "script/GarbageCollector.h"
#include "script/TclList.h"
#include "script/TclObject.h"

namespace {

class ListCases : public ScriptCaseTest {};
TEST_P(ListCases, Behaves) {
    runCase();
}

// Setup scripts shared by the rows below. Both leave the new list's command name in the variable
// l, which the tested script then calls as $l.
const char* const empty = "set l [List new]";
const char* const abc = "set l [List new]; $l contents {a b c}";

// A row holds the setup script, the tested script, the expected result and the expected error
// number, 0 for success. Rows that catch an error and then read contents check that a refused call
// left the list as it was: with {a b c} the last index is 2, so "remove 1 3" fails with 210006 and
// does not remove even b and c. In the sort row capitals come before small letters, as bytes
// compare. The row that returns $e after foreach shows the loop variable staying in the caller's
// frame with the last element, c.
const ScriptCase listCases[] = {
    {empty, "$l append x; $l append y; $l insert w; $l contents", "w x y", 0},
    {empty, "list [$l empty] [$l length]", "1 0", 0},
    {abc, "list [$l empty] [$l length]", "0 3", 0},
    {abc, "$l contents {{two words} z}; list [$l length] [$l index 0]", "2 {two words}", 0},
    {abc, "$l contents", "a b c", 0},
    {abc, "$l contents \"\\{unbalanced\"", "", 210048},
    {abc, "set bad \"\\{unbalanced\"; catch {$l contents $bad}; $l contents", "a b c", 0},
    // index
    {abc, "$l index", "a", 0},
    {abc, "$l index 2", "c", 0},
    {abc, "$l index end", "c", 0},
    {abc, "$l index 1 B; $l contents", "a B c", 0},
    {abc, "$l index 3", "", 210006},
    {abc, "$l index -1", "", 210006},
    {abc, "$l index two", "", 210048},
    {empty, "$l index", "", 210006},
    {empty, "$l index end", "", 210006},
    // remove
    {abc, "$l remove 1; $l contents", "a c", 0},
    {abc, "$l remove 0 1; $l contents", "c", 0},
    {abc, "$l remove 1 end; $l contents", "a", 0},
    {abc, "$l remove 2 1", "", 210006},
    {abc, "catch {$l remove 2 1}; $l contents", "a b c", 0},
    {abc, "$l remove 1 3", "", 210006},
    {abc, "catch {$l remove 1 3}; $l contents", "a b c", 0},
    {abc, "$l remove -1", "", 210006},
    {abc, "$l removeValue b; $l removeValue nothing; $l contents", "a c", 0},
    {"set l [List new]; $l contents {a b a}", "$l removeValue a; $l contents", "b a", 0},
    // search
    {empty, "$l search *", "-1", 0},
    {abc, "$l search *", "0", 0},
    {abc, "$l search {[bc]}", "1", 0},
    {"set l [List new]; $l contents {a* ab}", "$l search -exact ab", "1", 0},
    {"set l [List new]; $l contents {ab a*}", "$l search -exact a*", "1", 0},
    {"set l [List new]; $l contents {ab a*}", "$l search -glob a*", "0", 0},
    {abc, "$l search -regexp {^[c]$}", "2", 0},
    {abc, "$l search -regexp x", "-1", 0},
    {abc, "$l search -regexp {(}", "", 210048},
    {abc, "$l search -fuzzy a", "", 210076},
    // sort: byte order
    {"set l [List new]; $l contents {b ab B a Ba {}}", "$l sort; $l contents", "{} B Ba a ab b", 0},
    // foreach
    {abc, "set out {}; $l foreach e {lappend out $e}; set out", "a b c", 0},
    {abc, "set out {}; $l foreach e {lappend out $e; if {$e eq {b}} break}; set out", "a b", 0},
    {abc, "set out {}; $l foreach e {if {$e eq {b}} continue; lappend out $e}; set out", "a c", 0},
    {abc, "$l foreach e {set x 1}", "", 0},
    {abc, "proc p l {$l foreach e {if {$e eq {b}} {return found}}; return none}; p $l", "found", 0},
    {abc, "set n 0; $l foreach e {if {[incr n] < 3} {$l append more$n}}; $l contents",
     "a b c more1 more2", 0},
    {abc, "$l foreach e {error inside}", "", 210048},
    {abc, "set arr(1) x; $l foreach arr {}", "", 210048},
    {abc, "proc p l {$l foreach e {}; return $e}; p $l", "c", 0},
    // word counts
    {empty, "$l insert", "", 210005},
    {empty, "$l append a b", "", 210005},
    {abc, "$l remove", "", 210005},
    {abc, "$l remove 0 1 2", "", 210005},
    {abc, "$l removeValue", "", 210005},
    {abc, "$l contents a b", "", 210005},
    {abc, "$l index 0 a b", "", 210005},
    {abc, "$l foreach e", "", 210005},
    {abc, "$l empty now", "", 210005},
    {abc, "$l length now", "", 210005},
    {abc, "$l search", "", 210005},
    {abc, "$l search -exact a b", "", 210005},
    {abc, "$l sort now", "", 210005},
    {"", "List new x", "", 210049},
    // Lists are collectable.
    {abc, "$l delete", "", 210012},
    {abc, "$l isA GCObject", "1", 0},
};
INSTANTIATE_TEST_SUITE_P(List, ListCases, ::testing::ValuesIn(listCases));

TEST_F(ObjectModelTest, ListsMarkTheObjectsTheirElementsName) {
    std::string list = ok("set l [List new]");
    std::string named = ok("set a [List new]");
    std::string inner = ok("set b [Dictionary new]");
    std::string unnamed = ok("List new");
    // The quotes let Tcl put a's name inside longer text, while the braces in the second append
    // store the two characters $a, which name no object. The third element becomes x@y@ followed
    // by b's own name, so it holds several "@" before its one "&".
    ok("$l append \"see $a and\"; $l append {$a}; $a append \"x@y@$b\"");
    GCMarks marked;
    // Marking starts from the object and not from its name, so the list itself would be marked
    // just if something it reaches named it. Nothing here does, hence the last check.
    TclObject::find(list.c_str(), true)->markReferences(marked);
    EXPECT_TRUE(marked.contains(TclObject::find(named.c_str(), true)));
    // Marking goes on through what the marked objects name, and a name is
    // read from the last "@" before its "&".
    EXPECT_TRUE(marked.contains(TclObject::find(inner.c_str(), true)));
    // This object's command exists, but no element holds its name; being alive is not enough to be
    // marked.
    EXPECT_FALSE(marked.contains(TclObject::find(unnamed.c_str(), true)));
    EXPECT_FALSE(marked.contains(TclObject::find(list.c_str(), true)));
}

TEST_F(ObjectModelTest, MarkingStopsAtObjectsAlreadyMarked) {
    std::string a = ok("set a [List new]");
    std::string b = ok("set b [List new]");
    // The two lists name one another, so following names without a check for earlier marks would
    // not end.
    ok("$a append $b; $b append $a");
    GCMarks marked;
    // The walk starts from text this time, a's bare name. It marks a, then b from a's element,
    // then meets a again and goes no further, which leaves two marks.
    markNamesIn(marked, a.c_str());
    EXPECT_EQ(marked.count(), 2u);
}

} // namespace
