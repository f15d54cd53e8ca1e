// `ObjectIndex`, the objects of one content list by the identifiers that name
// them (`id` and `sourceId`), kept in step with the list by its owner. A load
// looks every link up by identifier, so a walk over the list per look-up
// would make loading a large diagram quadratic.
//
// Costs: a hash entry per non-nil identifier; add and find take constant
// time; remove is linear in the objects one identifier names (almost always
// one).
#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "content/FIObject.h"

template <class T> class ObjectIndex {
public:
    void add(T* object) {
        if (!object->id.isNil())
            named_[object->id].push_back(object);
        if (!object->sourceId.isNil() && object->sourceId != object->id)
            named_[object->sourceId].push_back(object);
    }

    void remove(const T* object) {
        for (const OBID* id : {&object->id, &object->sourceId}) {
            auto at = named_.find(*id);
            if (at == named_.end())
                continue;
            std::vector<T*>& objects = at->second;
            objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
            if (objects.empty())
                named_.erase(at);
        }
    }

    // Its buckets go too: a large diagram's would stay otherwise.
    void clear() { decltype(named_)().swap(named_); }

    // The objects `id` names, in the order they were added; null for none.
    const std::vector<T*>* candidates(const OBID& id) const {
        auto at = named_.find(id);
        return at == named_.end() ? nullptr : &at->second;
    }

    // What findNamed answers over `list`, the list this index follows: the
    // object nearest its end that `id` names, or null.
    T* find(const CVList<T>& list, const OBID& id) const {
        if (id.isNil())
            return nullptr;
        auto at = named_.find(id);
        if (at == named_.end())
            return nullptr;
        // Two objects of one name (a diagram copied into itself): their
        // order in the list decides.
        return at->second.size() == 1 ? at->second.front() : findNamed(list, id);
    }

private:
    struct Hash {
        size_t operator()(const OBID& id) const { return id.hash(); }
    };
    std::unordered_map<OBID, std::vector<T*>, Hash> named_;
};
