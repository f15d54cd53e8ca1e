// `FIObject`, the root of every content object of a diagram or matrix: its
// identity, its change state since the load and the content that owns it.
//
// Change states: 0 unchanged, 1 created, 2 removed (a deletion record that
// stands for a destroyed loaded object), 3 modified. The state travels on
// the wire; a save sends every object of the change lists.
#pragma once

#include "content/ChangeLists.h"
#include "foundation/CVList.h"
#include "orb/OBID.h"

#include <memory>

class FIFileInfo;
class ORB_istream;
class ORB_ostream;

// An identifier that only copies carry, held apart: a null pointer while it
// is nil, as it is for nearly every object of a large print.
class RareOBID {
public:
    RareOBID() = default;
    RareOBID(const OBID& id) { *this = id; }
    RareOBID(const RareOBID& other) : RareOBID(other.get()) {}
    RareOBID& operator=(const RareOBID& other) { return *this = other.get(); }
    RareOBID& operator=(const OBID& id) {
        if (id.isNil())
            held_.reset();
        else if (held_)
            *held_ = id;
        else
            held_ = std::make_unique<OBID>(id);
        return *this;
    }

    const OBID& get() const { return held_ ? *held_ : nilOBID(); }
    operator const OBID&() const { return get(); }
    bool isNil() const { return !held_; }

private:
    std::unique_ptr<OBID> held_;
};

ORB_ostream& operator<<(ORB_ostream& s, const RareOBID& id);
// The OBID read, the fields read before a failure kept.
ORB_istream& operator>>(ORB_istream& s, RareOBID& id);

class FIObject {
public:
    // The tag of the deletion-record constructors, which only destructors use.
    struct Deletion {};
    static constexpr Deletion deletion{};

    // Nil identifiers, state 0, no file info: the elements of save sequences.
    FIObject() = default;
    // Identifiers and state; never the file info.
    FIObject(const FIObject& other);
    FIObject& operator=(const FIObject& other);
    // The record of a destroyed object: its identifiers, state 2, no file
    // info. The leaf enters it into its change list.
    FIObject(const FIObject& destroyed, Deletion);
    // Loaded from the repository object `repositoryId`: that identifier and
    // state 0, or with `copy` a new identifier of its class name, the
    // repository identifier as `sourceId` and state 1.
    FIObject(FIFileInfo* fileInfo, const OBID& repositoryId, int copy);
    // A new local object of the repository class `className`.
    FIObject(FIFileInfo* fileInfo, const String& className);
    // Leaves the file info's list of unattached objects.
    virtual ~FIObject();

    // Only stores the state; the leaves apply the change-list rule.
    virtual void setState(int newState);

    // Whether `repositoryId` (not nil) is this object's `id` or `sourceId`:
    // how look-ups by handle match, also after a copying load.
    bool isNamedBy(const OBID& repositoryId) const;

    // A fresh identifier of `className` with the two user words of the file
    // info's diagram; nil without a file info or a diagram.
    static OBID newId(FIFileInfo* fileInfo, const String& className);

    OBID id;
    RareOBID sourceId;
    // Written by the readers and `setState` only.
    int state = 0;
    // The owning content; null for deletion records and save values.
    FIFileInfo* fileInfo = nullptr;

protected:
    // The change-list rule of the leaves, `self` being this object as the
    // leaf and `changes` its change list in the file info (null when it has
    // none). Answers whether the state changed.
    template <class T> bool applyChangeRule(T* self, int newState, CVList<T>* changes) {
        return ::applyChangeRule(self, state, newState, changes);
    }
};

// The identifier a repository handle names; nil for a nil handle.
template <class H> const OBID& identifierOf(const H& handle) {
    return handle.isNil() ? nilOBID() : handle.proxy()->obid();
}

// From the last element to the first: the first object named by `id`;
// null for a nil identifier.
template <class T> T* findNamed(const CVList<T>& list, const OBID& id) {
    if (id.isNil())
        return nullptr;
    for (int i = list.count() - 1; i >= 0; --i)
        if (list[i]->isNamedBy(id))
            return list[i];
    return nullptr;
}

// The object record: id, sourceId, state.
ORB_ostream& operator<<(ORB_ostream& s, const FIObject& r);
ORB_istream& operator>>(ORB_istream& s, FIObject& r);
