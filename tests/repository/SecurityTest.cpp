// Security levels, roles, rights, users and user-role links: the nil handles
// that their calls and those of the customization levels and custom files
// refuse, the bytes the calls go out with and what a failed one gives, the
// images of roles, rights, users and links with their enumeration fields,
// the client halves that stand in until the client context keeps the active
// roles, and the fixture's users and roles at the peer.
#include "tests/repository/CaseTables.h"
#include "tests/repository/DiagramImages.h"
#include "tests/repository/FixtureRepositoryPeer.h"

#include <functional>

#include "repository/ControlledClass.h"
#include "repository/CustomFile.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomLevelVersion.h"
#include "repository/LevelCustomFileLink.h"
#include "repository/LevelCustomFileLinkList.h"
#include "repository/Role.h"
#include "repository/RoleRight.h"
#include "repository/SecurityLevel.h"
#include "repository/User.h"
#include "repository/UserRoleLink.h"

namespace {

using namespace diagramImages;
using Security = CaseTables;

// Each row holds a call, written so that it gives true when the result is the preset for its kind
// (an empty array, a nil handle or -1), and the parameter the refusal has to name. A new row needs
// the preset of its own result type, or it would fail although the call was refused.
TEST_F(Security, ANilHandleIsRefusedBeforeAnythingIsSent) {
    // These handles are made from bare identifiers and no image is loaded for them. That is enough
    // here, because the calls are to be refused over their arguments, before the object itself
    // matters.
    const Role role(makeId("Role", 1));
    const User user(makeId("User", 2));
    const SecurityLevel level(makeId("SecurityLevel", 3));
    const CustomLevelVersion levelVersion(makeId("CustomLevelVersion", 4));
    const LevelCustomFileLinkList links(makeId("LevelCustomFileLinkList", 5));
    const CustomFileVersion version(makeId("CustomFileVersion", 6));
    // A handle built without an identifier is nil. Where an operation is overloaded, as find and
    // findCustomFileVersionLink are, the type of the nil handle still picks the overload, so the
    // version and the file variants need a row each.
    const SecurityLevel nilLevel;
    const CustomFileVersion nilVersion;
    const NilCase cases[] = {
        {"users of a role", [&] { return role->users(nilLevel).count == 0; }, "level"},
        {"userLinks of a role", [&] { return role->userLinks(nilLevel).count == 0; }, "level"},
        {"findUserLink", [&] { return role->findUserLink(nilLevel, "u").isNil(); }, "level"},
        {"roles of a user", [&] { return user->roles(nilLevel).count == 0; }, "level"},
        {"roleLinks of a user", [&] { return user->roleLinks(nilLevel).count == 0; }, "level"},
        {"findRoleLink", [&] { return user->findRoleLink(nilLevel, "r").isNil(); }, "level"},
        {"roleLinks of a level", [&] { return level->roleLinks(User()).count == 0; }, "user"},
        {"createUserRoleLink",
         [&] { return level->createUserRoleLink("u", Role(), UserRoleLink::defaultOn).isNil(); },
         "role"},
        // Of two nil handles only the first is named.
        {"findUserRoleLink given neither",
         [&] { return level->findUserRoleLink(User(), Role()).isNil(); }, "user"},
        {"findUserRoleLink without a role",
         [&] { return level->findUserRoleLink(user, Role()).isNil(); }, "role"},
        {"findCustomFileVersion by file",
         [&] { return levelVersion->findCustomFileVersion(CustomFile()).isNil(); }, "file"},
        {"copyCustomFileVersions",
         [&] { return levelVersion->copyCustomFileVersions(CustomLevelVersion()) == -1; }, "other"},
        {"findCustomFileVersionLink by version",
         [&] { return levelVersion->findCustomFileVersionLink(nilVersion).isNil(); }, "version"},
        {"findCustomFileVersionLink by file",
         [&] { return levelVersion->findCustomFileVersionLink(CustomFile()).isNil(); }, "file"},
        {"copy of a level version", [&] { return levelVersion->copy(nilVersion).isNil(); },
         "version"},
        {"derive", [&] { return levelVersion->derive(nilVersion).isNil(); }, "version"},
        {"select", [&] { return levelVersion->select(nilVersion) == -1; }, "version"},
        {"deselect", [&] { return levelVersion->deselect(nilVersion) == -1; }, "version"},
        {"remove", [&] { return levelVersion->remove(nilVersion) == -1; }, "version"},
        {"find of a link list by version", [&] { return links->find(nilVersion).isNil(); },
         "version"},
        {"find of a link list by file", [&] { return links->find(CustomFile()).isNil(); }, "file"},
        {"copy of a custom file version", [&] { return version->copy(nilVersion) == -1; }, "other"},
    };
    expectEachRefused(cases);
}

// After the lambda a row lists the reply's result bytes, the value that reply must give, the value
// a failed call must give, the operation index, the interface, the argument bytes and the
// signature. Rows that return handles have 0 for both values, so there the bytes and the signature
// tell more than the result does.
TEST_F(Security, EachCallGoesOutUnderItsIndexAndAFailureGivesThePreset) {
    const OBID role = makeId("Role", 90);
    const OBID level = makeId("Project", 91);
    const CallCase cases[] = {
        {"an empty user name is sent as it is", "SecurityLevel",
         [&](const OBID& id) {
             // The arguments follow the order of the signature: the name, the role's identifier,
             // then the use as one word, which is 2 for defaultOn. The useStub row below sends the
             // same 2.
             return nilIsZero(
                 SecurityLevel(id)->createUserRoleLink("", Role(role), UserRoleLink::defaultOn));
         },
         nilId, 0, 0, 5, "SecurityLevel", xdrString("") + xdrId(role) + words({2}),
         "createUserRoleLink(String const & userName, Role const & role, UserRoleLink::Use use)"},
        {"findControlledClass", "SecurityLevel",
         [](const OBID& id) {
             return nilIsZero(SecurityLevel(id)->findControlledClass("diagram"));
         },
         nilId, 0, 0, 3, "SecurityLevel", xdrString("diagram"),
         "findControlledClass(RepositoryId const & classId)"},
        {"findUserLink sends the level, then the name", "Role",
         [&](const OBID& id) {
             // The level is a Project identifier held in a SecurityLevel handle. It goes out as
             // that identifier, ahead of the name, so exchanging the two arguments would change
             // the bytes.
             return nilIsZero(Role(id)->findUserLink(SecurityLevel(level), "ann"));
         },
         nilId, 0, 0, 3, "Role", xdrId(level) + xdrString("ann"),
         "findUserLink(SecurityLevel const & level, String const & user)"},
        {"access reads a long and gives noAccess when it fails", "RoleRight",
         [](const OBID& id) {
             // The cast lets an enumeration result share the integer columns of the table. A
             // failure has to give noAccess here, unlike the neighbouring operations of a right,
             // which give -1.
             return static_cast<int>(RoleRight(id)->access(Controlled::readAction));
         },
         words({RoleRight::allowed}), RoleRight::allowed, RoleRight::noAccess, 1, "RoleRight",
         words({8}), "access(Controlled::Action action)"},
        {"allows", "RoleRight",
         [](const OBID& id) { return RoleRight(id)->allows(Controlled::modifyAction); }, words({1}),
         1, -1, 2, "RoleRight", words({16}), "allows(Controlled::Action action)"},
        {"prohibits", "RoleRight",
         [](const OBID& id) { return RoleRight(id)->prohibits(Controlled::destroyAction); },
         words({0}), 0, -1, 3, "RoleRight", words({4}), "prohibits(Controlled::Action action)"},
        {"undefines", "RoleRight",
         [](const OBID& id) { return RoleRight(id)->undefines(Controlled::freezeAction); },
         words({1}), 1, -1, 4, "RoleRight", words({128}), "undefines(Controlled::Action action)"},
        {"useStub", "UserRoleLink",
         [](const OBID& id) { return UserRoleLink(id)->useStub(UserRoleLink::defaultOn); },
         words({0}), 0, -1, 1, "UserRoleLink", words({2}), "useStub(UserRoleLink::Use newUse)"},
        {"destroy of a user-role link",
         "UserRoleLink",
         [](const OBID& id) { return UserRoleLink(id)->destroy(); },
         words({3}),
         3,
         -1,
         2,
         "UserRoleLink",
         {},
         "destroy()"},
    };
    expectEachCall(cases);
}

TEST_F(Security, ADestroyedLinkStaysAsTheProxyHadIt) {
    // A single answer is scripted, for destroy itself. Its result word 0 is what the caller gets
    // back.
    ScriptedServer server;
    serve(server);
    server.then(answerOk(resultBytes(words({0}))));
    UserRoleLink link(makeId("UserRoleLink", 1));
    // The use and the loaded state are set by hand, so no image has to be fetched first. Had
    // destroy cleared the proxy or marked it as not loaded, the checks after the call would see
    // it.
    link.proxy()->use_ = UserRoleLink::alwaysOn;
    link.proxy()->setState(ORB_proxy::loaded);
    EXPECT_EQ(link->destroy(), 0);
    EXPECT_EQ(link.proxy()->state(), ORB_proxy::loaded);
    EXPECT_EQ(link.proxy()->use_, UserRoleLink::alwaysOn);
    // One call in total means that destroy neither loaded the link before the call nor asked for
    // it again afterwards.
    EXPECT_EQ(server.calls.size(), 1u);
}

// --- Client halves ---------------------------------------------------------------

// The client half of a new use: VersionFreezesTest, at the peer.

// --- Images ----------------------------------------------------------------------

const OBID linkLevel = makeId("Project", 30);
// The object of a right and its role are both plain identifiers in the image. Giving them
// different classes and numbers makes an exchange of the two show up.
const OBID rightObject = makeId("Project", 31);
const OBID theRole = makeId("Role", 32);
const OBID theUser = makeId("User", 33);

// A right's section up to and with its type, then the rest.
Bytes rightSection(uint32_t type) {
    // The two words after the type are bit masks of actions. The call table above sends read as 8,
    // modify as 16 and destroy as 4, so 0x18 = 8 + 16 allows read and modify, and 0x04 prohibits
    // destroy.
    return section("RoleRight", words({type, 0x18, 0x04}) + xdrId(rightObject) + xdrId(theRole));
}

// A row gives the class, the image bytes, the state the proxy must end in, the message numbers
// expected, a step that prepares the proxy before the image is read, and a step that checks it
// afterwards.
TEST_F(Security, ImagesAndTheirEnumerations) {
    const ImageCase cases[] = {
        {"a right is no property object",
         "RoleRight",
         section("RepositoryObject", xdrString("right") + nilId) +
             rightSection(RoleRight::childRight),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // The text comes from the RepositoryObject section and the rest from the right's own.
             // No property object section stands between them, whereas the role, the user and the
             // link below have one.
             RoleRight_proxy* p = as<RoleRight_proxy>(proxy);
             EXPECT_STREQ(p->text.chars(), "right");
             EXPECT_EQ(p->type, RoleRight::childRight);
             EXPECT_EQ(p->allowedActions, 0x18u);
             EXPECT_EQ(p->prohibitedActions, 0x04u);
             expectId(p->object.proxy(), rightObject);
             expectId(p->role.proxy(), theRole);
         }},
        {"a right whose type breaks off keeps the old one and reads no further",
         "RoleRight",
         section("RepositoryObject", xdrString("right") + nilId) +
             section("RoleRight", Bytes{0, 0}),
         ORB_proxy::notLoaded,
         {120010},
         [](ORB_proxy* proxy) {
             // The section holds two bytes, but a word takes four, so reading stops at the type.
             // The values planted here differ from what a finished read would leave, which lets
             // the check tell kept fields from overwritten ones.
             RoleRight_proxy* p = as<RoleRight_proxy>(proxy);
             p->type = RoleRight::ownRight;
             p->allowedActions = 7;
         },
         [](ORB_proxy* proxy) {
             RoleRight_proxy* p = as<RoleRight_proxy>(proxy);
             EXPECT_EQ(p->type, RoleRight::ownRight);
             EXPECT_EQ(p->allowedActions, 7u);
             // The object stays nil because its identifier would come after the type and the two
             // masks, and reading has stopped before them.
             EXPECT_TRUE(p->object.isNil());
         }},
        {"a role",
         "Role",
         propertyObjectSections("role") + section("Role", xdrString("Designer")),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* p) { EXPECT_STREQ(as<Role_proxy>(p)->name.chars(), "Designer"); }},
        {"a user",
         "User",
         propertyObjectSections("user") + section("User", xdrString("ann") + xdrId(theRole)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             User_proxy* p = as<User_proxy>(proxy);
             EXPECT_STREQ(p->name.chars(), "ann");
             expectId(p->defaultRole.proxy(), theRole);
         }},
        {"a user-role link",
         "UserRoleLink",
         propertyObjectSections("link") +
             section("UserRoleLink", words({UserRoleLink::alwaysOn}) + xdrId(theUser) +
                                         xdrId(theRole) + xdrId(linkLevel)),
         ORB_proxy::loaded,
         {},
         nothing,
         [](ORB_proxy* proxy) {
             // The section carries the use first, then user, role and level. The three identifiers
             // differ in class and number, so a changed reading order would fail here.
             UserRoleLink_proxy* p = as<UserRoleLink_proxy>(proxy);
             EXPECT_EQ(p->use_, UserRoleLink::alwaysOn);
             expectId(p->user.proxy(), theUser);
             expectId(p->role.proxy(), theRole);
             expectId(p->level.proxy(), linkLevel);
         }},
    };
    expectEachImage(cases);
}

TEST_F(Security, ARoleIsNeitherALevelNorControlled) {
    Role role(makeId("Role", 1));
    // Narrowing starts from a general reference to the same proxy. The last check has to succeed,
    // which shows that the two nil results come from the role's class and not from an unusable
    // reference.
    const ORB_object reference(role.proxy());
    EXPECT_TRUE(SecurityLevel(reference).isNil());
    EXPECT_TRUE(Controlled(reference).isNil());
    EXPECT_FALSE(PropertyObject(reference).isNil());
}

// --- The fixture repository -----------------------------------------------------

using SecurityAtThePeer = FixtureRepositoryPeer;

const std::string project = "Corp/Proj";
const std::string designer = "Corp/roles/Designer";
const std::string u1 = "Corp/users/u1";
const std::string u1sLink = "Corp/Proj/roleLinks/u1";
const std::string u1sCorporateLink = "Corp/roleLinks/u1";

using fixtureRepository::pathsOf;

struct PeerCase {
    // Names the case in the failure trace, since the cases run in one loop and would otherwise
    // look alike.
    const char* name;
    std::function<std::vector<std::string>()> call;
    // The paths are compared as a whole vector, so their number and order count. An empty list
    // stands for a nil handle or an empty array.
    std::vector<std::string> expected;
};

TEST_F(SecurityAtThePeer, UsersAndRolesMeetAtTheProject) {
    // The peer has to be started before the first call; the handles below are then made from the
    // identifiers the fixture gives for the paths.
    start();
    // The identifier first becomes a general reference and is then narrowed, as a project is one
    // kind of security level. The assertions below stop the test if the narrowing fails, before
    // the cases use the handles.
    const SecurityLevel proj{ORB_object(fixtureRepository::id(project))};
    const SecurityLevel corp{ORB_object(fixtureRepository::id("Corp"))};
    const User user(fixtureRepository::id(u1));
    const Role role(fixtureRepository::id(designer));
    ASSERT_FALSE(proj.isNil());
    ASSERT_FALSE(corp.isNil());
    // The lambdas capture the handles by reference, so the table must not outlive them. Both ends
    // of a link are asked as well as the level, and these views have to agree on the one link of
    // u1 at the project.
    const PeerCase cases[] = {
        {"the roles of a user", [&] { return pathsOf(user->roles(proj)); }, {designer}},
        {"the links of a user", [&] { return pathsOf(user->roleLinks(proj)); }, {u1sLink}},
        {"a user's link by role",
         [&] { return pathsOf(user->findRoleLink(proj, "Designer")); },
         {u1sLink}},
        {"a role the user does not take",
         [&] { return pathsOf(user->findRoleLink(proj, "Reviewer")); },
         {}},
        {"the users of a role", [&] { return pathsOf(role->users(proj)); }, {u1}},
        {"the links of a role", [&] { return pathsOf(role->userLinks(proj)); }, {u1sLink}},
        {"a role's link by user",
         [&] { return pathsOf(role->findUserLink(proj, "u1")); },
         {u1sLink}},
        {"a level's links of a user", [&] { return pathsOf(proj->roleLinks(user)); }, {u1sLink}},
        {"a level's link of a user and a role",
         [&] { return pathsOf(proj->findUserRoleLink(user, role)); },
         {u1sLink}},
        {"the links at the corporate",
         [&] { return pathsOf(user->roleLinks(corp)); },
         {u1sCorporateLink}},
        {"the role at the corporate is not the project's",
         [&] { return pathsOf(corp->findUserRoleLink(user, role)); },
         {}},
    };
    for (const PeerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
    }
    // The cases include misses, such as the role Reviewer. A miss has to give an empty result
    // without posting a message, so it can be told from a failed call.
    EXPECT_TRUE(posted().empty());

    // The link comes with its image; reading it costs nothing more.
    const UserRoleLink link = user->findRoleLink(proj, "Designer");
    // The count is taken after the find and before the fields are read. Comparing it again at the
    // end shows that neither the fields nor the paths of the linked user and level needed a
    // further call.
    const size_t calls = repositoryCalls().size();
    ASSERT_FALSE(link.isNil());
    ASSERT_EQ(link.proxy()->state(), ORB_proxy::loaded);
    EXPECT_EQ(link->use_, UserRoleLink::defaultOn);
    EXPECT_EQ(pathsOf(link->user), std::vector<std::string>{u1});
    EXPECT_EQ(pathsOf(link->level), std::vector<std::string>{project});
    EXPECT_EQ(repositoryCalls().size(), calls);
}

TEST_F(SecurityAtThePeer, TheLevelsEndAtTheCorporateAndARightSaysWhatItAllows) {
    start();
    std::vector<std::string> chain;
    // The walk follows upperLevel from the project and ends at the first nil handle. Here that
    // gives Proj, then Corp, whose own upper level is nil.
    for (SecurityLevel at{ORB_object(fixtureRepository::id(project))}; !at.isNil();
         at = at->upperLevel) {
        // Bounds the walk: a fourth level fails the test, so a chain that closed into a ring could
        // not loop forever.
        ASSERT_LT(chain.size(), 3u);
        // The image has to be loaded before text is read, and before the loop's step reads
        // upperLevel from the same proxy.
        at->guardAccess();
        chain.push_back(at->text.chars());
    }
    EXPECT_EQ(chain, (std::vector<std::string>{"Proj", "Corp"}));

    RoleRight right(fixtureRepository::id("Corp/Proj/rights/Designer"));
    // The fields below are plain members of the proxy and hold the peer's values once this has
    // loaded the image.
    right->guardAccess();
    EXPECT_EQ(right->type, RoleRight::ownRight);
    // The masks are compared whole, so an extra action bit would fail as well as a missing one.
    // Read and modify together make 8 + 16 = 24.
    EXPECT_EQ(right->allowedActions, Controlled::readAction | Controlled::modifyAction);
    EXPECT_EQ(right->prohibitedActions, static_cast<uint32_t>(Controlled::destroyAction));
    EXPECT_EQ(pathsOf(right->object), std::vector<std::string>{project});
    EXPECT_EQ(pathsOf(right->role), std::vector<std::string>{designer});
    EXPECT_TRUE(posted().empty());
}

} // namespace
