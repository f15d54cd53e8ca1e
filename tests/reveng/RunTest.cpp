/*
 * Builds small runs in memory and checks how classes are named and found, and what sizes their
 * labels, members and compartments get. Expected sizes are not written as constants but summed
 * from the fixture's font answers, so each sum spells out the layout rule it tests. Sizes exist
 * only after calcSize() on one object or calcClassSizes() on the run, so the tests call one of
 * these before reading a width or height. The last test swaps the fixed fonts for the installed
 * ones and compares sizes only with each other.
 */
#include "reveng/REAttrib.h"
#include "reveng/REClass.h"
#include "reveng/REDiagram.h"
#include "reveng/REGen.h"
#include "reveng/RELabel.h"
#include "reveng/REMethod.h"
#include "reveng/REParam.h"
#include "tests/reveng/ReFixture.h"
#include "tests/support/ChosenFontEngine.h"

namespace {

using RunTest = ReFixture;

// A name already taken gets one underscore more for each clash, so adding Shape three times gives
// Shape, Shape_ and Shape__.
TEST_F(RunTest, ClassNamesAreMadeUnique) {
    REDiagram run;
    const char* expected[] = {"Shape", "Shape_", "Shape__"};
    for (const char* name : expected)
        EXPECT_STREQ(run.addClass("Shape", "")->getName().chars(), name);

    // An empty name makes no "name" label at all, and getName() then falls back on the unique id.
    REClass* unnamed = run.addClass("", "");
    EXPECT_EQ(unnamed->findLabel("name"), nullptr);
    EXPECT_TRUE(unnamed->getName() == unnamed->uniqueId());

    // Of the two node kinds tried, cad_class makes a class and note answers null without adding
    // anything to the run's set.
    REClass* node = run.addNode("cad_class");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->findLabel("name"), nullptr);
    const int count = run.reCompSet.count();
    EXPECT_EQ(run.addNode("note"), nullptr);
    EXPECT_EQ(run.reCompSet.count(), count);
}

// When two classes share a name, the one later in the run wins. Renaming must keep the lookup up
// to date in both directions: taking the name hides the earlier class, and giving it up uncovers
// that class again.
TEST_F(RunTest, FindClassAnswersTheLaterOfTwo) {
    REDiagram run;
    REClass* first = run.addClass("X", "");
    REClass* second = run.addClass("Y", "");
    second->setLabel("name", "X");
    EXPECT_EQ(run.findClass("X"), second);
    second->setLabel("name", "Z");
    EXPECT_EQ(run.findClass("X"), first);
    // A class moved to the end of the run by a new owner counts as later.
    second->setLabel("name", "X");
    // Leaving the run and joining it again puts the first class behind the second, so it now wins
    // although it was made earlier.
    first->setReDiagram(nullptr);
    first->setReDiagram(&run);
    EXPECT_EQ(run.findClass("X"), first);
    EXPECT_EQ(run.findClass("nothing"), nullptr);
    // The index follows a second "name" label, which hides the first.
    RELabel* extra = new RELabel(&run);
    extra->setName("name");
    extra->setValue("W");
    first->addReLabel(extra);
    EXPECT_EQ(run.findClass("X"), second);
    EXPECT_EQ(run.findClass("W"), first);
    // Renaming the extra label ends the hiding: the class answers to X again and, being the later
    // one, wins over the second.
    extra->setName("role");
    EXPECT_EQ(run.findClass("X"), first);
}

// Even with nothing in it a class is 120 wide and keeps room for its empty compartments. If both
// fonts were 10 high with a lead of 1 and a desc of 2, the folded height would be 10 + 10 + 3 + 1
// + 2 = 26 and the full height 26 + 26 + 23 = 75.
TEST_F(RunTest, AnEmptyClassMeasuresItsCompartments) {
    REDiagram run;
    REClass* cls = run.addClass("", "");
    run.calcClassSizes();
    const float b = fontHeight(bold()), n = fontHeight(normal());
    const float folded = b + b + 3 + lead(bold()) + desc(bold());
    EXPECT_EQ(cls->width, 120);
    EXPECT_EQ(cls->foldedWidth, 120);
    EXPECT_FLOAT_EQ(cls->foldedHeight, folded);
    EXPECT_FLOAT_EQ(cls->height, folded + 2 * n + 3 + lead(normal()) + desc(normal()) + 2 * n +
                                     lead(normal()) + desc(normal()));
    // With a leading of 0 the sums above would hold even if the layout forgot to add it.
    EXPECT_GT(lead(normal()), 0);
}

// The font comes from the label's owner: bold for the name of a class, normal for a label of an
// attribute. The width is that of the widest line, the height one font height per line.
TEST_F(RunTest, LabelsMeasureTheirLinesInTheirFont) {
    REDiagram run;
    REClass* cls = run.addClass("ab\nabcd", "");
    RELabel* name = cls->findLabel("name");
    name->calcSize();
    EXPECT_FLOAT_EQ(name->width, textWidth("abcd", bold()));
    EXPECT_FLOAT_EQ(name->height, 2 * fontHeight(bold()));

    REAttrib* attrib = cls->addAttrib("", "");
    RELabel* same = attrib->setLabel("note", "ab\nabcd");
    same->calcSize();
    EXPECT_FLOAT_EQ(same->height, 2 * fontHeight(normal()));
    EXPECT_FLOAT_EQ(same->width, textWidth("abcd", normal()));

    // A newline at the end opens no further line, but an empty line in the middle counts, and an
    // empty text still takes one line.
    struct {
        const char* text;
        int lines;
    } cases[] = {{"", 1}, {"a\n", 1}, {"a\n\nb", 3}, {"\n", 1}};
    for (const auto& c : cases) {
        RELabel* label = attrib->setLabel(c.text[0] ? c.text : "empty", c.text);
        label->calcSize();
        EXPECT_FLOAT_EQ(label->height, c.lines * fontHeight(normal())) << '"' << c.text << '"';
    }
}

// Each parameter adds its own width and one separator, the last one included, so three parameters
// bring three separators and not two.
TEST_F(RunTest, MembersWidenTheirClass) {
    REDiagram run;
    REClass* cls = run.addClass("C", "");
    REMethod* method = cls->addMethod("run(a, b, c)", "");
    const char* params[] = {"alpha", "b", "gamma : Node"};
    float paramWidths = 0;
    for (const char* p : params) {
        method->addParam(p);
        paramWidths += textWidth(p, normal());
    }
    method->calcSize();
    EXPECT_FLOAT_EQ(method->width, textWidth("run(a, b, c)", normal()) + paramWidths +
                                       3 * textWidth(", ", normal()));
    EXPECT_FLOAT_EQ(method->height, fontHeight(normal()));

    // The widest row plus one widest character sets the class width. The folded box shows no rows
    // and stays at 120.
    cls->calcSize();
    EXPECT_FLOAT_EQ(cls->width, method->width + maxChar(normal()));
    EXPECT_FLOAT_EQ(cls->foldedWidth, 120);
}

TEST_F(RunTest, AWideNameWidensTheClass) {
    REDiagram run;
    REClass* cls = run.addClass("AVeryLongClassNameIndeed", "");
    // The attribute is hidden, so the name alone decides both widths.
    cls->addAttrib("x", "")->visible = 0;
    run.calcClassSizes();
    const float w = textWidth("AVeryLongClassNameIndeed", bold()) + maxChar(bold());
    EXPECT_FLOAT_EQ(cls->width, w);
    EXPECT_FLOAT_EQ(cls->foldedWidth, w);
    EXPECT_FLOAT_EQ(cls->foldedHeight,
                    fontHeight(bold()) + fontHeight(bold()) + 3 + lead(bold()) + desc(bold()));
}

TEST_F(RunTest, MeasuredClassesStayWhileGeneralizationsAreMeasuredAgain) {
    REDiagram run;
    REClass* a = run.addClass("A", "");
    REGen* gen = a->addGeneralization(run.addClass("B", ""), 0);
    run.calcClassSizes();
    // The 7 is a marker no measuring would give. It survives the second pass although a long
    // attribute was added, which shows that a class already measured is skipped.
    a->width = 7;
    a->addAttrib("a very long attribute text indeed : Node", "");
    run.calcClassSizes();
    EXPECT_EQ(a->width, 7);

    gen->calcSize();
    EXPECT_EQ(gen->width, 20);
    EXPECT_EQ(gen->height, 1);
    // A generalization has no such memory: whatever was stored, calcSize() sets 20 by 1 again.
    gen->width = 50;
    gen->height = 50;
    gen->calcSize();
    EXPECT_EQ(gen->width, 20);
    EXPECT_EQ(gen->height, 1);
}

} // namespace

namespace {

// With the installed fonts no size is known in advance, only relations.
TEST_F(RunTest, TheInstalledFontsKeepTheRelations) {
    // Declared before the run, so these fonts stay in use until the run is destroyed.
    const ChosenFontEngine systemFonts(nullptr);
    REDiagram run;
    REClass* cls = run.addClass("Shape", "");
    RELabel* name = cls->findLabel("name");
    name->calcSize();
    RELabel* same = cls->addAttrib("", "")->setLabel("note", "Shape");
    same->calcSize();
    // The same text is measured in bold for the name and in the normal font for the attribute's
    // label; bold may be equal but not narrower.
    EXPECT_GE(name->width, same->width);
    RELabel* twoLines = cls->addAttrib("", "")->setLabel("note", "Shape\nShape");
    twoLines->calcSize();
    EXPECT_FLOAT_EQ(twoLines->height, 2 * same->height);
    EXPECT_FLOAT_EQ(twoLines->width, same->width);
}

} // namespace
