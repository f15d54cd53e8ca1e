// The Tcl class "CustObjectSpec": an object type's settings as scripts see
// them. Made by "CustObjectSpec new <name>" or, for an entry in force, by
// the object-type handler; generated name, not collectable. "delete" is
// refused while the handler has it registered.
#pragma once

#include "custom/CustObjectType.h"
#include "custom/NativeHold.h"
#include "script/TclObject.h"

class TclCustObjectSpec : public CustObjectSpec, public TclObject, public NativeHold {
public:
    explicit TclCustObjectSpec(TclClass* cls);
    // The entry it was made from no longer points at it.
    ~TclCustObjectSpec() override;
    void* castTo(const std::type_info& type) override;
};
