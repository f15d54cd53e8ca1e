// The Tcl class "BrokerImplemServer".
#include "orb/BrokerImplemServer_tcl.h"

#include "orb/BrokerImplem_tcl.h"
#include "orb/BrokerProxy_tcl.h"
#include "orb/BrokerServiceMethods.h"
#include "orb/ORBClient_tcl.h"
#include "orb/TclResultHelpers.h"
#include "script/TclClass.h"
#include "script/TclText.h"

// Gives scripts the calls of the BrokerImplemServer interface as methods of a Tcl class. Each
// method function takes the same path: methodWords checks the argument count and fills the handle
// h, argument words are converted, the call goes out through h, and a return helper turns the
// answer into the Tcl result. Answers that are themselves broker objects are wrapped in the Tcl
// class of their own interface, found through its tclClass(). registerBrokerImplemServerClass has
// to run first, because it fills class_, which tclClass() hands to the other wrappers.
TclClass* BrokerImplemServer_tcl::class_ = nullptr;

BrokerImplemServer_tcl::~BrokerImplemServer_tcl() {
    // Called here and not left to the base class: while this body runs the object is still a
    // BrokerImplemServer_tcl, but in ~TclORB_Object its dynamic type would already be the base's.
    runDestructor(this);
}

TclObject* BrokerImplemServer_tcl::construct(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // The template arguments pair the wrapper to create with the handle type of its interface, and
    // the two must match.
    return makeWrapper<BrokerImplemServer_tcl, BrokerImplemServer>(cls, objc, objv);
}

int BrokerImplemServer_tcl::handleFromObject(TclObject* object, BrokerImplemServer& out) {
    return wrapperHandle(object, out, "BrokerImplemServer");
}

int BrokerImplemServer_tcl::handleFromName(const char* name, BrokerImplemServer& out) {
    return wrapperHandleNamed(name, out, "BrokerImplemServer");
}

namespace {

int brokerImplemServerBroker(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    // The two numbers are the least and the greatest count of arguments: 0, 0 takes none, 2, 2
    // exactly two, and 0, 1 makes one optional. After a failure h is not usable, so the method
    // ends at once.
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    BrokerProxy broker = h->broker();
    // The typed handle is reduced to an ORB_object, the form returnObject takes whatever the
    // interface. The Tcl class is looked up at the call, so "BrokerProxy" may be registered after
    // this class, as registerBrokerClasses does.
    return returnObject(ORB_object(broker.proxy()), BrokerProxy_tcl::tclClass());
}

int brokerImplemServerBusyness(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    // Handed over as a double, so a fractional load is not cut to a whole number.
    return returnDouble(h->busyness());
}

int brokerImplemServerChangeParameter(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 2, 2))
        return TCL_ERROR;
    // The server's answer becomes a number for the script and is not turned into TCL_ERROR here,
    // so the script has to test it.
    return returnLong(h->changeParameter(tclToString(objv[0]), tclToString(objv[1])));
}

int brokerImplemServerClients(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    return returnObjectList(h->clients(), ORBClient_tcl::tclClass());
}

int brokerImplemServerDisconnect(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 1))
        return TCL_ERROR;
    ORBClient client;
    // By now objc counts just the arguments, so 1 means that a client was named. A nonzero answer
    // comes with its message already left, 210036 or 210037.
    if (objc == 1 && ORBClient_tcl::handleFromName(Tcl_GetString(objv[0]), client) != 0)
        return TCL_ERROR;
    // Without an argument client stays nil and a default OBID goes out, the same call
    // disconnectThroughBroker makes for this process. A named object that holds the nil reference
    // ends up here too. The nil test has to come before proxy() is followed.
    return returnLong(h->disconnect(client.isNil() ? OBID() : client.proxy()->obid()));
}

int brokerImplemServerFindClient(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 2, 2))
        return TCL_ERROR;
    int pid = 0;
    // Converted before the call, so a word such as "abc" ends the method with nothing sent to the
    // server.
    if (!intWord(objv[1], pid))
        return conversionFailed();
    ORBClient client = h->findClient(tclToString(objv[0]), pid);
    return returnObject(ORB_object(client.proxy()), ORBClient_tcl::tclClass());
}

int brokerImplemServerFindMe(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    // No client is passed: the server finds the caller itself. The handle is nil when this process
    // is not a client there, which the broker service hooks rely on.
    ORBClient client = h->findMe();
    return returnObject(ORB_object(client.proxy()), ORBClient_tcl::tclClass());
}

int brokerImplemServerGetParameter(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 1, 1))
        return TCL_ERROR;
    return returnString(h->getParameter(tclToString(objv[0])));
}

int brokerImplemServerIdleTime(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    // Scripts get whole seconds: the cast drops a fraction, so 90.7 would become 90.
    return returnLong(static_cast<long>(h->idleTime().seconds()));
}

int brokerImplemServerImplemId(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    // Kept unsigned, because a large id could come out negative through returnLong.
    return returnUnsignedLong(h->implemId());
}

int brokerImplemServerImplementation(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    BrokerImplem implementation = h->implementation();
    return returnObject(ORB_object(implementation.proxy()), BrokerImplem_tcl::tclClass());
}

int brokerImplemServerName(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    return returnString(h->name());
}

int brokerImplemServerPort(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    return returnLong(h->port());
}

int brokerImplemServerRequests(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    return returnLong(h->requests());
}

int brokerImplemServerShutdown(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    return returnLong(h->shutdown());
}

int brokerImplemServerUpTime(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerImplemServer h;
    if (!methodWords(object, objc, objv, h, "BrokerImplemServer", 0, 0))
        return TCL_ERROR;
    // Whole seconds, converted as in idleTime, so the two can be compared directly.
    return returnLong(static_cast<long>(h->upTime().seconds()));
}

} // namespace

// The superclass is given by name, so "HeartBeatReceiver" has to be registered before. A later
// call, for a new interpreter, replaces class_ with a new TclClass.
void registerBrokerImplemServerClass() {
    static const char* const supers[] = {"HeartBeatReceiver", nullptr};
    // The null row ends the table, as no count is passed with it. Both tables are static, so the
    // pointers given to TclClass stay valid after the return.
    static const TclMethodEntry methods[] = {{"broker", brokerImplemServerBroker},
                                             {"busyness", brokerImplemServerBusyness},
                                             {"changeParameter", brokerImplemServerChangeParameter},
                                             {"clients", brokerImplemServerClients},
                                             {"disconnect", brokerImplemServerDisconnect},
                                             {"findClient", brokerImplemServerFindClient},
                                             {"findMe", brokerImplemServerFindMe},
                                             {"getParameter", brokerImplemServerGetParameter},
                                             {"idleTime", brokerImplemServerIdleTime},
                                             {"implemId", brokerImplemServerImplemId},
                                             {"implementation", brokerImplemServerImplementation},
                                             {"name", brokerImplemServerName},
                                             {"port", brokerImplemServerPort},
                                             {"requests", brokerImplemServerRequests},
                                             {"shutdown", brokerImplemServerShutdown},
                                             {"upTime", brokerImplemServerUpTime},
                                             {nullptr, nullptr}};
    BrokerImplemServer_tcl::class_ =
        new TclClass("BrokerImplemServer", BrokerImplemServer_tcl::construct, supers, methods);
}
