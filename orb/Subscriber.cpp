// Subscribers: the watcher side of the proxies' subscriber lists.
#include "orb/Subscriber.h"

#include "foundation/MessageMark.h"
#include "orb/ORB_object.h"
#include "orb/ORB_proxy.h"

// Keeps both sides of a watch in step: subscribe, unsubscribe and detach each change the set and
// the proxy's list together. The destructor first leaves the list of each watched proxy and
// empties the set only once the walk is over.
Subscriber::~Subscriber() {
    HashTableIter it(watched_);
    for (void* proxy = it.first(); proxy != nullptr; proxy = it.next())
        static_cast<ORB_proxy*>(proxy)->removeSubscriber(this);
    watched_.clear(0);
}

void Subscriber::objectChanged(const ORB_object&) {}

void Subscriber::objectDestroyed(const ORB_object&) {}

void Subscriber::proxyReleased(const ORB_object&) {}

int Subscriber::subscribe(const ORB_object& object) {
    ORB_proxy* proxy = object.use();
    // The set is asked first: add answers false for a proxy it already holds, so a second
    // subscribe stops before the list is touched.
    if (proxy == nullptr || !watched_.add(proxy))
        return -1;
    proxy->addSubscriber(this);
    return 0;
}

int Subscriber::unsubscribe(const ORB_object& object) {
    if (object.isNil())
        return -1;
    const MessageMark mark;
    ORB_proxy* proxy = object.use();
    mark.discard();
    if (!watched_.contains(proxy))
        return -1;
    watched_.remove(proxy);
    proxy->removeSubscriber(this);
    return 0;
}

void Subscriber::detach(ORB_proxy* proxy) {
    watched_.remove(proxy);
    proxy->removeSubscriber(this);
}
