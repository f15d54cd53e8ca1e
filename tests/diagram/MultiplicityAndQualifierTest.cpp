// Multiplicities between the UML text and the stored kind and OMT range,
// and the qualifier of the references a label reader makes.
#include <gtest/gtest.h>

#include "content/FICompItemRef.h"
#include "diagram/AssocConstrParser.h"
#include "diagram/EditorLabel.h"
#include "diagram/QualSpec.h"
#include "tests/diagram/DiagramTestSupport.h"

namespace {

// The range stays empty when the kind alone says it all, as for "1", "*" and "0..1". A text with
// other numbers turns ".." into "-" and an open end into "+", so "3.." gives "3+", and its kind is
// "many". "0..1, 1" keeps "optional" yet still carries a range.
TEST(Multiplicity, UmlTextsGiveTheirKindAndRange) {
    struct Case {
        const char* uml;
        const char* kind;
        const char* range;
    };
    for (const Case& c : {
             Case{"0..1", "optional", ""},
             Case{"1..5", "many", "1-5"},
             Case{"2", "many", "2"},
             Case{"1, 3..4", "many", "1, 3-4"},
             Case{"", "many", ""},
             Case{"1", "one", ""},
             Case{"*", "many", ""},
             Case{"0..*", "many", "0+"},
             Case{"3..", "many", "3+"},
             Case{"0..1, 1", "optional", "0-1,1"},
             // Carried over as text, not counted.
             Case{"{ordered}", "many", "{ordered}"},
             Case{"{ordered}, 2..3", "many", "{ordered}, 2-3"},
         }) {
        // The expectations don't stop the loop, so the trace is what tells which row failed.
        SCOPED_TRACE(c.uml);
        const auto omt = AssocConstrParser::umlToOmt(c.uml);
        EXPECT_STREQ(omt.kind.chars(), c.kind);
        EXPECT_STREQ(omt.range.chars(), c.range);
    }
}

// The kind counts only where the range holds no numbers: "0+" gives "0..*" for both "one" and
// "many", while an empty range gives "1", "*" or "0..1" by kind. "{ordered}" holds no number
// either, so the "*" of "many" is appended to it.
TEST(Multiplicity, OmtRangesAndKindsGiveTheUmlText) {
    struct Case {
        const char* range;
        const char* kind;
        const char* uml;
    };
    for (const Case& c : {
             Case{"0+", "one", "0..*"},
             Case{"0+", "many", "0..*"},
             Case{"", "one", "1"},
             Case{"", "many", "*"},
             Case{"", "optional", "0..1"},
             Case{"{ordered}", "many", "{ordered}, *"},
             Case{"1-5", "many", "1..5"},
             Case{"1, 3-4", "many", "1, 3..4"},
             Case{"2", "many", "2"},
         }) {
        // Ranges repeat between rows, so the kind is needed to tell them apart.
        SCOPED_TRACE(std::string(c.range) + " " + c.kind);
        EXPECT_STREQ(AssocConstrParser::omtToUml(c.range, c.kind).chars(), c.uml);
    }
}

// The result replaces the first argument, which supplies the kind; the second supplies the range.
// In the second pair "0..1" is "optional" and "1" has an empty range, which together read "0..1"
// again.
TEST(Multiplicity, AMergeTakesTheKindOfOneTextAndTheRangeOfTheOther) {
    String text = "1";
    AssocConstrParser::mergeMultiplicity(text, "2..4");
    EXPECT_STREQ(text.chars(), "2..4");
    text = "0..1";
    AssocConstrParser::mergeMultiplicity(text, "1");
    EXPECT_STREQ(text.chars(), "0..1");
}

// Blanks stay part of an item, a closing brace ends one even without a comma, and a comma at the
// very end starts no empty item.
TEST(Multiplicity, ItemsEndAtACommaOrAClosingBrace) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    for (const Case& c : {
             Case{"a,b", {"a", "b"}},
             Case{"{x} , y", {"{x} ", " y"}},
             Case{"{x}y", {"{x}", "y"}},
             Case{"a,", {"a"}},
             Case{"", {}},
         }) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> items;
        // The position carries the progress from one call to the next, so it must start at 0 and
        // stay untouched between calls.
        unsigned position = 0;
        String item;
        while (AssocConstrParser::nextItem(c.text, position, item))
            items.push_back(item.chars());
        EXPECT_EQ(items, c.items);
    }
}

using namespace diagramBuilder;
using Qualifiers = DiagramTest;

TEST_F(Qualifiers, TheItemWinsTheReferenceQualifiesOrNothingDoes) {
    Records r;
    const OBID box = r.node("t_box", 0, 0, 100, 50);
    r.label(box, "name", "Stock level");
    TestCollection collection(attributes);
    ASSERT_EQ(load(collection, r), 0);
    auto* label = dynamic_cast<EditorLabel*>(nodeOf(collection, box)->labels[0]);
    ASSERT_TRUE(label);
    auto* qualifying = new FICompItemRef(label, "cl", 2, 0, 5);
    const Item item(0x00070001, 41);

    // Outside the text, and over blanks only: none, and nothing left behind.
    for (auto [begin, length] : {std::pair{40, 3}, std::pair{5, 1}}) {
        // The text has 11 characters: 40 lies past its end, and 5 is the blank between the two
        // words.
        EXPECT_EQ(QualSpec(item).newItemRef(label, "de", begin, length), nullptr);
        EXPECT_EQ(label->itemRefs.count(), 1);
    }

    QualSpec both(item);
    both.qualifyingRef = qualifying;
    EXPECT_TRUE(both.isSet());
    FICompItemRef* byItem = both.newItemRef(label, "de", 6, 5);
    ASSERT_TRUE(byItem);
    EXPECT_EQ(byItem->scope, 3);
    EXPECT_EQ(byItem->qualItem.proxy(), item.proxy());
    EXPECT_EQ(byItem->qualifyingRef, nullptr);
    EXPECT_STREQ(byItem->name.chars(), "level");

    // Scope 1 differs from the 3 of an item and the 2 of no qualifier, so finding it on the new
    // reference shows that it came from the qualifying one.
    qualifying->setScope(1);
    FICompItemRef* byRef = QualSpec(qualifying).newItemRef(label, "de", -1, -1);
    ASSERT_TRUE(byRef);
    EXPECT_EQ(byRef->qualifyingRef, qualifying);
    EXPECT_EQ(byRef->scope, 1);

    QualSpec none;
    EXPECT_FALSE(none.isSet());
    FICompItemRef* plain = none.newItemRef(label, "de", 0, 5);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scope, 2);
    EXPECT_TRUE(plain->qualItem.isNil());
    EXPECT_EQ(plain->qualifyingRef, nullptr);
    // The qualifying reference and the three made from it; the two refused ones added nothing.
    EXPECT_EQ(label->itemRefs.count(), 4);
}

} // namespace
