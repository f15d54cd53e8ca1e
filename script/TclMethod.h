// `TclMethod`, a method of a class written in Tcl: the class declares it
// (a script class's body, or native code that lets scripts implement it),
// and the "method" command gives it a body as the procedure "Class::name".
// The procedure receives the object's name first, then the call's arguments.
#pragma once

#include "script/TclClassCB.h"
#include "script/TclProcActivator.h"

class TclMethod : public TclProcActivator, public TclClassCB {
public:
    TclMethod() = default;
    // Without a body: 210035 (class, method). A failing body's Tcl error
    // becomes messages and 1 is answered.
    int invoke(TclObject* object, int objc, Tcl_Obj* const objv[]) override;
};
