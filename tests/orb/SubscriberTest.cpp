// Subscribers and their proxies, and the list of switch subscribers.
#include "tests/orb/BrokerTestSupport.h"

#include "orb/Subscriber.h"
#include "orb/SwitchSubscriber.h"

namespace {

using Subscribers = BrokerTest;

// Records the notifications it gets, under its own name.
class Recorder : public Subscriber {
public:
    // The log is held by reference, so several recorders write into one vector, which then shows
    // the order across them. It has to outlive them, so the tests declare it first.
    Recorder(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {}
    void objectChanged(const ORB_object&) override { log_.push_back(name_ + " changed"); }
    void objectDestroyed(const ORB_object&) override { log_.push_back(name_ + " destroyed"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST_F(Subscribers, SubscribingTwiceIsRefusedAndTheNewestIsToldFirst) {
    std::vector<std::string> log;
    Recorder first(log, "first");
    Recorder second(log, "second");
    ORB_object widget(makeId("Widget", 1));

    EXPECT_EQ(first.subscribe(widget), 0);
    EXPECT_EQ(first.subscribe(widget), -1);
    EXPECT_EQ(second.subscribe(widget), 0);
    EXPECT_EQ(first.subscribe(ORB_object()), -1);
    // Four subscribe calls leave two entries: neither the repeated one nor the one with a nil
    // object was added.
    EXPECT_EQ(widget.proxy()->subscribers().count(), 2);

    widget.proxy()->markChanged();
    widget.proxy()->markDestroyed();
    // This change comes after the destruction and adds nothing: three calls to two recorders give
    // four lines, not six.
    widget.proxy()->markChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"second changed", "first changed", "second destroyed",
                                             "first destroyed"}));
}

TEST_F(Subscribers, UnsubscribingAndGoingAway) {
    std::vector<std::string> log;
    ORB_object widget(makeId("Widget", 1));
    ORB_object other(makeId("Widget", 2));
    Recorder kept(log, "kept");
    kept.subscribe(widget);
    {
        // Only other is unsubscribed by hand. The recorder still watches widget when the block
        // ends, so its destructor has to take it off widget's list, or markChanged below would
        // reach a dead object.
        Recorder gone(log, "gone");
        gone.subscribe(widget);
        gone.subscribe(other);
        EXPECT_EQ(gone.unsubscribe(other), 0);
        EXPECT_EQ(gone.unsubscribe(other), -1);
        EXPECT_EQ(gone.unsubscribe(ORB_object()), -1);
        EXPECT_FALSE(gone.watches(other.proxy()));
    }
    EXPECT_EQ(widget.proxy()->subscribers().count(), 1);
    EXPECT_TRUE(other.proxy()->subscribers().isEmpty());
    widget.proxy()->markChanged();
    EXPECT_EQ(log, std::vector<std::string>{"kept changed"});

    // A proxy that goes detaches its subscribers.
    widget = ORB_object();
    EXPECT_EQ(kept.watched().count(), 0u);
}

// The first subscriber of a proxy is held apart from the later ones: every
// mix of comings and goings must keep the newest-first order, and a proxy
// that goes must leave every watcher.
TEST_F(Subscribers, TheOrderHoldsThroughEveryMixOfComingsAndGoings) {
    struct Case {
        const char* steps; // "+x" subscribes x, "-x" unsubscribes it
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"+a", {"a changed"}},
        {"+a +b", {"b changed", "a changed"}},
        {"+a -a", {}},
        {"-a", {}},
        {"+a -a +b", {"b changed"}},
        {"+a +b -b", {"a changed"}},
        {"+a +b -a +c", {"c changed", "b changed"}},
        {"+a +b +c -b", {"c changed", "a changed"}},
        {"+a +b -a -b +c", {"c changed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        std::vector<std::string> log;
        Recorder a(log, "a"), b(log, "b"), cc(log, "c");
        Recorder* const named[] = {&a, &b, &cc};
        ORB_object widget(makeId("Widget", 7));
        // A step is two characters. When a space follows, the pointer moves 3 to the next sign;
        // after the last step it moves 2 and lands on the terminator. So "+a -a" is read at
        // offsets 0 and 3 and ends at 5.
        for (const char* step = c.steps; *step != '\0'; step += step[2] == ' ' ? 3 : 2) {
            Recorder* r = named[step[1] - 'a'];
            // Only subscribing is checked: "-a" alone unsubscribes a recorder that never
            // subscribed, which is refused.
            if (step[0] == '+')
                EXPECT_EQ(r->subscribe(widget), 0);
            else
                r->unsubscribe(widget);
        }
        // A subscriber logs one line per change, so the number of expected lines is also the
        // number of subscribers left.
        EXPECT_EQ(widget.proxy()->subscribers().count(), static_cast<int>(c.told.size()));
        widget.proxy()->markChanged();
        EXPECT_EQ(log, c.told);
        widget = ORB_object();
        for (Recorder* r : named)
            EXPECT_EQ(r->watched().count(), 0u);
    }
}

class Switcher : public SwitchSubscriber {
public:
    void serverSwitched(ServerConnection*) override {}
};

TEST(SwitchSubscribers, LiveInOrderOfConstruction) {
    // The list is shared by the whole process and may already hold entries, so positions are
    // counted from here.
    int before = switchSubscribers().count();
    Switcher a;
    auto* b = new Switcher;
    Switcher c;
    ASSERT_EQ(switchSubscribers().count(), before + 3);
    EXPECT_EQ(switchSubscribers()[before], &a);
    EXPECT_EQ(switchSubscribers()[before + 1], b);
    EXPECT_EQ(switchSubscribers()[before + 2], &c);
    // Deleting the middle one must close the gap without reordering: c moves from before + 2 to
    // before + 1.
    delete b;
    ASSERT_EQ(switchSubscribers().count(), before + 2);
    EXPECT_EQ(switchSubscribers()[before + 1], &c);
}

} // namespace
