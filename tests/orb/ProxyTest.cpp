// References, the object cache and the look-up of proxies by identifier.
#include "tests/orb/BrokerTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>

#include "orb/ORB_object.h"
#include "orb/Subscriber.h"

namespace {

ObjectCache& cache() {
    return ORB_admin::instance().objectCache();
}

using ProxyLookup = BrokerTest;

TEST_F(ProxyLookup, TwoReferencesShareOneProxyUntilTheLastIsReleased) {
    OBID id = makeId("Widget", 1);
    {
        ORB_object a(id);
        ORB_object b(id);
        ASSERT_FALSE(a.isNil());
        EXPECT_TRUE(a == b);
        EXPECT_EQ(a.proxy()->referenceCount(), 2);
        EXPECT_EQ(findCachedProxy(id), a.proxy());
        a = ORB_object();
        EXPECT_EQ(findCachedProxy(id), b.proxy());
    }
    EXPECT_EQ(findCachedProxy(id), nullptr);
    EXPECT_EQ(cache().count(), 0u);
    EXPECT_TRUE(posted().empty());
}

TEST_F(ProxyLookup, SelfAssignmentKeepsTheProxy) {
    ORB_object a(makeId("Widget", 1));
    ORB_proxy* proxy = a.proxy();
    // Through a reference, so that the compiler takes the self-assignment
    // for meant.
    const ORB_object& self = a;
    a = self;
    a = proxy;
    EXPECT_EQ(a.proxy(), proxy);
    EXPECT_EQ(proxy->referenceCount(), 1);
}

const InterfaceDescriptor nobodyInterface = {"Nobody", "Nobody", 0, nullptr};

struct LookupCase {
    const char* title;
    const InterfaceDescriptor* through;
    const char* className;          // null: the nil identifier
    const std::type_info* expected; // null: no proxy
    int state;
    std::vector<int> messages;
    // With no proxy handed out: the class of the proxy left in the cache.
    const std::type_info* cached = nullptr;
};

TEST_F(ProxyLookup, FindOrCreateGivesTheMostDerivedRegisteredClass) {
    const LookupCase cases[] = {
        {"own class through the generic interface",
         &genericInterface,
         "Widget",
         &typeid(Widget_proxy),
         3,
         {}},
        {"derived class through its base interface",
         &widgetInterface,
         "Gadget",
         &typeid(Gadget_proxy),
         3,
         {}},
        {"unregistered class through the generic interface",
         &genericInterface,
         "Unknown",
         &typeid(ORB_proxy),
         1,
         {}},
        {"unregistered class through a registered interface",
         &widgetInterface,
         "Unknown",
         &typeid(Widget_proxy),
         3,
         {}},
        // The proxy of its own class stays cached for a later handle.
        {"unrelated interface", &otherInterface, "Widget", nullptr, 0, {}, &typeid(Widget_proxy)},
        {"nil identifier", &widgetInterface, nullptr, nullptr, 0, {}},
        {"unregistered interface", &nobodyInterface, "Widget", nullptr, 0, {120044, 120043}},
        {"oldest of two registrations", &twinInterface, "Twin", &typeid(Widget_proxy), 3, {}},
    };
    uint32_t counter = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        handler.clear();
        OBID id = c.className ? makeId(c.className, counter++) : OBID();
        void* found = findOrCreateProxy(*c.through, id);
        EXPECT_EQ(numbers(), c.messages);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
            ORB_proxy* cached = findCachedProxy(id);
            if (c.cached == nullptr) {
                EXPECT_EQ(cached, nullptr);
            } else {
                ASSERT_NE(cached, nullptr);
                EXPECT_EQ(cached->typeInfo(), *c.cached);
                EXPECT_EQ(cached->referenceCount(), 0);
            }
            continue;
        }
        ASSERT_NE(found, nullptr);
        ORB_object ref(findCachedProxy(id));
        ASSERT_FALSE(ref.isNil());
        EXPECT_EQ(ref.proxy()->typeInfo(), *c.expected);
        EXPECT_EQ(ref.proxy()->state(), c.state);
    }
}

TEST_F(ProxyLookup, ACachedProxyOfAnotherInterfaceDoesNotNarrow) {
    ORB_object widget(makeId("Widget", 1));
    EXPECT_EQ(findOrCreateProxy(gadgetInterface, widget.proxy()->obid()), nullptr);
    EXPECT_EQ(findOrCreateProxy(widgetInterface, widget.proxy()->obid()),
              widget.castTo(typeid(Widget_proxy)));
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(widget.proxy()->referenceCount(), 1);
}

TEST_F(ProxyLookup, FactoriesCanBeSwappedOnlyForBoundInterfaces) {
    EXPECT_EQ(replaceProxyFactory(nobodyInterface, Other_proxy::create), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{120032});
    handler.clear();

    ProxyFactory previous = replaceProxyFactory(otherInterface, nullptr);
    EXPECT_EQ(previous, &Other_proxy::create);
    EXPECT_EQ(findOrCreateProxy(otherInterface, makeId("Other", 1)), nullptr);
    EXPECT_EQ(numbers(), (std::vector<int>{120046, 120043}));
    replaceProxyFactory(otherInterface, previous);
}

TEST_F(ProxyLookup, IdentifierTexts) {
    OBID id = makeId("Widget", 9);
    ORB_object byText(id.text());
    EXPECT_EQ(byText.proxy(), findCachedProxy(id));
    EXPECT_EQ(byText.text(), id.text());
    EXPECT_EQ(ORB_object().text(), nilOBID().text());

    ORB_object bad(String("Widget:"));
    EXPECT_TRUE(bad.isNil());
    EXPECT_EQ(numbers(), std::vector<int>{120015});
    EXPECT_EQ(textOf(0).find("Widget:") != std::string::npos, true);
}

TEST_F(ProxyLookup, ProxiesForNewObjects) {
    ORB_object made(widgetInterface, 0x00050001, 7);
    ASSERT_FALSE(made.isNil());
    EXPECT_EQ(made.proxy()->obid().className, "Widget");
    EXPECT_EQ(made.proxy()->obid().user1, 0x00050001u);
    EXPECT_EQ(made.proxy()->obid().user2, 7);

    ORB_object fresh(new ORB_proxy(widgetInterface, 0x00050001, 0));
    EXPECT_EQ(fresh.proxy()->state(), ORB_proxy::loaded);
    EXPECT_EQ(findCachedProxy(fresh.proxy()->obid()), fresh.proxy());

    // An identifier that names an implementation takes the interface's name.
    ORB_object served(new ORB_proxy(widgetInterface, makeId("Base", 1)));
    EXPECT_EQ(served.proxy()->obid().className, "Widget");
    OBID plain = makeId("Base", 2, 0);
    ORB_object unserved(new ORB_proxy(widgetInterface, plain));
    EXPECT_EQ(unserved.proxy()->obid().className, "Base");
}

// Identifiers that differ only in their class names share a hash value and
// so one probe chain; a proxy entering after a look-up of its identifier
// that found nothing must land where later look-ups search, whatever the
// table went through in between.
TEST_F(ProxyLookup, AProxyEnteringAfterAMissedLookUpIsFoundWhateverCameBetween) {
    struct Case {
        const char* title;
        int release;          // index of a held proxy released in between, or -1
        const char* entered;  // class of another proxy entered in between, or null
        bool keepEntered;
    };
    const Case cases[] = {
        {"nothing in between", -1, nullptr, false},
        {"a proxy of the chain released", 0, nullptr, false},
        {"the last proxy of the chain released", 2, nullptr, false},
        {"another proxy of the chain entered", -1, "Extra", true},
        {"another proxy entered and released", -1, "Extra", false},
        {"a release and an entry", 1, "Extra", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<ORB_object> held;
        for (const char* name : {"Held0", "Held1", "Held2"})
            held.emplace_back(makeId(name, 5));
        const OBID sought = makeId("Sought", 5);
        ASSERT_EQ(findCachedProxy(sought), nullptr);
        if (c.release >= 0)
            held[static_cast<size_t>(c.release)] = ORB_object();
        ORB_object extra;
        if (c.entered != nullptr) {
            extra = ORB_object(new Widget_proxy(makeId(c.entered, 5)));
            if (!c.keepEntered)
                extra = ORB_object();
        }
        ORB_object entered(new Widget_proxy(sought));
        EXPECT_EQ(findCachedProxy(sought), entered.proxy());
        unsigned expected = 1;
        for (const auto& h : held) {
            if (h.isNil())
                continue;
            ++expected;
            EXPECT_EQ(findCachedProxy(h.proxy()->obid()), h.proxy());
        }
        if (!extra.isNil()) {
            ++expected;
            EXPECT_EQ(findCachedProxy(extra.proxy()->obid()), extra.proxy());
        }
        EXPECT_EQ(cache().count(), expected);
        held.clear();
        extra = ORB_object();
        entered = ORB_object();
        EXPECT_EQ(cache().count(), 0u);
    }
}

// One record holding the bytes in fragments of eight bytes: no identifier
// lies whole in a fragment.
Bytes inFragmentsOfEight(const Bytes& bytes) {
    Bytes record;
    for (size_t at = 0; at < bytes.size(); at += 8) {
        const size_t n = std::min<size_t>(8, bytes.size() - at);
        addWord(record, static_cast<uint32_t>(n) | (at + n == bytes.size() ? 0x80000000u : 0));
        record.insert(record.end(), bytes.begin() + static_cast<long>(at),
                      bytes.begin() + static_cast<long>(at + n));
    }
    return record;
}

// The references of a reply name the same objects again and again, and a
// reference read again from the same bytes may be answered without a look-up;
// whatever happened to the proxy in between, the answer must be what a
// look-up gives then.
TEST_F(ProxyLookup, AReferenceReadAgainGivesWhatALookUpGivesThen) {
    const OBID id = makeId("Widget", 9);
    struct Case {
        const char* title;
        std::function<void(ORB_object& held)> between;
    };
    const Case cases[] = {
        {"nothing", [](ORB_object&) {}},
        {"its proxy deleted", [](ORB_object& held) { held = ORB_object(); }},
        {"its proxy bound to another identifier",
         [](ORB_object& held) { held.proxy()->bind(makeId("Widget", 10), ORB_proxy::notLoaded); }},
        {"its proxy marked destroyed", [](ORB_object& held) { held.proxy()->markDestroyed(); }},
        {"the factories bound again", [](ORB_object&) { ORB_admin::instance().bindFactories(); }},
        {"a new administration",
         [](ORB_object&) {
             ORB_admin::destroyInstance();
             ORB_admin::instance().bindFactories();
         }},
    };
    // Whole in the decoding window, or cut by fragments of eight bytes.
    const Bytes wire = xdrId(id) + xdrId(id) + xdrId(id);
    const Bytes pieces = inFragmentsOfEight(wire);
    for (bool cut : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (cut ? ", cut" : ", whole"));
            DatagramStream whole(wire);
            RecordReader inPieces(pieces);
            ORB_istream& in = cut ? static_cast<ORB_istream&>(inPieces.stream) : whole;
            void* first = nullptr;
            ASSERT_EQ(readReference(in, widgetInterface, first), 2);
            ORB_object held(static_cast<Widget_proxy*>(first));
            c.between(held);
            void* again = nullptr;
            ASSERT_EQ(readReference(in, widgetInterface, again), 2);
            ORB_object kept(static_cast<Widget_proxy*>(again));
            EXPECT_EQ(again, findOrCreateProxy(widgetInterface, id));
            EXPECT_EQ(kept.proxy()->obid(), id);
            // Read through an unrelated interface: no proxy, as a look-up gives.
            void* other = &in;
            EXPECT_EQ(readReference(in, otherInterface, other), 2);
            EXPECT_EQ(other, nullptr);
            EXPECT_EQ(in.errorFlags(), 0);
            held = ORB_object();
            kept = ORB_object();
            EXPECT_EQ(findCachedProxy(id), nullptr);
        }
    }
    EXPECT_TRUE(posted().empty());
}

// Identifiers cut by fragment boundaries are recognised again by their
// bytes: those that differ in any field of the identity are told apart.
TEST_F(ProxyLookup, CutIdentifiersAreToldApartByEveryFieldOfTheIdentity) {
    const OBID base = makeId("Widget", 9);
    std::vector<OBID> ids(6, base);
    ids[1].counter += 1;
    ids[2].hostId += 1;
    ids[3].time += 1;
    ids[4].className = "Widgey";
    ids[5].user1 += 1;
    Bytes wire;
    for (int round = 0; round < 2; ++round)
        for (const OBID& id : ids)
            wire = wire + xdrId(id);
    RecordReader r(inFragmentsOfEight(wire));
    std::vector<ORB_object> held;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE("identifier " + std::to_string(i) + ", round " + std::to_string(round));
            void* proxy = nullptr;
            ASSERT_EQ(readReference(r.stream, widgetInterface, proxy), 2);
            held.emplace_back(static_cast<Widget_proxy*>(proxy));
            EXPECT_EQ(proxy, findOrCreateProxy(widgetInterface, ids[i]));
        }
    }
    EXPECT_EQ(r.stream.errorFlags(), 0);
    EXPECT_EQ(cache().count(), ids.size());
    EXPECT_TRUE(posted().empty());
}

TEST_F(ProxyLookup, AReferenceIsReadWhereverItsRecordIsCut) {
    const OBID id = makeId("Widget", 9);
    OBID nil;
    nil.user2 = 5; // not part of the identity
    const Bytes wire = xdrId(id) + xdrId(nil) + xdrId(id);
    ORB_object held(id);
    const void* expected = findOrCreateProxy(widgetInterface, id);
    for (size_t cut = 4; cut < wire.size(); cut += 4) {
        SCOPED_TRACE("fragment ends after byte " + std::to_string(cut));
        const Bytes first(wire.begin(), wire.begin() + static_cast<long>(cut));
        Bytes raw;
        addWord(raw, static_cast<uint32_t>(first.size()));
        raw.insert(raw.end(), first.begin(), first.end());
        const Bytes last = record(Bytes(wire.begin() + static_cast<long>(cut), wire.end()));
        raw.insert(raw.end(), last.begin(), last.end());
        RecordReader r(raw);
        void* a = nullptr;
        void* none = &r;
        void* b = nullptr;
        EXPECT_EQ(readReference(r.stream, widgetInterface, a), 2);
        EXPECT_EQ(readReference(r.stream, widgetInterface, none), 1);
        EXPECT_EQ(readReference(r.stream, widgetInterface, b), 2);
        EXPECT_EQ(a, expected);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(b, expected);
        EXPECT_EQ(r.stream.errorFlags(), 0);
    }
    // Cut short inside the user words: nothing read.
    DatagramStream shorter(Bytes(wire.begin(), wire.begin() + static_cast<long>(xdrId(id).size()) - 4));
    void* untouched = &held;
    EXPECT_EQ(readReference(shorter, widgetInterface, untouched), 0);
    EXPECT_EQ(untouched, &held);
    EXPECT_TRUE(posted().empty());
}

class Lazy_proxy : public ORB_proxy {
public:
    explicit Lazy_proxy(const OBID& id) : ORB_proxy(id, noImage) {}
    int imageState() override { return notLoaded; }
};

TEST_F(ProxyLookup, AProxyWithoutImageTakesItsImageStateBeforeUse) {
    ORB_object lazy(new Lazy_proxy(makeId("Lazy", 1)));
    EXPECT_EQ(lazy.proxy()->state(), ORB_proxy::noImage);
    EXPECT_EQ(lazy->state(), ORB_proxy::notLoaded);
}

TEST_F(ProxyLookup, CacheResetMarksEveryProxyStale) {
    ORB_object a(makeId("Widget", 1));
    ORB_object b(makeId("Widget", 2));
    a.proxy()->setState(ORB_proxy::loaded);
    b.proxy()->markDestroyed();
    cache().markAllStale();
    EXPECT_EQ(a.proxy()->state(), ORB_proxy::notLoaded);
    EXPECT_EQ(b.proxy()->state(), ORB_proxy::notLoaded);
}

// Watches the release of widgets and checks what it can still see of them.
class ReleaseWatcher : public Subscriber {
public:
    void proxyReleased(const ORB_object& object) override {
        ++told;
        auto* widget = static_cast<Widget_proxy*>(object.castTo(typeid(Widget_proxy)));
        colourSeen = widget ? widget->colour : -1;
        countSeen = object.proxy()->referenceCount();
        // A reference taken and dropped here must not delete the proxy again.
        ORB_object again = object;
        again = ORB_object();
    }
    int told = 0;
    int colourSeen = 0;
    int countSeen = 0;
};

TEST_F(ProxyLookup, SubscribersAreToldOfTheReleaseWhileTheWholeProxyLives) {
    ReleaseWatcher watcher;
    {
        ORB_object widget(makeId("Widget", 1));
        static_cast<Widget_proxy*>(widget.castTo(typeid(Widget_proxy)))->colour = 42;
        ASSERT_EQ(watcher.subscribe(widget), 0);
    }
    EXPECT_EQ(watcher.told, 1);
    EXPECT_EQ(watcher.colourSeen, 42);
    // The guard and the reference the notification passes.
    EXPECT_EQ(watcher.countSeen, 2);
    EXPECT_EQ(watcher.watched().count(), 0u);
    EXPECT_EQ(cache().count(), 0u);
}

TEST_F(ProxyLookup, AProxyOutlivingTheAdministrationLeavesNoTrace) {
    OBID id = makeId("Widget", 1);
    ORB_object survivor(id);
    ORB_admin::destroyInstance();
    EXPECT_EQ(ORB_admin::current(), nullptr);
    EXPECT_EQ(findCachedProxy(id), nullptr);

    // A new administration has its own proxy of the same object; the old one
    // going does not take the new one's entry with it.
    ORB_admin::instance().bindFactories();
    ORB_object fresh(id);
    EXPECT_NE(fresh.proxy(), survivor.proxy());
    survivor = ORB_object();
    EXPECT_EQ(findCachedProxy(id), fresh.proxy());

    ORB_object last(makeId("Widget", 2));
    ORB_admin::destroyInstance();
    last = ORB_object();
    fresh = ORB_object();
    EXPECT_EQ(ORB_admin::current(), nullptr);
}

} // namespace
