// `ObjectIndex`, the objects of one content list by the identifiers that name
// them (`id` and `sourceId`), kept in step with the list by its owner. A load
// looks every link up by identifier, so a walk over the list per look-up
// would make loading a large diagram quadratic.
//
// Costs: one slot of a pointer and a hash per non-nil identifier, in an open
// table at most three quarters full (every loaded row, cell and reference of
// a large print has its entries, so a node per entry would weigh more than
// the objects); add and find take constant time; remove too, unless an
// object's identifiers changed after it was added, when it walks the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/FIObject.h"

template <class T> class ObjectIndex {
public:
    void add(T* object) {
        if (!object->id.isNil())
            insert(object, spread(object->id));
        if (!object->sourceId.isNil() && object->sourceId != object->id)
            insert(object, spread(object->sourceId));
    }

    void remove(const T* object) {
        bool missed = false;
        if (!object->id.isNil())
            missed |= !erase(object, spread(object->id));
        if (!object->sourceId.isNil() && object->sourceId != object->id)
            missed |= !erase(object, spread(object->sourceId));
        // Identifiers changed since the add leave their slots elsewhere.
        if (missed) {
            for (std::size_t i = 0; i < slots_.size();) {
                if (slots_[i].object == object)
                    eraseAt(i);
                else
                    ++i;
            }
        }
    }

    // Its table goes too: a large diagram's would stay otherwise.
    void clear() {
        std::vector<Slot>().swap(slots_);
        count_ = 0;
    }

    // The one object `id` names, or null when none or several do.
    T* sole(const OBID& id) const {
        T* found = nullptr;
        return named(id, found) == 1 ? found : nullptr;
    }

    // What findNamed answers over `list`, the list this index follows: the
    // object nearest its end that `id` names, or null.
    T* find(const CVList<T>& list, const OBID& id) const {
        T* found = nullptr;
        const int named = this->named(id, found);
        // Two objects of one name (a diagram copied into itself): their
        // order in the list decides.
        return named <= 1 ? found : findNamed(list, id);
    }

    // The identifier's hash with every bit stirred into the low ones that
    // pick its first slot: counters that step by a power of two would
    // otherwise pile up in one run of slots.
    static uint32_t spread(const OBID& id) {
        uint32_t h = id.hash();
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        h *= 0xc2b2ae35u;
        h ^= h >> 16;
        return h;
    }

private:
    struct Slot {
        T* object = nullptr;
        uint32_t hash = 0;
    };

    std::size_t mask() const { return slots_.size() - 1; }

    // How many objects `id` names, 2 standing for more than one; `found`
    // is the first one met.
    int named(const OBID& id, T*& found) const {
        if (id.isNil() || slots_.empty())
            return 0;
        const uint32_t hash = spread(id);
        int named = 0;
        for (std::size_t i = hash & mask(); slots_[i].object; i = (i + 1) & mask()) {
            T* object = slots_[i].object;
            if (slots_[i].hash != hash || object == found || !object->isNamedBy(id))
                continue;
            if (named++ == 1)
                return 2;
            found = object;
        }
        return named;
    }

    void insert(T* object, uint32_t hash) {
        if ((count_ + 1) * 4 > slots_.size() * 3)
            grow();
        std::size_t i = hash & mask();
        while (slots_[i].object)
            i = (i + 1) & mask();
        slots_[i] = {object, hash};
        ++count_;
    }

    void grow() {
        std::vector<Slot> old(slots_.empty() ? 8 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.object) {
                std::size_t i = slot.hash & mask();
                while (slots_[i].object)
                    i = (i + 1) & mask();
                slots_[i] = slot;
            }
    }

    bool erase(const T* object, uint32_t hash) {
        if (slots_.empty())
            return false;
        for (std::size_t i = hash & mask(); slots_[i].object; i = (i + 1) & mask())
            if (slots_[i].object == object && slots_[i].hash == hash) {
                eraseAt(i);
                return true;
            }
        return false;
    }

    // Moves back the slots behind the hole that probing would no longer
    // reach across it.
    void eraseAt(std::size_t hole) {
        for (std::size_t j = (hole + 1) & mask(); slots_[j].object; j = (j + 1) & mask()) {
            const std::size_t home = slots_[j].hash & mask();
            const bool reachable = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
            if (!reachable) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole] = Slot();
        --count_;
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};
