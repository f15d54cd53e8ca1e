// The parts of the class diagram made interactively in the collection, on
// the recording device (each character 6 wide, the widest 8, lines 12 high,
// a one-line text 13 high): the compartment layout, notes and text nodes,
// nodes on nodes, multiplicities, stereotypes, the label classes and the
// unknown types.
#include <gtest/gtest.h>

#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "context/CompKnowledgeDB.h"
#include "context/DiagramTypeFacts.h"
#include "diagram/AssocConnector.h"
#include "diagram/ClassDiagramCollection.h"
#include "diagram/ClassSymbol.h"
#include "diagram/EdNonosNode.h"
#include "diagram/LinkAttrBox.h"
#include "diagram/LinkConnector.h"
#include "diagram/NoteSymbol.h"
#include "diagram/RakeNode.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/GrCadAssoc.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrLoop.h"
#include "graphics/GrPropagation.h"
#include "graphics/GrQualAssoc.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrSelection.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/RecordingDevice.h"

#include <cmath>

namespace {

// A K5 environment for the tests: a test puts in each setting it needs with set, and the fixture
// installs the object as the global environment for as long as it runs.
class LookConfiguration : public K5Environment {
public:
    // Reads nothing, so no settings come in through load from the machine that runs the tests.
    int load() override { return 0; }
};

// The fixture of all tests here. It owns the collection and everything the collection draws with,
// and it swaps the global environment for its own one, so a test can change the diagram look
// without affecting the tests after it.
class ClassDiagramParts : public DiagramTest {
protected:
    // The facts are registered before a test makes its first component or looks one up in
    // CompKnowledgeDB. The look is set on this fixture's own environment, so a test that needs
    // another look sets it again before it makes its components.
    void SetUp() override {
        DiagramTest::SetUp();
        registerCdmFacts();
        registerCodFacts();
        registerCadFacts();
        // The call hands back the environment it replaces, which TearDown needs in order to
        // restore it.
        previous = setGlobalEnvironment(&configuration);
        configuration.set("K5_diagram_look", "UML", K5_RW);
        c.setDevice(&device);
    }
    // The collection is emptied first, while its device and this environment are still in place.
    // The global environment must then be put back, because configuration is a member and dies
    // with the fixture; a pointer left to it would dangle in the next test.
    void TearDown() override {
        c.unload();
        setGlobalEnvironment(previous);
        DiagramTest::TearDown();
    }
    // Casts a created component to the class the test expects and records a failure when it is of
    // another class or null. It uses EXPECT because the fatal ASSERT macros need a function
    // returning void; the null result is still returned, so a caller that uses it at once will
    // crash after the message.
    template <class T> T* made(FIComponent* component) {
        T* found = rttiCast<T>(component);
        EXPECT_TRUE(found);
        return found;
    }
    // Makes a class-like symbol at the given point, gives it its name and measures it again, so
    // that its rectangle already takes the name into account when the test reads it. The type can
    // be another one that makes a ClassSymbol, such as cad_container.
    ClassSymbol* classAt(const FPoint& at, const char* name, const char* type = "cad_class") {
        auto* symbol = made<ClassSymbol>(c.createNode(type, at));
        symbol->nameLabel_->setText(name);
        symbol->remeasure();
        return symbol;
    }
    // Gives the first label of the type in the component's own order, or null when it has none, so
    // callers assert on the result before they use it.
    static FILabel* labelOf(FIComponent* component, const char* type) {
        for (int i = 0; i < component->labels.count(); ++i)
            if (component->labels[i]->type == type)
                return component->labels[i];
        return nullptr;
    }

    LookConfiguration configuration;
    K5Environment* previous = nullptr;
    RecordingDevice device;
    // Two font objects of their own, so that a test can tell by comparing addresses which font a
    // label was given.
    FontColor bold{FontSpec(), Color(0, 0, 0), Color(255, 255, 255)};
    FontColor annotation{FontSpec(), Color(0, 0, 255), Color(255, 255, 255)};
    // The collection is given addresses of the fonts above. Members are destroyed in reverse
    // order, so it stays declared after them and after the device, and goes before they do.
    CADCompCollection c{&attributes.font, &attributes.font, &bold,          &bold,           &annotation,
                        &annotation,      &attributes.fill, &attributes.hollow, &attributes.handle,
                        &attributes.solid, &attributes.dashed};
};

TEST_F(ClassDiagramParts, CompartmentsFitTheirTexts) {
    ClassSymbol* order = classAt(FPoint(10, 20), "Order");
    // Three empty-text compartments of a text line and a line of margin.
    EXPECT_EQ(order->shape->rectangle, FRectangle(FPoint(10, 20), 120, 75));
    // Each compartment is 13 + 12 = 25 high, so the tops stand at 20, 45 and 70 and the box ends
    // at 95, which makes the height of 75.
    EXPECT_EQ(order->compartments[0]->top, 20.0f);
    EXPECT_EQ(order->compartments[1]->top, 45.0f);
    EXPECT_EQ(order->compartments[2]->top, 70.0f);
    // The name is centred, the attributes start half the widest character in.
    EXPECT_EQ(order->nameLabel_->rectangle.x(), 10 + (120 - 30) / 2.0f);
    // Half of the widest character is 4, so the text starts at 10 + 4 = 14.
    EXPECT_EQ(order->attributesLabel->rectangle.x(), 14.0f);
    // The separators end one device unit short of the right side.
    EXPECT_EQ(order->separators[0]->points[0]->x, 10.0f);
    // The right side is at 10 + 120 = 130, and at zoom 1 a device unit is 1 wide.
    EXPECT_EQ(order->separators[0]->points[1]->x, 129.0f);
    EXPECT_EQ(order->separators[1]->points[0]->y, 70.0f);
    // At zoom 2 a device unit is only half as wide, so the separator reaches 130 - 0.5 = 129.5.
    // The symbol has to be measured again, since the ends are worked out then.
    device.zoom = 2;
    order->remeasure();
    EXPECT_EQ(order->separators[0]->points[1]->x, 129.5f);
    // A zoom of zero must not end up as a divisor; it gives the same end as zoom 1.
    device.zoom = 0;
    order->remeasure();
    EXPECT_EQ(order->separators[0]->points[1]->x, 129.0f);
    device.zoom = 1;

    // A wide text widens the box; mode 2 keeps a given rectangle.
    order->methodsLabel->setText("reorder(level: int, days: int): int");
    // The text has 35 characters of 6, which is 210, and the margin of half the widest character
    // on both sides adds 8.
    order->remeasure();
    EXPECT_EQ(order->shape->rectangle.width, 210.0f + 8.0f);
    // A rectangle set from outside is taken as it is, even though 50 by 30 is far too small for
    // the texts.
    order->setRect(FRectangle(FPoint(10, 20), 50, 30));
    EXPECT_EQ(order->shape->rectangle, FRectangle(FPoint(10, 20), 50, 30));
    order->methodsLabel->setText("");
    // Measuring again drops the given rectangle, and without the long text the box returns to its
    // least width of 120.
    order->remeasure();
    EXPECT_EQ(order->shape->rectangle, FRectangle(FPoint(10, 20), 120, 75));

    // Folded: the name compartment alone, no separator shown.
    order->show();
    // Folding leaves one compartment of 25. The symbol was shown just before, because the
    // separators' visible flags could not be told apart on a symbol that is hidden altogether.
    order->setFoldState(1);
    EXPECT_EQ(order->shape->rectangle.height, 25.0f);
    EXPECT_EQ(order->separators[0]->visible, 0);
    EXPECT_EQ(order->separators[1]->visible, 0);
    // Unfolding has to bring back both the full height and the separators that folding hid.
    order->setFoldState(0);
    EXPECT_EQ(order->shape->rectangle.height, 75.0f);
    EXPECT_EQ(order->separators[0]->visible, 1);

    // A container's compartments stand 12 below its top; it is 12 larger.
    ClassSymbol* box = classAt(FPoint(0, 0), "Box", "cad_container");
    const FRectangle bounds = box->shape->boundingBox();
    EXPECT_EQ(box->compartments[0]->top, bounds.y() + 12.0f);
    // 120 + 12 and 75 + 12: the extra 12 goes on both dimensions.
    EXPECT_EQ(bounds.width, 132.0f);
    EXPECT_EQ(bounds.height, 87.0f);
}

// A new symbol takes its fold state from the environment when it is made, and storing it writes
// the state into the is_folded property.
TEST_F(ClassDiagramParts, FoldStateOfNewAndStoredSymbols) {
    struct Case {
        const char* variable;
        const char* value;
        int folded;
    };
    // The setting can be given for one diagram kind, with the suffix, or for all. Its value is
    // read as a leading number: in " +1x" the blank, the sign and the trailing letter do no harm
    // and it counts as 1, while "yes" has no number and leaves the symbol unfolded.
    for (const Case& k : {Case{"K5_initial_fold__cad", "1", 1}, Case{"K5_initial_fold", "1", 1},
                          Case{"K5_initial_fold", " +1x", 1}, Case{"K5_initial_fold", "yes", 0}}) {
        SCOPED_TRACE(std::string(k.variable) + "=" + k.value);
        // A fresh environment for each case, so the variable of the case before is not seen.
        LookConfiguration fold;
        K5Environment* look = setGlobalEnvironment(&fold);
        fold.set(k.variable, k.value, K5_RW);
        auto* symbol = made<ClassSymbol>(c.createNode("cad_class", FPoint(0, 0)));
        // The environment is put back before anything is checked, since fold goes out of scope at
        // the end of the round. What follows therefore rests on the state the symbol took when it
        // was made.
        setGlobalEnvironment(look);
        EXPECT_EQ(symbol->folded, k.folded);
        EXPECT_EQ(symbol->compartments[1]->visible, k.folded ? 0 : 1);
        symbol->storeIntoModel();
        // An unfolded symbol gets no property at all, so the absence of is_folded stands for
        // unfolded.
        EXPECT_EQ(symbol->findProperty("is_folded") != nullptr, k.folded == 1);
        if (k.folded) {
            EXPECT_STREQ(symbol->getPropertyValue("is_folded").chars(), "1");
        }
    }
}

// Two kinds of text carriers: a note, whose box grows with its text from a least size of 120 by
// 40, and a text node, whose frame shows only while there is no text to see.
TEST_F(ClassDiagramParts, NotesAndTextNodes) {
    struct Case {
        const char* text;
        float charWidth;
        FRectangle expected;
    };
    // In the second case the longest line is 30 * 5 = 150 wide, and 4 on each side gives 158. The
    // other two need less than the least size and get 120 by 40.
    for (const Case& k : {Case{"xxxxxxxxxx", 6, {{0, 0}, 120, 40}},
                          Case{"aaaaaaaaaa\n\n" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", 5, {{0, 0}, 158, 49}},
                          Case{"", 6, {{0, 0}, 120, 40}}}) {
        SCOPED_TRACE(k.text);
        // Set before the note is made and measured. The device is shared by the whole test, so the
        // width is put back to 6 after the loop.
        device.metrics.charWidth = k.charWidth;
        auto* note = made<NoteSymbol>(c.createNode("note", FPoint(0, 0)));
        ASSERT_EQ(note->labels.count(), 1);
        EditorLabel* text = EditorComponent::drawable(note->labels[0]);
        EXPECT_EQ(text->fontColor, &annotation);
        text->setText(k.text);
        note->resize(1);
        EXPECT_EQ(note->shape->rectangle, k.expected);
        // The text keeps its margins of 4 and 6 whether or not the box had to grow.
        EXPECT_EQ(text->rectangle.origin, FPoint(4, 6));
    }
    device.metrics.charWidth = 6;
    // The one-line note text is 60 wide: 60 + 20 + 8 = 88, below 120.
    auto* frame = new GrRectangle(&c, FPoint(0, 0), 4, 4);
    // Built by hand on a plain rectangle, so the test keeps a pointer to the frame and can watch
    // its visibility. The missing labels are asked for explicitly before textLabel can find one.
    auto* node = new TextNode(&c, CompKnowledgeDB::findNodeFact("note"), frame);
    node->createMissingLabels();
    node->show();
    EditorLabel* text = node->textLabel();
    ASSERT_TRUE(text);
    // A text of nothing but blanks counts as empty, so the frame stays visible.
    text->setText("   ");
    node->labelTextChanged(text);
    EXPECT_EQ(frame->visible, 1);
    // One character that is not blank is enough to hide the frame; the blanks around it do not
    // matter.
    text->setText(" a ");
    node->labelTextChanged(text);
    EXPECT_EQ(frame->visible, 0);
    const FRectangle r = text->rectangle;
    // The node can still be hit a little outside its text: 5 to the left is inside, 9 is outside.
    EXPECT_EQ(node->contains(FPoint(r.x() - 5, r.y())), 1);
    EXPECT_EQ(node->contains(FPoint(r.x() - 9, r.y())), 0);
}

// The box shows one text, but each line of it is a node of its own in nonos. applyText takes the
// text apart and returns 0, or -1 when it is refused; rowsText puts it together again.
TEST_F(ClassDiagramParts, NodesOnNodesFollowTheirText) {
    auto* box = made<LinkAttrBox>(c.createNode("link_attr_box", FPoint(0, 0)));
    EXPECT_EQ(box->extraHeight, 12.0f);
    ASSERT_EQ(box->applyText("qty : int\nprice : Money = 0\n"), 0);
    ASSERT_EQ(box->nonos.count(), 2);
    ReuseNono* qty = box->nonos[0];
    ReuseNono* price = box->nonos[1];
    // The x of such a node is its row number, counted from 0, and not a place on the drawing.
    EXPECT_EQ(qty->x, 0.0f);
    EXPECT_EQ(price->x, 1.0f);
    // The stored value keeps its line end, so joining the rows in order gives back the whole text.
    EXPECT_STREQ(qty->labels[0]->value.chars(), "qty : int\n");
    EXPECT_TRUE(dynamic_cast<HiddenLabel*>(qty->labels[0]));
    // No line ends at the box: the references are unqualified.
    ASSERT_FALSE(qty->labels[0]->itemRefs.isEmpty());
    EXPECT_EQ(qty->labels[0]->itemRefs[0]->qualifyingRef, nullptr);
    EXPECT_TRUE(qty->labels[0]->itemRefs[0]->qualItem.isNil());

    // Unchanged, then swapped: the same nodes.
    ASSERT_EQ(box->applyText("qty : int\nprice : Money = 0\n"), 0);
    // The pointers are compared, not just the texts: a row whose text is still there must keep its
    // node, or everything that belongs to the node would be lost on each edit.
    EXPECT_EQ(box->nonos[0], qty);
    EXPECT_EQ(box->nonos[1], price);
    // The nodes are matched by their text and not by their row, so only the order in nonos and the
    // row numbers change.
    ASSERT_EQ(box->applyText("price : Money = 0\nqty : int\n"), 0);
    ASSERT_EQ(box->nonos.count(), 2);
    EXPECT_EQ(box->nonos[0], price);
    EXPECT_EQ(price->x, 0.0f);
    EXPECT_EQ(qty->x, 1.0f);
    EXPECT_STREQ(box->rowsText().chars(), "price : Money = 0\nqty : int\n");

    // A row the grammar refuses keeps every node.
    EXPECT_EQ(box->applyText("price : Money = 0\n: :\n"), -1);
    // The second row is refused with one message. Although the first row is valid, nothing is
    // applied: the box keeps both nodes, qty included, which the new text no longer names.
    EXPECT_EQ(numbers(), std::vector<int>{251007});
    EXPECT_EQ(box->nonos.count(), 2);

    // Sorting by truncated positions.
    price->setPosition(2.0f, 2.0f);
    // The positions are set against the current order, with price in front, so the sort has to
    // swap the two nodes.
    qty->setPosition(0.0f, 0.0f);
    box->sortByPosition();
    EXPECT_EQ(box->nonos[0], qty);
    EXPECT_EQ(box->nonos[1], price);
    // Loaded positions beyond every integer, or no number (line 0), sort too.
    for (const float far : {3e9f, -3e9f, 1e30f, -INFINITY}) {
        SCOPED_TRACE(far);
        // A value such as 3e9 is above 2147483647, the largest 32-bit int, and in C++ converting a
        // float that does not fit the integer type is undefined. The sort must therefore deal with
        // such values before it truncates them.
        price->setPosition(far, far);
        qty->setPosition(NAN, NAN);
        box->sortByPosition();
        // The node without a number counts as row 0, so it comes before a far positive position
        // and after a far negative one.
        EXPECT_EQ(box->nonos[far > 0 ? 0 : 1], qty);
    }

    // A node on a node is never shown and stays where it is.
    qty->show();
    EXPECT_EQ(qty->visible, 0);
    // If moving the box added 100 to the x of its nodes, their row numbers would be spoilt.
    box->moveTo(FPoint(100, 100));
    EXPECT_EQ(qty->x, 0.0f);

    // An empty text is valid and means no rows, so each node is removed.
    ASSERT_EQ(box->applyText(""), 0);
    EXPECT_TRUE(box->nonos.isEmpty());
}

// Here a label's text is derived from properties: multiplicities from a kind, stereotypes from a
// name set between guillemets. The test follows both ways, from the property to the text and back
// on storing.
TEST_F(ClassDiagramParts, MultiplicitiesAndStereotypes) {
    auto* association = made<AssocConnector>(c.createConnector("association", FPoint(0, 0), nullptr, nullptr));
    ASSERT_TRUE(association->findProperty("mult_kind_start") && association->findProperty("mult_kind_end"));
    FILabel* start = association->startConstraintLabel();
    ASSERT_TRUE(start && association->endConstraintLabel());
    EXPECT_TRUE(dynamic_cast<ConstrLabel*>(start));
    // Both properties empty read as "0..1".
    EXPECT_STREQ(EditorComponent::drawable(start)->text.chars(), "0..1");
    EditorComponent::drawable(start)->setText("0..1");
    // Storing recognises the text "0..1" as a known multiplicity and writes its kind, "optional",
    // into the property. The label's own value stays empty, so the multiplicity is held in one
    // place only, while the drawn text remains.
    association->storeIntoModel();
    EXPECT_STREQ(association->getPropertyValue("mult_kind_start").chars(), "optional");
    EXPECT_STREQ(start->value.chars(), "");
    EXPECT_STREQ(EditorComponent::drawable(start)->text.chars(), "0..1");

    // Links: the stereotype prefixes; a qualified link stores its qualifier.
    CompFact* linkFact = CompKnowledgeDB::findFact("qualif_link");
    ASSERT_TRUE(linkFact);
    // The link is built directly from its fact and given its labels one by one, so the test can
    // first store it without a qualifier label and then with one.
    auto* link = new QualLinkConnector(&c, linkFact, new GrQualAssoc(&c), FPoint(0, 0), nullptr, nullptr);
    auto* startRole = new StSxMWLabel(link, linkFact->labelFacts.find("role_start"), &c, FPoint(0, 0),
                                      &attributes.font, &attributes.font);
    auto* endRole = new StSxMWLabel(link, linkFact->labelFacts.find("role_end"), &c, FPoint(0, 0),
                                    &attributes.font, &attributes.font);
    link->setProperty("link_start_stereotype", "owns");
    link->updateStereotypes();
    ASSERT_TRUE(startRole->prefix && endRole->prefix);
    // 0xAB and 0xBB are the guillemets in Latin-1. The end role gets a prefix too, but as no
    // stereotype is set for it the prefix is empty, not an empty pair of guillemets.
    EXPECT_STREQ(startRole->prefix->text.chars(), "\xABowns\xBB");
    EXPECT_STREQ(endRole->prefix->text.chars(), "");
    link->storeIntoModel();
    // Without a qualifier label there is nothing to store, so the property is not made at all.
    EXPECT_EQ(link->findProperty("qual_value"), nullptr);
    // The new label belongs to the link from here on, and the next store finds it there.
    auto* qualifier = new EditorLabel(link, linkFact->labelFacts.find("qualifier"), &c, FPoint(0, 0),
                                      &attributes.font, &attributes.font);
    qualifier->setText("k1");
    link->storeIntoModel();
    EXPECT_STREQ(link->getPropertyValue("qual_value").chars(), "k1");

    auto* line = new GrLabeledLine(&c);
    // The stereotype is written into the line's label, so the line needs one before the connector
    // updates it.
    line->setLabel(new GrText(&c, FPoint(0, 0), &attributes.font, &attributes.font));
    auto* generalization =
        new GeneralizationConnector(&c, CompKnowledgeDB::findFact("note_conn"), line, FPoint(0, 0), nullptr, nullptr);
    // Without the property the text stays empty, and the guillemets appear only around a name.
    generalization->updateStereotype();
    EXPECT_STREQ(line->label->text.chars(), "");
    generalization->setProperty("gen_stereotype", "extends");
    generalization->updateStereotype();
    // The literal is split because a hex escape takes in each hex digit that follows: in one
    // piece, the e of extends would become part of the character code. The o of owns above is no
    // hex digit, so that literal can stay whole.
    EXPECT_STREQ(line->label->text.chars(), "\xAB" "extends\xBB");
}

// The fact behind a label decides its class and its font, and a type the diagram does not know
// gives null and one message that names the diagram.
TEST_F(ClassDiagramParts, LabelClassesAndUnknownTypes) {
    ClassSymbol* order = classAt(FPoint(0, 0), "Order");
    EXPECT_TRUE(dynamic_cast<DerivedLabel*>(order->nameLabel_));
    EXPECT_EQ(order->nameLabel_->fontColor, &bold);
    EXPECT_TRUE(dynamic_cast<ExtVerifiedLabel*>(order->attributesLabel));
    EXPECT_EQ(order->attributesLabel->fontColor, &attributes.font);
    EXPECT_TRUE(dynamic_cast<ExtVerifiedLabel*>(order->methodsLabel));
    EXPECT_EQ(c.diagrams().count, 1);

    // One refused creation: the call itself, the message number it must post and the diagram name
    // its text must contain. The call is kept as a function because the cases use different create
    // methods and two collections.
    struct Unknown {
        std::function<void()> make;
        int number;
        const char* diagram;
    };
    CCDCompCollection ccd(&attributes.font, &attributes.font, &attributes.font, &attributes.font, &attributes.font,
                          &attributes.font, &attributes.fill, &attributes.hollow, &attributes.handle,
                          &attributes.solid, &attributes.dashed);
    // A type has to belong to the diagram at hand and not merely exist: ccd_class is refused by
    // the CAD collection, and association, which the CAD one makes, by the CCD one.
    for (const Unknown& u : {
             Unknown{[&] { EXPECT_EQ(c.createNode("cad_bogus", FPoint(0, 0)), nullptr); }, 251001, "CAD"},
             Unknown{[&] { EXPECT_EQ(c.createNode("ccd_class", FPoint(0, 0)), nullptr); }, 251001, "CAD"},
             Unknown{[&] { EXPECT_EQ(c.createConnector("bogus_line", FPoint(0, 0), nullptr, nullptr), nullptr); },
                     251002, "CAD"},
             Unknown{[&] { EXPECT_EQ(c.createConnectedNode("bogus_mark", FPoint(0, 0), nullptr), nullptr); },
                     251003, "CAD"},
             Unknown{[&] { EXPECT_EQ(ccd.createConnector("association", FPoint(0, 0), nullptr, nullptr), nullptr); },
                     251002, "CCD"},
         }) {
        // Cleared in each round, so that the numbers compared below come from this one call.
        handler.clear();
        u.make();
        // This one is fatal, because the lines after it read the first message and need it to be
        // there.
        ASSERT_EQ(numbers(), std::vector<int>{u.number});
        EXPECT_EQ(handler[0]->severity(), ERROR);
        EXPECT_NE(std::string(handler[0]->text().chars()).find(u.diagram), std::string::npos);
    }
    handler.clear();
    // This collection answers a request for a connected node with a number of its own, 251006, and
    // not with the 251003 of an unknown type.
    EXPECT_EQ(ccd.createConnectedNode("note", FPoint(0, 0), nullptr), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{251006});
    handler.clear();
}

// The bar of a rake is worked out from the lines that meet it and has to follow when a line is
// shown or hidden. Incoming lines end at the rake, outgoing ones start there.
TEST_F(ClassDiagramParts, RakeBarsSpreadOverTheirVisibleLines) {
    configuration.set("K5_diagram_look", "OMT", K5_RW);
    struct Line {
        float x;
        bool visible;
    };
    struct Case {
        const char* name;
        std::vector<Line> incoming;
        std::vector<Line> outgoing;
        float left, right, labelX;
    };
    // An incoming line at 100 claims 90 to 110 and puts the label at 110; outgoing lines stretch
    // the bar from the leftmost to the rightmost. Lines at 100 and 104 span only 4, so the least
    // width of 20 is centred on 102, giving 92 to 112. In the fourth case the first incoming line
    // is hidden and the visible one at 150 is not used in its place: the line at 60 alone gives 50
    // to 70.
    for (const Case& k : std::vector<Case>{
             {"one incoming line", {{100, true}}, {}, 90, 110, 110},
             {"incoming inside the outgoing span", {{100, true}}, {{50, true}, {200, true}}, 50, 200, 110},
             {"a narrow span is centred", {}, {{100, true}, {104, true}}, 92, 112, 104},
             {"an invisible first incoming line", {{100, false}, {150, true}}, {{60, true}}, 50, 70, 60},
             {"a hidden line does not count", {{100, true}}, {{50, true}, {200, false}}, 50, 110, 110},
         }) {
        SCOPED_TRACE(k.name);
        auto* rake = made<RakeNode>(c.createNode("generalization", FPoint(0, 200)));
        EXPECT_EQ(rake->initialWidth, 20.0f);
        std::vector<EditorConnector*> lines;
        // All lines are shown first and hidden later, so the bar has already been spread over them
        // and must shrink again when one goes.
        for (const Line& l : k.incoming) {
            auto* line = made<RakeConnector>(
                c.createConnector("generalization_conn", FPoint(l.x, 100), nullptr, rake));
            line->show();
            lines.push_back(line);
        }
        for (const Line& l : k.outgoing) {
            auto* line = made<RakeConnector>(
                c.createConnector("generalization_conn", FPoint(l.x, 300), rake, nullptr));
            line->show();
            lines.push_back(line);
        }
        // The index runs on through both loops, because lines holds the incoming connectors first
        // and the outgoing ones after them, in the order of the case.
        size_t i = 0;
        for (const Line& l : k.incoming)
            if (!l.visible)
                lines[i++]->hide();
            else
                ++i;
        for (const Line& l : k.outgoing)
            if (!l.visible)
                lines[i++]->hide();
            else
                ++i;
        EXPECT_EQ(rake->shape->rectangle.x(), k.left);
        EXPECT_EQ(rake->shape->rectangle.x() + rake->shape->rectangle.width, k.right);
        EXPECT_EQ(rake->labelX, k.labelX);
        // An end aimed anywhere lands on the bar.
        const FPoint on = rake->attachPoint(FPoint(k.left + 3, 0), 1);
        // The x of the aimed point is kept when it lies within the bar, and the y is replaced by
        // the middle of the bar's height.
        EXPECT_EQ(on.x, k.left + 3);
        EXPECT_EQ(on.y, rake->shape->rectangle.y() + rake->shape->rectangle.height / 2);
        // Empties the collection, so the next case starts without this rake and its lines.
        c.unload();
    }
}

// A loaded diagram may hold records of types nobody knows and rows whose box is absent. Neither
// may stop the load, and whatever can be made must still be joined up correctly.
TEST_F(ClassDiagramParts, LoadedRecordsOfUnknownTypesAndLooseRows) {
    using namespace diagramBuilder;
    Records r;
    const OBID box = r.node("link_attr_box", 0, 0, 120, 40);
    const OBID bogus = r.node("cad_bogus", 0, 0, 10, 10);
    const OBID cls = r.node("cad_class", 200, 0, 120, 120);
    r.connector("bogus_line", box, cls, {{10, 10}}, {200, 10});
    const OBID row = r.connectedNode("link_attrib", box, 0, 0, 0, 0);
    // The owner's id names a node that is not among the records.
    const OBID loose = r.connectedNode("link_attrib", makeId("Node", 999), 1, 1, 0, 0);
    r.connectedNode("bogus_mark", cls, 0, 0, 0, 0);
    r.label(row, "name_type", "qty : int\n");
    // Three records cannot be made, and still the load as a whole returns 0.
    ASSERT_EQ(load(c, r), 0);
    // The load goes on past each record it cannot make.
    EXPECT_EQ(numbers(), (std::vector<int>{251001, 251002, 251003}));
    // The numbers above come in the order node, connector, connected node. A refused record leaves
    // no object behind.
    EXPECT_EQ(findNamed(c.nodes, bogus), nullptr);
    EXPECT_NE(std::string(handler[0]->text().chars()).find("cad_bogus"), std::string::npos);
    auto* attributes = rttiCast<LinkAttrBox>(findNamed(c.nodes, box));
    auto* joined = rttiCast<ReuseNono>(findNamed(c.connectedNodes, row));
    auto* alone = rttiCast<ReuseNono>(findNamed(c.connectedNodes, loose));
    ASSERT_TRUE(attributes && joined && alone);
    EXPECT_EQ(joined->owner, attributes);
    // The row without its box is loaded all the same, with a null owner, so code that walks the
    // connected nodes must expect one.
    EXPECT_EQ(alone->owner, nullptr);
    // Only the row that names this box is in its list; the loose one is not given to it.
    ASSERT_EQ(attributes->nonos.count(), 1);
    EXPECT_EQ(attributes->nonos[0], joined);
    EXPECT_TRUE(dynamic_cast<HiddenLabel*>(joined->labels[0]));
    handler.clear();
    // The layout gathers the rows into the box's own label, which is the text that is seen, as the
    // rows themselves are hidden.
    c.layoutAll();
    EXPECT_STREQ(EditorComponent::drawable(attributes->labels[0])->text.chars(), "qty : int\n");
}

// Stepping through the labels of an association forms a ring: line text, start role, start
// constraint, end role, end constraint, and back to the line text. The second half checks what is
// drawn when the look is neither UML nor OMT.
TEST_F(ClassDiagramParts, AssociationLabelsInTurnAndTheLooks) {
    auto* a = made<AssocConnector>(c.createConnector("association", FPoint(0, 0), nullptr, nullptr));
    FILabel* startRole = a->startRoleLabel();
    FILabel* startConstraint = a->startConstraintLabel();
    FILabel* endRole = a->endRoleLabel();
    FILabel* endConstraint = a->endConstraintLabel();
    ASSERT_TRUE(startRole && startConstraint && endRole && endConstraint);
    // The segment's name is the line label, of its connector's label class.
    FILabel* lineText = a->lineLabel();
    ASSERT_TRUE(lineText);
    EXPECT_TRUE(dynamic_cast<DerivedLabel*>(lineText));
    // A label of another line is outside the turn.
    auto* other = made<AssocConnector>(c.createConnector("association", FPoint(0, 0), nullptr, nullptr));
    // For a label to start from: back is what nameLabel gives, the one before it, and on is what
    // otherLabel gives, the one after it.
    struct Step {
        FILabel* from;
        FILabel* back;
        FILabel* on;
    };
    // Null starts the ring from outside, so back gives the last label and on the first. With a
    // label of another line it is the other way round: back gives the line text and on the end
    // constraint.
    for (const Step& s : {Step{nullptr, endConstraint, lineText}, Step{lineText, endConstraint, startRole},
                          Step{startRole, lineText, startConstraint}, Step{startConstraint, startRole, endRole},
                          Step{endRole, startConstraint, endConstraint}, Step{endConstraint, endRole, lineText},
                          Step{other->startRoleLabel(), lineText, endConstraint}}) {
        EXPECT_EQ(a->nameLabel(s.from), s.back);
        EXPECT_EQ(a->otherLabel(s.from), s.on);
    }
    // Under UML every load writes the texts again.
    a->setProperty("mult_kind_start", "many");
    // The property was changed behind the label's back, and loading turns the kind "many" into the
    // text "*".
    a->loadFromModel();
    EXPECT_STREQ(EditorComponent::drawable(startConstraint)->text.chars(), "*");

    // A look that is neither: the class diagram's shapes take their other
    // form, the association lines write UML texts and draw no circle.
    configuration.set("K5_diagram_look", "Plain", K5_RW);
    // The look was changed just before, and only components made from here on are checked for it.
    ClassSymbol* general = classAt(FPoint(0, 0), "General");
    auto* rake = made<RakeNode>(c.createNode("generalization", FPoint(0, 200)));
    EXPECT_EQ(rake->initialWidth, 20.0f);
    auto* line = made<RakeConnector>(c.createConnector("generalization_conn", FPoint(60, 120), general, rake));
    EXPECT_TRUE(dynamic_cast<GrUsdTriangle*>(line->line->endSymbol));
    // Both ends are at the same symbol, which calls for a loop.
    auto* loop = made<EditorConnector>(c.createConnector("loop", FPoint(0, 0), general, general));
    EXPECT_TRUE(dynamic_cast<GrLoop*>(loop->line));
    auto* plain = made<AssocConnector>(c.createConnector("association", FPoint(0, 0), nullptr, nullptr));
    EXPECT_STREQ(EditorComponent::drawable(plain->startConstraintLabel())->text.chars(), "0..1");
    EXPECT_EQ(plain->line->startSymbol, nullptr);
    EXPECT_EQ(plain->line->endSymbol, nullptr);
}

// The qualified lines step through their labels as the plain ones do, the
// qualifier last: on from the end's label to it and from it round to the
// line's label, back the other way. From a label outside the turn they step
// as the plain ones: on to the end's label, back to the line's.
TEST_F(ClassDiagramParts, AQualifiedLineStepsToItsQualifierLast) {
    auto* association = made<QualConnector>(c.createConnector("qualif_assoc", FPoint(0, 0), nullptr, nullptr));
    CompFact* linkFact = CompKnowledgeDB::findFact("qualif_link");
    ASSERT_TRUE(association && linkFact);
    auto* link = new QualLinkConnector(&c, linkFact, new GrQualAssoc(&c), FPoint(0, 0), nullptr, nullptr);
    // The link is given roles but no constraints, so its ring is shorter than that of the
    // association: four labels, not six.
    for (const char* type : {"role_start", "role_end", "qualifier"})
        new EditorLabel(link, linkFact->labelFacts.find(type), &c, FPoint(0, 0), &attributes.font,
                        &attributes.font);
    auto* other = made<AssocConnector>(c.createConnector("association", FPoint(0, 0), nullptr, nullptr));
    // One line with its labels in the expected order; the ring is checked from this list alone, so
    // both kinds of line share the loop below.
    struct Case {
        const char* what;
        EditorConnector* line;
        std::vector<FILabel*> order;
        // The end's label: the plain line's last.
        FILabel* endLabel;
    };
    const Case cases[] = {
        {"association", association,
         {association->lineLabel(), association->startRoleLabel(), association->startConstraintLabel(),
          association->endRoleLabel(), association->endConstraintLabel(), association->qualifierLabel()},
         association->endConstraintLabel()},
        {"link", link, {link->lineLabel(), link->startRoleLabel(), link->endRoleLabel(), link->qualifierLabel()},
         link->endRoleLabel()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::size_t n = k.order.size();
        // Each label has to exist before the stepping is compared. Otherwise a missing one would
        // be null, and a step that wrongly gives null would pass.
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE(k.order[i]) << i;
        // Null enters the ring at its ends: forward at the line's label, backward at the
        // qualifier.
        EXPECT_EQ(k.line->otherLabel(nullptr), k.order.front());
        EXPECT_EQ(k.line->nameLabel(nullptr), k.order.back());
        for (std::size_t i = 0; i < n; ++i) {
            // The remainder closes the ring: with six labels, the one after index 5 is (5 + 1) % 6
            // = 0. The line below checks the same pair backwards.
            EXPECT_EQ(k.line->otherLabel(k.order[i]), k.order[(i + 1) % n]) << i;
            EXPECT_EQ(k.line->nameLabel(k.order[(i + 1) % n]), k.order[i]) << i;
        }
        for (FILabel* outside : {other->lineLabel(), other->endConstraintLabel()}) {
            // On from a foreign label comes the end's label and not the qualifier, although the
            // qualifier is the last in the ring.
            EXPECT_EQ(k.line->otherLabel(outside), k.endLabel);
            EXPECT_EQ(k.line->nameLabel(outside), k.order.front());
        }
    }
}

// The side is found by comparing the attach point with the edges of the owner's rectangle: 0 is
// the top, 1 the bottom, 2 the right and 3 the left.
TEST_F(ClassDiagramParts, TheQualifierTakesTheSideOfTheEdgeItMeets) {
    ClassSymbol* owner = classAt(FPoint(0, 0), "Owner");
    auto* q = made<QualConnector>(c.createConnector("qualif_assoc", FPoint(200, 30), owner, nullptr));
    auto* line = dynamic_cast<GrQualAssoc*>(q->line);
    ASSERT_TRUE(line);
    const FRectangle r = owner->rect();
    struct Case {
        FPoint at;
        int side;
    };
    // The first test that holds wins; none keeps the side.
    for (const Case& k : {Case{r.origin, 3}, Case{{r.x() + 10, r.y()}, 0}, Case{{r.x() + r.width, r.y() + 10}, 2},
                          Case{{r.x() + 10, r.y() + r.height}, 1}, Case{{r.x() + 10, r.y() + 10}, 1}}) {
        // The attach point is written straight into the line, and endSegmentMoved then works out
        // the side from it.
        line->attachPoint = k.at;
        q->endSegmentMoved();
        EXPECT_EQ(line->qualifierSide, k.side) << k.at.x << "," << k.at.y;
    }
}

// The labels of an n-ary association's line stand at its class end, which
// end of the line that is; the multiplicity shows there too.
TEST_F(ClassDiagramParts, AnNaryAssociationLineLabelsItsClassEnd) {
    FINode* diamond = c.createNode("nary_assoc", FPoint(0, 0));
    ClassSymbol* order = classAt(FPoint(300, 0), "Order");
    // The same line drawn in both directions; classAtStart tells which of its ends is at the class
    // and so must carry the labels.
    struct Case {
        const char* what;
        FIGraphComponent* from;
        FIGraphComponent* to;
        bool classAtStart;
    };
    for (const Case& k : {Case{"from the diamond", diamond, order, false},
                          Case{"from the class", order, diamond, true}}) {
        SCOPED_TRACE(k.what);
        auto* line = made<NAssocConnector>(c.createConnector("nary_assoc_conn", FPoint(200, 20), k.from, k.to));
        ASSERT_TRUE(line);
        // There is one multiplicity for the line, and it is kept under the start name even when
        // the class is at the end.
        EXPECT_TRUE(line->findProperty("mult_kind_start"));
        EXPECT_EQ(line->findProperty("mult_kind_end"), nullptr);
        FILabel* role = labelOf(line, "role");
        FILabel* constraint = labelOf(line, "constraint");
        ASSERT_TRUE(role && constraint);
        GrCadAssoc* a = line->assocLine();
        EXPECT_EQ(k.classAtStart ? a->startRole : a->endRole, EditorComponent::drawable(role));
        EXPECT_EQ(k.classAtStart ? a->startConstraint : a->endConstraint, EditorComponent::drawable(constraint));
        // The end at the diamond must stay without a role label.
        EXPECT_EQ(k.classAtStart ? a->endRole : a->startRole, nullptr);
        line->setProperty("mult_kind_start", "many");
        // The property alone does not change the drawing; this call carries it over to the
        // constraint label at the class end.
        line->updateEndDecorations();
        EXPECT_STREQ(EditorComponent::drawable(constraint)->text.chars(), "*");
        // Stepping goes between the two labels, the constraint first.
        EXPECT_EQ(line->nameLabel(nullptr), constraint);
        EXPECT_EQ(line->otherLabel(nullptr), role);
        EXPECT_EQ(line->nameLabel(role), constraint);
        EXPECT_EQ(line->nameLabel(constraint), role);
    }
    // Nothing was reported while the lines were made in either direction.
    EXPECT_TRUE(posted().empty());
}

// A propagation marker made at a point of an association keeps its place
// along the segment when the segment moves, and turns with it.
TEST_F(ClassDiagramParts, APropagationMarkerKeepsItsPlaceOnAMovedSegment) {
    using namespace diagramBuilder;
    Records r;
    OBID line;
    // The line has no component at either end, hence the two empty ids. The builder returns the
    // ids of its segments, here a single one, and writes the id of the line itself through the
    // last argument.
    const OBID segment = r.connector("association", OBID(), OBID(), {{100, 50}}, {300, 50}, &line)[0];
    ASSERT_EQ(load(c, r), 0);
    c.layoutAll();
    auto* association = rttiCast<EditorConnector>(findNamed(c.connectors, line));
    ASSERT_TRUE(association);
    // The marker is made on the segment and not on the whole line. At 150 it is 50 of 200 along, a
    // quarter of the way.
    auto* marker = made<EdPropagation>(
        c.createConnectedNode("propagation", FPoint(150, 50), rttiCast<EditorSegment>(findNamed(c.segments, segment))));
    EXPECT_EQ(marker->origin(), FPoint(150, 50));
    // The segment now runs from (100, 50) straight down to (100, 250), and a quarter of 200 puts
    // the marker at y = 50 + 50 = 100. As y grows downwards, its direction is a quarter turn, half
    // of pi.
    association->setEnd(FPoint(100, 250));
    EXPECT_EQ(marker->origin(), FPoint(100, 100));
    EXPECT_FLOAT_EQ(marker->directedShape()->direction.radians, 3.14159265f / 2);
    marker->select();
    auto* handles = dynamic_cast<GrLineSelection*>(marker->selection);
    ASSERT_TRUE(handles);
    // The handles must refer to the line inside the marker's own shape and not to a copy, or they
    // would not follow it when it moves.
    EXPECT_EQ(handles->line, &dynamic_cast<GrPropagation*>(marker->shape)->line);
}

// A line that leaves a rake for another: the old rake fits what is left.
TEST_F(ClassDiagramParts, ARakeLeftByALineFitsItsOtherLinesAgain) {
    configuration.set("K5_diagram_look", "OMT", K5_RW);
    auto* first = made<RakeNode>(c.createNode("generalization", FPoint(0, 200)));
    auto* second = made<RakeNode>(c.createNode("generalization", FPoint(0, 400)));
    std::vector<RakeConnector*> lines;
    for (float x : {50.0f, 200.0f}) {
        lines.push_back(made<RakeConnector>(c.createConnector("generalization_conn", FPoint(x, 300), first, nullptr)));
        lines.back()->show();
    }
    // Checks the start first: the two lines at 50 and 200 stretch the bar over 150.
    ASSERT_EQ(first->shape->rectangle.x(), 50.0f);
    ASSERT_EQ(first->shape->rectangle.width, 150.0f);
    // Nothing is called on the first rake itself. Moving the line's end has to take the line off
    // the old rake and make that rake measure its bar again.
    lines[1]->setFirstEnd(second, FPoint(200, 400));
    EXPECT_EQ(lines[1]->fromComponent(), second);
    // One line left: the bar is its narrowest, centred on it.
    EXPECT_EQ(first->shape->rectangle.x(), 40.0f);
    EXPECT_EQ(first->shape->rectangle.width, 20.0f);
}

} // namespace
