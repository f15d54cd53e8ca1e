// The Tcl class "ModuleSpec": a module as scripts see it (read-only). Made
// by "ModuleSpec new" or, for a module handler's sets, by
// `ModuleSpec::makeTclSpec`; generated name, not collectable.
#pragma once

#include "custom/ModuleDefinition.h"
#include "script/TclObject.h"

class TclModuleSpec : public ModuleSpec, public TclObject {
public:
    explicit TclModuleSpec(TclClass* cls);
    ~TclModuleSpec() override;
    void* castTo(const std::type_info& type) override;
};
