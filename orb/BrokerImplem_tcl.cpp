// The Tcl class "BrokerImplem".
#include "orb/BrokerImplem_tcl.h"

#include "orb/BrokerImplemServer_tcl.h"
#include "orb/BrokerProxy_tcl.h"
#include "orb/BrokerServiceMethods.h"
#include "orb/ORBClient_tcl.h"
#include "orb/TclResultHelpers.h"
#include "script/TclClass.h"
#include "script/TclText.h"

// Makes a broker's record of one implementation available to scripts, with its running servers
// reachable from it. A method function gets its handle from methodWords, makes one call through it
// and converts the answer by type: text, unsigned number, object or list of objects. The objects
// lead on to other wrappers, since broker gives a BrokerProxy, while servers and findServer give
// BrokerImplemServer objects. class_ is shared by the registration, which sets it, and by the
// wrappers that return BrokerImplem objects, which read it through tclClass().
TclClass* BrokerImplem_tcl::class_ = nullptr;

BrokerImplem_tcl::~BrokerImplem_tcl() {
    // Each wrapper class makes this call in its own destructor, as the object loses its derived
    // type before the base destructor runs.
    runDestructor(this);
}

TclObject* BrokerImplem_tcl::construct(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // makeWrapper does the work shared by the wrapper classes; just the wrapper and handle types
    // differ from one class to the next.
    return makeWrapper<BrokerImplem_tcl, BrokerImplem>(cls, objc, objv);
}

int BrokerImplem_tcl::handleFromObject(TclObject* object, BrokerImplem& out) {
    // The name has to be that of the handle's interface. It is written out here because the shared
    // helper gets it as plain text.
    return wrapperHandle(object, out, "BrokerImplem");
}

int BrokerImplem_tcl::handleFromName(const char* name, BrokerImplem& out) {
    return wrapperHandleNamed(name, out, "BrokerImplem");
}

namespace {

int brokerImplemBroker(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    // Fills h from the object the method was called on; the call below must not be reached without
    // it.
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    BrokerProxy broker = h->broker();
    return returnObject(ORB_object(broker.proxy()), BrokerProxy_tcl::tclClass());
}

int brokerImplemChangeParameter(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 2, 2))
        return TCL_ERROR;
    // First the parameter's name, then its new value, both sent as text. The numeric answer goes
    // to the script unchanged, so a refusal has to be read from the result.
    return returnLong(h->changeParameter(tclToString(objv[0]), tclToString(objv[1])));
}

int brokerImplemCommandLine(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    return returnString(h->commandLine());
}

int brokerImplemExecutable(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    return returnString(h->executable());
}

int brokerImplemFindServer(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 1))
        return TCL_ERROR;
    // Starts nil and stays so without an argument, so findServer below is called in both cases,
    // with a nil client when none was named.
    ORBClient client;
    // The name is looked up just when there is an argument, since objv[0] may not be read when
    // objc is 0. An unknown name, or an object of another class, stops here before the broker is
    // asked.
    if (objc == 1 && ORBClient_tcl::handleFromName(Tcl_GetString(objv[0]), client) != 0)
        return TCL_ERROR;
    BrokerImplemServer server = h->findServer(client);
    // "BrokerImplemServer" is registered after "BrokerImplem", so its class cannot be taken at
    // registration; it is read at each call.
    return returnObject(ORB_object(server.proxy()), BrokerImplemServer_tcl::tclClass());
}

int brokerImplemFullId(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    // This id, like the others of the class, goes back unsigned, so that a value with the top bit
    // set is not shown as negative.
    return returnUnsignedLong(h->fullId());
}

int brokerImplemGetParameter(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 1, 1))
        return TCL_ERROR;
    return returnString(h->getParameter(tclToString(objv[0])));
}

int brokerImplemHost(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    return returnString(h->host());
}

int brokerImplemId(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    return returnUnsignedLong(h->id());
}

int brokerImplemMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    return returnUnsignedLong(h->method());
}

int brokerImplemName(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    return returnString(h->name());
}

int brokerImplemObject(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    // The script gets the identifier as text, not a wrapped object: its interface is not known
    // here, so there is no Tcl class to choose for it.
    return returnString(h->object().text());
}

int brokerImplemPolicy(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    // Turned into words by policyText, so scripts see a text and do not depend on the numbers
    // behind the policies.
    return returnString(policyText(h->policy()));
}

int brokerImplemProtocol(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    return returnString(h->protocol());
}

int brokerImplemServers(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    // servers() answers identifiers, and the class passed along decides what the list's objects
    // become, so it has to be the one for servers and not this class.
    return returnObjectList(h->servers(), BrokerImplemServer_tcl::tclClass());
}

int brokerImplemVersion(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplem h;
    if (!methodWords(object, objc, objv, h, "BrokerImplem", 0, 0))
        return TCL_ERROR;
    return returnUnsignedLong(h->version());
}

} // namespace

// Must run again for each new interpreter, which registerBrokerClasses ensures with its flag. From
// then on class_ stands for the newest registration.
void registerBrokerImplemClass() {
    static const char* const supers[] = {"TclORB_Object", nullptr};
    // Maps the script's method names to the functions above. A new function cannot be called from
    // scripts until it has a row here, before the null row that ends the table.
    static const TclMethodEntry methods[] = {{"broker", brokerImplemBroker},
                                             {"changeParameter", brokerImplemChangeParameter},
                                             {"commandLine", brokerImplemCommandLine},
                                             {"executable", brokerImplemExecutable},
                                             {"findServer", brokerImplemFindServer},
                                             {"fullId", brokerImplemFullId},
                                             {"getParameter", brokerImplemGetParameter},
                                             {"host", brokerImplemHost},
                                             {"id", brokerImplemId},
                                             {"method", brokerImplemMethod},
                                             {"name", brokerImplemName},
                                             {"object", brokerImplemObject},
                                             {"policy", brokerImplemPolicy},
                                             {"protocol", brokerImplemProtocol},
                                             {"servers", brokerImplemServers},
                                             {"version", brokerImplemVersion},
                                             {nullptr, nullptr}};
    // The slot is private, and this function reaches it as a friend of the class.
    BrokerImplem_tcl::class_ =
        new TclClass("BrokerImplem", BrokerImplem_tcl::construct, supers, methods);
}
