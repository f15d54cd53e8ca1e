// The body of the method "renameRefs" of the Tcl class "ItemFinder":
//
//     $finder renameRefs ref newSpacedName useOld context
//
// It calls the client half ItemFinder_proxy::renameRefs, which is compiled
// here, beside the records of the repository's reply.
#include "content/RecordMethods.h"

#include "foundation/String.h"
#include "orb/tcl/TclArgumentHelpers.h"
#include "orb/tcl/TclORB_Wrapper.h"
#include "orb/tcl/TclResultHelpers.h"
#include "repository/ConfigVersion.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"
#include "repository/tcl/ConfigVersion_tcl.h"
#include "repository/tcl/ItemFinder_tcl.h"
#include "repository/tcl/Item_tcl.h"

int renameRefsMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ItemFinder self;
    if (selfHandle(object, self, "ItemFinder") != 0)
        return TCL_ERROR;
    Tcl_Obj* const* words = objv;
    if (checkMethodArgCount(object, objc, words, 4, 4, &ItemFinder_proxy::descriptor) != 0)
        return TCL_ERROR;
    Item ref;
    if (Item_tcl::handleFromName(Tcl_GetString(words[0]), ref) != 0)
        return TCL_ERROR;
    String newSpacedName;
    if (stringArgument(words[1], newSpacedName) != 0)
        return TCL_ERROR;
    int useOld = 0;
    if (intArgument(words[2], useOld) != 0)
        return TCL_ERROR;
    ConfigVersion context;
    if (ConfigVersion_tcl::handleFromName(Tcl_GetString(words[3]), context) != 0)
        return TCL_ERROR;
    return returnLong(self->renameRefs(ref, newSpacedName, useOld, context));
}
