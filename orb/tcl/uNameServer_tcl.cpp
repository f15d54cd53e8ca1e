// The hand-written methods of the Tcl class "NameServer": the server records
// as lists of ten elements.
#include "orb/tcl/NameServer_tcl.h"

#include "orb/tcl/BrokerServiceMethods.h"
#include "orb/tcl/TclArgumentHelpers.h"
#include "orb/tcl/TclResultHelpers.h"
#include "script/TgTclGlobs.h"

// Fetches server records through a remote name server handle and gives them to Tcl as lists. Both
// methods let methodWords fill the handle and check the words, convert their numeric argument,
// make the remote call and answer an error if the command has posted one. A lookup gives one
// record or an empty result, the listing a list of records.
int NameServer_tcl::findServerDefinition(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 1, 1))
        return TCL_ERROR;
    unsigned long id = 0;
    if (unsignedArgument(objv[0], id) != 0)
        return TCL_ERROR;
    const ServerRecord record = h->findServerDefinition(static_cast<implemId_t>(id));
    // Tested before the number, so that a failed call is not taken for a definition that does not
    // exist.
    if (commandHasErrors())
        return TCL_ERROR;
    // A definition that does not exist comes back with implementation number 0.
    if (record.id == 0)
        Tcl_ResetResult(TgTclGlobs::interp);
    else
        Tcl_SetObjResult(TgTclGlobs::interp, serverRecordList(record));
    return TCL_OK;
}

int NameServer_tcl::serverDefinitions(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    NameServer h;
    if (!methodWords(object, objc, objv, h, "NameServer", 0, 1))
        return TCL_ERROR;
    int temporaryAlso = 0;
    if (objc == 1 && intArgument(objv[0], temporaryAlso) != 0)
        return TCL_ERROR;
    const ORB_Sequence<ServerRecord> records = h->serverDefinitions(temporaryAlso);
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (int i = 0; i < records.count; ++i)
        Tcl_ListObjAppendElement(nullptr, list, serverRecordList(records.at(i)));
    Tcl_SetObjResult(TgTclGlobs::interp, list);
    return commandHasErrors();
}
