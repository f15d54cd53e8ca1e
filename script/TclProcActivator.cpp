// Procedures that native code calls: definition under a global name, and
// the forwarding command under the name the script wrote.
#include "script/TclProcActivator.h"

#include "script/TclError.h"
#include "script/TclWords.h"
#include "script/TgTclGlobs.h"

#include <cstring>

namespace {

// The command under the script's name: calls the global procedure, with
// the same words after the name.
int forwardCommandProc(ClientData clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* procedure = static_cast<Tcl_Obj*>(clientData);
    if (Tcl_GetCommandFromObj(interp, procedure) == nullptr) {
        Tcl_SetObjResult(interp,
                         Tcl_ObjPrintf("invalid command name \"%s\"", Tcl_GetString(procedure)));
        return TCL_ERROR;
    }
    TclWords words(objc);
    words.add(procedure).addAll(objc - 1, objv + 1);
    return Tcl_EvalObjv(interp, words.count(), words.words(), 0);
}

void forwardCommandDeleted(ClientData clientData) {
    Tcl_DecrRefCount(static_cast<Tcl_Obj*>(clientData));
}

// The global procedure behind a script's name: "::", then the name with a
// "." after every colon that another colon follows, so that Tcl sees no
// namespace separator in it ("Shape::draw" becomes "::Shape:.:draw").
Tcl_Obj* procedureNameFor(const char* name) {
    Tcl_Obj* procedure = Tcl_NewStringObj("::", 2);
    for (const char* c = name; *c != '\0'; ++c) {
        Tcl_AppendToObj(procedure, c, 1);
        if (c[0] == ':' && c[1] == ':') {
            Tcl_AppendToObj(procedure, ".", 1);
        }
    }
    return procedure;
}

// The script's name, absolute.
Tcl_Obj* absoluteNameFor(const char* name) {
    if (std::strncmp(name, "::", 2) == 0) {
        return Tcl_NewStringObj(name, -1);
    }
    return Tcl_ObjPrintf("::%s", name);
}

} // namespace

int TclProcActivator::define(int objc, Tcl_Obj* const objv[]) {
    Tcl_Interp* interp = TgTclGlobs::interp;
    const char* name = Tcl_GetString(objv[1]);
    Tcl_Obj* procedure = procedureNameFor(name);
    Tcl_IncrRefCount(procedure);
    TclWords words(objc);
    words.add("proc").add(procedure).addAll(objc - 2, objv + 2);
    if (Tcl_ProcObjCmd(nullptr, interp, words.count(), words.words()) != TCL_OK) {
        Tcl_DecrRefCount(procedure);
        TclError taken;
        return TCL_ERROR;
    }
    Tcl_Obj* absolute = absoluteNameFor(name);
    Tcl_IncrRefCount(absolute);
    if (std::strcmp(Tcl_GetString(absolute), Tcl_GetString(procedure)) != 0) {
        // The forwarding command keeps the reference to the procedure name.
        Tcl_CreateObjCommand(interp, Tcl_GetString(absolute), forwardCommandProc, procedure,
                             forwardCommandDeleted);
    } else {
        Tcl_DecrRefCount(procedure);
    }
    Tcl_DecrRefCount(absolute);
    name_ = name;
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// The command to call for the activator's procedure: the global procedure
// when the script's name still forwards to it, whatever command now has the
// script's name otherwise (a script may have redefined it with "proc"), or
// null when there is none.
static Tcl_Obj* procedureToCall(const String& name) {
    Tcl_Interp* interp = TgTclGlobs::interp;
    if (name.length() == 0 || interp == nullptr) {
        return nullptr;
    }
    Tcl_Obj* absolute = absoluteNameFor(name.chars());
    Tcl_IncrRefCount(absolute);
    Tcl_Command command = Tcl_GetCommandFromObj(interp, absolute);
    Tcl_Obj* target = nullptr;
    Tcl_CmdInfo info;
    if (command != nullptr && Tcl_GetCommandInfoFromToken(command, &info) != 0) {
        if (info.objProc == forwardCommandProc) {
            auto* procedure = static_cast<Tcl_Obj*>(info.objClientData);
            if (Tcl_GetCommandFromObj(interp, procedure) != nullptr) {
                target = procedure;
                Tcl_IncrRefCount(target);
            }
        } else {
            target = absolute;
            Tcl_IncrRefCount(target);
        }
    }
    Tcl_DecrRefCount(absolute);
    return target;
}

bool TclProcActivator::isDefined() const {
    Tcl_Obj* target = procedureToCall(name_);
    if (target == nullptr) {
        return false;
    }
    Tcl_DecrRefCount(target);
    return true;
}

int TclProcActivator::call(int argc, Tcl_Obj* const args[]) {
    Tcl_Interp* interp = TgTclGlobs::interp;
    Tcl_Obj* target = procedureToCall(name_);
    if (target == nullptr) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("invalid command name \"%s\"", name_.chars()));
        return TCL_ERROR;
    }
    TclWords words(argc + 1);
    words.add(target).addAll(argc, args);
    Tcl_DecrRefCount(target);
    return Tcl_EvalObjv(interp, words.count(), words.words(), 0);
}
