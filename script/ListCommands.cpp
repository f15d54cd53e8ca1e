// The list commands: see ListCommands.h.
#include "script/ListCommands.h"

#include "foundation/CharacterClass.h"
#include "foundation/String.h"
#include "script/CommandScope.h"
#include "script/TclConversions.h"
#include "script/TclText.h"
#include "script/TclUsageError.h"

namespace {

// lempty list
//
// The text is not parsed as a list: "{}" is a list of one (empty) element
// and so not empty.
int lemptyCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        return tclUsageError(interp, objv[0], " list");
    }
    // Only whether it is blank counts: nothing of it is kept.
    String text = tclToShown(objv[1]);
    bool empty = true;
    for (unsigned i = 0; i < text.length() && empty; ++i) {
        empty = isLocaleSpace(static_cast<unsigned char>(text[i])) != 0;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(empty ? "1" : "0", 1));
    return TCL_OK;
}

// lvarpop variable ?indexExpr? ?string?
int lvarpopCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 2 || objc > 4) {
        return tclUsageError(interp, objv[0], " var ?indexExpr? ?string?");
    }
    Tcl_Obj* value = Tcl_ObjGetVar2(interp, objv[1], nullptr, TCL_LEAVE_ERR_MSG);
    if (value == nullptr) {
        return TCL_ERROR;
    }
    // A copy of its own: the variable's value may be shared with others.
    Tcl_Obj* list = Tcl_DuplicateObj(value);
    Tcl_IncrRefCount(list);
    int count = 0;
    if (Tcl_ListObjLength(interp, list, &count) != TCL_OK) {
        Tcl_DecrRefCount(list);
        return TCL_ERROR;
    }
    long index = 0;
    if (objc > 2 && getRelativeIndex(interp, Tcl_GetString(objv[2]), count, index) != TCL_OK) {
        Tcl_DecrRefCount(list);
        return TCL_ERROR;
    }
    if (index < 0 || index >= count) {
        Tcl_DecrRefCount(list);
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    Tcl_Obj* element = nullptr;
    Tcl_ListObjIndex(interp, list, static_cast<int>(index), &element);
    Tcl_Obj* popped = element;
    Tcl_IncrRefCount(popped);
    if (objc == 4) {
        Tcl_ListObjReplace(interp, list, static_cast<int>(index), 1, 1, &objv[3]);
    } else {
        Tcl_ListObjReplace(interp, list, static_cast<int>(index), 1, 0, nullptr);
    }
    Tcl_Obj* stored = Tcl_ObjSetVar2(interp, objv[1], nullptr, list, TCL_LEAVE_ERR_MSG);
    Tcl_DecrRefCount(list);
    if (stored == nullptr) {
        Tcl_DecrRefCount(popped);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, popped);
    Tcl_DecrRefCount(popped);
    return TCL_OK;
}

} // namespace

void registerLemptyCommand(Tcl_Interp* interp) {
    createProgramCommand(interp, "lempty", lemptyCommand, nullptr, nullptr);
}

void registerLvarpopCommand(Tcl_Interp* interp) {
    createProgramCommand(interp, "lvarpop", lvarpopCommand, nullptr, nullptr);
}
