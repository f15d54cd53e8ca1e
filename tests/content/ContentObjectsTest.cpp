// Content objects and their container: the object, property and component
// records, the change states and their lists, properties and their deletion
// records, the copying load, leaving edit mode and unloading.
#include <string>
#include <utility>
#include <vector>

#include "content/FIPart.h"
#include "tests/content/RecordBytes.h"
#include "tests/content/TestFileInfo.h"
#include "tests/repository/DiagramImages.h"

namespace {

using namespace diagramImages;
using Content = RepositoryTest;

// The diagram every content here holds: its user words name the
// implementation that new objects share with it.
OBID diagramId(uint32_t implementation = 0x00050001) {
    // The expected record in the first test shows that a user word left unset is written as 0. The
    // 7 here is what lets later tests tell a second user word taken over from the diagram from one
    // left at its default.
    OBID id = makeId("Graph", 1, implementation);
    id.user2 = 7;
    return id;
}

const OBID nodeId = makeId("Node", 11);
const OBID otherNodeId = makeId("Node", 12);
const OBID propertyId = makeId("PropertyValue", 21);

// A content with one loaded component carrying one loaded property. The
// handles stay, so that their images are not asked for again.
struct Loaded {
    // The handles are declared before the content, so they are initialised first and destroyed
    // after it. The struct deletes neither component nor property: both pointers dangle once a
    // test deletes the object or unloads the content.
    explicit Loaded(int copy = 0)
        : componentHandle(loadedComponent(nodeId, "class")),
          propertyHandle(loadedProperty(propertyId, "is_abstract", "1", nodeId)), info(Diagram(diagramId())) {
        // The component has to be in the content before the property is made, because the property
        // looks for its part there by the identifier in its image. In the other order it would end
        // up among the unattached objects. With copy 0 both keep their repository identifiers;
        // with copy 1 they get new ones.
        component = new FIComponent(&info, componentHandle, copy);
        property = info.makeProperty(propertyHandle, copy);
    }
    Component componentHandle;
    PropertyValue propertyHandle;
    TestFileInfo info;
    FIComponent* component;
    FIProperty* property;
};

// Spells the property record out word by word, so that a change of field order, padding or length
// shows up even if writer and reader change together.
TEST_F(Content, RecordsInTheirFieldOrder) {
    FIProperty p;
    p.id.counter = 4;
    p.id.hostId = 0x0A000001;
    p.id.time = 0x3B9ACA00;
    p.id.className = "PropertyValue";
    p.id.user1 = 0x00010001;
    p.state = 1;
    // The part's identifier starts as a copy, so host, time and first user word are equal in both.
    // The counter and the class name are what tells the two apart in the bytes.
    p.partId = p.id;
    p.partId.counter = 2;
    p.partId.className = "Node";
    p.name = "is_abstract";
    p.value = "1";
    // A string is a length word and then its characters, filled with zero bytes up to a whole
    // word: the 13 characters of the class name take 4 + 16 bytes, which makes this identifier 40
    // bytes long.
    const Bytes id = words({0x00000004, 0x0A000001, 0x3B9ACA00, 0x0000000D, 0x50726F70, 0x65727479,
                            0x56616C75, 0x65000000, 0x00010001, 0x00000000});
    const Bytes partId =
        words({0x00000002, 0x0A000001, 0x3B9ACA00, 0x00000004, 0x4E6F6465, 0x00010001, 0x00000000});
    const Bytes expected = id + nilId + words({1}) + partId +
                           words({0x0000000B, 0x69735F61, 0x62737472, 0x61637400, 0x00000001, 0x31000000});
    // The sum is 40 for the identifier, 24 for the nil source, 4 for the state, 28 for the part's
    // identifier, 16 for the name and 8 for the value.
    ASSERT_EQ(expected.size(), 120u);
    EXPECT_EQ(written(p), expected);

    // Reading the literal bytes, not the writer's output, checks the reader on its own.
    FIProperty back;
    ASSERT_TRUE(readFrom(expected, back));
    EXPECT_EQ(back.id, p.id);
    EXPECT_TRUE(back.sourceId.isNil());
    EXPECT_EQ(back.state, 1);
    EXPECT_EQ(back.partId, p.partId);
    EXPECT_STREQ(back.name.chars(), "is_abstract");
    EXPECT_STREQ(back.value.chars(), "1");

    // A component: the object record, then its type; nothing of its
    // properties or labels.
    FIComponent c;
    c.id = nodeId;
    c.sourceId = otherNodeId;
    c.state = 3;
    c.type = "class";
    // Gives the component something that must not show in its record.
    c.newProperty("author", "ann");
    const Bytes component = xdrId(nodeId) + xdrId(otherNodeId) + words({3}) + xdrString("class");
    EXPECT_EQ(written(c), component);
    FIComponent readBack;
    ASSERT_TRUE(readFrom(component, readBack));
    EXPECT_EQ(readBack.sourceId, otherNodeId);
    EXPECT_EQ(readBack.state, 3);
    EXPECT_STREQ(readBack.type.chars(), "class");
}

TEST_F(Content, ChangeStatesEnterTheirListOnce) {
    struct Case {
        const char* name;
        int from;
        int to;
        int state;
        int entries;
    };
    // The columns are the state to start from, the state asked for, the state that results and the
    // number of list entries. Asking a created object for 3 leaves it at 1, since the repository
    // does not have it yet and cannot be told to modify it.
    const Case cases[] = {
        {"an unchanged object enters its list", 0, 3, 3, 1},
        {"a modified one stays modified", 3, 3, 3, 1},
        {"a created one stays created", 1, 3, 1, 1},
        {"a created one can be unchanged again, still listed", 1, 0, 0, 1},
        {"a modified one can become removed", 3, 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded content;
        // A created object can only come from newProperty; the loaded property stands at 0 and is
        // moved to 3 by hand. A new content for each case keeps entries of the previous one out of
        // the counts.
        FIProperty* p = c.from == 1 ? content.component->newProperty("size", "2") : content.property;
        if (c.from == 3)
            p->setState(3);
        ASSERT_EQ(p->state, c.from);
        p->setState(c.to);
        EXPECT_EQ(p->state, c.state);
        EXPECT_EQ(entriesOf(content.info.changedProperties, p), c.entries);
        // Equal to the count of p's own entries, so no other object has slipped into the list.
        EXPECT_EQ(content.info.changedProperties.count(), c.entries);
        // A save empties the list whatever state the object ended in, including the one set back
        // to 0 while still listed.
        content.info.afterSave();
        EXPECT_TRUE(content.info.changedProperties.isEmpty());
    }
}

TEST_F(Content, PropertiesOfAPart) {
    Loaded content;
    FIComponent* part = content.component;
    EXPECT_STREQ(part->getPropertyValue("colour").chars(), "");
    // An empty value for a property the part does not have creates nothing: the count stays at the
    // one loaded property and no change is recorded.
    part->setProperty("colour", "");
    EXPECT_EQ(part->properties.count(), 1);
    EXPECT_TRUE(content.info.changedProperties.isEmpty());

    // newProperty does not look for an existing name, so the part now has two notes. Lookups by
    // name answer the one added last, and setProperty below changes that one alone.
    FIProperty* first = part->newProperty("note", "a");
    FIProperty* second = part->newProperty("note", "b");
    EXPECT_EQ(part->findProperty("note"), second);
    EXPECT_STREQ(part->getPropertyValue("note").chars(), "b");
    EXPECT_EQ(first->id.className, "PropertyValue");
    EXPECT_EQ(first->id.user1, diagramId().user1);
    EXPECT_EQ(first->id.user2, diagramId().user2);
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->partId, nodeId);
    EXPECT_EQ(first->state, 1);

    part->setProperty("note", "c");
    EXPECT_STREQ(second->value.chars(), "c");
    // A new value does not turn a created property into a modified one, and it adds no entry: the
    // two in the list are the two creations.
    EXPECT_EQ(second->state, 1);
    EXPECT_EQ(content.info.changedProperties.count(), 2);
    part->setProperty("note", "");
    part->removeProperty("note");
    EXPECT_EQ(part->findProperty("note"), nullptr);
    // Both were created since the load: they leave no trace.
    EXPECT_TRUE(content.info.changedProperties.isEmpty());

    // A loaded property removed and set again is the same repository
    // object, sent as modified.
    const OBID loadedId = content.property->id;
    // The removal of a loaded property has to reach the repository, so one entry remains. Setting
    // the name again takes that entry's place: same identifier, state 3, and still one entry
    // instead of a removal next to a creation.
    part->removeProperty("is_abstract");
    ASSERT_EQ(content.info.changedProperties.count(), 1);
    part->setProperty("is_abstract", "0");
    FIProperty* back = part->findProperty("is_abstract");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->id, loadedId);
    EXPECT_EQ(back->state, 3);
    EXPECT_EQ(back->part, part);
    EXPECT_EQ(back->fileInfo, &content.info);
    EXPECT_STREQ(back->value.chars(), "0");
    EXPECT_EQ(entriesOf(content.info.changedProperties, back), 1);
    EXPECT_EQ(content.info.changedProperties.count(), 1);
}

TEST_F(Content, DestroyingALoadedPropertyLeavesItsRecord) {
    Loaded content;
    // From here on content.property dangles. What the list holds is a separate record with the
    // identifiers, name and value needed to report the removal.
    delete content.property;
    EXPECT_TRUE(content.component->properties.isEmpty());
    ASSERT_EQ(content.info.changedProperties.count(), 1);
    const FIProperty* record = content.info.changedProperties[0];
    EXPECT_EQ(record->state, 2);
    EXPECT_EQ(record->id, propertyId);
    EXPECT_EQ(record->partId, nodeId);
    EXPECT_STREQ(record->name.chars(), "is_abstract");
    EXPECT_STREQ(record->value.chars(), "1");
    // The record belongs to no content and no part; it knows its part by identifier alone.
    EXPECT_EQ(record->fileInfo, nullptr);
    EXPECT_EQ(record->part, nullptr);

    // The component takes its properties with it, each leaving its record.
    content.component->newProperty("size", "2");
    content.component->setProperty("is_abstract", "1");
    // The list held two entries, the created size and the loaded property set again. The created
    // one vanishes without trace, and the loaded one turns back into a removal record, which
    // leaves one.
    delete content.component;
    EXPECT_TRUE(content.info.components.isEmpty());
    ASSERT_EQ(content.info.changedProperties.count(), 1);
    EXPECT_EQ(content.info.changedProperties[0]->state, 2);

    content.info.afterSave();
    EXPECT_TRUE(content.info.changedProperties.isEmpty());
}

// Without a diagram there are no user words to share, and new objects get the nil identifier.
// Without a content, changes to an object are refused.
TEST_F(Content, ObjectsWithoutADiagramOrFileInfo) {
    TestFileInfo info;
    auto* component = new FIComponent(&info, "Node", "class");
    EXPECT_TRUE(component->id.isNil());
    EXPECT_TRUE(component->newProperty("a", "b")->id.isNil());

    EXPECT_EQ(component->setType("class"), 1);
    EXPECT_EQ(component->setType("process"), 1);
    EXPECT_STREQ(component->type.chars(), "process");

    FIComponent loose;
    loose.type = "class";
    // Setting the type it already has succeeds even outside a content, since nothing changes. A
    // different type is refused with 0 and leaves type and state as they were.
    EXPECT_EQ(loose.setType("class"), 1);
    EXPECT_EQ(loose.setType("process"), 0);
    EXPECT_STREQ(loose.type.chars(), "class");
    EXPECT_EQ(loose.state, 0);
    // A property of a part outside every content takes no new value.
    FIProperty* p = loose.newProperty("a", "b");
    p->setValue("c");
    EXPECT_STREQ(p->value.chars(), "b");
}

// Asks through the base pointer, so the answers have to come from the object's real class. The
// results are compared with static_cast because a base part need not lie at the object's own
// address.
TEST_F(Content, AComponentAnswersForItsClassAndBases) {
    FIComponent c;
    RTTI* object = &c;
    EXPECT_EQ(object->typeInfo(), typeid(FIComponent));
    EXPECT_EQ(rttiCast<FIComponent>(object), &c);
    EXPECT_EQ(rttiCast<FIPart>(object), static_cast<FIPart*>(&c));
    EXPECT_EQ(c.isA(typeid(FIObject)), static_cast<FIObject*>(&c));
    EXPECT_EQ(rttiCast<FIProperty>(object), nullptr);
}

TEST_F(Content, PartsOfOneTypeNameShareOneCopyOfItAndNoOtherName) {
    // Names of one length and the same end characters, and names of other
    // lengths among them, asked in turn and again.
    const char* asked[] = {"attribute", "axxxxxxxe", "attribute", "method", "axxxxxxxe", "attrib_te", "method",
                           "m",         "mm",        "m",         "attribute", "attrib_te", "mm"};
    // Holds each name asked so far with the address of its text body. The String of a round is
    // gone when the next begins, so a repeated name must find the same body without that String's
    // help.
    std::vector<std::pair<std::string, const StringBuffer*>> kept;
    for (const char* name : asked) {
        SCOPED_TRACE(name);
        const String shared = sharedTypeName(String(name));
        EXPECT_STREQ(shared.chars(), name);
        for (const auto& [text, body] : kept)
            EXPECT_EQ(body == shared.buffer(), text == name) << text;
        kept.emplace_back(name, shared.buffer());
    }
}

TEST(TypeNames, ATypeNameReadsANameAsTheStringComparisonDoes) {
    // '#' stands for a NUL inside the text: the comparison stops at the
    // first one.
    struct Case {
        const char* text;
        bool isName;
        bool isConstraintEnd;
    };
    const Case cases[] = {
        {"name", true, false},
        {"nam", false, false},
        {"names", false, false},
        {"Name", false, false},
        {"namf", false, false},
        {"", false, false},
        {"name#", true, false},
        {"name#x", true, false},
        {"na#e", false, false},
        {"nam#", false, false},
        {"#name", false, false},
        {"constraint_end", false, true},
        {"constraint_en", false, false},
        {"constraint_end#start", false, true},
        {"constraint_start", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String text(c.text);
        for (unsigned i = 0; i < text.length(); ++i)
            if (c.text[i] == '#')
                text[i] = '\0';
        // The NULs count towards the length: "name#x" stays 6 long and still equals "name", while
        // "na#e" compares as "na" and does not.
        ASSERT_EQ(text.length(), std::string(c.text).size());
        EXPECT_EQ(isTypeName(text, "name"), c.isName);
        // The plain comparison is checked against the same expectation, so that isTypeName cannot
        // drift away from it.
        EXPECT_EQ(text == "name", c.isName);
        EXPECT_EQ(isTypeName(text, "constraint_end"), c.isConstraintEnd);
        EXPECT_EQ(text == "constraint_end", c.isConstraintEnd);
    }
}

// The copies count as created: new identifiers with the diagram's user words, state 1, and the
// repository object kept as the source.
TEST_F(Content, ACopyingLoadMakesNewObjectsThatNameTheirSources) {
    Loaded copy(1);
    const std::vector<std::pair<FIObject*, OBID>> objects = {{copy.component, nodeId},
                                                             {copy.property, propertyId}};
    for (const auto& [object, source] : objects) {
        SCOPED_TRACE(source.className.chars());
        EXPECT_EQ(object->sourceId, source);
        EXPECT_NE(object->id, source);
        EXPECT_EQ(object->id.className, source.className);
        EXPECT_EQ(object->id.user1, diagramId().user1);
        EXPECT_EQ(object->id.user2, diagramId().user2);
        EXPECT_EQ(object->state, 1);
    }
    EXPECT_EQ(entriesOf(copy.info.changedProperties, copy.property), 1);
    // The property found its part through the part's source.
    EXPECT_EQ(copy.property->part, copy.component);
    EXPECT_EQ(copy.property->partId, copy.component->id);

    // A copy is found by the identifier of its source as well as by its own; an unknown or a nil
    // identifier finds nothing.
    EXPECT_EQ(copy.info.findComponent(Component(nodeId)), copy.component);
    EXPECT_EQ(copy.info.findComponent(Component(copy.component->id)), copy.component);
    EXPECT_EQ(copy.info.findComponent(Component(otherNodeId)), nullptr);
    EXPECT_EQ(copy.info.findComponent(Component()), nullptr);
    EXPECT_EQ(copy.info.findProperty(PropertyValue(propertyId)), copy.property);
}

TEST_F(Content, FindingAPropertyLoadsItsImage) {
    ScriptedServer server;
    serve(server);
    Loaded content;
    const OBID unloadedId = makeId("PropertyValue", 22);
    server.then(answerOk(resultBytes(xdrOpaque(propertyValueImage("is_abstract", "1", nodeId)))));
    // The image is fetched with one call even though the answer is null: no property of this
    // content was made from that object.
    EXPECT_EQ(content.info.findProperty(PropertyValue(unloadedId)), nullptr);
    EXPECT_EQ(server.calls.size(), 1u);
    // A loaded image is not asked for again.
    EXPECT_EQ(content.info.findProperty(PropertyValue(propertyId)), content.property);
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(posted().empty());
}

TEST_F(Content, APropertyWithoutItsPartStaysUnattached) {
    for (int copy : {0, 1}) {
        SCOPED_TRACE(copy);
        Loaded content;
        FIProperty* stray =
            content.info.makeProperty(loadedProperty(makeId("PropertyValue", 23), "x", "y", otherNodeId), copy);
        EXPECT_EQ(stray->part, nullptr);
        // With no part to be found, the identifier stays the one from the image, also in the
        // copying load, where an attached property takes over its part's new identifier.
        EXPECT_EQ(stray->partId, otherNodeId);
        EXPECT_EQ(entriesOf(content.info.unattached, static_cast<FIObject*>(stray)), 1);
        // The loop value doubles as the expected count: a copy is a created object and is listed,
        // a plainly loaded one is not.
        EXPECT_EQ(entriesOf(content.info.changedProperties, stray), copy);
        stray->setValue("z");
        EXPECT_STREQ(stray->value.chars(), "y");
        // The sanitizer's leak check shows that unload destroys it.
        content.info.unload();
        EXPECT_TRUE(content.info.unattached.isEmpty());
        EXPECT_TRUE(content.info.changedProperties.isEmpty());
    }
}

TEST_F(Content, UnloadingWithChangesLeavesNoRecords) {
    Loaded content;
    content.component->newProperty("size", "2");
    auto* second = new FIComponent(&content.info, loadedComponent(otherNodeId, "process"), 0);
    FIProperty* loaded =
        content.info.makeProperty(loadedProperty(makeId("PropertyValue", 24), "author", "ann", otherNodeId), 0);
    loaded->setValue("bob");
    content.property->setState(3);
    // Takes the author property with it, so loaded dangles as well. The three entries are then the
    // created size, the modified is_abstract and the removal record of author.
    delete second;
    ASSERT_EQ(content.info.changedProperties.count(), 3);
    content.info.editing = 1;

    // Destroying a loaded property normally leaves a removal record. During an unload it must not,
    // or the list would fill again while the content is being emptied.
    content.info.unload();
    EXPECT_EQ(content.info.editing, 0);
    EXPECT_EQ(content.info.unloading, 0);
    EXPECT_TRUE(content.info.components.isEmpty());
    EXPECT_TRUE(content.info.changedProperties.isEmpty());
    EXPECT_TRUE(content.info.changedLabels.isEmpty());
    EXPECT_TRUE(content.info.changedItemRefs.isEmpty());
}

// Builds one change of each kind, a creation, a modification and a removal. Dropping them empties
// the list but does not set the states of the surviving objects back to 0.
TEST_F(Content, DroppingChangesKeepsTheStatesOfLiveObjects) {
    Loaded content;
    FIProperty* created = content.component->newProperty("size", "2");
    content.property->setValue("0");
    auto* loaded = content.info.makeProperty(loadedProperty(makeId("PropertyValue", 25), "a", "b", nodeId), 0);
    delete loaded;
    ASSERT_EQ(content.info.changedProperties.count(), 3);
    content.info.dropChanges();
    EXPECT_TRUE(content.info.changedProperties.isEmpty());
    EXPECT_EQ(created->state, 1);
    EXPECT_EQ(content.property->state, 3);
}

TEST_F(Content, QuitLeavesEditModeOnlyWhenTheServerAgrees) {
    {
        ScriptedServer server;
        serve(server);
        TestFileInfo info{Diagram(diagramId())};
        // Outside edit mode there is nothing to leave: the result is 0 and the server is not
        // asked.
        EXPECT_EQ(info.quit(), 0);
        EXPECT_TRUE(server.calls.empty());
    }
    struct Case {
        const char* name;
        ScriptedServer::Answer answer;
        int result;
        int editing;
    };
    const Case cases[] = {
        {"agreed", answerOk(resultBytes(words({0}))), 0, 0},
        {"refused", answerOk(resultBytes(words({1}))), -1, 1},
        {"no answer", [](const Bytes&) { return Bytes(); }, -1, 1},
    };
    // Each case has an implementation of its own, shared by its server and its diagram. The
    // increment must come after serve has used the value: the first case uses 0x00050002 in both
    // places, the second 0x00050003.
    uint32_t implementation = 0x00050002;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        serve(server, implementation);
        server.then(c.answer);
        TestFileInfo info(Diagram(diagramId(implementation++)));
        info.editing = 1;
        EXPECT_EQ(info.quit(), c.result);
        // After a refusal or a lost connection the content stays in edit mode, so quit can be
        // called again.
        EXPECT_EQ(info.editing, c.editing);
        // A lost connection is tried again: every try is the same call.
        ASSERT_FALSE(server.calls.empty());
        for (const Bytes& call : server.calls)
            EXPECT_TRUE(endsWith(recordBody(call), callTail(5, "RepositoryObject", {})));
    }
    // Without a diagram there is nothing to call.
    TestFileInfo none;
    none.editing = 1;
    EXPECT_EQ(none.quit(), -1);
    EXPECT_EQ(none.editing, 1);
}

} // namespace
