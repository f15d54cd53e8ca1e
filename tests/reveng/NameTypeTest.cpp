/*
 * Checks how the text given to an attribute, a method or a parameter is split into a name, a type
 * and a kind of type, and how the stored name_type label changes with it. A table row goes in
 * through the call that adds such a member, and the test reads back the new member's fields and
 * label. Two separate tests cover an attribute without text and the Tcl table behind the type
 * lookup.
 */
#include "custom/TclLangTypeTable.h"
#include "reveng/REAttrib.h"
#include "reveng/REClass.h"
#include "reveng/REDiagram.h"
#include "reveng/RELabel.h"
#include "reveng/RELanguageTypes.h"
#include "reveng/REMethod.h"
#include "reveng/RENameType.h"
#include "reveng/REParam.h"
#include "tests/reveng/LanguageTypesEnvironment.h"
#include "tests/reveng/ReFixture.h"

namespace {

struct ParseCase {
    const char* what;
    RENameType::Member member;
    const char* text;
    const char* name;
    const char* type;
    const char* typeKind;
    const char* stored; // null: unchanged
};

class NameTypeTest : public ReFixture, public ::testing::WithParamInterface<ParseCase> {};

// The table maps the language type int to the standard type Integer
// (LanguageTypesEnvironment.cpp); every other type is no language type.
TEST_P(NameTypeTest, ParsesNameAndType) {
    const ParseCase& c = GetParam();
    REDiagram run;
    REClass* cls = run.addClass("C", "");
    REComp* member = nullptr;
    String name, type, typeKind;
    switch (c.member) {
    case RENameType::attribute: {
        REAttrib* a = cls->addAttrib(c.text, "");
        member = a;
        name = a->name, type = a->type, typeKind = a->typeKind;
        break;
    }
    case RENameType::method: {
        REMethod* m = cls->addMethod(c.text, "");
        member = m;
        name = m->name, type = m->type, typeKind = m->typeKind;
        break;
    }
    case RENameType::parameter: {
        // A parameter needs a method to stand in, so a plain m is added first; its own parse
        // result is not looked at.
        REParam* p = cls->addMethod("m", "")->addParam(c.text);
        member = p;
        name = p->name, type = p->type, typeKind = p->typeKind;
        break;
    }
    }
    EXPECT_STREQ(name.chars(), c.name);
    EXPECT_STREQ(type.chars(), c.type);
    EXPECT_STREQ(typeKind.chars(), c.typeKind);
    EXPECT_STREQ(member->findLabel("name_type")->value().chars(), c.stored ? c.stored : c.text);
}

// A type is standardType when the language table knows it: int is found and rewritten to Integer
// in the label, while Integer is not a key and gives classType. An attribute's type ends before =,
// a parameter's does not, so "a : T = 1" has type "T = 1". Blanks and parentheses drop out of the
// name, so "set(v)" gives setv; a leading * goes for an attribute and stays for a method. In "a :
// Node, b" the comma leaves the type and moves to the end of the stored text.
INSTANTIATE_TEST_SUITE_P(
    Parse, NameTypeTest,
    ::testing::Values(
        ParseCase{"initialValue", RENameType::attribute, "count : int = 0", "count", "Integer",
                  "standardType", "count : Integer = 0"},
        ParseCase{"standardName", RENameType::attribute, "n : Integer", "n", "Integer", "classType",
                  nullptr},
        ParseCase{"methodQuery", RENameType::method, "get() : int {query}", "get", "Integer",
                  "standardType", "get() : Integer {query}"},
        ParseCase{"paramComma", RENameType::parameter, "a : int,", "a", "Integer", "standardType",
                  "a : Integer,"},
        ParseCase{"typeThenBlanks", RENameType::attribute, "n : int  ", "n", "Integer",
                  "standardType", "n : Integer  "},
        ParseCase{"pointer", RENameType::attribute, "  *next : Node", "next", "Node", "classType",
                  nullptr},
        ParseCase{"flag", RENameType::attribute, "flag", "flag", "", "noType", nullptr},
        ParseCase{"innerBlanks", RENameType::attribute, "x:unsigned  long", "x", "unsigned  long",
                  "classType", nullptr},
        ParseCase{"nameBlank", RENameType::attribute, "my var : Node", "myvar", "Node", "classType",
                  nullptr},
        ParseCase{"initial", RENameType::attribute, "n : Node = 0", "n", "Node", "classType",
                  nullptr},
        ParseCase{"trailingBlanks", RENameType::attribute, "n : Node  ", "n", "Node", "classType",
                  nullptr},
        ParseCase{"pathLead", RENameType::attribute, "/$d", "d", "", "noType", nullptr},
        ParseCase{"methodArgs", RENameType::method, "set(v) : Node", "setv", "Node", "classType",
                  nullptr},
        ParseCase{"methodBrace", RENameType::method, "f { x : y", "f", "", "noType", nullptr},
        ParseCase{"methodStar", RENameType::method, "*p", "*p", "", "noType", nullptr},
        ParseCase{"paramTwo", RENameType::parameter, "a : Node, b", "a", "Node b", "classType",
                  "a : Node b,"},
        ParseCase{"paramEquals", RENameType::parameter, "a : T = 1", "a", "T = 1", "classType",
                  nullptr},
        ParseCase{"paramDollar", RENameType::parameter, "$a", "$a", "", "noType", nullptr}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.what); });

TEST_F(ReFixture, AnAttributeWithoutTextHasNoLabel) {
    REDiagram run;
    REAttrib* a = run.addClass("C", "")->addAttrib("", "pub");
    EXPECT_EQ(a->reLabelSet.count(), 0);
    // Empty text is not parsed, so the kind stays empty; the text "flag", which is parsed and has
    // no type, gives noType instead.
    EXPECT_TRUE(a->typeKind == "");
    EXPECT_TRUE(a->section == "pub");
    // Other label types are stored as given.
    a->setLabel("constraint", "x : int");
    EXPECT_TRUE(a->name == "");
    EXPECT_TRUE(a->findLabel("constraint")->value() == "x : int");
}

// A script cannot delete the table the parsers keep.
TEST_F(ReFixture, TheKeptLanguageTableRefusesDelete) {
    Tcl_Interp* interp = keptInterpreter();
    const std::string name = RELanguageTypes::table().name();
    EXPECT_EQ(Tcl_EvalEx(interp, (name + " delete").c_str(), -1, TCL_EVAL_GLOBAL), TCL_ERROR);
    const char* code = Tcl_GetVar(interp, "errorCode", TCL_GLOBAL_ONLY);
    EXPECT_NE(std::string(code ? code : "").find("210095"), std::string::npos) << code;
    EXPECT_NE(std::string(code ? code : "").find(name), std::string::npos) << code;
    currentExceptionHandler().clear();
    REDiagram run;
    // Parsing int still gives Integer, which shows that the refused delete left the table and its
    // entry in place.
    EXPECT_TRUE(run.addClass("C", "")->addAttrib("n : int", "")->type == "Integer");
}

} // namespace
