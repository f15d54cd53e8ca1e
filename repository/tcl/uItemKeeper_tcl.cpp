// The method "itemPropertyDiffs" of the Tcl class "ItemKeeper", whose body content installs
// (ContentMethods.h).
#include "repository/tcl/ItemKeeper_tcl.h"

#include "repository/tcl/ContentMethods.h"

int ItemKeeper_tcl::itemPropertyDiffs(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return runContentMethod(contentMethods.itemPropertyDiffs, "itemPropertyDiffs", "ItemKeeper",
                            object, objc, objv);
}
