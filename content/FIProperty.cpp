// One property value of a content part: its change state, its deletion
// record and its record on the wire.
#include "content/FIProperty.h"

#include "content/FIFileInfo.h"
#include "content/FIPart.h"
#include "orb/ORB_streamOperators.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyValue.h"

// Ties a property to its part's `properties` and to the file info's `changedProperties` as it is
// loaded, changed and destroyed. The load constructor attaches it, `setValue` marks it through
// `setState`, and the destructor takes it out and may leave a deletion record in its place. Plain
// copies carry only the record fields and join neither list.
FIProperty::FIProperty(const FIProperty& other)
    : FIObject(other), partId(other.partId), name(other.name), value(other.value) {}

FIProperty& FIProperty::operator=(const FIProperty& other) {
    if (this != &other) {
        FIObject::operator=(other);
        partId = other.partId;
        name = other.name;
        value = other.value;
    }
    return *this;
}

FIProperty::FIProperty(const FIProperty& destroyed, Deletion)
    : FIObject(destroyed, deletion), partId(destroyed.partId), name(destroyed.name), value(destroyed.value) {
    // The record's own `fileInfo` stays null, so the list comes from the destroyed property, and
    // deleting the record later leaves no second one.
    if (destroyed.fileInfo)
        destroyed.fileInfo->changedProperties.append(this);
}

FIProperty::FIProperty(FIFileInfo* fileInfo, const PropertyValue& handle, int copy)
    : FIObject(fileInfo, identifierOf(handle), copy) {
    if (!fileInfo)
        return;
    FIPart* found = nullptr;
    if (PropertyValue_proxy* image = handle.proxy()) {
        image->guardAccess();
        name = image->name;
        value = image->value;
        partId = identifierOf(image->object);
        found = fileInfo->findPartOf(image->object);
    }
    if (found) {
        found->properties.append(this);
        part = found;
        // After a copying load the part has a new identifier, so the one taken from the image is
        // replaced.
        partId = found->id;
    } else {
        fileInfo->unattached.append(this);
    }
    if (state != 0)
        fileInfo->changedProperties.append(this);
}

FIProperty::FIProperty(FIFileInfo* fileInfo, const String& className) : FIObject(fileInfo, className) {}

FIProperty::~FIProperty() {
    if (part)
        part->properties.remove(this);
    if (!fileInfo)
        return;
    if (state != 0)
        fileInfo->changedProperties.remove(this);
    // A property in state 1 has no repository object to delete. One that was loaded and then
    // changed, state 3, first leaves the list above; then its record enters with state 2.
    if (!fileInfo->unloading && state != 1)
        new FIProperty(*this, deletion);
}

void FIProperty::setState(int newState) {
    applyChangeRule(this, newState, fileInfo ? &fileInfo->changedProperties : nullptr);
}

void FIProperty::setValue(const String& newValue) {
    // `FIPart::setProperty` puts a revived record in state 3 beforehand, so an equal value can
    // return here without losing the change.
    if (!part || !fileInfo || newValue == value)
        return;
    value = newValue;
    setState(3);
}

ORB_ostream& operator<<(ORB_ostream& s, const FIProperty& r) {
    return s << static_cast<const FIObject&>(r) << r.partId << r.name << r.value;
}
ORB_istream& operator>>(ORB_istream& s, FIProperty& r) {
    return s >> static_cast<FIObject&>(r) >> r.partId >> r.name >> r.value;
}
