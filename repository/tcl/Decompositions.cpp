/*
 * Turns what getDecompositions was given and gave back between Tcl words and C++ values. The
 * shared template first has the flags and file types converted, makes the call, then passes the
 * two object lists on to be written into the caller's variables. The method's integer stays the
 * interpreter's result on success, while a failure leaves an error in its place.
 */
#include "repository/tcl/Decompositions.h"

#include "orb/tcl/TclArgumentHelpers.h"
#include "orb/tcl/TclListResults.h"
#include "orb/tcl/TclORB_Object.h"
#include "repository/FileVersion.h"
#include "repository/SystemVersion.h"
#include "repository/tcl/FileVersion_tcl.h"
#include "repository/tcl/Item_tcl.h"
#include "repository/tcl/SystemVersion_tcl.h"
#include "script/GarbageCollector.h"
#include "script/TclError.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

namespace {

// Empties the variable first, so old contents never mix with the new names and no objects leaves
// "". The first failed append ends the loop.
template <class T>
int fillVariable(Tcl_Obj* variable, const ORB_Sequence<T>& objects, TclClass* defaultClass) {
    Tcl_Interp* interp = TgTclGlobs::interp;
    if (Tcl_ObjSetVar2(interp, variable, nullptr, Tcl_NewObj(), TCL_LEAVE_ERR_MSG) == nullptr)
        return TclError().report();
    // The names made here are named by nothing until they are appended.
    const GarbageCollector::Hold held;
    int code = TCL_OK;
    for (int i = 0; i < objects.count && code == TCL_OK; ++i) {
        const String name = getObjectWrapperName(objectReference(objects.at(i)), defaultClass);
        if (Tcl_ObjSetVar2(interp, variable, nullptr, newTclString(name),
                           TCL_APPEND_VALUE | TCL_LIST_ELEMENT | TCL_LEAVE_ERR_MSG) == nullptr)
            code = TclError().report();
    }
    return code;
}

} // namespace

int decompositionArguments(Tcl_Obj* const* words, int& flags, ORB_Sequence<String>& fileTypes) {
    if (Item_tcl::decompositionFlagsFromName(Tcl_GetString(words[2]), flags) != 0)
        return 1;
    return stringsArgument(words[3], fileTypes);
}

int returnDecompositions(int result, const ORB_Sequence<SystemVersion>& systems,
                         const ORB_Sequence<FileVersion>& files, Tcl_Obj* systemsVariable,
                         Tcl_Obj* filesVariable) {
    if (returnLong(result) != 0)
        return TCL_ERROR;
    // Filling the variables can replace the interpreter's result, so this reference keeps the
    // integer alive until it is put back.
    Tcl_Obj* const kept = Tcl_GetObjResult(TgTclGlobs::interp);
    Tcl_IncrRefCount(kept);
    int code = fillVariable(systemsVariable, systems, SystemVersion_tcl::tclClass());
    if (code == TCL_OK)
        code = fillVariable(filesVariable, files, FileVersion_tcl::tclClass());
    // Restored on success only; after a failure the error text must remain the result.
    if (code == TCL_OK)
        Tcl_SetObjResult(TgTclGlobs::interp, kept);
    Tcl_DecrRefCount(kept);
    return code;
}
