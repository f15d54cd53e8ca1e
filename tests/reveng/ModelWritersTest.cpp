/*
 * Checks the exact text that classes, rows, labels, properties and parameters write to a stream. A
 * case builds its model in the REDiagram it is given, calls the writers and returns the text it
 * expects, which the shared test body compares with the stream. The expectation is put together
 * after the writing, so it can contain the unique ids of the objects just made. Several cases
 * write twice or hide a row, to pin down what stays out of the text.
 */
#include "reveng/REAttrib.h"
#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/REDiagram.h"
#include "reveng/REGen.h"
#include "reveng/RELabel.h"
#include "reveng/REMethod.h"
#include "reveng/REParam.h"
#include "reveng/REProperty.h"
#include "tests/reveng/ReFixture.h"

#include <functional>

namespace {

std::string id(const REObject* o) {
    return o->uniqueId().chars();
}

// One row of the table below. The function gets an empty diagram and stream owned by the test
// body, so what it builds lives until the comparison is done.
struct WriterCase {
    // Becomes part of the test's name in GoogleTest, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* what;
    // Builds the model, writes it and answers the expected text.
    std::function<std::string(REDiagram&, std::ostream&)> run;
};

class ModelWritersTest : public ReFixture, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(ModelWritersTest, WritesTheLines) {
    REDiagram run;
    std::ostringstream out;
    // A statement of its own, ahead of the comparison: inside EXPECT_EQ the order of this call and
    // out.str() would not be fixed, and the stream could be read while still empty.
    const std::string expected = GetParam().run(run, out);
    EXPECT_EQ(out.str(), expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, ModelWritersTest,
                         ::testing::Values(WriterCase{"classProperties",
                                                      [](REDiagram& run, std::ostream& out) {
                                                          // The last argument of setProp decides the line: p,
                                                          // set with "name", is expected with the ending name
                                                          // * and in the first call alone, while f, set with
                                                          // "comp", has no ending and comes out under both V
                                                          // and W.
                                                          REClass* c = run.addClass("C", "");
                                                          c->setProp("p", "v", "name");
                                                          c->setProp("f", "1", "comp");
                                                          c->writeProps(out, "V");
                                                          c->writeProps(out, "W");
                                                          return std::string(
                                                              "$V setProp p \"v\" name *\n$V "
                                                              "setProp f \"1\"\n$W setProp f "
                                                              "\"1\"\n");
                                                      }},
                                           WriterCase{"skipsFolding",
                                                      [](REDiagram& run, std::ostream& out) {
                                                          REClass* c = run.addClass("C", "");
                                                          // The same kind "comp" made f come out in the case
                                                          // above, so the empty text expected here hangs on
                                                          // the property's name, is_folded.
                                                          c->setProp("is_folded", "1", "comp");
                                                          c->writeProps(out, "V");
                                                          return std::string();
                                                      }},
                                           WriterCase{
                                               "generalizationProperty",
                                               [](REDiagram& run, std::ostream& out) {
                                                   REClass* c = run.addClass("C", "");
                                                   REGen* g = c->addGeneralization(
                                                       run.addClass("S", ""), 0);
                                                   g->setProp("p", "v", "type");
                                                   g->writeProps(out, "V");
                                                   // Repeated under the same variable to show that the
                                                   // property is written once: one line is expected for
                                                   // two calls, with the kind "type" turned into
                                                   // unknown unknown.
                                                   g->writeProps(out, "V");
                                                   return std::string(
                                                       "$V setProp p \"v\" unknown unknown\n");
                                               }},
                                           WriterCase{
                                               "itemTypes",
                                               [](REDiagram& run, std::ostream& out) {
                                                   REClass* c = run.addClass("C", "");
                                                   REMethod* m = c->addMethod("m", "");
                                                   // The kind passed in is not simply copied to the
                                                   // output: for a method, "de" is expected as
                                                   // name_type pe and "cl" as name_type cl.
                                                   m->setProp("a", "1", "de");
                                                   m->setProp("b", "2", "cl");
                                                   REConn* conn = run.addConn("assoc", c, c);
                                                   RELabel* role =
                                                       conn->setLabel("role_start", "r");
                                                   // A label's property is written with the type of its
                                                   // label, role_start, and after the label's own line;
                                                   // the kind "x" comes out as de.
                                                   role->setProp("c", "3", "x");
                                                   // Writes the two properties directly, without the
                                                   // method's own writer. Indexes 0 and 1 must match
                                                   // the order of the setProp calls, or the expected
                                                   // lines would change places.
                                                   for (REProperty* p :
                                                        {m->rePropertySet[0], m->rePropertySet[1]})
                                                       p->write(out, "M");
                                                   conn->writeLabels(out, "N");
                                                   return std::string(
                                                       "$M setProp a \"1\" name_type pe\n$M "
                                                       "setProp b \"2\" name_type cl\n"
                                                       "$N setLabel role_start \"r\"\n$N setProp "
                                                       "c \"3\" role_start de\n");
                                               }},
                                           WriterCase{
                                               "labelLines",
                                               [](REDiagram& run, std::ostream& out) {
                                                   // The class name is itself held as a label of type
                                                   // name, so a name with a line break can be tried on
                                                   // the label writer.
                                                   RELabel* l =
                                                       run.addClass("a\nb", "")->findLabel("name");
                                                   // The last argument is added to the value in the
                                                   // output. Both the line break inside the name and
                                                   // the added one come out as a backslash and n, which
                                                   // keeps the command on one line.
                                                   l->write(out, "V", "\n");
                                                   // The added ending must stay out of the model;
                                                   // otherwise a second write would carry it twice.
                                                   EXPECT_TRUE(l->value() == "a\nb");
                                                   return std::string(
                                                       "$V setLabel name \"a\\nb\\n\"\n");
                                               }},
                                           WriterCase{
                                               "lastVisibleRow",
                                               [](REDiagram& run, std::ostream& out) {
                                                   REClass* c = run.addClass("C", "");
                                                   REAttrib* a = c->addAttrib("a", "");
                                                   REAttrib* b = c->addAttrib("b", "");
                                                   // Because c is hidden, b becomes the last visible
                                                   // row. The line break separates visible rows, so a
                                                   // is expected with one after it and b without,
                                                   // though c follows b in the class.
                                                   c->addAttrib("c", "")->visible = 0;
                                                   c->writeCDM(out);
                                                   // A class is written once: the second call is
                                                   // expected to add nothing.
                                                   c->writeCDM(out);
                                                   const std::string v = id(c);
                                                   // The order matters to Tcl: the class variable is
                                                   // set before its rows are added to it, a row
                                                   // variable is set before its label, and save closes
                                                   // the class.
                                                   return "if [info exists debug] {puts \"CDM "
                                                          "C\"}\nset " +
                                                          v +
                                                          " [ CDM new \"C\" \"\" \"\" \"\" \"\" "
                                                          "\"\" \"\" \"\" \"\" ]\n" +
                                                          "set " + id(a) + " [ $" + v +
                                                          " addRow attribute ]\n$" + id(a) +
                                                          " setLabel name_type \"a\\n\"\n" +
                                                          "set " + id(b) + " [ $" + v +
                                                          " addRow attribute ]\n$" + id(b) +
                                                          " setLabel name_type \"b\"\n$" + v +
                                                          " save\n";
                                               }},
                                           WriterCase{"allInvisible",
                                                      [](REDiagram& run, std::ostream& out) {
                                                          REClass* c = run.addClass("C", "");
                                                          // With the attribute and the method both hidden,
                                                          // nothing is expected, not even the line that
                                                          // creates the class.
                                                          c->addAttrib("a", "")->visible = 0;
                                                          c->addMethod("m", "")->visible = 0;
                                                          c->writeCDM(out);
                                                          return std::string();
                                                      }},
                                           WriterCase{"parameters",
                                                      [](REDiagram& run, std::ostream& out) {
                                                          REClass* c = run.addClass("", "");
                                                          REMethod* m = c->addMethod("m", "");
                                                          REParam* p1 = m->addParam("a");
                                                          REParam* p2 = m->addParam("b");
                                                          // A parameter without text still gets its addParam
                                                          // line but no label. It also counts as a follower,
                                                          // so b is written as "b, " with the separator,
                                                          // although no text comes after it.
                                                          REParam* p3 = m->addParam("");
                                                          m->writeRow(out, "");
                                                          const std::string v = id(m);
                                                          return "set " + v + " [ $" + id(c) +
                                                                 " addRow method ]\n$" + v +
                                                                 " setLabel name_type \"m\"\n" +
                                                                 "set " + id(p1) + " [ $" + v +
                                                                 " addParam ]\n$" + id(p1) +
                                                                 " setLabel name_type \"a, \"\n" +
                                                                 "set " + id(p2) + " [ $" + v +
                                                                 " addParam ]\n$" + id(p2) +
                                                                 " setLabel name_type \"b, \"\n" +
                                                                 "set " + id(p3) + " [ $" + v +
                                                                 " addParam ]\n";
                                                      }},
                                           WriterCase{"cellParameter",
                                                      [](REDiagram& run, std::ostream& out) {
                                                          // This setting changes how the parameter is made:
                                                          // addCell parameter is expected in place of the
                                                          // addParam seen in the case above.
                                                          REDefaults::setNoCAD(1);
                                                          REMethod* m =
                                                              run.addClass("C", "")->addMethod("m",
                                                                                               "");
                                                          REParam* p = m->addParam("");
                                                          p->write(out, "");
                                                          p->write(out, "");
                                                          return "set " + id(p) + " [ $" + id(m) +
                                                                 " addCell parameter ]\n";
                                                      }},
                                           WriterCase{"noCdm",
                                                      [](REDiagram& run, std::ostream& out) {
                                                          REDefaults::setNoCDM(1);
                                                          run.addClass("C", "")->addAttrib("a", "");
                                                          static_cast<REClass*>(run.reCompSet[0])
                                                              ->writeCDM(out);
                                                          return std::string();
                                                      }},
                                           WriterCase{"unattached",
                                                      [](REDiagram& run, std::ostream& out) {
                                                          // The row and the parameter know the diagram but
                                                          // were not added to a class or method, so there is
                                                          // no parent variable to call addRow or addParam on,
                                                          // and both writers are expected to stay silent.
                                                          REAttrib loose(&run);
                                                          loose.writeRow(out, "");
                                                          REParam param(&run);
                                                          param.write(out, "");
                                                          return std::string();
                                                      }}),
                         [](const ::testing::TestParamInfo<WriterCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(ReFixture, CreationLinesQuoteTheRunTexts) {
    // Nine texts, as many as follow new in the creation line. The first, P, does not appear there:
    // the name passed to writeNew takes its place, while t2 up to yes follow in order.
    const String texts[9] = {"P", "t2", "t\"3", "", "", "", "", "t8", "yes"};
    REDiagram run(texts);
    std::ostringstream out;
    EXPECT_EQ(run.writeNew(out, "CAD", "d", "a\"} [x]"), 0);
    // The quote and the opening bracket get a backslash in both lines, since Tcl would otherwise
    // end the word or run a command. The closing brace gets one in the puts line alone: that line
    // stands inside braces, where an unmatched one would end the block early.
    EXPECT_EQ(out.str(), "if [info exists debug] {puts \"CAD a\\\"\\} \\[x]\"}\n"
                         "set d [ CAD new \"a\\\"} \\[x]\" \"t2\" \"t\\\"3\" \"\" \"\" \"\" \"\" "
                         "\"t8\" \"yes\" ]\n");
}

} // namespace
