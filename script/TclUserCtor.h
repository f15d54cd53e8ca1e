// `TclUserCtor`, a constructor written in Tcl: the procedure
// "<Owner>::constructor" (Owner being the class that declared it) is given
// {class, "", arguments...} and must answer the name of the object it made,
// usually by calling the "<Root>::constructor" command of its root class.
#pragma once

#include "script/TclCtor.h"
#include "script/TclProcActivator.h"

class TclUserCtor : public TclProcActivator, public TclCtor {
public:
    explicit TclUserCtor(TclClass* cls) : TclCtor(cls) {}

    // Defines "<Owner>::constructor" from {"constructor", class, args, body}.
    int define(int objc, Tcl_Obj* const objv[]) override;
    TclObject* create(TclClass* cls, int objc, Tcl_Obj* const objv[]) override;
    // Shares the procedure.
    TclCtor* cloneFor(TclClass* cls) override;
};
