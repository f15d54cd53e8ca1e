// `PIProperty`, one property of an editing context: a name, a value text and
// the item references inside that text, which it owns.
#pragma once

#include "content/PIObject.h"
#include "foundation/CVList.h"
#include "foundation/String.h"

class PIPropItemRef;
class PropertyValue;

class PIProperty : public PIObject {
public:
    PIProperty() = default;
    // Identifiers, state, name and value; no owner, no references.
    PIProperty(const PIProperty& other);
    PIProperty& operator=(const PIProperty& other);
    // Enters the changed properties of the destroyed property's owner.
    PIProperty(const PIProperty& destroyed, Deletion);
    // The factory form of a load: name and value from the image, in the
    // owner's properties (and its changed ones when created by a copy).
    PIProperty(PIPropInfo* owner, const PropertyValue& handle, int copy);
    // A new property, created and in both lists of the owner.
    PIProperty(PIPropInfo* owner, const String& name, const String& value);
    // Destroys its references from the front and leaves the owner's lists;
    // a loaded property leaves a deletion record unless the owner is
    // unloading.
    ~PIProperty() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    // Marking it modified marks every reference too, each cutting its name
    // from the value again; then the change-list rule.
    void setState(int newState) override;
    // Nothing for an equal value; else the value and state 3.
    virtual void setValue(const String& newValue);

    String name;
    String value;
    // Owned.
    CVList<PIPropItemRef> itemRefs;
};

// The object record, then name and value.
ORB_ostream& operator<<(ORB_ostream& s, const PIProperty& r);
ORB_istream& operator>>(ORB_istream& s, PIProperty& r);
