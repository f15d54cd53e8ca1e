// The object cache: proxies keyed by their identifiers.
#include "orb/ObjectCache.h"

#include "orb/ORB_proxy.h"

ObjectCache::~ObjectCache() {
    // Proxies nobody references (made by a look-up that could not hand them
    // out) have no other owner; the rest outlive the cache, detached.
    CVList<ORB_proxy> unowned;
    HashTableIter it(*this);
    for (void* entry = it.first(); entry != nullptr; entry = it.next()) {
        auto* proxy = static_cast<ORB_proxy*>(entry);
        proxy->cached_ = false;
        if (proxy->referenceCount() == 0)
            unowned.append(proxy);
    }
    clear(0);
    for (int i = 0; i < unowned.count(); ++i)
        delete unowned[i];
}

int32_t ObjectCache::hash(const void* key) const {
    return static_cast<int32_t>(static_cast<const OBID*>(key)->hash());
}

const void* ObjectCache::key(const void* entry) const {
    return &static_cast<const ORB_proxy*>(entry)->obid();
}

bool ObjectCache::equal(const void* entryKey, const void* key) const {
    return OBID::compare(*static_cast<const OBID*>(entryKey), *static_cast<const OBID*>(key)) == 0;
}

ORB_proxy* ObjectCache::find(const OBID& id) const {
    return static_cast<ORB_proxy*>(entryAt(findSlot(&id)));
}

bool ObjectCache::enter(ORB_proxy* proxy) {
    return add(proxy, 0);
}

int ObjectCache::remove(const OBID& id) {
    int slot = findSlot(&id);
    if (entryAt(slot) == nullptr)
        return -1;
    removeAt(slot, 0);
    return 0;
}

void ObjectCache::markAllStale() {
    HashTableIter it(*this);
    for (void* entry = it.first(); entry != nullptr; entry = it.next())
        static_cast<ORB_proxy*>(entry)->setState(ORB_proxy::notLoaded);
}

// A visit may drop references and so delete proxies, which changes the
// table: every proxy is held before the first visit and let go after the
// last.
void ObjectCache::visitAll() {
    CVList<ORB_proxy> proxies(static_cast<int>(count()));
    HashTableIter it(*this);
    for (void* entry = it.first(); entry != nullptr; entry = it.next()) {
        auto* proxy = static_cast<ORB_proxy*>(entry);
        proxy->reference();
        proxies.append(proxy);
    }
    for (int i = 0; i < proxies.count(); ++i)
        proxies[i]->cacheVisit();
    for (int i = 0; i < proxies.count(); ++i)
        proxies[i]->release();
}
