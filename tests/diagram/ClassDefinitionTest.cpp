// The class definition matrix as two texts and back: the attribute and
// operation grammars, what they store on the rows, cells and labels, and
// which rows and cells a re-parse keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "context/DiagramTypeFacts.h"
#include "diagram/ClassDefMatrix.h"
#include "diagram/MatrixGrammars.h"
#include "diagram/TextAssembly.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/Range.h"
#include "foundation/SubString.h"

namespace {

// Loading reads nothing and reports success, so the settings are those the tests make themselves.
class Configuration : public K5Environment {
public:
    int load() override { return 0; }
};

class ClassDefinition : public testing::Test {
protected:
    // The environment and the exception handler are process-wide. What was installed before is
    // kept, because the fixture's own objects live no longer than one test.
    void SetUp() override {
        registerCdmFacts();
        previous = setGlobalEnvironment(&configuration);
        previousHandler = setExceptionHandler(&handler);
    }
    // Both must be put back here, in reverse order, before the members they point to are
    // destroyed.
    void TearDown() override {
        setExceptionHandler(previousHandler);
        setGlobalEnvironment(previous);
    }
    // The setting is read while a text is parsed and again while one is printed, so a test may
    // parse with marks and print without them.
    void marks(bool on) { configuration.set("K5_show_visibility", on ? "1" : "0", K5_RW); }

    static std::vector<FIRow*> rows(const FIMatrix& m) {
        std::vector<FIRow*> list;
        for (FIRow* r = m.firstRow(); r; r = r->next)
            list.push_back(r);
        return list;
    }
    static std::vector<FICell*> cells(const FIRow* row) {
        std::vector<FICell*> list;
        for (FICell* c = row->firstCell(); c; c = c->next)
            list.push_back(c);
        return list;
    }
    // Rows and cells carry their text in the first label; the component must have one.
    static std::string value(const FIComponent* c) { return c->labels[0]->value.chars(); }
    // "type name" of every reference of the first label.
    static std::vector<std::string> refs(const FIComponent* c) {
        std::vector<std::string> list;
        const FILabel* l = c->labels[0];
        for (int i = 0; i < l->itemRefs.count(); ++i)
            list.push_back(std::string(l->itemRefs[i]->initialType.chars()) + " " + l->itemRefs[i]->name.chars());
        return list;
    }
    static std::string property(FIComponent* c, const char* name) {
        const FIProperty* p = c->findProperty(name);
        return p ? p->value.chars() : "<none>";
    }

    Configuration configuration;
    K5Environment* previous = nullptr;
    ExceptionHandler handler;
    ExceptionHandler* previousHandler = nullptr;
};

// The label keeps the whole line with its marks and line end, while the properties hold what was
// read from it: "/" gives is_derived, "$" gives is_class_feature, and the text after "=" becomes
// initial_value. The name and the type become references; the value 5 does not.
TEST_F(ClassDefinition, AttributeLinesBecomeRowsWithTheirMarksAndReferences) {
    ClassDefMatrix m;
    ASSERT_EQ(m.fromTexts("/$name : int = 5\ncount :\n", ""), 0);
    const auto r = rows(m);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->type, String("attribute"));
    EXPECT_EQ(value(r[0]), "/$name : int = 5\n");
    EXPECT_EQ(refs(r[0]), (std::vector<std::string>{"de name", "cl int"}));
    EXPECT_EQ(property(r[0], "is_derived"), "1");
    EXPECT_EQ(property(r[0], "is_class_feature"), "1");
    EXPECT_EQ(property(r[0], "key"), "<none>");
    EXPECT_EQ(property(r[0], "initial_value"), "5");
    // A colon with nothing behind it is accepted and leaves the row with the reference of its name
    // alone.
    EXPECT_EQ(value(r[1]), "count :\n");
    EXPECT_EQ(refs(r[1]), std::vector<std::string>{"de count"});
    EXPECT_EQ(property(r[1], "initial_value"), "<none>");

    // A colon with text behind it needs a type.
    EXPECT_EQ(m.checkAttributes("count : ="), -1);
    ASSERT_EQ(handler.count(), 1);
    EXPECT_EQ(handler[0]->number(), 251007);
    EXPECT_EQ(handler[0]->severity(), MESSAGE);
    // A check takes several lines at once, with marks, and answers 0 when they all parse.
    EXPECT_EQ(m.checkAttributes("*key\n$total : int\n"), 0);
}

// The parameters leave the row's label: "open(file: File, mode: int): Stream {abstract}" is stored
// as "open(): Stream {abstract}" on the row and one cell a parameter. Printing puts the cells back
// between the brackets.
TEST_F(ClassDefinition, OperationLinesKeepTheirParametersInCells) {
    marks(true);
    ClassDefMatrix m;
    const String line = "+open(file: File, mode: int): Stream {abstract}";
    ASSERT_EQ(m.fromTexts("", line), 0);
    auto r = rows(m);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(value(r[0]), "open(): Stream {abstract}");
    EXPECT_EQ(refs(r[0]), (std::vector<std::string>{"pe open", "cl Stream"}));
    const auto c = cells(r[0]);
    ASSERT_EQ(c.size(), 2u);
    // The separator belongs to the cell in front of it, so the last cell has none.
    EXPECT_EQ(value(c[0]), "file: File, ");
    EXPECT_EQ(refs(c[0]), (std::vector<std::string>{"de file", "cl File"}));
    EXPECT_EQ(value(c[1]), "mode: int");
    EXPECT_EQ(property(r[0], "has_parmlist"), "1");
    EXPECT_EQ(property(r[0], "is_abstract"), "1");
    // A "+" is read as a mark but stored neither in the label nor as a property. Printing shows
    // "+" again for a row without method_access, which is why the text comes back unchanged.
    EXPECT_EQ(property(r[0], "method_access"), "<none>");
    String attributes, methods;
    m.toTexts(attributes, methods);
    EXPECT_EQ(methods, line);
    // The access mark follows the property; marks off show none.
    r[0]->setProperty("method_access", "Private");
    m.toTexts(attributes, methods);
    EXPECT_EQ(methods, String("-open(file: File, mode: int): Stream {abstract}"));
    marks(false);
    m.toTexts(attributes, methods);
    EXPECT_EQ(methods, String("open(file: File, mode: int): Stream {abstract}"));
}

// With marks on, the "#" of "#op()" is the access mark and the name is op; with marks off it is
// part of the name. The setting must therefore be made before the parse.
TEST_F(ClassDefinition, MarksDecideWhatAnOperationNameIs) {
    struct Case {
        bool marks;
        const char* text;
        int result;
        std::vector<std::string> names;
    };
    // A lone "+" makes no row, but "+ " makes one with an empty name. A failing text can still
    // leave a row: "op: int" answers -1 after the row for op was made.
    for (const Case& c : {
             Case{true, "+", 0, {}},
             Case{true, "+ ", 0, {""}},
             Case{true, "#op()", 0, {"op"}},
             Case{false, "#op()", 0, {"#op"}},
             // A return type only after a parameter list.
             Case{false, "op: int", -1, {"op"}},
             // A lone character that is not read ends the text as a failure.
             Case{false, ")", -1, {}},
         }) {
        SCOPED_TRACE(c.text);
        marks(c.marks);
        ClassDefMatrix m;
        EXPECT_EQ(m.fromTexts("", c.text), c.result);
        // A row without references is listed with an empty name, so that it still counts as a row.
        std::vector<std::string> names;
        for (FIRow* r : rows(m))
            names.push_back(r->labels[0]->itemRefs.isEmpty() ? "" : r->labels[0]->itemRefs[0]->name.chars());
        EXPECT_EQ(names, c.names);
    }
}

// Rows and cells are found again by name and keep their identity, so what hangs on them survives a
// re-parse. The pointers are compared, not just the texts.
TEST_F(ClassDefinition, AReparseKeepsWhatItFindsAgain) {
    marks(false);
    const char* attributes = "qty : int\nname : String\n";
    const char* methods = "reorder(level: int, days: int): int\n";
    struct Case {
        const char* name;
        const char* attributes;
        const char* methods;
        // Indexes into the rows before the re-parse; -1 a new row.
        std::vector<int> rows;
        // Indexes into the cells of the method row; -1 a new cell.
        std::vector<int> cells;
    };
    // An attribute named reorder does not take over the method's row, so the kind of row counts as
    // well as the name. Of two lines named qty the first takes row 0 and the second gets a new
    // row, since an old row is used once. Swapped parameters move their cells: the order {1, 0} is
    // the old cells in their new places.
    for (const Case& c : {
             Case{"unchanged", attributes, methods, {0, 1, 2}, {0, 1}},
             Case{"two attributes swapped", "name : String\nqty : int\n", methods, {1, 0, 2}, {0, 1}},
             Case{"an attribute renamed", "qty : int\ntitle : String\n", methods, {0, -1, 2}, {0, 1}},
             Case{"an attribute named like the method", "qty : int\nreorder : int\n", methods, {0, -1, 2}, {0, 1}},
             Case{"one name twice", "qty : int\nqty : long\n", methods, {0, -1, 2}, {0, 1}},
             Case{"parameters swapped", attributes, "reorder(days: int, level: int): int\n", {0, 1, 2}, {1, 0}},
             Case{"a parameter renamed", attributes, "reorder(level: int, weeks: int): int\n", {0, 1, 2}, {0, -1}},
             Case{"everything emptied", "", "", {}, {}},
         }) {
        SCOPED_TRACE(c.name);
        ClassDefMatrix m;
        ASSERT_EQ(m.fromTexts(attributes, methods), 0);
        const auto before = rows(m);
        // Taken before the second parse, while the row is surely there: two attributes come first,
        // so index 2 is the method. Afterwards the old pointers are compared but not followed,
        // because their rows may have been dropped.
        const auto beforeCells = cells(before[2]);
        ASSERT_EQ(m.fromTexts(c.attributes, c.methods), 0);
        const auto after = rows(m);
        ASSERT_EQ(after.size(), c.rows.size());
        for (size_t i = 0; i < after.size(); ++i) {
            if (c.rows[i] >= 0)
                EXPECT_EQ(after[i], before[static_cast<size_t>(c.rows[i])]) << i;
            else
                EXPECT_TRUE(std::find(before.begin(), before.end(), after[i]) == before.end()) << i;
        }
        // Emptying both texts leaves no row, and back() needs one. Otherwise the last row is the
        // method, since methods stand behind the attributes.
        if (!after.empty()) {
            const auto afterCells = cells(after.back());
            ASSERT_EQ(afterCells.size(), c.cells.size());
            for (size_t i = 0; i < afterCells.size(); ++i)
                if (c.cells[i] >= 0) {
                    EXPECT_EQ(afterCells[i], beforeCells[static_cast<size_t>(c.cells[i])]) << i;
                }
            // Kept rows must also have taken over the new text, so printing has to give exactly
            // what was parsed.
            String a, me;
            m.toTexts(a, me);
            EXPECT_EQ(a, String(c.attributes));
            EXPECT_EQ(me, String(c.methods));
        }
    }
}

// A check parses without touching the rows. A parse that fails at its second line must not drop
// the rows of lines it did not get to, here c and the method f.
TEST_F(ClassDefinition, ChecksAndFailedParsesLeaveTheRows) {
    marks(false);
    ClassDefMatrix m;
    ASSERT_EQ(m.fromTexts("a : int\nb : int\nc : int\n", "f()\n"), 0);
    const auto before = rows(m);
    EXPECT_EQ(m.checkAttributes("x : int\n"), 0);
    EXPECT_EQ(m.checkMethods("g(a: int)\n"), 0);
    EXPECT_EQ(rows(m), before);
    // The second line fails: the third keeps its row.
    EXPECT_EQ(m.fromTexts("a : int\nb : =\nc : int\n", "f()\n"), -1);
    const auto after = rows(m);
    EXPECT_TRUE(std::find(after.begin(), after.end(), before[2]) != after.end());
    EXPECT_TRUE(std::find(after.begin(), after.end(), before[3]) != after.end());
    // The mark used while rows are matched must be back at 0 even after a failure, or a later
    // parse would start from wrong marks.
    for (FIRow* r : after)
        EXPECT_EQ(rttiCast<ReuseRow>(r)->stale, 0);

    // The strings start out filled, to show that an empty matrix overwrites them rather than
    // leaving them alone.
    ClassDefMatrix empty;
    String a = "x", me = "y";
    empty.toTexts(a, me);
    EXPECT_EQ(a, String());
    EXPECT_EQ(me, String());
}

// The class texts are put together apart from a string and made one once;
// each must still be the string that appending its pieces makes, a piece
// holding a NUL (and every piece after it) included.
TEST(TextAssembly, MakesTheStringThatAppendingItsPiecesMakes) {
    // The NUL is put in afterwards, because a string made from a literal would end at it. The
    // result is five characters long with the NUL in the middle.
    String withNul("ab?cd");
    withNul[2] = '\0';
    const String line("x : int\n");
    const String none;
    // A piece is appended in one of three ways: as a string, as plain characters, or, with whole
    // set, as a substring that spans the string. A piece with neither pointer appends a null
    // character pointer.
    struct Piece {
        const String* string = nullptr;
        const char* chars = nullptr;
        bool whole = false;
    };
    const Piece text{&line}, nul{&withNul}, empty{&none}, nulView{&withNul, nullptr, true};
    const Piece plus{nullptr, "+"}, nothing{nullptr, ""}, null{};
    const std::vector<std::vector<Piece>> cases = {
        {},
        {empty, nothing, null},
        {plus, text, null, nothing, text},
        {text, nul, text, plus, nulView},
        {nul},
        {nulView, plus},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        String appended;
        TextAssembly assembled;
        // The same generic step feeds both targets, so they differ in nothing but their own +=
        // operators.
        auto add = [](auto& out, const Piece& p) {
            if (p.whole)
                out += (*p.string)(Range(0, static_cast<int>(p.string->length())));
            else if (p.string)
                out += *p.string;
            else
                out += p.chars;
        };
        for (const Piece& p : cases[k]) {
            add(appended, p);
            add(assembled, p);
        }
        const String made = assembled.text();
        // The lengths must agree before the bytes are compared, or memcmp could read past the
        // shorter one. Comparing length plus one includes the closing NUL, and memcmp, unlike a
        // string comparison, goes on behind a NUL inside the text.
        ASSERT_EQ(made.length(), appended.length()) << "case " << k;
        EXPECT_EQ(std::memcmp(made.chars(), appended.chars(), made.length() + 1), 0) << "case " << k;
    }
}

} // namespace
