// Background errors: see BackgroundError.h.
#include "script/BackgroundError.h"

#include "foundation/String.h"
#include "platform/MessageBox.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

#include <string>

void handleBackgroundError(Tcl_Interp* interp) {
    // Fills errorInfo from the result, and errorCode with "NONE", when no
    // error is in progress.
    Tcl_AddErrorInfo(interp, "");
    // Copied, because evaluating the command below replaces the interpreter's result.
    std::string message = Tcl_GetStringResult(interp);
    const char* errorInfo = Tcl_GetVar(interp, "errorInfo", TCL_GLOBAL_ONLY);
    std::string information = errorInfo != nullptr ? errorInfo : message;

    // Built as a list, so the message stays one word whatever spaces or brackets it holds.
    Tcl_Obj* words[2] = {Tcl_NewStringObj("tgtkerror", -1), Tcl_NewStringObj(message.c_str(), -1)};
    Tcl_Obj* command = Tcl_NewListObj(2, words);
    // Holds the command through its evaluation; the matching decrement frees it.
    Tcl_IncrRefCount(command);
    if (Tcl_EvalObjEx(interp, command, TCL_EVAL_GLOBAL) != TCL_OK) {
        std::string failure = Tcl_GetStringResult(interp);
        // The exact text tells a missing handler from one that failed. A missing one shows the
        // stack trace, a failing one both messages.
        if (failure == "invalid command name \"tgtkerror\"") {
            platform::showErrorBox(tclToLocal(information.c_str()).chars(), "Error");
        } else {
            std::string text = "tgtkerror failed to handle background error.\n"
                               "    Original error: " +
                               message + "\n    Error in tgtkerror: " + failure;
            platform::showErrorBox(tclToLocal(text.c_str()).chars(), "Error");
        }
    }
    Tcl_DecrRefCount(command);
    // Clears what the handler left, so it cannot pass for the result of the code that was running.
    Tcl_ResetResult(interp);
}

void reportBackgroundError() {
    if (TgTclGlobs::interp != nullptr) {
        handleBackgroundError(TgTclGlobs::interp);
    }
}
