// The event and action labels and the transition and activity grammars,
// in-process on one node of a small diagram: which references each text
// names, how a transition text is split into its four parts and joined
// back, and how an activity line is stored and shown in each look.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "content/FICompItemRef.h"
#include "context/ItemFact.h"
#include "context/LabelFact.h"
#include "diagram/ActivityParser.h"
#include "diagram/EvActLabel.h"
#include "diagram/TransitParser.h"
#include "foundation/K5UBEnvironment.h"
#include "tests/diagram/DiagramTestSupport.h"

namespace {

using namespace diagramBuilder;

// Holds just what look sets, as its load reads nothing and returns 0.
class LookConfiguration : public K5Environment {
public:
    int load() override { return 0; }
};

using Refs = std::vector<std::pair<std::string, std::string>>;

// Gives the type and name of each reference in the order of the label's list, so a comparison also
// checks the order.
Refs refsOf(const FILabel* label) {
    Refs refs;
    for (int i = 0; i < label->itemRefs.count(); ++i)
        refs.emplace_back(label->itemRefs[i]->initialType.chars(), label->itemRefs[i]->name.chars());
    return refs;
}

class StateGrammars : public DiagramTest {
protected:
    // The look is set before the collection is built. The single node serves as the owner of the
    // labels that each test makes.
    void SetUp() override {
        DiagramTest::SetUp();
        previous = setGlobalEnvironment(&configuration);
        look("UML");
        box = records.node("t_box", 0, 0, 100, 50);
        collection = std::make_unique<TestCollection>(attributes);
        ASSERT_EQ(load(*collection, records), 0);
        node = nodeOf(*collection, box);
    }
    // The collection, and with it the node, goes before the facts. As members, the facts would be
    // destroyed ahead of the collection, so the reset has to happen here.
    void TearDown() override {
        collection.reset();
        setGlobalEnvironment(previous);
        DiagramTest::TearDown();
    }
    void look(const char* value) { configuration.set("K5_diagram_look", value, K5_RW); }
    // A fact naming "pe", "de" and "rs" items; kept until the labels go.
    LabelFact* fact(const char* type) {
        // The "pe" item comes with the label fact itself; the loop adds the other two behind it.
        LabelFact* f = labelFactOf({type, 3, 1, 1, 0, "pe"});
        for (const char* item : {"de", "rs"}) {
            auto* more = new ItemFact;
            more->type = item;
            more->scope = 2;
            f->addItemFact(more);
        }
        facts.emplace_back(f);
        return f;
    }

    LookConfiguration configuration;
    K5Environment* previous = nullptr;
    Records records;
    OBID box;
    std::unique_ptr<TestCollection> collection;
    EditorNode* node = nullptr;
    std::vector<std::unique_ptr<LabelFact>> facts;
};

TEST_F(StateGrammars, EventAndActionTextsNameTheirItems) {
    struct Case {
        const char* labelType;
        // Chooses HdIntEvLabel, which takes "entry" as an "rs" item. The match is case-sensitive:
        // "Entry" is an ordinary "pe".
        bool internal;
        // With 0 the names stop at the line break, so "a\nb" names "a"; with 1 the break is passed
        // over and the name is "ab".
        int multiLine;
        const char* text;
        Refs refs;
    };
    // What stands before := or = is "de", what is called is "pe" and its arguments are "de". In a
    // send clause the part before the dot is "de" and the part after it "pe", but a name without a
    // dot is "de". A missing closing bracket does not lose the argument.
    for (const Case& c : {
             Case{"action", false, 1, "/ x := f(a, b), g", {{"de", "x"}, {"pe", "f"}, {"de", "a"}, {"de", "b"}, {"pe", "g"}}},
             Case{"action", false, 1, "y = 3", {{"de", "y"}, {"pe", "3"}}},
             Case{"send_clause", false, 1, "^obj.sig(p)", {{"de", "obj"}, {"pe", "sig"}, {"de", "p"}}},
             Case{"send_clause", false, 1, "^sig", {{"de", "sig"}}},
             Case{"event", false, 1, "ev(a", {{"pe", "ev"}, {"de", "a"}}},
             Case{"event", false, 0, "a\nb", {{"pe", "a"}}},
             Case{"event", false, 1, "a\nb", {{"pe", "ab"}}},
             Case{"event", true, 0, "entry", {{"rs", "entry"}}},
             Case{"event", true, 0, "Entry", {{"pe", "Entry"}}},
             Case{"event", false, 1, "", {}},
         }) {
        SCOPED_TRACE(c.text);
        HdEvActLabel* label = c.internal ? new HdIntEvLabel(node, fact(c.labelType), c.multiLine)
                                         : new HdEvActLabel(node, fact(c.labelType), c.multiLine);
        label->setText(c.text, QualSpec());
        // The text is stored as given, with its slash, caret or line break; just the references
        // are taken from it.
        EXPECT_STREQ(label->value.chars(), c.text);
        EXPECT_EQ(refsOf(label), c.refs);
        delete label;
    }
}

TEST_F(StateGrammars, TheSameTextLeavesTheReferencesAndAnEmptyOneDeletesThem) {
    auto* label = new HdEvActLabel(node, fact("event"), 1);
    label->setText("ev(a)", QualSpec());
    // Kept to compare addresses: setting an equal text must leave the reference object itself, not
    // make an equal new one.
    FICompItemRef* first = label->itemRefs[0];
    label->setText("ev(a)", QualSpec());
    ASSERT_EQ(label->itemRefs.count(), 2);
    EXPECT_EQ(label->itemRefs[0], first);
    label->setText("", QualSpec());
    EXPECT_TRUE(label->itemRefs.isEmpty());
    delete label;
}

// The parser of a test: the four part labels on the node.
class PartsParser : public TransitParser {
public:
    explicit PartsParser(FIComponent* target) : TransitParser(1), target(target) {}
    // Gives the same node for whichever part is asked, so the parts are told apart by the types of
    // their labels.
    FIComponent* component(const String&) override { return target; }
    QualSpec qualifier() override { return QualSpec(); }
    FIComponent* target;
};

// The parts keep their delimiters and the blank that follows them, as in "[x > 0] ", so composing
// them gives the original text without adding anything.
TEST_F(StateGrammars, ATransitionTextIsStoredInFourPartsAndComposedBack) {
    auto* event = new HdEvActLabel(node, fact("event"), 1);
    auto* condition = new HiddenLabel(node, fact("condition"));
    auto* action = new HdEvActLabel(node, fact("action"), 1);
    auto* send = new HdEvActLabel(node, fact("send_clause"), 1);
    PartsParser parser(node);
    const char* whole = "ev(a) [x > 0] / f(), g ^ obj.sig";
    // The last argument says whether to store: 1 writes the parts into the labels, 0 just checks
    // the text.
    EXPECT_EQ(checkTransition(parser, whole, 1), 0);
    EXPECT_STREQ(event->value.chars(), "ev(a) ");
    EXPECT_STREQ(condition->value.chars(), "[x > 0] ");
    EXPECT_STREQ(action->value.chars(), "/ f(), g ");
    EXPECT_STREQ(send->value.chars(), "^ obj.sig");
    EXPECT_EQ(refsOf(event), (Refs{{"pe", "ev"}, {"de", "a"}}));
    String composed;
    TransitParser::composeText(composed, node);
    EXPECT_STREQ(composed.chars(), whole);

    struct Refused {
        const char* text;
    };
    // The first has a semicolon where the actions are separated by commas. The second has a send
    // clause without a dot, which the label alone accepts but the transition does not.
    for (const Refused& r : {Refused{"ev / f(); g"}, Refused{"ev ^ s"}}) {
        SCOPED_TRACE(r.text);
        handler.clear();
        EXPECT_EQ(checkTransition(parser, r.text, 0), -1);
        ASSERT_EQ(posted().size(), 1u);
        EXPECT_EQ(posted()[0].number, 251007);
        EXPECT_EQ(posted()[0].severity, MESSAGE);
    }
    // Checking alone stores nothing.
    EXPECT_STREQ(event->value.chars(), "ev(a) ");

    // A condition without its closing bracket is accepted and stored as typed.
    EXPECT_EQ(checkTransition(parser, "ev [c", 1), 0);
    EXPECT_STREQ(condition->value.chars(), "[c");
    // An empty text is valid and empties the four parts, so nothing of the former transition
    // remains.
    EXPECT_EQ(checkTransition(parser, "", 1), 0);
    for (FILabel* part : std::initializer_list<FILabel*>{event, condition, action, send})
        EXPECT_STREQ(part->value.chars(), "");
}

// The node has the event label alone. The condition, action and send parts have nowhere to go, yet
// the text is still accepted and the event stored.
TEST_F(StateGrammars, APartLabelTheComponentLacksIsSkipped) {
    auto* event = new HdEvActLabel(node, fact("event"), 1);
    PartsParser parser(node);
    EXPECT_EQ(checkTransition(parser, "go [ok] / run ^ s.x", 1), 0);
    EXPECT_STREQ(event->value.chars(), "go ");
}

// The first label of the node takes the activity line.
class LineParser : public ActivityParser {
public:
    explicit LineParser(FIComponent* target) : target(target) {}
    // Notes the name it was asked for and gives the same target whatever the name.
    FIComponent* activityComponent(const String& name) override {
        names.push_back(name.chars());
        return target;
    }
    QualSpec activityQualifier() override { return QualSpec(); }
    FIComponent* target;
    std::vector<std::string> names;
};

// Each look reads its own mark, "do/" in UML and "do:" in OMT, and refuses the other's. Both are
// stored as "do: blink", so a diagram written in one look can be shown in the other.
TEST_F(StateGrammars, AnActivityIsStoredWithAColonAndShownByLook) {
    auto* line = new HdEvActLabel(node, fact("name"), 0);
    LineParser parser(node);
    struct Case {
        const char* look;
        const char* text;
        int read;
        const char* stored;
        const char* shown;
        Refs refs;
    };
    for (const Case& c : {
             Case{"UML", "do/ blink", 0, "do: blink", "do/ blink", {{"pe", "blink"}}},
             Case{"UML", "do: blink", -1, nullptr, nullptr, {}},
             Case{"OMT", "do: blink", 0, "do: blink", "do: blink", {{"pe", "blink"}}},
             Case{"OMT", "do/ blink", -1, nullptr, nullptr, {}},
             Case{"UML", "do", 0, "do", "do", {}},
         }) {
        SCOPED_TRACE(std::string(c.look) + " " + c.text);
        look(c.look);
        // Clears the line, so that a stored value found below comes from this case.
        line->setValue("");
        // Passed by reference: a successful parse moves it past what was read, a refused one
        // leaves it at 0.
        unsigned position = 0;
        EXPECT_EQ(parser.parse(c.text, position, 1), c.read);
        // Refused cases carry null for the stored and shown texts, so they must stop before the
        // string comparisons.
        if (c.read != 0) {
            EXPECT_EQ(position, 0u);
            continue;
        }
        EXPECT_EQ(position, std::string(c.text).size());
        EXPECT_STREQ(line->value.chars(), c.stored);
        EXPECT_EQ(refsOf(line), c.refs);
        String shown;
        // Works from the stored line and the current look: "do: blink" comes out as "do/ blink" in
        // UML and unchanged in OMT.
        ActivityParser::composeText(shown, node);
        EXPECT_STREQ(shown.chars(), c.shown);
    }
    // A stored line in the other looks shows as stored.
    look("");
    line->setValue("do: blink");
    String shown;
    ActivityParser::composeText(shown, node);
    EXPECT_STREQ(shown.chars(), "do: blink");
}

} // namespace
