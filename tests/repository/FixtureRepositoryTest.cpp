// The peer's fixture repository as the client meets it: identifiers by path,
// and every fixture object's image read whole by the proxy of its class.
#include "tests/repository/FixtureRepositoryPeer.h"

#include <gtest/gtest-spi.h>

#include <string>

#include "orb/ORB_object.h"
#include "orb/ORB_proxy.h"

namespace {

// Checks both ends of a load: on the client the proxy's state and the posted messages, on the peer
// the calls it recorded. A peer test first builds the text of its faults, hands it to start, and
// makes its ORB_object after that, so the scenario is in place before the first request. Loading
// goes either through loadImage, whose result is compared, or through guardAccess, after which the
// proxy's state tells the outcome. The identifier test asks fixtureRepository alone and starts no
// peer.
const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";

TEST(FixtureIdentifiers, ByPath) {
    const OBID graph = fixtureRepository::id(orders);
    EXPECT_STREQ(graph.className.chars(), "Graph");
    EXPECT_EQ(graph.user1, fixtureRepository::implementation);
    EXPECT_STREQ(fixtureRepository::id("Corp/Proj/Main/1/Analysis/Billing/Stock").className.chars(),
                 "Matrix");
    // An unknown path adds a nonfatal failure to the running test. The macro takes that failure
    // over and passes when exactly one arrives with this text in it.
    EXPECT_NONFATAL_FAILURE(fixtureRepository::id("Corp/Nowhere"), "no object Corp/Nowhere");
}

TEST_F(FixtureRepositoryPeer, EveryImageReadsWholeThroughTheProxyOfItsClass) {
    start();
    for (const auto& [path, id] : fixtureRepository::objects()) {
        SCOPED_TRACE(path);
        ORB_object object(id);
        // Fatal, because the next line goes through the pointer.
        ASSERT_NE(object.proxy(), nullptr);
        EXPECT_EQ(object.proxy()->loadImage(), ORB_proxy::loaded);
    }
    EXPECT_TRUE(posted().empty());
    size_t requests = 0;
    for (auto& call : peer->calls()) {
        if (call.text("target_path").empty())
            continue;
        ++requests;
        EXPECT_EQ(call.number("op"), 0);
        // The request names the object's own class as its interface, not one of the base classes
        // whose sections the image also holds.
        EXPECT_EQ(call.text("interface"), call.text("target_class"));
    }
    // One request for each object: no image takes a second call, and none is answered without one.
    EXPECT_EQ(requests, fixtureRepository::objects().size());
}

TEST_F(FixtureRepositoryPeer, AFaultOfTheScenarioReachesTheClient) {
    start(fixtureRepository::faults({fixtureRepository::fault(orders, "out_of_order")}));
    ORB_object object(fixtureRepository::id(orders));
    EXPECT_EQ(object.proxy()->loadImage(), ORB_proxy::notLoaded);
    EXPECT_EQ(numbers(), (std::vector<int>{120026}));
}

// The proxies whose images test the section order: base sections first, a
// shared virtual base's once, at the first base that reaches it.
const char* const sectionOrderObjects[] = {
    "images/Version",
    "Corp/Proj/Main/1/Analysis/Billing/Orders",
    "images/ExternalFileVersion",
    "images/CustomFileVersion",
    "images/GroupFileSelector",
    "Corp/Proj/Main/1/Analysis/Billing/Orders/Segment1",
    "Corp",
    "images/MergeLinkList",
    "images/ItemFinder",
    "images/ItemProperties",
};

TEST_F(FixtureRepositoryPeer, SectionsInTheirOrderLoadWithOrWithoutTrailingFields) {
    std::vector<std::string> faults;
    // With "once" the extra fields come in the first reply for each path, so round 0 reads them
    // and round 1 reads the plain image.
    for (const char* path : sectionOrderObjects)
        faults.push_back(fixtureRepository::fault(path, "extra_fields", R"("once": true)"));
    start(fixtureRepository::faults(faults));
    for (int round = 0; round < 2; ++round) {
        for (const char* path : sectionOrderObjects) {
            SCOPED_TRACE(std::string(path) + (round == 0 ? " with trailing fields" : ""));
            ORB_object object(fixtureRepository::id(path));
            ASSERT_NE(object.proxy(), nullptr);
            // Makes guardAccess fetch the image in both rounds, whatever state the proxy was in.
            object.proxy()->setState(ORB_proxy::notLoaded);
            object->guardAccess();
            EXPECT_EQ(object.proxy()->state(), ORB_proxy::loaded);
        }
    }
    EXPECT_TRUE(posted().empty());
}

TEST_F(FixtureRepositoryPeer, ASectionMovedToTheFrontIsPassedOver) {
    std::vector<std::string> faults;
    // Takes the first seven entries by position, images/Version to Corp. A new entry among them
    // would change which objects this test covers.
    for (int i = 0; i < 7; ++i)
        faults.push_back(fixtureRepository::fault(sectionOrderObjects[i], "out_of_order"));
    start(fixtureRepository::faults(faults));
    for (int i = 0; i < 7; ++i) {
        const OBID id = fixtureRepository::id(sectionOrderObjects[i]);
        SCOPED_TRACE(sectionOrderObjects[i]);
        // Leaves this object's message alone in the handler, as numbers and textOf(0) below
        // expect.
        handler.clear();
        ORB_object object(id);
        object->guardAccess();
        EXPECT_EQ(object.proxy()->state(), ORB_proxy::notLoaded);
        ASSERT_EQ(numbers(), std::vector<int>{120026});
        // The last section, the object's own, was skipped on the way to the
        // first.
        EXPECT_NE(textOf(0).find(id.className.chars()), std::string::npos);
    }
}

TEST_F(FixtureRepositoryPeer, AReleaseReachesTheServerWithTheNextCall) {
    start();
    const OBID version = fixtureRepository::id("images/Version");
    {
        ORB_object object(version);
        object->guardAccess();
        ASSERT_EQ(object.proxy()->state(), ORB_proxy::loaded);
    }
    // The block's end dropped the last reference, so the proxy has left the cache.
    EXPECT_EQ(findCachedProxy(version), nullptr);
    ORB_object other(fixtureRepository::id("images/Role"));
    other->guardAccess();
    const auto calls = peer->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().text("target_path"), "images/Role");
    // The last call is aimed at images/Role, so the other path in its record comes from the
    // release that travelled with it.
    EXPECT_NE(calls.back().line().find("images/Version"), std::string::npos);
}

} // namespace
