// The bodies of the repository Tcl methods that read the records defined
// here; installContentMethods installs them in the table of
// repository/tcl/ContentMethods.h. Each takes {object, method, words...}.
#pragma once

#include "script/TclClassCB.h"

int propertyDiffsMethod(TclObject* object, int objc, Tcl_Obj* const objv[]);
int itemPropertyDiffsMethod(TclObject* object, int objc, Tcl_Obj* const objv[]);
int loadRowDataMethod(TclObject* object, int objc, Tcl_Obj* const objv[]);
int renameRefsMethod(TclObject* object, int objc, Tcl_Obj* const objv[]);
