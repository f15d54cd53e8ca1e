// The method "loadRowData" of the Tcl class "Matrix", whose body content installs
// (ContentMethods.h).
#include "repository/tcl/Matrix_tcl.h"

#include "repository/tcl/ContentMethods.h"

int Matrix_tcl::loadRowData(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return runContentMethod(contentMethods.loadRowData, "loadRowData", "Matrix", object, objc,
                            objv);
}
