// See CustObjObject.h.
#include "custom/CustObjObject.h"

#include "custom/CustObjViewHandler.h"
#include "custom/ObjectHolder.h"
#include "foundation/ExceptionHandler.h"
#include "script/TclClass.h"
#include "script/TclCtor.h"

namespace {
constexpr int notASpecClass = 221019;
const char* const specClassName = "CustObjectSpec";
} // namespace

CustObjObject::CustObjObject() {
    type = specClassName;
}

CustObjObject::~CustObjObject() {
    // Only a registered object still points back to its entry: an entry
    // whose object went must not take the object of the entry now in force
    // under its key.
    const auto* holder = dynamic_cast<ObjectHolder*>(specObject);
    const bool ownObject = holder != nullptr && holder->object() == this;
    detachSpec();
    if (owner == nullptr)
        return;
    const String entryKey = key();
    if (auto* view = dynamic_cast<CustObjViewHandler*>(owner))
        if (ownObject)
            view->unregisterObject(entryKey);
    if (owner->previousActive.find(entryKey) == this)
        owner->previousActive.remove(entryKey);
    if (owner->active.find(entryKey) == this)
        owner->active.remove(entryKey);
}

void* CustObjObject::castTo(const std::type_info& type) {
    return RTTI::castThrough<CustObjObject, CustomizeObject>(this, type);
}

TclObject* CustObjObject::createSpec(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // The class comes from a shared file: nothing but an object-type settings class
    // may be made from it.
    if (!cls->isA(specClassName) || cls->constructor() == nullptr) {
        currentExceptionHandler().add(ERROR, notASpecClass) << type << name;
        return nullptr;
    }
    specObject = cls->constructor()->create(cls, objc, objv);
    return specObject;
}
