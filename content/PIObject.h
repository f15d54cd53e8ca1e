// `PIObject`, the root of the property objects of an editing context: the
// identity, the change state since the load and the owning context. The
// states are those of the content objects: 0 unchanged, 1 created, 2 removed
// (a deletion record), 3 modified.
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"
#include "orb/OBID.h"

class ORB_istream;
class ORB_ostream;
class PIPropInfo;

class PIObject : public virtual RTTI {
public:
    // The tag of the deletion-record constructors, which only destructors use.
    struct Deletion {};
    static constexpr Deletion deletion{};

    // Nil identifiers, state 0, no owner: the elements of save sequences.
    PIObject() = default;
    // Identifiers and state; never the owner.
    PIObject(const PIObject& other);
    PIObject& operator=(const PIObject& other);
    // The record of a destroyed object: its identifiers and state 2.
    PIObject(const PIObject& destroyed, Deletion);
    // Loaded from the repository object `repositoryId`: that identifier and
    // state 0, or with `copy` a new identifier of its class name, the
    // repository identifier as `sourceId` and state 1.
    PIObject(PIPropInfo* owner, const OBID& repositoryId, int copy);
    // A new local object of the repository class `className`, state 1.
    PIObject(PIPropInfo* owner, const String& className);
    ~PIObject() override = default;

    const std::type_info& typeInfo() const override;
    // This object when `type` is its class or a base, else null.
    virtual void* isA(const std::type_info& type);
    void* castTo(const std::type_info& type) override;
    // Only stores the state; the leaves apply the change-list rule.
    virtual void setState(int newState);

    // Whether `repositoryId` (not nil) is this object's `id` or `sourceId`.
    bool isNamedBy(const OBID& repositoryId) const;
    // A fresh identifier of `className` with the two user words of the
    // owner's object; nil without an owner or an object.
    static OBID newId(PIPropInfo* owner, const String& className);

    OBID id;
    OBID sourceId;
    int state = 0;
    // Null for deletion records and save values.
    PIPropInfo* propInfo = nullptr;
};

// The object record: id, sourceId, state.
ORB_ostream& operator<<(ORB_ostream& s, const PIObject& r);
ORB_istream& operator>>(ORB_istream& s, PIObject& r);
