// The "debug" command over the debugger of the Expect library.
//
// The library's own registration function is not exported by the installed
// Expect library, only the debugger's controls (Dbg_On, Dbg_Off, Dbg_Active)
// are. The command here is the one that registration would create: no words
// answer whether the debugger runs, "1" or "0" start or stop it, and "-now 1"
// starts it in the middle of the command itself.
//
// The library reaches Tcl through Tcl's stub table, which it fills only in its
// package initialisation. That initialisation is therefore run once, in a
// scratch interpreter that is deleted again, so that none of the package's
// other commands ("send", "system", "close", ...) enter the program's
// interpreter. The package's exit handler names that scratch interpreter and
// is removed with it.
#include "script/TclDebugger.h"

#include <cstring>
#include <expect_tcl.h>
#include <tcldbg.h>

namespace {

bool debuggerLibraryReady = false;

bool prepareDebuggerLibrary() {
    if (debuggerLibraryReady) {
        return true;
    }
    Tcl_Interp* scratch = Tcl_CreateInterp();
    if (Expect_Init(scratch) == TCL_OK) {
        Tcl_DeleteExitHandler(exp_exit_handlers, scratch);
        debuggerLibraryReady = true;
    }
    Tcl_DeleteInterp(scratch);
    return debuggerLibraryReady;
}

int debugCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc == 1) {
        Tcl_SetObjResult(interp, Tcl_NewIntObj(Dbg_Active(interp)));
        return TCL_OK;
    }
    int now = 0;
    int flag = 0;
    if (objc == 3 && std::strcmp(Tcl_GetString(objv[1]), "-now") == 0) {
        now = 1;
    }
    if (objc > 3 || (objc == 3 && !now) ||
        Tcl_GetBooleanFromObj(nullptr, objv[objc - 1], &flag) != TCL_OK) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("usage: [[-now] 1|0]", -1));
        return TCL_ERROR;
    }
    if (!prepareDebuggerLibrary()) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("the Tcl debugger library is not usable", -1));
        return TCL_ERROR;
    }
    if (flag) {
        Dbg_On(interp, now);
    } else {
        Dbg_Off(interp);
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(Dbg_Active(interp)));
    return TCL_OK;
}

} // namespace

void registerDebugCommand(Tcl_Interp* interp) {
    Tcl_CreateObjCommand(interp, "debug", debugCommand, nullptr, nullptr);
}
