/*
 * Maps method names to callbacks in an open-addressed hash table with linear probing. Lookups and
 * entries both go through slotOf(), which yields either the name's slot or the empty slot that
 * ends its probe. The slot count stays a power of two and at least a quarter of the slots stay
 * empty, so a probe ends. Entries are not removed one by one, so probe chains have no gaps.
 */
#include "script/TclCallbackTable.h"

#include "foundation/String.h"

#include <cstddef>
#include <cstring>

namespace {

// At most three entries in four slots keeps linear probes short.
unsigned slotsFor(unsigned count) {
    // Seven entries do not fit the six allowed in 8 slots, so they get 16, which allow twelve.
    unsigned slots = 8;
    while (slots / 4 * 3 < count) {
        slots *= 2;
    }
    return slots;
}

// Fibonacci hashing: the top bits of the product pick the slot.
unsigned homeOf(uint32_t hash, std::size_t slotCount) {
    // With 8 slots the shift is 29, leaving the top three bits, 0 to 7. The slot count must be a
    // power of two above 1.
    return (hash * 0x9E3779B9u) >> (32 - __builtin_ctzll(slotCount));
}

} // namespace

void TclCallbackTable::reserve(unsigned count) {
    unsigned wanted = slotsFor(count);
    if (wanted > slots_.size()) {
        rehash(wanted);
    }
}

void TclCallbackTable::rehash(unsigned slotCount) {
    std::vector<Slot> old(slotCount, Slot{nullptr, nullptr, 0});
    old.swap(slots_);
    count_ = 0;
    for (const Slot& slot : old) {
        if (slot.name != nullptr) {
            // The home slot depends on the slot count, so each entry is placed anew, from its
            // stored hash.
            slots_[slotOf(slot.name, slot.hash)] = slot;
            ++count_;
        }
    }
}

unsigned TclCallbackTable::slotOf(const char* name, uint32_t hash) const {
    const unsigned mask = static_cast<unsigned>(slots_.size()) - 1;
    unsigned i = homeOf(hash, slots_.size());
    while (slots_[i].name != nullptr &&
           (slots_[i].hash != hash || std::strcmp(slots_[i].name, name) != 0)) {
        i = (i + 1) & mask;
    }
    return i;
}

void TclCallbackTable::insert(const char* name, TclClassCB* callback, uint32_t hash) {
    if (slots_.empty()) {
        rehash(slotsFor(1));
    }
    unsigned i = slotOf(name, hash);
    // Replacing comes before the room check, so it does not grow the table.
    if (slots_[i].name != nullptr) {
        slots_[i].callback = callback;
        return;
    }
    if (count_ + 1 > slots_.size() / 4 * 3) {
        rehash(static_cast<unsigned>(slots_.size()) * 2);
        // Growing moved the entries, so the index found before no longer holds.
        i = slotOf(name, hash);
    }
    slots_[i] = Slot{name, callback, hash};
    ++count_;
}

void TclCallbackTable::put(const char* name, TclClassCB* callback) {
    insert(name, callback, static_cast<uint32_t>(hashString(name)));
}

void TclCallbackTable::putAll(const TclCallbackTable& other, unsigned room) {
    if (isEmpty()) {
        unsigned wanted = slotsFor(other.count_ + room);
        // Six entries in 8 slots with room for one more need 16, so they are entered one by one
        // instead of copied.
        if (wanted <= other.slots_.size()) {
            // The same slots serve: the entries go where the other has them.
            slots_ = other.slots_;
            count_ = other.count_;
            return;
        }
        reserve(other.count_ + room);
    }
    for (const Slot& slot : other.slots_) {
        if (slot.name != nullptr) {
            insert(slot.name, slot.callback, slot.hash);
        }
    }
}

TclClassCB* TclCallbackTable::find(const char* name) const {
    // A table never filled may have no slots at all, and slotOf() needs some.
    if (count_ == 0) {
        return nullptr;
    }
    const Slot& slot = slots_[slotOf(name, static_cast<uint32_t>(hashString(name)))];
    return slot.name != nullptr ? slot.callback : nullptr;
}
