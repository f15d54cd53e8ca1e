// Slot placement, growth and probe-chain repair of the hashing engine.
#include "foundation/HashTable.h"

#include "foundation/Allocation.h"

#include <cstdlib>
#include <cstring>

namespace {

// Fibonacci hashing: 2^32 divided by the golden ratio.
constexpr uint32_t goldenRatio = 0x9E3779B9u;

// A table that held many entries gives back its slots once few are left;
// a small one keeps its slots as they are.
constexpr unsigned shrinkingSlots = 1024;

// Starting at 1 bit keeps the shift by 32 - bits in homeSlot below 32, and the 64-bit product
// keeps a large request from overflowing when doubled.
int bitsFor(int requestedSize) {
    const long long wanted = 2LL * (requestedSize > 0 ? requestedSize : 2);
    int bits = 1;
    while ((1LL << bits) < wanted)
        ++bits;
    return bits;
}

} // namespace

// A keeping table's hash values follow its slots in the same block.
void HashTable::allocateSlots(int bits) {
    bits_ = bits;
    mask_ = (1u << bits) - 1;
    const std::size_t slotBytes = sizeof(void*) + (keepHashes_ ? sizeof(int32_t) : 0);
    slots_ = static_cast<void**>(std::calloc(mask_ + 1, slotBytes));
    if (!slots_)
        outOfMemory();
    // The hash values come after the wider pointers, so they are aligned without padding.
    hashes_ = keepHashes_ ? reinterpret_cast<int32_t*>(slots_ + mask_ + 1) : nullptr;
}

std::size_t HashTable::blockBytes() const {
    return (mask_ + 1) * (sizeof(void*) + (keepHashes_ ? sizeof(int32_t) : 0));
}

HashTable::HashTable(int requestedSize) {
    allocateSlots(bitsFor(requestedSize));
}

HashTable::HashTable(int requestedSize, bool keepHashes) : keepHashes_(keepHashes) {
    allocateSlots(bitsFor(requestedSize));
}

HashTable::HashTable(const HashTable& other)
    : entryCount_(other.entryCount_), keepHashes_(other.keepHashes_) {
    // With the same number of bits each entry keeps its slot, so the block is copied whole, kept
    // hashes included.
    allocateSlots(other.bits_);
    std::memcpy(slots_, other.slots_, blockBytes());
}

HashTable& HashTable::operator=(const HashTable& other) {
    if (this != &other) {
        std::free(slots_);
        // This must precede allocateSlots, which sizes the block by it. The old entries are
        // dropped without being destroyed, so an owning class clears them first.
        keepHashes_ = other.keepHashes_;
        allocateSlots(other.bits_);
        std::memcpy(slots_, other.slots_, blockBytes());
        entryCount_ = other.entryCount_;
    }
    return *this;
}

HashTable::~HashTable() {
    std::free(slots_);
}

int HashTable::homeSlot(int32_t hashValue) const {
    const uint32_t product = static_cast<uint32_t>(hashValue) * goldenRatio;
    // The top bits of the product choose the slot: with 4 slots, hash 1 gives 0x9E3779B9 >> 30,
    // which is slot 2.
    return static_cast<int>((product >> (32 - bits_)) & mask_);
}

void HashTable::prefetchHome(int32_t hashValue) const {
    const int slot = homeSlot(hashValue);
    __builtin_prefetch(slots_ + slot);
    if (hashes_)
        __builtin_prefetch(hashes_ + slot);
}

void HashTable::cloneEntries(int depth) {
    if (depth == 0)
        return;
    // Each copy stays in its original's slot, so it must have an equal key.
    for (unsigned i = 0; i <= mask_; ++i)
        if (slots_[i])
            slots_[i] = copy(slots_[i], depth);
}

int HashTable::findSlot(const void* sought) const {
    return probe(sought, hash(sought));
}

// The loop ends because a free slot always remains: insertAt grows any table more than half full.
// Unsigned wrap and the mask turn slot 0 minus 1 into the top slot.
int HashTable::probe(const void* sought, int32_t hashValue) const {
    unsigned i = static_cast<unsigned>(homeSlot(hashValue));
    if (hashes_)
        while (slots_[i] && !(hashes_[i] == hashValue && equal(key(slots_[i]), sought)))
            i = (i - 1) & mask_;
    else
        while (slots_[i] && !equal(key(slots_[i]), sought))
            i = (i - 1) & mask_;
    return static_cast<int>(i);
}

void HashTable::insertAt(int slot, void* entry) {
    insertAt(slot, entry, hashes_ ? hash(key(entry)) : 0);
}

void HashTable::insertAt(int slot, void* entry, int32_t hashValue) {
    slots_[slot] = entry;
    if (hashes_)
        hashes_[slot] = hashValue;
    ++entryCount_;
    // In a table of 4 slots the third entry triggers growth to 8. Growth moves entries, so a slot
    // number found earlier must not be used after an insertion.
    if (entryCount_ > (mask_ + 1) / 2)
        grow();
}

void HashTable::grow() {
    rehash(bits_ + 1);
}

void HashTable::rehash(int bits) {
    // allocateSlots overwrites these members, so they are saved first. The old hashes lie in the
    // old block and stay readable until it is freed at the end.
    void** old = slots_;
    const int32_t* oldHashes = hashes_;
    const unsigned oldCount = mask_ + 1;
    allocateSlots(bits);
    for (unsigned i = 0; i < oldCount; ++i) {
        if (!old[i])
            continue;
        const int32_t h = oldHashes ? oldHashes[i] : hash(key(old[i]));
        const int slot = probe(key(old[i]), h);
        slots_[slot] = old[i];
        if (hashes_)
            hashes_[slot] = h;
    }
    std::free(old);
}

bool HashTable::add(void* entry, int depth) {
    const void* sought = key(entry);
    const int32_t h = hash(sought);
    const int slot = probe(sought, h);
    if (slots_[slot])
        return false;
    // The slot and hash found for the original serve the copy too, so copy must preserve the key.
    insertAt(slot, depth ? copy(entry, depth) : entry, h);
    return true;
}

void HashTable::addAll(const HashTable& other, int depth) {
    if (&other == this)
        return; // every key is present already
    for (unsigned i = 0; i <= other.mask_; ++i)
        if (other.slots_[i])
            add(other.slots_[i], depth);
}

// The slot must be occupied, since the unsigned entry count is lowered without a check.
void HashTable::removeAt(int slot, int depth) {
    if (depth > 0)
        destroy(slots_[slot], depth);
    unsigned j = static_cast<unsigned>(slot);
    slots_[j] = nullptr;
    --entryCount_;
    // Entries below the freed slot in its probe chain may have probed past
    // it; each such entry whose home does not lie cyclically in [i, j)
    // moves up into the hole, which then moves down to where it was.
    for (unsigned i = (j - 1) & mask_; slots_[i]; i = (i - 1) & mask_) {
        const int32_t h = hashes_ ? hashes_[i] : hash(key(slots_[i]));
        const unsigned b = static_cast<unsigned>(homeSlot(h));
        // The last two cases cover a chain that wrapped past slot 0. With 8 slots, a hole at 0 and
        // an entry at 7, home 7 stays but home 0 moves up.
        const bool stays = (b >= i && b < j) || (b < j && i > j) || (i > j && b >= i);
        if (stays)
            continue;
        slots_[j] = slots_[i];
        if (hashes_)
            hashes_[j] = h;
        slots_[i] = nullptr;
        j = i;
    }
    // With 1024 slots and 128 entries left, the request is 256 and the new table has 512 slots.
    // Slot numbers held by a caller are then stale.
    if (mask_ + 1 >= shrinkingSlots && entryCount_ <= (mask_ + 1) / 8)
        rehash(bitsFor(static_cast<int>(2 * entryCount_)));
}

void HashTable::removeAll(const HashTable& other, int depth) {
    // Removing while scanning the same table would shift entries under the loop.
    if (&other == this) {
        clear(depth);
        return;
    }
    for (unsigned i = 0; i <= other.mask_; ++i) {
        if (!other.slots_[i])
            continue;
        const int slot = findSlot(other.key(other.slots_[i]));
        if (slots_[slot])
            removeAt(slot, depth);
    }
}

void HashTable::clear(int depth) {
    if (depth > 0)
        for (unsigned i = 0; i <= mask_; ++i)
            if (slots_[i])
                destroy(slots_[i], depth);
    std::free(slots_);
    allocateSlots(2);
    // The entries were destroyed through the old slots, so the count is reset only here; with
    // depth 0 they are merely forgotten.
    entryCount_ = 0;
}

bool HashTable::operator==(const HashTable& other) const {
    if (&other == this)
        return true;
    // Keys are unique within a table, so with equal counts a one-way search is enough. Only keys
    // are compared, not the values entries carry.
    if (entryCount_ != other.entryCount_)
        return false;
    for (unsigned i = 0; i <= other.mask_; ++i)
        if (other.slots_[i] && !slots_[findSlot(other.key(other.slots_[i]))])
            return false;
    return true;
}

HashTableIter::HashTableIter(const HashTable& table) : table_(&table), index_(-1) {
    first();
}

void* HashTableIter::scanFrom(int slot) {
    for (int i = slot; i < table_->slotCount(); ++i)
        if (table_->entryAt(i)) {
            index_ = i;
            return table_->entryAt(i);
        }
    // An index of -1 makes next keep answering null instead of starting again at slot 0.
    index_ = -1;
    return nullptr;
}

void* HashTableIter::first() {
    return scanFrom(0);
}

void* HashTableIter::next() {
    return index_ < 0 ? nullptr : scanFrom(index_ + 1);
}

int32_t hashPointer(const void* address) {
    // Addresses 100 to 103 all give 25, and the cast keeps the low 32 bits, so different addresses
    // can share a hash.
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(address) / 4);
}
