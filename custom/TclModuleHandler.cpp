// See TclModuleHandler.h.
#include "custom/TclModuleHandler.h"

#include "script/TclClass.h"
#include "script/TclGCObject.h"

// Joins the module selection to a script object with a generated name, and passes each change
// notice on to the script side.
TclModuleHandler::TclModuleHandler(TclClass* cls)
    : TclObject(cls, TclGCObject::generateName(cls->name()).chars()) {}

TclModuleHandler::~TclModuleHandler() {
    runDestructor(this);
}

void* TclModuleHandler::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclModuleHandler, ModuleHandler>(this, type);
}

void TclModuleHandler::notifyChanged() {
    // The base class handles the change first, so its work is done when the attribute's script
    // runs.
    ModuleHandler::notifyChanged();
    evalAttributeScript(this, eventName);
}
