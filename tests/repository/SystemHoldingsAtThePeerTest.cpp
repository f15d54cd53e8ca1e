// What a system version and the corporate hold, found at the peer: a file
// reference is not a file version, and a model comes with its fields.
#include "tests/repository/FixtureRepositoryPeer.h"

#include <functional>

#include "repository/ConfigVersion.h"
#include "repository/Corporate.h"
#include "repository/FileVersion.h"
#include "repository/Model.h"
#include "repository/ModelList.h"
#include "repository/SystemFileReference.h"
#include "repository/SystemVersion.h"

namespace {

using SystemHoldingsAtThePeer = FixtureRepositoryPeer;

// Paths key the fixture's objects, and the reference's expected path is this one with
// "/fileReferences/Ledger" added, so the lookup and the expectation move together.
const std::string billing1 = "Corp/Proj/Main/1/Analysis/Billing";

// Goes through an untyped ORB_object, so the handle class H has to accept the object by narrowing;
// nothing here checks for nil before the handle is used.
template <class H> H at(const std::string& path) {
    return H(ORB_object(fixtureRepository::id(path)));
}

TEST_F(SystemHoldingsAtThePeer, AFileReferenceIsNoFileVersion) {
    start();
    const SystemVersion systemVersion = at<SystemVersion>(billing1);
    const SystemFileReference reference = systemVersion->findFileReference("Ledger", "cad");
    ASSERT_EQ(fixtureRepository::pathsOf(reference),
              std::vector<std::string>{billing1 + "/fileReferences/Ledger"});
    // The same proxy is narrowed twice: to the wrong class, which must give nil, and to its own,
    // which shows that the first nil came from the class and not from a lost reference.
    EXPECT_TRUE(FileVersion(ORB_object(reference.proxy())).isNil());
    EXPECT_FALSE(SystemFileReference(ORB_object(reference.proxy())).isNil());
    // Its image came with the reply.
    reference->guardAccess();
    EXPECT_EQ(reference->status, SystemFileReference::fixed);
    EXPECT_STREQ(reference->name.chars(), "Ledger");
    EXPECT_EQ(fixtureRepository::pathsOf(reference->referredConfigVersion),
              std::vector<std::string>{"Corp/Proj/Main/1"});
    // Right name, wrong type: the miss is a nil handle and posts no message, as the last line of
    // the test confirms.
    EXPECT_TRUE(systemVersion->findFileReference("Ledger", "txt").isNil());
    const std::vector<OrbPeer::Entry> calls = repositoryCalls();
    // Two calls for two finds, the hit and the miss. Narrowing, guardAccess() and the field reads
    // in between must have added none.
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.text("interface"), "SystemVersion");
        EXPECT_EQ(call.number("op"), 33);
    }
    EXPECT_TRUE(posted().empty());
}

TEST_F(SystemHoldingsAtThePeer, AModelIsFoundByNameAndTypeWithItsFields) {
    start();
    struct Finder {
        const char* name;
        std::function<Model(const String&, const String&)> find;
        const char* interface;
        long op;
    };
    const Finder finders[] = {
        {"the corporate",
         [](const String& n, const String& t) { return at<Corporate>("Corp")->findModel(n, t); },
         "Corporate", 16},
        {"the model list",
         [](const String& n, const String& t) { return at<ModelList>("Corp/models")->find(n, t); },
         "ModelList", 1},
    };
    for (const Finder& f : finders) {
        SCOPED_TRACE(f.name);
        // The peer's record keeps growing through both passes, so each pass counts from where it
        // began: 0 for the corporate, 2 for the model list.
        const size_t before = repositoryCalls().size();
        const Model model = f.find("M1", "uml");
        ASSERT_EQ(fixtureRepository::pathsOf(model), std::vector<std::string>{"Corp/models/M1"});
        model->guardAccess();
        EXPECT_STREQ(model->name_.chars(), "M1");
        EXPECT_STREQ(model->type.chars(), "uml");
        EXPECT_STREQ(model->creator.chars(), "ann");
        EXPECT_EQ(model->createTime.seconds(), 1200000000);
        EXPECT_EQ(model->reserved, 1);
        // One hour, 3600 seconds, after the creation time, so exchanging the two times would fail
        // both checks.
        EXPECT_EQ(model->reserveTime.seconds(), 1200003600);
        EXPECT_STREQ(model->reserveUser.chars(), "bob");
        EXPECT_STREQ(model->reserveComments.chars(), "reviewing");
        EXPECT_TRUE(f.find("M1", "cad").isNil());
        const std::vector<OrbPeer::Entry> calls = repositoryCalls();
        // One call for the hit and one for the miss; reading the eight fields must not cost a
        // third.
        ASSERT_EQ(calls.size(), before + 2);
        for (size_t i = before; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].text("interface"), f.interface);
            EXPECT_EQ(calls[i].number("op"), f.op);
        }
    }
    EXPECT_TRUE(posted().empty());
}

} // namespace
