// `FIProperty`, one named property value of a content part.
#pragma once

#include "content/FIObject.h"
#include "foundation/String.h"

class FIPart;
class PropertyValue;

class FIProperty : public FIObject {
public:
    FIProperty() = default;
    FIProperty(const FIProperty& other);
    FIProperty& operator=(const FIProperty& other);
    // Enters the changed properties of the destroyed property's file info.
    FIProperty(const FIProperty& destroyed, Deletion);
    // The property factory of a load: name, value and part from the image.
    // A property whose part is not found is kept unattached by the file info.
    FIProperty(FIFileInfo* fileInfo, const PropertyValue& handle, int copy);
    // A new local property without part, name or value (see FIPart::newProperty).
    explicit FIProperty(FIFileInfo* fileInfo, const String& className = "PropertyValue");
    // Leaves its part and the changed properties; a loaded property leaves a
    // deletion record unless the content is unloading.
    ~FIProperty() override;

    void setState(int newState) override;
    // Refused without part or file info.
    virtual void setValue(const String& value);

    OBID partId;
    String name;
    String value;
    FIPart* part = nullptr;
};

// The object record, then partId, name, value.
ORB_ostream& operator<<(ORB_ostream& s, const FIProperty& r);
ORB_istream& operator>>(ORB_istream& s, FIProperty& r);
