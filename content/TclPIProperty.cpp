// The script objects of properties.
#include "content/TclPIProperty.h"

#include "script/TclHandlerSupport.h"

// Makes one C++ object both a property of an editing context and a script object, with the data
// handed to PIProperty, the class and name to TclObject, and find leading from the script name
// back.
TclClass* TclPIProperty::tclClass = nullptr;

TclPIProperty::TclPIProperty(TclClass* cls, const char* objectName, PIPropInfo* owner,
                             const PropertyValue& handle, int copy)
    : PIProperty(owner, handle, copy), TclObject(cls, objectName) {}

TclPIProperty::TclPIProperty(TclClass* cls, const char* objectName, PIPropInfo* owner,
                             const String& name, const String& value)
    : PIProperty(owner, name, value), TclObject(cls, objectName) {}

// runDestructor gets the object while both bases are whole; they are destroyed afterwards.
TclPIProperty::~TclPIProperty() {
    runDestructor(this);
}

const std::type_info& TclPIProperty::typeInfo() const {
    return typeid(TclPIProperty);
}

void* TclPIProperty::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclPIProperty, PIProperty>(this, type);
}

TclPIProperty* TclPIProperty::find(const char* objectName) {
    return findTclObjectOf<TclPIProperty>(objectName, "PIProperty");
}
