// The generated stubs of the repository pattern: what a request carries, what
// a failed call returns, and the calls that are refused before sending.
#include "tests/repository/ProbeImages.h"

#include <algorithm>

#include "repository/Controlled.h"
#include "repository/Role.h"
#include "tests/fixtures/Clash.h"
#include "tests/fixtures/DerivedProbe.h"

namespace {

using Stubs = RepositoryTest;

// With connections refused, each stub must still return a value of its result type: -1 for the
// integer, an empty string, nil for handles, an empty sequence and Probe::none. The caller can
// tell failure from a genuine result only through the posted messages.
TEST_F(Stubs, AFailedCallReturnsThePresetOfEachResultKind) {
    ScriptedServer server;
    serve(server)->refuseConnections = true;
    DerivedProbe h(makeId("DerivedProbe", 1));
    // A nonzero start makes an overwrite visible: if the stub cleared its output on failure, the
    // later check would find 0 instead of 5.
    int after = 5;
    EXPECT_EQ(h->spin(1), -1);
    EXPECT_EQ(h->text().length(), 0u);
    EXPECT_TRUE(h->first().isNil());
    ORB_Sequence<RepositoryObject> all = h->all();
    EXPECT_EQ(all.count, 0);
    EXPECT_EQ(all.first, nullptr);
    EXPECT_EQ(h->when().seconds(), 0);
    EXPECT_EQ(h->tone(), Probe::none);
    EXPECT_TRUE(h->anyControlled(after).isNil());
    EXPECT_EQ(after, 5); // no result bytes were read
    EXPECT_FALSE(posted().empty());
    EXPECT_TRUE(server.calls.empty());
}

TEST_F(Stubs, ARequestNamesTheDeclaringInterfaceAndCarriesTheInValuesInOrder) {
    ScriptedServer server;
    serve(server);
    // Replies are scripted before the calls and used in call order. The second holds two words,
    // the return value 4 and then the output 12, so swapping the reads would fail both checks.
    server.then(answerOk(resultBytes(words({3}))));
    server.then(answerOk(resultBytes(words({4, 12}))));
    DerivedProbe h(makeId("DerivedProbe", 1));
    EXPECT_EQ(h->note("hi", 5, RepositoryObject()), 3);
    int result = 0;
    EXPECT_EQ(h->measure(6, result), 4);
    EXPECT_EQ(result, 12);
    ASSERT_EQ(server.calls.size(), 2u);
    // Only the end of the record is compared, which leaves the bytes before it open. The tail says
    // Probe although the handle is a DerivedProbe, because note is not redeclared there.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                         callTail(10, "Probe", xdrString("hi") + words({5}) + nilId)));
    // Only the input 6 travels; result is a pure output and adds no word to the request.
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), callTail(7, "Probe", words({6}))));
    EXPECT_TRUE(posted().empty());
}

TEST_F(Stubs, ARedeclaredVirtualStubGoesOutUnderTheDerivedInterface) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(words({8}))));
    server.then(answerOk(resultBytes(words({9}))));
    // The static type is Probe but the id belongs to a DerivedProbe, so virtual dispatch has to
    // pick the derived stub. The second handle, on a plain Probe, is the control case.
    Probe base(makeId("DerivedProbe", 1));
    ASSERT_FALSE(base.isNil());
    EXPECT_EQ(base->spin(2), 8);
    Probe plain(makeId("Probe", 2));
    EXPECT_EQ(plain->spin(2), 9);
    ASSERT_EQ(server.calls.size(), 2u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(1, "DerivedProbe", words({2}))));
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), callTail(1, "Probe", words({2}))));
}

TEST_F(Stubs, RefusedBeforeSending) {
    ScriptedServer server;
    serve(server);
    DerivedProbe h(makeId("DerivedProbe", 1));

    // Two checked handles, both nil: only the first is reported.
    EXPECT_EQ(h->pair(RepositoryObject(), RepositoryObject()), -1);
    std::vector<int> got = numbers();
    ASSERT_GE(got.size(), 3u);
    // Only the first three numbers are pinned here, in order; further messages may follow them.
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 3), (std::vector<int>{120039, 120018, 120036}));
    EXPECT_EQ(std::count(got.begin(), got.end(), 120039), 1);
    EXPECT_NE(textOf(0).find("left"), std::string::npos);
    EXPECT_TRUE(server.calls.empty());

    // Drops the messages of the nil-handle case, since the next comparison covers the whole list
    // and not just its start.
    handler.clear();
    h.proxy()->markDestroyed();
    EXPECT_EQ(h->spin(1), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{120064, 120015, 120020, 120048}));
    EXPECT_TRUE(server.calls.empty());
}

TEST_F(Stubs, AReferenceThatStaysNilStillHasItsImageTakenFromTheReply) {
    ScriptedServer server;
    serve(server);
    const OBID role = makeId("Role", 4);
    const Bytes image = record(xdrString("RepositoryObject")) + record(xdrString("PropertyObject")) +
                        record(xdrString("Role"));
    // The reply holds the id, the image and then the output word. If the stub skipped the image
    // because the handle stays nil, it would read image bytes where 77 is expected.
    server.then(answerOk(resultBytes(xdrId(role) + xdrOpaque(image) + words({77}))));
    DerivedProbe h(makeId("DerivedProbe", 1));
    int after = 0;
    Controlled got = h->anyControlled(after);
    EXPECT_TRUE(got.isNil());
    EXPECT_EQ(after, 77);
    EXPECT_TRUE(posted().empty());
    // The role's proxy was made and kept; it is simply not a Controlled.
    ORB_proxy* cached = findCachedProxy(role);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->typeInfo(), typeid(Role_proxy));
    // A new Role handle on the same id must resolve to the proxy that was cached during the call.
    EXPECT_EQ(Role(role).proxy(), cached->isA(typeid(Role_proxy)));
}

TEST_F(Stubs, NamesThatCollideInCppKeepTheirWireNames) {
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(words({1}))));
    server.then(answerOk(resultBytes(words({2}))));
    Clash h(makeId("Clash", 1));
    // These assignments stay local: just two requests are counted below, and status(4) must leave
    // the status_ member at 3.
    h->status_ = 3;
    h->label = "kept";
    EXPECT_EQ(h->status(4), 1);
    EXPECT_EQ(h->export_("target"), 2);
    EXPECT_EQ(h->status_, 3);
    EXPECT_STREQ(Clash_proxy::descriptor.operations[1].signature, "status(int newStatus)");
    // The C++ method needs the underscore because export is a keyword, while the signature keeps
    // the bare name.
    EXPECT_STREQ(Clash_proxy::descriptor.operations[2].signature, "export(String const & target)");
    ASSERT_EQ(server.calls.size(), 2u);
    // The number in the tail matches the index into operations: 1 for status, 2 for export_.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]), callTail(1, "Clash", words({4}))));
    EXPECT_TRUE(endsWith(recordBody(server.calls[1]), callTail(2, "Clash", xdrString("target"))));
}

} // namespace
