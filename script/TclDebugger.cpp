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
//
// The library is loaded when the command is first used: scripts that never
// debug do not pay for loading it at start-up.
#include "script/TclDebugger.h"

#include "platform/SharedLibrary.h"
#include "script/CommandScope.h"

#include <cstring>
#include <expect_tcl.h>
#include <tcldbg.h>

namespace {

struct ExpectLibrary {
    decltype(&::Expect_Init) init;
    decltype(&::exp_exit_handlers) exitHandlers;
    decltype(&::Dbg_On) on;
    decltype(&::Dbg_Off) off;
    decltype(&::Dbg_Active) active;
};

const ExpectLibrary& expectLibrary() {
    static const ExpectLibrary table = [] {
        const char* what = "the Tcl debugger";
        void* library = platform::requiredLibrary("libexpect.so.5.45", what);
        auto function = [&](const char* name) { return platform::requiredFunction(library, name, what); };
        return ExpectLibrary{reinterpret_cast<decltype(&::Expect_Init)>(function("Expect_Init")),
                             reinterpret_cast<decltype(&::exp_exit_handlers)>(function("exp_exit_handlers")),
                             reinterpret_cast<decltype(&::Dbg_On)>(function("Dbg_On")),
                             reinterpret_cast<decltype(&::Dbg_Off)>(function("Dbg_Off")),
                             reinterpret_cast<decltype(&::Dbg_Active)>(function("Dbg_Active"))};
    }();
    return table;
}

bool debuggerLibraryReady = false;

bool prepareDebuggerLibrary() {
    if (debuggerLibraryReady) {
        return true;
    }
    Tcl_Interp* scratch = Tcl_CreateInterp();
    if (expectLibrary().init(scratch) == TCL_OK) {
        Tcl_DeleteExitHandler(expectLibrary().exitHandlers, scratch);
        debuggerLibraryReady = true;
    }
    Tcl_DeleteInterp(scratch);
    return debuggerLibraryReady;
}

int debugCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc == 1) {
        Tcl_SetObjResult(interp, Tcl_NewIntObj(expectLibrary().active(interp)));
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
        expectLibrary().on(interp, now);
    } else {
        expectLibrary().off(interp);
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(expectLibrary().active(interp)));
    return TCL_OK;
}

} // namespace

void registerDebugCommand(Tcl_Interp* interp) {
    createProgramCommand(interp, "debug", debugCommand, nullptr, nullptr);
}
