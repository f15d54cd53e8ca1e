// The role choices of the client context at the peer's fixture repository:
// the saved choices applied after a move, the tables read back from the
// server, the records of this run's choices and their repetition after a
// server switch.
#include "tests/context/ContextAtThePeer.h"

#include <set>

#include "repository/Corporate.h"
#include "repository/Project.h"
#include "repository/SecurityLevel.h"

namespace {

using namespace fixturePaths;
using Log = std::vector<std::string>;
// The choices that a context applies are reported to the process-wide
// context as well. It is made once, before the first test, at no level and
// with a store of its own, so that it neither replaces the test's
// configuration nor adds requests of its own.
class RoleChoices : public ContextAtThePeer {
protected:
    void SetUp() override {
        ContextAtThePeer::SetUp();
        static bool made = false;
        if (made)
            return;
        auto* store = new FixtureConfiguration;
        store->set("K5_levelpath", "", K5_PW);
        setGlobalEnvironment(store);
        ClientContext::global();
        delete setGlobalEnvironment(&configuration);
        made = true;
        ASSERT_TRUE(messages().empty()) << testing::PrintToString(messages());
    }
};

const std::string currentUser = call(corporate, "Corporate", 9, {});

std::string activation(const std::string& level, const std::string& role) {
    return call(level, "SecurityLevel", 8, xdrString(role));
}

std::string deactivation(const std::string& level, const std::string& role) {
    return call(level, "SecurityLevel", 9, xdrString(role));
}

// The activations and deactivations among the entries, each checked to come
// right after the current user was asked for.
std::multiset<std::string> choicesIn(const Log& log) {
    std::multiset<std::string> choices;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].find(" SecurityLevel 8 ") == std::string::npos &&
            log[i].find(" SecurityLevel 9 ") == std::string::npos)
            continue;
        EXPECT_TRUE(i > 0 && log[i - 1] == currentUser) << log[i];
        choices.insert(log[i]);
    }
    return choices;
}

// The entries of a role table as "name=flag", sorted.
std::set<std::string> entriesOf(const ClientContext::RoleTable& table) {
    std::set<std::string> entries;
    ValueDictIter<String, int> walk(table);
    for (auto* e = walk.first(); e != nullptr; e = walk.next())
        entries.insert(std::string(e->key.chars()) + "=" + std::to_string(e->value));
    return entries;
}

SecurityLevel levelAt(const std::string& path) {
    return SecurityLevel(ORB_object(fixtureRepository::id(path)));
}

TEST_F(RoleChoices, SavedChoicesAreAppliedAfterAMove) {
    start();
    struct Case {
        const char* name;
        const char* saved;
        std::multiset<std::string> choices;
    };
    const Case cases[] = {
        {"a trailing \":\" is a role with the empty name", "a:!b:",
         {activation(corporate, "a"), activation(corporate, ""), deactivation(corporate, "b")}},
        {"the user's own name is no role", "u1:!c", {deactivation(corporate, "c")}},
        {"nothing saved", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configuration.set("K5_corproles__Corp", c.saved, K5_PW);
        ClientContext context;
        const size_t calls = requestLog().size();
        ASSERT_EQ(context.setLevelPath(String("/Corp")), 0);
        EXPECT_EQ(choicesIn(requestLogFrom(calls)), c.choices);
        EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
    }
}

TEST_F(RoleChoices, ARefusedChoiceLeavesNoMessage) {
    start(R"("answers": [{"interface": "SecurityLevel", "op": 8, "results": [["int", -1]],)"
          R"( "messages": [[2, 112120, "refused"]]}])");
    configuration.set("K5_corproles__Corp", "a", K5_PW);
    ClientContext context;
    CountingSubscriber subscriber;
    context.addSubscriber(&subscriber);
    EXPECT_EQ(context.setLevelPath(String("/Corp")), 0);
    EXPECT_EQ(choicesIn(requestLog()), std::multiset<std::string>{activation(corporate, "a")});
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
    EXPECT_EQ(subscriber.told, 1);
}

TEST_F(RoleChoices, AnotherProjectOfTheSameCorporateAppliesItsTableOnly) {
    start();
    configuration.set("K5_corproles__Corp", "c", K5_PW);
    configuration.set("K5_projroles__Proj", "p", K5_PW);
    // Without a table of its own a project takes the plain variable.
    configuration.set("K5_projroles", "!q", K5_PW);
    ClientContext context;
    size_t calls = requestLog().size();
    ASSERT_EQ(context.setLevelPath(String("/Corp/Proj")), 0);
    EXPECT_EQ(choicesIn(requestLogFrom(calls)),
              (std::multiset<std::string>{activation(corporate, "c"), activation(project, "p")}));
    calls = requestLog().size();
    ASSERT_EQ(context.setLevelPath(String("/Corp/Other Project")), 0);
    EXPECT_EQ(choicesIn(requestLogFrom(calls)),
              std::multiset<std::string>{deactivation("Corp/Other Project", "q")});
    EXPECT_EQ(entriesOf(context.projectRoles()), std::set<std::string>{"q=0"});
    EXPECT_EQ(variable("K5_projroles__Other Project"), "!q");
    // Back at the same project nothing is applied again.
    calls = requestLog().size();
    ASSERT_EQ(context.setLevelPath(String("/Corp/Other Project")), 0);
    EXPECT_TRUE(choicesIn(requestLogFrom(calls)).empty());
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

TEST_F(RoleChoices, TheTablesAreReadBackWhenAChoiceIsMade) {
    start();
    // A role the server no longer returns keeps its entry.
    configuration.set("K5_projroles__Proj", "!Gone", K5_PW);
    ClientContext context;
    ASSERT_EQ(context.setLevelPath(String("/Corp/Proj")), 0);
    CountingSubscriber subscriber;
    context.addSubscriber(&subscriber);
    const SecurityLevel proj = levelAt(project);
    EXPECT_EQ(context.roleActivated(proj, "Designer"), 0);
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
    // The corporate's Admin is the user's too, but off by default.
    EXPECT_EQ(entriesOf(context.corporateRoles()), std::set<std::string>{"Admin=0"});
    EXPECT_EQ(entriesOf(context.projectRoles()),
              (std::set<std::string>{"Gone=0", "Designer=1", "Admin=0"}));
    EXPECT_EQ(variable("K5_corproles__Corp"), "!Admin");
    EXPECT_EQ(variable("K5_projroles__Proj"),
              ClientContext::roleTableText(context.projectRoles()).chars());
    EXPECT_NE(variable("K5_projroles__Proj").find("!Gone"), std::string::npos);
    EXPECT_EQ(subscriber.told, 1);
}

TEST_F(RoleChoices, AFailedReadIsReportedAndNotPublished) {
    start(R"("answers": [{"interface": "SecurityLevel", "op": 7, "results": [["int", 0]],)"
          R"( "messages": [[2, 112053, "no roles"]]}])");
    ClientContext context;
    ASSERT_EQ(context.setLevelPath(String("/Corp")), 0);
    CountingSubscriber subscriber;
    context.addSubscriber(&subscriber);
    const size_t calls = requestLog().size();
    EXPECT_EQ(context.roleActivated(levelAt(corporate), "Designer"), -1);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), seen({{ERROR, 115025, {}}})[0]);
    EXPECT_EQ(subscriber.told, 0);
    for (const std::string& entry : requestLogFrom(calls))
        EXPECT_EQ(entry.find("Corporate 21"), std::string::npos) << entry;
}

TEST_F(RoleChoices, ChoicesAreRecordedAndRepeatedAfterAServerSwitch) {
    start();
    ClientContext context;
    ASSERT_EQ(context.setLevelPath(String("/Corp/Proj")), 0);
    const SecurityLevel corp = levelAt(corporate), proj = levelAt(project);
    // While notification is disabled a choice is recorded but nothing asked.
    context.notifyDisable();
    size_t calls = requestLog().size();
    EXPECT_EQ(context.roleActivated(corp, "x"), 0);
    EXPECT_EQ(context.roleDeactivated(proj, "y"), 0);
    EXPECT_EQ(context.roleActivated(proj, "z"), 0);
    EXPECT_EQ(context.roleDeactivated(proj, "z"), 0);
    EXPECT_TRUE(requestLogFrom(calls).empty());
    context.notifyEnable();
    EXPECT_EQ(recorded(context.activatedRoles(), corp), std::set<std::string>{"x"});
    EXPECT_EQ(recorded(context.deactivatedRoles(), proj), std::set<std::string>{"y"});
    EXPECT_TRUE(recorded(context.activatedRoles(), proj).empty());

    calls = requestLog().size();
    context.serverSwitched(nullptr);
    Log choices;
    for (const std::string& entry : requestLogFrom(calls))
        if (entry.find(" SecurityLevel ") != std::string::npos)
            choices.push_back(entry);
    // The activations first; the choice taken back is not repeated.
    EXPECT_EQ(choices, (Log{activation(corporate, "x"), deactivation(project, "y")}));
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

TEST_F(RoleChoices, TheWalkUpTheLevelsEndsWhereItMeetsALevelAgain) {
    start();
    ClientContext context;
    const SecurityLevel nowhere = levelAt(project);
    ClientContext::RoleTable table(hashString);
    // Without a corporate there is nobody to ask for the user.
    EXPECT_EQ(context.readRoleTable(nowhere, table), -1);
    EXPECT_EQ(messages(), seen({{ERROR, 115026, {"Corporate"}}}));
    EXPECT_TRUE(requestLog().empty());

    ASSERT_EQ(context.setLevelPath(String("/Corp")), 0);
    handler.clear();
    // The corporate's image, once loaded, says the project encloses it.
    Corporate_proxy* corp = context.currentCorporate().proxy();
    corp->guardAccess();
    corp->upperLevel = nowhere;
    EXPECT_EQ(context.readRoleTable(nowhere, table), -1);
    EXPECT_EQ(messages(), seen({{ERROR, 115027, {idText(project)}}}));
    EXPECT_TRUE(table.isEmpty());
    corp->upperLevel = SecurityLevel();
}

} // namespace
