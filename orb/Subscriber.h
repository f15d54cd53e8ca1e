// Subscriber: an object that watches a set of proxies and is told when one of
// them changes, is destroyed on the server, or is released by the client.
//
// The subscriber's set and the proxies' subscriber lists mirror each other:
// every proxy in the set has the subscriber in its list and the other way
// round. The set does not keep the proxies alive. Server connections are
// subscribers: they learn of released proxies to tell their server.
#pragma once

#include "foundation/GenericIdentSet.h"

class ORB_object;
class ORB_proxy;

class Subscriber {
public:
    Subscriber() : watched_(2) {}
    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;
    // Leaves the subscriber list of every proxy it watches.
    virtual ~Subscriber();

    // The notifications; they do nothing here.
    virtual void objectChanged(const ORB_object& object);
    virtual void objectDestroyed(const ORB_object& object);
    virtual void proxyReleased(const ORB_object& object);

    // Starts watching the proxy of a reference: 0, or -1 for nil and for a
    // proxy already watched. The subscriber goes first in the proxy's list.
    int subscribe(const ORB_object& object);
    // Stops watching: 0, or -1 for nil and for a proxy not watched. Messages
    // posted while the reference is made ready for use are removed.
    int unsubscribe(const ORB_object& object);

    bool watches(const ORB_proxy* proxy) const { return watched_.contains(proxy); }
    // The watched proxies (ORB_proxy pointers).
    const GenericIdentSet& watched() const { return watched_; }

private:
    friend class ORB_proxy;
    // A proxy being destroyed drops the subscriber: without a reference, since
    // the proxy's count no longer matters.
    void detach(ORB_proxy* proxy);
    // For a detach soon after.
    void prefetchEntry(const ORB_proxy* proxy) const {
        watched_.prefetchHome(watched_.hash(proxy));
    }

    GenericIdentSet watched_;
};
