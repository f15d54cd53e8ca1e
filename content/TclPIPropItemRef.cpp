// The script objects of the item references of properties.
#include "content/TclPIPropItemRef.h"

#include "script/TclHandlerSupport.h"

// Makes one C++ object both an item reference of a property and a script object. The constructors
// hand the reference data to PIPropItemRef and the class and name to TclObject. castTo offers the
// PIPropItemRef side to run-time casts, and find leads from a script name back to the object.
TclClass* TclPIPropItemRef::tclClass = nullptr;

TclPIPropItemRef::TclPIPropItemRef(TclClass* cls, const char* objectName, PIPropInfo* owner,
                                   const PropertyItemRef& handle, int copy)
    : PIPropItemRef(owner, handle, copy), TclObject(cls, objectName) {}

TclPIPropItemRef::TclPIPropItemRef(TclClass* cls, const char* objectName, PIProperty* property,
                                   const String& type, int scope, int nameBegin, int nameLength)
    : PIPropItemRef(property, type, scope, nameBegin, nameLength), TclObject(cls, objectName) {}

TclPIPropItemRef::TclPIPropItemRef(TclClass* cls, const char* objectName, PIProperty* property,
                                   const String& type, const Item& qualItem, int nameBegin,
                                   int nameLength)
    : PIPropItemRef(property, type, qualItem, nameBegin, nameLength), TclObject(cls, objectName) {}

// The script destructor has to run in this body: once the base destructors run, the typeInfo and
// castTo overrides of this class no longer apply.
TclPIPropItemRef::~TclPIPropItemRef() {
    runDestructor(this);
}

const std::type_info& TclPIPropItemRef::typeInfo() const {
    return typeid(TclPIPropItemRef);
}

void* TclPIPropItemRef::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclPIPropItemRef, PIPropItemRef>(this, type);
}

TclPIPropItemRef* TclPIPropItemRef::find(const char* objectName) {
    return findTclObjectOf<TclPIPropItemRef>(objectName, "PIPropItemRef");
}
