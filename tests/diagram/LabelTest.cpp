// Editor labels: the label fact a loaded label takes, and what taking its
// text into the model does to the item references by reference mode.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/FICompItemRef.h"
#include "diagram/EditorLabel.h"
#include "tests/diagram/DiagramTestSupport.h"

namespace {

using namespace diagramBuilder;
using Labels = DiagramTest;

using Ranges = std::vector<std::pair<int, int>>;

// Reduces the references of a label to pairs of begin and length, in list order, so that a whole
// list can be compared with one expected value.
Ranges rangesOf(const FILabel* label) {
    Ranges ranges;
    for (int i = 0; i < label->itemRefs.count(); ++i)
        ranges.push_back({label->itemRefs[i]->nameBegin, label->itemRefs[i]->nameLength});
    return ranges;
}

TEST_F(Labels, CommittingATextMakesTheReferencesItsModeAsksFor) {
    // Each row loads a label with the stored text, optionally gives it a reference, types a new
    // text and commits it. The flag sameReference asks for more than an equal range: the reference
    // made beforehand must itself survive.
    struct Case {
        const char* name;
        const char* type;
        const char* stored;
        bool storedReference;
        const char* typed;
        Ranges expected;
        bool sameReference;
    };
    // A reference to the whole label carries -1 for both numbers, unlike the entries of a list,
    // which carry real positions.
    const Ranges whole{{-1, -1}};
    // In "a, b ,c" the entries start at 0, 3 and 6. The blank before b is left out of its range
    // but the one after it counts, hence {3, 2}. In ",a,,b," the empty entries make no reference,
    // which leaves a at 1 and b at 4.
    for (const Case& c : {
             Case{"unchanged text keeps a reference that mode 1 would drop", "name", "  ", true, "  ", whole, true},
             Case{"one item, blanks delete it", "name", "Stock", true, "   ", {}, false},
             Case{"one item, another text keeps it", "name", "Stock", true, "Goods", whole, true},
             Case{"one item, first text makes it", "name", "", false, "Goods", whole, false},
             Case{"a list", "list", "", false, "a, b ,c", {{0, 1}, {3, 2}, {6, 1}}, false},
             Case{"a list with empty entries", "list", "", false, ",a,,b,", {{1, 1}, {4, 1}}, false},
             Case{"an inner blank is one name", "list", "", false, "big box", {{0, 7}}, false},
             Case{"an empty list", "list", "x", true, "", {}, false},
             Case{"no fact, no reference", "other", "", false, "a, b", {}, false},
         }) {
        SCOPED_TRACE(c.name);
        Records r;
        const OBID box = r.node("t_box", 0, 0, 100, 50);
        r.label(box, c.type, c.stored);
        TestCollection collection(attributes);
        ASSERT_EQ(load(collection, r), 0);
        EditorNode* node = nodeOf(collection, box);
        auto* label = dynamic_cast<EditorLabel*>(node->labels[0]);
        ASSERT_TRUE(label);
        // Constructing the reference with the label is enough to enter it in the label's list,
        // where the checks below look for it.
        FICompItemRef* before = c.storedReference ? new FICompItemRef(label, "cl", 2, -1, -1) : nullptr;
        // The order is that of an edit: the shown text is first taken from the stored value, then
        // replaced by the typed one, and commitText carries it into the value and adjusts the
        // references.
        label->refreshText();
        label->setText(c.typed);
        label->commitText();
        EXPECT_STREQ(label->value.chars(), c.typed);
        EXPECT_EQ(rangesOf(label), c.expected);
        if (c.sameReference) {
            // Compared by address, since a new reference with the same range would pass the check
            // above. The condition also keeps the index away from an empty list.
            EXPECT_EQ(label->itemRefs[0], before);
        }
        // References made from a list have the type "de", those of a single item "cl". Where no
        // reference is expected the loop does not run.
        for (int i = 0; i < label->itemRefs.count(); ++i)
            EXPECT_STREQ(label->itemRefs[i]->initialType.chars(), std::string(c.type) == "list" ? "de" : "cl");
    }
}

TEST_F(Labels, ALoadedLabelTakesTheFactOfItsComponentOrOfItsConnector) {
    Records r;
    const OBID box = r.node("t_box", 0, 0, 100, 50);
    const std::vector<OBID> s = r.connector("t_line", box, OBID(), {{50, 25}}, {300, 25});
    const OBID onBox = r.label(box, "name", "A");
    const OBID onSegment = r.label(s[0], "flow", "f");
    const OBID unknown = r.label(box, "other", "o");
    TestCollection collection(attributes);
    ASSERT_EQ(load(collection, r), 0);
    // The last return casts its null because every return of a lambda without a declared type must
    // have the same type.
    auto labelNamed = [&](FIComponent* component, const OBID& id) {
        for (int i = 0; i < component->labels.count(); ++i)
            if (component->labels[i]->id == id)
                return dynamic_cast<EditorLabel*>(component->labels[i]);
        return static_cast<EditorLabel*>(nullptr);
    };
    EditorNode* node = nodeOf(collection, box);
    EditorSegment* segment = segmentOf(collection, s[0]);
    EditorLabel* boxLabel = labelNamed(node, onBox);
    EditorLabel* segmentLabel = labelNamed(segment, onSegment);
    EditorLabel* other = labelNamed(node, unknown);
    ASSERT_TRUE(boxLabel && segmentLabel && other);
    // Facts are compared by address: the label must point at the entry in the fact of its own
    // node.
    EXPECT_EQ(boxLabel->labelFact, node->fact->labelFacts.find("name"));
    // This label hangs on a segment, yet its fact comes from the type of the connector, "t_line".
    EXPECT_EQ(segmentLabel->labelFact, CompKnowledgeDB::findFact("t_line")->labelFacts.find("flow"));
    // A label type that the facts do not know still loads; it has no fact and gets 1 for both
    // alignments.
    EXPECT_EQ(other->labelFact, nullptr);
    EXPECT_EQ(other->hAlign, 1);
    EXPECT_EQ(other->vAlign, 1);
    EXPECT_EQ(boxLabel->component(), static_cast<EditorComponent*>(node));
}

} // namespace
