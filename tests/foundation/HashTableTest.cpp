// The hashing engine and its keyed collections: slot counts and doubling,
// probing, removal with probe-chain repair (also across slot 0), iteration
// in slot order, and the entry ownership of each collection.
#include "foundation/Dictionary.h"
#include "foundation/GenericIdentSet.h"
#include "foundation/IdentSet.h"
#include "foundation/String.h"
#include "foundation/ValueDict.h"
#include "foundation/ValueSet.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Keys whose hash is chosen by the test: the key k hashes to k / 1000, so
// keys 1000h, 1000h + 1, ... all share the hash value h.
int32_t chosenHash(const int& key) {
    return key / 1000;
}

using ChosenDict = Dictionary<int, int>;

// A hash value whose home slot in `table` is `slot`.
int hashForSlot(const HashTable& table, int slot) {
    for (int h = 0;; ++h)
        if (table.homeSlot(h) == slot)
            return h;
}

// Where each key sits, slot by slot, with -1 for a free slot.
std::vector<int> layout(const ChosenDict& table) {
    std::vector<int> slots(static_cast<std::size_t>(table.slotCount()), -1);
    for (int i = 0; i < table.slotCount(); ++i)
        if (auto* entry = static_cast<Assoc<int, int>*>(table.entryAt(i)))
            slots[static_cast<std::size_t>(i)] = entry->key;
    return slots;
}

// Every entry is reachable: the probe path from its home slot down to it
// holds no free slot, so `find` succeeds.
void expectChainsIntact(const ChosenDict& table) {
    for (int i = 0; i < table.slotCount(); ++i) {
        auto* entry = static_cast<Assoc<int, int>*>(table.entryAt(i));
        if (!entry)
            continue;
        int slot = table.homeSlot(chosenHash(entry->key));
        while (slot != i) {
            ASSERT_NE(table.entryAt(slot), nullptr) << "key " << entry->key << " cut off";
            slot = (slot - 1) & (table.slotCount() - 1);
        }
        EXPECT_EQ(table.findSlot(&entry->key), i);
    }
}

int value = 42;

TEST(HashTable, SlotCountsAndDoubling) {
    struct Case {
        int requested, slots;
    };
    for (const Case& c :
         {Case{0, 4}, Case{1, 2}, Case{2, 4}, Case{5, 16}, Case{8, 16}, Case{9, 32}})
        EXPECT_EQ(ChosenDict(hashInt, c.requested).slotCount(), c.slots) << c.requested;

    ChosenDict table(hashInt, 0);
    table.put(1, &value);
    table.put(2, &value);
    EXPECT_EQ(table.slotCount(), 4);
    table.put(3, &value); // more than half full
    EXPECT_EQ(table.slotCount(), 8);
    table.clear(1);
    EXPECT_EQ(table.slotCount(), 4);
    EXPECT_EQ(table.count(), 0u);

    ChosenDict sixteen(hashInt, 8);
    for (int key = 1; key <= 8; ++key)
        sixteen.put(key, &value);
    EXPECT_EQ(sixteen.slotCount(), 16);
    sixteen.put(9, &value);
    EXPECT_EQ(sixteen.slotCount(), 32);
    for (int key = 1; key <= 9; ++key)
        EXPECT_EQ(sixteen.find(key), &value);
}

// A table that held many entries gives its slots back once few are left,
// and finds every one still there; a small one keeps its slots.
TEST(HashTable, LargeTableShrinksWhenMostlyEmptied) {
    ChosenDict table(hashInt, 0);
    for (int key = 1; key <= 4000; ++key)
        table.put(key, &value);
    EXPECT_EQ(table.slotCount(), 8192);
    for (int key = 1; key <= 3000; ++key)
        ASSERT_TRUE(table.remove(key));
    EXPECT_EQ(table.slotCount(), 4096); // an eighth full, then a quarter
    for (int key = 3001; key <= 3976; ++key)
        ASSERT_TRUE(table.remove(key));
    EXPECT_EQ(table.slotCount(), 512); // below 1024 slots it stays
    for (int key = 3977; key <= 4000; ++key)
        EXPECT_EQ(table.find(key), &value) << key;
    EXPECT_EQ(table.find(1), nullptr);

    ChosenDict small(hashInt, 200); // 512 slots
    small.put(1, &value);
    small.put(2, &value);
    small.remove(1);
    EXPECT_EQ(small.slotCount(), 512);
    EXPECT_EQ(small.find(2), &value);
}

TEST(HashTable, SlotOfAHashIsTheFibonacciProduct) {
    ChosenDict table(hashInt, 8); // 16 slots, 4 bits
    for (int32_t h : {0, 1, 2, 12798, -1, 0x7FFFFFFF}) {
        const uint32_t product = static_cast<uint32_t>(h) * 0x9E3779B9u;
        EXPECT_EQ(table.homeSlot(h), static_cast<int>(product >> 28)) << h;
    }
    const int key = 1;
    EXPECT_EQ(table.findSlot(&key), table.homeSlot(1));
}

TEST(HashTable, CollidingKeysProbeDownwardsAndMoveBackOnRemoval) {
    ChosenDict table(chosenHash, 5); // 16 slots
    const int h = hashForSlot(table, 7);
    const int first = 1000 * h, second = 1000 * h + 1;
    table.put(first, &value);
    table.put(second, &value);
    EXPECT_EQ(table.findSlot(&first), 7);
    EXPECT_EQ(table.findSlot(&second), 6);

    EXPECT_TRUE(table.remove(first));
    EXPECT_EQ(table.findSlot(&second), 7); // back in its home slot
    EXPECT_EQ(table.find(second), &value);
    EXPECT_EQ(table.entryAt(6), nullptr);
}

TEST(HashTable, ChainsThatWrapPastSlotZeroSurviveRemovals) {
    ChosenDict table(chosenHash, 5); // 16 slots
    const int home0 = 1000 * hashForSlot(table, 0);
    const int home1 = 1000 * hashForSlot(table, 1);
    const int home15 = 1000 * hashForSlot(table, 15);

    // A (home 0) in 0, B (home 0) wraps to 15, C (home 15) pushed to 14,
    // D (home 1) in 1.
    const int a = home0, b = home0 + 1, c = home15, d = home1;
    for (int key : {a, b, c, d})
        table.put(key, &value);
    std::vector<int> expected(16, -1);
    expected[0] = a;
    expected[15] = b;
    expected[14] = c;
    expected[1] = d;
    ASSERT_EQ(layout(table), expected);

    // Removing A moves B across the wrap into 0 and C up into 15.
    table.remove(a);
    expected[0] = b;
    expected[15] = c;
    expected[14] = -1;
    EXPECT_EQ(layout(table), expected);
    expectChainsIntact(table);

    // Entries whose home lies cyclically between them and the hole stay.
    ChosenDict stays(chosenHash, 5);
    const int p = home1, q = home0, r = home0 + 1, v = home15 + 2;
    for (int key : {p, q, r})
        stays.put(key, &value); // p in 1, q in 0, r wraps to 15
    stays.remove(p);            // q (home 0) and r (home 0) must not move
    std::vector<int> kept(16, -1);
    kept[0] = q;
    kept[15] = r;
    EXPECT_EQ(layout(stays), kept);
    stays.put(v, &value); // home 15, lands in 14
    stays.remove(q);      // r moves to 0, v moves to 15
    kept[0] = r;
    kept[15] = v;
    EXPECT_EQ(layout(stays), kept);
    expectChainsIntact(stays);
}

TEST(HashTable, EveryRemovalOrderKeepsTheRestReachable) {
    // Seven keys crowded onto three home slots around the wrap.
    ChosenDict model(chosenHash, 5);
    const int homes[] = {hashForSlot(model, 0), hashForSlot(model, 1), hashForSlot(model, 15)};
    std::vector<int> keys;
    for (int i = 0; i < 7; ++i)
        keys.push_back(1000 * homes[i % 3] + i);
    for (std::size_t skip = 0; skip < keys.size(); ++skip) {
        for (std::size_t start = 0; start < keys.size(); ++start) {
            ChosenDict table(chosenHash, 5);
            for (int key : keys)
                table.put(key, &value);
            std::vector<int> left = keys;
            // Remove every key, walking the list with a stride.
            std::size_t at = start;
            while (!left.empty()) {
                at = (at + skip) % left.size();
                ASSERT_TRUE(table.remove(left[at]));
                left.erase(left.begin() + static_cast<long>(at));
                expectChainsIntact(table);
                for (int key : left)
                    ASSERT_EQ(table.find(key), &value) << key;
            }
            EXPECT_TRUE(table.isEmpty());
        }
    }
}

// Int keys held by address, hashed as chosenHash does, counting the hash
// calls; the table keeps its hash values or not.
class CountingSet : public HashTable {
public:
    explicit CountingSet(bool keepHashes) : HashTable(0, keepHashes) {}
    CountingSet(const CountingSet& other) = default;
    CountingSet& operator=(const CountingSet& other) = default;
    ~CountingSet() override = default;

    int32_t hash(const void* key) const override {
        ++hashCalls;
        return chosenHash(*static_cast<const int*>(key));
    }
    const void* key(const void* entry) const override { return entry; }
    bool equal(const void* entryKey, const void* key) const override {
        return *static_cast<const int*>(entryKey) == *static_cast<const int*>(key);
    }
    void* copy(const void* entry, int) const override { return const_cast<void*>(entry); }
    void destroy(void*, int) const override {}

    bool remove(const int& key) {
        const int slot = findSlot(&key);
        if (entryAt(slot) == nullptr)
            return false;
        removeAt(slot, 0);
        return true;
    }

    mutable long hashCalls = 0;
};

// Same entries in the same slots, and the kept hash values those of the
// entries in them.
void expectSameLayout(const CountingSet& keeping, const CountingSet& plain) {
    ASSERT_EQ(keeping.slotCount(), plain.slotCount());
    ASSERT_EQ(keeping.count(), plain.count());
    for (int i = 0; i < plain.slotCount(); ++i) {
        ASSERT_EQ(keeping.entryAt(i), plain.entryAt(i)) << "slot " << i;
        if (const auto* entry = static_cast<const int*>(keeping.entryAt(i))) {
            ASSERT_EQ(keeping.hashAt(i), chosenHash(*entry)) << "slot " << i;
        }
    }
}

// Keeping the hash values changes no placement, through growth, removals
// that repair chains across slot 0, shrinking and copies, and spares every
// hashing of an entry already in the table.
TEST(HashTable, ATableKeepingItsHashesPlacesEveryEntryAsOneThatDoesNot) {
    // Long chains on a few hash values between keys of their own.
    std::vector<int> keys;
    for (int i = 0; i < 3000; ++i)
        keys.push_back(i % 3 == 0 ? 1000 * (i % 7) + i / 3 : 1000 * (100 + i));
    CountingSet keeping(true), plain(false);
    ASSERT_TRUE(keeping.keepsHashes());
    EXPECT_FALSE(plain.keepsHashes());
    long asked = 0;
    for (const int& key : keys) {
        ASSERT_TRUE(keeping.add(const_cast<int*>(&key)));
        ASSERT_TRUE(plain.add(const_cast<int*>(&key)));
        ++asked;
    }
    expectSameLayout(keeping, plain);
    EXPECT_FALSE(keeping.add(&keys[5]));
    ++asked;

    // Removed with a stride, so that chains are cut everywhere, down to 80
    // entries: the tables shrink on the way.
    std::vector<int> left(keys);
    for (std::size_t at = 0; left.size() > 80;) {
        at = (at + 37) % left.size();
        ASSERT_TRUE(keeping.remove(left[at]));
        ASSERT_TRUE(plain.remove(left[at]));
        ++asked;
        left.erase(left.begin() + static_cast<long>(at));
        if (left.size() % 97 == 0)
            expectSameLayout(keeping, plain);
    }
    expectSameLayout(keeping, plain);
    EXPECT_LT(keeping.slotCount(), 8192);
    for (const int& key : left)
        ASSERT_NE(keeping.entryAt(keeping.findSlot(&key)), nullptr) << key;
    asked += static_cast<long>(left.size());
    EXPECT_EQ(keeping.hashCalls, asked);
    EXPECT_GT(plain.hashCalls, 2 * asked);

    CountingSet copied(keeping);
    expectSameLayout(copied, plain);
    ASSERT_TRUE(copied.remove(left.front()));
    ASSERT_TRUE(plain.remove(left.front()));
    expectSameLayout(copied, plain);
}

TEST(HashTable, IterationIsInSlotOrder) {
    Dictionary<String, int> table(hashString, 8);
    int one = 1;
    for (const char* name : {"alpha", "beta", "gamma", "delta", "epsilon"})
        table.put(name, &one);
    std::vector<int> indexes;
    std::map<int, String> bySlot;
    DictIter<String, int> it(table);
    for (auto* entry = it.current(); entry; entry = it.next()) {
        indexes.push_back(it.index());
        bySlot[it.index()] = entry->key;
        EXPECT_EQ(table.findSlot(&entry->key), it.index());
    }
    EXPECT_EQ(indexes.size(), 5u);
    EXPECT_TRUE(std::is_sorted(indexes.begin(), indexes.end()));
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_EQ(it.index(), -1);
    EXPECT_EQ(it.current(), nullptr);
    EXPECT_EQ(it.first()->key, bySlot.begin()->second);

    ChosenDict empty(hashInt);
    HashTableIter none(empty);
    EXPECT_EQ(none.first(), nullptr);
    EXPECT_EQ(none.next(), nullptr);
}

// A value that counts its deletions.
struct Counted {
    explicit Counted(int* deletions) : deletions(deletions) {}
    ~Counted() { ++*deletions; }
    int* deletions;
};

TEST(Dictionary, PutFindAndRemove) {
    int deletions = 0;
    Dictionary<String, Counted> table(hashString);
    auto* first = new Counted(&deletions);
    auto* second = new Counted(&deletions);
    table.put("key", first);
    table.put("key", second); // replaces the pointer, keeps the count
    EXPECT_EQ(table.count(), 1u);
    EXPECT_EQ(table.find("key"), second);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(table.find("other"), nullptr);
    EXPECT_FALSE(table.remove("other"));
    EXPECT_TRUE(table.remove("key", 2)); // depth 2 deletes the value
    EXPECT_EQ(deletions, 1);
    delete first;

    auto* kept = new Counted(&deletions);
    table.put("kept", kept);
    table.remove("kept"); // depth 1 keeps the value
    EXPECT_EQ(deletions, 2);
    delete kept;
}

TEST(Dictionary, CopiesCopyKeysAndShareValues) {
    int shared = 7;
    Dictionary<String, int> table(hashString);
    table.put("a", &shared);
    table.put("b", &shared);
    Dictionary<String, int> copy(table);
    copy.put("c", &shared);
    EXPECT_EQ(table.count(), 2u);
    EXPECT_EQ(copy.count(), 3u);
    EXPECT_EQ(copy.find("a"), &shared);
    EXPECT_NE(copy.findAssoc("a"), table.findAssoc("a"));
    EXPECT_TRUE(copy == copy);
    EXPECT_FALSE(table == copy);

    table = copy; // the old entries are freed (the sanitizer checks)
    EXPECT_TRUE(table == copy);
    const Dictionary<String, int>& self = table; // a self-assignment, meant
    table = self;
    EXPECT_EQ(table.count(), 3u);
}

TEST(Dictionary, KeysMayCompareWithoutCase) {
    auto foldedHash = [](const String& key) {
        String folded(key);
        folded.toLower();
        return hashString(folded);
    };
    auto sameFolded = [](const String& a, const String& b) {
        String x(a), y(b);
        x.toLower();
        y.toLower();
        return x == y;
    };
    int one = 1, two = 2;
    Dictionary<String, int> table(+foldedHash, 0, +sameFolded);
    table.put("K5_Home", &one);
    table.put("k5_HOME", &two);
    EXPECT_EQ(table.count(), 1u);
    EXPECT_EQ(table.find("K5_HOME"), &two);
    EXPECT_STREQ(table.findAssoc("k5_home")->key.chars(), "K5_Home");
}

TEST(HashTable, AddAddAllRemoveAll) {
    int one = 1;
    ChosenDict table(hashInt), other(hashInt);
    for (int key : {1, 2, 3})
        table.put(key, &one);
    for (int key : {3, 4})
        other.put(key, &one);

    Assoc<int, int> present{2, nullptr};
    EXPECT_FALSE(table.add(&present)); // the key is there: nothing stored
    EXPECT_EQ(table.find(2), &one);
    EXPECT_EQ(table.count(), 3u);

    Assoc<int, int> fresh{5, &one};
    EXPECT_TRUE(table.add(&fresh, 1)); // depth 1: a copy is stored
    EXPECT_NE(table.findAssoc(5), &fresh);

    table.addAll(other, 1);
    EXPECT_EQ(table.count(), 5u); // 1 2 3 4 5
    table.removeAll(other, 1);
    EXPECT_EQ(table.count(), 3u); // 1 2 5
    EXPECT_FALSE(table.contains(3));
    EXPECT_FALSE(table.contains(4));
    EXPECT_TRUE(other.contains(3));

    table.removeAll(table, 1); // from itself: clear
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.slotCount(), 4);
}

TEST(ValueDict, HoldsValuesAndOverwritesThem) {
    ValueDict<String, int> table(hashString);
    table.put("x", 1);
    table.put("y", 2);
    table.put("x", 3);
    EXPECT_EQ(table.count(), 2u);
    EXPECT_EQ(*table.find("x"), 3);
    EXPECT_EQ(table.find("z"), nullptr);
    ValueDict<String, int> copy(table);
    *copy.find("y") = 20;
    EXPECT_EQ(*table.find("y"), 2);
    EXPECT_TRUE(copy.remove("y"));
    EXPECT_EQ(copy.count(), 1u);

    int sum = 0;
    ValueDictIter<String, int> it(table);
    for (auto* entry = it.first(); entry; entry = it.next())
        sum += entry->value;
    EXPECT_EQ(sum, 5);
}

TEST(ValueSet, HoldsCopiesOfValues) {
    ValueSet<String> set(hashString);
    String name("abc");
    EXPECT_TRUE(set.add(name));
    EXPECT_FALSE(set.add(String("abc")));
    EXPECT_TRUE(set.add("def"));
    EXPECT_EQ(set.count(), 2u);
    EXPECT_TRUE(set.contains("abc"));
    EXPECT_NE(set.find("abc"), &name);
    ValueSet<String> copy(set);
    EXPECT_TRUE(copy.remove("abc"));
    EXPECT_TRUE(set.contains("abc"));
    int seen = 0;
    ValueSetIter<String> it(copy);
    for (String* element = it.first(); element; element = it.next()) {
        ++seen;
        EXPECT_STREQ(element->chars(), "def");
    }
    EXPECT_EQ(seen, 1);
}

TEST(IdentSet, ObjectsCompareByIdentity) {
    String* a = new String("same");
    String* b = new String("same");
    IdentSet<String> set;
    EXPECT_TRUE(set.add(a));
    EXPECT_TRUE(set.add(b)); // equal contents, distinct objects
    EXPECT_FALSE(set.add(a));
    EXPECT_EQ(set.count(), 2u);
    EXPECT_TRUE(set.contains(b));
    EXPECT_EQ(set.hash(a), hashPointer(a));

    IdentSet<String> copy(set); // the same pointers
    EXPECT_TRUE(copy.contains(a));
    EXPECT_TRUE(set.remove(a, 1)); // depth 1 deletes the object
    EXPECT_FALSE(set.contains(a));
    EXPECT_TRUE(copy.remove(a)); // depth 0: the pointer only
    copy.clear(0);
    set.clear(1); // deletes b
    EXPECT_TRUE(set.isEmpty());

    GenericIdentSet generic(3);
    int x = 0, y = 0;
    generic.add(&x);
    generic.add(&y);
    EXPECT_TRUE(generic.contains(&x));
    EXPECT_FALSE(generic.contains(&value));
    generic.remove(&x);
    EXPECT_FALSE(generic.contains(&x));
    IdentSetIter<String> none(set);
    EXPECT_EQ(none.current(), nullptr);
}

} // namespace
