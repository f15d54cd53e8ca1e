// Identity and change state of the property objects.
#include "content/PIObject.h"

#include "content/PIPropInfo.h"
#include "orb/ORB_streamOperators.h"
#include "repository/PropertyObject.h"

PIObject::PIObject(const PIObject& other)
    : RTTI(), id(other.id), sourceId(other.sourceId), state(other.state) {}

// The target keeps its own `propInfo`, so assigning values never moves an object to another
// editing context.
PIObject& PIObject::operator=(const PIObject& other) {
    if (this != &other) {
        id = other.id;
        sourceId = other.sourceId;
        state = other.state;
    }
    return *this;
}

PIObject::PIObject(const PIObject& destroyed, Deletion)
    : id(destroyed.id), sourceId(destroyed.sourceId), state(2) {}

PIObject::PIObject(PIPropInfo* owner, const OBID& repositoryId, int copy) : propInfo(owner) {
    if (copy) {
        // `newId` reads the owner's `object`, so that must be set before a copy is made; otherwise
        // `id` stays nil and only `sourceId` names the copy.
        id = newId(owner, repositoryId.className);
        sourceId = repositoryId;
        state = 1;
    } else {
        id = repositoryId;
    }
}

PIObject::PIObject(PIPropInfo* owner, const String& className)
    : id(newId(owner, className)), state(1), propInfo(owner) {}

const std::type_info& PIObject::typeInfo() const {
    return typeid(PIObject);
}

void* PIObject::isA(const std::type_info& type) {
    // The call is virtual: a subclass that overrides `castTo` changes this answer too.
    return castTo(type);
}

void* PIObject::castTo(const std::type_info& type) {
    return RTTI::castThrough<PIObject, RTTI>(this, type);
}

void PIObject::setState(int newState) {
    state = newState;
}

bool PIObject::isNamedBy(const OBID& repositoryId) const {
    // Without the nil test, a nil identifier would match every object loaded without `copy`, since
    // their `sourceId` stays nil.
    return !repositoryId.isNil() && (id == repositoryId || sourceId == repositoryId);
}

OBID PIObject::newId(PIPropInfo* owner, const String& className) {
    if (!owner || owner->object.isNil())
        return OBID();
    const OBID& of = owner->object.proxy()->obid();
    return OBID(className, of.user1, static_cast<unsigned>(of.user2));
}

// Writes no owner; the field order must stay that of the reading operator below, or the record is
// misread.
ORB_ostream& operator<<(ORB_ostream& s, const PIObject& r) {
    return s << r.id << r.sourceId << r.state;
}
ORB_istream& operator>>(ORB_istream& s, PIObject& r) {
    return s >> r.id >> r.sourceId >> r.state;
}
