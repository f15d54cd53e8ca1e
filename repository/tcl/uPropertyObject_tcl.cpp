// The method "propertyDiffs" of the Tcl class "PropertyObject", whose body content installs
// (ContentMethods.h).
#include "repository/tcl/PropertyObject_tcl.h"

#include "repository/tcl/ContentMethods.h"

int PropertyObject_tcl::propertyDiffs(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return runContentMethod(contentMethods.propertyDiffs, "propertyDiffs", "PropertyObject", object,
                            objc, objv);
}
