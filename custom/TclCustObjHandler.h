// The Tcl class "CustObjHandler": the object-type customization as scripts
// see it, made with a "ModuleHandler" object, which cannot be deleted while
// the handler exists. Generated name, not collectable.
#pragma once

#include "custom/CustObjHandler.h"
#include "script/TclObject.h"

class TclCustObjHandler : public CustObjHandler, public TclObject {
public:
    TclCustObjHandler(TclClass* cls, ModuleHandler* modules);
    ~TclCustObjHandler() override;
    void* castTo(const std::type_info& type) override;
};
