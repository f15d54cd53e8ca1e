// The Tcl classes of access control at the peer's fixture repository: action
// names and masks, the enumeration results of a right, the conversions that
// fail before anything is sent, the finders, and the methods whose bodies
// run on the client (the use of a role link, the activation of a role),
// which keep the client context in step.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <string>
#include <vector>

#include "context/ClientContext.h"
#include "tests/context/FreshProcess.h"
#include "tests/repository/tcl/ScriptCases.h"

namespace {

const std::string project = "Corp/Proj";
const std::string roleLink = project + "/roleLinks/u1";

class AccessControlClasses : public ScriptCases {
protected:
    void letAll() {
        // A controlled object of no class of its own: its calls go out
        // under Controlled.
        let("ctl", "Controlled", "images/ControlledClass");
        let("right", "RoleRight", project + "/rights/DesignerChild");
        let("user", "User", "Corp/users/u1");
        let("role", "Role", "Corp/roles/Designer");
        let("level", "SecurityLevel", project);
        let("link", "UserRoleLink", roleLink);
    }
    // Runs body in a fresh run of this program with the global client
    // context at the corporate; its failed expectations come back.
    template <class Body> void withContext(const std::string& more, Body body) {
        expectInFreshProcess([&] {
            testing::TestPartResultArray failures;
            {
                const testing::ScopedFakeTestPartResultReporter reporter(
                    testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
                start(more);
                configuration.set("K5_levelpath", "/Corp", K5_PW);
                // The context destroys the store it replaces.
                setGlobalEnvironment(new FixtureConfiguration(configuration));
                ClientContext::global();
                handler.clear();
                letAll();
                body();
            }
            std::string faults;
            for (int i = 0; i < failures.size(); ++i)
                faults += failures.GetTestPartResult(i).message() + std::string("\n");
            return faults;
        });
    }
};

const char* const actionNames =
    "noAction, firstAction, controlAction, createAction, destroyAction, readAction, "
    "modifyAction, insertAction, removeAction, freezeAction, unfreezeAction, "
    "modifyStatusAction, lastAction";

TEST_F(AccessControlClasses, WordsResultsAndWhatGoesOut) {
    const std::string once = R"("once": true)";
    start(scriptedAnswers({
        scriptedAnswer("Controlled", 3, R"(["int", 1])"),
        scriptedAnswer("Controlled", 5, R"(["int", 0])"),
        scriptedAnswer("RoleRight", 1, R"(["int", 2])", once),
        scriptedAnswer("RoleRight", 1, R"(["int", 5])", once),
    }));
    letAll();
    const std::string nil = ok("ORB::nil");
    run({
        {"$ctl hasPermission {readAction modifyAction}", "1", {}, {"Controlled 3"}, {"00000018"}},
        {"$ctl hasPermission bogus", "", {113002}, {}, {}, {"bogus", "Controlled::Action", actionNames}},
        {"$ctl modifyPermission r 10 0x10 010", "0", {}, {"Controlled 5"},
         {hexBytes(xdrString("r") + words({10, 16, 8}))}},
        {"$ctl modifyPermission r readAction 0 0", "", {210048}, {}, {}, {"readAction"}},
        {"$ctl controlledActions", "1023"},
        {"$right type", "childRight"},
        {"$right allowedActions", "10"},
        {"$right prohibitedActions", "0"},
        {"$right object", nameOf(project + "/configs")},
        {"$right access readAction", "allowed", {}, {"RoleRight 1"}, {"00000008"}},
        {"$right access readAction", "", {113003}, {"RoleRight 1"}, {"00000008"}, {"5", "RoleRight::Access"}},
        {"$user roles $role", "", {210037}, {}, {}, {"Role", "SecurityLevel"}},
        {"$user findRoleLink $level Designer", nameOf(roleLink), {}, {"User 3"}},
        {"$user findRoleLink $level Admin", nil, {}, {"User 3"}},
        {"$role findUserLink $level u1", nameOf(roleLink), {}, {"Role 3"}},
        {"$level findUserRoleLink $user $role", nameOf(roleLink), {}, {"SecurityLevel 6"}},
        // The role is converted before the use.
        {"$level createUserRoleLink u nosuch bogus", "", {210036}, {}, {}, {"nosuch"}},
        {"$level activate", "", {210023, 113006}, {}, {}, {}, "\n  activate(String role)\n"},
        {"$link use", "defaultOn"},
        {"$link use bogus", "", {113002}, {}, {},
         {"bogus", "UserRoleLink::Use", "noUse, defaultOff, defaultOn, alwaysOn"}},
        {"$link use a b", "", {210023, 113006}, {}, {}, {}, "\n  use(UserRoleLink::Use newUse)\n"},
    });
}

TEST_F(AccessControlClasses, TheUseOfALinkIsSentAndTheContextFollows) {
    withContext("", [&] {
        for (const char* use : {"alwaysOn", "{defaultOff defaultOn}"}) {
            SCOPED_TRACE(use);
            const size_t m = mark();
            EXPECT_EQ(ok(std::string("$link use ") + use), "0");
            const std::vector<std::string> calls = sent(m);
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls[0], "UserRoleLink 1");
            EXPECT_EQ(argsSent(m)[0], "00000003");
        }
    });
}

TEST_F(AccessControlClasses, ARoleTheContextCannotTakeFailsTheActivation) {
    // The context's new reading of the roles fails.
    const std::string unreadable = scriptedAnswers({scriptedAnswer(
        "SecurityLevel", 7, R"(["int", 0])", R"("messages": [[2, 120013, "no roles"]])")});
    withContext(unreadable, [&] {
        const size_t m = mark();
        const std::vector<int> got = fails("$level activate r");
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], 112120);
        const std::vector<std::string> calls = sent(m);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], "SecurityLevel 8");
        EXPECT_EQ(argsSent(m)[0], hexBytes(xdrString("r")));
    });
}

} // namespace
