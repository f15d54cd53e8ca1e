// One property of an editing context: its change state, its deletion record
// and its record on the wire.
#include "content/PIProperty.h"

#include "content/ChangeLists.h"
#include "content/FIObject.h"
#include "content/PIPropInfo.h"
#include "content/PIPropItemRef.h"
#include "orb/ORB_streamOperators.h"
#include "repository/PropertyValue.h"

PIProperty::PIProperty(const PIProperty& other)
    : RTTI(), PIObject(other), name(other.name), value(other.value) {}

// The target keeps its own references, and their names are not cut again here.
PIProperty& PIProperty::operator=(const PIProperty& other) {
    if (this != &other) {
        PIObject::operator=(other);
        name = other.name;
        value = other.value;
    }
    return *this;
}

PIProperty::PIProperty(const PIProperty& destroyed, Deletion)
    : PIObject(destroyed, deletion), name(destroyed.name), value(destroyed.value) {
    if (destroyed.propInfo)
        destroyed.propInfo->changedProperties.append(this);
}

PIProperty::PIProperty(PIPropInfo* owner, const PropertyValue& handle, int copy)
    : PIObject(owner, identifierOf(handle), copy) {
    if (PropertyValue_proxy* image = handle.proxy()) {
        image->guardAccess();
        name = image->name;
        value = image->value;
    }
    if (!owner)
        return;
    owner->properties.append(this);
    // A plainly loaded property has state 0 and stays out of the changed list; a created copy
    // enters it, so that the next save sends it.
    if (state != 0)
        owner->changedProperties.append(this);
}

PIProperty::PIProperty(PIPropInfo* owner, const String& name, const String& value)
    : PIObject(owner, "PropertyValue"), name(name), value(value) {
    if (!owner)
        return;
    owner->properties.append(this);
    owner->changedProperties.append(this);
}

PIProperty::~PIProperty() {
    // Off the list first: a quit that a reference's destructor starts does
    // not find it again.
    if (propInfo)
        propInfo->properties.remove(this);
    // Runs while this property is still whole, because each reference's destructor takes itself
    // off this list through its property pointer.
    while (!itemRefs.isEmpty())
        itemRefs.deleteAt(0);
    if (!propInfo)
        return;
    if (state != 0)
        propInfo->changedProperties.remove(this);
    // A created property (state 1) is unknown to the server and simply vanishes. For others the
    // record copies the name and value before they are destroyed.
    if (!propInfo->unloading && state != 1)
        new PIProperty(*this, deletion);
}

const std::type_info& PIProperty::typeInfo() const {
    return typeid(PIProperty);
}

void* PIProperty::castTo(const std::type_info& type) {
    return RTTI::castThrough<PIProperty, PIObject>(this, type);
}

void PIProperty::setState(int newState) {
    // Only state 3 reaches the references, since their names depend on the value text.
    if (newState == 3) {
        for (int i = 0; i < itemRefs.count(); ++i) {
            itemRefs[i]->setState(3);
            itemRefs[i]->recomputeName();
        }
    }
    applyChangeRule(this, state, newState, propInfo ? &propInfo->changedProperties : nullptr);
}

// The value is stored before setState, which makes the references cut their names from it. With
// nameBegin and nameLength both -1, changing "alpha" to "beta" turns the reference's name from
// "alpha" into "beta".
void PIProperty::setValue(const String& newValue) {
    if (newValue == value)
        return;
    value = newValue;
    setState(3);
}

ORB_ostream& operator<<(ORB_ostream& s, const PIProperty& r) {
    return s << static_cast<const PIObject&>(r) << r.name << r.value;
}
ORB_istream& operator>>(ORB_istream& s, PIProperty& r) {
    return s >> static_cast<PIObject&>(r) >> r.name >> r.value;
}
