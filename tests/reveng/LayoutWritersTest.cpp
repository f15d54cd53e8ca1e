// The import script pieces the layout objects write, on layouts built by
// hand; and the free texts of a model, which must not be able to add lines
// or commands to the script that runs them.
#include "reveng/REAttrib.h"
#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/REGen.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrConn.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REGrGen.h"
#include "reveng/REGrGenConn.h"
#include "reveng/REGrModel.h"
#include "reveng/REGrMoreClasses.h"
#include "reveng/REGrSegment.h"
#include "reveng/RELabel.h"
#include "reveng/REMethod.h"
#include "reveng/REParam.h"
#include "tests/reveng/ImportScriptRunner.h"
#include "tests/reveng/SavedRun.h"

#include <functional>
#include <locale>
#include <regex>

namespace {

// Matches may overlap, because each search resumes one character after the last hit: "aa" is found
// twice in "aaa".
int occurrences(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// Holds a run and a layout over it, both built by hand, so that a test decides each box, line and
// coordinate itself and then compares the script text from written().
class LayoutWritersTest : public ReFixture {
protected:
    LayoutWritersTest() : layout(&run) {}
    // The layout is a member here and is destroyed before the run. The run's pointer to it is
    // cleared first, so that the run's own destruction does not meet a layout that is already
    // gone.
    ~LayoutWritersTest() override { run.grModel = nullptr; }

    REGrDiagram* newDiagram(const char* name) {
        auto* d = layout.adopt(new REGrDiagram(&layout));
        d->name = name;
        return d;
    }
    // The position is set after construction and in layout coordinates. The script shows it less
    // the diagram's upper left corner, so a lone box at any position is written at 0 0.
    REGrClass* newBox(REGrDiagram* d, REClass* cls, double x = 0, double y = 0) {
        auto* b = layout.adopt(new REGrClass(d, cls));
        b->x = x, b->y = y;
        return b;
    }
    std::string written() {
        std::ostringstream out;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. On failure the partial text is still returned and the caller's checks
        // run on it.
        EXPECT_EQ(layout.write(out), 0);
        return out.str();
    }

    // The run must stay declared before the layout: the layout is constructed from its address,
    // and members are destroyed in reverse order.
    REDiagram run;
    REGrModel layout;
};

// The fallback differs by place: the heading and the addClass message say NoName, while the matrix
// and its message take the class's id, which tells unnamed classes apart.
TEST_F(LayoutWritersTest, AClassWithoutNameSaysNoNameAndNamesItsMatrixByItsVariable) {
    REClass* cls = run.addClass("", "");
    cls->addAttrib("x", "");
    newBox(newDiagram("D"), cls);
    const std::string text = written();
    EXPECT_NE(text.find("#------------------------ Class: NoName ----\n"), std::string::npos);
    EXPECT_NE(text.find("{puts \"addClass NoName\"}"), std::string::npos);
    EXPECT_NE(text.find("{puts \"CDM " + id(cls) + "\"}"), std::string::npos);
    EXPECT_NE(text.find("CDM new \"" + id(cls) + "\""), std::string::npos);
}

// The matrix belongs to the class and is written once, but the name and the properties belong to
// each box's node and are repeated for both diagrams.
TEST_F(LayoutWritersTest, BoxesInTwoDiagramsShareOneMatrix) {
    REClass* cls = run.addClass("C", "");
    cls->addAttrib("x", "");
    cls->setProp("c", "1", "comp");
    REGrClass* first = newBox(newDiagram("D1"), cls);
    REGrClass* second = newBox(newDiagram("D2"), cls);
    const std::string text = written();
    EXPECT_EQ(occurrences(text, "CDM new"), 1);
    EXPECT_EQ(occurrences(text, "Class: C ----"), 2);
    EXPECT_EQ(occurrences(text, "setLabel name \"C\""), 2);
    EXPECT_EQ(occurrences(text, "setProp c \"1\""), 2);
    // The matrix comes before the first node, and the nodes follow in the order of their diagrams.
    // The blank after each id keeps it from matching the start of a longer id.
    EXPECT_LT(text.find("CDM new"), text.find("set " + id(first) + " "));
    EXPECT_LT(text.find("set " + id(first) + " "), text.find("set " + id(second) + " "));
}

// The model has a class with a method and a parameter, a connector and a more-classes box, so each
// kind of diagram output has a chance to appear and must not.
TEST_F(LayoutWritersTest, NoCadLeavesTheMatricesOnly) {
    REDefaults::NoCAD = 1;
    REClass* a = run.addClass("A", "");
    REMethod* m = a->addMethod("m", "");
    REParam* p = m->addParam("p");
    REClass* b = run.addClass("B", "");
    REConn* conn = run.addConn("assoc", a, b);
    REGrDiagram* d = newDiagram("D");
    REGrClass* ba = newBox(d, a);
    layout.adopt(new REGrConn(ba, newBox(d, b), conn));
    layout.adopt(new REGrMoreClasses(d, b));
    const std::string text = written();
    EXPECT_EQ(text.find("CAD"), std::string::npos);
    EXPECT_EQ(text.find("addNode"), std::string::npos);
    EXPECT_EQ(text.find("addConn"), std::string::npos);
    EXPECT_EQ(text.find("Diagram:"), std::string::npos);
    // The parameter's cell is added through the variable of its method, so the matrix still nests
    // when no diagram is written.
    EXPECT_NE(text.find("set " + id(p) + " [ $" + id(m) + " addCell parameter ]\n"),
              std::string::npos);
    // B is shown by a box and by a more-classes box, yet the count is two, one for A and one for
    // B: the more-classes box adds no class heading.
    EXPECT_EQ(occurrences(text, "Class: "), 2) << text;
    EXPECT_EQ(occurrences(text, "puts \"addClass "), 2);
}

// The reverse of the case above: the attribute would need a row, so a missing addRow shows that
// the contents go together with the matrix, while the node stays.
TEST_F(LayoutWritersTest, NoCdmLeavesTheMatricesOut) {
    REDefaults::NoCDM = 1;
    REClass* a = run.addClass("A", "");
    a->addAttrib("x", "");
    newBox(newDiagram("D"), a);
    const std::string text = written();
    EXPECT_EQ(text.find("CDM"), std::string::npos);
    EXPECT_EQ(text.find("addRow"), std::string::npos);
    EXPECT_NE(text.find("addNode cad_class"), std::string::npos);
}

TEST_F(LayoutWritersTest, ARakeWritesOneRakeLineAndAConnectionPerFurtherSubclass) {
    // The flag selects the type word in the script: 0 gives generalization and 1 gives
    // overlap_gen. Each round builds its own run and layout, so nothing carries over from the
    // first flag to the second.
    for (int overlapping : {0, 1}) {
        SCOPED_TRACE(overlapping);
        REDiagram fresh;
        REGrModel own(&fresh);
        auto* d = own.adopt(new REGrDiagram(&own));
        REClass* root = fresh.addClass("R", "");
        auto* rootBox = own.adopt(new REGrClass(d, root));
        REGen* gen = nullptr;
        std::vector<REGrClass*> subs;
        for (const char* name : {"A", "B", "C"}) {
            REClass* cls = fresh.addClass(name, "");
            // All three calls name the same super class and flag and so return the same object.
            // Keeping only the last result is enough for the rake below.
            gen = cls->addGeneralization(root, overlapping);
            subs.push_back(own.adopt(new REGrClass(d, cls)));
        }
        auto* rake = own.adopt(new REGrGen(gen, rootBox));
        rake->x = 10, rake->y = 20;
        // The three connections get x 5, 6 and 7 with y 30, so each can be recognised in the text
        // by its numbers.
        for (int i = 0; i < 3; ++i) {
            auto* gc = own.adopt(new REGrGenConn(subs[i], rake));
            gc->x = 5 + i, gc->y = 30;
        }
        std::ostringstream out;
        ASSERT_EQ(own.write(out), 0);
        const std::string text = out.str();
        const std::string kind = overlapping ? "overlap_gen" : "generalization";
        EXPECT_EQ(occurrences(text, " addRake "), 1);
        // The first subclass is part of the rake line itself, which is why the loop below starts
        // at 1 and looks for two further connections, not three.
        EXPECT_NE(text.find("set " + id(rake) + " [ $" + id(d) + " addRake " + kind + " $" +
                            id(rootBox) + " $" + id(subs[0]) + " "),
                  std::string::npos);
        for (int i = 1; i < 3; ++i) {
            // Only the last two numbers are pinned, "6 30" for the second subclass and "7 30" for
            // the third. The two before them may be anything without blanks. The dollar signs are
            // escaped because a regex would read them as line ends.
            const std::regex line("\\n\\$" + id(d) + " addConn " + kind + "_conn \\$" + id(rake) +
                                  " \\$" + id(subs[i]) + " \\S+ \\S+ " + std::to_string(5 + i) +
                                  " 30\\n");
            EXPECT_TRUE(std::regex_search(text, line)) << text;
        }
        // As in the fixture's destructor: the local layout goes before the local run, so the run
        // has to forget it first.
        fresh.grModel = nullptr;
    }
}

TEST_F(LayoutWritersTest, AFoldedBoxSaysSoAndTheClassPropertyIsNotWritten) {
    REClass* cls = run.addClass("C", "");
    // The property has to be set before the box is made, because the box already has its folded
    // state when newBox returns.
    cls->setProp("is_folded", "1", "comp");
    REGrClass* b = newBox(newDiagram("D"), cls);
    EXPECT_EQ(b->folded, 1);
    const std::string text = written();
    // A single occurrence, with an unquoted 1, is the box's own line. A class property would be
    // written with its value in quotes, as a second line.
    EXPECT_EQ(occurrences(text, "setProp is_folded"), 1);
    EXPECT_NE(text.find("$" + id(b) + " setProp is_folded 1\n"), std::string::npos);
}

TEST_F(LayoutWritersTest, AMoreClassesBoxIsOneNodeLine) {
    REGrDiagram* d = newDiagram("D");
    auto* more = layout.adopt(new REGrMoreClasses(d, run.addClass("C", "")));
    // The node is the only thing in the diagram, so its corner is the upper left corner: 8 - 8 and
    // 9 - 9 give the 0 0 in the line.
    more->x = 8, more->y = 9;
    const std::string text = written();
    EXPECT_NE(
        text.find("set " + id(more) + " [ $" + id(d) + " addNode more_classes 0 0 120 40 ]\n"),
        std::string::npos);
    EXPECT_EQ(text.find("Class:"), std::string::npos);
}

TEST_F(LayoutWritersTest, AConnectorWritesItsBoxesFirstThenItsLinesAndBends) {
    REClass* a = run.addClass("A", "");
    REClass* b = run.addClass("B", "");
    REConn* conn = run.addConn("assoc", a, b);
    conn->setLabel("name", "owns");
    conn->setProp("k", "v", "comp");
    REGrDiagram* d = newDiagram("D");
    REGrClass* ba = newBox(d, a, 100, 0);
    REGrClass* bb = newBox(d, b, 300, 0);
    auto* c = layout.adopt(new REGrConn(ba, bb, conn));
    c->x1 = 160, c->y1 = 10, c->x2 = 300, c->y2 = 10;
    // A bend left of every box makes the left edge.
    auto* bend = layout.adopt(new REGrSegment(c));
    // With the bend at 40 the left edge is 40 and not the 100 of the first box, so 40 is taken
    // from every x. The top is 0, so the y values stay as they are.
    bend->x = 40, bend->y = 10;
    const std::string text = written();
    EXPECT_NE(text.find("upperLeft:40, 0\n"), std::string::npos);
    // The heading takes the connector's name label. The line runs from 160 - 40 = 120 to 300 - 40
    // = 260, and the bend lands at 40 - 40 = 0.
    const std::string expected = "\n#--------------------- Connector: owns ----\nset " + id(c) +
                                 " [ $" + id(d) + " addConn assoc $" + id(ba) + " $" + id(bb) +
                                 " 120 10 260 10 ]\n$" + id(c) + " setLabel name \"owns\"\n$" +
                                 id(c) + " setProp k \"v\"\n$" + id(c) + " addSegm 0 10\n\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    // The connector line uses the variables of both boxes, so Tcl must have set them before it
    // runs.
    EXPECT_LT(text.find("set " + id(bb) + " "), text.find("Connector:"));
    EXPECT_NE(text.find("addNode cad_class 60 0 "), std::string::npos);
    EXPECT_NE(text.find("addNode cad_class 260 0 "), std::string::npos);
}

// Inside double quotes Tcl substitutes on a dollar sign, an opening bracket and a backslash, so
// these are escaped, as is the quote itself. A closing bracket and braces have no meaning there
// and pass unchanged. With both flags 0 the text comes back as it is.
TEST(ScriptText, QuotingAndNumbers) {
    EXPECT_STREQ(tclQuote("a\n$b]", 1, 1).chars(), "\"a\\n\\$b]\"");
    EXPECT_STREQ(tclQuote("\a\b\t\v\f\r\"[\\{ }", 1, 1).chars(),
                 "\"\\a\\b\\t\\v\\f\\r\\\"\\[\\\\{ }\"");
    EXPECT_STREQ(tclQuote("a\nb", 0, 0).chars(), "a\nb");
}

// A numeric punctuation with a decimal comma and thousands groups.
struct GermanNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's value is the group size, and the last size repeats, so 1500000 would print
    // as 1.500.000.
    std::string do_grouping() const override { return "\3"; }
};

// The process's locale is not the script's.
TEST_F(LayoutWritersTest, NumbersAreWrittenInTheCLocale) {
    // Set before the layout is written, because a stream takes the global locale when it is
    // constructed. The locale object owns the facet and deletes it.
    const std::locale kept =
        std::locale::global(std::locale(std::locale::classic(), new GermanNumbers));
    REClass* cls = run.addClass("C", "");
    // Seven digits exceed a stream's default precision of six, hence 1.5e+06 in the expected line.
    cls->width = 1500000, cls->height = 30;
    REGrDiagram* d = newDiagram("D");
    // A box at 0, 0 fixes the upper left corner, so the second box keeps 96 and 112.5 unshifted
    // and the fraction reaches the script.
    newBox(d, run.addClass("", ""));
    REGrClass* b = newBox(d, cls, 96, 112.5);
    const std::string text = written();
    std::locale::global(kept);
    EXPECT_STREQ(scriptNumber(112.5).chars(), "112.5");
    EXPECT_NE(
        text.find("set " + id(b) + " [ $" + id(d) + " addNode cad_class 96 112.5 1.5e+06 30 ]"),
        std::string::npos)
        << text;
}

// --- Free texts ----------------------------------------------------------

// The words of every logged call.
std::vector<std::vector<std::string>> wordsOf(const std::vector<std::string>& calls) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& call : calls) {
        int n = 0;
        const char** words = nullptr;
        std::vector<std::string> split;
        // A call that is not a well-formed list gives an empty entry instead of being dropped, so
        // the positions still match those of the log.
        if (Tcl_SplitList(nullptr, call.c_str(), &n, &words) == TCL_OK) {
            for (int i = 0; i < n; ++i)
                split.emplace_back(words[i]);
            // Tcl allocates the pointers and the words as one block, so one free releases both,
            // after the words have been copied.
            Tcl_Free(reinterpret_cast<char*>(words));
        }
        out.push_back(split);
    }
    return out;
}

struct Texts {
    std::string prefix, className, labelType, propName, connType, attribute;
};

class FreeTextsTest : public SaveTest {
protected:
    // Both runs get the same structure and differ only in their texts, so their scripts must make
    // the same calls in the same order.
    void build(REDiagram& r, const Texts& t) {
        r.namePrefix = t.prefix.c_str();
        REClass* cls = r.addClass(t.className.c_str(), "");
        // Sized alike, whatever their texts measure.
        cls->width = 120, cls->height = 90, cls->foldedWidth = 120, cls->foldedHeight = 31;
        cls->addAttrib(t.attribute.c_str(), "");
        RELabel* label = cls->setLabel(t.labelType.c_str(), "v");
        label->setProp("lp", "w", "name");
        cls->setProp(t.propName.c_str(), "v", "comp");
        r.addConn(t.connType.c_str(), cls, r.addClass("Other", ""));
    }
};

TEST_F(FreeTextsTest, CannotAddLinesOrCommandsToTheScript) {
    // None of these markers contains another, and none occurs in the texts that replace them, so
    // the order of the swaps does not matter.
    const Texts plain{"PRE", "CLS", "LTYPE", "PNAME", "CTYPE", "ATTR"};
    // Between them the texts hold what could end a word, a quoted string, a block or a command in
    // Tcl, or start a substitution. Several set ::pwned if they are run as code.
    const Texts nasty{"P\n[set ::pwned 1]",
                      "a\"} else {set ::pwned 1}; #",
                      "x y",
                      "$p;q",
                      "assoc]; set ::pwned 1; [list",
                      "a\n\"$\\b"};
    REDiagram plainRun, nastyRun;
    build(plainRun, plain);
    build(nastyRun, nasty);
    ASSERT_EQ(save(plainRun, tree / "plain.tcl"), 0);
    ASSERT_EQ(save(nastyRun), 0);
    const std::pair<std::string, std::string> swaps[] = {
        {plain.prefix, nasty.prefix},       {plain.className, nasty.className},
        {plain.labelType, nasty.labelType}, {plain.propName, nasty.propName},
        {plain.connType, nasty.connType},   {plain.attribute, nasty.attribute}};
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        const ImportScriptRun expected = runImportScript(tree / "plain.tcl", debug);
        const ImportScriptRun got = runImportScript(target(), debug);
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_FALSE(got.pwned);
        auto want = wordsOf(expected.calls);
        // The expected log is the plain one with each marker exchanged for its counterpart. The
        // search resumes behind the inserted text, so a replacement is not searched again.
        for (auto& call : want)
            for (std::string& word : call)
                for (const auto& [from, to] : swaps)
                    for (size_t at = word.find(from); at != std::string::npos;
                         at = word.find(from, at + to.size()))
                        word.replace(at, from.size(), to);
        // Split words are compared, not the logged strings, because the way Tcl quotes a list
        // element depends on its characters.
        EXPECT_EQ(wordsOf(got.calls), want);
        if (debug) {
            // The comparison would also hold if neither script had printed anything, so this makes
            // sure that the message with the class name was reached.
            EXPECT_NE(std::find(want.begin(), want.end(),
                                std::vector<std::string>{"puts", "addClass " + nasty.className}),
                      want.end());
        }
    }
}

} // namespace
