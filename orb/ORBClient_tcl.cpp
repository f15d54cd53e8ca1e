// The Tcl class "ORBClient".
#include "orb/ORBClient_tcl.h"

#include "orb/BrokerImplemServer_tcl.h"
#include "orb/BrokerServiceMethods.h"
#include "orb/TclResultHelpers.h"
#include "script/TclClass.h"
#include "script/TclText.h"

// Lets scripts read and set an ORBClient's command line and fetch its server. Registration builds
// the Tcl class from the method table and stores it in class_, the one piece of shared state here.
// Each method callback first has methodWords check its words and fill a handle, and only then
// makes the call and turns the answer into a Tcl result.
TclClass* ORBClient_tcl::class_ = nullptr;

ORBClient_tcl::~ORBClient_tcl() {
    // While this body runs, the object is still an ORBClient_tcl; once the base destructor starts,
    // its dynamic type is TclORB_Object.
    runDestructor(this);
}

TclObject* ORBClient_tcl::construct(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    return makeWrapper<ORBClient_tcl, ORBClient>(cls, objc, objv);
}

int ORBClient_tcl::handleFromObject(TclObject* object, ORBClient& out) {
    return wrapperHandle(object, out, "ORBClient");
}

int ORBClient_tcl::handleFromName(const char* name, ORBClient& out) {
    return wrapperHandleNamed(name, out, "ORBClient");
}

namespace {

int oRBClientCommandLine(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ORBClient h;
    if (!methodWords(object, objc, objv, h, "ORBClient", 0, 0))
        return TCL_ERROR;
    return returnString(h->commandLine());
}

int oRBClientServer(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ORBClient h;
    if (!methodWords(object, objc, objv, h, "ORBClient", 0, 0))
        return TCL_ERROR;
    BrokerImplemServer server = h->server();
    // The class slot is read at call time, so the order in which the two classes are registered
    // does not matter here.
    return returnObject(ORB_object(server.proxy()), BrokerImplemServer_tcl::tclClass());
}

int oRBClientSetCommandLine(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ORBClient h;
    // The bounds 1, 1 admit exactly one word, which is what makes objv[0] valid below.
    if (!methodWords(object, objc, objv, h, "ORBClient", 1, 1))
        return TCL_ERROR;
    return returnLong(h->setCommandLine(tclToString(objv[0])));
}

} // namespace

void registerORBClientClass() {
    static const char* const supers[] = {"ORBProcess", nullptr};
    static const TclMethodEntry methods[] = {{"commandLine", oRBClientCommandLine},
                                             {"server", oRBClientServer},
                                             {"setCommandLine", oRBClientSetCommandLine},
                                             {nullptr, nullptr}};
    ORBClient_tcl::class_ = new TclClass("ORBClient", ORBClient_tcl::construct, supers, methods);
}
