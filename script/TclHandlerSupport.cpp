// The common failures and the result setter of method handlers.
#include "script/TclHandlerSupport.h"

#include "script/TclError.h"
#include "script/TclText.h"

// Shared endings for method handlers: the error functions post a numbered message and answer
// TCL_ERROR, while the others pass results, variables and loop bodies to the interpreter.
int wrongArgsError(const char* objectOrClassName, const char* methodName) {
    return (TclError(210023) << tclToShown(objectOrClassName) << tclToShown(methodName)).report();
}

int notOfClassError(const char* objectName, const char* expectedClassName) {
    return (TclError(210037) << tclToShown(objectName) << tclToShown(expectedClassName)).report();
}

int notOneCharError(const char* text) {
    return (TclError(210038) << tclToShown(text)).report();
}

void setTclResult(const String& text) {
    if (TgTclGlobs::interp != nullptr) {
        Tcl_SetObjResult(TgTclGlobs::interp, newTclString(text));
    }
}

int setCallerVariable(Tcl_Obj* variable, Tcl_Obj* value) {
    // Holding a reference keeps a new value alive through the call; the release below then frees
    // it if the variable did not take it.
    Tcl_IncrRefCount(value);
    // The flag leaves the reason in the interpreter's result, where TclError() picks it up.
    Tcl_Obj* set = Tcl_ObjSetVar2(TgTclGlobs::interp, variable, nullptr, value, TCL_LEAVE_ERR_MSG);
    Tcl_DecrRefCount(value);
    return set != nullptr ? TCL_OK : TclError().report();
}

int runLoopBody(Tcl_Obj* body) {
    int code = Tcl_EvalObjEx(TgTclGlobs::interp, body, 0);
    switch (code) {
    case TCL_OK:
    case TCL_CONTINUE:
        return TCL_OK;
    case TCL_ERROR:
        return TclError().report();
    default:
        // TCL_BREAK and TCL_RETURN arrive here unchanged, so the calling loop must stop on them.
        return code;
    }
}
