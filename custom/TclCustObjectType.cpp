// See TclCustObjectType.h.
#include "custom/TclCustObjectType.h"

#include "custom/CustObjObject.h"
#include "script/TclClass.h"
#include "script/TclGCObject.h"

// Joins an object type's settings to a script object with a generated name, and unties it from its
// entry on destruction.
TclCustObjectSpec::TclCustObjectSpec(TclClass* cls)
    : TclObject(cls, TclGCObject::generateName(cls->name()).chars()) {}

TclCustObjectSpec::~TclCustObjectSpec() {
    runDestructor(this);
    // The entry's pointer is cleared only if it still refers to this object; an entry that points
    // at another one keeps it.
    if (auto* entry = dynamic_cast<CustObjObject*>(object()))
        if (entry->specObject == static_cast<TclObject*>(this))
            entry->specObject = nullptr;
    setObject(nullptr);
}

void* TclCustObjectSpec::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclCustObjectSpec, CustObjectSpec>(this, type);
}
