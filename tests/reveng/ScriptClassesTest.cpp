// The reverse-engineering script classes as a front end uses them.
#include "reveng/REClass.h"
#include "reveng/REDiagram.h"
#include "reveng/REGrModel.h"
#include "reveng/TclREClass.h"
#include "tests/reveng/ImportScriptRunner.h"
#include "tests/reveng/ScriptFixture.h"
#include "tests/support/TestTree.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

// One row of a table that run() works through from the top in the one interpreter. Rows share its
// global variables, so a row may use what an earlier one set: "$a type" in the native-code test
// needs the $a of the first row there. Reordering rows can break later ones.
struct Case {
    const char* what;
    std::string script;
    std::string expected; // a result, or with failure the newest message
    bool failure;
};

class ScriptClassesTest : public ScriptFixture {
protected:
    // The names d, c and s are Tcl globals of an interpreter that outlives the test, so each test
    // overwrites those of the one before. Scripts and C++ code reach the objects through these
    // variables.
    ScriptClassesTest() {
        ok("set d [REDiagram new P]; set c [$d addClass C]; set s [$d addClass S]");
    }
    // Uses eval and not ok because a test may have deleted $d itself; the failed call is then
    // ignored. ScriptFixture's destructor runs after this one and clears the result it leaves.
    ~ScriptClassesTest() override { eval("$d delete"); }
    // The value is the generated command name of an object, which messages quote. Tests read it
    // into C++ before building an expected message, and before deleting an object whose name they
    // still need.
    std::string var(const char* name) { return ok(std::string("set ") + name); }
    // Expectations here do not stop the test, so the rows after a failed one still run. fails()
    // clears the messages it has read, which keeps one row's message from being taken for that of
    // the next.
    void run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.failure)
                EXPECT_EQ(fails(c.script), c.expected);
            else
                EXPECT_EQ(ok(c.script), c.expected);
        }
    }
};

TEST_F(ScriptClassesTest, Factories) {
    const std::string c = var("c");
    // The classes $c and $s belong to $d, while the layout objects hang on one another: the model
    // is made for the diagram, the graphic diagram for the model and the box for the graphic
    // diagram and a class. Each factory needs the earlier name.
    ok("set model [REGrModel new $d]; set gd [REGrDiagram new $model]; set box [REGrClass new $gd "
       "$c]; set conn [$d addConn assoc $c $s]");
    // Both counts are taken after the set-up and before the refused calls, so that a half-made
    // connection left behind by a refusal would show as a difference.
    const std::string before = ok("llength [$d reCompSet]");
    const std::string boxes = ok("llength [$box genConnSet]");
    // The refusals come first, then the two counts, and only then the constructions that succeed.
    // The word limits are tested from both sides: ten texts for a diagram are refused, while with
    // nine the last one is what overwriteDiagrams answers. A connection with three words is
    // refused and with four is made.
    run({{"no diagram", "REAttrib new", message(210023, {"REAttrib", "new"}), true},
         {"a class for the diagram", "REAttrib new $c", message(210037, {c, "REDiagram"}), true},
         {"ten texts", "REDiagram new 1 2 3 4 5 6 7 8 9 10", message(210023, {"REDiagram", "new"}),
          true},
         {"three words", "REConn new $d assoc $c", message(210023, {"REConn", "new"}), true},
         {"no such object", "REConn new $d assoc $c nothing", message(210036, {"nothing"}), true},
         {"wrong order", "REGrClass new $c $gd", message(210037, {c, "REGrDiagram"}), true},
         {"four objects", "REGrConn new $box $box $conn $conn",
          message(210023, {"REGrConn", "new"}), true},
         {"nothing was made", "llength [$d reCompSet]", before, false},
         {"nor linked", "llength [$box genConnSet]", boxes, false},
         {"nine texts", "[REDiagram new 1 2 3 4 5 6 7 8 9] overwriteDiagrams", "9", false},
         {"four words", "[REConn new $d kind $c $s] connType", "kind", false}});
    // Each object must still exist when its turn comes, since ok() reports an unknown command.
    // Deleting the model therefore must not take the diagram or the box with it.
    ok("$model delete; $gd delete; $box delete");
}

TEST_F(ScriptClassesTest, Methods) {
    const std::string c = var("c");
    // The attribute, connection and label get variables of their own because the rows below use
    // them by name, also after the attribute has left its class.
    ok("set a [$c addAttrib x]; set conn [$d addConn assoc $c $s]; set label [$c setLabel t v]; "
       "set defaults [REDefaults new]");
    const std::string a = var("a"), conn = var("conn"), label = var("label"),
                      defaults = var("defaults");
    // An empty answer stands for "none" and is no error: a label that was not set, a class without
    // methods, a detached attribute's class. Comparisons with eq are between command names, so
    // they ask for the same object: a repeated addGeneralization with the same flag answers the
    // one already there. The second class named X becomes X_, and findClass X still finds the
    // first.
    run({{"a method without text",
          "set m [$c addMethod]; list [$m section] [$m findLabel name_type]", "{} {}", false},
         {"too many words", "$c addMethod a b c", message(210023, {c, "addMethod"}), true},
         {"a flag that is no integer", "$c addGeneralization $s x",
          "210048: Tcl error: expected integer but got \"x\"", true},
         {"the flag omitted is 0",
          "expr {[$c addGeneralization $s] eq [$c addGeneralization $s 0]}", "1", false},
         {"no methods", "$s reMethodSet", "", false},
         {"methods in order",
          "set m1 [$s addMethod f]; set m2 [$s addMethod g]; expr {[$s reMethodSet] eq [list $m1 "
          "$m2]}",
          "1", false},
         {"detached", "$a reClass {}; list [$a reClass] [lsearch [$c reAttribSet] $a]", "{} -1",
          false},
         {"no such label", "$c findLabel role_start", "", false},
         {"the type given", "$conn connType", "assoc", false},
         {"too many", "$conn connType a b", message(210023, {conn, "connType"}), true},
         {"a label renamed", "$label name t2; $label name", "t2", false},
         {"a class node", "[$d addNode cad_class] isA REClass", "1", false},
         {"any other node", "$d addNode note", "", false},
         {"names made unique",
          "set x1 [$d addClass X]; set x2 [$d addClass X]; list [[$x1 findLabel name] value] "
          "[[$x2 findLabel name] value] [expr {[$d findClass X] eq $x1}]",
          "X X_ 1", false},
         {"a flag that is no integer", "$defaults NoCAD x",
          "210048: Tcl error: expected integer but got \"x\"", true},
         {"any algorithm", "$defaults Algo anything", "", false},
         {"read only", "$a name x", message(210023, {a, "name"}), true},
         {"property item", "[$c setProp p v] item", "comp", false},
         {"property of an item", "[$c setProp p v cl] item", "type", false},
         {"a reference set", "$conn end $c; expr {[$conn end] eq $c}", "1", false}});
}

// A label's requests go to its owner: an owner that is the label itself or
// owned by it through labels is refused, and nothing changes.
TEST_F(ScriptClassesTest, ALabelIsNeverAmongItsOwnOwners) {
    // Builds the chain l3 to l2 to l1 to $c, each label owned by the next, and leaves l alone
    // without an owner. A request to l3 has to pass through two labels before it reaches the
    // class.
    ok("set l [RELabel new $d]; set l1 [$c setLabel a 1]; set l2 [RELabel new $d]; $l2 reComp $l1; "
       "set l3 [RELabel new $d]; $l3 reComp $l2");
    const std::string l = var("l"), l1 = var("l1"), l2 = var("l2"), l3 = var("l3"), c = var("c");
    // The refusal names the label first and the intended owner second, whichever side the call was
    // made from: "$l1 reComp $l2" and "$l2 addReLabel $l1" ask for the same link and give the same
    // message. The last row moves l1 to $s, and l3, still below it, then finds label a through the
    // new class.
    run({{"itself as owner", "$l reComp $l", message(210120, {l, l}), true},
         {"added to itself", "$l addReLabel $l", message(210120, {l, l}), true},
         {"still without owner", "list [$l reComp] [$l reLabelSet] [$l findLabel x]", "{} {} {}", false},
         {"owned by what it owns", "$l1 reComp $l2", message(210120, {l1, l2}), true},
         {"added to what it owns", "$l2 addReLabel $l1", message(210120, {l1, l2}), true},
         {"owned by what it owns through another", "$l1 reComp $l3", message(210120, {l1, l3}), true},
         {"the owners as they were",
          "list [expr {[$l1 reComp] eq $c}] [expr {[lsearch [$c reLabelSet] $l1] >= 0}] "
          "[expr {[$l2 reComp] eq $l1}] [expr {[$l1 reLabelSet] eq [list $l2]}] "
          "[expr {[$l3 reComp] eq $l2}]",
          "1 1 1 1 1", false},
         {"requests still reach the class",
          "list [expr {[$l3 findLabel a] eq $l1}] [expr {[[$l3 setProp p v] reComp] eq $c}] "
          "[expr {[$l3 findProp p] eq [$c findProp p]}] [expr {[$l3 setLabel b 2] eq [$c findLabel b]}]",
          "1 1 1 1", false},
         {"another class may take the label", "$l1 reComp $s; expr {[$l3 findLabel a] eq $l1}", "1", false}});
    // l1 is left out because it now belongs to $s.
    ok("$l delete; $l2 delete; $l3 delete");
}

// Every own method of every class, with one word too many and, where an
// argument is required, one too few.
TEST_F(ScriptClassesTest, WordCounts) {
    // One object for each variable named in the table below, made in the order in which they need
    // one another. The rake needs the generalization and the box, and its connection needs the box
    // and the rake.
    ok("set cls $c; set comp [REComp new $d]; set attr [$c addAttrib x]; set meth [$c addMethod "
       "m]; "
       "set param [$meth addParam p]; set gen [$c addGeneralization $s]; set conn [$d addConn a $c "
       "$s]; set label [$c setLabel name C]; set prop [$c setProp p v]; set obj [REObject new]; "
       "set defaults [REDefaults new]; set model [REGrModel new $d]; set gd [REGrDiagram new "
       "$model]; set box [REGrClass new $gd $c]; set more [REGrMoreClasses new $gd $c]; set gconn "
       "[REGrConn new $box $box $conn]; set segm [REGrSegment new $gconn]; set rake [REGrGen new "
       "$gen $box]; set genconn [REGrGenConn new $box $rake]");
    struct Method {
        const char* name;
        // Words are counted as Tcl counts them, with the object and the method included. A method
        // without arguments has 2 and 2; setProp, which takes two arguments and an optional third,
        // has 4 and 5.
        int least, most;
    };
    // The first text of each pair is the Tcl variable holding the object, not its class. A method
    // added to a class needs an entry here to have its limits tested.
    const std::vector<std::pair<const char*, std::vector<Method>>> classes = {
        {"comp",
         {{"setLabel", 4, 4},
          {"setProp", 4, 5},
          {"findLabel", 3, 3},
          {"findProp", 3, 4},
          {"reDiagram", 2, 3},
          {"reLabelSet", 2, 2},
          {"addReLabel", 3, 3},
          {"removeReLabel", 3, 3},
          {"rePropertySet", 2, 2},
          {"addReProperty", 3, 3},
          {"removeReProperty", 3, 3}}},
        {"attr",
         {{"section", 2, 2},
          {"name", 2, 2},
          {"type", 2, 2},
          {"typeKind", 2, 2},
          {"setLabel", 4, 4},
          {"reClass", 2, 3},
          {"isAssocAttr", 2, 2}}},
        {"cls", {{"addMethod", 2, 4},     {"addAttrib", 2, 4},        {"addGeneralization", 3, 4},
                 {"getName", 2, 2},       {"cloneOf", 2, 3},          {"assocStartSet", 2, 2},
                 {"addAssocStart", 3, 3}, {"removeAssocStart", 3, 3}, {"reMethodSet", 2, 2},
                 {"addReMethod", 3, 3},   {"removeReMethod", 3, 3},   {"genSet", 2, 2},
                 {"addGen", 3, 3},        {"removeGen", 3, 3},        {"superGenSet", 2, 2},
                 {"addSuperGen", 3, 3},   {"removeSuperGen", 3, 3},   {"assocEndSet", 2, 2},
                 {"addAssocEnd", 3, 3},   {"removeAssocEnd", 3, 3},   {"clonedBySet", 2, 2},
                 {"addClonedBy", 3, 3},   {"removeClonedBy", 3, 3},   {"reAttribSet", 2, 2},
                 {"addReAttrib", 3, 3},   {"removeReAttrib", 3, 3}}},
        {"d",
         {{"overwriteDiagrams", 2, 3},
          {"save", 2, 3},
          {"addClass", 2, 4},
          {"findClass", 3, 3},
          {"addConn", 5, 5},
          {"addNode", 3, 3},
          {"reCompSet", 2, 2},
          {"addReComp", 3, 3},
          {"removeReComp", 3, 3}}},
        {"label",
         {{"name", 2, 3},
          {"value", 2, 3},
          {"setLabel", 4, 4},
          {"setProp", 4, 5},
          {"findLabel", 3, 3},
          {"findProp", 3, 4},
          {"reComp", 2, 3}}},
        {"meth",
         {{"section", 2, 2},
          {"name", 2, 2},
          {"type", 2, 2},
          {"typeKind", 2, 2},
          {"setLabel", 4, 4},
          {"addParam", 2, 3},
          {"reClass", 2, 3},
          {"reParamSet", 2, 2},
          {"addReParam", 3, 3},
          {"removeReParam", 3, 3},
          {"isAccessor", 2, 2}}},
        {"param",
         {{"name", 2, 2},
          {"type", 2, 2},
          {"typeKind", 2, 2},
          {"setLabel", 4, 4},
          {"reMethod", 2, 3}}},
        {"prop", {{"name", 2, 3}, {"value", 2, 3}, {"item", 2, 3}, {"reComp", 2, 3}}},
        {"defaults",
         {{"ScreenWidth", 3, 3},
          {"ScreenHeight", 3, 3},
          {"MaxTreeWidth", 3, 3},
          {"MaxTreeHeight", 3, 3},
          {"MaxClassWidth", 3, 3},
          {"MaxClassHeight", 3, 3},
          {"XSpace", 3, 3},
          {"YSpace", 3, 3},
          {"NoCDM", 3, 3},
          {"NoCAD", 3, 3},
          {"RefCAD", 3, 3},
          {"Algo", 3, 3},
          {"ClassesPerCAD", 3, 3}}},
        {"gen",
         {{"overlapping", 2, 3},
          {"derivedSet", 2, 2},
          {"addDerived", 3, 3},
          {"removeDerived", 3, 3},
          {"super", 2, 3}}},
        {"conn", {{"connType", 2, 3}, {"start", 2, 3}, {"end", 2, 3}}},
        {"gd", {{"name", 2, 3}}},
        {"box", {{"genConnSet", 2, 2}, {"addGenConn", 3, 3}, {"removeGenConn", 3, 3}}},
        {"more", {{"genConnSet", 2, 2}, {"addGenConn", 3, 3}, {"removeGenConn", 3, 3}}},
        {"genconn", {{"cl", 2, 3}}},
    };
    for (const auto& [object, methods] : classes) {
        const std::string name = var(object);
        for (const Method& m : methods) {
            SCOPED_TRACE(std::string(object) + " " + m.name);
            std::string call = name + " " + m.name;
            // Two words stand already, so the count starts at 2 and ends one word past the limit.
            // For setProp, with at most 5, i runs from 2 to 5 and adds four words, giving 6.
            for (int i = 2; i < m.most + 1; ++i)
                call += " x";
            // The filler x names no object and is no number. Getting the word count message and
            // not one about the argument shows that the words are counted before they are looked
            // at.
            EXPECT_EQ(fails(call), message(210023, {name, m.name}));
            // With a least count of 2 there is no argument to leave away, so only the upper limit
            // is tested.
            if (m.least > 2) {
                std::string shorter = name + " " + m.name;
                // Stops one word short of the least: setProp, with at least 4, gets a single x and
                // so 3 words, and findClass, with at least 3, gets none.
                for (int i = 2; i < m.least - 1; ++i)
                    shorter += " x";
                EXPECT_EQ(fails(shorter), message(210023, {name, m.name}));
            }
        }
    }
    // The classes without methods of their own answer those of Object.
    for (const char* object : {"obj", "model", "gconn", "segm", "rake"})
        EXPECT_EQ(ok("$" + std::string(object) + " isA REObject"), "1");
    // Removes the component and the layout objects by name and leaves the attributes, methods and
    // the like to their class and diagram. Each delete must succeed, so an object in this list
    // must not disappear with one deleted before it.
    ok("foreach o {comp obj defaults model gd box more gconn segm rake genconn} {[set $o] delete}");
}

TEST_F(ScriptClassesTest, WhatNativeCodeMakesIsAScriptObject) {
    // Calling isA on a returned name works only if that name is a Tcl command, so every row tests
    // both the registration and the class. The last row reads the type of the first row's
    // attribute: the text "x : int" was split and int turned into Integer.
    run({{"attribute", "set a [$c addAttrib {x : int}]; $a isA REAttrib", "1", false},
         {"method", "set m [$c addMethod m]; $m isA REMethod", "1", false},
         {"parameter", "[$m addParam p] isA REParam", "1", false},
         {"label", "[$c setLabel name N] isA RELabel", "1", false},
         {"property", "[$c setProp p v] isA REProperty", "1", false},
         {"generalization", "[$c addGeneralization $s] isA REGen", "1", false},
         {"class", "[$d addClass K] isA REClass", "1", false},
         {"connection", "[$d addConn assoc $c $s] isA REConn", "1", false},
         {"the type resolved", "$a type", "Integer", false}});
    // Every component is listed and its name is its command.
    const std::string names = ok("$d reCompSet");
    // The cast gives null for a missing object as well as for one of another class, and the
    // assertion after it ends the test before the pointer is used.
    auto* run = dynamic_cast<REDiagram*>(TclObject::find(var("d").c_str(), false));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(ok("llength [$d reCompSet]"), std::to_string(run->reCompSet.count()));
    // The flag starts at 1 and drops to 0 at the first listed name for which the interpreter knows
    // no command.
    EXPECT_EQ(ok("set all 1; foreach o [$d reCompSet] {if {[info commands $o] eq {}} {set all 0}}; "
                 "set all"),
              "1");
}

TEST_F(ScriptClassesTest, TheScriptDecidesAboutAccessors) {
    TestTree tree;
    // Both classes are written in Tcl and override the native isAccessor. One answers yes and the
    // other a 1 with a blank before it, to fix how the save reads an answer that is not a plain
    // digit.
    ok("Class Yes : REMethod {method isAccessor}; method Yes::isAccessor {this} {return yes}");
    ok("Class Acc : REMethod {method isAccessor}; method Acc::isAccessor {this} {return \" 1\"}");
    ok("set acc [Acc new $d]; $acc setLabel name_type getX; $c addReMethod $acc; set yes [Yes new "
       "$d]; $yes setLabel name_type isYes; $c addReMethod $yes");
    // Naming the base class calls the native method past the override. It answers 0, so if getX is
    // missing from the script below, the override alone has caused it.
    EXPECT_EQ(ok("$acc REMethod::isAccessor"), "0");
    EXPECT_EQ(ok("$acc isAccessor"), " 1");
    const std::string out = tree / "out.tcl";
    // The capture spans all three saves of this test and is ended once, after the last.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ok("$d save " + out), "0");
    const std::string script = readWholeFile(out);
    // An accessor is left out of the script. " 1" counts as one in spite of the blank, while "yes"
    // does not, so isYes is written.
    EXPECT_EQ(script.find("getX"), std::string::npos);
    EXPECT_NE(script.find("isYes"), std::string::npos);

    // A front-end method that fails a call: the save fails with its message
    // and the previous script stays.
    ok("Class Bad : REMethod {method isAccessor}; method Bad::isAccessor {this} {REAttrib new}");
    // The failing method goes to the other class, $s, so the model that was saved before stays as
    // it was apart from this addition.
    ok("set bad [Bad new $d]; $s addReMethod $bad");
    EXPECT_EQ(fails("$d save " + out), message(210023, {"REAttrib", "new"}));
    // Compares with the text of the first save: the failed one must neither empty the file nor
    // write part of it.
    EXPECT_EQ(readWholeFile(out), script);
    // A front-end method that deletes a class and then its own run: the run
    // is refused, the class is gone and not visited, and the save completes.
    ok("Class Del : REMethod {method isAccessor}; method Del::isAccessor {this} {catch "
       "{$::victim delete}; catch {$::d delete} ::refused; return 0}");
    // The failing method is detached first, as it would otherwise end this save too. The victim
    // gets an attribute so that it has content the save would have to visit.
    ok("$bad reClass {}; set del [Del new $d]; $s addReMethod $del; set victim [$d addClass "
       "Victim]; $victim addAttrib v");
    EXPECT_EQ(ok("$d save " + out), "0");
    testing::internal::GetCapturedStdout();
    // The refusal was caught inside the Tcl method and kept in a global, since the method itself
    // goes on and answers 0. Only the fixed part of the message is looked for.
    EXPECT_NE(ok("set ::refused").find("cannot be deleted"), std::string::npos);
    EXPECT_EQ(ok("info commands $victim"), "");
    EXPECT_EQ(readWholeFile(out).find("Victim"), std::string::npos);
}

TEST_F(ScriptClassesTest, Lifetime) {
    // Deleting a property from its own side must also take it out of the class's set, or the class
    // would go on listing a name without a command.
    ok("set p [$c setProp p v]; $p delete");
    EXPECT_EQ(ok("$c rePropertySet"), "");
    const std::string c = var("c");
    // The old class name is kept in a second variable, and $d gets a new diagram so that the call
    // below fails for the class and not for the diagram.
    ok("set kept $c; $d delete; set d [REDiagram new]");
    // A name that outlived its object is looked up like any other and gives the ordinary "no
    // object" message.
    EXPECT_EQ(fails("$d addConn a $kept $kept"), message(210036, {c}));
    EXPECT_EQ(ok("info commands $kept"), "");
}

// A class whose destructor deletes its run, which owns it: the run goes
// with the class, and the class is freed once.
TEST_F(ScriptClassesTest, AClassWhoseDestructorDeletesItsRunGoesOnce) {
    // The destructor notes its object in a global list before it deletes the run, so the length of
    // that list tells how often it ran. The catch lets it go on when the run is already being
    // deleted.
    ok("Class Gone : REClass {method destructor}; "
       "method Gone::destructor {this} {lappend ::gone $this; catch {$::d delete}}");
    ok("set gone {}; set k [Gone new $d]; $k addAttrib {x : int}");
    // Control goes from the class to its destructor, from there to the run and from the run back
    // to the same class, which must recognise that it is already going.
    ok("$k delete");
    EXPECT_EQ(ok("llength $gone"), "1");
    // $c was never deleted by name; its command is gone because the run took its other classes
    // with it.
    EXPECT_EQ(ok("list [info commands $k] [info commands $d] [info commands $c]"), "{} {} {}");
    // And from the other side: the run's delete reaches the class's.
    ok("set d [REDiagram new]; set k [Gone new $d]; set gone {}; $d delete");
    // Here the run starts: its delete reaches the class, whose destructor asks for the run's
    // delete again. One entry in the list means that this second request did not start another
    // round.
    EXPECT_EQ(ok("llength $gone"), "1");
    EXPECT_EQ(ok("list [info commands $k] [info commands $d]"), "{} {}");
    ok("set d [REDiagram new P]; set c [$d addClass C]; set s [$d addClass S]");
}

TEST_F(ScriptClassesTest, LayoutClasses) {
    ok("set model [REGrModel new $d]; set gd [REGrDiagram new $model]; set box [REGrClass new $gd "
       "$c]; set more [REGrMoreClasses new $gd $c]; set rake [REGrGen new [$c addGeneralization "
       "$s] $box]");
    // A connection and its box refer to each other, and each row changes one side and reads the
    // other. Clearing cl empties the box's set, adding to the set fills cl, and removing clears it
    // again. Setting a name answers nothing; only reading it gives the text.
    run({{"no rake connections", "$more genConnSet", "", false},
         {"a more-classes box is a box",
          "set gc [REGrGenConn new $more $rake]; expr {[$more genConnSet] eq $gc}", "1", false},
         {"detached", "$gc cl {}; list [$gc cl] [$more genConnSet]", "{} {}", false},
         {"added", "$box addGenConn $gc; expr {[$gc cl] eq $box}", "1", false},
         {"removed", "$box removeGenConn $gc; list [$gc cl] [$box genConnSet]", "{} {}", false},
         {"an unnamed diagram", "$gd name", "", false},
         {"named", "list [$gd name N] [$gd name]", "{} N", false}});
    // Goes from the connection down to the model, the reverse of the order of construction.
    ok("foreach o {gc rake more box gd model} {[set $o] delete}");
}

TEST_F(ScriptClassesTest, SaveFromTcl) {
    TestTree tree;
    // A save without a file name writes output.tcl into the working directory, so the test moves
    // there and must come back.
    const auto kept = std::filesystem::current_path();
    std::filesystem::current_path(tree / "");
    // A directory exists but cannot be written as a file, which makes it another cause than the
    // missing path and the empty name in the loop.
    std::filesystem::create_directory(tree / "adir");
    testing::internal::CaptureStdout();
    // A script that cannot be written answers 1, the reason shown.
    for (const char* where : {"/no/such/dir/x.tcl", "adir", "{}"}) {
        SCOPED_TRACE(where);
        testing::internal::CaptureStderr();
        // The failure is a result and not a Tcl error: the script goes on and can test the 1
        // itself.
        EXPECT_EQ(ok(std::string("$d save ") + where), "1");
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find("10202"), std::string::npos) << console;
        // The message was shown and must not stay in the handler, where a later command could
        // report it as its own.
        EXPECT_EQ(currentExceptionHandler().count(), 0);
    }
    // The retry writes the whole model.
    EXPECT_EQ(ok("$d save"), "0");
    testing::internal::GetCapturedStdout();
    // Comes before the first assertion that can end the test, so that later tests do not start in
    // this tree's directory.
    std::filesystem::current_path(kept);
    const ImportScriptRun ran = runImportScript(tree / "output.tcl", false);
    ASSERT_TRUE(ran.ok) << ran.error;
    auto* run = dynamic_cast<REDiagram*>(TclObject::find(ok("set d").c_str(), false));
    ASSERT_NE(run, nullptr);
    // rfind with position 0 looks only at the start of the text, so a call that merely mentions
    // "CAD new" further on is not counted.
    const auto cads = std::count_if(ran.calls.begin(), ran.calls.end(),
                                    [](const std::string& call) { return call.rfind("CAD new", 0) == 0; });
    // Without this, an empty script and an empty model would agree at 0.
    EXPECT_GT(cads, 0);
    EXPECT_EQ(cads, run->grModel->diagrams.count());
}

// A class that left its run, by either door, while the run still reaches it
// through an association or a generalization: the save writes the run's
// classes alone, and the script runs.
TEST_F(ScriptClassesTest, AClassThatLeftItsRunIsLeftOutOfTheSave) {
    TestTree tree;
    const std::string out = tree / "out.tcl";
    // In each model something ties $b to a class that stays: associations in both directions, a
    // generalization, or a superclass shared with D.
    const char* const models[] = {
        "$b addAttrib {c : C} {}; $r addConn association $c $b", "$r addConn association $b $c",
        "$b addAttrib {x : int} {}; $b addGeneralization $c; $r addClass D",
        "[$r addClass D] addGeneralization $c; $b addAttrib x; $b addGeneralization $c"};
    // Two algorithms, two ways out and four models give 16 runs, each with a new diagram.
    for (const char* algo : {"Simple", "Grid"})
        for (const char* door : {"$r removeReComp $b", "$b reDiagram {}"})
            for (const char* model : models) {
                SCOPED_TRACE(std::string(algo) + ": " + door + ": " + model);
                // The settings are static and not part of a diagram, so setting them through a new
                // REDefaults object decides the layout of the save below.
                ok(std::string("[REDefaults new] Algo ") + algo);
                ok("set r [REDiagram new]; set b [$r addClass B]; set c [$r addClass C]");
                ok(model);
                // Follows the model because the links must exist while the class is still in the
                // run; only then is there something left that leads to it.
                ok(door);
                testing::internal::CaptureStdout();
                EXPECT_EQ(ok("$r save " + out), "0");
                testing::internal::GetCapturedStdout();
                const std::string script = readWholeFile(out);
                // The blank after the name keeps a longer name beginning with B from matching.
                EXPECT_EQ(script.find("Class: B "), std::string::npos);
                EXPECT_NE(script.find("Class: C "), std::string::npos);
                // Every association in the models has $b at one end, so none may be written once
                // it has left.
                EXPECT_EQ(script.find(" addConn association"), std::string::npos);
                const ImportScriptRun ran = runImportScript(out, false);
                EXPECT_TRUE(ran.ok) << ran.error;
                // Having left the run, $b is not deleted with it and needs a delete of its own.
                ok("$r delete; $b delete");
            }
}

// The layout of a save keeps no pointer to a connection or generalization
// deleted after it: neither the next save, which replaces that layout, nor
// the run's deletion reaches the freed object.
TEST_F(ScriptClassesTest, ASavesLayoutOutlivesNoConnectionOrGeneralization) {
    TestTree tree;
    const std::string out = tree / "out.tcl";
    // The last deletion removes a second diagram that owns a connection and a generalization
    // between classes of $r. Links of the first diagram's classes thus vanish while the classes
    // themselves stay.
    const char* const deletions[] = {"$conn delete", "$gen delete",
                                     "$conn delete; $gen delete; $b delete", "$other delete"};
    for (const char* algo : {"Simple", "Grid"})
        for (const char* deletion : deletions)
            for (const std::string& after : {"$r save " + out, std::string("$r delete")}) {
                SCOPED_TRACE(std::string(algo) + ": " + deletion + ": " + after);
                ok(std::string("[REDefaults new] Algo ") + algo);
                // conn and gen belong to $r and its class, while g2 and the second association
                // belong to $other although both tie $a and $b. The layout of $r can meet links of
                // either origin.
                ok("set r [REDiagram new]; set a [$r addClass A]; set b [$r addClass B]; set conn "
                   "[$r addConn association $a $b]; set gen [$b addGeneralization $a]; set other "
                   "[REDiagram new]; $other addConn association $b $a; set g2 [REGen new $other]; "
                   "$g2 super $a; $g2 addDerived $b");
                testing::internal::CaptureStdout();
                // This save builds the layout that refers to the links, so it has to come before
                // the deletion.
                EXPECT_EQ(ok("$r save " + out), "0");
                ok(deletion);
                ok(after);
                testing::internal::GetCapturedStdout();
                // One of the two may be gone already, depending on the combination, hence the
                // catch.
                ok("catch {$r delete}; catch {$other delete}");
            }
}

TEST_F(ScriptClassesTest, AFrontEndsModelEndToEnd) {
    TestTree tree;
    const std::string out = tree / "front.tcl";
    // Sourcing the file defines buildFrontEndModel, which builds the model and answers its run.
    ok(std::string("source ") + ZIDIRID_SOURCE_DIR "/tests/reveng/front_end.tcl");
    testing::internal::CaptureStdout();
    ok("set run [buildFrontEndModel F]; $run save " + out);
    testing::internal::GetCapturedStdout();
    const ImportScriptRun ran = runImportScript(out, false);
    ASSERT_TRUE(ran.ok) << ran.error;
    int cads = 0, cdms = 0;
    std::string all;
    for (const std::string& call : ran.calls) {
        cads += call.rfind("CAD new", 0) == 0;
        cdms += call.rfind("CDM new", 0) == 0;
        // The line break keeps a searched piece from matching across the end of one call and the
        // start of the next.
        all += call + "\n";
    }
    auto* run = dynamic_cast<REDiagram*>(TclObject::find(ok("set run").c_str(), false));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(cads, run->grModel->diagrams.count());
    // Canvas has no member: no matrix.
    EXPECT_EQ(cdms, 2);
    // No call in the whole script may mention this method, neither as a row nor as a label.
    EXPECT_EQ(all.find("getCount"), std::string::npos);
    for (const char* piece :
         {"setLabel name_type {count : Integer = 0}", "setLabel name_type {area(scale) : Integer}",
          "setLabel name_type {scale : Integer}", "addRow method",
          "setLabel name_type {radius : Integer}", "addConn association"})
        EXPECT_NE(all.find(piece), std::string::npos) << piece;
    ok("$run delete");
}

// The model's texts are the suite's: one Windows-1252 cannot hold is
// refused before the model changes.
TEST_F(ScriptClassesTest, ATextWindows1252CannotHoldLeavesTheModelAsItWas) {
    // Gives the two rows that read label t a value that a wrongly accepted text would replace.
    ok("$c setLabel t v");
    // Pairs a refused script with one that reads what it could have changed; the second runs
    // before and after the first.
    struct Refusal {
        const char* script;
        const char* state;
    };
    const Refusal refusals[] = {
        {"$d addClass X\\u4E2D", "llength [$d reCompSet]"},
        {"$d addNode X\\u4E2D", "llength [$d reCompSet]"},
        {"$d addConn X\\u4E2D $c $s", "llength [$d reCompSet]"},
        {"$c setLabel t X\\u4E2D", "[$c findLabel t] value"},
        {"$c setLabel X\\u4E2D v", "$c findLabel X?"},
        {"[$c findLabel t] value X\\u4E2D", "[$c findLabel t] value"},
        {"$c addAttrib X\\u4E2D", "llength [$c reAttribSet]"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.script);
        const std::string before = ok(r.state);
        // The message spells the character as an escape, so it can itself be shown in
        // Windows-1252. X is character 1, hence the position 2.
        EXPECT_EQ(fails(r.script),
                  "210099: The text \"X\\u4E2D\" holds U+4E2D, character 2 of it, which Windows-1252 "
                  "cannot hold; it is not passed on.");
        EXPECT_EQ(ok(r.state), before);
    }
}

} // namespace
