// The common part of every component of a content: its type, its labels and
// its place in the file info's components.
#include "content/FIComponent.h"

#include "content/FIFileInfo.h"
#include "content/FILabel.h"
#include "orb/ORB_streamOperators.h"
#include "repository/Component.h"

// The labels are not copied: a component owns its labels, and a second list with the same pointers
// would destroy them twice.
FIComponent::FIComponent(const FIComponent& other) : RTTI(other), FIPart(other), type(other.type) {}

FIComponent& FIComponent::operator=(const FIComponent& other) {
    if (this != &other) {
        FIPart::operator=(other);
        type = other.type;
    }
    return *this;
}

FIComponent::FIComponent(const FIComponent& destroyed, Deletion)
    : FIPart(destroyed, deletion), type(destroyed.type) {}

FIComponent::FIComponent(FIFileInfo* fileInfo, const Component& handle, int copy)
    : FIPart(fileInfo, identifierOf(handle), copy) {
    // A nil handle leaves the type empty, but the component still enters the file info below.
    if (Component_proxy* image = handle.proxy()) {
        image->guardAccess();
        type = sharedTypeName(image->type);
    }
    if (fileInfo) {
        fileInfo->components.append(this);
        fileInfo->componentIndex.add(this);
    }
}

FIComponent::FIComponent(FIFileInfo* fileInfo, const String& className, const String& type)
    : FIPart(fileInfo, className), type(type) {
    if (fileInfo) {
        fileInfo->components.append(this);
        fileInfo->componentIndex.add(this);
    }
}

FIComponent::~FIComponent() {
    // Tests the list afresh each round instead of counting, so it stays right if destroying a
    // label alters the list.
    while (!labels.isEmpty())
        labels.deleteAt(0);
    if (fileInfo) {
        // The component that the file info names as leaving is not taken out of the list here. The
        // index entry goes in either case.
        if (fileInfo->leaving != this)
            fileInfo->components.removeLastOf(this);
        fileInfo->componentIndex.remove(this);
    }
}

const std::type_info& FIComponent::typeInfo() const {
    return typeid(FIComponent);
}

void* FIComponent::isA(const std::type_info& type) {
    return castTo(type);
}

void* FIComponent::castTo(const std::type_info& type) {
    if (type == typeid(FIComponent))
        return this;
    // Each base needs its own cast: the result is a void pointer, and a base part may lie at
    // another address than the whole object.
    if (type == typeid(FIPart))
        return static_cast<FIPart*>(this);
    if (type == typeid(FIObject))
        return static_cast<FIObject*>(this);
    return RTTI::castTo(type);
}

int FIComponent::setType(const String& newType) {
    if (newType == type)
        return 1;
    if (!fileInfo)
        return 0;
    type = newType;
    // Virtual, so the rule of the derived class applies. The type is stored first, and an equal
    // type returns above without marking anything.
    setState(3);
    return 1;
}

ORB_ostream& operator<<(ORB_ostream& s, const FIComponent& r) {
    // Writes the object part directly and leaves out the labels, which are not part of this
    // record.
    return s << static_cast<const FIObject&>(r) << r.type;
}
ORB_istream& operator>>(ORB_istream& s, FIComponent& r) {
    return s >> static_cast<FIObject&>(r) >> r.type;
}
