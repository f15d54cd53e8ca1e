// Handles of the repository interfaces: which proxy an identifier gets
// through which interface, narrowing, the shared parts of the catalogue's
// virtual bases, and the wire form and lifetime of handles.
#include "tests/repository/ProbeImages.h"

#include "repository/Controlled.h"
#include "repository/ControlledObject.h"
#include "repository/Corporate.h"
#include "repository/File.h"
#include "repository/FileSelector.h"
#include "repository/FileVersion.h"
#include "repository/GroupFileSelector.h"
#include "repository/RepositoryObject.h"
#include "repository/Role.h"
#include "repository/Version.h"
#include "tests/fixtures/Probe.h"

namespace {

using Handles = RepositoryTest;

// The second handle finds the proxy that the first one left in the cache, so both hold one
// FileVersion_proxy and differ only in the type through which they see it.
TEST_F(Handles, OneProxyOfTheObjectsOwnClassWhateverTheInterface) {
    const OBID id = makeId("FileVersion", 1);
    RepositoryObject object(id);
    Version version(id);
    ASSERT_FALSE(object.isNil());
    ASSERT_FALSE(version.isNil());
    ORB_proxy* proxy = findCachedProxy(id);
    EXPECT_EQ(proxy->typeInfo(), typeid(FileVersion_proxy));
    EXPECT_EQ(static_cast<ORB_proxy*>(object.proxy()), proxy);
    EXPECT_EQ(static_cast<ORB_proxy*>(version.proxy()), proxy);
    // One reference for each of the two handles. findCachedProxy returns a bare pointer and adds
    // none, so a test can look into the cache without keeping a proxy alive.
    EXPECT_EQ(proxy->referenceCount(), 2);

    // A class without a factory gets a proxy of the interface asked for.
    RepositoryObject unknown(makeId("Unheard", 2));
    ASSERT_FALSE(unknown.isNil());
    EXPECT_EQ(unknown.proxy()->typeInfo(), typeid(RepositoryObject_proxy));
    EXPECT_TRUE(posted().empty());
}

TEST_F(Handles, AProxyOfAnotherClassStaysCachedAndGivesNil) {
    const OBID id = makeId("Role", 1);
    Controlled controlled(id);
    EXPECT_TRUE(controlled.isNil());
    EXPECT_TRUE(posted().empty());
    // Giving nil did not throw the Role proxy away. The cache still has it, and the Role handle
    // below takes that same proxy instead of a second one.
    ORB_proxy* cached = findCachedProxy(id);
    ASSERT_NE(cached, nullptr);
    Role role(id);
    EXPECT_EQ(static_cast<ORB_proxy*>(role.proxy()), cached);
}

TEST_F(Handles, AnInterfaceWithoutFactory) {
    static const OperationEntry operations[] = {{"_packObject()", 0}};
    // The 1 has to agree with the length of the array above.
    static const InterfaceDescriptor unbound = {"Unbound", "Unbound", 1, operations};
    EXPECT_EQ(findOrCreateProxy(unbound, makeId("Unbound", 1)), nullptr);
    // Numbers and texts stand in the order of posting, so textOf(0) below belongs to 120044 and
    // textOf(1) to 120043.
    EXPECT_EQ(numbers(), (std::vector<int>{120044, 120043}));
    EXPECT_NE(textOf(0).find("Unbound"), std::string::npos);
    EXPECT_NE(textOf(1).find(makeId("Unbound", 1).text().chars()), std::string::npos);
}

TEST_F(Handles, NarrowingAndTheSharedParts) {
    ORB_object file(makeId("File", 1));
    ControlledObject asObject(file);
    Controlled asControlled(file);
    ASSERT_FALSE(asObject.isNil());
    ASSERT_FALSE(asControlled.isNil());
    EXPECT_EQ(static_cast<Controlled_proxy*>(asObject.proxy()), asControlled.proxy());
    EXPECT_EQ(static_cast<ORB_proxy*>(asObject.proxy()), file.proxy());
    EXPECT_TRUE(Role(file).isNil());

    GroupFileSelector selector(makeId("GroupFileSelector", 2));
    GroupFileSelector_proxy* s = selector.proxy();
    EXPECT_EQ(s->isA(typeid(FileSelector_proxy)), static_cast<FileSelector_proxy*>(s));
    EXPECT_EQ(s->isA(typeid(RepositoryObject_proxy)), static_cast<RepositoryObject_proxy*>(s));
    // The two bases lie at different addresses in the one object, so an isA that returned the same
    // address for every class could not meet both expectations above.
    EXPECT_NE(static_cast<void*>(static_cast<FileSelector_proxy*>(s)),
              static_cast<void*>(static_cast<RepositoryObject_proxy*>(s)));
    EXPECT_EQ(s->isA(typeid(ORB_proxy)), static_cast<ORB_proxy*>(s));

    Corporate corporate(makeId("Corporate", 3));
    Corporate_proxy* c = corporate.proxy();
    // ControlledObject_proxy is reached through three bases of Corporate_proxy. As a virtual base
    // it exists once, so the address isA gives must be the one at which each of the three paths
    // below ends.
    void* shared = c->isA(typeid(ControlledObject_proxy));
    ASSERT_NE(shared, nullptr);
    // Through references: the proxy is there, and pointer casts through the
    // virtual base would add null checks the compiler cannot follow.
    EXPECT_EQ(shared, &static_cast<ControlledObject_proxy&>(static_cast<CustomLevel_proxy&>(*c)));
    EXPECT_EQ(shared, &static_cast<ControlledObject_proxy&>(static_cast<CustomLevelVersion_proxy&>(*c)));
    EXPECT_EQ(shared, &static_cast<ControlledObject_proxy&>(static_cast<SecurityLevel_proxy&>(*c)));
    EXPECT_TRUE(posted().empty());
}

TEST_F(Handles, AHandleForANewObject) {
    ScriptedServer server;
    serve(server);
    Probe made(0x00050001, 42);
    ASSERT_FALSE(made.isNil());
    const OBID& id = made.proxy()->obid();
    EXPECT_STREQ(id.className.chars(), "Probe");
    EXPECT_EQ(id.user1, 0x00050001u);
    EXPECT_EQ(id.user2, 42);
    EXPECT_EQ(findCachedProxy(id), static_cast<ORB_proxy*>(made.proxy()));
    // The server is attached so that a call would be recorded: making the identifier and its proxy
    // needs none.
    EXPECT_TRUE(server.calls.empty());
    EXPECT_TRUE(posted().empty());
}

TEST_F(Handles, ANilHandleIsTheNilIdentifierAlone) {
    DatagramStream s(64, XdrEngine::Encode);
    s.setPacking(1, 1);
    s << RepositoryObject();
    EXPECT_EQ(s.written(), Bytes(24, 0));

    // The 5 stands straight after the 24 zero bytes. A reader that expected an image behind a nil
    // identifier would swallow it.
    DatagramStream in(Bytes(24, 0) + words({5}));
    in.setPacking(1, 1);
    RepositoryObject read(makeId("Version", 1));
    int after = 0;
    in >> read >> after;
    EXPECT_TRUE(read.isNil());
    EXPECT_EQ(after, 5);
}

TEST_F(Handles, TheLastReleaseDestroysTheProxyAndReachesTheServer) {
    ScriptedServer server;
    TestImplementation* imp = serve(server);
    const OBID id = makeId("Probe", 1);
    server.then(answerOk(resultBytes(xdrOpaque(probeSection()))));
    server.then(answerOk(resultBytes(words({1}))));
    {
        Probe h(id);
        RepositoryObject(makeId("Version", 2)); // a temporary: made and gone
        h->loadImage();
        ASSERT_TRUE(imp->connection()->watches(h.proxy()));
    }
    EXPECT_EQ(findCachedProxy(id), nullptr);
    Probe other(makeId("Probe", 3));
    other->spin(1);
    // These are the image request and spin. Dropping h sent no call of its own.
    ASSERT_EQ(server.calls.size(), 2u);
    // The released identifier travels in the next call's head.
    const Bytes body = recordBody(server.calls[1]);
    // The 1 counts the released identifiers. The temporary Version, for which nothing was loaded,
    // must not be among them, or the count would be 2.
    const Bytes released = words({1}) + xdrId(id);
    EXPECT_NE(std::search(body.begin(), body.end(), released.begin(), released.end()), body.end());
}

} // namespace
