// The object cache: proxies keyed by their identifiers.
#include "orb/ObjectCache.h"

#include <bit>
#include <cstring>

#include "orb/ORB_proxy.h"
#include "orb/XdrWord.h"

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
    const auto h = static_cast<int32_t>(id.hash());
    unsigned i = static_cast<unsigned>(homeSlot(h));
    for (;;) {
        const auto* entry = static_cast<const ORB_proxy*>(entryAt(static_cast<int>(i)));
        if (entry == nullptr || (hashAt(static_cast<int>(i)) == h && entry->obid() == id))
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
    insertAt(slot, proxy, static_cast<int32_t>(id.hash()));
    return true;
}

int ObjectCache::remove(const OBID& id) {
    missedSlot_ = -1;
    const int slot = slotOf(id);
    if (entryAt(slot) == nullptr)
        return -1;
    forgetRecent(static_cast<const ORB_proxy*>(entryAt(slot)));
    removeAt(slot, 0);
    return 0;
}

void ObjectCache::leave(const ORB_proxy* proxy) {
    missedSlot_ = -1;
    forgetRecent(proxy);
    const int slot = slotOf(proxy->obid());
    if (entryAt(slot) == proxy)
        removeAt(slot, 0);
}

// The wire form begins with the three numbers that OBID::hash mixes.
void ObjectCache::prefetch(const uint8_t* wireIdentifier) const {
    prefetchHome(static_cast<int32_t>(readXdrWord(wireIdentifier) ^
                                      readXdrWord(wireIdentifier + 4) ^
                                      readXdrWord(wireIdentifier + 8)));
}

// The counter word tells the objects of one server apart; the interface
// keeps one identifier read as two interfaces in two entries.
unsigned ObjectCache::recentSet(const InterfaceDescriptor& descriptor, const uint8_t* bytes) {
    static_assert(recentSets == 32, "recentSet gives five bits");
    const auto mix = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&descriptor) >> 4);
    return ((readXdrWord(bytes) ^ mix) * 2654435761u) >> 27;
}

void* ObjectCache::recall(const InterfaceDescriptor& descriptor, const uint8_t* bytes, uint32_t n) {
    RecentSet& set = recent_[recentSet(descriptor, bytes)];
    for (unsigned way = 0; way < 2; ++way) {
        const Recent& r = set.ways[way];
        if (r.proxy != nullptr && r.descriptor == &descriptor && r.length == n &&
            std::memcmp(r.bytes, bytes, n) == 0) {
            set.lastUsed = way;
            return r.seen;
        }
    }
    return nullptr;
}

void ObjectCache::remember(const InterfaceDescriptor& descriptor, const uint8_t* bytes, uint32_t n,
                           ORB_proxy* proxy, void* seen) {
    if (n > recentBytes || proxy == nullptr || seen == nullptr || !proxy->cached_)
        return;
    RecentSet& set = recent_[recentSet(descriptor, bytes)];
    const unsigned way = set.ways[set.lastUsed].proxy == nullptr ? set.lastUsed : 1 - set.lastUsed;
    Recent& r = set.ways[way];
    r.descriptor = &descriptor;
    r.proxy = proxy;
    r.seen = seen;
    r.length = n;
    std::memcpy(r.bytes, bytes, n);
    set.lastUsed = way;
    proxy->recentMarks_ |= static_cast<uint8_t>(1u << (&set - recent_) % 8);
}

void ObjectCache::forgetRecent() {
    for (RecentSet& set : recent_)
        set.ways[0].proxy = set.ways[1].proxy = nullptr;
}

// Only the sets of the groups the proxy was marked in can name it.
void ObjectCache::forgetRecent(const ORB_proxy* proxy) {
    for (unsigned marks = proxy->recentMarks_; marks != 0; marks &= marks - 1) {
        const auto group = static_cast<unsigned>(std::countr_zero(marks));
        for (unsigned i = group; i < recentSets; i += 8)
            for (Recent& r : recent_[i].ways)
                if (r.proxy == proxy)
                    r.proxy = nullptr;
    }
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
