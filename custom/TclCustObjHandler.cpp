// See TclCustObjHandler.h.
#include "custom/TclCustObjHandler.h"

#include "script/TclClass.h"
#include "script/TclGCObject.h"

// Joins the object-type customization to a script object whose name is generated from the class
// name. The destructor calls runDestructor first, while both bases are still whole.
TclCustObjHandler::TclCustObjHandler(TclClass* cls, ModuleHandler* modules)
    : CustObjHandler(modules), TclObject(cls, TclGCObject::generateName(cls->name()).chars()) {}

TclCustObjHandler::~TclCustObjHandler() {
    runDestructor(this);
}

void* TclCustObjHandler::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclCustObjHandler, CustObjHandler>(this, type);
}
