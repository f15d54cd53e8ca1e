// The Tcl class "BrokerProxy".
#include "orb/BrokerProxy_tcl.h"

#include "orb/BrokerImplem_tcl.h"
#include "orb/BrokerServiceMethods.h"
#include "orb/TclResultHelpers.h"
#include "script/TclClass.h"
#include "script/TclText.h"

// Puts the administration of a broker into script hands: finding implementations, reading and
// changing parameters, logging, and shutdown. Arguments are checked and converted first, so a bad
// word fails before the broker is called. Implementations come back as objects of the Tcl class
// "BrokerImplem", on which a script can go on to the servers. In Tcl the class extends
// "BrokerImplemServer", while in C++ the wrapper derives straight from TclORB_Object.
TclClass* BrokerProxy_tcl::class_ = nullptr;

BrokerProxy_tcl::~BrokerProxy_tcl() {
    // Has to stay in this destructor: one level down, the object would no longer count as a
    // BrokerProxy_tcl.
    runDestructor(this);
}

TclObject* BrokerProxy_tcl::construct(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    return makeWrapper<BrokerProxy_tcl, BrokerProxy>(cls, objc, objv);
}

int BrokerProxy_tcl::handleFromObject(TclObject* object, BrokerProxy& out) {
    return wrapperHandle(object, out, "BrokerProxy");
}

int BrokerProxy_tcl::handleFromName(const char* name, BrokerProxy& out) {
    return wrapperHandleNamed(name, out, "BrokerProxy");
}

namespace {

int brokerProxyChangeParameter(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerProxy h;
    if (!methodWords(object, objc, objv, h, "BrokerProxy", 2, 2))
        return TCL_ERROR;
    // Goes through a BrokerProxy handle, so it is this interface's changeParameter that runs, not
    // the one the superclass "BrokerImplemServer" registers under the same name.
    return returnLong(h->changeParameter(tclToString(objv[0]), tclToString(objv[1])));
}

int brokerProxyFindImplementation(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerProxy h;
    if (!methodWords(object, objc, objv, h, "BrokerProxy", 1, 1))
        return TCL_ERROR;
    unsigned long id = 0;
    // Read as unsigned long, the type the helper fills, and narrowed to implemId_t just for the
    // call. A word that is no number never reaches the broker.
    if (!unsignedWord(objv[0], id))
        return conversionFailed();
    BrokerImplem found = h->findImplementation(static_cast<implemId_t>(id));
    return returnObject(ORB_object(found.proxy()), BrokerImplem_tcl::tclClass());
}

int brokerProxyGetParameter(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerProxy h;
    if (!methodWords(object, objc, objv, h, "BrokerProxy", 1, 1))
        return TCL_ERROR;
    return returnString(h->getParameter(tclToString(objv[0])));
}

int brokerProxyImplementationChanged(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerProxy h;
    if (!methodWords(object, objc, objv, h, "BrokerProxy", 1, 1))
        return TCL_ERROR;
    unsigned long id = 0;
    if (!unsignedWord(objv[0], id))
        return conversionFailed();
    // The broker is told the id alone, not what changed; its numeric answer is the result.
    return returnLong(h->implementationChanged(static_cast<implemId_t>(id)));
}

int brokerProxyImplementations(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerProxy h;
    if (!methodWords(object, objc, objv, h, "BrokerProxy", 0, 1))
        return TCL_ERROR;
    // Stays 0 when the argument is left out, so a script has to pass a nonzero number to have
    // temporary implementations included.
    int temporaryAlso = 0;
    if (objc == 1 && !intWord(objv[0], temporaryAlso))
        return conversionFailed();
    return returnObjectList(h->implementations(temporaryAlso), BrokerImplem_tcl::tclClass());
}

int brokerProxyLogFile(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerProxy h;
    if (!methodWords(object, objc, objv, h, "BrokerProxy", 0, 0))
        return TCL_ERROR;
    // Gives the file's full name, not its text, which logFileContents fetches through the broker.
    return returnText(h->logFile().fullName());
}

int brokerProxyLogFileContents(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerProxy h;
    if (!methodWords(object, objc, objv, h, "BrokerProxy", 0, 0))
        return TCL_ERROR;
    return returnString(h->logFileContents());
}

int brokerProxyLogMessage(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerProxy h;
    if (!methodWords(object, objc, objv, h, "BrokerProxy", 1, 1))
        return TCL_ERROR;
    return returnLong(h->logMessage(tclToString(objv[0])));
}

int brokerProxyLogRegistrations(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerProxy h;
    if (!methodWords(object, objc, objv, h, "BrokerProxy", 0, 1))
        return TCL_ERROR;
    // The value sent when the script names none; a given number replaces it whole and is not
    // combined with it.
    int which = 255;
    if (objc == 1 && !intWord(objv[0], which))
        return conversionFailed();
    return returnLong(h->logRegistrations(which));
}

int brokerProxyShutdown(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    BrokerProxy h;
    if (!methodWords(object, objc, objv, h, "BrokerProxy", 0, 0))
        return TCL_ERROR;
    // Called on the broker's own interface, this shuts the broker down, where the superclass
    // method of that name shuts down a server.
    return returnLong(h->shutdown());
}

} // namespace

void registerBrokerProxyClass() {
    // "BrokerImplemServer" must be registered already. Of its method names, changeParameter,
    // getParameter and shutdown appear again below with functions of this file; others, such as
    // port or clients, are left to the superclass.
    static const char* const supers[] = {"BrokerImplemServer", nullptr};
    static const TclMethodEntry methods[] = {
        {"changeParameter", brokerProxyChangeParameter},
        {"findImplementation", brokerProxyFindImplementation},
        {"getParameter", brokerProxyGetParameter},
        {"implementationChanged", brokerProxyImplementationChanged},
        {"implementations", brokerProxyImplementations},
        {"logFile", brokerProxyLogFile},
        {"logFileContents", brokerProxyLogFileContents},
        {"logMessage", brokerProxyLogMessage},
        {"logRegistrations", brokerProxyLogRegistrations},
        {"shutdown", brokerProxyShutdown},
        {nullptr, nullptr}};
    BrokerProxy_tcl::class_ =
        new TclClass("BrokerProxy", BrokerProxy_tcl::construct, supers, methods);
}
