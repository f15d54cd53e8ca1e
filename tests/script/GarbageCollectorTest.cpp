// The garbage collector: what keeps a collectable object alive (each root on
// its own), when collections run, "GCControl", the start and end scripts,
// background errors, and destructions that create objects, collect, or take
// other listed objects along.
//
// Scripts run compiled, as a script file is. Two helpers keep a case honest:
// "copy" makes a new value with the same text, so that an object is kept by
// the root under test and not by its own name value travelling along, and a
// name kept reversed ("string reverse") names nothing.
#include "ObjectModelFixture.h"

#include "foundation/ExceptionHandler.h"
#include "script/GarbageCollector.h"
#include "script/TclClass.h"
#include "script/TclGCObject.h"
#include "script/TgTclGlobs.h"

#include <string>

namespace {

// Both helpers rest on an object's name being the name of its command. "alive" counts the commands
// that match the name, so it answers 1 while the object exists and 0 once it is destroyed. "info
// commands" takes a glob pattern, so a name passed to it must hold no "*", "?" or bracket meant
// literally.
const char* const helpers = R"(
    proc copy {text} {string reverse [string reverse $text]}
    proc alive {name} {llength [info commands $name]}
)";

class GarbageCollectorTest : public ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        // The collector is process-wide: start every test with the default
        // interval and no creations counted.
        GarbageCollector::instance.setCollectInterval(-1);
        // An interval of -1 lies below every possible count, so the call above collects at once
        // and sets the count back, as ALowerIntervalCollectsAtOnceUnlessHeld shows with 2
        // creations against an interval of 1. Only then is 1024 set, so a test can rely on exactly
        // 1024 creations passing without a collection.
        GarbageCollector::instance.setCollectInterval(1024);
        ASSERT_EQ(run(helpers), TCL_OK) << result();
    }

    // The collector outlives the test, so a hold, a script or an interval left behind would change
    // the tests that follow. The hold is only checked, not released: a test that calls hold() has
    // to call release() itself. The scripts are cleared while the interpreter is still there,
    // before the base class tears down.
    void TearDown() override {
        EXPECT_FALSE(GarbageCollector::instance.isHeld());
        run("GCControl startScript {}; GCControl endScript {}; GCControl collectInterval 1024");
        ObjectModelTest::TearDown();
    }

    // Evaluates script compiled, at global level, and answers the Tcl code.
    int run(const std::string& script) {
        // A new value starts with reference count 0, so a reference is held across the evaluation
        // and its release frees the value. Tcl_EvalObjEx without TCL_EVAL_DIRECT compiles the
        // script to bytecode, where the words of a running command lie on the execution stack; the
        // tests named "Uncompiled" cover the other way.
        Tcl_Obj* text = Tcl_NewStringObj(script.c_str(), -1);
        Tcl_IncrRefCount(text);
        int code = Tcl_EvalObjEx(interp, text, TCL_EVAL_GLOBAL);
        Tcl_DecrRefCount(text);
        return code;
    }

    // A script that fails is recorded without ending the test, and the error message is answered
    // as the result, so a comparison in the caller shows it as well.
    std::string runOk(const std::string& script) {
        EXPECT_EQ(run(script), TCL_OK) << script << "\n -> " << result();
        return result();
    }

    // The number runs on through the whole process, so a test takes it before and after and
    // compares the difference, not the number itself.
    int collections() const { return GarbageCollector::instance.nrOfCollections(); }
};

// The result is compared as text, so it has to be written the way Tcl formats a list. Many scripts
// end in the number collected followed by "alive": "0 1 2" says that the first collection took
// nothing, that the object was alive, and that once its holder was named nowhere the next
// collection took both.
struct CollectorCase {
    const char* what;
    const char* script;
    const char* result;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its sentence
// instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CollectorCase& c) {
    return out << c.what;
}

// Each case is a test of its own with its own SetUp and TearDown, so a script may leave variables,
// classes and intervals behind.
class CollectorCases : public GarbageCollectorTest,
                       public ::testing::WithParamInterface<CollectorCase> {};

TEST_P(CollectorCases, KeepExactlyWhatIsNamed) {
    EXPECT_EQ(runOk(GetParam().script), GetParam().result);
}

// Some figures need counting. The long chain is the head and 5000 further lists, hence 5001. With
// interval 0, three creations make three collections, and the last takes only the second object:
// the first went one collection earlier and the third is exempt in its own creation. In the Noisy
// case the first explicit collection destroys what is left of the 20, whose destructors create new
// objects, and the second removes those. Names are wrapped as "<...>" where the text must differ
// from the object's own name value, so "string range 1 end-1" recovers them.
const CollectorCase collectorCases[] = {
    // Variables.
    {"a global variable's value keeps its object",
     "set v <[GCObject new]>; GCControl collect; "
     "list [GCControl lastNrOfCollected] [alive [string range $v 1 end-1]]",
     "0 1"},
    {"an object named nowhere goes",
     "GCObject new; GCObject new; list [GCControl collect] [GCControl lastNrOfCollected]", "{} 2"},
    {"a global array's element name keeps its object",
     "set a([copy [GCObject new]]) x; GCControl collect; "
     "list [GCControl lastNrOfCollected] [alive [array names a]]",
     "0 1"},
    {"an unset array element keeps nothing",
     "set a([copy [GCObject new]]) x; array unset a *; GCControl collect; "
     "GCControl lastNrOfCollected",
     "1"},
    {"a procedure's local keeps its object while the procedure runs",
     "proc p {} {set v [copy [GCObject new]]; GCControl collect; "
     "list [GCControl lastNrOfCollected] [alive $v]}; "
     "list [p] [GCControl collect] [GCControl lastNrOfCollected]",
     "{0 1} {} 1"},
    {"a local array of an outer frame keeps its object",
     "proc inner {} {GCControl collect; GCControl lastNrOfCollected}; "
     "proc outer {} {set a(k) <[GCObject new]>; inner}; outer",
     "0"},
    {"an upvar link keeps nothing itself: the linked variable does",
     "proc user {} {upvar 1 v link; GCControl collect; set r [alive $link]; unset link; "
     "GCControl collect; lappend r [GCControl lastNrOfCollected]}; "
     "proc holder {} {set v [copy [GCObject new]]; user}; holder",
     "1 1"},
    {"a namespace variable keeps its object",
     "namespace eval ns {variable v [copy [GCObject new]]}; GCControl collect; "
     "list [GCControl lastNrOfCollected] [alive $ns::v]",
     "0 1"},
    {"a class's namespace variable set in a method keeps its object",
     "Class Cls : {Object} {method m}; "
     "method Cls::m {this} {set ::Cls::v [copy [GCObject new]]; variable ::Cls::w <[GCObject "
     "new]>}; "
     "Cls new c; c m; GCControl collect; "
     "list [GCControl lastNrOfCollected] [alive $::Cls::v] [alive [string range $::Cls::w 1 "
     "end-1]]",
     "0 1 1"},

    // Contents of objects.
    {"an attribute keeps its object exactly as long as the holder lives",
     "Class Holder : {GCObject} {attribute ref}; set h [Holder new]; $h ref [GCObject new]; "
     "GCControl collect; set r [list [GCControl lastNrOfCollected] [alive [$h ref]]]; "
     "unset h; GCControl collect; lappend r [GCControl lastNrOfCollected]",
     "0 1 2"},
    {"a non-collectable object's attribute keeps its object",
     "Class Keeper : {Object} {attribute ref}; Keeper new k; k ref [copy [GCObject new]]; "
     "GCControl collect; list [GCControl lastNrOfCollected] [alive [k ref]]",
     "0 1"},
    {"two objects that name only each other both go",
     "set a [List new]; set b [List new]; $a append $b; $b append $a; GCControl collect; "
     "set r [GCControl lastNrOfCollected]; unset a b; GCControl collect; "
     "lappend r [GCControl lastNrOfCollected]",
     "0 2"},
    {"a list element keeps its object",
     "set l [List new]; $l append [GCObject new]; GCControl collect; "
     "set r [list [GCControl lastNrOfCollected] [alive [$l index 0]]]; "
     "unset l; GCControl collect; lappend r [GCControl lastNrOfCollected]",
     "0 1 2"},
    {"a dictionary's keys and values keep their objects",
     "set d [Dictionary new]; $d set [GCObject new] [GCObject new]; GCControl collect; "
     "set r [GCControl lastNrOfCollected]; unset d; GCControl collect; "
     "lappend r [GCControl lastNrOfCollected]",
     "0 3"},
    {"a long chain of objects naming the next is kept whole",
     "set head [set l [List new]]; "
     "for {set i 0} {$i < 5000} {incr i} {set next [List new]; $l append $next; set l $next}; "
     "unset l next; GCControl collect; set r [GCControl lastNrOfCollected]; "
     "unset head; GCControl collect; lappend r [GCControl lastNrOfCollected]",
     "0 5001"},
    {"a name is read from the last \"@\" before its \"&\"",
     "set l [List new]; $l append \"x@y@[string range [GCObject new] 1 end]\"; GCControl collect; "
     "list [GCControl lastNrOfCollected] [alive [string range [$l index 0] 3 end]]",
     "0 1"},
    {"a name beyond ASCII in a list element is found",
     "Class Grün : {GCObject} {}; set l [List new]; $l append <[Grün new]>; GCControl collect; "
     "set r [GCControl lastNrOfCollected]; unset l; GCControl collect; "
     "lappend r [GCControl lastNrOfCollected]",
     "0 2"},
    {"names inside longer texts and lists all count",
     "set l [List new]; $l append \"see [GCObject new] and [GCObject new]\"; GCControl collect; "
     "GCControl lastNrOfCollected",
     "0"},

    // Words of commands in progress.
    {"a name in the text of the command being evaluated survives a collection in it",
     "set r [string reverse [GCObject new]]; "
     "set n [eval [format {lindex [list %1$s [GCControl collect] [alive %1$s]] 2} "
     "[string reverse $r]]]; "
     "GCControl collect; list $n [alive [string reverse $r]]",
     "1 0"},
    {"a name in a later command of the same body is not yet a root",
     "set r [string reverse [GCObject new]]; "
     "proc p {} [format {GCControl collect; set n [GCControl lastNrOfCollected]; "
     "list $n [alive %s]} [string reverse $r]]; p",
     "1 0"},
    {"the first bracketed command's result survives a collection by a later one",
     "set r [string reverse [lindex [list [GCObject new] [GCControl collect]] 0]]; "
     "set n [alive [string reverse $r]]; GCControl collect; list $n [alive [string reverse $r]]",
     "1 0"},
    {"a word built around the first bracketed command's result survives as well",
     "set r [lindex [list <[GCObject new]> [GCControl collect]] 0]; "
     "set n [alive [string range $r 1 end-1]]; unset r; GCControl collect; "
     "list $n [GCControl lastNrOfCollected]",
     "1 1"},
    {"an expression operand survives a collection in a later operand",
     "set r [expr {\"<[GCObject new]>\" ne [GCControl collect] ? "
     "[GCControl lastNrOfCollected] : -1}]",
     "0"},
    {"an array index being built survives",
     "set a(<[GCObject new]>) [GCControl collect]; GCControl lastNrOfCollected", "0"},
    {"the object whose method runs survives, named only by the command's word",
     "set l [List new]; $l append x; set r [string reverse $l]; unset l; "
     "[copy [string reverse $r]] foreach e {GCControl collect; set ::n [GCControl "
     "lastNrOfCollected]}; "
     "GCControl collect; list $::n [GCControl lastNrOfCollected]",
     "0 1"},
    {"the words a procedure was called with survive",
     "proc p {a} {set a {}; GCControl collect; GCControl lastNrOfCollected}; "
     "set r [string reverse [GCObject new]]; p x[string reverse $r]y",
     "0"},
    {"a word read while a variable trace collects survives when it is the name itself",
     "set ::tv 1; trace add variable ::tv read {apply {args {GCControl collect}}}; "
     "proc p {} {lindex [list [GCObject new] $::tv [GCControl lastNrOfCollected]] 2}; p",
     "0"},
    {"a name value kept in a scheduled script keeps its object until the script goes",
     "set id [after 100000 [list [GCObject new] objType]]; GCControl collect; "
     "set r [GCControl lastNrOfCollected]; after cancel $id; GCControl collect; "
     "lappend r [GCControl lastNrOfCollected]",
     "0 1"},
    {"a new object is never collected by the collection in its own creation",
     "GCControl collectInterval 0; set o [GCObject new]; alive $o", "1"},
    {"with interval 0 a creation collects while the line's first object is kept",
     "GCControl collectInterval 0; set r [lindex [list <[GCObject new]> [GCObject new]] 0]; "
     "alive [string range $r 1 end-1]",
     "1"},

    // Coroutines.
    {"a suspended coroutine's locals keep their objects",
     "coroutine c apply {{} {set o [copy [GCObject new]]; yield; alive $o}}; GCControl collect; "
     "list [GCControl lastNrOfCollected] [c]",
     "0 1"},
    {"a suspended coroutine's pending words keep their objects",
     "coroutine c apply {{} {list <[GCObject new]> [yield]}}; GCControl collect; "
     "set n [GCControl lastNrOfCollected]; list $n [alive [string range [lindex [c] 0] 1 end-1]]",
     "0 1"},
    {"inside a coroutine the frames of its caller are still roots",
     "coroutine c apply {{} {while 1 {GCControl collect; yield [GCControl lastNrOfCollected]}}}; "
     "proc p {} {set mine [copy [GCObject new]]; list [c] [alive $mine]}; p",
     "0 1"},

    // Collections and GCControl.
    {"an interval of 0 makes every creation collect",
     "GCControl collectInterval 0; set before [GCControl nrOfCollections]; "
     "GCObject new; GCObject new; GCObject new; "
     "list [expr {[GCControl nrOfCollections] - $before}] [GCControl lastNrOfCollected]",
     "3 1"},
    {"figures add up over collections",
     "GCObject new; GCObject new; GCControl collect; set t [GCControl totalNrOfCollected]; "
     "set c [GCControl nrOfCollections]; GCObject new; GCControl collect; "
     "list [expr {[GCControl totalNrOfCollected] - $t}] [expr {[GCControl nrOfCollections] - $c}] "
     "[expr {[GCControl lastCollectTime] >= 0 && [GCControl totalCollectTime] >= 0}] "
     "[expr {[GCControl lastDestructTime] >= 0 && [GCControl totalDestructTime] >= 0}]",
     "1 1 1 1"},
    {"the interval is read and set", "GCControl collectInterval 12; GCControl collectInterval",
     "12"},
    {"the start and end scripts are read and set",
     "GCControl startScript {set a 1}; GCControl endScript {set b 2}; "
     "list [GCControl startScript] [GCControl endScript]",
     "{set a 1} {set b 2}"},
    {"the start script runs before marking, the end script after destruction, both at global "
     "level",
     "GCControl startScript {lappend ::log start[info level]}; "
     "GCControl endScript {lappend ::log end[GCControl lastNrOfCollected]}; "
     "GCObject new; proc p {} {GCControl collect}; list [p] $::log",
     "{} {start0 end1}"},
    {"an object made by the start script and named nowhere goes in the same collection",
     "GCControl startScript {GCObject new}; GCControl collect; GCControl lastNrOfCollected", "1"},
    {"a failing start script is a background error and the collection goes on",
     "proc tgtkerror {m} {lappend ::errs $m}; GCControl startScript {error boom}; "
     "GCObject new; GCControl collect; list $::errs [GCControl lastNrOfCollected]",
     "boom 1"},
    {"a failing end script is a background error",
     "proc tgtkerror {m} {lappend ::errs $m}; GCControl endScript {error late}; "
     "GCControl collect; set ::errs",
     "late"},
    {"a failing destructor is a background error and the sweep goes on",
     "proc tgtkerror {m} {lappend ::errs $m}; Class Bad : {GCObject} {method destructor}; "
     "method Bad::destructor {this} {error bad}; Bad new; Bad new; GCControl collect; "
     "list [llength $::errs] [string match *210048* [lindex $::errs 0]] "
     "[GCControl lastNrOfCollected] [llength [info commands @Bad*]]",
     "2 1 2 0"},

    // Destructors that create and collect.
    {"a destructor that creates more objects than the interval destroys nothing twice",
     "GCControl collectInterval 3; set ::destroyed 0; "
     "Class Noisy : {GCObject} {method destructor}; "
     "method Noisy::destructor {this} {incr ::destroyed; "
     "for {set i 0} {$i < 10} {incr i} {GCObject new}}; "
     "for {set i 0} {$i < 20} {incr i} {Noisy new}; "
     "GCControl collectInterval 1024; GCControl collect; GCControl collect; "
     "list $::destroyed [llength [info commands @Noisy*]] [llength [info commands @GCObject*]]",
     "20 0 0"},
    {"a destructor that calls GCControl collect starts no collection inside the sweep",
     "set ::destroyed 0; Class Collecting : {GCObject} {method destructor}; "
     "method Collecting::destructor {this} {incr ::destroyed; GCControl collect}; "
     "for {set i 0} {$i < 5} {incr i} {Collecting new}; set before [GCControl nrOfCollections]; "
     "GCControl collect; "
     "list $::destroyed [GCControl lastNrOfCollected] "
     "[expr {[GCControl nrOfCollections] - $before}]",
     "5 5 1"},
};
// The cases are numbered by their position in the array, so a case inserted in the middle
// renumbers those after it; a test filter that names a number then selects another case.
INSTANTIATE_TEST_SUITE_P(Collector, CollectorCases, ::testing::ValuesIn(collectorCases));

// These cases do not run the SetUp of GarbageCollectorTest. The interval of 1024 and the empty
// start script they expect are the values its TearDown puts back into the process-wide collector.
class ControlCases : public ScriptCaseTest {};
TEST_P(ControlCases, Answer) {
    runCase();
}

// A row gives a setup script, the command, its expected result and the expected error number: 0
// for success, 210062 for a missing, unknown or surplus word, -1 for an error that Tcl raises
// itself. The figures can only be read, so a value given to one of them is a surplus word.
const ScriptCase controlCases[] = {
    {"", "GCControl", "", 210062},
    {"", "GCControl bogus", "", 210062},
    {"", "GCControl collect now", "", 210062},
    {"", "GCControl collectInterval 1 2", "", 210062},
    {"", "GCControl nrOfCollections 5", "", 210062},
    {"", "GCControl lastNrOfCollected 0", "", 210062},
    {"", "GCControl totalCollectTime 0", "", 210062},
    // A word that is no integer is Tcl's own error, and changes nothing.
    {"", "GCControl collectInterval many", "", -1},
    {"catch {GCControl collectInterval many}", "GCControl collectInterval", "1024", 0},
    {"", "GCControl startScript", "", 0},
};
INSTANTIATE_TEST_SUITE_P(GCControl, ControlCases, ::testing::ValuesIn(controlCases));

TEST_F(GarbageCollectorTest, UncompiledTheFirstBracketedCommandsResultSurvivesALaterOne) {
    // Tcl_EvalEx substitutes the words itself: the first word is kept as the
    // object's own name value while the second is substituted.
    ASSERT_EQ(eval("set r [lindex [list [GCObject new] [GCControl collect] "
                   "[GCControl lastNrOfCollected]] 2]"),
              TCL_OK)
        << result();
    // Element 2 is the figure read after the second word has collected. At that moment no variable
    // names the object, so 0 shows that the first word alone kept it.
    EXPECT_EQ(result(), "0");
}

TEST_F(GarbageCollectorTest, UncompiledAnObjectWhoseMethodRunsIsNotDestroyedUnderIt) {
    // Here the only word that names the list is a copy that no walk reads;
    // the running method alone keeps the list.
    ASSERT_EQ(
        eval("set l [List new]; $l append x; set r [copy $l]; unset l; "
             "$r foreach e {unset r; GCControl collect; set n [GCControl lastNrOfCollected]}; "
             "GCControl collect; list $n [GCControl lastNrOfCollected]"),
        TCL_OK)
        << result();
    // The body empties "r" before it collects, so the first figure, 0, is due to the running
    // method alone. Once the method has returned nothing names the list any more, and the second
    // collection takes it: 1.
    EXPECT_EQ(result(), "0 1");
}

TEST_F(GarbageCollectorTest, UncompiledTheWordsAProcedureWasCalledWithSurvive) {
    // The caller's words are its own; the procedure's frame still has them.
    ASSERT_EQ(eval("proc p {a} {set a {}; GCControl collect; GCControl lastNrOfCollected}; "
                   "set r [string reverse [GCObject new]]; p x[string reverse $r]y"),
              TCL_OK)
        << result();
    // The procedure empties its parameter before it collects, and "r" holds the name only
    // reversed. What remains is the word "x...y" of the call, so 0 shows that the frame's words
    // are searched, and that a name inside a longer word counts.
    EXPECT_EQ(result(), "0");
}

TEST_F(GarbageCollectorTest, UncompiledAListRunAsACommandKeepsItsWords) {
    // The name stands only in a comment of the body word of a list run as a
    // command.
    ASSERT_EQ(eval(R"(set l [List new]; $l append x; set r [string reverse [GCObject new]]
                      eval [list $l foreach e "GCControl collect
                          set n \[GCControl lastNrOfCollected\] ;# [string reverse $r]"]
                      set n)"),
              TCL_OK)
        << result();
    // The escaped brackets put off reading the figure until the body runs, while the unescaped
    // "string reverse" writes the name into the body at once. The body never uses the name as a
    // word, so 0 shows that the whole text of the list's elements is searched.
    EXPECT_EQ(result(), "0");
}

TEST_F(GarbageCollectorTest, TheFirstAutomaticCollectionRunsDuringThe1025thCreation) {
    int before = collections();
    runOk("for {set i 0} {$i < 1024} {incr i} {GCObject new}");
    EXPECT_EQ(collections(), before);
    // A collection is due when the count exceeds the interval, not when it reaches it: 1024
    // creations are still within 1024, and this one makes 1025. The object being created is
    // exempt, so the collection takes the 1024 before it.
    runOk("GCObject new");
    EXPECT_EQ(collections(), before + 1);
    EXPECT_EQ(GarbageCollector::instance.lastNrOfCollected(), 1024);
}

TEST_F(GarbageCollectorTest, TheGarbageIsDestroyedInCommandTableOrder) {
    // Enough objects that the command table's order is not their creation
    // order; the listing is kept reversed, so that it names nothing.
    runOk("Class Rec : {GCObject} {method destructor}; "
          "method Rec::destructor {this} {lappend ::gone $this}; "
          "for {set i 0} {$i < 200} {incr i} {Rec new}; "
          "set ::listed [lmap c [info commands @Rec*] {string reverse $c}]; unset c");
    // Nothing may name a Rec object here. "lmap" leaves the last name in its variable, which the
    // script therefore unsets, and that last command also leaves an empty result, which matters
    // because the result is a root too.
    GarbageCollector::instance.collect();
    EXPECT_EQ(GarbageCollector::instance.lastNrOfCollected(), 200);
    EXPECT_EQ(runOk("expr {[lmap c $::listed {string reverse $c}] eq $::gone}"), "1");
    // A dictionary sort compares digits inside the names as numbers. If the destruction order
    // equalled the sorted one, the check above could not tell the command table's order from a
    // plain sorted order, and the test would prove little.
    EXPECT_NE(runOk("expr {[lsort -dictionary $::gone] eq $::gone}"), "1");
}

TEST_F(GarbageCollectorTest, HeldItCollectsNothingAndTheFirstCreationAfterTheReleaseCollects) {
    int before = collections();
    // The hold stops the automatic collection, due after 1024 creations, as well as the explicit
    // command, which still answers without an error. The creations go on being counted, so after
    // the release a single further one is enough.
    GarbageCollector::instance.hold();
    runOk("for {set i 0} {$i < 2000} {incr i} {GCObject new}; GCControl collect");
    EXPECT_EQ(collections(), before);
    GarbageCollector::instance.release();
    runOk("GCObject new");
    EXPECT_EQ(collections(), before + 1);
    // The 2000 objects made under the hold go together; the one whose creation started the
    // collection stays.
    EXPECT_EQ(GarbageCollector::instance.lastNrOfCollected(), 2000);
}

TEST_F(GarbageCollectorTest, ALowerIntervalCollectsAtOnceUnlessHeld) {
    runOk("GCObject new; GCObject new");
    int before = collections();
    GarbageCollector::instance.hold();
    GarbageCollector::instance.setCollectInterval(1);
    EXPECT_EQ(collections(), before);
    GarbageCollector::instance.release();
    // The same interval is set a second time because the call under the hold collected nothing.
    // Two creations are counted against an interval of 1, so this call collects and the count
    // returns to 0.
    GarbageCollector::instance.setCollectInterval(1);
    EXPECT_EQ(collections(), before + 1);
    EXPECT_EQ(GarbageCollector::instance.creationCount(), 0);
    GarbageCollector::instance.setCollectInterval(1024);
}

TEST_F(GarbageCollectorTest, TheResultIsRootAndStaysWhatItWas) {
    // The name is held in a C++ string, which the collector does not search, so the test can
    // remember it without keeping the object alive.
    std::string name = runOk("GCObject new");
    // The result as a new text (not the object's own name value).
    Tcl_SetObjResult(interp, Tcl_NewStringObj(("[" + name + "]").c_str(), -1));
    // The collector is called directly, since a script would replace the very result that is under
    // test.
    GarbageCollector::instance.collect();
    EXPECT_EQ(result(), "[" + name + "]");
    EXPECT_EQ(GarbageCollector::instance.lastNrOfCollected(), 0);
    // With the result emptied the object is named nowhere, and the next collection takes it. This
    // shows that the result was what kept it before.
    Tcl_ResetResult(interp);
    GarbageCollector::instance.collect();
    EXPECT_EQ(GarbageCollector::instance.lastNrOfCollected(), 1);
}

TEST_F(GarbageCollectorTest, AnErrorInProgressSurvivesACollection) {
    runOk("proc tgtkerror {m} {}; GCControl startScript {error other}; "
          "Class Bad : {GCObject} {method destructor}; method Bad::destructor {this} {error bad}; "
          "Bad new");
    // The error leaves a message and an error code in the interpreter. The collection then runs a
    // start script and a destructor that both fail, and either failure would overwrite them if the
    // collector did not put the earlier state back.
    ASSERT_EQ(run("error pending {the information} {the code}"), TCL_ERROR);
    GarbageCollector::instance.collect();
    EXPECT_EQ(result(), "pending");
    // The options come as a new dictionary that the caller has to hold. The value found in it is
    // only borrowed, so the code is compared before the dictionary is released; it stays null when
    // the key is absent.
    Tcl_Obj* options = Tcl_GetReturnOptions(interp, TCL_ERROR);
    Tcl_IncrRefCount(options);
    Tcl_Obj* key = Tcl_NewStringObj("-errorcode", -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj* code = nullptr;
    Tcl_DictObjGet(nullptr, options, key, &code);
    ASSERT_NE(code, nullptr);
    EXPECT_STREQ(Tcl_GetString(code), "the code");
    Tcl_DecrRefCount(key);
    Tcl_DecrRefCount(options);
}

TEST_F(GarbageCollectorTest, MessagesCollectedBeforeACollectionStayWithTheirOperation) {
    runOk("proc tgtkerror {m} {lappend ::errs $m}; "
          "Class Bad : {GCObject} {method destructor}; method Bad::destructor {this} {error bad}; "
          "Bad new; set ::errs {}");
    // The script above ends by emptying "errs", which also replaces the result: the name answered
    // by "Bad new" would otherwise remain there and keep the object, and no destructor would run.
    ExceptionHandler& handler = currentExceptionHandler();
    handler.add(WARNING, 210001);
    int mark = handler.setMark();
    GarbageCollector::instance.collect();
    // The destructor's failure was reported on its own; the warning and
    // the mark are as they were.
    EXPECT_EQ(runOk("llength $::errs"), "1");
    // The count is asserted, not just expected, because the next line reads the first message and
    // needs it to exist.
    ASSERT_EQ(handler.count(), 1);
    EXPECT_EQ(handler[0]->number(), 210001);
    EXPECT_EQ(handler.mark(), mark);
    handler.clear();
}

// Collectable objects of a given name, as the broker's wrappers are: a new
// one takes the name, and the command, from an older one.
TclObject* namedFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // The words are the class, "new" and the name, as in "Named new @n&", so only a call of three
    // words makes an object; any other number answers null.
    return objc == 3 ? new TclGCObject(cls, Tcl_GetString(objv[2])) : nullptr;
}

TEST_F(GarbageCollectorTest, AKeptNameValueKeepsWhatItsTextNamesNow) {
    static const char* const supers[] = {"GCObject", nullptr};
    static const TclMethodEntry noMethods[] = {{nullptr, nullptr}};
    new TclClass("Named", namedFactory, supers, noMethods);
    // $keep holds the first object's own name value, which Tcl resolved to
    // that object's command; the name now belongs to another object, in the
    // same table or in the current namespace.
    const struct {
        // In both cases the name value in "keep" may still carry the command Tcl once resolved it
        // to. The collector has to look the text up afresh: in "replaced" it then finds the newer
        // object under the same name, in "shadowed" the one in the namespace where the collection
        // runs. "0 1" says that nothing was collected and the newer object is alive.
        const char* what;
        const char* script;
    } cases[] = {
        {"replaced", "set keep [Named new @n&]; Named new @n&; set z 0; "
                     "GCControl collect; list [GCControl lastNrOfCollected] [alive ::@n&]"},
        {"shadowed", "set keep [Named new @n&]; namespace eval ns {}; Named new ::ns::@n&; "
                     "namespace eval ns {set z 0; GCControl collect}; "
                     "list [GCControl lastNrOfCollected] [alive ::ns::@n&]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runOk(c.script), "0 1") << c.what;
        // The next case uses the same names, so they are removed first. Each removal is caught by
        // itself, because "replaced" makes no namespace.
        runOk("catch {rename ::@n& {}}; catch {namespace delete ns}; unset keep");
    }
}

// A native collectable object that owns another one and destroys it in its
// own destructor; the owned one tells its owner when it goes first. Both are
// garbage at once, and whichever the sweep reaches first, each is destroyed
// exactly once.
int destructions = 0;
// Counts the owned objects destroyed by their owner. Without it a run in which every owned object
// went first would pass unnoticed, with the owner's branch never taken.
int takenAlong = 0;

class Owner;

class Owned : public TclGCObject {
public:
    explicit Owned(TclClass* cls) : TclGCObject(cls) {}
    // Defined after Owner, because it writes to a member of Owner and needs the complete type.
    ~Owned() override;
    Owner* owner = nullptr;
};

// The two objects point at each other, and whichever goes first cuts the other's pointer. The link
// exists only in C++ and in no text, so the collector does not see the owner as keeping the owned
// object and lists both as garbage.
class Owner : public TclGCObject {
public:
    Owner(TclClass* cls, Owned* owned) : TclGCObject(cls), owned(owned) { owned->owner = this; }
    ~Owner() override {
        runDestructor(this);
        // The pointer is null when the owned object went first. Otherwise its way back is cut
        // before it is destroyed, so that its destructor leaves this half-destroyed owner alone.
        if (owned != nullptr) {
            owned->owner = nullptr;
            ++takenAlong;
            TclObject::destroy(owned);
        }
        ++destructions;
    }
    Owned* owned;
};

Owned::~Owned() {
    runDestructor(this);
    // The owner is still alive here and must forget this object, or its own destructor would
    // destroy it a second time.
    if (owner != nullptr) {
        owner->owned = nullptr;
    }
    ++destructions;
}

TclObject* ownerFactory(TclClass* cls, int, Tcl_Obj* const[]) {
    // The owned object has to exist before its owner, whose constructor links the two. It belongs
    // to the class "GCObject", so each "Owner new" makes two collectable objects with commands of
    // their own.
    auto* owned = new Owned(TclClass::find("GCObject", true));
    return new Owner(cls, owned);
}

TEST_F(GarbageCollectorTest, AnObjectThatAnEarlierDestructionTookAlongIsNotDestroyedAgain) {
    static const char* const supers[] = {"GCObject", nullptr};
    static const TclMethodEntry noMethods[] = {{nullptr, nullptr}};
    new TclClass("Owner", ownerFactory, supers, noMethods);
    // The counters are global, so they start from 0 here even when the test is repeated in one
    // process.
    destructions = 0;
    takenAlong = 0;
    // Enough pairs that the command table lists owners before and after
    // what they own.
    runOk("for {set i 0} {$i < 100} {incr i} {Owner new}; GCControl collect");
    // The 100 pairs are 200 creations, well within the interval of 1024, so one collection meets
    // them all. Objects taken along by their owner count as collected too.
    EXPECT_EQ(GarbageCollector::instance.lastNrOfCollected(), 200);
    // Both destructors add to this counter, so an object destroyed twice would push it above 200
    // and one left out would keep it below.
    EXPECT_EQ(destructions, 200);
    EXPECT_GT(takenAlong, 0);
    EXPECT_EQ(runOk("llength [info commands @*]"), "0");
}

} // namespace
