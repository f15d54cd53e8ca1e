// The Tcl class "ModuleHandler": the module selection as scripts see it.
// After each change of the module set the object's event attribute
// "moduleSpecSetChanged" is run as a script (a failing one is a background
// error); the initial load runs before the object's Tcl part exists, so it
// fires nothing. Generated name, not collectable; "delete" is refused while
// a handler or database made with it exists.
#pragma once

#include "custom/ModuleHandler.h"
#include "script/TclObject.h"

class TclModuleHandler : public ModuleHandler, public TclObject {
public:
    explicit TclModuleHandler(TclClass* cls);
    ~TclModuleHandler() override;
    void* castTo(const std::type_info& type) override;

    void notifyChanged() override;

    static constexpr const char* eventName = "moduleSpecSetChanged";
};
