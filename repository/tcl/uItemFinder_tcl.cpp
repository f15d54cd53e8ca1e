// The hand-written methods of the Tcl class "ItemFinder": getDecompositions,
// and renameRefs, whose body content installs (ContentMethods.h).
#include "repository/tcl/ItemFinder_tcl.h"

#include "repository/ConfigVersion.h"
#include "repository/tcl/ConfigVersion_tcl.h"
#include "repository/tcl/ContentMethods.h"
#include "repository/tcl/Decompositions.h"
#include "repository/tcl/Item_tcl.h"

// anItem aContext ...; the context is required.
int ItemFinder_tcl::getDecompositions(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return getDecompositionsMethod<ItemFinder>(object, objc, objv, "ItemFinder",
                                               &ItemFinder_proxy::descriptor, &Item_tcl::handleFromName,
                                               &ConfigVersion_tcl::handleFromName, false);
}

int ItemFinder_tcl::renameRefs(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return runContentMethod(contentMethods.renameRefs, "renameRefs", "ItemFinder", object, objc,
                            objv);
}
