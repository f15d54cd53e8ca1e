// Objects and dispatch: inheritance of callbacks, qualified and unknown
// method words, configuration, attributes, the methods of "Object", object
// names and what happens when scripts take an object's command away.
#include "ObjectModelFixture.h"

#include "foundation/CVList.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "script/TclClass.h"
#include "script/TclGCObject.h"
#include "script/TclHandlerSupport.h"
#include "script/TclList.h"
#include "script/TclObject.h"
#include "script/TclText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Native handlers that answer which class's version ran, so inheritance is
// visible from scripts.
int answerFirst(TclObject*, int, Tcl_Obj* const[]) {
    // TCL_STATIC makes Tcl keep the pointer without copying or freeing it, which suits a string
    // literal. The cast is there because Tcl_SetResult takes a char* that is not const.
    Tcl_SetResult(TgTclGlobs::interp, const_cast<char*>("First"), TCL_STATIC);
    return TCL_OK;
}
int answerSecond(TclObject*, int, Tcl_Obj* const[]) {
    Tcl_SetResult(TgTclGlobs::interp, const_cast<char*>("Second"), TCL_STATIC);
    return TCL_OK;
}
int answerOwn(TclObject*, int, Tcl_Obj* const[]) {
    Tcl_SetResult(TgTclGlobs::interp, const_cast<char*>("Own"), TCL_STATIC);
    return TCL_OK;
}
// Answers the words it was called with.
int answerWords(TclObject*, int objc, Tcl_Obj* const objv[]) {
    Tcl_SetObjResult(TgTclGlobs::interp, Tcl_NewListObj(objc, objv));
    return TCL_OK;
}
// Looks its argument up as a List.
int takeList(TclObject*, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) {
        return wrongArgsError(Tcl_GetString(objv[0]), Tcl_GetString(objv[1]));
    }
    // The lookup reports its own error, 210036 for a name without an object and 210037 for an
    // object of another class, so the handler has nothing to add before returning TCL_ERROR.
    TclList* list = findTclObjectOf<TclList>(Tcl_GetString(objv[2]), "List");
    if (list == nullptr) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(TgTclGlobs::interp, Tcl_NewIntObj(list->elements().count()));
    return TCL_OK;
}

// Registers native classes for the tests below. First and Second both have a method m, which makes
// the choice between two superclasses visible; Both inherits from the two and adds nothing,
// BothOwn adds its own m.
class NativeClassesTest : public ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        static const char* const objectSuper[] = {"Object", nullptr};
        static const TclMethodEntry firstMethods[] = {
            {"m", answerFirst}, {"onlyFirst", answerFirst}, {nullptr, nullptr}};
        static const TclMethodEntry secondMethods[] = {
            {"m", answerSecond}, {"onlySecond", answerSecond}, {nullptr, nullptr}};
        // First and Second come before Both and BothOwn, because a registration copies the
        // callbacks of the superclasses as they stand at that moment.
        new TclClass("First", TclObject::factory, objectSuper, firstMethods);
        new TclClass("Second", TclObject::factory, objectSuper, secondMethods);
        static const char* const bothSupers[] = {"First", "Second", nullptr};
        static const TclMethodEntry noMethods[] = {{nullptr, nullptr}};
        new TclClass("Both", TclObject::factory, bothSupers, noMethods);
        static const TclMethodEntry ownMethods[] = {{"m", answerOwn}, {nullptr, nullptr}};
        new TclClass("BothOwn", TclObject::factory, bothSupers, ownMethods);
        static const TclMethodEntry catchAll[] = {
            {"unknown", answerWords}, {"takeList", takeList}, {nullptr, nullptr}};
        new TclClass("CatchAll", TclObject::factory, objectSuper, catchAll);
        // Abstract and NoFactory differ from each other in the factory argument alone, so what the
        // test finds different between them comes from the factory.
        new TclClass("Abstract", abstractClassFactory, objectSuper, firstMethods);
        new TclClass("NoFactory", nullptr, objectSuper, firstMethods);
    }
};

TEST_F(NativeClassesTest, AbstractClassesHaveTheirMethodsButMakeNoObjects) {
    EXPECT_EQ(ok("lsort [Abstract info methods]"), "m onlyFirst");
    EXPECT_EQ(failure("Abstract new"), 210096);
    EXPECT_EQ(result(), "ERROR [210096]: The class \"Abstract\" makes no objects of its own.");
    // Without a factory a registration keeps no method table.
    EXPECT_EQ(ok("NoFactory info methods"), "");
    EXPECT_FALSE(commandExists("::NoFactory::constructor"));
    EXPECT_TRUE(commandExists("::Abstract::constructor"));
}

// The order of the superclass list decides: for b, m comes from First, listed before Second, while
// onlySecond has no rival. A qualified word picks the version of the class it names, even past the
// object's own m.
TEST_F(NativeClassesTest, FirstSuperclassWinsAndOwnMethodsWinOverInherited) {
    ok("Both new b; BothOwn new o");
    EXPECT_EQ(ok("b m"), "First");
    EXPECT_EQ(ok("b onlySecond"), "Second");
    EXPECT_EQ(ok("o m"), "Own");
    EXPECT_EQ(ok("o Second::m"), "Second");
    EXPECT_EQ(ok("o First::m"), "First");
    EXPECT_EQ(ok("o BothOwn::m"), "Own");
}

TEST_F(NativeClassesTest, InheritanceIsCopiedOnceAtRegistration) {
    auto* first = TclClass::find("First", true);
    static FuncCommand later(answerOwn);
    first->addCallback("later", &later);
    ok("First new f; Both new b");
    EXPECT_EQ(ok("f later"), "Own");
    // Both was registered in SetUp, before the callback was added to First, and its copy does not
    // grow afterwards. f finds the callback because First's own table was changed.
    EXPECT_EQ(failure("b later"), 210021);
}

TEST_F(NativeClassesTest, NativeUnknownReceivesUnknownObjectMethodAndArguments) {
    ok("CatchAll new c");
    EXPECT_EQ(ok("c frobnicate 1 {two words}"), "unknown c frobnicate 1 {two words}");
}

TEST_F(NativeClassesTest, ArgumentObjectsAreCheckedForTheirClass) {
    ok("CatchAll new c; set l [List new]; $l append x");
    EXPECT_EQ(ok("c takeList $l"), "1");
    EXPECT_EQ(failure("c takeList c"), 210037);
    EXPECT_EQ(failure("c takeList nothing"), 210036);
    EXPECT_EQ(failure("c takeList"), 210023);
}

class DispatchCases : public ScriptCaseTest {};
TEST_P(DispatchCases, Behaves) {
    runCase();
}

// Class C lists A before B and overrides n alone. So m on c is A's, n is C's own, and B's m is
// hidden unless the word is qualified.
const char* const hierarchy = R"(
    Class A : Object {method m method n}
    Class B : Object {method m}
    Class C : {A B} {method n}
    Class Unrelated : Object {method m}
    method A::m {this} {return A.m}
    method A::n {this} {return A.n}
    method B::m {this} {return B.m}
    method C::n {this} {return C.n}
    C new c
)";

// The numbers tell apart how a qualified word fails: 210020 when the class before "::" does not
// exist, 210032 when it exists but the object does not inherit from it, 210021 when the class fits
// but the method is missing. C::m gives A.m, because the named class answers with its inherited
// methods too. A method called unknown takes over for a missing plain word, yet is not asked when
// the qualifying class does not exist.
const ScriptCase dispatchCases[] = {
    {hierarchy, "c m", "A.m", 0},
    {hierarchy, "c n", "C.n", 0},
    {hierarchy, "c A::n", "A.n", 0},
    {hierarchy, "c B::m", "B.m", 0},
    {hierarchy, "c C::m", "A.m", 0},
    {hierarchy, "c Object::objType", "C", 0},
    {hierarchy, "c Unrelated::m", "", 210032},
    {hierarchy, "c Nowhere::m", "", 210020},
    {hierarchy, "c missing", "", 210021},
    {hierarchy, "c A::missing", "", 210021},
    {hierarchy, "c", "", 210022},
    {hierarchy, "c ::m", "", 210021},
    {"Class U : Object {method unknown}; method U::unknown args {return $args}; U new u",
     "u frobnicate 1 2", "unknown frobnicate 1 2", 0},
    {"Class U : Object {method unknown}; method U::unknown args {return $args}; U new u",
     "u Nowhere::m", "", 210020},
    {"Object new o", "o isA Object", "1", 0},
    {"Object new o", "o isA List", "0", 0},
    {"Object new o", "o isA NoSuchClass", "0", 0},
    {hierarchy, "c isA B", "1", 0},
    {hierarchy, "c objType", "C", 0},
    {"Object new o", "o delete; info commands o", "", 0},
};
INSTANTIATE_TEST_SUITE_P(Dispatch, DispatchCases, ::testing::ValuesIn(dispatchCases));

class WordCountCases : public ScriptCaseTest {};
TEST_P(WordCountCases, Behaves) {
    runCase();
}

// Rows with an empty setup call class commands and need no object. Too few and too many words
// share a number: "Object new" and "Object new a b" both give 210023. GCObject gives 210049
// instead, since its objects make their own names.
const ScriptCase wordCountCases[] = {
    {"Object new o", "o config", "", 210010},
    {"Object new o", "o config -a", "", 210010},
    {"Object new o", "o delete now", "", 210011},
    {"Object new o", "o isA", "", 210013},
    {"Object new o", "o isA A B", "", 210013},
    {"Object new o", "o objType x", "", 210014},
    {"", "Object new", "", 210023},
    {"", "Object new a b", "", 210023},
    {"", "GCObject new x", "", 210049},
    {"", "Object info", "", 210029},
    {"", "Object info nonsense", "", 210029},
    {"", "Object promote", "", 210030},
    {"", "Class Bad", "", 210024},
    {"", "Class Bad Object {} {}", "", 210024},
    {"", "Class Bad : Object {} {} extra", "", 210024},
    {"", "method", "", 210015},
    {"", "method A::m {}", "", 210015},
    {"", "constructor Object {}", "", 210018},
    {"", "selfPromoter Object {}", "", 210077},
};
INSTANTIATE_TEST_SUITE_P(WordCounts, WordCountCases, ::testing::ValuesIn(wordCountCases));

class ConfigTest : public ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        ok("Class K : Object {attribute a attribute b}; K new k");
    }
};

TEST_F(ConfigTest, AppliesEachPairAsAnAttributeOrMethodCall) {
    EXPECT_EQ(ok("k config -a 1 -b {two words}"), "");
    EXPECT_EQ(ok("k a"), "1");
    EXPECT_EQ(ok("k b"), "two words");
}

TEST_F(ConfigTest, BadOptionWordsFailBeforeAnythingIsApplied) {
    // The first script lacks a value, the second has a bad word in its second pair, the third
    // begins with one. In the first two the pair -a 1 is good in itself, so an empty a proves that
    // the words are checked before any pair is applied.
    for (const char* script : {"k config -a 1 -b", "k config -a 1 b 2", "k config a 1"}) {
        EXPECT_EQ(failure(script), 210010) << script;
        EXPECT_EQ(ok("k a"), "") << script;
    }
}

TEST_F(ConfigTest, AnUnknownSecondOptionFailsAfterTheFirstIsApplied) {
    // The check made beforehand looks at the form and count of the words, not at whether the
    // method exists. -zz is found missing when its turn comes, and by then a is set and stays set.
    EXPECT_EQ(failure("k config -a 1 -zz 2"), 210021);
    EXPECT_EQ(ok("k a"), "1");
}

TEST_F(ConfigTest, AttributesReadEmptyBeforeAnyWriteAndRefuseOtherCounts) {
    EXPECT_EQ(ok("k a"), "");
    EXPECT_EQ(failure("k a 1 2"), 210001);
    auto* k = TclObject::find("k", false);
    ok("k a 5");
    // Values are stored under the attribute's name qualified by its class. ASSERT stops here on
    // null, since the next line dereferences the pointer.
    ASSERT_NE(k->attribute("K::a"), nullptr);
    EXPECT_EQ(*k->attribute("K::a"), "5");
}

TEST_F(ObjectModelTest, CollectableObjectsRefuseDelete) {
    std::string name = ok("GCObject new");
    EXPECT_EQ(failure(name + " delete"), 210012);
    EXPECT_TRUE(commandExists(name));
}

TEST_F(ObjectModelTest, CollectableNamesCountAcrossClassesInHexadecimal) {
    std::string first = ok("List new");
    // The name is "@List", the number and "&": five characters before the digits and one after.
    // From "@Lista&", seven long, substr(5, 1) takes "a", which base 16 reads as 10.
    unsigned n = std::stoul(first.substr(5, first.size() - 6), nullptr, 16);
    char expected[32];
    std::snprintf(expected, sizeof expected, "@List%x&", n);
    EXPECT_EQ(first, expected);
    std::snprintf(expected, sizeof expected, "@Dictionary%x&", n + 1);
    EXPECT_EQ(ok("Dictionary new"), expected);
    // The list took n and the dictionary n + 1; the ten objects of the loop take n + 2 to n + 11,
    // which leaves n + 12 for the next.
    std::snprintf(expected, sizeof expected, "@GCObject%x&", n + 12);
    ok("for {set i 0} {$i < 10} {incr i} {GCObject new}");
    EXPECT_EQ(ok("GCObject new"), expected);
}

// The first name of a run needs a process of its own: the child process
// runs this test alone from the start.
TEST_F(ObjectModelTest, FirstCollectableNamesOfARun) {
    // The threadsafe style starts the test program anew for the child, so earlier tests have not
    // advanced the name counter. The fast style would fork with the counter as it stands.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Foo takes 1, the list 2 and the seven objects of the loop 3 to 9, so the last one is number
    // 10, written a. The child reports the outcome through its exit code.
    EXPECT_EXIT(
        {
            bool good =
                ok("Class Foo : GCObject {}; Foo new") == "@Foo1&" && ok("List new") == "@List2&" &&
                ok("for {set i 0} {$i < 7} {incr i} {GCObject new}; GCObject new") == "@GCObjecta&";
            std::_Exit(good ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TclGCObjectNames, MadeFromTextWithoutCounter) {
    EXPECT_EQ(TclGCObject::makeNameFrom("1.2.3:Cls"), "@1.2.3:Cls&");
}

// A native class whose destructor method says whether to fail, so that the
// destruction of an object can be watched while an error is in progress.
class DestructorTest : public ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        ok("Class D : Object {method destructor}");
        // The body uses global variables by their "::" names, because a method body has a frame of
        // its own. The error comes before ran is set, so ran is written just when the destructor
        // succeeds.
        ok("method D::destructor {this} {if {$::fail} {error destructorFailed}; set ::ran $this}");
    }

    // Starts an error with known result, errorInfo and errorCode.
    void startError() { ASSERT_EQ(eval("error pending pendingInfo {PENDING CODE}"), TCL_ERROR); }

    // The options object and the key are fresh, so a reference is taken on both. The value belongs
    // to the dictionary, so its text is copied before the dictionary is released. A missing key
    // leaves value null and gives an empty string.
    std::string option(const char* name) {
        Tcl_Obj* options = Tcl_GetReturnOptions(interp, TCL_ERROR);
        Tcl_IncrRefCount(options);
        Tcl_Obj* key = Tcl_NewStringObj(name, -1);
        Tcl_IncrRefCount(key);
        Tcl_Obj* value = nullptr;
        Tcl_DictObjGet(nullptr, options, key, &value);
        std::string text = value != nullptr ? Tcl_GetString(value) : "";
        Tcl_DecrRefCount(key);
        Tcl_DecrRefCount(options);
        return text;
    }
};

TEST_F(DestructorTest, ASucceedingDestructorKeepsThePendingError) {
    ok("set fail 0; D new d");
    // Looked up before the error starts: a script run afterwards would overwrite the pending
    // result that the checks compare.
    TclObject* d = TclObject::find("d", true);
    startError();
    TclObject::destroy(d);
    EXPECT_EQ(result(), "pending");
    EXPECT_EQ(option("-errorcode"), "PENDING CODE");
    // Tcl adds trace lines to errorInfo while the error unwinds, so just its beginning is
    // compared; rfind with position 0 matches at the start or not at all.
    EXPECT_EQ(option("-errorinfo").rfind("pendingInfo", 0), 0u) << option("-errorinfo");
    EXPECT_EQ(std::string(Tcl_GetVar(interp, "ran", TCL_GLOBAL_ONLY)), "d");
    EXPECT_FALSE(commandExists("d"));
    EXPECT_TRUE(currentExceptionHandler().isEmpty());
}

TEST_F(DestructorTest, AFailingDestructorReplacesThePendingError) {
    ok("set fail 1; D new d");
    TclObject* d = TclObject::find("d", true);
    startError();
    TclObject::destroy(d);
    // The destructor's own failure takes the place of both the result and the error code, and it
    // is also kept as an exception, 210048, whose text holds the script's message. The command
    // goes all the same.
    EXPECT_NE(result(), "pending");
    EXPECT_NE(option("-errorcode"), "PENDING CODE");
    ASSERT_EQ(currentExceptionHandler().count(), 1);
    EXPECT_EQ(currentExceptionHandler()[0]->number(), 210048);
    EXPECT_NE(std::string(currentExceptionHandler()[0]->text().chars()).find("destructorFailed"),
              std::string::npos);
    EXPECT_FALSE(commandExists("d"));
}

TEST_F(DestructorTest, DeleteRunsTheDestructorMethodAndAFailureBecomesTheError) {
    ok("set fail 0; D new d; d delete");
    EXPECT_EQ(ok("set ran"), "d");
    ok("set fail 1; D new e");
    EXPECT_EQ(failure("e delete"), 210048);
    EXPECT_FALSE(commandExists("e"));
}

// Destructor methods that delete their object again, by themselves or
// through a partner: the inner delete finds the destruction begun, each
// destructor runs once and the script goes on (the sanitizer sees any second
// free).
struct DeleteAgainCase {
    const char* name;
    const char* destructor;
    const char* script;
    // The objects in the order in which their destructors wrote themselves to ran; a destructor
    // run twice would show as a repeated name.
    const char* ran;
};

// In the partner rows the deletes nest. a's destructor notes a and deletes b, b's notes b and
// deletes a again, and that call runs nothing because a's destruction has begun, giving "a b". In
// the ring, b leads to c, c to a, and a back to b, giving "b c a".
const DeleteAgainCase deleteAgainCases[] = {
    {"GuardedSelfDelete",
     "if {![info exists ::going($this)]} {set ::going($this) 1; $this delete}; lappend ::ran $this",
     "D new a; a delete", "a"},
    {"UnguardedSelfDelete", "$this delete; lappend ::ran $this", "D new a; a delete", "a"},
    {"SelfDeleteTwice", "$this delete; $this delete; lappend ::ran $this", "D new a; a delete",
     "a"},
    {"PartnersDeleteEachOther", "lappend ::ran $this; $::partner($this) delete",
     "D new a; D new b; set partner(a) b; set partner(b) a; a delete", "a b"},
    {"ThreePartnersInARing", "lappend ::ran $this; $::partner($this) delete",
     "D new a; D new b; D new c; array set partner {a b b c c a}; b delete", "b c a"},
};

class DeleteAgainTest : public ObjectModelTest,
                        public ::testing::WithParamInterface<DeleteAgainCase> {};

TEST_P(DeleteAgainTest, EachDestructorRunsOnceAndTheScriptGoesOn) {
    const DeleteAgainCase& c = GetParam();
    ok("set ran {}; Class D : Object {method destructor}");
    ok(std::string("method D::destructor {this} {") + c.destructor + "}");
    // Reading ran in the same script means that an error from an inner delete would stop it before
    // the result is compared.
    EXPECT_EQ(ok(std::string(c.script) + "; set ran"), c.ran);
    EXPECT_EQ(ok("info commands {[abc]}"), "");
    EXPECT_TRUE(currentExceptionHandler().isEmpty());
    // Nothing of them is left for a later collection to find.
    EXPECT_EQ(ok("GCControl collect; D new d; set partner(d) d; d delete; lindex $ran end"), "d");
}

INSTANTIATE_TEST_SUITE_P(Destructors, DeleteAgainTest, ::testing::ValuesIn(deleteAgainCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The owner of an object frees it while the object's destructor method runs:
// the destruction that began it does not touch or free it again.
TEST_F(ObjectModelTest, AnObjectItsOwnerFreesDuringItsDestructorIsFreedOnce) {
    ok("set ran {}; Class D : Object {method destructor}");
    ok("method D::destructor {this} {lappend ::ran $this; freeByOwner; lappend ::ran after}");
    // The command below is given the address of this variable and not the object, because the
    // object does not exist yet. The variable is local, so freeByOwner may run just while this
    // test body does.
    TclObject* owned = nullptr;
    Tcl_CreateObjCommand(
        interp, "freeByOwner",
        [](ClientData data, Tcl_Interp*, int, Tcl_Obj* const[]) -> int {
            auto* slot = static_cast<TclObject**>(data);
            // Frees the object while its destruction is still on the call stack; the destroying
            // code may not use the object once the destructor script returns.
            delete *slot;
            return TCL_OK;
        },
        &owned, nullptr);
    ok("D new a");
    owned = TclObject::find("a", true);
    EXPECT_EQ(ok("a delete; set ran"), "a after");
    EXPECT_FALSE(commandExists("a"));
}

// Native code goes on with an object after its promoters and after each
// option of a configuration: their scripts cannot delete it (210095), and a
// script that catches the refusal has the object whole.
class DeleteWhileInUseCases : public ScriptCaseTest {};
TEST_P(DeleteWhileInUseCases, Behaves) {
    runCase();
}
// An uncaught refusal ends as 210048, a script error, with 210095 in errorCode. A failing
// selfPromoter takes the new object with it, so command a is gone in the second row; in the third
// the script catches the refusal and a stays. A failing promoter leaves o alive and already of
// class P. The last row stops at -gone, so -x is not applied and x reads empty.
const ScriptCase deleteWhileInUseCases[] = {
    {"Class S : Object {}; selfPromoter S {this} {$this delete}", "S new a", "", 210048},
    {"Class S : Object {}; selfPromoter S {this} {$this delete}",
     "catch {S new a}; list [string match {*210095*} $errorCode] [info commands a]", "1 {}", 0},
    {"Class S : Object {}; selfPromoter S {this} {catch {$this delete} m; set ::m $m}",
     "S new a; list [info commands a] [lindex $m 0]", "a ERROR", 0},
    {"Class P : Object {method promoter attribute x}; "
     "method P::promoter {this} {$this delete}; Object new o",
     "catch {P promote o -x 1}; list [string match {*210095*} $errorCode] [o objType]", "1 P", 0},
    {"Class C : Object {method gone attribute x}; method C::gone {this v} {$this delete}; "
     "C new c",
     "catch {c config -gone 1 -x 2}; list [string match {*210095*} $errorCode] [c x]", "1 {}", 0},
};
INSTANTIATE_TEST_SUITE_P(Objects, DeleteWhileInUseCases, ::testing::ValuesIn(deleteWhileInUseCases));

// Scripts can take an object's command away; the object must not be left
// with a name that points nowhere.
TEST_F(ObjectModelTest, RenamedOrDeletedCommandsDetachTheirObject) {
    ok("Object new a");
    TclObject* a = TclObject::find("a", true);
    // A rename moves the command but not the object's name: it answers as b while name() still
    // says a.
    ok("rename a b");
    EXPECT_EQ(ok("b objType"), "Object");
    EXPECT_TRUE(a->hasCommand());
    EXPECT_STREQ(a->name(), "a");
    // Renaming to the empty string deletes the command. The object itself lives on without one,
    // which is why the test destroys it by pointer at the end.
    ok("rename b {}");
    EXPECT_FALSE(a->hasCommand());
    EXPECT_STREQ(a->name(), "a");
    EXPECT_EQ(TclObject::find("a", false), nullptr);
    TclObject::destroy(a);
}

TEST_F(ObjectModelTest, ANewObjectUnderTheSameNameDetachesTheOldOne) {
    ok("Object new twin");
    TclObject* old = TclObject::find("twin", true);
    // Creating a command under a name in use makes Tcl delete the old command first, and that
    // detaches the old object.
    ok("Object new twin");
    TclObject* replacement = TclObject::find("twin", true);
    EXPECT_NE(old, replacement);
    EXPECT_FALSE(old->hasCommand());
    EXPECT_STREQ(old->name(), "twin");
    // Both objects are called twin. Destroying the detached one must leave the command alone,
    // since it now belongs to the replacement.
    TclObject::destroy(old);
    EXPECT_TRUE(commandExists("twin"));
    EXPECT_EQ(ok("twin objType"), "Object");
}

TEST_F(ObjectModelTest, FindOfAPlainObjectAsAClassIsNotOfClass) {
    ok("Object new plain");
    // With true a failed find returns null and also leaves an exception, which the test clears
    // before the next call so that index 0 is the new one. With false it just returns null.
    EXPECT_EQ(TclClass::find("plain", true), nullptr);
    ASSERT_EQ(currentExceptionHandler().count(), 1);
    EXPECT_EQ(currentExceptionHandler()[0]->number(), 210037);
    currentExceptionHandler().clear();
    EXPECT_EQ(TclClass::find("nothing", true), nullptr);
    EXPECT_EQ(currentExceptionHandler()[0]->number(), 210036);
    currentExceptionHandler().clear();
    EXPECT_EQ(TclClass::find("nothing", false), nullptr);
    EXPECT_TRUE(currentExceptionHandler().isEmpty());
}

TEST_F(ObjectModelTest, CallMethodComplainsOnlyWhenAsked) {
    ok("Object new o");
    TclObject* o = TclObject::find("o", true);
    TclClass* cls = o->objectClass();
    // With the last argument false a missing method counts as success, so native code can call an
    // optional method without testing for it first.
    EXPECT_EQ(cls->callMethod(o, "missing", 0, nullptr, false), TCL_OK);
    EXPECT_TRUE(currentExceptionHandler().isEmpty());
    EXPECT_EQ(cls->callMethod(o, "missing", 0, nullptr, true), TCL_ERROR);
    EXPECT_EQ(currentExceptionHandler()[0]->number(), 210021);
    EXPECT_EQ(cls->callMethod(o, "objType", 0, nullptr, true), TCL_OK);
    EXPECT_EQ(result(), "Object");
}

TEST_F(ObjectModelTest, ObjectsAreListedInCommandTableOrder) {
    ok("Object new one; Object new two; set l [List new]");
    CVList<TclObject> objects;
    TclObject::listObjects(objects);
    std::vector<std::string> listed;
    for (int i = 0; i < objects.count(); ++i) {
        listed.push_back(objects[i]->name());
    }
    // The same order as the interpreter's own walk over its commands.
    std::vector<std::string> commands;
    ok("info commands");
    int n = 0;
    Tcl_Obj** words = nullptr;
    // words points into the interpreter's result object, so the loop must run no script that would
    // replace the result before the last word is read.
    Tcl_ListObjGetElements(nullptr, Tcl_GetObjResult(interp), &n, &words);
    for (int i = 0; i < n; ++i) {
        if (TclObject::find(Tcl_GetString(words[i]), false) != nullptr) {
            commands.push_back(Tcl_GetString(words[i]));
        }
    }
    EXPECT_EQ(listed, commands);
    // Classes are objects as well and are listed beside the instances. Naming some of both rules
    // out that the two lists agreed by being empty.
    for (const char* name : {"one", "two", "Object", "List", "GCObject", "Dictionary"}) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    }
}

class CodeAttribTest : public ObjectModelTest {};

// Expansion is a single pass: text put in is not scanned again, so the name x%thisy stays whole,
// and an incomplete %thi or a lone % is copied as it stands.
TEST(TclCodeAttribExpansion, ReplacesEveryThisFromLeftToRight) {
    struct Case {
        const char* text;
        const char* name;
        const char* expanded;
    } cases[] = {
        {"puts %this", "o", "puts o"},   {"%this and %this", "o", "o and o"},
        {"%this%this", "ab", "abab"},    {"ends in %thi", "o", "ends in %thi"},
        {"ends in %", "o", "ends in %"}, {"%this", "x%thisy", "x%thisy"},
        {"no marker", "o", "no marker"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TclCodeAttrib::expandThis(c.text, c.name), c.expanded) << c.text;
    }
}

TEST_F(CodeAttribTest, StoresTheExpandedScriptWhichNativeCodeRunsLater) {
    TclClass* object = TclClass::find("Object", true);
    // The constructor argument is the key the script is stored under, the same one
    // evalAttributeScript is given below. The callback is static so that it outlives the test
    // body, as the class was handed its address.
    static TclCodeAttrib onEvent("Object::onEvent");
    object->addCallback("onEvent", &onEvent);
    ok("Object new w; w onEvent {set ::seen [list %this done]}");
    // %this is replaced when the attribute is set, not when the script runs, so the stored text
    // already says w.
    EXPECT_EQ(ok("w onEvent"), "set ::seen [list w done]");
    TclObject* w = TclObject::find("w", true);
    evalAttributeScript(w, "Object::onEvent");
    EXPECT_EQ(ok("set ::seen"), "w done");
    evalAttributeScript(w, "Object::nothing");
}

// The object's name goes into the stored script as the system's text: a
// name Windows-1252 cannot hold fails the setting, which stores nothing.
TEST_F(CodeAttribTest, ANameWindows1252CannotHoldStoresNoScript) {
    TclClass* object = TclClass::find("Object", true);
    static TclCodeAttrib onEvent("Object::onEvent");
    object->addCallback("onEvent", &onEvent);
    ok("Object new X\u4E2D");
    EXPECT_EQ(failure("X\u4E2D onEvent {puts %this}"), 210099) << result();
    // The message spells the character as an escape, so the doubled backslash here searches for a
    // backslash, u and four digits as plain text.
    EXPECT_NE(result().find("X\\u4E2D"), std::string::npos) << result();
    EXPECT_EQ(currentExceptionHandler().count(), 0);
    EXPECT_EQ(ok("X\u4E2D onEvent"), "");
}

} // namespace

namespace {

TEST_F(ObjectModelTest, EveryMessageOfTheObjectModelHasAText) {
    for (int number :
         {210001, 210004, 210005, 210006, 210010, 210011, 210012, 210013, 210014, 210015,
          210016, 210017, 210018, 210019, 210020, 210021, 210022, 210023, 210024, 210025,
          210026, 210027, 210029, 210030, 210031, 210032, 210033, 210035, 210036, 210037,
          210038, 210048, 210049, 210075, 210076, 210077, 210089}) {
        // Built without parameters, since the question is whether the number has a text at all;
        // one without it would give the fixed text compared below.
        Message message(ERROR, number);
        EXPECT_STRNE(message.text().chars(), "(Message not available)") << number;
    }
    EXPECT_TRUE(currentExceptionHandler().isEmpty());
}

TEST_F(ObjectModelTest, MessagesCarryTheirParametersInOrder) {
    struct Case {
        const char* script;
        int number;
        std::vector<std::string> parameters;
    } cases[] = {
        {"Object new o; o frob", 210021, {"frob", "Object"}},
        {"Object new o; o List::length", 210032, {"List", "Object"}},
        {"Object new o; o Nope::m", 210020, {"Nope"}},
        {"Object new a b", 210023, {"Object", "new"}},
        {"Class Q1 : Object {}; Class Q2 : Object {}; Q1 new q; Q2 promote q",
         210031,
         {"Q1", "q", "Q2"}},
        {"List new x", 210049, {"List"}},
        {"set l [List new]; $l search -fuzzy a", 210076, {"-fuzzy"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure(c.script), c.number) << c.script;
        ASSERT_FALSE(errorTexts().empty()) << c.script;
        std::string text = errorTexts().front();
        // Position just after the last parameter found. Searching from there checks the order: for
        // Q1, q, Q2 the q has to come after Q1, and Q2 after that q. A miss leaves the position
        // alone, so the remaining parameters are still looked for.
        size_t at = 0;
        for (const std::string& parameter : c.parameters) {
            size_t found = text.find(parameter, at);
            EXPECT_NE(found, std::string::npos) << c.script << ": " << text;
            at = found == std::string::npos ? at : found + parameter.size();
        }
        // Deletes the commands named exactly o or q, so no object of one case is left under those
        // names for the next; the classes Q1 and Q2 do not match the pattern.
        ok("foreach c [info commands] {if {[string match {[oq]} $c]} {rename $c {}}}");
    }
}

} // namespace
