// The class "OleAutoObject" against the fake automation server: creation,
// the conversion of arguments and results, name lookups and their cache,
// the typed calls, exceptions and the retry without a result, type
// libraries, and the references an object holds.
#include "FakeAutomationServer.h"
#include "ObjectModelFixture.h"

#include "foundation/ExceptionHandler.h"
#include "script/TclOleAutoObject.h"

#include <gmock/gmock.h>

#include <regex>

using namespace platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Drives automation objects from Tcl scripts and compares what the script sees with what the fake
// server recorded. Each test starts with one object in the Tcl variable "o" and an empty list of
// lookups. A script call leaves its member id, call kind, arguments and wish for a result in the
// server's invocations, which last() and lastArguments() read back. The records add up within a
// test, so a test that counts calls has to clear them or allow for earlier ones.
class OleAutoObjectTest : public ObjectModelTest {
protected:
    void SetUp() override {
        ObjectModelTest::SetUp();
        FakeAutomationServer::install();
        // Objects of earlier tests stay alive with the process once their
        // interpreter is gone.
        baseline = FakeAutomationServer::live;
        // This object is made after baseline is taken, so it counts as one above it. Creating it
        // comes before the clearing of the lookups, which keeps anything it looked up out of the
        // tests' expectations.
        ok("set o [OleAutoObject new Fake.Server]");
        FakeAutomationServer::lookups.clear();
    }
    void TearDown() override {
        // The recorded arguments can include interfaces, so they go while the interpreter and the
        // fake server are still in place.
        FakeAutomationServer::invocations.clear();
        ObjectModelTest::TearDown();
        FakeAutomationServer::uninstall();
    }

    // The number of live server objects before "o" was created; the tests compare against it
    // instead of against zero.
    int baseline = 0;

    const FakeAutomationServer::Invocation& last() {
        EXPECT_FALSE(FakeAutomationServer::invocations.empty());
        return FakeAutomationServer::invocations.back();
    }
    // The arguments of the last invocation in the script's order.
    std::vector<Variant> lastArguments() {
        // Automation passes arguments last to first, so the copy is reversed: "Echo a = b" is
        // recorded as b, the omitted one, a.
        std::vector<Variant> arguments = last().arguments;
        return std::vector<Variant>(arguments.rbegin(), arguments.rend());
    }
    std::vector<std::string> automationCommands() {
        std::string list = ok("info commands @OleAutoObject*");
        std::vector<std::string> names;
        int n = 0;
        const char** words = nullptr;
        if (Tcl_SplitList(nullptr, list.c_str(), &n, &words) == TCL_OK) {
            // Tcl_SplitList puts the array and its strings in one block, so the words are copied
            // before the single Tcl_Free.
            names.assign(words, words + n);
            Tcl_Free(reinterpret_cast<char*>(words));
        }
        return names;
    }
};

TEST_F(OleAutoObjectTest, ObjectsAreNamedAndCreatedFromTheirProgId) {
    std::string name = ok("set o");
    EXPECT_TRUE(std::regex_match(name, std::regex("@OleAutoObject[0-9a-f]+&"))) << name;
    auto* object = dynamic_cast<TclOleAutoObject*>(TclObject::find(name.c_str(), false));
    ASSERT_NE(object, nullptr);
    // An object created from a ProgID answers 0 here; one made for an interface in a result
    // answers 1.
    EXPECT_EQ(object->wrapped(), 0);
    EXPECT_EQ(object->automationName(), "Fake.Server");
    EXPECT_EQ(object->dispatch(), FakeAutomationServer::lastCreated);
    EXPECT_FALSE(object->isCollectable());
    EXPECT_EQ(ok("$o isA Object"), "1");
}

TEST_F(OleAutoObjectTest, AProgIdWithoutServerLeavesNoCommandBehind) {
    std::vector<std::string> before = automationCommands();
    EXPECT_EQ(failure("OleAutoObject new No.Such.Server"), 210082);
    EXPECT_THAT(errorTexts().front(), HasSubstr("No.Such.Server"));
    EXPECT_EQ(failure("OleAutoObject new Fake.Broken"), 210082);
    // The message number alone would not show a leftover command, so the list of commands is
    // compared with the one taken before the failures.
    EXPECT_EQ(automationCommands(), before);
    EXPECT_EQ(failure("OleAutoObject new"), 210078);
    EXPECT_EQ(failure("OleAutoObject new Fake.Server extra"), 210078);
    EXPECT_EQ(automationCommands(), before);
}

TEST_F(OleAutoObjectTest, ArgumentsBecomeVariantsByTheirText) {
    struct Case {
        const char* word;
        std::uint16_t type;
        double number;
        const char* text;
    } cases[] = {
        {"12", vtBstr, 0, "12"},        // integers pass as texts
        {"1.5", vtR8, 1.5, nullptr},    // a number with a point as a double
        {"=2.25", vtR8, 2.25, nullptr}, // behind "=" too
        {"=word", vtBstr, 0, "word"},   // "=" and a word: the word
        {"==", vtBstr, 0, "="},
        {"1.5e999", vtBstr, 0, "1.5e999"}, // out of range: a text
        {"1.2.3", vtBstr, 0, "1.2.3"},     // not a number as a whole: a text
        {"2.5 cm", vtBstr, 0, "2.5 cm"},
        {".5", vtBstr, 0, ".5"}, // a number must begin with a digit
        {"-1.5", vtBstr, 0, "-1.5"},
        {"caf\xc3\xa9", vtBstr, 0, "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // The word goes in through a variable so that Tcl does not parse it: "2.5 cm" stays one
        // argument in spite of its blank.
        Tcl_SetVar(interp, "word", c.word, 0);
        ok("$o Echo $word");
        std::vector<Variant> arguments = lastArguments();
        ASSERT_EQ(arguments.size(), 1u);
        EXPECT_EQ(arguments[0].type(), c.type);
        // Only the vtR8 rows fill in number and only the others fill in text, so the type decides
        // which field is compared.
        if (c.type == vtR8) {
            EXPECT_EQ(arguments[0].doubleValue(), c.number);
        } else {
            EXPECT_EQ(arguments[0].stringValue(), c.text);
        }
    }
}

TEST_F(OleAutoObjectTest, AnEqualsSignAloneLeavesTheArgumentOut) {
    ok("$o Echo a = b");
    std::vector<Variant> arguments = lastArguments();
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0].stringValue(), "a");
    // The omitted argument keeps its place as an error variant with the "parameter not found"
    // code, automation's mark for an optional argument left out. The word b therefore stays the
    // third argument.
    EXPECT_EQ(arguments[1].type(), vtError);
    EXPECT_EQ(arguments[1].errorValue(), dispParameterNotFound);
    EXPECT_EQ(arguments[2].stringValue(), "b");
    EXPECT_EQ(last().member, FakeAutomationServer::echo);
    EXPECT_EQ(last().kind, invokeMethod);
    EXPECT_TRUE(last().namedArguments.empty());
    EXPECT_TRUE(last().wantsResult);
}

TEST_F(OleAutoObjectTest, ResultsBecomeTexts) {
    // Doubles come back with six decimals, so 1.5 reads "1.500000". A true boolean is -1 inside
    // its variant but reads "1", and an array becomes a list of its elements. An empty result
    // gives an empty text.
    struct Case {
        const char* script;
        const char* result;
    } cases[] = {
        {"$o Echo text", "text"},
        {"$o Echo 1.5", "1.500000"},
        {"$o Real", "2.500000"},
        {"$o Echo", ""},
        {"$o Truth yes", "1"},
        {"$o Truth no", "0"},
        {"$o Numbers", "-1 0 7"},
        {"$o Bytes", "0 255"},
        {"$o Reference", "42"},
        {"$o Nothing", ""},
        {"$o Echo caf\xc3\xa9", "caf\xc3\xa9"},
        {"$o knownDispatch Echo 0002 -2", "-2"},
        {"$o knownDispatch Echo 000b 1", "1"},
        {"$o knownDispatch Echo 0011 200", "200"},
        {"$o knownDispatch Echo 0004 0.5", "0.500000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ok(c.script), c.result) << c.script;
    }
}

TEST_F(OleAutoObjectTest, ResultsWithoutTextAreErrors) {
    // The call itself is made; what fails is turning its result into a text, and the message names
    // the member.
    EXPECT_EQ(failure("$o Money"), 210084);
    EXPECT_THAT(errorTexts().front(), HasSubstr("Money"));
    EXPECT_EQ(failure("$o Words"), 210084);
}

TEST_F(OleAutoObjectTest, AnInterfaceInAResultIsANewObjectThatPassesBackUnchanged) {
    std::string child = ok("set c [$o Child]");
    EXPECT_TRUE(std::regex_match(child, std::regex("@OleAutoObject[0-9a-f]+&"))) << child;
    EXPECT_NE(child, ok("set o"));
    auto* wrapper = dynamic_cast<TclOleAutoObject*>(TclObject::find(child.c_str(), false));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->wrapped(), 1);
    // No ProgID is known for an interface that came out of a call.
    EXPECT_EQ(wrapper->automationName(), "<unknown>");

    EXPECT_EQ(ok("$o IsChild $c"), "1");
    ASSERT_EQ(lastArguments().size(), 1u);
    EXPECT_EQ(lastArguments()[0].type(), vtDispatch);
    // The object's name in the script turns back into the very interface pointer it wraps, not
    // into a text.
    EXPECT_EQ(lastArguments()[0].dispatchValue(), wrapper->dispatch());
    EXPECT_EQ(ok("$c Echo from-child"), "from-child");
    // Each result is an object of its own.
    EXPECT_NE(ok("$o Child"), child);

    // A word shaped like an object name that matches no object is an error and is not passed on as
    // plain text.
    EXPECT_EQ(failure("$o IsChild @OleAutoObjectffff&"), 210036);
}

TEST_F(OleAutoObjectTest, NamesAreLookedUpOnceAndCachedExactly) {
    ok("$o Echo 1; $o Echo 2; $o property Count; $o property Count 3; $o Echo 4");
    // Five calls need two lookups: the three Echo calls share one, and the get and the put of
    // Count share the other.
    EXPECT_THAT(FakeAutomationServer::lookups, ElementsAre("Echo", "Count"));
    EXPECT_EQ(failure("$o echo 1"), 210085) << "names compare with case";
    EXPECT_EQ(failure("$o echo 1"), 210085) << "a failed lookup is not cached";
    EXPECT_THAT(FakeAutomationServer::lookups, ElementsAre("Echo", "Count", "echo", "echo"));
}

TEST_F(OleAutoObjectTest, AnUnknownMemberIsNeverCalled) {
    FakeAutomationServer::invocations.clear();
    EXPECT_EQ(failure("$o Missing 1"), 210085);
    EXPECT_THAT(errorTexts().front(), HasSubstr("Missing"));
    EXPECT_EQ(failure("$o property Missing"), 210085);
    EXPECT_EQ(failure("$o property Missing value"), 210085);
    EXPECT_EQ(failure("$o propertyget Missing 1"), 210085);
    EXPECT_EQ(failure("$o knownDispatch Missing 0003 1"), 210085);
    // Methods, property gets and puts, indexed gets and typed calls all stop at the failed lookup,
    // before the server is invoked.
    EXPECT_TRUE(FakeAutomationServer::invocations.empty());
}

TEST_F(OleAutoObjectTest, PropertiesAreGotAndPutAsTexts) {
    EXPECT_EQ(ok("$o property Count 17"), "");
    EXPECT_EQ(last().kind, invokePropertyPut);
    // Automation marks the new value of a put with this reserved id as a named argument, even
    // though it is the only argument.
    EXPECT_THAT(last().namedArguments, ElementsAre(dispIdPropertyPut));
    ASSERT_EQ(last().arguments.size(), 1u);
    EXPECT_EQ(last().arguments[0].type(), vtBstr) << "a put passes the value as a text";
    EXPECT_FALSE(last().wantsResult);
    EXPECT_EQ(ok("$o property Count"), "17");
    EXPECT_EQ(last().kind, invokePropertyGet);
    EXPECT_TRUE(last().arguments.empty());
    // "property" takes a name and at most one value, while "propertyget" takes a name and exactly
    // one index.
    EXPECT_EQ(failure("$o property"), 210023);
    EXPECT_EQ(failure("$o property Count 1 2"), 210023);
    EXPECT_EQ(failure("$o propertyget Count"), 210023);
    EXPECT_EQ(failure("$o propertyget Count 1 2"), 210023);
}

TEST_F(OleAutoObjectTest, ItemInAnyCaseIsTheDefaultMemberWithoutLookup) {
    for (const char* name : {"Item", "item", "ITEM"}) {
        // The name goes in through a variable, so one script text serves all three spellings.
        Tcl_SetVar(interp, "name", name, 0);
        EXPECT_EQ(ok("$o propertyget $name 3"), "item 3") << name;
        EXPECT_EQ(last().member, dispIdValue);
        EXPECT_EQ(last().kind, invokePropertyGet);
        EXPECT_EQ(last().arguments.size(), 1u);
    }
    // SetUp emptied the list, so any lookup of the three spellings would show here.
    EXPECT_TRUE(FakeAutomationServer::lookups.empty());
    EXPECT_EQ(ok("$o propertyget Count x"), "");
    EXPECT_THAT(FakeAutomationServer::lookups, ElementsAre("Count"));
    EXPECT_EQ(last().member, FakeAutomationServer::count);
    // The default member's own failure is a failed get.
    EXPECT_EQ(failure("$o propertyget Item 1.5"), 210087);
}

TEST_F(OleAutoObjectTest, AnExceptionGivesItsSourceAndDescription) {
    EXPECT_EQ(failure("$o Fail"), 210083);
    // This has to be a copy: errorTexts() answers a temporary vector, and a reference to its front
    // would dangle after this statement.
    const std::string text = errorTexts().front();
    EXPECT_THAT(text, HasSubstr("Fail"));
    EXPECT_THAT(
        text, HasSubstr("\nSource: Fake server\nDescription: The fake server was asked to fail."));
    // The empty type string fits a call without arguments, as each argument needs four characters.
    // A typed call's exception message has "<unknown>" in it.
    EXPECT_EQ(failure("$o knownDispatch Fail {}"), 210083);
    EXPECT_THAT(errorTexts().front(), HasSubstr("<unknown>"));
    EXPECT_THAT(errorTexts().front(), HasSubstr("\nSource: Fake server"));
}

TEST_F(OleAutoObjectTest, AHighMemberIdIsRetriedWithoutResult) {
    EXPECT_EQ(ok("$o Retried 1"), "");
    // One script call makes two invocations. The first asks for a result and fails, the second
    // repeats the same argument without asking for one, and the script gets an empty text.
    ASSERT_EQ(FakeAutomationServer::invocations.size(), 2u);
    EXPECT_TRUE(FakeAutomationServer::invocations[0].wantsResult);
    EXPECT_FALSE(FakeAutomationServer::invocations[1].wantsResult);
    EXPECT_EQ(FakeAutomationServer::invocations[1].arguments.size(), 1u);
    EXPECT_EQ(ok("$o knownDispatch Retried 0003 1"), "");
    // The records were not cleared in between, so the two invocations of the typed call come on
    // top of the first two.
    EXPECT_EQ(FakeAutomationServer::invocations.size(), 4u);
    // Below 0x8000 an exception is a failure at once.
    FakeAutomationServer::invocations.clear();
    failure("$o Fail");
    EXPECT_EQ(FakeAutomationServer::invocations.size(), 1u);
}

// Each argument is described by four hexadecimal characters, read without regard to case. Values
// too wide for a short or a byte are cut to their low bits: 70000 - 65536 = 4464 and 300 - 256 =
// 44.
TEST_F(OleAutoObjectTest, TypeCodesConvertTheirArguments) {
    struct Case {
        const char* types;
        const char* word;
        std::uint16_t type;
        double value; // the number, or the boolean's -1 or 0
    } cases[] = {
        {"0002", "70000", vtI2, 4464}, // the low 16 bits
        {"0003", "-7", vtI4, -7},
        {"001d", "8", vtI4, 8},
        {"001D", "8", vtI4, 8},
        {"0x03", "9", vtI4, 9},  // any other character is the digit 0
        {"00030", "9", vtI4, 9}, // characters beyond four per argument are ignored
        {"0004", "0.1", vtR4, static_cast<double>(0.1f)},
        {"0005", "0.1", vtR8, 0.1},
        {"0007", "36526.5", vtDate, 36526.5},
        {"000b", "yes", vtBool, -1},
        {"000B", "false", vtBool, 0},
        {"0011", "300", vtUI1, 44}, // the low 8 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.types) + " " + c.word);
        Tcl_SetVar(interp, "types", c.types, 0);
        Tcl_SetVar(interp, "word", c.word, 0);
        ok("$o knownDispatch Echo $types $word");
        std::vector<Variant> arguments = lastArguments();
        ASSERT_EQ(arguments.size(), 1u);
        const Variant& v = arguments[0];
        ASSERT_EQ(v.type(), c.type);
        // Every type is widened to double for one comparison. A float widens exactly but is not
        // equal to the double 0.1, which is why the vtR4 row expects 0.1f cast to double.
        double got = c.type == vtI2     ? v.shortValue()
                     : c.type == vtI4   ? v.longValue()
                     : c.type == vtR4   ? v.floatValue()
                     : c.type == vtBool ? v.boolValue()
                     : c.type == vtUI1  ? v.byteValue()
                                        : v.doubleValue();
        EXPECT_EQ(got, c.value);
    }
    // Both codes pass the word on as a text, even though "12" would also read as a number.
    for (const char* types : {"0008", "001b"}) {
        Tcl_SetVar(interp, "types", types, 0);
        ok("$o knownDispatch Echo $types 12");
        ASSERT_EQ(lastArguments().size(), 1u);
        EXPECT_EQ(lastArguments()[0].type(), vtBstr) << types;
        EXPECT_EQ(lastArguments()[0].stringValue(), "12");
    }
    // The twelve characters split into 0003, 0008 and 000b, which convert "1", "two" and "true" in
    // that order.
    ok("$o knownDispatch Echo 00030008000b 1 two true");
    std::vector<Variant> arguments = lastArguments();
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0].type(), vtI4);
    EXPECT_EQ(arguments[1].type(), vtBstr);
    EXPECT_EQ(arguments[2].type(), vtBool);
}

TEST_F(OleAutoObjectTest, TypedCallsCheckTheirWordsAndMakeNoCallOnAFailedConversion) {
    FakeAutomationServer::invocations.clear();
    // The rows follow the stages of a typed call: too few words (210079), type characters that do
    // not match the number of arguments (210080), an unsupported type code (210081) and a word
    // that does not convert (210048). "000" is one character short for one argument, and "0003"
    // covers only the first of two.
    struct Case {
        const char* script;
        int error;
    } cases[] = {
        {"$o knownDispatch", 210079},
        {"$o knownDispatch Echo", 210079},
        {"$o knownDispatch Echo 0003", 210080},
        {"$o knownDispatch Echo 000 1", 210080},
        {"$o knownDispatch Echo 0003 1 2", 210080},
        {"$o knownDispatch Echo 0009 1", 210081},
        {"$o knownDispatch Echo 0006 1", 210081},
        {"$o knownDispatch Echo 0003 one", 210048},
        {"$o knownDispatch Echo 0002 1.5", 210048},
        {"$o knownDispatch Echo 0005 x", 210048},
        {"$o knownDispatch Echo 000b maybe", 210048},
        {"$o knownDispatch Echo 00080003 fine bad", 210048},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure(c.script), c.error) << c.script;
    }
    // This matters most for the last row: "fine" converts, "bad" does not, and even then nothing
    // is sent.
    EXPECT_TRUE(FakeAutomationServer::invocations.empty());
}

TEST_F(OleAutoObjectTest, ATypeLibraryAnswersNameLookups) {
    // The 0 here is read from a message that exists, since errorTexts() has a front. As failure()
    // also answers 0 for an error without any message, the text is checked too.
    EXPECT_EQ(failure("$o loadTypeLibrary"), 0);
    EXPECT_EQ(errorTexts().front(), "Usage: loadTypeLibrary <library>");
    EXPECT_EQ(failure("$o loadTypeLibrary missing.tlb"), 0);
    EXPECT_THAT(errorTexts().front(), HasSubstr("loadTypeLibrary failed:  '"));

    // This lookup happens before the library is loaded, so the server answers it and the name is
    // cached.
    ok("$o Echo cached");
    EXPECT_EQ(last().member, FakeAutomationServer::echo);
    ASSERT_EQ(ok("$o loadTypeLibrary fake.tlb"), "");
    ok("$o Echo again");
    EXPECT_EQ(last().member, FakeAutomationServer::echo) << "cached names keep their ids";
    EXPECT_EQ(ok("$o property Count"), "");
    EXPECT_EQ(last().member, FakeAutomationServer::count);
    // A name the library does not know is the default member, never cached.
    EXPECT_EQ(ok("$o propertyget Unknown word"), "item word");
    EXPECT_EQ(last().member, dispIdValue);
    ok("$o propertyget Unknown word");
    // Lookups answered by the library are recorded with the prefix "library:". Echo appears once
    // and without it, because the cache still serves it after the load, while Unknown appears
    // twice because it is asked for each time.
    EXPECT_THAT(FakeAutomationServer::lookups,
                ElementsAre("Echo", "library:Count", "library:Unknown", "library:Unknown"));

    // A failed load leaves no library: the server answers again.
    failure("$o loadTypeLibrary missing.tlb");
    // With the library the same script answered "item word"; without one the unknown name is an
    // error again.
    EXPECT_EQ(failure("$o propertyget Unknown word"), 210085);
}

TEST_F(OleAutoObjectTest, DeletingTheObjectsReleasesTheServer) {
    ok("set c [$o Child]; $o IsChild $c");
    // The recorded IsChild argument is the child's interface, so the records are dropped before
    // live objects are counted.
    FakeAutomationServer::invocations.clear();
    // One for "o" and one for the child in "c".
    EXPECT_EQ(FakeAutomationServer::live, baseline + 2);
    ok("$o delete");
    EXPECT_EQ(FakeAutomationServer::live, baseline + 1) << "the sub-object's wrapper holds it";
    ok("$c delete");
    EXPECT_EQ(FakeAutomationServer::live, baseline);
}

} // namespace
