// `TclPIPropItemRef`, an item reference of a property that is also a script
// object of the class "PIPropItemRef". Named and owned like `TclPIProperty`.
#pragma once

#include "content/PIPropItemRef.h"
#include "script/TclObject.h"

class TclPIPropItemRef : public PIPropItemRef, public TclObject {
public:
    // A reference of the load, as `PIPropInfo::makeItemRef` makes it.
    TclPIPropItemRef(TclClass* cls, const char* objectName, PIPropInfo* owner,
                     const PropertyItemRef& handle, int copy);
    // A new reference in the property, with a scope code.
    TclPIPropItemRef(TclClass* cls, const char* objectName, PIProperty* property,
                     const String& type, int scope, int nameBegin, int nameLength);
    // A new reference in the property, qualified by an item.
    TclPIPropItemRef(TclClass* cls, const char* objectName, PIProperty* property,
                     const String& type, const Item& qualItem, int nameBegin, int nameLength);
    ~TclPIPropItemRef() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // As `TclPIProperty::find`, for "PIPropItemRef".
    static TclPIPropItemRef* find(const char* objectName);

    static TclClass* tclClass;
};
