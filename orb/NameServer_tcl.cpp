// The Tcl class "NameServer".
#include "orb/NameServer_tcl.h"

#include "orb/BrokerProxy_tcl.h"
#include "orb/BrokerServiceMethods.h"
#include "orb/TclResultHelpers.h"
#include "script/TclClass.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

// Exposes the NameServer interface to Tcl scripts. Each method function starts with an empty
// handle, has methodWords check the words against a least and a most count and fill the handle,
// converts the words it needs, makes one call through the handle and turns the answer into the
// interpreter's result. registerNameServerClass ties the script names to these functions and fills
// class_, which is null until then, so it has to run before tclClass() is of use.
TclClass* NameServer_tcl::class_ = nullptr;

NameServer_tcl::~NameServer_tcl() {
    // Called from this destructor's body because the object is still a whole NameServer_tcl here;
    // the base class part is torn down only afterwards.
    runDestructor(this);
}

TclObject* NameServer_tcl::construct(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    return makeWrapper<NameServer_tcl, NameServer>(cls, objc, objv);
}

int NameServer_tcl::handleFromObject(TclObject* object, NameServer& out) {
    return wrapperHandle(object, out, "NameServer");
}

int NameServer_tcl::handleFromName(const char* name, NameServer& out) {
    return wrapperHandleNamed(name, out, "NameServer");
}

namespace {

int nameServerBrokers(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 0, 0))
        return TCL_ERROR;
    // The brokers' Tcl class is looked up at call time, so it need not exist yet when this class
    // is registered.
    return returnObjectList(h->brokers(), BrokerProxy_tcl::tclClass());
}

int nameServerChangeServerDefinition(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 8, 8))
        return TCL_ERROR;
    // Exactly eight words were demanded, so objv[7] is the last one. The first two must convert to
    // numbers before anything is sent; the other six pass on as text.
    unsigned long imp = 0, vers = 0;
    if (!unsignedWord(objv[0], imp) || !unsignedWord(objv[1], vers))
        return conversionFailed();
    return returnLong(h->changeServerDefinition(
        static_cast<uint16_t>(imp), static_cast<uint16_t>(vers), tclToString(objv[2]),
        tclToString(objv[3]), tclToString(objv[4]), tclToString(objv[5]), tclToString(objv[6]),
        tclToString(objv[7])));
}

int nameServerFindBroker(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 1, 1))
        return TCL_ERROR;
    return returnObject(ORB_object(h->findBroker(tclToString(objv[0]))),
                        BrokerProxy_tcl::tclClass());
}

int nameServerFindServerDefinition(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 1, 1))
        return TCL_ERROR;
    unsigned long id = 0;
    if (!unsignedWord(objv[0], id))
        return conversionFailed();
    const ServerRecord record = h->findServerDefinition(static_cast<implemId_t>(id));
    // Messages are checked before the record: otherwise a call that failed and left id 0 would
    // look like a definition that was not found.
    if (hasPendingMessages())
        return TCL_ERROR;
    // Id 0 stands for no such definition. That is no error: the script gets an empty result with
    // TCL_OK.
    if (record.id == 0)
        Tcl_ResetResult(TgTclGlobs::interp);
    else
        Tcl_SetObjResult(TgTclGlobs::interp, serverRecordList(record));
    return TCL_OK;
}

int nameServerLogRegistrations(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 0, 1))
        return TCL_ERROR;
    // Passed on when the script gives no word. The objc test below comes first so that objv[0] is
    // read only when it exists.
    int which = 255;
    if (objc == 1 && !intWord(objv[0], which))
        return conversionFailed();
    return returnLong(h->logRegistrations(which));
}

int nameServerObjects(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 0, 0))
        return TCL_ERROR;
    return returnIdentifierList(h->objects());
}

int nameServerReloadServerDefinitions(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 0, 0))
        return TCL_ERROR;
    return returnLong(h->reloadServerDefinitions());
}

int nameServerRemoveServerDefinition(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 1, 1))
        return TCL_ERROR;
    unsigned long id = 0;
    if (!unsignedWord(objv[0], id))
        return conversionFailed();
    return returnLong(h->removeServerDefinition(static_cast<implemId_t>(id)));
}

int nameServerServerDefinitions(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 0, 1))
        return TCL_ERROR;
    int temporaryAlso = 0;
    if (objc == 1 && !intWord(objv[0], temporaryAlso))
        return conversionFailed();
    const ORB_Sequence<ServerRecord> records = h->serverDefinitions(temporaryAlso);
    // Starts empty, so no records give an empty list, not an error. The new object has no owner
    // until Tcl_SetObjResult takes it over.
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (int i = 0; i < records.count; ++i)
        Tcl_ListObjAppendElement(nullptr, list, serverRecordList(records.at(i)));
    Tcl_SetObjResult(TgTclGlobs::interp, list);
    // The answer serves as the Tcl code, where TCL_OK is 0 and TCL_ERROR is 1, so pending messages
    // make the command fail although the list is already set.
    return hasPendingMessages();
}

int nameServerServersFile(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 0, 0))
        return TCL_ERROR;
    return returnText(h->serversFile().fullName());
}

int nameServerShutdown(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 0, 0))
        return TCL_ERROR;
    return returnLong(h->shutdown());
}

} // namespace

void registerNameServerClass() {
    // Static, so that both tables outlive this call; a null entry ends each of them.
    static const char* const supers[] = {"BrokerImplemServer", nullptr};
    static const TclMethodEntry methods[] = {
        {"brokers", nameServerBrokers},
        {"changeServerDefinition", nameServerChangeServerDefinition},
        {"findBroker", nameServerFindBroker},
        {"findServerDefinition", nameServerFindServerDefinition},
        {"logRegistrations", nameServerLogRegistrations},
        {"objects", nameServerObjects},
        {"reloadServerDefinitions", nameServerReloadServerDefinitions},
        {"removeServerDefinition", nameServerRemoveServerDefinition},
        {"serverDefinitions", nameServerServerDefinitions},
        {"serversFile", nameServerServersFile},
        {"shutdown", nameServerShutdown},
        {nullptr, nullptr}};
    NameServer_tcl::class_ = new TclClass("NameServer", NameServer_tcl::construct, supers, methods);
}
