// Access-controlled objects and lists: the bytes of their calls, what a
// failed call gives, and their images with the member list of a list.
#include "tests/repository/ProbeImages.h"

#include <algorithm>
#include <functional>

#include "repository/Controlled.h"
#include "repository/ControlledList.h"
#include "repository/ControlledObject.h"
#include "repository/RoleRight.h"
#include "repository/SecurityLevel.h"

namespace {

using ControlledObjects = RepositoryTest;

// Tests a controlled list through a scripted server in three ways. The call table is run twice per
// case, first answered and then with connections refused, to see both the bytes sent and the
// failure result. A single call then covers an empty sequence. The last test feeds images built by
// listImage to a proxy that already has a member and compares what it holds after a complete or a
// broken read. Each case of a loop has its own server and identifier, numbered by a counter, and
// starts with a cleared handler.
struct CallCase {
    const char* name;
    std::function<int(const ControlledList&)> call;
    uint32_t index;
    const char* interface;
    Bytes arguments;
};

// Every case goes through a list whose image says it controls no action:
// the action stubs ask the server all the same.
const CallCase calls[] = {
    {"modifyPermission sends the masks as given",
     [](const ControlledList& h) { return h->modifyPermission("r", 1, 1, 0xFFFFFFFF); }, 5,
     "Controlled", words({0x00000001, 0x72000000, 0x00000001, 0x00000001, 0xFFFFFFFF})},
    {"modifyNewChildRights",
     [](const ControlledList& h) { return h->modifyNewChildRights("r", 1, 1, 0xFFFFFFFF); }, 2,
     "ControlledList", words({0x00000001, 0x72000000, 0x00000001, 0x00000001, 0xFFFFFFFF})},
    {"supports", [](const ControlledList& h) { return h->supports(Controlled::readAction); }, 2,
     "Controlled", words({0x00000008})},
    {"hasPermission",
     [](const ControlledList& h) { return h->hasPermission(Controlled::modifyStatusAction); }, 3,
     "Controlled", words({0x00000200})},
    {"checkPermission", [](const ControlledList& h) { return h->checkPermission(Controlled::noAction); },
     4, "Controlled", words({0x00000000})},
};

// The prepared answer is 6, which differs from the failure result -1, so a stub that passes the
// server's number on can be told from one that falls back.
TEST_F(ControlledObjects, CallsGoOutAsDeclaredAndGiveMinusOneWhenTheyFail) {
    uint32_t counter = 1;
    for (const CallCase& c : calls) {
        SCOPED_TRACE(c.name);
        handler.clear();
        ScriptedServer server;
        // The same number goes into the identifier below, which ties the object to this server.
        // The implementation is kept so that it can be made to refuse later.
        TestImplementation* imp = serve(server, 0x00050001 + counter);
        server.then(answerOk(resultBytes(words({6}))));
        const OBID id = makeId("ControlledList", counter, 0x00050001 + counter);
        ++counter;
        ControlledList h(id);
        // With no action marked as controlled, a stub that decided locally would send nothing, and
        // the count of one call would fail.
        h.proxy()->controlledActions = 0;
        // Set by hand, so that no image request is needed and the call under test is the one
        // request the server sees.
        h.proxy()->setState(ORB_proxy::loaded);
        EXPECT_EQ(c.call(h), 6);
        ASSERT_EQ(server.calls.size(), 1u);
        EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(c.index, c.interface, c.arguments)));
        EXPECT_TRUE(posted().empty());

        // The second round uses the same handle. The server's count staying at 1 shows that -1
        // comes from the client's side.
        imp->refuseConnections = true;
        EXPECT_EQ(c.call(h), -1);
        EXPECT_FALSE(posted().empty());
        EXPECT_EQ(server.calls.size(), 1u);
    }
}

// A reply with count 0 must leave the sequence without storage, so a reader has to go by the count
// and not touch the first chunk.
TEST_F(ControlledObjects, RightsOfAnObjectWithoutRightsHaveNoChunk) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(words({0}))));
    Controlled h(makeId("Controlled", 1));
    ORB_Sequence<RoleRight> rights = h->rights();
    EXPECT_EQ(rights.count, 0);
    EXPECT_EQ(rights.first, nullptr);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(1, "Controlled", {})));
    EXPECT_TRUE(posted().empty());
}

// --- Images ---------------------------------------------------------------------

// The sections of a controlled list up to its own, whose fields follow.
Bytes listImage(const Bytes& listFields, const Bytes& controlledObject = record(xdrString("ControlledObject"))) {
    // Sections stand in the order base before derived, ending with the list's own. Passing empty
    // bytes for the controlled object leaves its section out altogether, while the default is a
    // section with nothing but its tag. The text, 0x1A, the 1 and the security level 40 are what
    // the test expects back in each case.
    return record(xdrString("RepositoryObject") + xdrString("list") + words({0, 0, 0, 0, 0, 0})) +
           record(xdrString("PropertyObject")) +
           record(xdrString("Controlled") + words({0x0000001A, 1}) + xdrId(makeId("SecurityLevel", 40))) +
           controlledObject + record(xdrString("ControlledList") + listFields);
}

struct ListImageCase {
    const char* name;
    Bytes image;
    int state;
    // The member identifiers' counters the list holds afterwards.
    std::vector<uint32_t> members;
};

// The proxy holds member 20 before it reads. A complete image replaces it, by 31 and 32 or by
// nothing; a broken one must leave it, with no mixture of old and new.
TEST_F(ControlledObjects, ListImages) {
    const Bytes owner = xdrId(makeId("Project", 30));
    const Bytes two = words({2}) + xdrId(makeId("File", 31)) + xdrId(makeId("Version", 32));
    // Keeps the first 4 + 40 + 12 = 56 bytes: the count still promises two members, but the bytes
    // end before the second is complete.
    const Bytes twoCut(two.begin(), two.begin() + 4 + 40 + 12);
    const ListImageCase cases[] = {
        {"the tag-only section followed directly by the next", listImage(words({1}) + owner + two),
         ORB_proxy::loaded, {31, 32}},
        {"no members", listImage(words({1}) + owner + words({0})), ORB_proxy::loaded, {}},
        {"members breaking off", listImage(words({1}) + owner + twoCut), ORB_proxy::notLoaded, {20}},
        {"a count far beyond the bytes left", listImage(words({1}) + owner + words({0x7FFFFFFF}) + xdrId(makeId("File", 31))),
         ORB_proxy::notLoaded, {20}},
        {"the section of the controlled object missing", listImage(words({1}) + owner + two, {}),
         ORB_proxy::notLoaded, {20}},
    };
    uint32_t counter = 1;
    for (const ListImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        ScriptedServer server;
        serve(server, 0x00050001 + counter);
        server.then(answerOk(resultBytes(xdrOpaque(c.image))));
        ControlledList h(makeId("ControlledList", counter, 0x00050001 + counter));
        ++counter;
        ControlledList_proxy* p = h.proxy();
        // Gives the list something to lose, without which an untouched list and an emptied one
        // would look the same.
        p->objects.at(0, 1) = ControlledObject(makeId("ControlledObject", 20));
        h->guardAccess();
        EXPECT_EQ(p->state(), c.state);
        std::vector<uint32_t> members;
        for (int i = 0; i < p->objects.count; ++i)
            members.push_back(p->objects.at(i, 0).proxy()->obid().counter);
        EXPECT_EQ(members, c.members);
        // An emptied list must also give up the chunk that held member 20.
        if (p->objects.count == 0) {
            EXPECT_EQ(p->objects.first, nullptr);
        }
        // These fields come from sections ahead of any of the breaks, so they are filled even when
        // the image as a whole fails.
        EXPECT_STREQ(p->text.chars(), "list");
        EXPECT_EQ(p->controlledActions, 0x1Au);
        EXPECT_EQ(p->hasRights, 1);
        ASSERT_FALSE(p->securityLevel.isNil());
        EXPECT_EQ(p->securityLevel.proxy()->obid(), makeId("SecurityLevel", 40));
        // The list's own fields are checked after a complete read alone; in the last case the
        // reading stops before their section.
        if (c.state == ORB_proxy::loaded) {
            EXPECT_EQ(p->hasNewChildRights, 1);
            ASSERT_FALSE(p->owner.isNil());
            EXPECT_EQ(p->owner.proxy()->obid(), makeId("Project", 30));
        }
        EXPECT_EQ(server.calls.size(), 1u);
    }
}

} // namespace
