// State images of the generated proxies: what an image request reads, how a
// damaged image leaves the fields and the state, and what the accessor guard
// does in each state. The images are served by a server in the test.
#include "tests/repository/CaseTables.h"
#include "tests/repository/ProbeImages.h"

#include <functional>

#include "repository/Item.h"
#include "tests/fixtures/DerivedProbe.h"

namespace {

using Images = CaseTables;

// Sets every field of a proxy to a value no image below carries, so that a
// field left alone by a failed read shows.
void markOld(DerivedProbe_proxy* p) {
    // The images below carry other values for these five fields: 7, light, "probe", 86400 seconds
    // and 5.
    p->count = 1;
    p->shade = Probe::dark;
    p->label = "old";
    p->stamp = Date(5);
    p->extra = 99;
}

// An image to serve and what one guarded access makes of it: the state it ends in, the numbers
// posted in order, and a look at the fields.
struct DamageCase {
    const char* name;
    Bytes image;
    int state;
    std::vector<int> posted;
    std::function<void(DerivedProbe_proxy*)> check;
};

TEST_F(Images, DamagedAndUnusualImages) {
    const ProbeFields f;
    // This is the complete Probe section alone. A DerivedProbe reads that section and then its
    // own, so without a derivedSection behind it the image is one section short.
    const Bytes whole = probeSection(f);
    // The cuts at 30 and 38 count bytes of the record's content. The tag "Probe" takes 12 (a
    // length word and 5 characters padded to 8); count, mask, size and weight take 4 each, up to
    // 28; shade lies from 28 to 32, the label's length from 32 to 36 and its characters behind
    // that. So 30 falls inside shade and 38 inside the characters of label.
    const DamageCase cases[] = {
        {"trailing fields and an unknown section are passed over",
         probeSection(f, words({1, 2, 3})) + record(xdrString("Unknown") + words({9})) +
             derivedSection(5, xdrString("more")),
         ORB_proxy::loaded, {},
         [](DerivedProbe_proxy* p) {
             EXPECT_EQ(p->count, 7);
             EXPECT_EQ(p->mask, 0xF0F0F0F0u);
             EXPECT_EQ(p->size, 100000);
             EXPECT_EQ(p->weight, 1.5f);
             EXPECT_EQ(p->shade, Probe::light);
             EXPECT_STREQ(p->label.chars(), "probe");
             EXPECT_EQ(p->stamp.seconds(), 86400);
             EXPECT_STREQ(p->version.text().chars(), "1.2");
             EXPECT_STREQ(p->where.chars(), "/models");
             EXPECT_STREQ(p->file.fullName(), "/models/orders.cad");
             EXPECT_EQ(p->extra, 5);
         }},
        {"a missing section keeps the sections before it", whole, ORB_proxy::notLoaded, {120026},
         [](DerivedProbe_proxy* p) {
             EXPECT_EQ(p->count, 7);
             EXPECT_EQ(p->extra, 99);
         }},
        {"a section found before its place is not found again", derivedSection(5) + whole,
         ORB_proxy::notLoaded, {120026},
         [](DerivedProbe_proxy* p) {
             EXPECT_EQ(p->count, 7);
             EXPECT_EQ(p->extra, 99);
         }},
        {"an enumeration cut short keeps its value", cutRecord(whole, 30) + derivedSection(5),
         ORB_proxy::notLoaded, {120010},
         [](DerivedProbe_proxy* p) {
             EXPECT_EQ(p->weight, 1.5f);
             EXPECT_EQ(p->shade, Probe::dark);
             EXPECT_STREQ(p->label.chars(), "old");
             EXPECT_EQ(p->extra, 99);
         }},
        {"a string cut short keeps its value, and so do the fields after it",
         cutRecord(whole, 38) + derivedSection(5), ORB_proxy::notLoaded, {120010},
         [](DerivedProbe_proxy* p) {
             EXPECT_EQ(p->shade, Probe::light);
             EXPECT_STREQ(p->label.chars(), "old");
             EXPECT_EQ(p->stamp.seconds(), 5);
             EXPECT_EQ(p->extra, 99);
         }},
        {"an empty image fails at the first section", {}, ORB_proxy::notLoaded, {120026},
         [](DerivedProbe_proxy* p) { EXPECT_EQ(p->count, 1); }},
    };
    int counter = 1;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        ScriptedServer server;
        serve(server, 0x00050001 + counter);
        server.then(answerOk(resultBytes(xdrOpaque(c.image))));
        DerivedProbe h(makeId("DerivedProbe", counter, 0x00050001 + counter));
        ++counter;
        markOld(h.proxy());
        // The proxy is new and not loaded, so the guard requests the image here. The marks have to
        // be set before this, or they would overwrite what was read.
        h->guardAccess();
        EXPECT_EQ(h.proxy()->state(), c.state);
        EXPECT_EQ(numbers(), c.posted);
        c.check(h.proxy());
        // A failed load is not tried again within the same access: the damaged cases make one
        // request too.
        EXPECT_EQ(server.calls.size(), 1u);
    }
}

// A note on the reply of a whole image is no failure of the load.
TEST_F(Images, ANoteOnTheReplyLeavesTheImageLoaded) {
    for (const int severity : {MESSAGE, WARNING}) {
        SCOPED_TRACE(severity);
        handler.clear();
        ScriptedServer server;
        // Each severity gets a server number of its own, so the second round does not meet the
        // server of the first.
        serve(server, 0x00050100 + severity);
        server.then(answerOk(resultBytes(xdrOpaque(probeSection() + derivedSection(5))),
                             {{severity, 4712, "noted"}}));
        DerivedProbe h(makeId("DerivedProbe", 1, 0x00050100 + severity));
        h->guardAccess();
        EXPECT_EQ(h.proxy()->state(), ORB_proxy::loaded);
        EXPECT_EQ(numbers(), std::vector<int>{4712});
    }
}

TEST_F(Images, ASectionMissingNamesItsTag) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(xdrOpaque(probeSection()))));
    DerivedProbe h(makeId("DerivedProbe", 1));
    EXPECT_EQ(h->loadImage(), ORB_proxy::notLoaded);
    ASSERT_EQ(numbers(), std::vector<int>{120026});
    EXPECT_NE(textOf(0).find("DerivedProbe"), std::string::npos);
}

TEST_F(Images, AReadFailingInsideASectionPostsNothingItself) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(xdrOpaque(cutRecord(probeSection(), 30)))));
    DerivedProbe h(makeId("DerivedProbe", 1));
    // The same cut gives 120010 in the table above, where guardAccess asks for the image. Called
    // directly, loadImage only returns notLoaded, so that message comes with the guard, while
    // 120026 for a missing section is posted by the load itself.
    EXPECT_EQ(h->loadImage(), ORB_proxy::notLoaded);
    EXPECT_TRUE(posted().empty());
}

TEST_F(Images, ANewProxysNumbersAreZero) {
    DerivedProbe h(makeId("DerivedProbe", 1));
    // The fields are read through the bare proxy with no server set up, so these are the values it
    // is constructed with.
    DerivedProbe_proxy* p = h.proxy();
    EXPECT_EQ(p->count, 0);
    EXPECT_EQ(p->mask, 0u);
    EXPECT_EQ(p->size, 0);
    EXPECT_EQ(p->weight, 0.0f);
    EXPECT_EQ(p->shade, Probe::none);
    EXPECT_EQ(p->extra, 0);
    EXPECT_EQ(p->stamp.seconds(), 0);
    EXPECT_EQ(p->label.length(), 0u);
    EXPECT_TRUE(p->owner.isNil());
    EXPECT_EQ(p->members.count, 0);
    EXPECT_STREQ(p->where.chars(), ".");
}

TEST_F(Images, AnImageAnsweredWithAnErrorIsNotRead) {
    ScriptedServer server;
    serve(server);
    // The image is complete and would load. The ERROR beside it must be enough to keep it from
    // being read, so the marks survive and the server's message is the only one posted.
    server.then(answerOk(resultBytes(xdrOpaque(probeSection() + derivedSection(5))),
                         {{ERROR, 4711, "busy"}}));
    DerivedProbe h(makeId("DerivedProbe", 1));
    markOld(h.proxy());
    EXPECT_EQ(h->loadImage(), ORB_proxy::notLoaded);
    EXPECT_EQ(h->count, 1);
    EXPECT_EQ(h->extra, 99);
    EXPECT_EQ(numbers(), std::vector<int>{4711});
}

TEST_F(Images, HandlesInsideAnImageAreIdentifiersOnly) {
    ScriptedServer server;
    serve(server);
    ProbeFields f;
    f.owner = makeId("Item", 5);
    f.members = {makeId("FileVersion", 6), makeId("Role", 7)};
    server.then(answerOk(resultBytes(xdrOpaque(probeSection(f) + derivedSection(5)))));
    DerivedProbe h(makeId("DerivedProbe", 1));
    h->guardAccess();
    ASSERT_EQ(h.proxy()->state(), ORB_proxy::loaded);
    ASSERT_FALSE(h->owner.isNil());
    EXPECT_EQ(h->owner.proxy()->typeInfo(), typeid(Item_proxy));
    // Reading the owner's identifier made a proxy of the right class but asked for no image of it.
    EXPECT_EQ(h->owner.proxy()->state(), ORB_proxy::notLoaded);
    ASSERT_EQ(h->members.count, 2);
    EXPECT_EQ(h->members.at(1, 0).proxy()->obid(), makeId("Role", 7));
    // One request, the image's own; a second guarded read sends none.
    h->guardAccess();
    EXPECT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(posted().empty());
}

TEST_F(Images, StaleAndDestroyedDeltas) {
    ScriptedServer server;
    serve(server);
    const OBID id = makeId("DerivedProbe", 1);
    const Bytes image = probeSection() + derivedSection(5);
    // Builds a scripted answer that carries, after the result 0, a list of one delta: the
    // identifier and its kind. The inner lambda copies kind and id, because it runs only when the
    // call arrives and kind has gone by then. It takes the call's bytes, since a reply has to
    // repeat the id of its call.
    auto deltaReply = [&](uint32_t kind) {
        return [=](const Bytes& call) {
            return record(acceptedReply(callId(call), 1, resultBytes(words({0})),
                                        words({1}) + xdrId(id) + words({kind}))) +
                   record(messageList());
        };
    };
    // Replies are used in the order queued: the image, spin with delta 3, the image again, spin
    // with delta 4.
    server.then(answerOk(resultBytes(xdrOpaque(image))));
    server.then(deltaReply(3));
    server.then(answerOk(resultBytes(xdrOpaque(image))));
    server.then(deltaReply(4));
    DerivedProbe h(id);
    h->guardAccess();
    ASSERT_EQ(h.proxy()->state(), ORB_proxy::loaded);

    h->spin(1);
    EXPECT_EQ(h.proxy()->state(), ORB_proxy::notLoaded);
    h->guardAccess();
    EXPECT_EQ(h.proxy()->state(), ORB_proxy::loaded);
    // The image, spin and the image again: delta 3 took the loaded state away, so the next guarded
    // access had to fetch once more.
    EXPECT_EQ(server.calls.size(), 3u);

    h->spin(1);
    EXPECT_EQ(h.proxy()->state(), ORB_proxy::destroyed);
    for (int i = 1; i <= 2; ++i) {
        h->guardAccess();
        // Each access to a destroyed object posts 120064 anew, so there is one number in the first
        // round and two in the second. Neither access sends a request; the fourth call is the
        // second spin.
        EXPECT_EQ(numbers(), std::vector<int>(i, 120064));
    }
    EXPECT_NE(textOf(1).find(id.text().chars()), std::string::npos);
    EXPECT_EQ(h->extra, 5);
    EXPECT_EQ(server.calls.size(), 4u);
}

TEST_F(Images, AnEmptyPackedImageBehindAReferenceChangesNothing) {
    ScriptedServer server;
    serve(server);
    const OBID target = makeId("DerivedProbe", 9);
    // The result is an identifier followed by an opaque of length 0. Had that been read as an
    // image, it would have posted 120026, as the empty image in the table above does.
    server.then(answerOk(resultBytes(xdrId(target) + xdrOpaque({}))));
    DerivedProbe h(makeId("DerivedProbe", 1));
    DerivedProbe other(target);
    markOld(other.proxy());
    RepositoryObject got = h->first();
    EXPECT_TRUE(got.isNil()); // a DerivedProbe is no RepositoryObject
    EXPECT_EQ(other.proxy()->state(), ORB_proxy::notLoaded);
    EXPECT_EQ(other->count, 1);
    EXPECT_TRUE(posted().empty());
}

} // namespace
