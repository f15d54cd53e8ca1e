// Script classes: the "Class", "method", "constructor" and "selfPromoter"
// commands, the class objects' "info", "new" and "promote", script
// constructors and selfPromoters, and how method procedures live beside
// Tcl's namespaces.
#include "ObjectModelFixture.h"

#include "foundation/ExceptionHandler.h"
#include "script/TclClass.h"
#include "script/TclObject.h"

#include <malloc.h>

#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// Defines classes in a Tcl interpreter and checks what scripts get back: results, error numbers
// and the commands that remain. Short cases stand in a table; the longer tests follow objects
// through constructors, options, promote and selfPromoters, and some ask TclClass directly for
// what a script cannot show. Classes and named objects are Tcl commands, so many failure cases
// also check that the name is gone again. One test measures allocated memory, for which the
// sanitizer's counter is declared here.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The bytes the program holds allocated now (what the address sanitizer
// keeps in quarantine not counted).
std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer replaces malloc, so glibc's own statistics would not see the program's
    // allocations in such a build.
    return __sanitizer_get_current_allocated_bytes();
#else
    // This counts bytes in use rather than memory obtained from the system, so a larger heap alone
    // does not look like a leak.
    return mallinfo2().uordblks;
#endif
}

class ClassCommandCases : public ScriptCaseTest {};
TEST_P(ClassCommandCases, Behaves) {
    runCase();
}

// Definition errors mostly come in pairs: the number first, then the same script under catch with
// "info commands E", which must find nothing. The lists with an unmatched brace go through a
// variable, because written inline the brace would spoil the parsing of the whole script before
// Class ran. Methods are sorted before the comparison, while attributes and superclasses are
// compared in the order of their definition. The comment holding a lone quote shows that comments
// are taken out before the body is split as a list.
const ScriptCase classCommandCases[] = {
    // Definition errors; the class is removed again.
    {"", "Class E : {} {}", "", 210024},
    {"", "catch {Class E : {} {}}; info commands E", "", 0},
    {"", "Class E : Object {method m attribute}", "", 210024},
    {"", "catch {Class E : Object {method m attribute}}; info commands E", "", 0},
    {"", "Class E : Object {method}", "", 210024},
    {"", "Class E : Object {field x}", "", 210024},
    {"", "Class E : Object {}; Class E : Object {}", "", 210025},
    {"", "Class E : {Object Missing} {}", "", 210026},
    {"", "catch {Class E : {Object Missing} {}}; info commands E", "", 0},
    {"", "Class E : E {}", "", 210089},
    {"", "Class E : {List Dictionary} {}", "", 210027},
    {"", "Class E : {List GCObject} {}", "", 210027},
    {"set bad \"Object \\{\"", "Class E : $bad {}", "", -1},
    {"set bad \"Object \\{\"", "catch {Class E : $bad {}}; info commands E", "", 0},
    {"set bad \"method \\{\"", "Class E : Object $bad", "", -1},
    {"set bad \"method \\{\"", "catch {Class E : Object $bad}; info commands E", "", 0},
    // Comments run from a "#" to the end of its line, wherever it stands.
    {"Class H : Object {method m1 # method m2 and more words\n method m3}",
     "lsort [H info methods]", "m1 m3", 0},
    {"Class H : Object {method m1 # a comment's \"quote\n method m3}", "lsort [H info methods]",
     "m1 m3", 0},
    // info.
    {"Class I : {Object List} {attribute z method q}", "I info supers", "Object List", 0},
    {"Class I : Object {attribute z attribute a method q}", "I info attributes", "z a", 0},
    {"Class I : Object {attribute z method q method p}", "lsort [I info methods]", "p q", 0},
    {"", "lsort [Object info methods]", "config delete isA objType", 0},
    {"", "List info supers", "GCObject", 0},
    // method.
    {"Class M : Object {method m}", "method m {this} {}", "", 210016},
    {"Class M : Object {method m}", "method ::m {this} {}", "", 210016},
    {"Class M : Object {method m}", "method Nope::m {this} {}", "", 210020},
    {"Class M : Object {method m}", "method M::other {this} {}", "", 210021},
    {"Class M : Object {method m}; Class Sub : M {}", "method Sub::m {this} {}", "", 210021},
    {"Class M : Object {method m}", "method M::m {this {x} {}} {}", "", 210048},
    {"Class M : Object {method m}; M new o", "o m", "", 210035},
    {"Class M : Object {method m}; Class Sub : M {}; method M::m {this} {return M.m}; Sub new s",
     "s m", "M.m", 0},
    {"Class M : Object {method m}; method M::m {this args} {return [list $this $args]}; M new o",
     "o m 1 {2 3}", "o {1 {2 3}}", 0},
    // constructor and selfPromoter commands.
    {"", "constructor Nope {} {}", "", 210020},
    {"", "constructor List {} {}", "", 210019},
    {"", "selfPromoter Nope {this} {}", "", 210020},
    {"Class N : Object {constructor}", "N new n", "", 210035},
    {"Class N : Object {constructor}; constructor N {class this name} {return nothing}", "N new n",
     "", 210036},
    {"Class N : Object {constructor}; constructor N {class this name} {error inside}", "N new n",
     "", 210048},
    {"Class N : Object {constructor}; constructor N {class this} {}", "N new n", "", 210048},
    // Constructor commands.
    {"", "Object::constructor Object", "", 210017},
    {"", "Object::constructor Nope {}", "", 210020},
    {"", "Object::constructor List {}", "", 210033},
    {"", "Object::constructor Object already", "already", 0},
    {"", "Object::constructor Object {} made; made objType", "Object", 0},
    {"Class F : Object {}", "info commands F::constructor", "", 0},
    // Objects of script classes.
    {"Class O : Object {}", "O new o; o objType", "O", 0},
    {"Class O : Object {}", "O new", "", 210023},
    {"Class G : GCObject {}", "string match @G*& [G new]", "1", 0},
    {"Class G : GCObject {}", "G new g", "", 210049},
    {"Class L : List {}", "set l [L new]; $l append x; list [$l objType] [$l contents]", "L x", 0},
};
INSTANTIATE_TEST_SUITE_P(ClassCommands, ClassCommandCases, ::testing::ValuesIn(classCommandCases));

// The message has to name A, the word in the script, although the constructor that was found
// belongs to Object.
TEST_F(ObjectModelTest, ABodyForANativeConstructorNamesTheClassTheScriptNamed) {
    // A has no constructor of its own: the one it has is Object's.
    ok("Class A : Object {}");
    EXPECT_EQ(failure("constructor A {c t} {}"), 210019);
    EXPECT_EQ(errorTexts().front(), "The class \"A\" has a native constructor that cannot be given a body.");
}

// The class must be gone both from the lookup and as a command. If either were left, the second
// definition could fail as a duplicate, with 210025.
TEST_F(ObjectModelTest, AClassWithAnEmptySuperclassListLeavesNoClass) {
    EXPECT_EQ(failure("Class E : {} {method m}"), 210024);
    EXPECT_EQ(TclClass::find("E", false), nullptr);
    EXPECT_FALSE(commandExists("E"));
    // The name is free for a correct definition.
    ok("Class E : Object {method m}");
    EXPECT_NE(TclClass::find("E", false), nullptr);
}

// L names S first, whose root is Object, and still takes root and constructor from List, its
// second superclass. A native root other than Object thus wins wherever it stands in the list; two
// different ones, such as List and Dictionary, are refused in the table with 210027.
TEST_F(ObjectModelTest, ScriptClassesTakeTheirRootFromANativeSuperclass) {
    ok("Class S : Object {}; Class L : {S List} {}");
    TclClass* s = TclClass::find("S", true);
    TclClass* l = TclClass::find("L", true);
    TclClass* list = TclClass::find("List", true);
    EXPECT_EQ(s->rootClass(), TclClass::objectClass());
    EXPECT_EQ(l->rootClass(), list);
    EXPECT_EQ(l->constructor(), list->constructor());
    EXPECT_EQ(s->constructor(), TclClass::objectClass()->constructor());
}

// The constructor stores the number of its extra arguments in the attribute count, so the tests
// can see which words "new" passed on and which it kept as options.
class NewAndPromoteTest : public ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        // The word "constructor" in the class body is needed: without it the command below would
        // reach Object's native constructor and be refused with 210019.
        ok(R"(
            Class P : Object {constructor attribute a attribute count}
            constructor P {class this name args} {
                set o [Object::constructor $class $this $name]
                $o count [llength $args]
                return $o
            }
        )");
    }
};

TEST_F(NewAndPromoteTest, AMinusAndADigitIsAnArgumentAMinusAndALetterAnOption) {
    // The words -5 and -7 go to the constructor, which gives a count of 2, and "-a x" sets the
    // attribute a afterwards.
    EXPECT_EQ(ok("P new p -5 -7 -a x"), "p");
    EXPECT_EQ(ok("p count"), "2");
    EXPECT_EQ(ok("p a"), "x");
    EXPECT_EQ(ok("P new q -a y"), "q");
    // Option words do not reach the constructor, so the count stays 0.
    EXPECT_EQ(ok("q count"), "0");
}

// Options are applied when the object already exists, so a failure there has to take the object
// away again. An unknown option gives 210021, as an unknown method does; an option without its
// value gives 210010.
TEST_F(NewAndPromoteTest, AFailingConfigDestroysTheNewObject) {
    EXPECT_EQ(failure("P new r -zz 1"), 210021);
    EXPECT_FALSE(commandExists("r"));
    EXPECT_EQ(failure("P new r -a"), 210010);
    EXPECT_FALSE(commandExists("r"));
}

// The attribute b belongs to Q and not to P, so "-b bee" can work just because the class is
// changed before the options are applied. The promoter is an ordinary method that gets the words
// before the first option, here 1 and -2.
TEST_F(NewAndPromoteTest, PromoteChangesTheClassCallsThePromoterAndConfigures) {
    ok(R"(
        Class Q : P {method promoter attribute b}
        method Q::promoter {this args} {set ::promoted [list $this $args]}
        P new p
    )");
    ok("Q promote p 1 -2 -b bee");
    EXPECT_EQ(ok("p objType"), "Q");
    EXPECT_EQ(ok("set promoted"), "p {1 -2}");
    EXPECT_EQ(ok("p b"), "bee");
}

// Unlike a failure in "new", this one undoes nothing: the object stays and already has the class
// Q.
TEST_F(NewAndPromoteTest, PromoteKeepsTheNewClassWhenThePromoterFails) {
    ok(R"(
        Class Q : P {method promoter}
        method Q::promoter {this} {error boom}
        P new p
    )");
    EXPECT_EQ(failure("Q promote p"), 210048);
    EXPECT_EQ(ok("p objType"), "Q");
}

// The numbers separate three refusals. Other and P share the root Object, but Other does not
// derive from P: 210031. FromList and P, or P and a List, have different roots: 210033. A word
// that is no object at all gives 210036.
TEST_F(NewAndPromoteTest, PromoteRefusesWhatDoesNotDerive) {
    ok("Class Other : Object {}; P new p; Class FromList : List {}; set l [List new]");
    EXPECT_EQ(failure("Other promote p"), 210031);
    EXPECT_EQ(failure("FromList promote p"), 210033);
    EXPECT_EQ(failure("P promote $l"), 210033);
    EXPECT_EQ(failure("P promote nothing"), 210036);
    ok("FromList promote $l");
    EXPECT_EQ(ok("$l objType"), "FromList");
}

// The selfPromoter of S1 promotes the object to S2, which runs the selfPromoter of S2 before the
// first one has returned. Their results, "junk" and "more", are dropped, and "new" still answers
// the object's name.
TEST_F(ObjectModelTest, ChainedSelfPromotersRunInTurnAndKeepTheResult) {
    ok(R"(
        Class S1 : Object {}
        Class S2 : S1 {}
        selfPromoter S1 {this} {lappend ::trail S1; S2 promote $this; return junk}
        selfPromoter S2 {this} {lappend ::trail S2; return more}
    )");
    EXPECT_EQ(ok("S1 new s"), "s");
    EXPECT_EQ(ok("set trail"), "S1 S2");
    EXPECT_EQ(ok("s objType"), "S2");
    EXPECT_EQ(ok("set l [List new]; $l append x; list [S1 new t] [$l length]"), "t 1");
}

// A selfPromoter is part of making the object, so its error removes the object, whereas a failing
// promoter in "promote" leaves it.
TEST_F(ObjectModelTest, AFailingSelfPromoterDestroysTheNewObject) {
    ok("Class S : Object {}; selfPromoter S {this} {error refused}");
    EXPECT_EQ(failure("S new s"), 210048);
    EXPECT_FALSE(commandExists("s"));
}

// The third parameter has an empty name, which Tcl refuses when the procedure is defined. The
// class must not keep a reference to a procedure that never came to be, or the "new" below would
// try to call it.
TEST_F(ObjectModelTest, ASelfPromoterThatCannotBeDefinedLeavesNone) {
    ok("Class S : Object {}");
    EXPECT_EQ(failure("selfPromoter S {this {x} {}} {}"), 210048);
    EXPECT_EQ(TclClass::find("S", true)->selfPromoter(), nullptr);
    EXPECT_EQ(ok("S new s"), "s");
}

// NL uses List's native constructor but not its selfPromoter; if it were inherited, the list would
// read "List NL".
TEST_F(ObjectModelTest, SelfPromotersSeeObjectsOfNativeFactoriesToo) {
    ok("Class NL : List {}; selfPromoter List {this} {lappend ::seen [$this objType]}");
    ok("List new; NL new");
    // A selfPromoter belongs to its class alone.
    EXPECT_EQ(ok("set seen"), "List");
}

// D1 does not declare a constructor, so the body goes to the one it inherits, that of B1. This
// changes B1 itself: "B1 new" runs the body given for D1, and the procedure is found under B1's
// name alone.
TEST_F(ObjectModelTest, AConstructorOfAClassWithoutItsOwnRedefinesTheFirstSuperclasses) {
    ok(R"(
        Class B1 : Object {constructor}
        Class D1 : B1 {}
        constructor D1 {class this name} {
            set ::ran D1body
            return [Object::constructor $class $this $name]
        }
    )");
    EXPECT_EQ(ok("B1 new b; set ran"), "D1body");
    EXPECT_EQ(ok("b objType"), "B1");
    EXPECT_TRUE(commandExists("::B1::constructor"));
    EXPECT_FALSE(commandExists("::D1::constructor"));
}

// Derived passes its own class word on through Base to Object::constructor, so the object is a
// Derived from the start, even while Base's body runs. The tag shows the order: Base sets "base",
// then Derived appends its word.
TEST_F(ObjectModelTest, ADerivedScriptConstructorCallsItsBaseByName) {
    ok(R"(
        Class Base : Object {constructor attribute tag}
        Class Derived : Base {constructor}
        constructor Base {class this name} {
            set o [Object::constructor $class $this $name]
            $o tag base
            return $o
        }
        constructor Derived {class this name} {
            set o [Base::constructor $class $this $name]
            $o tag [list [$o tag] derived]
            return $o
        }
    )");
    EXPECT_EQ(ok("Derived new d; list [d objType] [d tag]"), "Derived {base derived}");
}

// Method procedures are global procedures behind the names the script
// wrote, so Tcl's namespaces change nothing of what the bodies see.
TEST_F(ObjectModelTest, AMethodNamedLikeATclCommandLeavesThatCommandAlone) {
    // The bodies call set, append and proc by their plain names. If they ran inside a namespace N,
    // "append x 6" in N::other would find N::append instead of Tcl's command, and helper would be
    // created as ::N::helper.
    ok(R"(
        Class N : Object {method set method append method other method mk}
        method N::set {this v} {return "N.set $v"}
        method N::append {this v} {return "N.append $v"}
        method N::other {this} {set x 5; append x 6; return $x}
        method N::mk {this} {proc helper {} {return helped}}
        N new n
    )");
    // Tcl's own set and append give 5 and then 56.
    EXPECT_EQ(ok("n other"), "56");
    EXPECT_EQ(ok("n set 1"), "N.set 1");
    EXPECT_EQ(ok("N::set n 2"), "N.set 2");
    // Called from another namespace, the name N::append is still found from the global one.
    EXPECT_EQ(ok("namespace eval ::somewhere {N::append n 3}"), "N.append 3");
    ok("n mk");
    EXPECT_EQ(ok("helper"), "helped");
    EXPECT_FALSE(commandExists("::N::helper"));
}

// The method stays declared in the class whatever happens to its procedure. A deleted body
// therefore gives 210035, the number for a method without a body, and not 210021 for an unknown
// method, and a new body can be given at once.
TEST_F(ObjectModelTest, MethodBodiesCanBeGivenAgainRedefinedWithProcOrDeleted) {
    ok("Class R : Object {method m}; R new r; method R::m {this} {return one}");
    EXPECT_EQ(ok("r m"), "one");
    ok("method R::m {this} {return two}");
    EXPECT_EQ(ok("r m"), "two");
    // A plain proc under the method's name replaces the body just as the method command does.
    ok("proc R::m {this} {return three}");
    EXPECT_EQ(ok("r m"), "three");
    ok("rename R::m {}");
    EXPECT_EQ(failure("r m"), 210035);
    ok("method R::m {this} {return four}");
    EXPECT_EQ(ok("r m"), "four");
    // The procedure can also be reached as R:.:m, and deleting it by that name takes the body from
    // the method as well.
    ok("rename R:.:m {}");
    EXPECT_EQ(failure("r m"), 210035);
    EXPECT_EQ(failure("R::m r"), 0);
}

// Dispatch through the object may add no Tcl frame of its own, or "uplevel 1" would miss the frame
// of p. The two calls take its n from 1 to 3.
TEST_F(ObjectModelTest, MethodsSeeTheCallersFrameThroughUplevel) {
    ok("Class U : Object {method bump}; method U::bump {this} {uplevel 1 {incr n}}; U new u");
    EXPECT_EQ(ok("proc p {} {set n 1; u bump; u bump; return $n}; p"), "3");
}

TEST_F(ObjectModelTest, MethodErrorsBecomeMessagesWithTheTclText) {
    ok("Class W : Object {method m}; method W::m {this} {error {went wrong}}; W new w");
    EXPECT_EQ(failure("w m"), 210048);
    ASSERT_FALSE(errorTexts().empty());
    EXPECT_NE(errorTexts().front().find("went wrong"), std::string::npos);
    // No message may stay behind in the handler once the failure has been reported.
    EXPECT_TRUE(currentExceptionHandler().isEmpty());
}

// The inner call fails with 210021 for an unknown method. That number must come through, not the
// 210048 that a plain Tcl error in a body gets.
TEST_F(ObjectModelTest, NumberedErrorsOfNestedMethodsKeepTheirNumbers) {
    ok("Class W : Object {method m}; method W::m {this} {$this nothing}; W new w");
    EXPECT_EQ(failure("w m"), 210021);
}

TEST_F(ObjectModelTest, AConstructorThatFailsAfterTheObjectWasMadeLeavesNoObject) {
    ok("Class N : Object {constructor method m}");
    ok("method N::m {this} {return working}");
    struct Case {
        const char* body;
        int number;
    };
    // In the first two bodies the object exists when the constructor fails, by an error or by a
    // result that is no object. In the third the body has already deleted it, so the clean-up must
    // cope with an object that is gone.
    const Case cases[] = {
        {"Object::constructor $class $this $name; error broken", 210048},
        {"Object::constructor $class $this $name; return nothing", 210036},
        {"Object::constructor $class $this $name; $name delete; error broken", 210048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Every case gives the same class a new constructor body, so a leftover n from one case
        // would disturb the next.
        ok(std::string("constructor N {class this name} {") + c.body + "}");
        EXPECT_EQ(failure("N new n"), c.number);
        EXPECT_FALSE(commandExists("n"));
    }
    // A retry under the same name, as a catch-and-retry loop makes it, keeps
    // nothing of the tries before.
    ok("constructor N {class this name} {Object::constructor $class $this $name; error broken}");
    const char* const retries = "for {set i 0} {$i < %d} {incr i} {catch {N new n}}";
    // The longest script, with 10000 filled in, takes well under 100 characters. A longer loop
    // text needs a larger buffer, since snprintf would cut it to an incomplete script.
    char script[100];
    // The first 100 tries let allocations that happen just once, such as compiled bodies, take
    // place before the measurement starts.
    std::snprintf(script, sizeof script, retries, 100);
    ok(script);
    const std::size_t before = allocatedBytes();
    std::snprintf(script, sizeof script, retries, 10000);
    ok(script);
    EXPECT_FALSE(commandExists("n"));
    // The limit of 1 MiB over 10000 tries allows about 104 bytes for each, so an object left
    // behind by every try would exceed it if it held more than that.
    EXPECT_LT(allocatedBytes(), before + (1u << 20));
    // A constructor that succeeds still answers its working object.
    ok("constructor N {class this name} {Object::constructor $class $this $name}");
    // The method call shows that the object is usable after all the failed tries under the same
    // name.
    EXPECT_EQ(ok("N new n; n m"), "working");
}

} // namespace
