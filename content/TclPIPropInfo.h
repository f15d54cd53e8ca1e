// `TclPIPropInfo`, an editing context that is also a script object of the
// class "PIPropInfo". Its factories make every property and item reference
// a script object too (`TclPIProperty`, `TclPIPropItemRef`), so that
// scripts reach whatever a load or a change makes by name.
#pragma once

#include "content/PIPropInfo.h"
#include "script/TclObject.h"

class TclPIPropInfo : public PIPropInfo, public TclObject {
public:
    TclPIPropInfo(TclClass* cls, const char* objectName);
    // The script destructor and the command go first; then the context
    // quits, destroying its property and reference objects.
    ~TclPIPropInfo() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    PIProperty* makeProperty(const PropertyValue& handle, int copy) override;
    PIProperty* newProperty(const String& propertyName, const String& value) override;
    PIPropItemRef* makeItemRef(const PropertyItemRef& handle, int copy) override;

    // As `TclPIProperty::find`, for "PIPropInfo".
    static TclPIPropInfo* find(const char* objectName);

    static TclClass* tclClass;
};
