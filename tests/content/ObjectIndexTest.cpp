// The index of a content list by identifier: after adds and removes in any
// order it answers what a walk over the list answers, also where the
// identifiers share first slots and their probes wrap around the table's end.
#include <gtest/gtest.h>

#include <vector>

#include "content/FIObject.h"
#include "content/ObjectIndex.h"

namespace {

// counter ^ hostId is the hash: these share one, and with it a first slot.
OBID idWithHash(uint32_t hash, uint32_t hostId, const char* className = "Row") {
    OBID id;
    id.counter = hash ^ hostId;
    id.hostId = hostId;
    id.className = className;
    return id;
}

// The smallest hash whose first slot in a table of 16 is `slot`; the same
// slot counts for all, also for the table of 8 before it.
uint32_t hashAtSlot(uint32_t slot) {
    uint32_t hash = 0;
    while ((ObjectIndex<FIObject>::spread(idWithHash(hash, 1)) & 15) != slot)
        ++hash;
    return hash;
}

struct Indexed {
    std::vector<FIObject*> owned;
    CVList<FIObject> list;
    ObjectIndex<FIObject> index;

    FIObject* add(const OBID& id, const OBID& sourceId = OBID()) {
        auto* object = new FIObject();
        object->id = id;
        object->sourceId = sourceId;
        owned.push_back(object);
        list.append(object);
        index.add(object);
        return object;
    }
    void remove(FIObject* object) {
        index.remove(object);
        list.remove(object);
    }
    ~Indexed() {
        for (FIObject* object : owned)
            delete object;
    }
};

// Every identifier given, as the index and as the list answer it.
void expectAsList(const Indexed& indexed, const std::vector<OBID>& ids) {
    for (const OBID& id : ids) {
        SCOPED_TRACE(id.text().chars());
        EXPECT_EQ(indexed.index.find(indexed.list, id), findNamed(indexed.list, id));
    }
}

TEST(ObjectIndex, AnswersAsTheListAfterAddsAndRemovesInAnyOrder) {
    struct Case {
        const char* name;
        // First slots of the ids (in a table of 16, which 7 to 12 entries
        // fill), one object each; every third also named by the id of the
        // object before it, as a copy is.
        std::vector<uint32_t> slots;
        // Indexes of the objects removed, in that order.
        std::vector<int> removed;
    };
    const std::vector<Case> cases = {
        {"distinct slots", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 5, 8, 3}},
        {"one slot for all", {5, 5, 5, 5, 5, 5, 5, 5, 5}, {4, 0, 8, 2, 6}},
        {"probes wrap the end", {15, 14, 15, 0, 15, 1, 14, 15, 0}, {0, 3, 1, 2, 7}},
        {"clusters meeting", {3, 4, 3, 4, 5, 3, 6, 4, 3}, {2, 0, 8, 4, 7}},
        {"everything removed", {9, 9, 10, 9, 8, 9}, {3, 1, 5, 4, 0, 2}},
        {"growing past 16", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 0}, {17, 0, 16, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Indexed indexed;
        std::vector<OBID> ids;
        std::vector<FIObject*> objects;
        for (size_t i = 0; i < c.slots.size(); ++i) {
            ids.push_back(idWithHash(hashAtSlot(c.slots[i]), static_cast<uint32_t>(i + 1)));
            const OBID source = i % 3 == 2 ? ids[i - 1] : OBID();
            objects.push_back(indexed.add(ids.back(), source));
        }
        expectAsList(indexed, ids);
        for (int r : c.removed) {
            indexed.remove(objects[static_cast<size_t>(r)]);
            expectAsList(indexed, ids);
        }
    }
}

TEST(ObjectIndex, SoleAnswersOnlyWhenOneObjectIsNamed) {
    Indexed indexed;
    const OBID a = idWithHash(hashAtSlot(4), 1);
    const OBID b = idWithHash(hashAtSlot(4), 2);
    const OBID c = idWithHash(hashAtSlot(4), 3);
    FIObject* first = indexed.add(a);
    FIObject* copy = indexed.add(b, a);
    EXPECT_EQ(indexed.index.sole(a), nullptr);
    EXPECT_EQ(indexed.index.find(indexed.list, a), copy);
    EXPECT_EQ(indexed.index.sole(b), copy);
    EXPECT_EQ(indexed.index.sole(c), nullptr);
    EXPECT_EQ(indexed.index.sole(OBID()), nullptr);
    indexed.remove(copy);
    EXPECT_EQ(indexed.index.sole(a), first);
    EXPECT_EQ(indexed.index.sole(b), nullptr);
}

TEST(ObjectIndex, ForgetsAnObjectWhoseIdentifierChangedSinceItWasAdded) {
    Indexed indexed;
    const OBID before = idWithHash(hashAtSlot(2), 1);
    const OBID after = idWithHash(hashAtSlot(9), 1, "Cell");
    FIObject* object = indexed.add(before);
    FIObject* neighbour = indexed.add(idWithHash(hashAtSlot(2), 2));
    object->id = after;
    indexed.remove(object);
    EXPECT_EQ(indexed.index.find(indexed.list, before), nullptr);
    EXPECT_EQ(indexed.index.find(indexed.list, after), nullptr);
    EXPECT_EQ(indexed.index.find(indexed.list, neighbour->id), neighbour);
}

} // namespace
