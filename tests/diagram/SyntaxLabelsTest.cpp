// The label classes the collections make instead of plain labels: what a
// typed text must fit, what committing it does to the model, the prefix of a
// stereotype label, the constraint label's brackets, and the hidden label's
// references.
#include <gtest/gtest.h>

#include "content/FICompItemRef.h"
#include "content/FIConnector.h"
#include "context/ItemFact.h"
#include "context/K5SyntaxChecker.h"
#include "context/LabelFact.h"
#include "diagram/EvActLabel.h"
#include "diagram/LabelVerifier.h"
#include "diagram/QualSpec.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/SubString.h"
#include "repository/File.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/RecordingDevice.h"

namespace {

using namespace diagramBuilder;

// Exercises label classes by building them by hand on a loaded node or segment, typing into them,
// and reading back text, value, references and posted messages. A test completes its records first
// and then calls loadedBox, which loads them into a collection; labels are made only after that,
// because they hang on the loaded components. The syntax rules and the look come from a private
// configuration that stands in for the global one during a test. Where a commit has to load
// objects, the replies are queued on the server beforehand in the order of the loads.
class LabelConfiguration : public K5Environment {
public:
    int load() override { return 0; }
};

class SyntaxLabels : public DiagramTest {
protected:
    void SetUp() override {
        DiagramTest::SetUp();
        // The old environment is kept so that TearDown can put it back; the configuration is a
        // member of the fixture and must not stay installed after it.
        previous = setGlobalEnvironment(&configuration);
        // At most three characters, the first from the first set and the others from the second:
        // "ab" and "c9" fit, while "9b" starts wrongly and "abcd" is one too long.
        configuration.set("K5_test_names", "3:[a-z][a-z0-9]", K5_RW);
        // Cleared here and again in TearDown, because tests give the same syntax name different
        // rules and one test's rule must not serve the next.
        K5SyntaxChecker::clearCache();
        box = records.node("t_box", 0, 0, 100, 50);
    }
    void TearDown() override {
        // The collection goes first, while the configuration, the device and the label facts that
        // its labels were built with still exist.
        collection.reset();
        K5SyntaxChecker::clearCache();
        setGlobalEnvironment(previous);
        DiagramTest::TearDown();
    }
    // The node of the loaded records, in a collection drawing on the
    // recording device.
    EditorNode* loadedBox() {
        collection = std::make_unique<TestCollection>(attributes);
        collection->setDevice(&device);
        // EXPECT and not ASSERT, since a function that returns a value cannot use the fatal form;
        // after a failed load the function still goes on to look up the node.
        EXPECT_EQ(load(*collection, records), 0);
        return nodeOf(*collection, box);
    }
    // For label classes that share this constructor. It passes the current collection, so
    // loadedBox must have run. Tests never delete the label they get back.
    template <class L> L* labelOn(FIComponent* component, LabelFact* fact) {
        return new L(component, fact, collection.get(), FPoint(10, 10), &attributes.font, &attributes.font);
    }
    // Kept until the labels are gone.
    LabelFact* fact(const char* type, int mode, const char* syntax, const char* itemType) {
        LabelFact* f = labelFactOf({type, mode, 0, 0, 0, itemType});
        f->syntaxName = syntax;
        // The vector owns the fact from here on; callers get a plain pointer that they may still
        // change, as the stereotype test does with hAlign.
        facts.emplace_back(f);
        return f;
    }
    // The diagram, its file and the file's item as the server gives them.
    void answerDiagramFileItem(const OBID& file, const OBID& item, const OBID& qualifier) {
        const Bytes nilId = xdrId(OBID());
        // The three images form a chain: the graph names the file's id, the file names the item's
        // id, and the item names the qualifier. The other ids are nil, so they lead to no further
        // object.
        const Bytes graph = versionSections("Orders") +
                            section("FileVersion", words({0}) + nilId + nilId + xdrId(file) + nilId + nilId + nilId) +
                            section("ItemFinder") + section("ItemKeeper") + section("Diagram") + section("Graph");
        const Bytes fileImage = controlledObjectSections("Orders") + section("Versionable", nilId) +
                                section("File", xdrString("Orders") + xdrString("cad") + words({File::graph}) + nilId +
                                                    nilId + xdrId(item) + nilId);
        const Bytes itemImage = section("RepositoryObject", xdrString("Stock") + nilId) +
                                section("Item", xdrString("Stock") + xdrString("cl") + nilId + xdrId(qualifier));
        // The order matters, because replies are handed out one per request: diagram, then file,
        // then item.
        for (const Bytes& image : {graph, fileImage, itemImage})
            server.then(answerOk(resultBytes(xdrOpaque(image))));
    }
    static size_t countOf(const std::vector<std::string>& calls, const std::string& part) {
        size_t n = 0;
        // Adds 0 or 1 per call, so a call that holds the part twice still counts once.
        for (const std::string& c : calls)
            n += c.find(part) != std::string::npos;
        return n;
    }

    LabelConfiguration configuration;
    K5Environment* previous = nullptr;
    Records records;
    OBID box;
    RecordingDevice device;
    std::vector<std::unique_ptr<LabelFact>> facts;
    // Declared last and therefore destroyed first, before the facts and the device, even without
    // the reset in TearDown.
    std::unique_ptr<TestCollection> collection;
};

TEST_F(SyntaxLabels, TypedTextMustFitTheSyntaxLoadedTextNever) {
    EditorNode* node = loadedBox();
    // Mode 2 reads the text as a list of words separated by commas and checks each word; mode 1
    // below takes the text as one name.
    LabelFact* list = fact("names", 2, "K5_test_names", "de");
    LabelFact* one = fact("name", 1, "K5_test_names", "cl");
    auto* names = labelOn<SyntaxLabel>(node, list);
    auto* single = labelOn<SyntaxLabel>(node, one);
    struct Case {
        SyntaxLabel* label;
        const char* text;
        int accepted;
    };
    for (const Case& c : {
             Case{names, "", 1},
             Case{names, "a, b", 1},
             Case{names, "ab, c9", 1},
             Case{names, "a, B", 0},
             Case{names, "a, 9b", 0},
             // The maximum is enforced for a list's words.
             Case{names, "a, abcd", 0},
             Case{single, "ab", 1},
             Case{single, "abcd", 0},
         }) {
        SCOPED_TRACE(c.text);
        // Messages are cleared per case, so the count below belongs to this text alone: none when
        // accepted, exactly one when refused.
        handler.clear();
        EXPECT_EQ(c.label->acceptText(c.text), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(posted().empty());
        } else {
            ASSERT_EQ(posted().size(), 1u);
            EXPECT_EQ(posted()[0].severity, MESSAGE);
            EXPECT_EQ(posted()[0].number, 251007);
        }
    }
    // A refused edit keeps the text.
    handler.clear();
    names->setText("a");
    names->setCaret(1);
    // With the caret after the "a" the result would be "aB", whose capital is in neither set; the
    // insertion returns -1 and leaves both text and caret's surroundings alone.
    EXPECT_EQ(names->insertText("B"), -1);
    EXPECT_STREQ(names->text.chars(), "a");
    // The program's own texts are taken as they are.
    names->setValue("Not, 9valid");
    // setValue changes the stored value and refreshText brings it into the shown text; neither
    // runs the syntax check.
    names->refreshText();
    EXPECT_STREQ(names->text.chars(), "Not, 9valid");
    // The one message is from the refused insertion above. The handler has not been cleared since,
    // so a check of the program's own text would show up here as a second number.
    EXPECT_EQ(numbers(), std::vector<int>{251007});
}

TEST_F(SyntaxLabels, ADerivedNameMarksItsOwner) {
    // The nil second end makes a connector that ends at the free point (300, 25) instead of on a
    // node.
    const std::vector<OBID> s = records.connector("t_line", box, OBID(), {{50, 25}}, {300, 25});
    EditorNode* node = loadedBox();
    LabelFact* derived = fact("name", 1, "", "de");
    auto* onNode = labelOn<DerivedLabel>(node, derived);
    EditorSegment* segment = segmentOf(*collection, s[0]);
    auto* onSegment = labelOn<DerivedLabel>(segment, derived);
    FIConnector* connector = dynamic_cast<FISegment*>(segment)->connector;

    onNode->setText("/Total");
    onNode->commitText();
    // The commit splits the typed text: the slash becomes the property on the node, and only
    // "Total" goes into the value and the reference.
    EXPECT_STREQ(onNode->value.chars(), "Total");
    ASSERT_TRUE(node->findProperty("is_derived"));
    EXPECT_EQ(onNode->itemRefs.count(), 1);
    // Typed but not committed, so the mark is still on the node, and the refresh rebuilds the text
    // from value and mark as "/Total".
    onNode->setText("Total");
    onNode->refreshText();
    EXPECT_STREQ(onNode->text.chars(), "/Total");
    // This time the text without a slash is committed, which removes the mark; the refresh then
    // has no slash to add.
    onNode->setText("Total");
    onNode->commitText();
    EXPECT_EQ(node->findProperty("is_derived"), nullptr);
    onNode->refreshText();
    EXPECT_STREQ(onNode->text.chars(), "Total");
    // On a segment the connector carries the mark.
    onSegment->setText("/Sum");
    onSegment->commitText();
    EXPECT_TRUE(connector->findProperty("is_derived"));
    EXPECT_EQ(dynamic_cast<FIComponent*>(segment)->findProperty("is_derived"), nullptr);
    // The slash is not part of the checked name.
    configuration.set("K5_test_names", "0:[a-z][a-z]", K5_RW);
    LabelFact* checked = fact("checked", 1, "K5_test_names", "de");
    auto* name = labelOn<DerivedLabel>(node, checked);
    EXPECT_EQ(name->checkSyntax("/total"), 1);
    // Only a leading slash is taken off; a trailing one stays in the name and fits neither set.
    EXPECT_EQ(name->checkSyntax("total/"), 0);
}

TEST_F(SyntaxLabels, AQualifiedNameKeepsItsOneReferenceAndBlanksDeleteIt) {
    EditorNode* node = loadedBox();
    LabelFact* qualified = fact("name", 1, "", "cl");
    auto* label = labelOn<DiagQualLabel>(node, qualified);
    // The diagram, its file and the file's item, then nothing more.
    const OBID file = makeId("File", 70);
    const OBID item = makeId("Item", 71);
    const OBID qualifier = makeId("Item", 72);
    answerDiagramFileItem(file, item, qualifier);
    // Counted after the records are loaded, so the difference below is the requests of the commit
    // alone.
    const size_t before = server.calls.size();
    label->setText("A");
    label->commitText();
    ASSERT_EQ(label->itemRefs.count(), 1);
    FICompItemRef* ref = label->itemRefs[0];
    EXPECT_EQ(ref->scope, 3);
    // Proxies are compared instead of the items' contents, so the comparison needs no load of the
    // qualifier.
    EXPECT_EQ(ref->qualItem.proxy(), Item(qualifier).proxy());
    EXPECT_EQ(server.calls.size(), before + 3);
    label->setText("B");
    label->commitText();
    ASSERT_EQ(label->itemRefs.count(), 1);
    // The same object as before: a new name is written into the existing reference, so pointers to
    // it stay good across a commit.
    EXPECT_EQ(label->itemRefs[0], ref);
    EXPECT_STREQ(ref->name.chars(), "B");
    label->setText("   ");
    label->commitText();
    EXPECT_TRUE(label->itemRefs.isEmpty());
}

// An event label's events are qualified by the qualifier of the item of the
// diagram's file, read on the third load; its arguments stay unqualified.
TEST_F(SyntaxLabels, AnEventLabelsEventsTakeTheQualifierOfTheDiagramsFileItem) {
    EditorNode* node = loadedBox();
    // Built directly because this class takes one argument more than labelOn passes.
    auto* label = new SxEvActLabel(node, fact("event", 1, "", "pe"), collection.get(), FPoint(10, 10),
                                   &attributes.font, &attributes.font, 1);
    const OBID qualifier = makeId("Item", 72);
    answerDiagramFileItem(makeId("File", 70), makeId("Item", 71), qualifier);
    const size_t before = server.calls.size();
    // The text as typed; the mix-in's setText would store it at once.
    static_cast<SyntaxLabel*>(label)->setText("stop(x)");
    label->commitText();
    EXPECT_EQ(server.calls.size(), before + 3);
    // "stop(x)" gives two references in text order: the event "stop" with the fact's item type
    // "pe", and the argument "x" with the type "de".
    ASSERT_EQ(label->itemRefs.count(), 2);
    FICompItemRef* event = label->itemRefs[0];
    FICompItemRef* argument = label->itemRefs[1];
    EXPECT_STREQ(event->initialType.chars(), "pe");
    EXPECT_STREQ(event->name.chars(), "stop");
    EXPECT_EQ(event->qualItem.proxy(), Item(qualifier).proxy());
    EXPECT_EQ(event->scope, 3);
    EXPECT_STREQ(argument->initialType.chars(), "de");
    EXPECT_STREQ(argument->name.chars(), "x");
    EXPECT_TRUE(argument->qualItem.isNil());
    EXPECT_FALSE(argument->qualifyingRef);
}

// An event message's events are qualified by the first reference of the
// first label of the component it goes to, when that label has one; no
// request is made either way.
TEST_F(SyntaxLabels, AnEventMessageTakesItsTargetsFirstReference) {
    // The target, its label and the connector must be in the records before loadedBox reads them.
    const OBID target = records.node("t_box", 300, 0, 100, 50);
    records.label(target, "name", "Stock");
    const std::vector<OBID> s = records.connector("t_line", box, target, {{100, 25}}, {300, 25});
    loadedBox();
    EditorNode* to = nodeOf(*collection, target);
    ASSERT_TRUE(to);
    ASSERT_FALSE(to->labels.isEmpty());
    FILabel* name = to->labels[0];
    auto* message = new SxEvMsgLabel(segmentOf(*collection, s[0]), fact("event", 1, "", "pe"), collection.get(),
                                     FPoint(150, 20), &attributes.font, &attributes.font, 1);
    const size_t before = server.calls.size();
    static_cast<SyntaxLabel*>(message)->setText("sig");
    message->commitText();
    ASSERT_EQ(message->itemRefs.count(), 1);
    // The target's label has no reference yet, so the event stays unqualified, with scope 2
    // instead of the 3 seen on qualified ones.
    EXPECT_TRUE(message->itemRefs[0]->qualItem.isNil());
    EXPECT_FALSE(message->itemRefs[0]->qualifyingRef);
    EXPECT_EQ(message->itemRefs[0]->scope, 2);

    // The constructor alone attaches the reference to the label; the next commit finds it there as
    // the first one.
    auto* stock = new FICompItemRef(name, "cl", 3, 0, -1);
    static_cast<SyntaxLabel*>(message)->setText("put(n)");
    message->commitText();
    ASSERT_EQ(message->itemRefs.count(), 2);
    EXPECT_STREQ(message->itemRefs[0]->name.chars(), "put");
    EXPECT_EQ(message->itemRefs[0]->qualifyingRef, stock);
    // The reference at 1 is the argument "n", which stays unqualified even though the event "put"
    // now has a qualifier.
    EXPECT_FALSE(message->itemRefs[1]->qualifyingRef);
    EXPECT_EQ(server.calls.size(), before);
}

TEST_F(SyntaxLabels, TheConstraintSyntaxFollowsTheLook) {
    EditorNode* node = loadedBox();
    LabelFact* constraint = fact("constraint", 0, "", nullptr);
    struct Case {
        const char* look;
        const char* text;
        int accepted;
    };
    // "0+" and "0..*" appear under both looks with opposite results, so a label that ignored the
    // look would fail one of each pair.
    for (const Case& c : {
             Case{"UML", "{ordered}", 1},
             Case{"UML", "0..*", 1},
             Case{"UML", "1, 2..5", 1},
             Case{"UML", "0+", 0},
             Case{"OMT", "0+", 1},
             Case{"OMT", "1-5", 1},
             Case{"OMT", "0..*", 0},
         }) {
        SCOPED_TRACE(std::string(c.look) + " " + c.text);
        // Must come before the label is built, since the look is read during construction.
        configuration.set("K5_diagram_look", c.look, K5_RW);
        // The latest construction decides for every constraint label.
        auto* label = labelOn<ConstrLabel>(node, constraint);
        handler.clear();
        EXPECT_EQ(label->checkSyntax(c.text), c.accepted);
        EXPECT_EQ(posted().size(), c.accepted ? 0u : 1u);
    }
}

TEST_F(SyntaxLabels, AConstraintShowsBracketsOnlyWhileEdited) {
    EditorNode* node = loadedBox();
    LabelFact* constraint = fact("constraint", 0, "", nullptr);
    auto* label = labelOn<ConstrLabel>(node, constraint);
    label->setText("{ordered}");
    label->show();
    // Drops what show() drew, so that only the calls of drawCaret are judged; the same is done
    // after the focus change.
    device.calls.clear();
    label->drawCaret(Color(0, 0, 0));
    EXPECT_TRUE(device.calls.empty());
    label->setFocused(1);
    device.calls.clear();
    label->drawCaret(Color(0, 0, 0));
    ASSERT_EQ(countOf(device.calls, "drawLines"), 2u);
}

TEST_F(SyntaxLabels, AStereotypeEndsWhereTheFirstLineBegins) {
    EditorNode* node = loadedBox();
    for (int align : {0, 1, 2}) {
        SCOPED_TRACE(align);
        LabelFact* named = fact("name", 0, "", nullptr);
        // Set on the fact before the label is built from it, once for each of the three
        // alignments.
        named->hAlign = align;
        auto* label = labelOn<StSxMWLabel>(node, named);
        label->setText("Account\nholder");
        // The byte escapes end where they should because "x" is not a hexadecimal digit; the
        // prefix is three characters long.
        label->setPrefix("\xabx\xbb");
        // Moved after the prefix is set, so the positions below also show that the prefix travels
        // with its label.
        label->moveTo(FPoint(40, 30));
        ASSERT_GT(label->prefixWidth(), 0);
        String first = label->text;
        // Characters 0 to 7 are "Account", the first line without its line break. The prefix must
        // end exactly where that line starts, whatever the alignment, and lie at the label's top.
        const float lineStart = label->lineStartX(SubString(first, Range(0, 7)), true);
        EXPECT_FLOAT_EQ(label->prefix->rectangle.x() + label->prefixWidth(), lineStart);
        EXPECT_FLOAT_EQ(label->prefix->rectangle.y(), label->rectangle.y());
        // The prefix shows and hides with the label.
        label->show();
        EXPECT_TRUE(label->prefix->visible);
        label->hide();
        EXPECT_FALSE(label->prefix->visible);
    }
}

// Accepts only the text "ok" and notes each question as type and text, so a test can see what the
// label asked and in which order. A nonzero readOnly makes prepareEdit report that editing is not
// possible.
class Verifier : public LabelVerifier {
public:
    int verifyLabel(const String& labelType, const String& text) override {
        asked.push_back(std::string(labelType.chars()) + ":" + text.chars());
        return text == "ok";
    }
    int prepareEdit() override { return readOnly; }
    std::vector<std::string> asked;
    int readOnly = 0;
};

TEST_F(SyntaxLabels, AVerifiedLabelAsksItsVerifierOrTakesAnything) {
    EditorNode* node = loadedBox();
    LabelFact* verified = fact("editor_only", 0, "", nullptr);
    auto* label = labelOn<ExtVerifiedLabel>(node, verified);
    EXPECT_EQ(label->acceptText("anything at all"), 1);
    EXPECT_EQ(label->isReadOnly(), 0);
    Verifier verifier;
    label->setVerifier(&verifier);
    EXPECT_EQ(label->acceptText("ok"), 1);
    EXPECT_EQ(label->acceptText("no"), 0);
    // One question per accepted or refused text, with the label type taken from the fact; the text
    // tried before the verifier was set is not among them.
    EXPECT_EQ(verifier.asked, (std::vector<std::string>{"editor_only:ok", "editor_only:no"}));
    verifier.readOnly = 1;
    EXPECT_EQ(label->isReadOnly(), 1);
    // The owner moves its texts itself.
    label->setText("ok");
    label->commitText();
    // The commit leaves the value empty, although the text is valid.
    EXPECT_STREQ(label->value.chars(), "");
}

TEST_F(SyntaxLabels, AHiddenLabelsReferencesFollowItsTextAndQualifier) {
    EditorNode* node = loadedBox();
    LabelFact* hidden = fact("event", 1, "", "pe");
    auto* label = new HiddenLabel(node, hidden);
    label->setText("go");
    // A hidden label needs no commitText: setText itself stores the value and updates the
    // references.
    ASSERT_EQ(label->itemRefs.count(), 1);
    FICompItemRef* first = label->itemRefs[0];
    label->setText("go");
    EXPECT_EQ(label->itemRefs[0], first);
    label->setText("stop");
    // Another text renames the existing reference, and only blanks remove it.
    EXPECT_EQ(label->itemRefs[0], first);
    EXPECT_STREQ(first->name.chars(), "stop");
    label->setText("  ");
    EXPECT_TRUE(label->itemRefs.isEmpty());

    const Item item(0x00070001, 41);
    label->setText("go", QualSpec(item));
    ASSERT_EQ(label->itemRefs.count(), 1);
    first = label->itemRefs[0];
    EXPECT_EQ(first->qualItem.proxy(), item.proxy());
    // The same text and qualifier change nothing; another qualifier
    // replaces the reference.
    label->setText("go", QualSpec(item));
    EXPECT_EQ(label->itemRefs[0], first);
    // An empty qualifier counts as a different one, so the qualified reference is replaced
    // although the text is still "go".
    label->setText("go", QualSpec());
    ASSERT_EQ(label->itemRefs.count(), 1);
    EXPECT_TRUE(label->itemRefs[0]->qualItem.isNil());
    EXPECT_EQ(label->itemRefs[0]->scope, 2);
    // A qualified reference gives way to a plain one on a new text.
    label->setText("go", QualSpec(item));
    // The call without a qualifier does not inherit the earlier one: "went" gets a single plain
    // reference.
    label->setText("went");
    ASSERT_EQ(label->itemRefs.count(), 1);
    EXPECT_TRUE(label->itemRefs[0]->qualItem.isNil());

    // Without a fact: the text, and no reference.
    auto* factless = new HiddenLabel(node, hidden);
    // Taken away only after construction. The text is still stored, but no reference is made, even
    // though a qualifier is passed.
    factless->labelFact = nullptr;
    factless->setText("x", QualSpec(item));
    EXPECT_STREQ(factless->value.chars(), "x");
    EXPECT_TRUE(factless->itemRefs.isEmpty());
}

} // namespace
