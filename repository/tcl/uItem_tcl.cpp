// The hand-written method of the Tcl class "Item": getDecompositions.
#include "repository/tcl/Item_tcl.h"

#include "repository/PhaseVersion.h"
#include "repository/tcl/Decompositions.h"
#include "repository/tcl/PhaseVersion_tcl.h"
#include "repository/tcl/SystemVersion_tcl.h"

// phaseV sysV ...; an empty sysV is the nil system version.
int Item_tcl::getDecompositions(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return getDecompositionsMethod<Item>(object, objc, objv, "Item", &Item_proxy::descriptor,
                                         &PhaseVersion_tcl::handleFromName,
                                         &SystemVersion_tcl::handleFromName, true);
}
