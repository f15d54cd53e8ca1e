// See TclModuleDefinition.h.
#include "custom/TclModuleDefinition.h"

#include "script/TclClass.h"
#include "script/TclGCObject.h"

// Joins a module's data to a script object with a name generated from the class name;
// runDestructor is called before either base is destroyed.
TclModuleSpec::TclModuleSpec(TclClass* cls)
    : TclObject(cls, TclGCObject::generateName(cls->name()).chars()) {}

TclModuleSpec::~TclModuleSpec() {
    runDestructor(this);
}

void* TclModuleSpec::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclModuleSpec, ModuleSpec>(this, type);
}
