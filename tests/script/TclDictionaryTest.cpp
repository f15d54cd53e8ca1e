// The script class "Dictionary": its methods, their errors, attributes of
// derived script classes in the same table, and the marking of the objects
// its keys and values name.
#include "ObjectModelFixture.h"

#include "script/GarbageCollector.h"
#include "script/TclDictionary.h"
#include "script/TclObject.h"

namespace {

// Checks the script class through a table of script cases and one test of the garbage collector's
// marking. Most rows build a dictionary with two entries in the variable d and then compare a
// script's result or error number. The marking test works on the C++ objects instead: it finds
// them by their script names and looks at the marks that the dictionary sets.
class DictionaryCases : public ScriptCaseTest {};
TEST_P(DictionaryCases, Behaves) {
    runCase();
}

const char* const empty = "set d [Dictionary new]";
const char* const two = "set d [Dictionary new]; $d set k1 v1; $d set k2 {v 2}";

// A row is setup, script, expected result and error number. The order of entries is the table's
// own, so rows that expect several names sort them. unsetValue takes out a single match: with v1
// under both k1 and k3, three entries become two. Adding entries inside foreach is checked by a
// lower bound, at least 4 from 2, while emptying the dictionary there must end the walk without an
// error.
const ScriptCase dictionaryCases[] = {
    {two, "list [$d set k1] [$d set k2]", "v1 {v 2}", 0},
    {two, "$d set k1 again; list [$d set k1] [$d size]", "again 2", 0},
    {two, "list [$d set absent] [$d exists absent] [$d size]", "{} 0 2", 0},
    {two, "list [$d exists k1] [$d exists k3]", "1 0", 0},
    {two, "$d unset k1; $d unset nothing; list [$d names] [$d size]", "k2 1", 0},
    {two, "$d set k3 v1; $d unsetValue v1; $d size", "2", 0},
    {two, "$d unsetValue {v 2}; $d names", "k1", 0},
    {two, "$d unsetValue nothing; $d size", "2", 0},
    {two, "lsort [$d names]", "k1 k2", 0},
    {two, "lsort [$d values]", "{v 2} v1", 0},
    // The three walks see the entries in one order, the table's.
    {two,
     "set pairs {}; foreach k [$d names] v [$d values] {lappend pairs $k $v}; "
     "expr {$pairs eq [$d contents]}",
     "1", 0},
    {two, "set pairs {}; $d foreach k v {lappend pairs $k $v}; expr {$pairs eq [$d contents]}", "1",
     0},
    {two, "$d contents {a 1 b 2 a 3}; list [$d size] [$d set a] [$d set b] [$d exists k1]",
     "2 3 2 0", 0},
    {two, "$d contents {a 1 b}", "", 210075},
    {two, "catch {$d contents {a 1 b}}; lsort [$d names]", "k1 k2", 0},
    {two, "$d contents \"\\{unbalanced\"", "", 210048},
    {two, "set bad \"\\{unbalanced\"; catch {$d contents $bad}; lsort [$d names]", "k1 k2", 0},
    {two, "$d contents {}; $d size", "0", 0},
    {empty, "list [$d names] [$d values] [$d contents] [$d size]", "{} {} {} 0", 0},
    // foreach
    {two, "set n 0; $d foreach k v {incr n; break}; set n", "1", 0},
    {two, "set n 0; $d foreach k v {incr n; continue; incr n 10}; set n", "2", 0},
    {two, "proc p d {$d foreach k v {return $v}; return none}; string match v* [p $d]", "1", 0},
    {two, "$d foreach k v {error inside}", "", 210048},
    {two, "set arr(1) x; $d foreach arr v {}", "", 210048},
    {two, "set arr(1) x; $d foreach k arr {}", "", 210048},
    {two, "$d foreach k v {$d set new$k x}; expr {[$d size] >= 4}", "1", 0},
    {two, "$d foreach k v {$d contents {}}; $d size", "0", 0},
    // Attributes of a derived script class share the table.
    {"Class DD : Dictionary {attribute color}; set d [DD new]; $d color red",
     "list [$d names] [$d set DD::color] [$d contents]", "DD::color red {DD::color red}", 0},
    // word counts
    {two, "$d set", "", 210004},
    {two, "$d set a b c", "", 210004},
    {two, "$d unset", "", 210004},
    {two, "$d unsetValue", "", 210004},
    {two, "$d names x", "", 210004},
    {two, "$d values x", "", 210004},
    {two, "$d foreach k v", "", 210004},
    {two, "$d exists", "", 210004},
    {two, "$d size x", "", 210004},
    {two, "$d contents a b", "", 210004},
    {"", "Dictionary new x", "", 210049},
    {two, "$d delete", "", 210012},
};
INSTANTIATE_TEST_SUITE_P(Dictionary, DictionaryCases, ::testing::ValuesIn(dictionaryCases));

TEST_F(ObjectModelTest, DictionariesMarkTheObjectsTheirKeysAndValuesName) {
    std::string dictionary = ok("set d [Dictionary new]");
    std::string byKey = ok("set k [List new]");
    std::string byValue = ok("set v [List new]");
    std::string unnamed = ok("List new");
    // The escaped quotes let Tcl substitute the variable and keep the braces as text, so the value
    // is the object's name inside braces. Marking therefore has to find a name within a longer
    // text, not just a value that is a name as a whole.
    ok("$d set $k plain; $d set other \"{$v}\"");
    GCMarks marked;
    TclObject::find(dictionary.c_str(), true)->markReferences(marked);
    EXPECT_TRUE(marked.contains(TclObject::find(byKey.c_str(), true)));
    EXPECT_TRUE(marked.contains(TclObject::find(byValue.c_str(), true)));
    // This list exists but appears nowhere in the dictionary, so a marking that took in every live
    // object would fail here.
    EXPECT_FALSE(marked.contains(TclObject::find(unnamed.c_str(), true)));
}

} // namespace
