// The word checks, usage listings, enumeration conversions and result
// helpers of the Tcl methods over remote interfaces, through a small class
// "Probe" whose methods call them as generated handlers do.
#include "tests/orb/OrbTclFixture.h"

#include "orb/tcl/TclAlternatives.h"
#include "orb/tcl/TclMethodArgs.h"
#include "orb/tcl/TclResultHelpers.h"
#include "script/TclClass.h"
#include "script/TclText.h"

namespace {

// Two rows are signatures of m, one per overload. No row is named "other", and logFileContents
// appears only under its Stub name; the usage tests rely on both.
const OperationEntry probeOperations[] = {
    {"_packObject()", 0},         {"findClient(String const & host, int pid)", 1},
    {"m(int a, int b)", 2},       {"m(int a)", 3},
    {"logFileContentsStub()", 4}, {"all(ORB_Sequence<OBID> const & ids, PathName & path)", 5},
};
// The 6 is the number of rows in probeOperations. That table has no closing row, so the count must
// change with it.
const InterfaceDescriptor probeInterface = {"Probe", "Probe", 6, probeOperations};

// A row gives the option without its dash, then the fewest and the most words that may follow it:
// -opt takes two, -one takes one. The row index is the variant number that selectMethodVariant
// returns, and the null name ends the table.
const TclMethodVariant mVariants[] = {{"opt", 2, 2}, {"one", 1, 1}, {nullptr, 0, 0}};

// Generated handlers answer the words they were left with.
int answerWords(int objc, Tcl_Obj* const objv[], int variant = -1) {
    // The result is a Tcl list of the words, with the variant number as a last element if there is
    // one: "p m -opt 1 2" answers "1 2 0". The default of -1 adds nothing.
    Tcl_Obj* list = Tcl_NewListObj(objc, objv);
    if (variant >= 0)
        Tcl_ListObjAppendElement(nullptr, list, Tcl_NewIntObj(variant));
    Tcl_SetObjResult(TgTclGlobs::interp, list);
    return TCL_OK;
}

int findClientMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // The bounds count only the words after the method name, so "p findClient h 12" has two. A
    // failed check has already reported its errors, and the handler just returns.
    if (checkMethodArgCount(object, objc, objv, 2, 2, &probeInterface) != 0)
        return TCL_ERROR;
    return answerWords(objc, objv);
}

int mMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // The 1 makes row 1 of mVariants, "one", the default, so "p m 7" runs as variant 1. The option
    // word is gone from objc and objv afterwards, which is why the answers do not contain it.
    const int variant = selectMethodVariant(object, objc, objv, mVariants, 1, &probeInterface);
    if (variant < 0)
        return TCL_ERROR;
    return answerWords(objc, objv, variant);
}

// Without a default variant.
int strictMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // With -1 there is nothing to fall back on: "p strict 7" fails with 113004 where "p m 7"
    // succeeds.
    const int variant = selectMethodVariant(object, objc, objv, mVariants, -1, &probeInterface);
    if (variant < 0)
        return TCL_ERROR;
    return answerWords(objc, objv, variant);
}

int logFileContentsMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    if (checkMethodArgCount(object, objc, objv, 0, 0, &probeInterface) != 0)
        return TCL_ERROR;
    return returnString("contents");
}

// A method no signature describes, and one checked without a descriptor.
int otherMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    if (checkMethodArgCount(object, objc, objv, 0, 0, &probeInterface) != 0)
        return TCL_ERROR;
    return returnLong(0);
}

int quietMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    // Without a descriptor there are no signatures to list, so a wrong count gives 210023 alone.
    if (checkMethodArgCount(object, objc, objv, 0, 0, nullptr) != 0)
        return TCL_ERROR;
    return returnLong(0);
}

class TclMethodArgsTest : public OrbTclFixture<BrokerTest> {
protected:
    void SetUp() override {
        OrbTclFixture<BrokerTest>::SetUp();
        // Both tables are static, so the pointers handed to TclClass stay valid after SetUp
        // returns. Each ends with a null row.
        static const char* const supers[] = {"Object", nullptr};
        static const TclMethodEntry methods[] = {{"findClient", findClientMethod},
                                                 {"m", mMethod},
                                                 {"strict", strictMethod},
                                                 {"logFileContents", logFileContentsMethod},
                                                 {"all", otherMethod},
                                                 {"other", otherMethod},
                                                 {"quiet", quietMethod},
                                                 {nullptr, nullptr}};
        new TclClass("Probe", TclObject::factory, supers, methods);
        ok("Probe new p");
    }

    // The listing a failed call showed below its 210023, from its first
    // line end on (the wording before it is the message file's).
    std::string listing() {
        // A wrong word count leaves two triples, the error and then the listing, whose text is the
        // third element. The result starts with the line end itself, as in "\n
        // logFileContents()\n". The bracketed texts make a missing listing show up as a readable
        // mismatch instead of an access out of range.
        const auto triples = errorTriples();
        if (triples.size() != 2 || triples[1].size() != 3)
            return "<no listing>";
        EXPECT_EQ(triples[1][0], "MESSAGE") << "the listing is a plain message";
        const std::string& text = triples[1][2];
        const auto at = text.find('\n');
        return at == std::string::npos ? "<no line end>" : text.substr(at);
    }
};

// The padding is the text up to the opening parenthesis plus 2 for the indent that the listing
// puts before a usage line: "findClient(" has 11 characters, which gives 13, and "m -opt (" has 8,
// which gives 10. The lines also drop const and &, shorten ORB_Sequence to Sequence, and show the
// method's name in place of the declared one.
TEST_F(TclMethodArgsTest, TheUsageLinesAlignEveryParameterUnderTheFirst) {
    struct Case {
        const char* declared;
        const char* method;
        const char* signature;
        const char* option;
        std::string line;
    } cases[] = {
        {"findClient", "findClient", "findClient(String const & host, int pid)", "",
         "findClient(String host,\n" + std::string(13, ' ') + "int pid)"},
        {"m", "m", "m(int a, int b)", "-opt", "m -opt (int a,\n" + std::string(10, ' ') + "int b)"},
        {"m", "m", "m(int a, int b)", "[-opt]",
         "m [-opt] (int a,\n" + std::string(12, ' ') + "int b)"},
        {"logFileContentsStub", "logFileContents", "logFileContentsStub()", "",
         "logFileContents()"},
        {"all", "all", "all(ORB_Sequence<OBID> const & ids, PathName & path)", "",
         "all(Sequence<OBID> ids,\n" + std::string(6, ' ') + "PathName path)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signature);
        EXPECT_EQ(formatUsageLine(c.declared, c.method, c.signature, c.option).chars(), c.line);
    }
}

TEST_F(TclMethodArgsTest, AWrongWordCountShowsTheErrorAboveTheUsage) {
    EXPECT_EQ(fails("p findClient host"), (std::vector<int>{210023, 113006}));
    EXPECT_EQ(listing(), "\n  findClient(String host,\n" + std::string(13, ' ') + "int pid)\n");
    EXPECT_EQ(fails("p logFileContents extra"), (std::vector<int>{210023, 113006}));
    EXPECT_EQ(listing(), "\n  logFileContents()\n");
    // No signature of that name, or no descriptor: the error alone.
    EXPECT_EQ(fails("p other extra"), (std::vector<int>{210023}));
    // Same outcome as "other" by a different route: there the descriptor has no matching
    // signature, here there is no descriptor.
    EXPECT_EQ(fails("p quiet extra"), (std::vector<int>{210023}));
    EXPECT_EQ(ok("p findClient h 12"), "h 12");
    EXPECT_EQ(ok("p logFileContents"), "contents");
}

// One word after -opt is too few, and the listing then shows both overloads, not just the chosen
// one. The brackets around -one mark the default variant that mMethod passes.
TEST_F(TclMethodArgsTest, TheUsageOfVariantsListsEveryOverloadWithItsOption) {
    EXPECT_EQ(fails("p m -opt 1"), (std::vector<int>{210023, 113006}));
    EXPECT_EQ(listing(),
              "\n  m -opt (int a,\n" + std::string(10, ' ') + "int b)\n  m [-one] (int a)\n");
}

// 113005 is an unknown option and 113004 a missing one where there is no default. In the last case
// -one is recognised and removed, which leaves no words where one is needed, so the count error
// and the usage follow.
TEST_F(TclMethodArgsTest, AnOptionWordPicksTheVariant) {
    struct Case {
        const char* script;
        const char* result; // the words left and the variant
        std::vector<int> errors;
    } cases[] = {
        {"p m -opt 1 2", "1 2 0", {}},
        {"p m -one 7", "7 1", {}},
        {"p m 7", "7 1", {}}, // the default variant, no word consumed
        {"p m -two 7", "", {113005}},
        {"p m -5", "", {113005}}, // a negative number is an option word too
        {"p strict 7", "", {113004}},
        {"p strict -opt 1 2", "1 2 0", {}},
        {"p m -one", "", {210023, 113006}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        if (c.errors.empty())
            EXPECT_EQ(ok(c.script), c.result);
        else
            EXPECT_EQ(fails(c.script), c.errors);
    }
    // Run once more to look at the wording: the message must name the refused word and list the
    // options with their dashes, in table order.
    fails("p m -two 7");
    const auto unknown = errorTriples();
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_NE(unknown[0][2].find("-two"), std::string::npos) << unknown[0][2];
    EXPECT_NE(unknown[0][2].find("-opt, -one"), std::string::npos) << unknown[0][2];
}

// The values are single bits, so names can be combined: "red blue" is 1 | 4 = 5. The null name
// ends the table.
const TclAlternative colours[] = {{"red", 1}, {"green", 2}, {"blue", 4}, {nullptr, -1}};

// The text is split as a Tcl list, so "{red} green" is the two names red and green, 1 | 2 = 3.
// Names match by exact case, and one unknown name refuses the whole text.
TEST_F(TclMethodArgsTest, EnumerationNamesAndListsOfThem) {
    struct Case {
        const char* text;
        int result;
        int value;
        const char* named; // the text the message names
    } cases[] = {
        {"green", 0, 2, nullptr},
        {"red blue", 0, 5, nullptr},
        {"{red} green", 0, 3, nullptr},
        {"purple", -1, 0, "\"purple\""},
        {"red purple", -1, 0, "\"purple\""},
        {"Red", -1, 0, "\"Red\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        handler.clear();
        // No case expects -7, so a call that reports success without storing a value fails the
        // comparison.
        int value = -7;
        EXPECT_EQ(parseEnumValue(c.text, value, colours, "Probe::Colour"), c.result);
        if (c.result == 0) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(handler.count(), 0);
        } else {
            ASSERT_EQ(numbers(), (std::vector<int>{113002}));
            EXPECT_NE(textOf(0).find(c.named), std::string::npos) << textOf(0);
            EXPECT_NE(textOf(0).find("Probe::Colour"), std::string::npos) << textOf(0);
            EXPECT_NE(textOf(0).find("red, green, blue"), std::string::npos) << textOf(0);
        }
    }
    // A list Tcl cannot split: its Tcl error, then 113002.
    handler.clear();
    int value = 0;
    EXPECT_EQ(parseEnumValue("red {green", value, colours, "Probe::Colour"), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{210048, 113002}));
}

// The names are still combined bit by bit, but the outcome must be a value in the table. "fixed
// fixed" stays 1, "none fixed" is 0 | 1 = 1, and "fixed frozen" is 3, which no row has. A blank
// text makes 0, which is accepted only where a row holds 0.
TEST_F(TclMethodArgsTest, AWordOfSeveralNamesMustMakeOneOfTheValuesWhereTheyAreNoFlags) {
    const TclAlternative statuses[] = {{"none", 0}, {"fixed", 1}, {"frozen", 2}, {"pinned", 2}, {nullptr, -1}};
    const TclAlternative numbered[] = {{"one", 1}, {"two", 2}, {nullptr, -1}};
    struct Case {
        const char* text;
        const TclAlternative* table;
        int result;
        int value;
    } cases[] = {
        {"fixed", statuses, 0, 1},
        {"fixed fixed", statuses, 0, 1},
        {"frozen pinned", statuses, 0, 2},
        {" ", statuses, 0, 0},
        {"fixed frozen", statuses, -1, 0},
        {"none fixed", statuses, 0, 1},
        {"fixed frozen fixed", statuses, -1, 0},
        {" ", numbered, -1, 0},
        {"one two", numbered, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        handler.clear();
        int value = -7;
        // The enumValue argument asks for this check. Without it, as in the test above, "red blue"
        // gives 5 although no colour has that value.
        EXPECT_EQ(parseEnumValue(c.text, value, c.table, "Probe::Status", enumValue), c.result);
        if (c.result == 0) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(handler.count(), 0);
        } else {
            ASSERT_EQ(numbers(), (std::vector<int>{113002}));
            // The message quotes the whole text here, since the names are known and only their
            // combination is wrong.
            EXPECT_NE(textOf(0).find(std::string("\"") + c.text + "\""), std::string::npos) << textOf(0);
        }
    }
}

TEST_F(TclMethodArgsTest, EnumerationValuesGiveTheirNames) {
    EXPECT_STREQ(lookupEnumValueName(4, colours, "Probe::Colour"), "blue");
    EXPECT_EQ(handler.count(), 0);
    // Lookup needs a row with exactly this value: 3 would be red and green together, but it is not
    // taken apart into names.
    EXPECT_EQ(lookupEnumValueName(3, colours, "Probe::Colour"), nullptr);
    EXPECT_EQ(numbers(), (std::vector<int>{113003}));
    EXPECT_NE(textOf(0).find("3"), std::string::npos);
    EXPECT_EQ(enumNameList(colours), "red, green, blue");
}

TEST_F(TclMethodArgsTest, ResultHelpersSetNothingAfterAnError) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("before", -1));
    // With an error on the handler the helpers return 1 and leave the interpreter's result alone,
    // so "before" must survive all three calls.
    handler.add(ERROR, 120013);
    EXPECT_EQ(returnLong(5), 1);
    EXPECT_EQ(returnString("x"), 1);
    EXPECT_EQ(returnDouble(1.5), 1);
    EXPECT_EQ(result(), "before");
    EXPECT_EQ(commandHasErrors(), 1);
    handler.clear();
    EXPECT_EQ(commandHasErrors(), 0);
    // A warning reports on work that was done.
    handler.add(WARNING, 120013);
    EXPECT_EQ(returnLong(5), 0);
    EXPECT_EQ(result(), "5");
    handler.clear();
    // The lambdas capture nothing, so they convert to plain function pointers. The true passed to
    // returnText cuts "hello" to its first character, and 4294967295 must not come out as -1.
    struct Case {
        int (*set)();
        const char* result;
    } cases[] = {
        {[] { return returnLong(-5); }, "-5"},
        {[] { return returnUnsignedLong(4294967295ul); }, "4294967295"},
        {[] { return returnDouble(0.5); }, "0.5"},
        {[] { return returnText("hello"); }, "hello"},
        {[] { return returnText("hello", true); }, "h"},
        {[] { return returnString("text"); }, "text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.set(), 0);
        EXPECT_EQ(result(), c.result);
    }
    // The append helpers extend the current result, so "text" from the last case would otherwise
    // become the first element. They add list elements, which is why "a b" comes back in braces.
    Tcl_ResetResult(interp);
    appendLongElement(1);
    appendTextElement("a b");
    appendDoubleElement(2.5);
    appendUnsignedLongElement(3);
    EXPECT_EQ(result(), "1 {a b} 2.5 3");
}

} // namespace
