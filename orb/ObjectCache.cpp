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
    return *static_cast<const OBID*>(entryKey) == *static_cast<const OBID*>(key);
}

int ObjectCache::slotOf(const OBID& id) const {
    const unsigned mask = static_cast<unsigned>(slotCount()) - 1;
    unsigned i = static_cast<unsigned>(homeSlot(static_cast<int32_t>(id.hash())));
    for (;;) {
        const auto* entry = static_cast<const ORB_proxy*>(entryAt(static_cast<int>(i)));
        if (entry == nullptr || entry->obid() == id)
            return static_cast<int>(i);
        i = (i - 1) & mask;
    }
}

ORB_proxy* ObjectCache::find(const OBID& id) const {
    const int slot = slotOf(id);
    auto* proxy = static_cast<ORB_proxy*>(entryAt(slot));
    if (proxy == nullptr) {
        missedSlot_ = slot;
        missedCount_ = count();
        missed_ = id;
    }
    return proxy;
}

bool ObjectCache::enter(ORB_proxy* proxy) {
    // Every entry and removal changes the count, and the slot found for
    // the missed identifier stays its slot while the table is unchanged.
    const OBID& id = proxy->obid();
    int slot = missedSlot_;
    missedSlot_ = -1;
    if (slot < 0 || slot >= slotCount() || missedCount_ != count() || entryAt(slot) != nullptr || !(missed_ == id))
        slot = slotOf(id);
    if (entryAt(slot) != nullptr)
        return false;
    insertAt(slot, proxy);
    return true;
}

int ObjectCache::remove(const OBID& id) {
    missedSlot_ = -1;
    const int slot = slotOf(id);
    if (entryAt(slot) == nullptr)
        return -1;
    removeAt(slot, 0);
    return 0;
}

void ObjectCache::leave(const ORB_proxy* proxy) {
    missedSlot_ = -1;
    const int slot = slotOf(proxy->obid());
    if (entryAt(slot) == proxy)
        removeAt(slot, 0);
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
