// The hand-written method of the Tcl class "BrokerImplemServer": "disconnect"
// sends the client's identifier, not a reference.
#include "orb/tcl/BrokerImplemServer_tcl.h"

#include "orb/tcl/BrokerServiceMethods.h"
#include "orb/tcl/ORBClient_tcl.h"
#include "orb/tcl/TclResultHelpers.h"

int BrokerImplemServer_tcl::disconnect(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 1))
        return TCL_ERROR;
    ORBClient client;
    if (objc == 1 && ORBClient_tcl::handleFromName(Tcl_GetString(objv[0]), client) != 0)
        return TCL_ERROR;
    return returnLong(h->disconnect(client.isNil() ? OBID() : client.proxy()->obid()));
}
