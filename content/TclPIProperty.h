// `TclPIProperty`, a property of an editing context that is also a script
// object of the class "PIProperty": the context's factories make every
// property of a script's context this way. It is named like a collectable
// object but never collected; it lives until a script deletes it or its
// context destroys it, each taking it out of the other's reach.
#pragma once

#include "content/PIProperty.h"
#include "script/TclObject.h"

class TclPIProperty : public PIProperty, public TclObject {
public:
    // A property of the load, as `PIPropInfo::makeProperty` makes it.
    TclPIProperty(TclClass* cls, const char* objectName, PIPropInfo* owner,
                  const PropertyValue& handle, int copy);
    // A new property, as `PIPropInfo::newProperty` makes it.
    TclPIProperty(TclClass* cls, const char* objectName, PIPropInfo* owner, const String& name,
                  const String& value);
    // The script destructor and the command go first, then the property.
    ~TclPIProperty() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // The object of that name as a property: null after 210036 when there
    // is none, or 210037 (name, "PIProperty") when it is no property.
    static TclPIProperty* find(const char* objectName);

    // The registered class "PIProperty"; null before the registration.
    static TclClass* tclClass;
};
