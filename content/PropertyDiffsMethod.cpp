// The body of the method "propertyDiffs" of the Tcl class "PropertyObject":
//
//     $object propertyDiffs other base     (base: an object, or "" for none)
//
// It reads PropertyDiff records, so it is compiled here, beside them.
#include "content/RecordMethods.h"

#include "content/PropertyDiffList.h"
#include "repository/tcl/PropertyObject_tcl.h"
#include "orb/tcl/TclListResults.h"
#include "script/TgTclGlobs.h"

int propertyDiffsMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    PropertyObject self, other, base;
    if (comparisonWords<PropertyObject_tcl>(object, objc, objv, "PropertyObject", self, other, base) != 0)
        return TCL_ERROR;
    const ORB_Sequence<PropertyDiff> differences = self->propertyDiffs(other, base);
    // A call that left messages still lists what arrived, then fails.
    beginListResult();
    Tcl_SetObjResult(TgTclGlobs::interp, propertyDiffList(differences));
    return endListResult() == 0 ? TCL_OK : TCL_ERROR;
}
