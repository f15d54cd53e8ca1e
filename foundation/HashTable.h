// `HashTable`, the one hashing engine of the system: an open-addressing table
// of entry pointers with virtual hashing, key extraction, key equality, entry
// copying and entry destruction. Every keyed collection derives from it.
//
// The slot count is a power of two; a hash value h has its home slot at
// (h * 0x9E3779B9, the golden-ratio multiplier of Fibonacci hashing, as an
// unsigned 32-bit product) >> (32 - bits). Collisions probe towards lower
// slots, wrapping from 0 to the top. The table doubles when more than half
// full, and removal repairs the probe chain instead of leaving tombstones.
// Iteration is in slot order, which scripts see (dictionary contents,
// variable listings), so all of this is fixed behaviour, not a detail.
//
// `depth` says what a destroying operation frees: 0 nothing, 1 the entry and
// its key, 2 also the value (as each derived class defines).
//
// A table may keep each entry's hash value beside its slot: probes then
// compare hash values before keys, and growth and removal never hash an entry
// again, so they leave the entries themselves untouched. Where the entries
// sit is the same either way.
#pragma once

#include <cstddef>
#include <cstdint>

class HashTable {
public:
    // Slots: the smallest power of two at least twice `requestedSize`, a
    // request of 0 counting as 2 (0 gives 4 slots, 1 gives 2, 5 gives 16).
    explicit HashTable(int requestedSize = 0);
    // Copy the counts and the slots; the entries are then shared until the
    // derived class calls `cloneEntries` (1).
    HashTable(const HashTable& other);
    HashTable& operator=(const HashTable& other);
    // Frees the slots only: derived classes clear their entries first.
    virtual ~HashTable();

    virtual int32_t hash(const void* key) const = 0;
    virtual const void* key(const void* entry) const = 0;
    virtual bool equal(const void* entryKey, const void* key) const = 0;
    virtual void* copy(const void* entry, int depth) const = 0;
    virtual void destroy(void* entry, int depth) const = 0;

    unsigned count() const { return entryCount_; }
    bool isEmpty() const { return entryCount_ == 0; }
    int slotCount() const { return static_cast<int>(mask_) + 1; }
    // The entry in `slot`, null when it is free.
    void* entryAt(int slot) const { return slots_[slot]; }
    bool keepsHashes() const { return hashes_ != nullptr; }
    // The hash value kept for the entry in an occupied slot of a table that
    // keeps them.
    int32_t hashAt(int slot) const { return hashes_[slot]; }
    // The home slot of a hash value.
    int homeSlot(int32_t hashValue) const;
    // Starts fetching the home slot of a hash value (and its kept hash) for
    // a probe soon after: the slots of a large table are mostly not in the
    // processor's cache.
    void prefetchHome(int32_t hashValue) const;

    // Replaces every entry by `copy` (entry, depth); 0 does nothing.
    void cloneEntries(int depth);
    // The slot holding an entry with an equal key, or the free slot where
    // one belongs.
    int findSlot(const void* key) const;
    // Stores `entry` in a free slot found by `findSlot`; may grow the table.
    void insertAt(int slot, void* entry);
    // The same, for the entry whose key has the hash value `hashValue`.
    void insertAt(int slot, void* entry, int32_t hashValue);
    // Inserts `entry` (or its copy when depth is not 0) unless an entry
    // with its key is present; answers whether it was inserted.
    bool add(void* entry, int depth = 0);
    void addAll(const HashTable& other, int depth = 0);
    // Frees the slot (destroying its entry when depth > 0) and repairs the
    // probe chain. A table of 1024 slots or more that is left at most an
    // eighth full moves into the slots of a quarter-full one.
    void removeAt(int slot, int depth);
    // Removes every entry whose key is that of an entry of `other`;
    // removing a table from itself is `clear` (depth).
    void removeAll(const HashTable& other, int depth);
    // Destroys the entries when depth > 0; back to 4 free slots.
    void clear(int depth);

    // The same table, or as many entries and every key of `other` found here.
    bool operator==(const HashTable& other) const;

protected:
    HashTable(int requestedSize, bool keepHashes);

private:
    void allocateSlots(int bits);
    std::size_t blockBytes() const;
    // The slot holding an entry with an equal key of that hash value, or the
    // free slot where one belongs.
    int probe(const void* sought, int32_t hashValue) const;
    void grow();
    void rehash(int bits);

    unsigned entryCount_ = 0;
    int bits_ = 0;
    unsigned mask_ = 0;
    bool keepHashes_ = false;
    void** slots_ = nullptr;
    int32_t* hashes_ = nullptr;
};

// Walks the occupied slots of a table in ascending slot order. Any insertion
// or removal invalidates it.
class HashTableIter {
public:
    // Positioned on the first entry.
    explicit HashTableIter(const HashTable& table);
    HashTableIter(const HashTableIter& other) = default;
    HashTableIter& operator=(const HashTableIter& other) = default;
    ~HashTableIter() = default;

    // The first or next entry, or null (index -1) at the end; `next` after
    // the end keeps answering null.
    void* first();
    void* next();
    // The entry at the current slot, or null.
    void* current() const { return index_ < 0 ? nullptr : table_->entryAt(index_); }
    int index() const { return index_; }

private:
    void* scanFrom(int slot);

    const HashTable* table_;
    int index_;
};

// Standard hash functions: an integer is its own hash; an address hashes to
// the address divided by 4. Text keys use `hashString`.
inline int32_t hashInt(const int& key) {
    return key;
}
int32_t hashPointer(const void* address);
