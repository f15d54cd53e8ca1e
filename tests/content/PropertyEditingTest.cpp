// The property editing context over the in-process seam: the save call and
// its records, the load in one call with one qualifying-item call per
// reference, the copying load, the local changes and what the next save
// sends, the name stretches of the references, finding their items, the
// refusals, and the attachment to a diagram content.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/FIGraph.h"
#include "content/FINode.h"
#include "content/FileChange.h"
#include "content/ItemChange.h"
#include "content/ItemDelta.h"
#include "content/PIPropInfo.h"
#include "content/PIPropItemRef.h"
#include "content/PIProperty.h"
#include "repository/Item.h"
#include "repository/ItemProperties.h"
#include "repository/PropertyItemRef.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyValue.h"
#include "tests/content/PropertyReplies.h"
#include "tests/content/RecordBytes.h"
#include "tests/content/TestGraph.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace diagramImages;
using namespace propertyReplies;

// Looks for the encoded identifier anywhere in the call, so it is also true when the identifier is
// an argument and not the target.
bool sentTo(const Bytes& call, const OBID& id) {
    const Bytes body = recordBody(call), wanted = xdrId(id);
    return std::search(body.begin(), body.end(), wanted.begin(), wanted.end()) != body.end();
}

// The ends of the calls that carry no arguments: a method's number, its class and nothing after
// them. They are compared with endsWith, which leaves out what stands before.
const Bytes loadCall = callTail(2, "PropertyObject", {});
const Bytes qualItemCall = callTail(1, "PropertyItemRef", {});
const Bytes editCall = callTail(4, "RepositoryObject", {});
const Bytes quitCall = callTail(5, "RepositoryObject", {});
const Bytes graphLoadCall = callTail(4, "Graph", {});

// The records a save sends, spelt out from the layouts.
Bytes objectRecord(const PIObject& o, uint32_t state) {
    // The part that both kinds of record begin with. The state is passed in and not read from the
    // object, so a test can spell out the state it expects to be sent.
    return xdrId(o.id) + xdrId(o.sourceId) + words({state});
}
// The common part, then name and value.
Bytes propertyRecord(const PIProperty& p, uint32_t state) {
    return objectRecord(p, state) + xdrString(p.name.chars()) + xdrString(p.value.chars());
}
// The fields in the order they are sent. The two items go as identifiers, nil when there is none,
// and the signed positions as 32-bit words, so that -1 becomes 0xFFFFFFFF.
Bytes itemRefRecord(const PIPropItemRef& r, uint32_t state) {
    return objectRecord(r, state) + xdrId(r.propertyId) + xdrString(r.type.chars()) +
           words({static_cast<uint32_t>(r.scope)}) + xdrId(identifierOf(r.qualItem)) +
           words({static_cast<uint32_t>(r.nameBegin), static_cast<uint32_t>(r.nameLength)}) +
           xdrString(r.spacedName.chars()) + xdrString(r.name.chars()) + xdrId(r.itemId());
}

// Makes the property view from the proxy of a loaded graph, so that messages about it can still
// give the diagram's name.
PropertyObject asPropertyObject(const Graph& graph) {
    return PropertyObject(graph.proxy());
}

class PropertyEditing : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        serve(server);
    }

    // The namespace must be written out: inside the class this member hides the free function of
    // the same name.
    void answerOrdersLoad() { propertyReplies::answerOrdersLoad(server); }

    // Loaded and in edit mode, the calls forgotten.
    void editOrders(PIPropInfo& context) {
        // The load's answers come first, then the result of the edit itself. Clearing the calls
        // lets a test count from zero. An edit begun here ends with a call too, so a test queues
        // one more result before the context quits or goes.
        answerOrdersLoad();
        server.then(answerResult(0));
        ASSERT_EQ(context.edit(asPropertyObject(loadedGraph(orders, "Orders"))), 0);
        server.calls.clear();
    }

    ScriptedServer server;
};

// Calls the remote method directly, without a context, so the layout of both sequences and of the
// reply is checked on its own.
TEST_F(PropertyEditing, SavePropertiesSendsBothSequencesAndReadsTheDeltas) {
    PropertyObject object(orders);
    ORB_Sequence<PIProperty> properties;
    ORB_Sequence<PIPropItemRef> refs;
    ORB_Sequence<ItemDelta> deltas;

    // A reply is the result followed by the count of deltas, here none.
    server.then(answerResult(0, words({0})));
    EXPECT_EQ(object->saveProperties(properties, refs, deltas), 0);
    ASSERT_EQ(server.calls.size(), 1u);
    // Two zero words: an empty sequence is sent as its count alone.
    EXPECT_TRUE(
        endsWith(recordBody(server.calls[0]), callTail(3, "PropertyObject", words({0, 0}))));

    PIProperty property;
    property.id = colour;
    property.sourceId = note;
    property.state = 1;
    property.name = "colour";
    property.value = "red";
    PIPropItemRef ref;
    ref.id = customerRef;
    // The source identifier of the reference stays unset and is expected as nil in the bytes
    // below.
    ref.state = 3;
    ref.propertyId = colour;
    ref.type = "class";
    ref.scope = 2;
    ref.qualItem = Item(qualifier);
    // A begin of -1 checks that a negative position travels as 0xFFFFFFFF.
    ref.nameBegin = -1;
    ref.nameLength = 4;
    ref.spacedName = "Cu st";
    ref.name = "Cust";
    ref.item = Item(customer);
    // The second argument sets the length, so this makes a sequence of one element and fills it.
    properties.at(0, 1) = property;
    refs.at(0, 1) = ref;
    // Spelt out field by field, not built with the helpers above, so that a mistake in the layout
    // would show here.
    const Bytes sent = words({1}) + xdrId(colour) + xdrId(note) + words({1}) + xdrString("colour") +
                       xdrString("red") + words({1}) + xdrId(customerRef) + nilId + words({3}) +
                       xdrId(colour) + xdrString("class") + words({2}) + xdrId(qualifier) +
                       words({0xFFFFFFFF, 4}) + xdrString("Cu st") + xdrString("Cust") +
                       xdrId(customer);
    // One delta: the identifier of the item, then that of the reference it belongs to.
    server.then(answerResult(0, words({1}) + xdrId(order) + xdrId(customerRef)));
    EXPECT_EQ(object->saveProperties(properties, refs, deltas), 0);
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), callTail(3, "PropertyObject", sent)));
    ASSERT_EQ(deltas.count, 1);
    EXPECT_EQ(deltas.at(0).itemId, order);
    EXPECT_EQ(deltas.at(0).itemRefId, customerRef);

    // The remote method gives back the failure without a message; the context adds its own where
    // it saves.
    server.then(answerResult(0xFFFFFFFF, words({0})));
    EXPECT_EQ(object->saveProperties(properties, refs, deltas), -1);
    EXPECT_TRUE(posted().empty());

    // Each record reads back what it wrote.
    PIProperty propertyBack;
    ASSERT_TRUE(readFrom(written(property), propertyBack));
    // Compared as bytes, which covers each field that is sent without listing them.
    EXPECT_EQ(written(propertyBack), written(property));
    PIPropItemRef refBack;
    ASSERT_TRUE(readFrom(written(ref), refBack));
    EXPECT_EQ(written(refBack), written(ref));
    EXPECT_EQ(refBack.itemId(), customer);
}

// Follows one context through a load, a copying load on top of it and a copy whose reference has
// no property, counting the calls on the way.
TEST_F(PropertyEditing, OneCallLoadsEveryPropertyAndEachReferenceAsksForItsQualifier) {
    PIPropInfo context;
    answerOrdersLoad();
    ASSERT_EQ(context.load(PropertyObject(orders)), 0);
    // One call for all records and one for each of the two references, whatever the number of
    // properties.
    ASSERT_EQ(server.calls.size(), 3u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), loadCall));
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), qualItemCall));
    EXPECT_TRUE(sentTo(server.calls[1], orderRef));
    EXPECT_TRUE(sentTo(server.calls[2], customerRef));
    EXPECT_TRUE(posted().empty());

    // Made from the last element of each sequence.
    ASSERT_EQ(context.properties.count(), 2);
    PIProperty* noteProperty = context.properties[0];
    EXPECT_EQ(noteProperty->id, note);
    EXPECT_EQ(context.properties[1]->id, colour);
    ASSERT_EQ(noteProperty->itemRefs.count(), 2);
    PIPropItemRef* order = noteProperty->itemRefs[0];
    PIPropItemRef* customerReference = noteProperty->itemRefs[1];
    EXPECT_EQ(order->id, orderRef);
    EXPECT_EQ(customerReference->id, customerRef);
    // What a loaded reference has in common: its property by pointer and by identifier, state 0
    // for unchanged, and no item, since a load does not look for it.
    for (PIPropItemRef* ref : {order, customerReference}) {
        EXPECT_EQ(ref->property, noteProperty);
        EXPECT_EQ(ref->propertyId, note);
        EXPECT_EQ(ref->state, 0);
        EXPECT_TRUE(ref->item.isNil());
    }
    // Cut from "see Customer or Order": eight characters from position 4.
    EXPECT_STREQ(customerReference->name.chars(), "Customer");
    EXPECT_EQ(customerReference->scope, 1);
    EXPECT_EQ(identifierOf(customerReference->qualItem), qualifier);
    EXPECT_STREQ(order->name.chars(), "Order");
    EXPECT_EQ(order->scope, 2);
    EXPECT_TRUE(order->qualItem.isNil());
    // A load leaves nothing to save.
    EXPECT_TRUE(context.changedProperties.isEmpty() && context.changedItemRefs.isEmpty());
    EXPECT_EQ(context.findItemRef(PropertyItemRef(customerRef)), customerReference);
    EXPECT_EQ(context.findProperty(PropertyValue(colour)), context.properties[1]);

    // A copy of another object's properties: new identifiers of the copied
    // classes with the held object's user words, each created.
    OBID copiedColour = makeId("PropertyValue", 41), copiedRef = makeId("PropertyItemRef", 42);
    // A user word unlike that of the held object, so that one taken over from the source by
    // mistake would be noticed.
    copiedColour.user1 = 9;
    server.then(answerOk(
        loadReply({{copiedColour, propertyValueImage("colour", "green", other)}},
                  {{copiedRef, propertyItemRefImage(-1, -1, "green", 3, other, copiedColour)}})));
    // The copy has one reference, and its qualifying item is asked for as in a plain load; the
    // answer is nil.
    server.then(answerItem(OBID()));
    ASSERT_EQ(context.loadCopy(PropertyObject(other)), 0);
    ASSERT_EQ(server.calls.size(), 5u);
    EXPECT_TRUE(sentTo(server.calls[3], other));
    // The copy is added after the two loaded properties and replaces nothing.
    ASSERT_EQ(context.properties.count(), 3);
    PIProperty* copy = context.properties[2];
    ASSERT_EQ(copy->itemRefs.count(), 1);
    const PIPropItemRef* refCopy = copy->itemRefs[0];
    // The casts give both pointers one type, which the list in the loop needs.
    for (const PIObject* o :
         {static_cast<const PIObject*>(copy), static_cast<const PIObject*>(refCopy)}) {
        // State 1 is for created: to the held object the copy is new, though its record came from
        // the server.
        EXPECT_EQ(o->state, 1);
        EXPECT_EQ(o->id.user1, orders.user1);
        EXPECT_EQ(o->id.user2, orders.user2);
    }
    EXPECT_STREQ(copy->id.className.chars(), "PropertyValue");
    // The identifier it was copied from is kept beside the new one.
    EXPECT_EQ(copy->sourceId, copiedColour);
    EXPECT_STREQ(refCopy->id.className.chars(), "PropertyItemRef");
    EXPECT_EQ(refCopy->sourceId, copiedRef);
    // The reference points at the new identifier of the copied property, not at the one in the
    // reply.
    EXPECT_EQ(refCopy->propertyId, copy->id);
    EXPECT_STREQ(refCopy->name.chars(), "green");
    // The search by the old identifier gives the copy, whose own identifier is new, so the source
    // identifier counts as well.
    EXPECT_EQ(context.findProperty(PropertyValue(copiedColour)), copy);
    // The copied property and its reference alone wait for a save; the loaded ones stay unchanged.
    EXPECT_EQ(context.changedProperties.count(), 1);
    EXPECT_EQ(context.changedItemRefs.count(), 1);

    // A reference whose property is not loaded is kept by the context alone.
    const OBID notLoaded = makeId("PropertyValue", 43), strayRef = makeId("PropertyItemRef", 44);
    server.then(answerOk(
        loadReply({}, {{strayRef, propertyItemRefImage(0, 2, "gr", 3, other, notLoaded)}})));
    server.then(answerItem(OBID()));
    ASSERT_EQ(context.loadCopy(PropertyObject(other)), 0);
    ASSERT_EQ(context.unattachedRefs.count(), 1);
    EXPECT_EQ(context.unattachedRefs[0]->property, nullptr);
    // Without a property there is no value to cut a name from.
    EXPECT_STREQ(context.unattachedRefs[0]->name.chars(), "");
    // No answer is queued for this quit: the object was loaded for reading, so no edit has to be
    // ended on the server.
    context.quit();
    EXPECT_TRUE(context.unattachedRefs.isEmpty() && context.properties.isEmpty());
    EXPECT_TRUE(context.changedProperties.isEmpty() && context.changedItemRefs.isEmpty());
    EXPECT_TRUE(context.object.isNil());
}

// What the changes of one edit leave in the change lists: (name, state) of
// each changed property and the state of each changed reference, in list
// order.
struct ChangeCase {
    const char* name;
    std::function<void(PIPropInfo&)> change;
    // The states are 1 for created, 2 for removed and 3 for modified; an unchanged object has 0
    // and is in neither list.
    std::vector<std::pair<std::string, int>> properties;
    std::vector<int> refs;
};

// Each case runs on a newly edited Orders. First the change lists are compared, then the bytes of
// the save that follows, and last that the save has cleared them.
TEST_F(PropertyEditing, LocalChangesAndWhatTheyLeaveForTheSave) {
    const ChangeCase cases[] = {
        {"getProperty of a missing name",
         [](PIPropInfo& c) { EXPECT_STREQ(c.getProperty("size").chars(), ""); },
         {},
         {}},
        {"an empty value on a missing name",
         [](PIPropInfo& c) { c.changeProperty("size", ""); },
         {},
         {}},
        {"the current value", [](PIPropInfo& c) { c.changeProperty("note", noteText); }, {}, {}},
        {"a new value of a loaded property",
         [](PIPropInfo& c) {
             PIProperty* p = c.findProperty("note");
             // Items are put in by hand, so that the change of the value can be seen to drop them.
             p->itemRefs[0]->item = Item(order);
             p->itemRefs[1]->item = Item(customer);
             // The references keep their positions, not their words: eight characters from 4 now
             // give "Clientel", and the stretch from 16 to the end gives "Ordinance".
             c.changeProperty("note", "see Clientel or Ordinance");
             EXPECT_STREQ(p->itemRefs[0]->name.chars(), "Ordinance");
             EXPECT_STREQ(p->itemRefs[1]->name.chars(), "Clientel");
             EXPECT_TRUE(p->itemRefs[0]->item.isNil() && p->itemRefs[1]->item.isNil());
             EXPECT_STREQ(c.getProperty("note").chars(), "see Clientel or Ordinance");
         },
         {{"note", 3}},
         {3, 3}},
        {"removed and set again",
         [](PIPropInfo& c) {
             // The removal of the loaded property stays noted, and setting the value again creates
             // another property. The save therefore gets two records and not one modification.
             c.removeProperty("colour");
             c.changeProperty("colour", "blue");
         },
         {{"colour", 2}, {"colour", 1}},
         {}},
        {"an empty value removes",
         [](PIPropInfo& c) { c.changeProperty("colour", ""); },
         {{"colour", 2}},
         {}},
        {"a created property removed",
         [](PIPropInfo& c) {
             // Made and removed before any save, the property leaves no record, since the server
             // has nothing to remove.
             c.changeProperty("size", "10");
             c.removeProperty("size");
         },
         {},
         {}},
        {"a loaded property with references removed",
         [](PIPropInfo& c) { c.removeProperty("note"); },
         {{"note", 2}},
         {2, 2}},
        {"a missing name removed", [](PIPropInfo& c) { c.removeProperty("size"); }, {}, {}},
        {"of two equal names the later one",
         [](PIPropInfo& c) {
             // The loaded colour and a new one share the name. The change goes to the later one,
             // which stays created instead of becoming modified, while the loaded one keeps "red".
             c.newProperty("colour", "blue");
             c.changeProperty("colour", "green");
             EXPECT_STREQ(c.properties[0]->value.chars(), "see Customer or Order");
             EXPECT_STREQ(c.properties[1]->value.chars(), "red");
         },
         {{"colour", 1}},
         {}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each case, so no change of an earlier case remains.
        PIPropInfo context;
        editOrders(context);
        c.change(context);
        std::vector<std::pair<std::string, int>> properties;
        for (int i = 0; i < context.changedProperties.count(); ++i)
            properties.emplace_back(context.changedProperties[i]->name.chars(),
                                    context.changedProperties[i]->state);
        EXPECT_EQ(properties, c.properties);
        std::vector<int> refs;
        for (int i = 0; i < context.changedItemRefs.count(); ++i)
            refs.push_back(context.changedItemRefs[i]->state);
        EXPECT_EQ(refs, c.refs);
        // So far the changes were local: nothing was sent since the edit.
        EXPECT_TRUE(server.calls.empty());

        // The next save sends every change, each list from its last element.
        Bytes sentProperties = words({static_cast<uint32_t>(context.changedProperties.count())});
        for (int i = context.changedProperties.count() - 1; i >= 0; --i)
            sentProperties =
                sentProperties +
                propertyRecord(*context.changedProperties[i],
                               static_cast<uint32_t>(context.changedProperties[i]->state));
        Bytes sentRefs = words({static_cast<uint32_t>(context.changedItemRefs.count())});
        for (int i = context.changedItemRefs.count() - 1; i >= 0; --i)
            sentRefs =
                sentRefs + itemRefRecord(*context.changedItemRefs[i],
                                         static_cast<uint32_t>(context.changedItemRefs[i]->state));
        // An accepted save without deltas.
        server.then(answerResult(0, words({0})));
        EXPECT_EQ(context.save(), 0);
        ASSERT_EQ(server.calls.size(), 1u);
        // One call carries both sequences, the references directly after the properties.
        EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                             callTail(3, "PropertyObject", sentProperties + sentRefs)));
        EXPECT_TRUE(context.changedProperties.isEmpty() && context.changedItemRefs.isEmpty());
        for (int i = 0; i < context.properties.count(); ++i)
            EXPECT_EQ(context.properties[i]->state, 0);
        EXPECT_TRUE(posted().empty());
        // The context is still editing, so its quit makes a call and needs a result. The calls are
        // then cleared for the check of the next case.
        server.then(answerResult(0));
        context.quit();
        server.calls.clear();
    }
}

// First new references over values of several kinds, then a loaded reference whose stretch and
// scope are changed.
TEST_F(PropertyEditing, ReferencesCutTheirNamesFromTheValue) {
    struct Case {
        const char* name;
        const char* value;
        int begin, length;
        const char* spacedName;
        const char* itemName;
    };
    // A begin of -1 means the start and a length of -1 the end. A stretch that runs past the end
    // is not shortened but gives nothing: from 4 with length 10 in eight characters the name is
    // empty. In the case with blanks the stretch has ten characters, and the name is the eight
    // left without blank and tab.
    const Case cases[] = {
        {"a stretch past the end", "abcdefgh", 4, 10, "", ""},
        {"the whole value", "abcdefgh", -1, -1, "abcdefgh", "abcdefgh"},
        {"from the start", "abcdefgh", -1, 3, "abc", "abc"},
        {"to the end", "abcdefgh", 5, -1, "fgh", "fgh"},
        {"a begin at the end", "abcdefgh", 8, 0, "", ""},
        {"blanks and tabs between letters", "see Cu st\tomer now", 4, 10, "Cu st\tomer",
         "Customer"},
        // Positions below -1 name no stretch (the view would leave the value).
        {"a begin below -1", "abcdefgh", -2, 3, "", ""},
        {"a length below -1", "abcdefgh", 2, -3, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PIPropInfo context;
        PIProperty* property = context.newProperty("note", c.value);
        // Not deleted here: the constructor enters the reference with its property, which takes it
        // along when it goes.
        auto* ref = new PIPropItemRef(property, "class", 1, c.begin, c.length);
        EXPECT_STREQ(ref->spacedName.chars(), c.spacedName);
        EXPECT_STREQ(ref->name.chars(), c.itemName);
        EXPECT_EQ(ref->state, 1);
        EXPECT_EQ(ref->propertyId, property->id);
        // The constructor has also noted the reference as a change of the context.
        EXPECT_EQ(context.changedItemRefs.count(), 1);
    }

    // A stretch moved or a scope set marks a loaded reference modified once.
    PIPropInfo context;
    editOrders(context);
    PIPropItemRef* ref = context.findProperty("note")->itemRefs[1];
    // Position 13 with length 2 is the "or" in "see Customer or Order".
    ref->setNameBegin(13);
    ref->setNameLength(2);
    ref->setScope(0);
    // The same scope once more, to show that the reference is not entered a second time.
    ref->setScope(0);
    EXPECT_STREQ(ref->name.chars(), "or");
    EXPECT_EQ(ref->state, 3);
    EXPECT_EQ(context.changedItemRefs.count(), 1);
    // Moving a stretch changes the reference and leaves its property unchanged.
    EXPECT_TRUE(context.changedProperties.isEmpty());
    auto* qualified =
        new PIPropItemRef(context.findProperty("note"), "class", Item(qualifier), 4, 3);
    EXPECT_EQ(qualified->scope, 3);
    EXPECT_EQ(identifierOf(qualified->qualItem), qualifier);
    // Three characters from position 4 of the same value.
    EXPECT_STREQ(qualified->name.chars(), "Cus");
    // The moved reference and the new one.
    EXPECT_EQ(context.changedItemRefs.count(), 2);
    server.then(answerResult(0));
    context.quit();
}

// The search is tried in turn without an edit, with an empty name, with a keeper that has no
// project, and at last with success. The call counts show where each attempt stops.
TEST_F(PropertyEditing, AReferenceFindsItsItemOnlyWhileEditing) {
    const OBID project = makeId("Project", 51);
    const OBID keeperWithoutProject = makeId("ItemKeeper", 52);
    {
        // Not editing: nothing is asked.
        PIPropInfo reading;
        // Loaded but not edited, so the reference has a name and still must not ask.
        answerOrdersLoad();
        ASSERT_EQ(reading.load(PropertyObject(orders)), 0);
        server.calls.clear();
        EXPECT_TRUE(reading.findProperty("note")->itemRefs[1]->resolveItem().isNil());
        EXPECT_TRUE(server.calls.empty());
    }
    PIPropInfo context;
    editOrders(context);
    PIPropItemRef* ref = context.findProperty("note")->itemRefs[1];

    // An empty name: nothing is asked.
    ref->nameLength = 0;
    ref->recomputeName();
    EXPECT_TRUE(ref->resolveItem().isNil());
    EXPECT_TRUE(server.calls.empty());
    ref->nameLength = 8;
    ref->recomputeName();

    // A keeper without a project: the keeper alone is asked.
    server.then(answerOk(resultBytes(xdrId(keeperWithoutProject) + xdrOpaque({}))));
    EXPECT_TRUE(ref->resolveItem().isNil());
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(8, "PropertyObject", {})));

    // The diagram's project finds or creates the item, qualified as the
    // reference is; the item is kept.
    server.then(
        answerOk(resultBytes(xdrId(orders) + xdrOpaque(diagramImage("Orders", project, true)))));
    server.then(answerItem(customer));
    EXPECT_EQ(identifierOf(ref->resolveItem()), customer);
    // One call of the failed attempt before and two of this one: the keeper is asked for again,
    // then its project. The failed attempt left nothing behind that would stop a new one.
    ASSERT_EQ(server.calls.size(), 3u);
    // The project gets the name without blanks, the type and the qualifying item of the reference.
    EXPECT_TRUE(endsWith(
        recordBody(server.calls[2]),
        callTail(18, "Project", xdrString("Customer") + xdrString("class") + xdrId(qualifier))));
    // The second time the kept item is given, without a call.
    EXPECT_EQ(identifierOf(ref->resolveItem()), customer);
    EXPECT_EQ(server.calls.size(), 3u);
    EXPECT_TRUE(posted().empty());
    // The context is still editing when the test ends; this result is for the call that ends the
    // edit as the context goes.
    server.then(answerResult(0));
}

// Each refusal posts two messages: first the reason, 112258 for no object or 112259 for no edit,
// then the operation that failed, 112149 for a load, 112141 for an edit and 112162 for a save.
TEST_F(PropertyEditing, RefusalsAndTheirMessages) {
    struct Case {
        const char* name;
        std::function<int(PIPropInfo&)> run;
        std::vector<int> numbers;
        std::string text;
    };
    // Kept for the whole test, so that the messages can name the diagram where one is given or
    // held.
    const PropertyObject stock = asPropertyObject(loadedGraph(other, "Stock flow"));
    const Case cases[] = {
        {"load of no object",
         [](PIPropInfo& c) { return c.load(PropertyObject()); },
         {112258, 112149},
         "?"},
        {"edit of no object",
         [](PIPropInfo& c) { return c.edit(PropertyObject()); },
         {112258, 112141},
         "?"},
        {"editNew of no object",
         [](PIPropInfo& c) { return c.editNew(PropertyObject()); },
         {112258, 112141},
         "?"},
        {"loadCopy while no object is held",
         [&stock](PIPropInfo& c) { return c.loadCopy(stock); },
         {112258, 112149},
         "Stock flow"},
        // A nil source is refused by its own "?", object held or not.
        {"loadCopy of no object",
         [](PIPropInfo& c) { return c.loadCopy(PropertyObject()); },
         {112258, 112149},
         "?"},
        {"loadCopy of no object while one is held",
         [&stock](PIPropInfo& c) {
             // The object is put in directly, so the context holds one without a load and without
             // a call.
             c.object = stock;
             return c.loadCopy(PropertyObject());
         },
         {112258, 112149},
         "?"},
        {"loadCopy of nil item properties",
         [](PIPropInfo& c) { return c.loadCopy(ItemProperties()); },
         {112258, 112149},
         "?"},
        {"save while no object is held",
         [](PIPropInfo& c) { return c.save(); },
         {112258, 112162},
         "?"},
        {"save while not editing",
         [&stock](PIPropInfo& c) {
             // An object is held but no edit was begun, which changes the reason while the message
             // of the save stays.
             c.object = stock;
             return c.save();
         },
         {112259, 112162},
         "Stock flow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The messages of the case before must go, as they are counted and read by index below.
        handler.clear();
        PIPropInfo context;
        EXPECT_EQ(c.run(context), -1);
        EXPECT_EQ(numbers(), c.numbers);
        for (const Posted& p : posted())
            EXPECT_EQ(p.severity, ERROR);
        // Must hold before the second text is read. That message names the object concerned, or
        // "?" when there is none.
        ASSERT_EQ(handler.count(), 2);
        EXPECT_NE(textOf(1).find(c.text), std::string::npos) << textOf(1);
    }
    // All of these were refused before anything was sent.
    EXPECT_TRUE(server.calls.empty());
}

TEST_F(PropertyEditing, SaveEditNewAndQuitOnTheServer) {
    // Its text at hand for the messages of a refusal.
    const Graph held = loadedGraph(orders, "Orders");
    PIPropInfo context;
    editOrders(context);
    context.changeProperty("colour", "blue");
    context.changeProperty("size", "10");
    // Both pointers are used again after the saves, which keep the objects and reset their states.
    const PIProperty* size = context.findProperty("size");
    const PIProperty* colourProperty = context.findProperty("colour");
    // The property created last goes first, with state 1, and the modified one follows with 3. No
    // reference has changed, so the second count is 0.
    const Bytes sent =
        words({2}) + propertyRecord(*size, 1) + propertyRecord(*colourProperty, 3) + words({0});

    // Refused: every change stays, and the same save goes again.
    server.then(answerResult(0xFFFFFFFF, words({0})));
    EXPECT_EQ(context.save(), -1);
    // A refusal by the server gives the message of the save alone, with no reason before it.
    EXPECT_EQ(numbers(), std::vector<int>{112162});
    handler.clear();
    server.then(answerResult(0, words({1}) + xdrId(order) + xdrId(customerRef)));
    EXPECT_EQ(context.save(), 0);
    ASSERT_EQ(server.calls.size(), 2u);
    // The repeated save is the same to the byte, which shows that the refusal took nothing from
    // the lists.
    for (const Bytes& call : server.calls) {
        EXPECT_TRUE(endsWith(recordBody(call), callTail(3, "PropertyObject", sent)));
        EXPECT_TRUE(sentTo(call, orders));
    }
    // A save does not end the edit.
    EXPECT_EQ(context.editing, 1);
    EXPECT_EQ(size->state, 0);
    EXPECT_TRUE(context.changedProperties.isEmpty());
    // The deltas are not taken: the reference keeps no item.
    EXPECT_TRUE(context.findProperty("note")->itemRefs[1]->item.isNil());

    // quit of an edit that is not attached ends it on the server.
    server.then(answerResult(0));
    context.quit();
    ASSERT_EQ(server.calls.size(), 3u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[2]), quitCall));
    EXPECT_TRUE(context.properties.isEmpty());
    EXPECT_TRUE(context.object.isNil());
    EXPECT_EQ(context.editing, 0);

    // A new object: the edit alone, nothing loaded.
    server.then(answerResult(0));
    EXPECT_EQ(context.editNew(PropertyObject(other)), 0);
    ASSERT_EQ(server.calls.size(), 4u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[3]), editCall));
    EXPECT_TRUE(sentTo(server.calls[3], other));
    EXPECT_EQ(context.editing, 1);
    EXPECT_TRUE(context.properties.isEmpty());
    // Taking another object ends the held edit first.
    server.then(answerResult(0));
    server.then(answerResult(0xFFFFFFFF));
    EXPECT_EQ(context.editNew(PropertyObject(orders)), -1);
    ASSERT_EQ(server.calls.size(), 6u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[4]), quitCall));
    EXPECT_TRUE(sentTo(server.calls[4], other));
    // The old edit was ended and the new one refused, so none is left.
    EXPECT_EQ(context.editing, 0);
    // Refused without a word: the edit's own message says so.
    EXPECT_EQ(numbers(), std::vector<int>{112141});
    handler.clear();

    // A refused edit leaves the object loaded for reading.
    answerOrdersLoad();
    server.then(answerResult(0xFFFFFFFF));
    EXPECT_EQ(context.edit(PropertyObject(orders)), -1);
    EXPECT_EQ(context.editing, 0);
    // The load before the refused edit went through, and its properties stay.
    EXPECT_EQ(context.properties.count(), 2);
    EXPECT_EQ(numbers(), std::vector<int>{112141});
}

// Item properties are not loaded themselves: the context first asks for their work item, then
// loads and holds that one.
TEST_F(PropertyEditing, TheItemPropertiesFormsUseTheirWorkItem) {
    const OBID properties = makeId("ItemProperties", 61), work = makeId("WorkItem", 62);
    PIPropInfo context;
    // The work item's identifier with an empty image, then the reply of its property load, with
    // one property and no reference.
    server.then(answerOk(resultBytes(xdrId(work) + xdrOpaque({}))));
    server.then(answerOk(loadReply({{colour, propertyValueImage("colour", "red", work)}}, {})));
    ASSERT_EQ(context.load(ItemProperties(properties)), 0);
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(1, "ItemProperties", {})));
    EXPECT_TRUE(sentTo(server.calls[0], properties));
    EXPECT_TRUE(sentTo(server.calls[1], work));
    EXPECT_EQ(identifierOf(context.object), work);
    EXPECT_EQ(context.properties.count(), 1);

    // No work item: the refusal of a load of nothing.
    server.then(answerOk(resultBytes(nilId)));
    EXPECT_EQ(context.load(ItemProperties(properties)), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{112258, 112149}));
    // The property loaded before is gone although the new load was refused.
    EXPECT_TRUE(context.properties.isEmpty());
}

// A diagram content with an attached context, editing Orders.
class AttachedContext : public PropertyEditing {
protected:
    // The answers for the properties come before the one for the content, in the order in which
    // the content's load asks. All words of the last answer are zero, so the content is accepted
    // and empty.
    void loadBoth(int expected = 0) {
        answerOrdersLoad();
        server.then(answerOk(resultBytes(words({0, 0, 0, 0, 0, 0, 0, 0}))));
        ASSERT_EQ(graph.load(loadedGraph(orders, "Orders")), expected);
    }
    // A test may leave the content editing, so a result is queued for the call with which unload
    // ends the edit. The unload comes before the base fixture is torn down, while the server still
    // answers.
    void TearDown() override {
        server.then(answerResult(0));
        graph.unload();
        PropertyEditing::TearDown();
    }

    FIGraph graph;
    // Declared after the content and so destroyed before it.
    PIPropInfo context;
};

// Takes an attached pair through load, edit, save and unload. The content decides the order and
// makes the one edit and the one quit for both.
TEST_F(AttachedContext, TheContentDrivesTheLoadEditSaveAndUnload) {
    // Attaching sets the pointers on both sides.
    graph.attachPropInfo(&context);
    EXPECT_EQ(context.fileInfo, &graph);
    EXPECT_EQ(graph.propInfo, &context);

    // The diagram's own properties come first.
    loadBoth();
    // The property load, its two qualifying items, and then the content.
    ASSERT_EQ(server.calls.size(), 4u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), loadCall));
    EXPECT_TRUE(sentTo(server.calls[0], orders));
    EXPECT_TRUE(endsWith(recordBody(server.calls[3]), graphLoadCall));
    EXPECT_EQ(context.properties.count(), 2);
    EXPECT_EQ(identifierOf(context.object), orders);

    // One remote edit, the content's; the context follows.
    server.calls.clear();
    answerOrdersLoad();
    server.then(answerOk(resultBytes(words({0, 0, 0, 0, 0, 0, 0, 0}))));
    server.then(answerResult(0));
    ASSERT_EQ(graph.edit(Graph(orders)), 0);
    // The four calls of a load and one edit; a second edit, for the context, would make six.
    ASSERT_EQ(server.calls.size(), 5u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[4]), editCall));
    EXPECT_EQ(context.editing, 1);

    // The properties are saved first; their refusal sends nothing of the
    // content.
    server.calls.clear();
    context.changeProperty("colour", "blue");
    server.then(answerResult(0xFFFFFFFF, words({0})));
    EXPECT_EQ(graph.save(), -1);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(
        recordBody(server.calls[0]),
        callTail(3, "PropertyObject",
                 words({1}) + propertyRecord(*context.findProperty("colour"), 3) + words({0}))));
    EXPECT_EQ(numbers(), std::vector<int>{112162});
    handler.clear();
    // One result for the repeated save of the properties, the next for the content.
    server.then(answerResult(0, words({0})));
    server.then(answerResult(0, words({0})));
    EXPECT_EQ(graph.save(), 0);
    // The refused save, its repetition and the save of the content, which goes out once the
    // properties are accepted.
    ASSERT_EQ(server.calls.size(), 3u);
    // Nothing of the content was changed, so its arguments are 28 zero bytes.
    EXPECT_TRUE(endsWith(recordBody(server.calls[2]), callTail(5, "Graph", Bytes(28, 0))));

    // Directly, the context refuses any other object, silently.
    server.calls.clear();
    // While attached, the context follows the content's object. It refuses another one with -1 and
    // keeps what it holds; that no message comes is checked at the end.
    EXPECT_EQ(context.load(PropertyObject(other)), -1);
    EXPECT_EQ(context.edit(PropertyObject(other)), -1);
    EXPECT_EQ(context.editNew(PropertyObject(other)), -1);
    EXPECT_TRUE(server.calls.empty());
    EXPECT_EQ(context.properties.count(), 2);

    // Unloading ends the content's edit; the context sends no quit of its own.
    server.then(answerResult(0));
    graph.unload();
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), quitCall));
    EXPECT_TRUE(context.properties.isEmpty());
    EXPECT_EQ(context.editing, 0);
    // Unloading empties the context but leaves it attached for the next load.
    EXPECT_EQ(context.fileInfo, &graph);
    EXPECT_TRUE(posted().empty());
}

// A refusal of the properties must stop the content before its own call, in a load and in the edit
// of a new diagram alike.
TEST_F(AttachedContext, RefusedPropertiesRefuseTheContent) {
    // Kept so that the messages can name the diagram, though the load gets an identifier alone.
    const Graph held = loadedGraph(orders, "Orders");
    graph.attachPropInfo(&context);
    server.then(answerOk(loadReply({}, {}, 0xFFFFFFFF)));
    EXPECT_EQ(graph.load(Graph(orders)), -1);
    // Just the refused property load; the content was not asked for.
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(graph.components.isEmpty());
    // Refused without a word: the load's own message names the diagram.
    EXPECT_EQ(numbers(), std::vector<int>{112149});
    EXPECT_NE(textOf(0).find("Orders"), std::string::npos) << textOf(0);
    handler.clear();

    server.then(answerOk(loadReply({}, {}, 0xFFFFFFFF)));
    EXPECT_EQ(graph.editNew(loadedGraph(orders, "Orders")), -1);
    // The failed load of the properties is told first, then the edit that failed because of it.
    EXPECT_EQ(numbers(), (std::vector<int>{112149, 112141}));
    EXPECT_NE(textOf(1).find("Orders"), std::string::npos);
    EXPECT_EQ(graph.editing, 0);

    // Accepted, a new diagram loads its properties but no content.
    handler.clear();
    server.calls.clear();
    answerOrdersLoad();
    EXPECT_EQ(graph.editNew(Graph(orders)), 0);
    // The property load and its two qualifying items. Neither a content load nor an edit is sent,
    // yet both sides are editing afterwards.
    ASSERT_EQ(server.calls.size(), 3u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), loadCall));
    EXPECT_EQ(graph.editing, 1);
    EXPECT_EQ(context.editing, 1);
}

// Follows the two pointers, the content's to its context and back, through attaching, replacing,
// moving and destroying.
TEST_F(AttachedContext, AttachingMovesTheContextAndEitherSideMayGoFirst) {
    // Attaching a context that holds an object quits it first.
    answerOrdersLoad();
    ASSERT_EQ(context.load(PropertyObject(other)), 0);
    // The diagram is set directly, so the content has an object without a load.
    graph.graph = Graph(orders);
    graph.attachPropInfo(&context);
    EXPECT_TRUE(context.properties.isEmpty());
    // The context now holds the content's object in place of its own, without having loaded its
    // properties.
    EXPECT_EQ(identifierOf(context.object), orders);
    EXPECT_EQ(context.editing, 0);
    // Attaching the same context again keeps the pair as it is.
    graph.attachPropInfo(&context);
    EXPECT_EQ(context.fileInfo, &graph);

    // A second context detaches the first.
    PIPropInfo second;
    graph.attachPropInfo(&second);
    EXPECT_EQ(context.fileInfo, nullptr);
    // The detached context also lets go of the object it had from the content.
    EXPECT_TRUE(context.object.isNil());
    EXPECT_EQ(graph.propInfo, &second);

    // Attached to another content, it leaves the first one.
    {
        // Lives in this block alone: its destruction at the end must clear the pointer that the
        // second context has to it.
        FIGraph another;
        another.graph = Graph(other);
        another.attachPropInfo(&second);
        EXPECT_EQ(graph.propInfo, nullptr);
        EXPECT_EQ(identifierOf(second.object), other);
    }
    EXPECT_EQ(second.fileInfo, nullptr);

    // A diagram version that follows a rename takes the context along.
    graph.attachPropInfo(&context);
    const OBID renamed = inDiagram("Graph", 3);
    ORB_Sequence<FileChange> files;
    // The first access makes the sequence one element long; the next line fills the other field of
    // the same element.
    files.at(0, 1).oldVersion = orders;
    files.at(0, 1).newVersion = renamed;
    // No item changes are passed, just the one pair of diagram versions, so the new object of the
    // context comes from that pair.
    graph.propagateItemChanges(Item(customer), "Client", ORB_Sequence<ItemChange>(), files);
    EXPECT_EQ(identifierOf(context.object), renamed);

    // The context destroyed first leaves no pointer behind.
    {
        // Made on the heap so that the context can be destroyed while the content lives on.
        auto* gone = new PIPropInfo;
        graph.attachPropInfo(gone);
        delete gone;
        EXPECT_EQ(graph.propInfo, nullptr);
    }
    // A null context is allowed and leaves the content with none; here none was attached either.
    graph.attachPropInfo(nullptr);
    EXPECT_EQ(graph.propInfo, nullptr);
}

} // namespace
