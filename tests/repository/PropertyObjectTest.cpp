// Repository objects, property objects and their values: the image of a
// property value as it arrives behind a reference, a lock call's bytes, the
// owner's number that needs no request, and the properties loaded in one call
// from the peer's fixture repository.
#include "tests/repository/FixtureRepositoryPeer.h"

#include <algorithm>
#include <functional>

#include "repository/Corporate.h"
#include "repository/FileVersion.h"
#include "repository/Item.h"
#include "repository/PropertyItemRef.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyValue.h"
#include "repository/RepositoryObject.h"

namespace {

using PropertyObjects = RepositoryTest;

// The characters of a text as raw bytes, without length or padding.
Bytes ascii(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The "RepositoryObject" record of an empty text and a nil corporate, with
// the given bytes behind its fields.
Bytes repositoryObjectRecord(const Bytes& trailing = {}) {
    // The leading 0x10 is the 16 characters of the class name, a multiple of four, so no padding
    // follows it. The zero word is the length of the empty text.
    const Bytes body = words({0x00000010}) + ascii("RepositoryObject") + words({0x00000000}) +
                       nilId + trailing;
    // The mark is the body length with the high bit set. Without trailing bytes the body is 4 + 16
    // + 4 + 24 = 48 bytes, which gives 0x80000030.
    return words({0x80000000u | static_cast<uint32_t>(body.size())}) + body;
}

// The "PropertyValue" record of the name "n", the value "v" and a nil owner.
const Bytes propertyValueRecord = words({0x8000003C, 0x0000000D}) + ascii("PropertyValue") +
                                  Bytes(3, 0) + words({0x00000001}) + ascii("n") + Bytes(3, 0) +
                                  words({0x00000001}) + ascii("v") + Bytes(3, 0) + nilId;

struct ValueImageCase {
    const char* name;
    Bytes image;
    int state;
    std::vector<int> posted;
};

TEST_F(PropertyObjects, APropertyValueImageBehindItsReference) {
    const Bytes exact = repositoryObjectRecord() + propertyValueRecord;
    // 52 bytes for the first record, its mark included, and 64 for the second. The check guards
    // the hand-made bytes before the cases build on them.
    ASSERT_EQ(exact.size(), 116u);
    // Records are found by name and in order. Bytes left over in a record and records of another
    // name are passed over, as the marks give their lengths. In the swapped image the search for
    // the first record runs past the second, which is then no longer found.
    const ValueImageCase cases[] = {
        {"the records as they are", exact, ORB_proxy::loaded, {}},
        {"a trailing int in the first record", repositoryObjectRecord(words({9})) + propertyValueRecord,
         ORB_proxy::loaded, {}},
        {"an unknown record between the two",
         repositoryObjectRecord() + words({0x80000008, 0x00000003}) + ascii("Zzz") + Bytes(1, 0) +
             propertyValueRecord,
         ORB_proxy::loaded, {}},
        {"the records swapped", propertyValueRecord + repositoryObjectRecord(), ORB_proxy::notLoaded,
         {120026}},
    };
    int counter = 1;
    for (const ValueImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        ScriptedServer server;
        serve(server);
        // Each pass uses fresh ids, 101 and 1 in the first, 102 and 2 in the next, so no proxy of
        // an earlier case comes into play.
        const OBID valueId = makeId("PropertyValue", 100 + counter);
        // The reply is the id of the value followed by its image as counted bytes.
        server.then(answerOk(resultBytes(xdrId(valueId) + xdrOpaque(c.image))));
        PropertyObject owner(makeId("PropertyObject", counter++));
        PropertyValue kept(valueId);
        // Stale values in every field show afterwards which of them the image has overwritten. The
        // handle keeps the proxy alive, so the reply must land in this very object.
        PropertyValue_proxy* p = kept.proxy();
        p->text = "old";
        p->corporate = Corporate(makeId("Corporate", 50));
        p->name = "old";
        p->value = "old";
        p->object = owner;

        PropertyValue got = owner->findProperty("n");
        EXPECT_EQ(got.proxy(), p);
        EXPECT_EQ(p->state(), c.state);
        EXPECT_EQ(numbers(), c.posted);
        // Checked for every case: the first record is taken over even when the second one is not
        // found afterwards.
        EXPECT_STREQ(p->text.chars(), "");
        EXPECT_TRUE(p->corporate.isNil());
        if (c.state == ORB_proxy::loaded) {
            EXPECT_STREQ(p->name.chars(), "n");
            EXPECT_STREQ(p->value.chars(), "v");
            // The nil owner in the image replaces the owner set above; the object on which the
            // property was asked for is not filled in for it.
            EXPECT_TRUE(p->object.isNil());
        } else {
            EXPECT_NE(textOf(0).find("PropertyValue"), std::string::npos);
            // The fields of the missing record keep their former values, so after a failure the
            // proxy holds new and old fields side by side. Its state notLoaded is what marks them
            // as incomplete.
            EXPECT_STREQ(p->name.chars(), "old");
            EXPECT_EQ(p->object.proxy(), owner.proxy());
        }
    }
}

TEST_F(PropertyObjects, ALockThroughTheRootHandleOfAFileVersion) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    server.then(answerOk(resultBytes(words({7}))));
    const OBID version = makeId("FileVersion", 1);
    RepositoryObject h(version);
    // The class name in the id decides the proxy's class, even when the handle is of the root
    // type.
    ASSERT_EQ(h.proxy()->typeInfo(), typeid(FileVersion_proxy));
    EXPECT_EQ(h->lockForWrite("ab"), 7);
    ASSERT_EQ(server.calls.size(), 1u);
    // The target is the file version, but the interface sent is RepositoryObject. The argument
    // comes last as a record of 8 bytes: the length 2, then "ab" (0x6162) filled up with two zero
    // bytes.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                         xdrId(version) + words({0x00000001, 0x00000010}) + ascii("RepositoryObject") +
                             words({0x0000000C, 0x80000008, 0x00000002, 0x61620000})));
    EXPECT_TRUE(posted().empty());

    imp->refuseConnections = true;
    EXPECT_EQ(h->lockForWrite("ab"), -1);
    const std::vector<int> got = numbers();
    // The numbers are searched for instead of comparing the whole list, so other messages may come
    // with them. The position found also serves as the index of the text.
    EXPECT_NE(std::find(got.begin(), got.end(), 120020), got.end());
    const auto named = std::find(got.begin(), got.end(), 120048);
    ASSERT_NE(named, got.end());
    const std::string text = textOf(static_cast<int>(named - got.begin()));
    EXPECT_NE(text.find("RepositoryObject"), std::string::npos);
    EXPECT_NE(text.find("lockForWrite(String const & reason)"), std::string::npos);
    // Still the one call from before: the refused connection let nothing through to the server.
    EXPECT_EQ(server.calls.size(), 1u);
}

TEST_F(PropertyObjects, TheOwnersNumberNeedsNeitherImageNorRequest) {
    struct Case {
        const char* name;
        const char* className;
        std::function<void(ORB_proxy*)> prepare;
    };
    const Case cases[] = {
        {"a property object not loaded", "PropertyObject", [](ORB_proxy*) {}},
        {"a user marked destroyed", "User", [](ORB_proxy* p) { p->markDestroyed(); }},
        {"a file version marked destroyed", "FileVersion", [](ORB_proxy* p) { p->markDestroyed(); }},
    };
    ScriptedServer server;
    serve(server);
    uint32_t counter = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OBID id = makeId(c.className, counter++);
        // The owner's number travels in the id itself, so it has to be set before the handle is
        // made from that id.
        id.user2 = 4711;
        PropertyObject h(id);
        ASSERT_FALSE(h.isNil());
        c.prepare(h.proxy());
        // Noted after the preparation and compared after the call, so that neither a load nor a
        // revival of a destroyed object goes unseen.
        const int state = h.proxy()->state();
        EXPECT_EQ(h->ownerId(), 4711);
        EXPECT_EQ(h.proxy()->state(), state);
    }
    EXPECT_TRUE(server.calls.empty());
    EXPECT_TRUE(posted().empty());
}

// --- The fixture repository ---------------------------------------------------

const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";

using PropertyObjectsAtThePeer = FixtureRepositoryPeer;

TEST_F(PropertyObjectsAtThePeer, OneCallBringsEveryPropertyAndReferenceWithItsImage) {
    start();
    PropertyObject diagram(fixtureRepository::id(orders));
    ASSERT_FALSE(diagram.isNil());
    ORB_Sequence<PropertyValue> properties(0);
    ORB_Sequence<PropertyItemRef> itemRefs(0);
    EXPECT_EQ(diagram->loadProperties(properties, itemRefs), 1);
    EXPECT_TRUE(posted().empty());
    const auto calls = repositoryCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text("interface"), "PropertyObject");
    EXPECT_EQ(calls[0].number("op"), 2);
    // The call carries no arguments: both sequences are filled from the reply alone.
    EXPECT_EQ(calls[0].text("args_hex"), "");

    ASSERT_EQ(properties.count, 3);
    ASSERT_EQ(itemRefs.count, 3);
    struct Expected {
        const char* name;
        const char* value;
    };
    // Only the first two of the three properties are compared in full; the third is covered by the
    // count.
    const Expected values[] = {{"author", "ann"}, {"status", "draft"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(values[i].name);
        PropertyValue_proxy* p = properties.at(i, 0).proxy();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->state(), ORB_proxy::loaded);
        p->guardAccess();
        EXPECT_STREQ(p->text.chars(), values[i].name);
        EXPECT_STREQ(p->name.chars(), values[i].name);
        EXPECT_STREQ(p->value.chars(), values[i].value);
        // Proxies are compared, not ids: the owner named in the image must resolve to the object
        // the test already holds.
        EXPECT_EQ(p->object.proxy(), diagram.proxy());
    }
    PropertyItemRef_proxy* r = itemRefs.at(0, 0).proxy();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->state(), ORB_proxy::loaded);
    r->guardAccess();
    EXPECT_STREQ(r->text.chars(), "Order");
    EXPECT_EQ(r->nameBegin, 2);
    EXPECT_EQ(r->nameLength, 5);
    EXPECT_STREQ(r->spacedName.chars(), "Order");
    EXPECT_EQ(r->initialScope, Item::scopeSystem);
    EXPECT_STREQ(r->initialType.chars(), "class");
    EXPECT_EQ(r->object.proxy(), diagram.proxy());
    // The reference points at the same proxy that stands first in the other sequence, the "author"
    // property, and not at a second copy of it.
    EXPECT_EQ(r->property.proxy(), properties.at(0, 0).proxy());
    EXPECT_TRUE(r->item.isNil());

    // Counted again after the guarded readings: had any image been missing from the reply,
    // guardAccess would have sent a request.
    EXPECT_EQ(repositoryCalls().size(), 1u);
    EXPECT_TRUE(posted().empty());
}

TEST_F(PropertyObjectsAtThePeer, AnObjectWithoutProperties) {
    start();
    PropertyObject version(fixtureRepository::id("images/Version"));
    ASSERT_FALSE(version.isNil());
    PropertyValue before(makeId("PropertyValue", 1));
    ORB_Sequence<PropertyValue> properties(0);
    // Both sequences go in with one element each, so an empty answer has to clear them and not
    // merely leave them alone.
    properties.at(0, 1) = before;
    ORB_Sequence<PropertyItemRef> itemRefs(0);
    itemRefs.at(0, 1) = PropertyItemRef(makeId("PropertyItemRef", 2));
    // The result is 1 here as well as for three properties, so it is no count of what was loaded.
    EXPECT_EQ(version->loadProperties(properties, itemRefs), 1);
    EXPECT_EQ(properties.count, 0);
    EXPECT_EQ(properties.first, nullptr);
    EXPECT_EQ(itemRefs.count, 0);
    EXPECT_EQ(itemRefs.first, nullptr);
    EXPECT_TRUE(posted().empty());
}

TEST_F(PropertyObjectsAtThePeer, AReplyBrokenInsideTheReferences) {
    // The fault applies to the object at this path and cuts its results short after the
    // properties.
    start(fixtureRepository::faults({fixtureRepository::fault(orders, "cut_results")}));
    PropertyObject diagram(fixtureRepository::id(orders));
    const PropertyItemRef passed(makeId("PropertyItemRef", 2));
    ORB_Sequence<PropertyValue> properties(0);
    ORB_Sequence<PropertyItemRef> itemRefs(0);
    itemRefs.at(0, 1) = passed;
    // The result is 1 even for the broken reply, so a caller can learn of the break only from the
    // messages posted.
    EXPECT_EQ(diagram->loadProperties(properties, itemRefs), 1);
    ASSERT_EQ(properties.count, 3);
    EXPECT_STREQ(properties.at(1, 0)->name.chars(), "status");
    // The properties were read before the break and stay. The references are not replaced by a
    // part of the list: the sequence still holds the element passed in.
    ASSERT_EQ(itemRefs.count, 1);
    EXPECT_EQ(itemRefs.at(0, 0).proxy(), passed.proxy());
    EXPECT_FALSE(posted().empty());
}

} // namespace
