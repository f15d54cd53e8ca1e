// Identity and change state of the content objects.
#include "content/FIObject.h"

#include "content/FIFileInfo.h"
#include "orb/ORB_streamOperators.h"
#include "repository/Diagram.h"

// Keeps identity and change state apart from ownership: copies, assignments and deletion records
// take `id`, `sourceId` and `state`, while `fileInfo` is set here just by the two constructors
// that receive one. A copying load and a new local object both draw their identifier from `newId`
// and start in state 1. The stream operators carry the same three fields in one fixed order.
FIObject::FIObject(const FIObject& other) : id(other.id), sourceId(other.sourceId), state(other.state) {}

FIObject& FIObject::operator=(const FIObject& other) {
    if (this != &other) {
        id = other.id;
        sourceId = other.sourceId;
        state = other.state;
    }
    return *this;
}

FIObject::FIObject(const FIObject& destroyed, Deletion) : id(destroyed.id), sourceId(destroyed.sourceId), state(2) {}

FIObject::FIObject(FIFileInfo* fileInfo, const OBID& repositoryId, int copy) : fileInfo(fileInfo) {
    if (copy) {
        id = newId(fileInfo, repositoryId.className);
        sourceId = repositoryId;
        state = 1;
    } else {
        id = repositoryId;
    }
}

FIObject::FIObject(FIFileInfo* fileInfo, const String& className)
    : id(newId(fileInfo, className)), state(1), fileInfo(fileInfo) {}

FIObject::~FIObject() {
    if (fileInfo)
        fileInfo->unattached.remove(this);
}

void FIObject::setState(int newState) {
    state = newState;
}

bool FIObject::isNamedBy(const OBID& repositoryId) const {
    // An object that is no copy has a nil `sourceId`, so without the nil test a nil handle would
    // match it.
    return !repositoryId.isNil() && (id == repositoryId || sourceId == repositoryId);
}

OBID FIObject::newId(FIFileInfo* fileInfo, const String& className) {
    if (!fileInfo)
        return OBID();
    const Diagram diagram = fileInfo->diagram();
    if (diagram.isNil())
        return OBID();
    const OBID& of = diagram.proxy()->obid();
    return OBID(className, of.user1, static_cast<unsigned>(of.user2));
}

ORB_ostream& operator<<(ORB_ostream& s, const RareOBID& id) {
    return s << id.get();
}
ORB_istream& operator>>(ORB_istream& s, RareOBID& id) {
    // Seeding the read with the held value keeps whatever the stream leaves untouched; the
    // assignment back frees the held OBID if the result is nil.
    OBID read = id.get();
    s >> read;
    id = read;
    return s;
}

ORB_ostream& operator<<(ORB_ostream& s, const FIObject& r) {
    return s << r.id << r.sourceId << r.state;
}
ORB_istream& operator>>(ORB_istream& s, FIObject& r) {
    return s >> r.id >> r.sourceId >> r.state;
}
