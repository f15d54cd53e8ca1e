// ObjectCache: the process-wide table of client proxies by identifier.
//
// The entries are the proxies themselves, keyed by their identifiers, with
// their hash values kept beside them: tens of thousands of proxies lie all
// over the heap, and a probe that had to read each one would wait for memory
// at every step. The
// cache never owns a proxy: a proxy enters it when it is bound and leaves it
// in its destructor. It lives inside ORB_admin; when the administration goes
// first, the cache lets every proxy it still holds know, so that no proxy
// touches it afterwards.
#pragma once

#include "foundation/HashTable.h"
#include "orb/OBID.h"

class ORB_proxy;
struct InterfaceDescriptor;

class ObjectCache : public HashTable {
public:
    ObjectCache() : HashTable(2, true) {}
    ObjectCache(const ObjectCache&) = delete;
    ObjectCache& operator=(const ObjectCache&) = delete;
    // Forgets every proxy it still holds without deleting any.
    ~ObjectCache() override;

    int32_t hash(const void* key) const override;
    const void* key(const void* entry) const override;
    bool equal(const void* entryKey, const void* key) const override;
    void* copy(const void* entry, int) const override { return const_cast<void*>(entry); }
    void destroy(void*, int) const override {}

    // The cached proxy of an identifier, or null.
    ORB_proxy* find(const OBID& id) const;
    // Enters a proxy; false when another one holds its identifier already.
    bool enter(ORB_proxy* proxy);
    // Removes the entry of an identifier without destroying the proxy; -1
    // when there is none.
    int remove(const OBID& id);
    // Removes the proxy's entry, unless another proxy holds its identifier.
    void leave(const ORB_proxy* proxy);
    // Starts fetching the slot where a look-up of the identifier begins, for
    // one that comes soon; also of an identifier in its wire form.
    void prefetch(const OBID& id) const { prefetchHome(static_cast<int32_t>(id.hash())); }
    void prefetch(const uint8_t* wireIdentifier) const;

    // A reference read lately through an interface, by the wire bytes of its
    // identifier: what findOrCreateProxy gave for it then, or null. Whatever
    // it names is still cached under that identifier: a proxy leaving the
    // cache is forgotten, and so is everything when the bindings change.
    void* recall(const InterfaceDescriptor& descriptor, const uint8_t* bytes, uint32_t n);
    // Keeps what findOrCreateProxy gave for a cached proxy; identifiers longer
    // than recentBytes are not kept.
    void remember(const InterfaceDescriptor& descriptor, const uint8_t* bytes, uint32_t n,
                  ORB_proxy* proxy, void* seen);
    void forgetRecent();

    static constexpr uint32_t recentBytes = 64;

    // State 3 on every cached proxy, destroyed ones included: a reply asked
    // for a cache reset.
    void markAllStale();
    // cacheVisit on every cached proxy, each held by a reference meanwhile.
    void visitAll();

private:
    // The slot findSlot gives, without its virtual calls.
    int slotOf(const OBID& id) const;
    void forgetRecent(const ORB_proxy* proxy);

    // The images of one reply name the same few objects over and over,
    // between references to objects named once: two entries a set, and the
    // one not used last makes room, so that a reference named once does not
    // push out one named in every image.
    struct Recent {
        const InterfaceDescriptor* descriptor = nullptr;
        ORB_proxy* proxy = nullptr; // null: a free entry
        void* seen = nullptr;
        uint32_t length = 0;
        uint8_t bytes[recentBytes];
    };
    struct RecentSet {
        Recent ways[2];
        unsigned lastUsed = 0;
    };
    static constexpr unsigned recentSets = 32;
    static unsigned recentSet(const InterfaceDescriptor& descriptor, const uint8_t* bytes);
    RecentSet recent_[recentSets];

    // A look-up that found nothing is mostly followed by the entry of a new
    // proxy of that identifier: the free slot it found is kept, with the
    // identifier and the entry count of the table it was found in.
    mutable int missedSlot_ = -1;
    mutable unsigned missedCount_ = 0;
    mutable OBID missed_;
};
