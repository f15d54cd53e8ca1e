// Labels and item references: their records, how a label's text decides
// whether it exists in the repository, the item deltas of a save, the name
// stretch, the scope table, qualifiers and their cycles, finding and
// declaring items, and an item rename rewriting the label text.
#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "content/ItemChange.h"
#include "content/ItemDelta.h"
#include "repository/ConfigVersion.h"
#include "repository/File.h"
#include "repository/Item.h"
#include "repository/Project.h"
#include "repository/WorkItem.h"
#include "tests/content/RecordBytes.h"
#include "tests/content/TestFileInfo.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace diagramImages;
using LabelsAndReferences = RepositoryTest;

// The target diagram; its user words are those of every new identifier.
OBID diagramId() {
    OBID id = makeId("Graph", 1);
    id.user2 = 7;
    return id;
}

const OBID nodeId = makeId("Node", 11);
const OBID labelId = makeId("CompLabel", 21);
const OBID refA = makeId("CompItemRef", 31), refB = makeId("CompItemRef", 32);
const OBID itemId = makeId("Item", 41), otherItemId = makeId("Item", 42);
const OBID projectId = makeId("Project", 51);

// What the server holds of one item reference.
struct RefImage {
    // The tests fill this with designated initializers, which must follow the order of
    // declaration, so moving a field breaks their compilation. The defaults describe a reference
    // to the whole text of the label labelId: begin 0, and a length of -1, which means to the end.
    OBID id;
    int nameBegin = 0;
    int nameLength = -1;
    const char* spacedName = "";
    Item::Scope scope = Item::noScope;
    OBID item{};
    OBID qualItem{};
    OBID qualifyingRef{};
    // A reference finds its label while it is being loaded. With this default, a test has to load
    // the label labelId first, or the reference ends up among the unattached objects.
    OBID label = labelId;
    OBID diagram = diagramId();
};

// A content holding one loaded component, with loads of labels and item
// references from handles filled by hand. The handles stay, so that their
// images are never asked for.
struct LabelContent {
    // The component is made in the body, when info is complete; its last argument 0 makes it a
    // plain load that keeps nodeId. A test that needs a project or a file behind the diagram
    // passes its own handle as held.
    explicit LabelContent(const Diagram& held = Diagram(diagramId()))
        : componentHandle(loadedComponent(nodeId, "class")), info(held) {
        component = new FIComponent(&info, componentHandle, 0);
    }

    // An owner other than nodeId names a component which the content may not hold; the tests of
    // unattached labels depend on that. With copy set, the label receives a new identifier and id
    // becomes its source.
    FILabel* loadLabel(const OBID& id, const char* value, int copy = 0, const OBID& owner = nodeId) {
        CompLabel handle = loadedHandle<CompLabel>(id);
        handle.proxy()->type = "name";
        handle.proxy()->value = value;
        handle.proxy()->component = Component(owner);
        labelHandles.push_back(handle);
        return info.makeLabel(handle, copy);
    }

    // The references to other objects are handles built from bare identifiers, so nothing is
    // loaded for them. qualifyingRef is stored as an identifier only; a test has to call
    // resolveQualifyingRef to get the link, once the qualifier has been loaded too.
    FICompItemRef* loadRef(const RefImage& image, int copy = 0) {
        CompItemRef handle = loadedHandle<CompItemRef>(image.id);
        CompItemRef_proxy* p = handle.proxy();
        p->nameBegin = image.nameBegin;
        p->nameLength = image.nameLength;
        p->spacedName = image.spacedName;
        p->initialScope = image.scope;
        p->initialType = "class";
        p->component = componentHandle;
        p->label = CompLabel(image.label);
        p->item = Item(image.item);
        p->qualItem = Item(image.qualItem);
        p->qualifyingRef = CompItemRef(image.qualifyingRef);
        p->diagram = Diagram(image.diagram);
        refHandles.push_back(handle);
        // Has to run before qualifyingRef is cleared in the image, because the made reference
        // takes its qualifyingRefId from there.
        FICompItemRef* made = info.makeItemRef(handle, copy);
        // Images that name each other would keep their proxies alive.
        p->qualifyingRef = CompItemRef();
        return made;
    }

    // Members are destroyed in reverse order, so the handles declared before info outlive it and
    // the objects in it. Two tests clear one of these lists on purpose, to see what a search does
    // when the image is no longer at hand.
    std::vector<CompLabel> labelHandles;
    std::vector<CompItemRef> refHandles;
    Component componentHandle;
    TestFileInfo info;
    FIComponent* component;
};

// A label with the text given that the repository does not hold.
FILabel* newLabel(FIComponent* component, const char* text) {
    // The text is assigned directly. setValue would mark the label as created and list it, whereas
    // this way it stays in state 0 with stored 0, and the change lists show just what the test
    // does next.
    FILabel* label = new FILabel(component, "name");
    label->value = text;
    return label;
}

Bytes noImage() {
    return xdrOpaque({});
}

// A handle result of a call: the identifier, then an empty packed image.
ScriptedServer::Answer answerHandle(const OBID& id) {
    // A nil handle consists of its identifier alone; no image follows it. Adding one would leave
    // bytes over that the reader does not expect.
    return answerOk(resultBytes(id.isNil() ? nilId : xdrId(id) + noImage()));
}

// The server received one call per tail, each ending with its tail.
void expectCalls(const ScriptedServer& server, const std::vector<Bytes>& tails) {
    // The count has to agree before the loop, which uses one index for both lists. Comparing just
    // the ends leaves out whatever precedes the arguments in a call.
    ASSERT_EQ(server.calls.size(), tails.size());
    for (size_t i = 0; i < tails.size(); ++i)
        EXPECT_TRUE(endsWith(recordBody(server.calls[i]), tails[i])) << i;
}

TEST_F(LabelsAndReferences, RecordsInTheirFieldOrder) {
    FILabel label;
    label.id = labelId;
    label.state = 3;
    label.componentId = nodeId;
    label.type = "name";
    label.value = "Customer";
    // stored is written as the last word of the record, so whether the repository holds the label
    // survives writing and reading.
    label.stored = 1;
    const Bytes labelBytes = xdrId(labelId) + nilId + words({3}) + xdrId(nodeId) + xdrString("name") +
                             xdrString("Customer") + words({1});
    EXPECT_EQ(written(label), labelBytes);
    FILabel labelBack;
    ASSERT_TRUE(readFrom(labelBytes, labelBack));
    EXPECT_EQ(labelBack.id, labelId);
    EXPECT_EQ(labelBack.state, 3);
    EXPECT_EQ(labelBack.componentId, nodeId);
    EXPECT_STREQ(labelBack.type.chars(), "name");
    EXPECT_STREQ(labelBack.value.chars(), "Customer");
    EXPECT_EQ(labelBack.stored, 1);

    // The two handles travel as bare identifiers, without packed images.
    FICompItemRef ref;
    ref.id = refA;
    ref.sourceId = refB;
    ref.state = 1;
    ref.labelId = labelId;
    ref.qualifyingRefId = refB;
    ref.initialType = "class";
    ref.scope = 2;
    ref.nameBegin = -1;
    ref.nameLength = 4;
    ref.spacedName = " ab ";
    ref.name = "ab";
    ref.item = Item(itemId);
    // The nilId after the scope is qualItem, which was not set, and 0xFFFFFFFF is the nameBegin of
    // -1. spacedName keeps its blanks while name has none; both are sent, so neither has to be
    // computed again on reading.
    const Bytes refBytes = xdrId(refA) + xdrId(refB) + words({1}) + xdrId(labelId) + xdrId(refB) +
                           xdrString("class") + words({2}) + nilId + words({0xFFFFFFFF, 4}) + xdrString(" ab ") +
                           xdrString("ab") + xdrId(itemId);
    EXPECT_EQ(written(ref), refBytes);
    FICompItemRef refBack;
    // Filled beforehand so that the nil in the record has something to overwrite. With a fresh
    // member, a reader that skipped the field would pass unnoticed.
    refBack.qualItem = Item(otherItemId);
    ASSERT_TRUE(readFrom(refBytes, refBack));
    EXPECT_EQ(refBack.sourceId, refB);
    EXPECT_EQ(refBack.qualifyingRefId, refB);
    EXPECT_EQ(refBack.scope, 2);
    EXPECT_TRUE(refBack.qualItem.isNil());
    EXPECT_EQ(refBack.nameBegin, -1);
    EXPECT_EQ(refBack.nameLength, 4);
    EXPECT_STREQ(refBack.spacedName.chars(), " ab ");
    EXPECT_STREQ(refBack.name.chars(), "ab");
    EXPECT_EQ(refBack.itemId(), itemId);
}

TEST_F(LabelsAndReferences, ANewLabelIsNotSentUntilItHasText) {
    LabelContent c;
    FILabel* label = new FILabel(c.component, "name");
    EXPECT_EQ(label->id.className, "CompLabel");
    EXPECT_EQ(label->id.user2, 7);
    EXPECT_EQ(label->componentId, nodeId);
    EXPECT_EQ(c.component->findLabel("name"), label);
    // Unlike a new node or reference, a new label does not start in state 1. It is attached to its
    // component at once but counts as nothing to save until it has a text.
    EXPECT_EQ(label->state, 0);
    EXPECT_EQ(label->stored, 0);
    label->setValue("");
    EXPECT_EQ(label->state, 0);
    EXPECT_EQ(c.info.changedLabels.count(), 0);
    label->setValue("Order");
    EXPECT_EQ(label->state, 1);
    EXPECT_EQ(entriesOf(c.info.changedLabels, label), 1);
    label->setValue("Orders");
    // The second text finds a label the repository has never held, so it stays a creation (1) and
    // does not become a modification (3), and it is not listed twice.
    EXPECT_EQ(label->state, 1);
    EXPECT_EQ(c.info.changedLabels.count(), 1);
}

TEST_F(LabelsAndReferences, EmptyingALabelRemovesItUntilItIsFilledAgain) {
    LabelContent c;
    FILabel* label = c.loadLabel(labelId, "Order");
    ASSERT_EQ(label->component, c.component);
    EXPECT_EQ(label->stored, 1);
    // One reference and one property are loaded and one of each is created here, because emptying
    // the label treats the two kinds differently. The counts asserted below make sure that all
    // four are attached before that.
    c.loadRef({.id = refA});
    new FICompItemRef(label, "class", 1, 0, -1);
    const OBID propertyId = makeId("PropertyValue", 61);
    PropertyValue propertyHandle = loadedProperty(propertyId, "author", "ann", labelId);
    ASSERT_EQ(c.info.makeProperty(propertyHandle, 0)->part, label);
    label->newProperty("size", "2");
    ASSERT_EQ(label->itemRefs.count(), 2);
    ASSERT_EQ(label->properties.count(), 2);

    // The loaded reference and property leave records, the created ones
    // vanish; the label's own record keeps the old text.
    label->setValue("");
    EXPECT_EQ(label->itemRefs.count(), 0);
    EXPECT_EQ(label->properties.count(), 0);
    ASSERT_EQ(c.info.changedItemRefs.count(), 1);
    EXPECT_EQ(c.info.changedItemRefs[0]->state, 2);
    EXPECT_EQ(c.info.changedItemRefs[0]->id, refA);
    ASSERT_EQ(c.info.changedProperties.count(), 1);
    EXPECT_EQ(c.info.changedProperties[0]->id, propertyId);
    ASSERT_EQ(c.info.changedLabels.count(), 1);
    const FILabel* record = c.info.changedLabels[0];
    // The removal is carried by a separate record with the old text. The label itself lives on,
    // empty, in state 0 and still attached to its component, so it can be filled again.
    EXPECT_NE(record, label);
    EXPECT_EQ(record->state, 2);
    EXPECT_EQ(record->id, labelId);
    EXPECT_STREQ(record->value.chars(), "Order");
    EXPECT_EQ(label->state, 0);
    EXPECT_STREQ(label->value.chars(), "");
    EXPECT_EQ(entriesOf(c.component->labels, label), 1);

    // Filled again before the save: a modification, not a removal.
    label->setValue("Orders");
    // The removal record has been taken out of the list and the label put in its place. It becomes
    // 3 and not 1 because stored is still 1: no save has told the repository to drop it.
    ASSERT_EQ(c.info.changedLabels.count(), 1);
    EXPECT_EQ(c.info.changedLabels[0], label);
    EXPECT_EQ(label->state, 3);

    // Emptied and saved: the repository no longer holds it, and a new text
    // creates it again under its identifier.
    label->setValue("");
    // The save carries out the removal and sets stored to 0. That is what turns the next text into
    // a creation (1), where the refill before the save was a modification (3).
    c.info.afterSave();
    EXPECT_EQ(c.info.changedLabels.count(), 0);
    EXPECT_EQ(label->stored, 0);
    label->setValue("Order");
    EXPECT_EQ(label->state, 1);
    EXPECT_EQ(label->id, labelId);
    EXPECT_EQ(entriesOf(c.info.changedLabels, label), 1);
}

TEST_F(LabelsAndReferences, ADestroyedLabelLeavesOneRecordWhenTheRepositoryHoldsIt) {
    struct Case {
        const char* name;
        std::function<FILabel*(LabelContent&)> make;
        // The number of removal records expected after the delete. An emptied label has put its
        // record in the list already, so the delete must not add another, and a created one was
        // never in the repository, so there is nothing to remove.
        int records;
    };
    const Case cases[] = {
        {"a loaded label", [](LabelContent& c) { return c.loadLabel(labelId, "Order"); }, 1},
        {"a loaded label emptied before", [](LabelContent& c) {
             FILabel* label = c.loadLabel(labelId, "Order");
             label->setValue("");
             return label;
         }, 1},
        {"a created label", [](LabelContent& c) {
             FILabel* label = new FILabel(c.component, "name");
             label->setValue("Order");
             return label;
         }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LabelContent c;
        FILabel* label = k.make(c);
        delete label;
        EXPECT_EQ(c.component->labels.count(), 0);
        ASSERT_EQ(c.info.changedLabels.count(), k.records);
        for (int i = 0; i < k.records; ++i)
            EXPECT_EQ(c.info.changedLabels[i]->state, 2);
    }
}

TEST_F(LabelsAndReferences, ALabelMarkedModifiedRecomputesItsReferences) {
    struct Case {
        const char* name;
        int stored;
        int state;
        int listed;
    };
    const Case cases[] = {
        {"stored", 1, 3, 1},
        {"not stored: the label stays unchanged", 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LabelContent c;
        FILabel* label = c.loadLabel(labelId, "Order");
        FICompItemRef* ref = c.loadRef({.id = refA, .nameBegin = 0, .nameLength = 3, .spacedName = "Ord",
                                        .item = itemId});
        // Sets the flag and the text directly, past the setters, so that the call of setState
        // alone causes what is checked below.
        label->stored = k.stored;
        label->value = "Invoice";
        label->setState(3);
        // With stored at 0 there is nothing in the repository to modify, so the label refuses the
        // mark and stays off the list. Its references are recomputed all the same.
        EXPECT_EQ(label->state, k.state);
        EXPECT_EQ(c.info.changedLabels.count(), k.listed);
        EXPECT_EQ(ref->state, 3);
        EXPECT_EQ(entriesOf(c.info.changedItemRefs, ref), 1);
        // The stretch of three characters from 0 now covers "Inv" of "Invoice". The name is no
        // longer the one the item was found for, so the item is dropped and has to be resolved
        // again.
        EXPECT_STREQ(ref->spacedName.chars(), "Inv");
        EXPECT_TRUE(ref->item.isNil());
    }
}

TEST_F(LabelsAndReferences, LabelSettersMarkTheLabelModified) {
    LabelContent c;
    FILabel* label = c.loadLabel(labelId, "Order");
    // The label already has this type, and still it is marked. This setter does not compare with
    // the old value, unlike setPosition and its kind in the graph tests.
    label->setType("name");
    EXPECT_EQ(label->state, 3);

    // A component of another content is refused.
    TestFileInfo elsewhere;
    Component foreignHandle = loadedComponent(makeId("Node", 12), "class");
    FIComponent* foreign = new FIComponent(&elsewhere, foreignHandle, 0);
    label->setComponent(foreign);
    EXPECT_EQ(label->component, c.component);

    Component secondHandle = loadedComponent(makeId("Node", 13), "class");
    FIComponent* second = new FIComponent(&c.info, secondHandle, 0);
    label->setComponent(second);
    EXPECT_EQ(label->component, second);
    EXPECT_EQ(label->componentId, second->id);
    // Both sides of the link have to move together: the old component forgets the label and the
    // new one finds it by its type. The label is listed once, although its type and its component
    // were both set.
    EXPECT_EQ(c.component->labels.count(), 0);
    EXPECT_EQ(second->findLabel("name"), label);
    EXPECT_EQ(c.info.changedLabels.count(), 1);
}

TEST_F(LabelsAndReferences, ItemDeltasGoToTheNamedChangedReference) {
    LabelContent c;
    FILabel* label = newLabel(c.component, "Order Item");
    FICompItemRef* first = new FICompItemRef(label, "class", 1, 0, 5);
    FICompItemRef* second = new FICompItemRef(label, "class", 1, 6, 4);
    ORB_Sequence<ItemDelta> deltas;
    // Each delta pairs an item with the identifier of the reference that gets it. The first one
    // names second, so first keeps a nil item; the other names a reference that does not exist
    // here and is passed over without effect.
    deltas.at(0, 1) = {itemId, second->id};
    deltas.at(1, 1) = {otherItemId, makeId("CompItemRef", 99)};
    c.info.applyItemDeltas(deltas);
    EXPECT_TRUE(first->item.isNil());
    EXPECT_EQ(second->itemId(), itemId);
    EXPECT_EQ(first->state, 1);
}

TEST_F(LabelsAndReferences, TheNameIsTheStretchWithoutWhiteSpace) {
    struct Case {
        const char* name;
        const char* text;
        int begin;
        int length;
        const char* spacedName;
        const char* itemName;
    };
    // A begin of -1 means the start and a length of -1 means to the end. Otherwise the stretch has
    // to lie within the text or the result is empty, never cut short: for "Order" (5 characters),
    // begin 2 with length 4 would reach 6, so it gives nothing. The extreme values make sure that
    // begin plus length is not computed in a way that overflows.
    const Case cases[] = {
        {"the whole text", "Order", -1, -1, "Order", "Order"},
        {"from a begin to the end", "x,  abc", 2, -1, "  abc", "abc"},
        {"white space inside the stretch", "x a  b y", 2, 4, "a  b", "ab"},
        {"white space after the name only", "ab \t, y", 0, 4, "ab \t", "ab"},
        {"a begin at the end", "Order", 5, -1, "", ""},
        {"a begin past the end", "Order", 9, 2, "", ""},
        {"a length past the end", "Order", 2, 4, "", ""},
        {"a begin below -1", "Order", -3, 2, "", ""},
        {"a length below -1", "Order", 1, -4, "", ""},
        {"the lowest begin to the end", "Order", INT_MIN, -1, "", ""},
        {"the highest begin to the end", "Order", INT_MAX, -1, "", ""},
        {"the highest length", "Order", 1, INT_MAX, "", ""},
        {"the lowest length", "Order", 1, INT_MIN, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LabelContent c;
        FILabel* label = newLabel(c.component, k.text);
        FICompItemRef* ref = new FICompItemRef(label, "class", 1, 0, 0);
        // Set directly after a harmless construction with 0 and 0, so that the positions under
        // test reach recomputeName and nothing before it.
        ref->nameBegin = k.begin;
        ref->nameLength = k.length;
        ref->item = Item(itemId);
        ref->recomputeName();
        EXPECT_STREQ(ref->spacedName.chars(), k.spacedName);
        EXPECT_STREQ(ref->name.chars(), k.itemName);
        // The item is dropped in each row, even where a name was found, since it belonged to the
        // name before.
        EXPECT_TRUE(ref->item.isNil());
    }
}

TEST_F(LabelsAndReferences, ScopesMapBothWays) {
    // The index is the scope as a reference stores it. 3 means no scope, and 4, which lies outside
    // the known values, gives the same answer.
    const int asked[] = {Item::scopePhaseRef, Item::scopeSystem, Item::scopeFile, Item::noScope, Item::noScope};
    for (int scope = 0; scope < 5; ++scope)
        EXPECT_EQ(FICompItemRef::toItemScope(scope), asked[scope]) << scope;
    // Here the index is the repository's value. Two values give 0 and two give 1, and none gives
    // 3, so the way back is not an exact inverse: a reference without scope does not regain its 3
    // by going through the repository's value.
    const int read[] = {1, 0, 0, 1, 2};
    for (int itemScope = Item::noScope; itemScope <= Item::scopeFile; ++itemScope)
        EXPECT_EQ(FICompItemRef::fromItemScope(itemScope), read[itemScope]) << itemScope;

    // A loaded reference reads the repository's initial scope.
    LabelContent c;
    c.loadLabel(labelId, "Order");
    EXPECT_EQ(c.loadRef({.id = refA, .scope = Item::scopeFile})->scope, 2);
}

TEST_F(LabelsAndReferences, QualifiersPassOnStatesAndOutliveTheirQualified) {
    LabelContent c;
    c.loadLabel(labelId, "Order.Item");
    FICompItemRef* qualifier = c.loadRef({.id = refA, .nameBegin = 0, .nameLength = 5, .scope = Item::scopeSystem});
    FICompItemRef* loaded = c.loadRef({.id = refB, .nameBegin = 6, .qualifyingRef = refA});
    // Links between references are made in this separate step and not while loading, since the
    // qualifier may be loaded after the reference that names it.
    loaded->resolveQualifyingRef();
    ASSERT_EQ(loaded->qualifyingRef, qualifier);
    FICompItemRef* created = new FICompItemRef(qualifier->label, "attribute", qualifier, 6, -1);
    // A reference made with a qualifier takes over its scope. The loaded qualifier has
    // scopeSystem, which reads as 1.
    EXPECT_EQ(created->scope, 1);
    EXPECT_EQ(created->qualifyingRefId, refA);
    ASSERT_EQ(qualifier->qualifiedRefs.count(), 2);

    // Leaving state 0, the qualifier marks what it qualifies first.
    qualifier->setState(3);
    EXPECT_EQ(loaded->state, 3);
    // The created reference stays at 1: a new object that is marked modified is still new. The
    // qualifier comes last in the list because the references it qualifies are marked before it.
    EXPECT_EQ(created->state, 1);
    ASSERT_EQ(c.info.changedItemRefs.count(), 3);
    EXPECT_EQ(c.info.changedItemRefs.last(), qualifier);
    // After this save the created reference counts as held by the repository too, which is why
    // both end in state 3 when the qualifier goes.
    c.info.afterSave();

    delete qualifier;
    for (FICompItemRef* ref : {loaded, created}) {
        EXPECT_EQ(ref->qualifyingRef, nullptr);
        EXPECT_TRUE(ref->qualifyingRefId.isNil());
        // Their scope came with the qualifier, so it is lost with it and becomes 3, no scope.
        EXPECT_EQ(ref->scope, 3);
        EXPECT_EQ(ref->state, 3);
    }
    // The list also holds the two references that lost their qualifier, so the removal record is
    // picked out by its state and identifier. It has to be there exactly once.
    int records = 0;
    for (int i = 0; i < c.info.changedItemRefs.count(); ++i)
        records += c.info.changedItemRefs[i]->state == 2 && c.info.changedItemRefs[i]->id == refA;
    EXPECT_EQ(records, 1);
}

TEST_F(LabelsAndReferences, QualifierLinksStayConsistent) {
    LabelContent c;
    FILabel* label = newLabel(c.component, "a.b.c");
    FICompItemRef* a = new FICompItemRef(label, "class", 2, 0, 1);
    FICompItemRef* b = new FICompItemRef(label, "class", a, 2, 1);
    FICompItemRef* d = new FICompItemRef(label, "class", b, 4, 1);

    // A link back into its own chain is refused and changes nothing.
    a->setQualifyingRef(d);
    EXPECT_EQ(posted(), (std::vector<Posted>{{WARNING, 112260}}));
    EXPECT_NE(textOf(0).find(a->id.text().chars()), std::string::npos);
    EXPECT_EQ(a->qualifyingRef, nullptr);
    EXPECT_EQ(d->qualifiedRefs.count(), 0);
    // Forgets the expected warning, so that the check at the end of the test covers what happens
    // from here on.
    handler.clear();

    // A qualifying item replaces the qualifying reference, which forgets
    // the reference: destroying one then leaves no dangling entry for the
    // next change of the old qualifier's state.
    d->setQualItem(Item(itemId));
    EXPECT_EQ(d->qualifyingRef, nullptr);
    EXPECT_TRUE(d->qualifyingRefId.isNil());
    EXPECT_EQ(b->qualifiedRefs.count(), 0);
    EXPECT_EQ(d->scope, 3);
    c.info.afterSave();
    // If b still listed d, the setState below would reach into freed memory, because it passes the
    // state on to the references b qualifies.
    delete d;
    b->setState(3);
    EXPECT_EQ(b->state, 3);

    b->setQualifyingRef(nullptr);
    EXPECT_TRUE(b->qualifyingRefId.isNil());
    EXPECT_EQ(b->scope, 3);
    EXPECT_EQ(a->qualifiedRefs.count(), 0);
    b->setQualifyingRef(a);
    // Scope follows the link both ways: taking the qualifier away gave 3, and linking to a gives
    // the 2 that a was made with.
    EXPECT_EQ(b->scope, 2);
    EXPECT_EQ(b->qualifyingRefId, a->id);
    EXPECT_TRUE(posted().empty());
}

TEST_F(LabelsAndReferences, ResolvingAnItemAsksTheProjectInEditModeOnly) {
    const OBID unknownId = makeId("Item", 71);
    // A name without scope or qualifier is looked up in two steps. The project is first asked for
    // the item "<unknown>" of type "<unknown>", and the identifier it returns then qualifies the
    // request for the real name.
    const Bytes unknown = callTail(18, "Project", xdrString("<unknown>") + xdrString("<unknown>") + nilId);
    const Bytes named = callTail(18, "Project", xdrString("Order") + xdrString("class") + xdrId(unknownId));
    struct Case {
        const char* name;
        int editing;
        const char* text;
        OBID project;
        // The calls expected in their order. An empty list also means that a nil item is expected:
        // with no edit mode, no name or no project, nothing is asked at all.
        std::vector<Bytes> calls;
    };
    const Case cases[] = {
        {"no scope and no qualifier", 1, "Order", projectId, {unknown, named}},
        {"outside edit mode", 0, "Order", projectId, {}},
        {"an empty name", 1, "", projectId, {}},
        {"no project", 1, "Order", OBID(), {}},
    };
    ScriptedServer server;
    serve(server);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        server.calls.clear();
        // Both lists are cleared for each row. The rows that send nothing leave their two answers
        // unused, and these would otherwise be handed to the next row.
        server.script.clear();
        server.then(answerHandle(unknownId));
        server.then(answerHandle(itemId));
        Diagram held = loadedHandle<Diagram>(diagramId());
        held.proxy()->project_ = Project(k.project);
        LabelContent c(held);
        c.info.editing = k.editing;
        FICompItemRef* ref = new FICompItemRef(newLabel(c.component, k.text), "class", 3, -1, -1);
        const Item got = ref->resolveItem();
        expectCalls(server, k.calls);
        EXPECT_EQ(identifierOf(got), k.calls.empty() ? OBID() : itemId);
        // Asks a second time. The same proxy and an unchanged number of calls show that the
        // reference kept the item it had found.
        EXPECT_EQ(ref->resolveItem().proxy(), got.proxy());
        EXPECT_EQ(server.calls.size(), k.calls.size());
        EXPECT_TRUE(posted().empty());
    }
}

TEST_F(LabelsAndReferences, AWorkItemIsTheDiagramsDeclaration) {
    const OBID qualifierId = makeId("Item", 72), contextId = makeId("ConfigVersion", 73);
    const OBID workId = makeId("WorkItem", 74);
    const Bytes declareQualifier = callTail(7, "ItemKeeper", xdrId(qualifierId) + words({Item::scopeSystem}));
    // In edit mode the item is declared, which creates a work item where needed; outside it, the
    // work item is just looked up in the context given. Without a scope (3), the item's qualifier
    // has to be declared first, and if that gives nil, the item is not tried.
    struct Case {
        const char* name;
        int editing;
        int scope;
        // What the server returns, one answer per call. In the second row the first answer belongs
        // to the qualifier and must not be returned, so it has an identifier of its own.
        std::vector<OBID> answers;
        std::vector<Bytes> calls;
        OBID result;
    };
    const Case cases[] = {
        {"declared in its scope", 1, 2, {workId},
         {callTail(7, "ItemKeeper", xdrId(itemId) + words({Item::scopeFile}))}, workId},
        {"without scope, after its qualifier", 1, 3, {makeId("WorkItem", 75), workId},
         {declareQualifier, callTail(7, "ItemKeeper", xdrId(itemId) + words({Item::noScope}))}, workId},
        {"a qualifier that cannot be declared", 1, 3, {OBID()}, {declareQualifier}, OBID()},
        {"outside edit mode, found in the context", 0, 3, {workId},
         {callTail(10, "ItemKeeper", xdrId(itemId) + xdrId(contextId))}, workId},
    };
    ScriptedServer server;
    serve(server);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        server.calls.clear();
        server.script.clear();
        for (const OBID& answer : k.answers)
            server.then(answerHandle(answer));
        Item item = loadedHandle<Item>(itemId);
        // The item has a qualifier in each row, so the first row also shows that a reference with
        // a scope of its own does not declare it.
        item.proxy()->qualifier = Item(qualifierId);
        LabelContent c;
        c.info.editing = k.editing;
        FICompItemRef* ref = new FICompItemRef(newLabel(c.component, "Order"), "class", k.scope, -1, -1);
        // Assigned with its image already loaded, so neither resolving the name nor loading the
        // item adds a call to those expected.
        ref->item = item;
        const WorkItem got = ref->workItem(ConfigVersion(contextId));
        expectCalls(server, k.calls);
        EXPECT_EQ(identifierOf(got), k.result);
        EXPECT_TRUE(posted().empty());
    }

    // Without a diagram there is nothing to ask.
    LabelContent none{Diagram()};
    FICompItemRef* ref = new FICompItemRef(newLabel(none.component, "Order"), "class", 1, -1, -1);
    ref->item = Item(itemId);
    EXPECT_TRUE(ref->workItem(ConfigVersion(contextId)).isNil());
    EXPECT_TRUE(posted().empty());
}

TEST_F(LabelsAndReferences, ARenameRewritesTheNameInTheLabelText) {
    const OBID newItemId = makeId("Item", 81), qualItemId = makeId("Item", 82), newQualId = makeId("Item", 83);
    // The highest int, for positions whose sum with a length or a difference would overflow.
    constexpr int top = std::numeric_limits<int>::max();
    // The reference to the renamed item, and one more in the same label.
    struct Stretch {
        int begin;
        int length;
        const char* spaced;
    };
    struct Case {
        const char* name;
        const char* text;
        Stretch first;
        Stretch second;
        const char* newName;
        const char* newText;
        // The expected length of the first stretch, blanks included. In the first row "abc"
        // becomes "abcdef", so 7 grows by 3 to 10. A length of -1 stays -1, because it still means
        // to the end.
        int length;
        const char* itemName;
        // A stretch behind the renamed one moves by the difference in length: in the first row 10
        // + 3 = 13. One in front of it stays, as does a begin of -1, and so does a begin at the
        // highest int, which cannot be raised.
        int secondBegin;
    };
    const Case cases[] = {
        {"in the middle, longer", "x,  abc  ,de", {2, 7, "  abc  "}, {10, 2, "de"}, "abcdef", "x,  abcdef  ,de", 10,
         "abcdef", 13},
        {"in the middle, as long", "x,  abc  ,de", {2, 7, "  abc  "}, {10, 2, "de"}, "xyz", "x,  xyz  ,de", 7, "xyz",
         10},
        {"at the start", "Order,de", {0, 5, "Order"}, {6, 2, "de"}, "Client", "Client,de", 6, "Client", 7},
        {"the whole text", "Order", {-1, -1, "Order"}, {-1, -1, "Order"}, "Client", "Client", -1, "Client", -1},
        {"at the end, shorter", "de,Order", {3, -1, "Order"}, {0, 2, "de"}, "Cli", "de,Cli", -1, "Cli", 0},
        {"a later stretch at the limit", "Order", {0, 5, "Order"}, {top, 2, "de"}, "Client", "Client", 6,
         "Client", top},
        // Stored positions that do not fit the text leave it alone.
        {"past the end", "x,  abc  ,de", {20, 7, "  abc  "}, {10, 2, "de"}, "abcdef", "x,  abc  ,de", 7, "", 10},
        {"reaching past the end", "de,Order", {4, 5, "Order"}, {0, 2, "de"}, "Client", "de,Order", 5, "", 0},
        {"a begin below -1", "x,  abc  ,de", {-3, 7, "  abc  "}, {10, 2, "de"}, "abcdef", "x,  abc  ,de", 7, "", 10},
        {"a begin near the limit", "Order", {top - 2, 5, "Order"}, {0, 0, ""}, "Client", "Order", 5, "", 0},
        {"blanks past the limit", "Order", {top, 7, " Order "}, {0, 0, ""}, "Client", "Order", 7, "", 0},
        {"the lowest begin", "Order", {std::numeric_limits<int>::min(), 5, "Order"}, {0, 0, ""}, "Client", "Order", 5,
         "", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LabelContent c;
        FILabel* label = c.loadLabel(labelId, k.text);
        FICompItemRef* first = c.loadRef({.id = refA, .nameBegin = k.first.begin, .nameLength = k.first.length,
                                          .spacedName = k.first.spaced, .item = itemId});
        FICompItemRef* second = c.loadRef({.id = refB, .nameBegin = k.second.begin, .nameLength = k.second.length,
                                           .spacedName = k.second.spaced, .item = otherItemId,
                                           .qualItem = qualItemId});
        ORB_Sequence<ItemChange> changes;
        // Pairs of old and new item. The rename affects the name of just one item, but the list
        // may also replace the qualifying items of other references, as it does for second here.
        changes.at(0, 1) = {qualItemId, newQualId};
        changes.at(1, 1) = {itemId, newItemId};
        c.info.propagateToComponents(Item(itemId), k.newName, changes);
        EXPECT_STREQ(label->value.chars(), k.newText);
        EXPECT_EQ(first->nameLength, k.length);
        EXPECT_STREQ(first->name.chars(), k.itemName);
        // The new item is taken over even in the rows whose positions do not fit the text. There
        // the text stays as it was and the name becomes empty.
        EXPECT_EQ(first->itemId(), newItemId);
        EXPECT_EQ(second->nameBegin, k.secondBegin);
        EXPECT_EQ(second->itemId(), otherItemId);
        EXPECT_EQ(second->qualItemId(), newQualId);
        // A rename must not count as an edit of the diagram. The text and the positions change in
        // place, but nothing is marked or listed, so it adds nothing to the next save.
        for (const FIObject* o : std::initializer_list<const FIObject*>{label, first, second})
            EXPECT_EQ(o->state, 0);
        EXPECT_EQ(c.info.changedLabels.count() + c.info.changedItemRefs.count(), 0);
    }
}

TEST_F(LabelsAndReferences, QualifyingCyclesFromTheServerAreNotLinked) {
    const OBID contextId = makeId("ConfigVersion", 91);
    Diagram held = loadedHandle<Diagram>(diagramId());
    held.proxy()->project_ = Project(projectId);
    LabelContent c(held);
    FILabel* label = c.loadLabel(labelId, "Order.Item");
    FICompItemRef* a =
        c.loadRef({.id = refA, .nameBegin = 0, .nameLength = 5, .spacedName = "Order", .qualifyingRef = refB});
    FICompItemRef* b =
        c.loadRef({.id = refB, .nameBegin = 6, .nameLength = 4, .spacedName = "Item", .qualifyingRef = refA});
    // Resolves in the order of loading. a is linked to b first; when b then asks for a, the link
    // would close the ring, so it is refused with a single warning and b stays without a pointer.
    for (int i = 0; i < label->itemRefs.count(); ++i)
        label->itemRefs[i]->resolveQualifyingRef();
    EXPECT_EQ(posted(), (std::vector<Posted>{{WARNING, 112260}}));
    EXPECT_EQ(a->qualifyingRef, b);
    EXPECT_EQ(b->qualifyingRef, nullptr);
    // The identifier from the server is kept although the link was refused, so that saving b does
    // not erase what the repository holds.
    EXPECT_EQ(b->qualifyingRefId, refA);
    handler.clear();

    ScriptedServer server;
    serve(server);
    // Four answers for two questions. resolveItem on a takes the first two, for b's item and then
    // for a's own, and workItem takes the other two.
    server.then(answerHandle(itemId));
    server.then(answerHandle(otherItemId));
    server.then(answerHandle(makeId("WorkItem", 92)));
    server.then(answerHandle(makeId("WorkItem", 93)));
    // Changed references are needed for the save checked further down. Since b qualifies a, this
    // call marks a as well.
    b->setState(3);
    a->setState(3);
    c.info.editing = 1;
    EXPECT_EQ(a->resolveItem().proxy(), Item(otherItemId).proxy());
    c.info.editing = 0;
    EXPECT_FALSE(a->workItem(ConfigVersion(contextId)).isNil());
    // The count shows that the walk along the qualifiers ended at b. Had it followed the
    // identifier of b back to a, it would have asked for more.
    EXPECT_EQ(server.calls.size(), 4u);
    EXPECT_TRUE(posted().empty());

    // A save sends both as they were loaded.
    ASSERT_EQ(c.info.changedItemRefs.count(), 2);
    for (const FICompItemRef* ref : {a, b}) {
        FICompItemRef sent;
        // Writes each reference and reads it back, which shows the identifier as it would be sent
        // rather than the member in memory.
        ASSERT_TRUE(readFrom(written(*ref), sent));
        EXPECT_EQ(sent.qualifyingRefId, ref == a ? refB : refA);
    }

    // Neither a reference that names itself nor one that names a reference
    // not in the content gets a qualifier; only the first is a cycle.
    struct Case {
        const char* name;
        OBID qualifying;
        std::vector<Posted> messages;
    };
    const Case cases[] = {
        {"itself", makeId("CompItemRef", 94), {{WARNING, 112260}}},
        {"not in the content", makeId("CompItemRef", 95), {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        handler.clear();
        FICompItemRef* ref = c.loadRef({.id = makeId("CompItemRef", 94), .qualifyingRef = k.qualifying});
        ref->resolveQualifyingRef();
        EXPECT_EQ(posted(), k.messages);
        EXPECT_EQ(ref->qualifyingRef, nullptr);
        EXPECT_EQ(ref->qualifyingRefId, k.qualifying);
        // Both rows load a reference under the same identifier, 94, so the first has to be gone
        // before the second is made. Otherwise the search for a qualifier could meet the leftover.
        delete ref;
    }
}

TEST_F(LabelsAndReferences, ACopyingLoadMakesNewObjectsNamedByTheOldOnes) {
    ScriptedServer server;
    serve(server);
    LabelContent c;
    FILabel* label = c.loadLabel(labelId, "Order", 1);
    FICompItemRef* ref = c.loadRef({.id = refA, .spacedName = "Order"}, 1);
    EXPECT_EQ(label->sourceId, labelId);
    EXPECT_EQ(label->id.className, "CompLabel");
    EXPECT_EQ(label->id.user1, diagramId().user1);
    EXPECT_EQ(label->id.user2, 7);
    EXPECT_EQ(label->state, 1);
    // The repository does not hold the copy yet. As the label has a text, it is in state 1 and
    // listed at once, unlike a new label without one.
    EXPECT_EQ(label->stored, 0);
    EXPECT_EQ(entriesOf(c.info.changedLabels, label), 1);
    EXPECT_EQ(ref->sourceId, refA);
    EXPECT_EQ(ref->id.className, "CompItemRef");
    EXPECT_EQ(ref->id.user2, 7);
    EXPECT_EQ(ref->state, 1);
    // The image names the old label. The reference finds the copy through its source and stores
    // the new identifier, so the copied pair does not point back to the original.
    EXPECT_EQ(ref->labelId, label->id);
    EXPECT_EQ(entriesOf(c.info.changedItemRefs, ref), 1);
    EXPECT_EQ(c.info.findLabel(c.labelHandles[0]), label);

    // Found by the copied reference's identifier, through a handle whose
    // image was never loaded.
    c.refHandles.clear();
    EXPECT_EQ(c.info.findItemRef(CompItemRef(refA)), ref);
    EXPECT_EQ(c.info.findItemRef(CompItemRef(ref->id)), ref);
    EXPECT_EQ(c.info.findItemRef(CompItemRef()), nullptr);
    EXPECT_TRUE(server.calls.empty());
    EXPECT_TRUE(posted().empty());
}

TEST_F(LabelsAndReferences, ACopyingLoadMovesTheQualifyingItemToTheTargetDiagram) {
    const OBID sourceDiagram = makeId("Graph", 101);
    const OBID sourceItem = makeId("Item", 102), sourceQualifier = makeId("Item", 103);
    const OBID targetItem = makeId("Item", 104), targetQualifier = makeId("Item", 105);
    const OBID unrelated = makeId("Item", 106);
    struct Case {
        const char* name;
        int copy;
        OBID qualItem;
        OBID expected;
    };
    // When copying, the item of the source diagram's file is replaced by the item of the target
    // diagram's file, and the qualifier of the one by the qualifier of the other. Any other item
    // is kept, and so is every item when the load does not copy.
    const Case cases[] = {
        {"the source file's item", 1, sourceItem, targetItem},
        {"that item's qualifier", 1, sourceQualifier, targetQualifier},
        {"another item", 1, unrelated, unrelated},
        {"a load without copying", 0, sourceItem, sourceItem},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Keeps the handles filled by fileOf alive, and with them their images. Being declared
        // before the content c, the two lists also outlive it.
        std::vector<Item> items;
        std::vector<File> files;
        // Builds the path the copy follows: from the diagram to its file, to the file's item, to
        // that item's qualifier. Each link is filled in the image, so no call to a server is
        // needed.
        auto fileOf = [&](const OBID& diagram, int n, const OBID& item, const OBID& qualifier) {
            Diagram held = loadedHandle<Diagram>(diagram);
            File file = loadedHandle<File>(makeId("File", n));
            Item fileItem = loadedHandle<Item>(item);
            fileItem.proxy()->qualifier = Item(qualifier);
            file.proxy()->item = fileItem;
            held.proxy()->file = file;
            items.push_back(fileItem);
            files.push_back(file);
            return held;
        };
        const Diagram source = fileOf(sourceDiagram, 107, sourceItem, sourceQualifier);
        LabelContent c(fileOf(diagramId(), 108, targetItem, targetQualifier));
        c.loadLabel(labelId, "Order", k.copy);
        FICompItemRef* ref =
            c.loadRef({.id = refA, .qualItem = k.qualItem, .diagram = sourceDiagram}, k.copy);
        EXPECT_EQ(ref->qualItemId(), k.expected);
        EXPECT_TRUE(posted().empty());
    }
}

TEST_F(LabelsAndReferences, UnloadingLeavesNoRecordsOfLabelsOrReferences) {
    for (int copy : {0, 1}) {
        SCOPED_TRACE(copy);
        LabelContent c;
        FILabel* label = c.loadLabel(labelId, "Order.Item", copy);
        FICompItemRef* qualifier = c.loadRef({.id = refA, .nameBegin = 0, .nameLength = 5}, copy);
        c.loadRef({.id = refB, .nameBegin = 6, .qualifyingRef = refA}, copy)->resolveQualifyingRef();
        // Marks the qualifier and, through it, the reference it qualifies, so there are changed
        // references at the time of unloading in both passes.
        qualifier->setScope(2);
        // A loaded label that is emptied leaves a removal record in the change list. Unloading has
        // to clear such records too, and not just the objects still alive.
        c.loadLabel(makeId("CompLabel", 22), "Customer")->setValue("");

        // Whose component or label is not in the content stays unattached,
        // listed as changed while it is.
        FILabel* strayLabel = c.loadLabel(makeId("CompLabel", 23), "Stray", copy, makeId("Node", 14));
        EXPECT_EQ(strayLabel->component, nullptr);
        EXPECT_EQ(entriesOf(c.info.unattached, static_cast<FIObject*>(strayLabel)), 1);
        // The expected count is the copy flag itself: a copied label is new and therefore listed
        // even without a component, a loaded one is not.
        EXPECT_EQ(entriesOf(c.info.changedLabels, strayLabel), copy);
        FICompItemRef* strayRef = c.loadRef({.id = makeId("CompItemRef", 33), .label = makeId("CompLabel", 24)}, copy);
        EXPECT_EQ(strayRef->label, nullptr);
        EXPECT_EQ(entriesOf(c.info.unattached, static_cast<FIObject*>(strayRef)), 1);
        EXPECT_EQ(entriesOf(c.info.changedItemRefs, strayRef), copy);
        label->setValue("Order.Line");
        // Makes sure there is something to clear; with the list empty already, the checks after
        // unload would prove nothing.
        EXPECT_FALSE(c.info.changedLabels.isEmpty());

        // Destroys the components and the unattached objects. Destroying loaded objects one by one
        // would leave removal records, and a later save would then delete from the repository what
        // was merely closed here.
        c.info.unload();
        EXPECT_TRUE(c.info.components.isEmpty());
        EXPECT_TRUE(c.info.unattached.isEmpty());
        EXPECT_TRUE(c.info.changedLabels.isEmpty());
        EXPECT_TRUE(c.info.changedItemRefs.isEmpty());
        EXPECT_TRUE(c.info.changedProperties.isEmpty());
    }
}

TEST_F(LabelsAndReferences, ALoadedLabelNamesItsComponentAsTheContentKnowsIt) {
    // The component as loaded, a copy found through its source, and one the
    // content does not hold, whose identifier the label keeps from its record.
    const OBID copiedId = makeId("Node", 15), strayId = makeId("Node", 16);
    for (int copy : {0, 1}) {
        SCOPED_TRACE(copy);
        LabelContent c;
        FIComponent* copied = new FIComponent(&c.info, loadedComponent(copiedId, "class"), 1);
        // Needed for the second row below: with equal identifiers it could not tell whether the
        // label took the component's new identifier or kept the old one.
        ASSERT_NE(copied->id, copiedId);
        const struct {
            OBID owner;
            FIComponent* component;
            // What the label must end up with. Where the component is found, this is the
            // component's present identifier, so for the copied one it differs from the owner
            // named in the image; where none is found, it is the identifier from the image.
            OBID componentId;
        } cases[] = {{nodeId, c.component, nodeId},
                     {copiedId, copied, copied->id},
                     {strayId, nullptr, strayId}};
        // Counts up through the rows, so each label has an identifier of its own (30, 31, 32) and
        // the trace names the row that failed.
        int n = 30;
        for (const auto& k : cases) {
            SCOPED_TRACE(n);
            FILabel* label = c.loadLabel(makeId("CompLabel", n++), "Order", copy, k.owner);
            EXPECT_EQ(label->component, k.component);
            EXPECT_EQ(label->componentId, k.componentId);
            EXPECT_EQ(entriesOf(c.info.unattached, static_cast<FIObject*>(label)),
                      k.component ? 0 : 1);
        }
        c.info.unload();
    }
}

TEST_F(LabelsAndReferences, FindingALabelLoadsItsImage) {
    ScriptedServer server;
    serve(server);
    LabelContent c;
    FILabel* label = c.loadLabel(labelId, "Order");
    // Drops the last handle to the image, so the handle made for the search below starts without
    // one and has to fetch it from the server. That accounts for the single call expected.
    c.labelHandles.clear();
    server.then(answerOk(resultBytes(xdrOpaque(labelImage("Order", diagramId(), "Order", nodeId)))));
    EXPECT_EQ(c.info.findLabel(CompLabel(labelId)), label);
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(c.info.findLabel(CompLabel()), nullptr);
    EXPECT_TRUE(posted().empty());
}

} // namespace
