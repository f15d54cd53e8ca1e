// The hand-written method of the Tcl class "BrokerImplem": the policy by its
// name.
#include "orb/tcl/BrokerImplem_tcl.h"

#include "orb/tcl/BrokerServiceMethods.h"
#include "orb/tcl/TclResultHelpers.h"

int BrokerImplem_tcl::policy(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    return returnString(policyText(h->policy()));
}
