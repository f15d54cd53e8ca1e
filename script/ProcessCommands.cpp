// The process commands: see ProcessCommands.h.
#include "script/ProcessCommands.h"

#include "foundation/ArgumentSplitting.h"
#include "foundation/Scramble.h"
#include "foundation/String.h"
#include "platform/LogicalDrives.h"
#include "platform/Processes.h"
#include "platform/SystemError.h"
#include "script/CommandScope.h"
#include "script/TclErrorStack.h"
#include "script/TclException.h"
#include "script/TclText.h"
#include "script/TclUsageError.h"

namespace {

// system command
//
// A command text ending in "&" starts the program without waiting for it.
// The text is split into words as a command line is (quotes group words)
// and the program is started from those words directly: no shell ever sees
// the text, so ";", "|", "$(...)" and the like reach the program as they
// are. The program's exit status is not the command's business: "0" means
// it was started.
int systemCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        return tclUsageError(interp, objv[0], " command");
    }
    // The command line is the person's text, as the program's own was, and
    // the words it is split into become C strings: a NUL would cut one.
    String command;
    if (!fileNameText(objv[1], command)) {
        return reportMessagesToTcl();
    }
    bool wait = true;
    if (command.length() > 0 && command[command.length() - 1] == '&') {
        command.truncate(command.length() - 1);
        wait = false;
    }
    char* argv[maxParsedArgs + 1] = {};
    parseArgs(command, argv);
    int error = platform::startProgram(argv, wait);
    freeParsedArgs(argv);
    if (error != 0) {
        char text[512];
        if (!platform::systemErrorText(error, text, sizeof text)) {
            text[0] = '\0';
        }
        // The command line and the system's reason are both the locale's.
        String message = String("'") + command + "' failed:\n    " + text;
        Tcl_SetObjResult(interp, newTclLocal(message.chars()));
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj("0", 1));
    return TCL_OK;
}

// logdrives
int logdrivesCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 1) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, wrongArgsPrefix, "should be \"", Tcl_GetString(objv[0]), "\"",
                         nullptr);
        return TCL_ERROR;
    }
    std::vector<std::string> roots = platform::logicalDriveRoots();
    if (roots.empty()) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "\"", Tcl_GetString(objv[0]), "\" failed.", nullptr);
        return TCL_ERROR;
    }
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const std::string& root : roots) {
        Tcl_ListObjAppendElement(nullptr, list, newTclString(root.c_str()));
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

// eval_encrypted text
//
// Whatever the deciphered script does, none of its text may reach the
// caller: a failing evaluation leaves an empty result (and no error trace
// of the script's own lines), so only its completion code goes back.
int evalEncryptedCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        return TclException(210091).raise();
    }
    String cipher;
    if (!windowsText(objv[1], cipher)) {
        return reportMessagesToTcl();
    }
    String plain = decipherScript(cipher);
    if (plain.length() == 0) {
        // A text that does not decipher is an error, not a script that did
        // nothing.
        return TclException(210192).raise();
    }
    Tcl_Obj* script = newTclString(plain);
    Tcl_IncrRefCount(script);
    int code = Tcl_EvalObjEx(interp, script, TCL_EVAL_DIRECT);
    Tcl_DecrRefCount(script);
    if (code != TCL_OK) {
        Tcl_ResetResult(interp);
    }
    return code;
}

} // namespace

void registerLogdrivesCommand(Tcl_Interp* interp) {
    createProgramCommand(interp, "logdrives", logdrivesCommand, nullptr, nullptr);
}

void registerSystemCommand(Tcl_Interp* interp) {
    createProgramCommand(interp, "system", systemCommand, nullptr, nullptr);
}

void registerEvalEncryptedCommand(Tcl_Interp* interp) {
    createProgramCommand(interp, "eval_encrypted", evalEncryptedCommand, nullptr, nullptr);
}
