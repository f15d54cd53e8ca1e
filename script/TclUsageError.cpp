// The Tcl-style usage error: see TclUsageError.h.
#include "script/TclUsageError.h"

int tclUsageError(Tcl_Interp* interp, Tcl_Obj* commandWord, const char* usage) {
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, wrongArgsPrefix, Tcl_GetString(commandWord), usage, nullptr);
    return TCL_ERROR;
}
