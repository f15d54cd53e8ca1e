// The client context's moves at the peer's fixture repository: what each
// level is resolved by, how names split, the messages of levels that do not
// exist, moves that fail leaving everything as it was, moves by object ids,
// what a move publishes, and the paths built from objects.
#include "tests/context/ContextAtThePeer.h"

#include "tests/context/FreshProcess.h"

#include "repository/ConfigVersion.h"
#include "repository/ControlledObject.h"
#include "repository/Corporate.h"
#include "repository/CustomLevelVersion.h"
#include "repository/FileVersion.h"
#include "repository/PhaseVersion.h"
#include "repository/Project.h"
#include "repository/SystemFileReference.h"
#include "repository/SystemVersion.h"

namespace {

using namespace fixturePaths;
using Log = std::vector<std::string>;
using ClientContextMoves = ContextAtThePeer;

// What a context shows of its position: the path, and each level object's
// fixture path ("-" for nil).
std::vector<std::string> positionOf(const ClientContext& context) {
    // Slot 0 is the path and slots 1 to 6 are the levels, so comparing two results covers names
    // and objects together, and positionOf(context)[0] gives the path alone.
    std::vector<std::string> shown{context.currentLevelString().chars()};
    for (int level = 1; level <= 6; ++level) {
        const ControlledObject object = context.levelObjectAt(level);
        const auto paths = fixtureRepository::pathsOf(object);
        // An object for which pathsOf finds nothing shows as "-". When it finds several paths, the
        // first one stands for the object.
        shown.push_back(paths.empty() ? "-" : paths[0]);
    }
    return shown;
}

// Each look-up is sent to the object that the one before it found, so the log reads as a chain:
// the name service gives the corporate, the corporate the project, and so on down to the system
// version, which gives the file. Comparing the whole log pins the order and also rules out extra
// requests.
TEST_F(ClientContextMoves, AMoveByNamesResolvesEachLevelUnderItsParent) {
    start();
    ClientContext context;
    CountingSubscriber first, second;
    context.addSubscriber(&first);
    context.addSubscriber(&second);
    ASSERT_EQ(context.setLevelPath(String(ordersPath)), 0);
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
    // Two-part names travel as two strings: "Main:1" becomes "Main" and "1", "Orders.cad" becomes
    // "Orders" and "cad". The closing Corporate 21 call carries the project's id although the move
    // ended at a file, because the project is the security level there.
    EXPECT_EQ(requestLog(),
              (Log{nameRequest("Corporate"),
                   call(corporate, "Corporate", 14, xdrString("Proj")),
                   call(project, "Project", 7, xdrString("Main") + xdrString("1")),
                   call(configVersion, "ConfigVersion", 7,
                        xdrString("Analysis") + xdrString("Analysis")),
                   call(phaseVersion, "PhaseVersion", 11, xdrString("Billing") + xdrString("system")),
                   call(systemVersion, "SystemVersion", 15, xdrString("Orders") + xdrString("cad")),
                   call(corporate, "Corporate", 21, xdrId(fixtureRepository::id(project)))}));
    EXPECT_EQ(positionOf(context), (std::vector<std::string>{ordersPath, corporate, project,
                                                             configVersion, phaseVersion,
                                                             systemVersion, orders}));
    EXPECT_EQ(variable("K5_levelpath"), ordersPath);
    EXPECT_EQ(variable("K5_levelpath_ids"),
              idPath({corporate, project, configVersion, phaseVersion, systemVersion, orders}));
    EXPECT_EQ(variable("K5_corproles__Corp"), "");
    EXPECT_EQ(variable("K5_projroles__Proj"), "");
    for (const char* name :
         {"K5_levelpath", "K5_levelpath_ids", "K5_corproles__Corp", "K5_projroles__Proj"})
        EXPECT_EQ(accessOf(name), K5_PW) << name;
    // One notification covers the whole move of six levels, and each subscriber gets its own.
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
}

TEST_F(ClientContextMoves, TheQueriesAnswerFromThePosition) {
    start();
    ClientContext context;
    ASSERT_EQ(context.setLevelPath(String(ordersPath)), 0);
    // Taken after the move, so the comparison of log sizes further down proves that none of the
    // queries in between sent a request.
    const size_t before = requestLog().size();
    EXPECT_EQ(context.currentLevel(), 6);
    EXPECT_STREQ(context.currentLevelName().chars(), "Orders.cad");
    EXPECT_STREQ(context.levelNameAt(3).chars(), "Main:1");
    EXPECT_EQ(context.currentLevelIdString().chars(),
              idPath({corporate, project, configVersion, phaseVersion, systemVersion, orders}));
    EXPECT_EQ(context.currentLevelIds().depth(), 6);
    using fixtureRepository::pathsOf;
    using Paths = std::vector<std::string>;
    EXPECT_EQ(pathsOf(context.currentCorporate()), Paths{corporate});
    EXPECT_EQ(pathsOf(context.currentProject()), Paths{project});
    EXPECT_EQ(pathsOf(context.currentConfig()), Paths{configVersion});
    EXPECT_EQ(pathsOf(context.currentPhase()), Paths{phaseVersion});
    EXPECT_EQ(pathsOf(context.currentSystem()), Paths{systemVersion});
    EXPECT_EQ(pathsOf(context.currentFile()), Paths{orders});
    EXPECT_EQ(pathsOf(context.currentLevelObject()), Paths{orders});
    // Numbers just outside 1 to 6 give a nil object and post nothing, as the check for empty
    // messages below confirms.
    EXPECT_TRUE(context.levelObjectAt(0).isNil());
    EXPECT_TRUE(context.levelObjectAt(7).isNil());
    // The custom levels are the project down to the system version.
    EXPECT_EQ(pathsOf(context.currentCustomLevel()), Paths{systemVersion});
    // Indexed by level from 0 to 6. Slots 0, 1 and 6 are empty because neither the corporate nor
    // the file counts as a custom level.
    const Paths customLevels[] = {{}, {}, {project}, {configVersion}, {phaseVersion},
                                  {systemVersion}, {}};
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(pathsOf(context.customLevelAt(level)), customLevels[level]) << level;
    // The position is a file, yet the security level is the project; it becomes the corporate when
    // no project is entered, and nil at the empty path.
    EXPECT_EQ(pathsOf(context.currentSecurityLevel()), Paths{project});
    EXPECT_EQ(requestLog().size(), before);
    EXPECT_TRUE(messages().empty());

    // Higher up: the custom level and the security level follow the depth.
    ASSERT_EQ(context.setLevelPath(String("/Corp")), 0);
    EXPECT_TRUE(context.currentCustomLevel().isNil());
    EXPECT_EQ(pathsOf(context.currentSecurityLevel()), Paths{corporate});
    ASSERT_EQ(context.setLevelPath(String("")), 0);
    EXPECT_TRUE(context.currentSecurityLevel().isNil());
    EXPECT_STREQ(context.currentLevelName().chars(), "");
    // The messages were still empty before the two moves upwards, and a move to the empty path
    // posts none itself, so this one comes from the queries.
    EXPECT_EQ(messages(), seen({{ERROR, 115009, {"Invalid"}}}));
}

// A name is split before anything is asked about it. One that cannot be split therefore fails
// without a request of its own, and the last entry in the log is the look-up of the level above.
// One that splits but is not found leaves its own look-up as the last entry.
TEST_F(ClientContextMoves, NamesSplitAtTheirLastSeparator) {
    start();
    struct Case {
        const char* path;
        // The newest log entry after the move, which shows how far down the walk came.
        std::string lastCall;
        int result;
        std::vector<Expected> posted;
    };
    const std::string main1 = "/Corp/Proj/Main:1/Analysis.Analysis/Billing.system/";
    // For example, "a:b:2" is cut at its last ":" into "a:b" and "2", and "dir:sub.x.cad" at its
    // last "." into "dir:sub.x" and "cad". In a file name the ":" is then sent as "/", giving
    // "dir/sub.x", while the message keeps the spelling of the path.
    const Case cases[] = {
        {"/Corp/Proj/a:b:2", call(project, "Project", 7, xdrString("a:b") + xdrString("2")), -1,
         {{ERROR, 115013, {"a:b", "2", "Proj"}}}},
        {"/Corp/Proj/Main:1/Analysis", call(project, "Project", 7,
                                            xdrString("Main") + xdrString("1")),
         -1, {{ERROR, 115014, {"Analysis"}}}},
        {"/Corp/Proj/Main", call(corporate, "Corporate", 14, xdrString("Proj")), -1,
         {{ERROR, 115012, {"Main"}}}},
        {"/Corp/Proj/Main:1/Analysis.Analysis/Billing",
         call(configVersion, "ConfigVersion", 7, xdrString("Analysis") + xdrString("Analysis")),
         -1, {{ERROR, 115016, {"Billing"}}}},
        {"/Corp/Proj/Main:1/Analysis.Analysis/Billing.system/Orders",
         call(phaseVersion, "PhaseVersion", 11, xdrString("Billing") + xdrString("system")), -1,
         {{ERROR, 115018, {"Orders"}}}},
        {"/Corp/Proj/Main:1/Analysis.Analysis/Billing.system/Sales:Flow.ccd",
         call(corporate, "Corporate", 21, xdrId(fixtureRepository::id(project))), 0, {}},
        {"/Corp/Proj/Main:1/Analysis.Analysis/Billing.system/dir:sub.x.cad",
         call(systemVersion, "SystemVersion", 15, xdrString("dir/sub.x") + xdrString("cad")),
         -1, {{ERROR, 115019, {"dir:sub.x", "cad", "system", "Billing", "1"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        handler.clear();
        // A new context for each case starts at no level, so every walk begins at the corporate
        // and owes nothing to the case before.
        ClientContext context;
        EXPECT_EQ(context.setLevelPath(String(c.path)), c.result);
        EXPECT_EQ(requestLog().back(), c.lastCall);
        EXPECT_EQ(messages(), seen(c.posted));
    }
    // The file version of "Sales:Flow.ccd" is looked up by "Sales/Flow".
    const Log log = requestLog();
    // The successful move ends with the Corporate 21 call, so its last entry cannot show the file
    // look-up and the whole log has to be searched.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        call(systemVersion, "SystemVersion", 15,
                             xdrString("Sales/Flow") + xdrString("ccd"))),
              log.end());
}

// The reverse of the look-up by name: the path text is rebuilt from the objects, and the "/"
// inside the file's name is written as ":" because "/" already separates the levels.
TEST_F(ClientContextMoves, AFileNameQualifiedByItsItemComesBackFromTheIds) {
    start();
    ClientContext context;
    const std::string ids =
        idPath({corporate, project, configVersion, phaseVersion, systemVersion, accounts});
    ASSERT_EQ(context.setLevelIds(String(ids.c_str())), 0);
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
    EXPECT_STREQ(context.currentLevelString().chars(),
                 "/Corp/Proj/Main:1/Analysis.Analysis/Billing.system/Sales:Flow.ccd");
    EXPECT_EQ(variable("K5_levelpath_ids"), ids);
    // By ids no level is looked up by name.
    for (const std::string& entry : requestLog())
        EXPECT_EQ(entry.find(" 14 "), std::string::npos) << entry;
}

// These names all split correctly, so the look-up is made and finds nothing. Each level has its
// own message number, and the parameters give the parts of the missing name first and then those
// of its parent: "Analysis", "Design", then "Main", "1".
TEST_F(ClientContextMoves, LevelsThatDoNotExistAreNamedWithTheirParents) {
    start();
    struct Case {
        const char* path;
        std::vector<Expected> posted;
    };
    const Case cases[] = {
        {"/Corp/Nowhere", {{ERROR, 115011, {"Nowhere", "Corp"}}}},
        {"/Corp/Proj/Main:7", {{ERROR, 115013, {"Main", "7", "Proj"}}}},
        {"/Corp/Proj/Main:1/Analysis.Design",
         {{ERROR, 115015, {"Analysis", "Design", "Main", "1"}}}},
        {"/Corp/Proj/Main:1/Analysis.Analysis/Billing.cad",
         {{ERROR, 115017, {"Billing", "cad", "Analysis", "Analysis", "1"}}}},
        // The file as written; the system's type before its name.
        {"/Corp/Proj/Main:1/Analysis.Analysis/Billing.system/dir:sub.cad",
         {{ERROR, 115019, {"dir:sub", "cad", "system", "Billing", "1"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        handler.clear();
        ClientContext context;
        EXPECT_EQ(context.setLevelPath(String(c.path)), -1);
        EXPECT_EQ(messages(), seen(c.posted));
        // In "/Corp/Proj/Main:7" the corporate and the project were found before the failure, yet
        // the context stays at depth 0: a path is taken as a whole or not at all.
        EXPECT_EQ(context.currentLevel(), 0);
    }
    // No case published anything, so the variable was never set; a move to the empty path would
    // have left "" here instead.
    EXPECT_EQ(variable("K5_levelpath"), "<none>");
}

// The scripted answer combines a nil reference with an error. The nil alone would bring message
// 115013 for the missing configuration version; since the reply already explains itself, that
// message is left out.
TEST_F(ClientContextMoves, ALookUpThatPostsMessagesAddsNoneOfItsOwn) {
    start(R"("answers": [{"interface": "Project", "op": 7, "results": [["ref", null]],)"
          R"( "messages": [[2, 112201, "refused"]]}])");
    ClientContext context;
    EXPECT_EQ(context.setLevelPath(String("/Corp/Proj/Main:1")), -1);
    EXPECT_EQ(posted(), (std::vector<Posted>{{ERROR, 112201}}));
}

// A note on the reply of a look-up that found its level is no failure: the
// move is made and the note stays for the caller to show; an error on the
// same reply fails the move.
TEST_F(ClientContextMoves, ANoteOnALookUpThatFoundItsLevelFailsNothing) {
    // The severity put on the scripted reply, and the result that setLevelPath must then give.
    struct Case {
        int severity;
        int answer;
    };
    const Case cases[] = {{MESSAGE, 0}, {WARNING, 0}, {ERROR, -1}};
    std::string matching;
    // Builds one rule per case, told apart by "nth". Each move below makes exactly one Corporate
    // 14 request, so the first move meets the MESSAGE, the second the WARNING and the third the
    // ERROR. Changing the order of the cases, or adding a project look-up, would shift that
    // pairing.
    for (int nth = 1; nth <= 3; ++nth)
        matching += std::string(nth == 1 ? "" : ", ") + R"({"interface": "Corporate", "op": 14, "nth": )" +
                    std::to_string(nth) + R"(, "messages": [[)" + std::to_string(cases[nth - 1].severity) +
                    R"(, 112201, "a note"]]})";
    start(R"("matching": [)" + matching + "]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.severity);
        handler.clear();
        ClientContext context;
        EXPECT_EQ(context.setLevelPath(String("/Corp/Proj/Main:1")), c.answer);
        ASSERT_FALSE(posted().empty());
        EXPECT_EQ(posted().front(), (Posted{c.severity, 112201}));
        // With the ERROR the look-up still finds its project, so it is the severity alone that
        // keeps the position empty.
        EXPECT_EQ(positionOf(context)[0], c.answer == 0 ? "/Corp/Proj/Main:1" : "");
    }
}

// A corporate that cannot be had says whether the name service answered.
TEST_F(ClientContextMoves, ACorporateThatCannotBeLookedUp) {
    const struct {
        const char* name;
        const char* path;
        std::string scenario;
        // Number of the last message. 115024 is reserved for a name service that answered and does
        // not know the name; an unusable reply gives 115088, the same as when the name service was
        // not asked at all.
        int last;
        bool asked; // whether the name service was asked
    } cases[] = {
        {"a name the broker knows no implementation of", "/Nobody", "", 115088, false},
        {"a name service that does not know it", "/Corp",
         R"("matching": [{"kind": 3, "results_hex": "ffffffff00000000"}])", 115024, true},
        {"a name-service reply that cannot be read", "/Corp",
         R"("matching": [{"kind": 3, "results_hex": "00000000"}])", 115088, true},
        {"a name-service reply without its answer", "/Corp", R"("matching": [{"kind": 3, "results_hex": ""}])",
         115088, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a peer running its own scenario. The count of name-service entries
        // below is at most 1 per case, so it also relies on the log starting anew with the peer.
        stopPeer();
        start(c.scenario);
        ClientContext context;
        EXPECT_EQ(context.setLevelPath(String(c.path)), -1);
        const std::vector<Seen> got = messages();
        ASSERT_FALSE(got.empty());
        // Earlier messages may explain the cause, so only the last is compared. c.path + 1 skips
        // the leading "/", turning "/Corp" into the name "Corp".
        EXPECT_EQ(got.back(), seen({{ERROR, c.last, {c.path + 1}}})[0]) << testing::PrintToString(got);
        size_t asked = 0;
        for (const std::string& entry : requestLog())
            asked += entry.rfind("name service", 0) == 0;
        EXPECT_EQ(asked, c.asked ? 1u : 0u);
    }
}

// Starts from a full position of six levels and lets three kinds of move fail at different depths.
// After each, the objects, both published variables, the subscriber's count and the requests to
// the server must show no trace of the levels that were resolved before the failure.
TEST_F(ClientContextMoves, AFailedMoveLeavesEverythingAsItWas) {
    start();
    ClientContext context;
    CountingSubscriber subscriber;
    context.addSubscriber(&subscriber);
    ASSERT_EQ(context.setLevelPath(String(ordersPath)), 0);
    const std::vector<std::string> before = positionOf(context);
    const std::string savedPath = variable("K5_levelpath");
    const std::string savedIds = variable("K5_levelpath_ids");
    // Copied from a real id with just the counter changed, so the text is well formed and the move
    // fails on the missing object, not on parsing.
    OBID missing = fixtureRepository::id(configVersion);
    missing.counter = 99999;
    struct Case {
        const char* name;
        std::function<int()> move;
        int lastNumber;
    };
    const Case cases[] = {
        {"by names, at the configuration level",
         [&] { return context.setLevelPath(String("/Corp/Other Project/Main:1")); }, 115013},
        {"by ids, the third naming no object",
         [&] {
             // The corporate and the project are valid and resolve first; the failure comes at the
             // third id, when there is already partial progress to discard.
             return context.setLevelIds(
                 String((idPath({corporate, project}) + "/" + missing.text().chars()).c_str()));
         },
         115003},
        {"sideways, to a file that does not exist",
         [&] { return context.changeLevel("Nothing.cad"); }, 115019},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        // Marks the end of the log, so that the search below sees this move's requests and not the
        // Corporate 21 call of the successful move before.
        const size_t calls = requestLog().size();
        EXPECT_EQ(c.move(), -1);
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(numbers().back(), c.lastNumber);
        EXPECT_EQ(positionOf(context), before);
        EXPECT_EQ(variable("K5_levelpath"), savedPath);
        EXPECT_EQ(variable("K5_levelpath_ids"), savedIds);
        // The 1 comes from the first, successful move; a failed one tells nobody.
        EXPECT_EQ(subscriber.told, 1);
        for (const std::string& entry : requestLogFrom(calls))
            EXPECT_EQ(entry.find("Corporate 21"), std::string::npos) << entry;
    }
    // A move of one level that fails keeps the deeper levels as well.
    ASSERT_EQ(context.setLevelPath(String("/Corp/Proj/Main:1/Analysis.Analysis")), 0);
    const std::vector<std::string> atThePhase = positionOf(context);
    handler.clear();
    EXPECT_EQ(context.changeLevel("Analysis.Design"), -1);
    EXPECT_EQ(numbers(), std::vector<int>{115015});
    EXPECT_EQ(positionOf(context), atThePhase);
    // Two moves have succeeded by now, to the file and to the phase; the four failed ones added
    // nothing.
    EXPECT_EQ(subscriber.told, 2);
}

// The steps build on one another: each starts at the position the previous one left, so their
// order matters. Moves down and sideways are tried by name and by id, and every result is checked
// against the path, the messages, the notifications and the published variable.
TEST_F(ClientContextMoves, OneLevelAtATime) {
    start();
    ClientContext context;
    CountingSubscriber subscriber;
    context.addSubscriber(&subscriber);
    struct Step {
        const char* name;
        std::function<int()> move;
        int result;
        const char* path;
        std::vector<Expected> posted;
    };
    // The first three have no level to leave or replace and must fail at depth 0. The later ones
    // go down to "Main:1", across to "Main:2" and back by id, then up to the project.
    const Step steps[] = {
        {"up at depth 0", [&] { return context.upLevel(); }, -1, "", {{ERROR, 115004, {}}}},
        {"change at depth 0", [&] { return context.changeLevel("Corp"); }, -1, "",
         {{ERROR, 115007, {}}}},
        {"change by id at depth 0",
         [&] { return context.changeLevelId(ControlledObject(fixtureRepository::id(corporate))); },
         -1, "", {{ERROR, 115007, {}}}},
        {"down by name", [&] { return context.downLevel("Corp"); }, 0, "/Corp", {}},
        {"down by name again", [&] { return context.downLevel("Proj"); }, 0, "/Corp/Proj", {}},
        {"down by id",
         [&] {
             return context.downLevelId(ControlledObject(fixtureRepository::id(configVersion)));
         },
         0, "/Corp/Proj/Main:1", {}},
        {"sideways by name", [&] { return context.changeLevel("Main:2"); }, 0,
         "/Corp/Proj/Main:2", {}},
        {"sideways by id",
         [&] {
             return context.changeLevelId(ControlledObject(fixtureRepository::id(configVersion)));
         },
         0, "/Corp/Proj/Main:1", {}},
        {"up", [&] { return context.upLevel(); }, 0, "/Corp/Proj", {}},
    };
    int told = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        handler.clear();
        EXPECT_EQ(s.move(), s.result);
        EXPECT_STREQ(context.currentLevelString().chars(), s.path);
        EXPECT_EQ(messages(), seen(s.posted));
        told += s.result == 0 ? 1 : 0;
        EXPECT_EQ(subscriber.told, told);
        EXPECT_EQ(variable("K5_levelpath"), told > 0 ? s.path : "<none>");
    }
    // Going up drops the object of the level left behind, not just its name in the path.
    EXPECT_TRUE(context.currentConfig().isNil());

    // At the file level nothing goes further down.
    ASSERT_EQ(context.setLevelPath(String(ordersPath)), 0);
    handler.clear();
    EXPECT_EQ(context.downLevel("more"), -1);
    const ControlledObject other(fixtureRepository::id(accounts));
    EXPECT_EQ(context.downLevelId(other), -1);
    // The two ways down have separate messages, one quoting the name and the other the id text.
    EXPECT_EQ(messages(), seen({{ERROR, 115005, {"more"}}, {ERROR, 115006, {idText(accounts)}}}));
}

TEST_F(ClientContextMoves, TheEmptyPathLeavesEveryLevel) {
    start();
    ClientContext context;
    ASSERT_EQ(context.setLevelPath(String(ordersPath)), 0);
    // Subscribed after the first move, so the count below belongs to the move to the empty path
    // alone.
    CountingSubscriber subscriber;
    context.addSubscriber(&subscriber);
    const size_t calls = requestLog().size();
    ASSERT_EQ(context.setLevelPath(String("")), 0);
    EXPECT_EQ(positionOf(context), (std::vector<std::string>{"", "-", "-", "-", "-", "-", "-"}));
    // Both variables are set to the empty text, not removed. That difference lets a saved empty
    // position be told from none.
    EXPECT_EQ(variable("K5_levelpath"), "");
    EXPECT_EQ(variable("K5_levelpath_ids"), "");
    EXPECT_EQ(subscriber.told, 1);
    // Without a corporate nobody is told of a security level.
    EXPECT_TRUE(requestLogFrom(calls).empty());
    EXPECT_TRUE(messages().empty());
}

// From a system version the next level down is the file, and a file reference offered there is
// refused. Both entrances are tried, downLevelId and the direct setLevelObject, and neither may
// leave the object behind as the current file.
TEST_F(ClientContextMoves, AFileReferenceIsNoFileLevel) {
    start();
    ClientContext context;
    ASSERT_EQ(context.setLevelPath(String(billingPath)), 0);
    const ControlledObject reference(fixtureRepository::id(fileReference));
    // Makes sure the fixture really has this object; otherwise the refusal below could be that of
    // a nil handle.
    ASSERT_FALSE(reference.isNil());
    EXPECT_EQ(context.downLevelId(reference), -1);
    EXPECT_EQ(messages(), seen({{INTERNAL, 0,
                                 {"Not supported: % is a file reference", idText(fileReference)}}}));
    EXPECT_TRUE(context.currentFile().isNil());
    EXPECT_EQ(context.currentLevel(), 5);
    handler.clear();
    EXPECT_EQ(context.setLevelObject(6, ORB_object(fixtureRepository::id(fileReference))), -1);
    EXPECT_TRUE(context.currentFile().isNil());
}

TEST_F(ClientContextMoves, IdTextsThatGiveNoLevelObject) {
    start();
    struct Case {
        const char* name;
        std::string ids;
        // The complete sequence of message numbers, while lastParameters describes the final
        // message only.
        std::vector<int> numbers;
        std::vector<std::string> lastParameters;
    };
    // The malformed id posts two messages, one about the text and one about the level that wanted
    // it; an id of the wrong kind posts just the second. Without a leading "/" the text is
    // rejected as a path before any level is tried, so no level is named.
    const Case cases[] = {
        {"a malformed text", "/nonsense", {120015, 115003}, {"nonsense", "Corporate"}},
        {"a project where the corporate goes", idPath({project}), {115003},
         {idText(project), "Corporate"}},
        {"a corporate where the project goes", idPath({corporate, corporate}), {115003},
         {idText(corporate), "Project"}},
        {"no path at all", "nonsense", {115002}, {"nonsense"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        ClientContext context;
        EXPECT_EQ(context.setLevelIds(String(c.ids.c_str())), -1);
        EXPECT_EQ(numbers(), c.numbers);
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), seen({{ERROR, c.numbers.back(), c.lastParameters}})[0]);
        EXPECT_EQ(context.currentLevel(), 0);
    }
}

// resolveLevel works on a single level and needs its parent to be stored already, so callers must
// go from the top down. The message names the missing parent, "Project" for level 3, and no
// request is sent.
TEST_F(ClientContextMoves, ALevelIsResolvedOnlyUnderAParent) {
    start();
    ClientContext context;
    EXPECT_EQ(context.resolveLevel(3, "Main:1"), -1);
    EXPECT_EQ(context.resolveLevel(2, "Proj"), -1);
    EXPECT_EQ(messages(),
              seen({{ERROR, 115026, {"Project"}}, {ERROR, 115026, {"Corporate"}}}));
    EXPECT_TRUE(requestLog().empty());
    handler.clear();
    // Resolved one by one, the levels are stored but the path is not.
    EXPECT_EQ(context.resolveLevel(1, "Corp"), 0);
    EXPECT_EQ(context.resolveLevel(2, "Proj"), 0);
    EXPECT_EQ(fixtureRepository::pathsOf(context.currentProject()),
              std::vector<std::string>{project});
    // The depth follows the path and not the stored objects, so it stays 0 with two levels
    // resolved until rebuildLevelPath derives the path from them.
    EXPECT_EQ(context.currentLevel(), 0);
    EXPECT_EQ(context.rebuildLevelPath(), 0);
    EXPECT_STREQ(context.currentLevelString().chars(), "/Corp/Proj");
    EXPECT_TRUE(messages().empty());
}

// createPath takes one handle for each level from the corporate to the file. Empty handles before
// the first given one are filled from the current position; after it, the first empty handle ends
// the path and anything deeper is ignored.
TEST_F(ClientContextMoves, PathsFromObjects) {
    start();
    ClientContext context;
    ASSERT_EQ(context.setLevelPath(String(billingPath)), 0);
    const ConfigVersion main1(fixtureRepository::id(configVersion));
    const SystemVersion billing(fixtureRepository::id(systemVersion));
    struct Case {
        const char* name;
        // createPath hands over ownership, so the loop deletes each path after comparing it.
        LevelPath* made;
        const char* path;
    };
    // In the first case the corporate and project come from the position, and the missing phase
    // ends the path at "Main:1" although a system version is given. In the last the corporate is
    // given, so the empty project is already the gap and the path is "/Corp".
    const Case cases[] = {
        {"a gap after the given configuration version",
         context.createPath({}, {}, main1, {}, billing, {}), "/Corp/Proj/Main:1"},
        {"no handle: the current position", context.createPath({}, {}, {}, {}, {}, {}),
         billingPath},
        {"from the corporate",
         context.createPath(Corporate(fixtureRepository::id(corporate)), {}, main1, {}, {}, {}),
         "/Corp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.made, nullptr);
        EXPECT_STREQ(c.made->asString().chars(), c.path);
        delete c.made;
    }
    EXPECT_TRUE(messages().empty());

    // A configuration version without its configuration names no level.
    const ConfigVersion loose(fixtureRepository::id("images/ConfigVersion"));
    // Given a recognisable value beforehand, to show that a failed buildPath does not touch its
    // target.
    LevelPath target(String("/unchanged"));
    EXPECT_EQ(ClientContext::buildPath(target, context.currentCorporate(),
                                       context.currentProject(), loose, {}, {}, {}),
              -1);
    EXPECT_STREQ(target.asString().chars(), "/unchanged");
    // The same failure shows here as a null pointer. Neither function posts a message, so a caller
    // learns of it from the result alone.
    EXPECT_EQ(context.createPath({}, {}, loose, {}, {}, {}), nullptr);
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

// Disabling concerns subscribers only: the variables are still written and the server is still
// told of the security level.
TEST_F(ClientContextMoves, WithNotificationDisabledAMoveIsPublishedButNotTold) {
    start();
    ClientContext context;
    CountingSubscriber subscriber;
    context.addSubscriber(&subscriber);
    // Disables are counted. Two of them and one enable leave the count at 1, so notification is
    // still off during the move.
    context.notifyDisable();
    context.notifyDisable();
    context.notifyEnable();
    ASSERT_EQ(context.setLevelPath(String("/Corp/Proj")), 0);
    EXPECT_EQ(subscriber.told, 0);
    EXPECT_EQ(variable("K5_levelpath"), "/Corp/Proj");
    EXPECT_EQ(variable("K5_levelpath_ids"), idPath({corporate, project}));
    EXPECT_EQ(requestLog().back(),
              call(corporate, "Corporate", 21, xdrId(fixtureRepository::id(project))));
    // Nothing is told later; enables beyond the count leave it at 0.
    for (int i = 0; i < 3; ++i)
        context.notifyEnable();
    EXPECT_EQ(subscriber.told, 0);
    ASSERT_EQ(context.setLevelPath(String("/Corp")), 0);
    // Just this move is told; the one made while disabled is not made up for. It also shows that
    // the surplus enables did not push the count below 0, where a later disable could be lost.
    EXPECT_EQ(subscriber.told, 1);
    EXPECT_EQ(requestLog().back(), call(corporate, "Corporate", 21,
                                        xdrId(fixtureRepository::id(corporate))));
}

// Publishing goes in a fixed order: the path, the ids, and later the server and the subscribers.
// Making the second variable read-only stops it there, so the path is already written while nobody
// has been told.
TEST_F(ClientContextMoves, ARefusedVariableEndsThePublishing) {
    start();
    ClientContext context;
    CountingSubscriber subscriber;
    context.addSubscriber(&subscriber);
    configuration.set("K5_levelpath_ids", "fixed", K5_RO);
    const size_t calls = requestLog().size();
    // The empty path needs no look-ups, so the failure can only come from publishing, and an
    // unchanged log size is enough to show that the server was not told.
    EXPECT_EQ(context.setLevelPath(String("")), -1);
    EXPECT_EQ(messages(), seen({{ERROR, 115023, {"K5_levelpath_ids"}}}));
    EXPECT_EQ(variable("K5_levelpath"), "");
    EXPECT_EQ(subscriber.told, 0);
    EXPECT_EQ(requestLog().size(), calls);
}

TEST_F(ClientContextMoves, TheSavedPositionIsRestoredWithoutMarkingItChanged) {
    start();
    struct Case {
        const char* name;
        const char* variable;
        std::string saved;
    };
    const Case cases[] = {
        {"by names", "K5_levelpath", "/Corp/Proj"},
        {"by ids, whatever the names say", "K5_levelpath_ids", idPath({corporate, project})},
    };
    // Saved because restart clears the configuration, and without the port the context could not
    // reach the peer again.
    const std::string brokerPort = variable("K5_brokerport");
    const auto restart = [&] {
        configuration.clear(1);
        configuration.set("K5_brokerport", brokerPort.c_str(), K5_RW);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Present in both cases. The by-names case overwrites it with the next line; in the by-ids
        // case it stays and contradicts the ids, so arriving at "/Corp/Proj" proves that the ids
        // take precedence.
        configuration.set("K5_levelpath", "/Corp/Other Project", K5_PW);
        configuration.set(c.variable, c.saved.c_str(), K5_PW);
        ClientContext context;
        EXPECT_EQ(context.initialize(), 0);
        EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
        EXPECT_STREQ(context.currentLevelString().chars(), "/Corp/Proj");
        for (const char* name :
             {"K5_levelpath", "K5_levelpath_ids", "K5_corproles__Corp", "K5_projroles__Proj"}) {
            const K5Var* restored = configuration.find(name);
            ASSERT_NE(restored, nullptr) << name;
            // Restoring goes through the same publishing as a move, which would mark the variables
            // as changed; the flag has to be 0 afterwards for all four, including the role
            // variables that were not set beforehand.
            EXPECT_EQ(restored->changed, 0) << name;
        }
    }
    // A move that fails says the restore failed.
    restart();
    configuration.set("K5_levelpath", "/Corp/Nowhere", K5_PW);
    ClientContext context;
    EXPECT_EQ(context.initialize(), -1);
    // The failed look-up reports first, then the restore adds its own message, so the cause stays
    // visible.
    EXPECT_EQ(numbers(), (std::vector<int>{115011, 115001}));
}

// The global context made by the factory, and what its subscriber found
// when it asked for the global context while the position was restored.
int madeGlobally = 0;
// At namespace scope because the factory is a plain function and its callback captures nothing;
// neither could reach a local of the test.
ClientContext* foundWhileRestoring = nullptr;

ClientContext* makeWatchedContext() {
    ++madeGlobally;
    auto* context = new ClientContext;
    auto* watcher = new CountingSubscriber;
    // Runs in the middle of the restore. If the global context were registered only after
    // restoring, this call would find none and make another, which madeGlobally and the pointer
    // comparison would reveal.
    watcher->onNotify = [] { foundWhileRestoring = ClientContext::global(); };
    context->addSubscriber(watcher);
    return context;
}

TEST_F(ClientContextMoves, TheGlobalContextIsKnownWhileItIsRestored) {
    // The factory matters only when the global context is first made, so the test needs a process
    // in which that has not happened yet. Findings are gathered as text and returned instead of
    // being checked on the spot.
    expectInFreshProcess([this] {
        std::string faults;
        start();
        // Has to precede the copy made for the global environment below, since it is from that
        // copy that the global context restores its position.
        configuration.set("K5_levelpath", "/Corp", K5_PW);
        // The global context destroys the store it replaces.
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        // Must be in place before the first call of global(), which makes the context and restores
        // it in one go.
        ClientContext::contextFactory = makeWatchedContext;
        ClientContext* context = ClientContext::global();
        noteUnless(faults, "contexts made", madeGlobally, 1);
        noteUnless(faults, "found while restoring", foundWhileRestoring == context, true);
        noteUnless(faults, "level", context->currentLevel(), 1);
        noteUnless(faults, "messages", handler.count(), 0);
        return faults;
    });
}

} // namespace
