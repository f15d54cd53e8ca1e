// Subscribers of the client context, which may remove or destroy
// subscribers while they are told, and the restoring of the position from
// the configuration when nothing has to be fetched from a server. A move to
// the empty path needs no server, so these tests run without one.
#include "context/ClContextSubscriber.h"
#include "context/ClientContext.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "tests/context/FreshProcess.h"
#include "tests/context/PostedMessages.h"

namespace {

// Drives notification rounds of a client context with subscribers that add their letter to a
// shared log, so the log shows who was told and in what order. The fixture installs a
// configuration whose load reads nothing, and puts the previous one back afterwards. Subscribers
// change the list in the middle of a round through their then action. The last tests check
// restoring by its result and messages, and the making of the global context in a process of its
// own.
class QuietConfiguration : public K5Environment {
public:
    int load() override { return 0; }
};

// Tells a log its name, then does what it is given to do.
class LoggingSubscriber : public ClContextSubscriber {
public:
    // The log is held by reference and must outlive the subscriber's last notification.
    LoggingSubscriber(std::string& log, char name) : log_(log), name_(name) {}
    void notify() override {
        // The letter is logged before the action runs, so it shows even when the action takes this
        // subscriber off the list.
        log_ += name_;
        if (then)
            then();
    }
    // May be left empty, hence the check in notify: calling an empty std::function throws.
    std::function<void()> then;

private:
    std::string& log_;
    char name_;
};

class Subscribers : public OwnHandler {
protected:
    void SetUp() override {
        OwnHandler::SetUp();
        previousConfiguration = setGlobalEnvironment(&configuration);
    }
    void TearDown() override {
        // Has to happen before the configuration member is destroyed, or the global pointer would
        // be left dangling.
        setGlobalEnvironment(previousConfiguration);
        OwnHandler::TearDown();
    }
    // One move that succeeds, and so one notification round.
    void move(ClientContext& context) { ASSERT_EQ(context.setLevelPath(String("")), 0); }

    QuietConfiguration configuration;
    K5Environment* previousConfiguration = nullptr;
    std::string log;
};

// Round one gives "abc", although a leaves during its own turn, and b must not be skipped when the
// list closes up. Round two gives "bc".
TEST_F(Subscribers, OneThatRemovesItselfIsToldNoMore) {
    ClientContext context;
    LoggingSubscriber a(log, 'a'), b(log, 'b'), c(log, 'c');
    a.then = [&] { context.removeSubscriber(&a); };
    for (auto* s : {&a, &b, &c})
        context.addSubscriber(s);
    move(context);
    move(context);
    EXPECT_EQ(log, "abcbc");
    EXPECT_EQ(context.subscribers().count(), 2);
}

TEST_F(Subscribers, OneDestroyedInARoundIsNotToldInIt) {
    ClientContext context;
    LoggingSubscriber a(log, 'a'), c(log, 'c');
    auto b = std::make_unique<LoggingSubscriber>(log, 'b');
    // b is destroyed before its turn. Its destructor takes it off the list, which leaves a and c.
    a.then = [&] { b.reset(); };
    context.addSubscriber(&a);
    context.addSubscriber(b.get());
    context.addSubscriber(&c);
    move(context);
    EXPECT_EQ(log, "ac");
    EXPECT_EQ(context.subscribers().count(), 2);
    // One already told may go too.
    auto d = std::make_unique<LoggingSubscriber>(log, 'd');
    context.addSubscriber(d.get());
    // The list is a, c, d. Removing a during c's turn must not make the round skip d, so round one
    // gives "acd". In round two a is already gone, and removing it again changes nothing.
    c.then = [&] { context.removeSubscriber(&a); };
    a.then = nullptr;
    log.clear();
    move(context);
    move(context);
    EXPECT_EQ(log, "acdcd");
}

TEST_F(Subscribers, OneAddedInARoundWaitsForTheNext) {
    ClientContext context;
    LoggingSubscriber a(log, 'a'), late(log, 'l');
    // The action runs in each round, so without the check late would be added again and later told
    // more than once.
    a.then = [&] {
        if (!context.subscribers().contains(&late))
            context.addSubscriber(&late);
    };
    context.addSubscriber(&a);
    move(context);
    EXPECT_EQ(log, "a");
    move(context);
    EXPECT_EQ(log, "aal");
}

// Each adding makes an entry of its own and a removal takes away one of them: two letters in the
// first round, one in the second.
TEST_F(Subscribers, OneAddedTwiceIsToldTwice) {
    ClientContext context;
    LoggingSubscriber a(log, 'a');
    context.addSubscriber(&a);
    context.addSubscriber(&a);
    move(context);
    context.removeSubscriber(&a);
    move(context);
    EXPECT_EQ(log, "aaa");
}

// The link must be undone from both ends. A destroyed subscriber leaves both contexts, and a
// destroyed context must be forgotten by its subscribers, or stays would reach into first when it
// goes.
TEST_F(Subscribers, ASubscriberAndTheContextsItJoinedMayGoInEitherOrder) {
    auto first = std::make_unique<ClientContext>();
    auto second = std::make_unique<ClientContext>();
    auto stays = std::make_unique<LoggingSubscriber>(log, 's');
    {
        LoggingSubscriber goes(log, 'g');
        for (ClientContext* context : {first.get(), second.get()}) {
            context->addSubscriber(&goes);
            context->addSubscriber(stays.get());
        }
    }
    move(*first);
    move(*second);
    EXPECT_EQ(log, "ss");
    // The context goes first: the subscriber lives on and forgets it.
    first.reset();
    stays.reset();
    EXPECT_EQ(second->subscribers().count(), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Subscribers, ARestoreWithoutASavedPositionMovesNowhere) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> variables;
        int result;
        std::vector<Expected> posted;
    };
    // Saved ids win over names, so an empty id path succeeds before the names matter. With neither
    // saved, the message names K5_levelpath, and 115001 follows each failure.
    const Case cases[] = {
        {"empty ids whatever the names say",
         {{"K5_levelpath_ids", ""}, {"K5_levelpath", "/Corp/Proj"}}, 0, {}},
        {"empty names", {{"K5_levelpath", ""}}, 0, {}},
        {"neither saved", {}, -1, {{ERROR, 10100, {"K5_levelpath"}}, {ERROR, 115001, {}}}},
        {"names that are no path", {{"K5_levelpath", "Corp"}}, -1,
         {{ERROR, 115002, {"Corp"}}, {ERROR, 115001, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.clear();
        QuietConfiguration saved;
        for (const auto& [name, value] : c.variables)
            saved.set(name, value, K5_PW);
        setGlobalEnvironment(&saved);
        ClientContext context;
        EXPECT_EQ(context.initialize(), c.result);
        EXPECT_EQ(context.currentLevel(), 0);
        EXPECT_EQ(messages(), seen(c.posted));
        // saved ends with this pass of the loop, so the fixture's configuration must be global
        // again first. The checks above are EXPECTs and do not leave the loop early.
        setGlobalEnvironment(&configuration);
    }
}

// The global context is made once, and not by destroying a subscriber.
int contextsMade = 0;
ClientContext* makeContext() {
    ++contextsMade;
    return new ClientContext;
}

// The counter and the global context belong to the process, so an earlier test could have made the
// context already. Mismatches are gathered as text and returned.
TEST(GlobalClientContext, IsMadeOnceAndNotForASubscriber) {
    expectInFreshProcess([] {
        std::string faults;
        ExceptionHandler handler;
        ExceptionHandler* previousHandler = setExceptionHandler(&handler);
        // The global context destroys the store it replaces.
        K5Environment* previousConfiguration = setGlobalEnvironment(new QuietConfiguration);
        // The factory must be in place before the first call of global, or contextsMade would miss
        // the making.
        ClientContext::contextFactory = makeContext;
        {
            std::string log;
            LoggingSubscriber gone(log, 'g');
        }
        noteUnless(faults, "contexts made for a subscriber", contextsMade, 0);
        ClientContext* context = ClientContext::global();
        noteUnless(faults, "contexts made", contextsMade, 1);
        // The configuration holds no position, so the first use posts the same two messages as the
        // "neither saved" case above.
        noteUnless(faults, "messages", handler.count(), 2);
        // Indexing is done only when both messages are there.
        if (handler.count() == 2) {
            noteUnless(faults, "first message", handler[0]->number(), 10100);
            noteUnless(faults, "second message", handler[1]->number(), 115001);
        }
        handler.clear();
        noteUnless(faults, "the same context", ClientContext::global() == context, true);
        noteUnless(faults, "contexts made in all", contextsMade, 1);
        // No new messages means that the restore was not tried again.
        noteUnless(faults, "messages the second time", handler.count(), 0);
        noteUnless(faults, "depth", context->currentLevel(), 0);
        setGlobalEnvironment(previousConfiguration);
        setExceptionHandler(previousHandler);
        return faults;
    });
}

} // namespace
