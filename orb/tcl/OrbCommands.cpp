// The "ORB::" commands: see OrbCommands.h.
#include "orb/tcl/OrbCommands.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/K5_Host.h"
#include "foundation/Scramble.h"
#include "foundation/String.h"
#include "foundation/UserInformation.h"
#include "orb/BrokerImplem.h"
#include "orb/BrokerImplemServer.h"
#include "orb/tcl/BrokerImplemServer_tcl.h"
#include "orb/BrokerProxy.h"
#include "orb/tcl/BrokerProxy_tcl.h"
#include "orb/NameServer.h"
#include "orb/tcl/NameServer_tcl.h"
#include "orb/OBID.h"
#include "orb/ORB_admin.h"
#include "orb/tcl/TclORB_Object.h"
#include "orb/tcl/TclResultHelpers.h"
#include "platform/ProcessInfo.h"
#include "script/CommandScope.h"
#include "script/TclConversions.h"
#include "script/TclErrorStack.h"
#include "script/TclText.h"

namespace {

// The lock manager's server: implementation 100.1.
const char* const lockManagerIdText = "LockManager:UVyGGcC7HYAUAAAAAAGQAAQAAAAAA";
// 100 in the upper half-word and 1 in the lower, 6553601 as one number: the layout packImplemId
// builds.
const uint32_t lockManagerImplementation = (100u << 16) | 1;

// 'wrong # args, should be "WORD EXPECTED"'.
int wrongArgs(Tcl_Interp* interp, Tcl_Obj* command, const char* expected) {
    // The expected words bring their own leading blank, since nothing is put between them and the
    // command word: " objectId" gives should be "ORB::decodeObjectId objectId".
    std::string text = "wrong # args, should be \"";
    text += Tcl_GetString(command);
    text += expected;
    text += "\"";
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
    return TCL_ERROR;
}

int setText(Tcl_Interp* interp, const String& text) {
    Tcl_SetObjResult(interp, newTclString(text));
    return TCL_OK;
}

// The format must consume exactly one unsigned long. 32 bytes hold its longest decimal form, 20
// digits for a 64-bit value, and snprintf would cut anything longer rather than overrun.
int setFormatted(Tcl_Interp* interp, const char* format, unsigned long value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text, -1));
    return TCL_OK;
}

// Number 100 and version 1 give 6553601. Each half keeps only its low 16 bits, so a number of
// 65537 packs like 1 and can never spill into the other half.
uint32_t packImplemId(unsigned long number, unsigned long version) {
    return static_cast<uint32_t>(((number & 0xFFFF) << 16) | (version & 0xFFFF));
}

// The wrapper of a service object as the result, of the given Tcl class
// unless the object's own class has one; the messages of any failure.
int returnService(const ORB_object& reference, TclClass* defaultClass) {
    // On success nothing is set here: returnObject has already made the wrapper the interpreter's
    // result, so callers must return this code without touching the result.
    if (returnObject(reference, defaultClass) != 0)
        return reportMessagesToTcl();
    return TCL_OK;
}

// The result is the name of the one nil object. lockManagerCommand calls this directly with null
// client data and no words, so the body must not start using either.
int nilCommand(ClientData, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(TclORB_NilObject::instance()->name(), -1));
    return TCL_OK;
}

int nameServerCommand(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) {
    NameServer nameServer = ORB_admin::instance().nameServer();
    // A nil name server means the lookup failed, and the reason is in the collected messages, not
    // in the interpreter's result; hence the conversion.
    if (nameServer.isNil())
        return reportMessagesToTcl();
    return returnService(ORB_object(nameServer.proxy()), NameServer_tcl::tclClass());
}

// Two steps that can each fail: first the broker itself, then the proxy it gives for its
// administration. Only the second is returned to the script, and extra words are ignored.
int brokerCommand(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) {
    Broker broker = ORB_admin::instance().broker();
    if (broker.isNil())
        return reportMessagesToTcl();
    BrokerProxy administration = broker->proxy();
    if (administration.isNil())
        return reportMessagesToTcl();
    return returnService(ORB_object(administration.proxy()), BrokerProxy_tcl::tclClass());
}

// The first running server of the lock manager's implementation at the first
// broker that knows it; without "-nocheck" the name server must define it.
int lockManagerCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    // Only the exact word counts, with no abbreviation. One word alone is the checked form;
    // anything else, such as two options, ends in the usage error.
    const bool nocheck = objc == 2 && std::string(Tcl_GetString(objv[1])) == "-nocheck";
    if (objc != 1 && !nocheck)
        return wrongArgs(interp, objv[0], " ?-nocheck?");
    BrokerImplemServer server;
    if (nocheck) {
        // This path asks neither the name server nor the brokers: the reference is built straight
        // from the fixed identifier. If that did not parse, the server stays nil and returnService
        // gets the nil reference.
        OBID id;
        if (id.parse(lockManagerIdText) == 0)
            server = id;
        return returnService(ORB_object(server.proxy()), BrokerImplemServer_tcl::tclClass());
    }
    NameServer nameServer = ORB_admin::instance().nameServer();
    if (nameServer.isNil())
        return reportMessagesToTcl();
    const ServerRecord definition = nameServer->findServerDefinition(lockManagerImplementation);
    // An id of 0 stands both for a failed call and for an undefined server. Pending messages tell
    // them apart: with messages they become the error, without them the fixed text does.
    if (definition.id == 0) {
        if (commandHasErrors())
            return reportMessagesToTcl();
        Tcl_SetObjResult(interp,
                         Tcl_NewStringObj("Lockserver implementation (100.1) is not defined in "
                                          "objects servers file.",
                                          -1));
        return TCL_ERROR;
    }
    BrokerImplem implementation;
    const ORB_Sequence<OBID> brokers = nameServer->brokers();
    // The search ends at the first broker that knows the implementation. It also ends at a nil
    // broker reference, leaving the implementation nil, and the nil check on the server below
    // settles the outcome.
    for (int i = 0; i < brokers.count && implementation.isNil(); ++i) {
        BrokerProxy broker(brokers.at(i));
        if (broker.isNil())
            break;
        implementation = broker->findImplementation(lockManagerImplementation);
    }
    if (!implementation.isNil()) {
        // Only the first server in the list is taken. An empty list leaves the server nil, as when
        // no broker knows the implementation.
        const ORB_Sequence<OBID> servers = implementation->servers();
        if (servers.count > 0)
            server = servers.at(0);
    }
    // Defined but not running is no error: without pending messages the script gets the nil object
    // and TCL_OK, so it can test for it.
    if (server.isNil()) {
        if (commandHasErrors())
            return reportMessagesToTcl();
        return nilCommand(nullptr, interp, 0, nullptr);
    }
    return returnService(ORB_object(server.proxy()), BrokerImplemServer_tcl::tclClass());
}

int currentUserCommand(ClientData, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
    return setText(interp, currentUserName());
}

int currentHostCommand(ClientData, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
    // Built on the first call and kept for the life of the process, so later calls do not look the
    // host up again. A host without a name gives an empty result.
    static const K5_Host self;
    return setText(interp, String(self.name != nullptr ? self.name : ""));
}

int currentProcessIdCommand(ClientData, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
    Tcl_SetObjResult(
        interp,
        Tcl_NewStringObj(std::to_string(static_cast<int>(platform::processId())).c_str(), -1));
    return TCL_OK;
}

int makeImplemIdCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3)
        return wrongArgs(interp, objv[0], " implemId implemVersion");
    unsigned long number = 0, version = 0;
    // The first bad number stops the evaluation, and its error text is already in the interpreter,
    // so TCL_ERROR is returned without adding another.
    if (getUnsigned(interp, Tcl_GetString(objv[1]), number) != TCL_OK ||
        getUnsigned(interp, Tcl_GetString(objv[2]), version) != TCL_OK)
        return TCL_ERROR;
    return setFormatted(interp, "%lu", packImplemId(number, version));
}

int splitImplemIdCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 4)
        return wrongArgs(interp, objv[0], " fullId implemIdVar implemVersionVar");
    unsigned long fullId = 0;
    // The limit keeps the value within 32 bits, so the cast below drops nothing. 6553601 splits
    // into 100 and 1, the reverse of ORB::makeImplemId.
    if (getUnsigned(interp, Tcl_GetString(objv[1]), fullId, UINT32_MAX) != TCL_OK)
        return TCL_ERROR;
    const uint32_t id = static_cast<uint32_t>(fullId);
    const std::string number = std::to_string(id >> 16), version = std::to_string(id & 0xFFFF);
    // The variables are set in order: if the second cannot be written, the first already has its
    // new value. TCL_LEAVE_ERR_MSG puts Tcl's own reason in the result.
    if (Tcl_SetVar2Ex(interp, Tcl_GetString(objv[2]), nullptr, Tcl_NewStringObj(number.c_str(), -1),
                      TCL_LEAVE_ERR_MSG) == nullptr ||
        Tcl_SetVar2Ex(interp, Tcl_GetString(objv[3]), nullptr,
                      Tcl_NewStringObj(version.c_str(), -1), TCL_LEAVE_ERR_MSG) == nullptr)
        return TCL_ERROR;
    Tcl_ResetResult(interp);
    return TCL_OK;
}

int newObjectIdCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 5)
        return wrongArgs(interp, objv[0], " className implemId implemVersion userData");
    unsigned long number = 0, version = 0;
    long userData = 0;
    // User data is read as a signed 32-bit number, so scripts may pass negatives; the cast further
    // down turns -1 into 4294967295.
    if (getUnsigned(interp, Tcl_GetString(objv[2]), number) != TCL_OK ||
        getUnsigned(interp, Tcl_GetString(objv[3]), version) != TCL_OK ||
        getLong(interp, Tcl_GetString(objv[4]), userData, INT32_MIN, INT32_MAX) != TCL_OK)
        return TCL_ERROR;
    String className;
    // Text conversion reports through the collected messages, unlike the number parsers above,
    // which leave a Tcl error text; so the two failures return differently.
    if (!windowsText(objv[1], className))
        return reportMessagesToTcl();
    const OBID id(className, packImplemId(number, version), static_cast<unsigned>(userData));
    return setText(interp, id.text());
}

int decodeObjectIdCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2)
        return wrongArgs(interp, objv[0], " objectId");
    String text;
    if (!windowsText(objv[1], text))
        return reportMessagesToTcl();
    OBID id;
    if (id.parse(text) != 0) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("invalid object ID specified", -1));
        return TCL_ERROR;
    }
    // Class name, implementation number, version and user data, in the order ORB::newObjectId
    // takes them. The two middle elements are the upper and lower half of user1.
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    Tcl_ListObjAppendElement(interp, list, newTclString(id.className));
    Tcl_ListObjAppendElement(interp, list,
                             Tcl_NewStringObj(std::to_string(id.user1 >> 16).c_str(), -1));
    Tcl_ListObjAppendElement(interp, list,
                             Tcl_NewStringObj(std::to_string(id.user1 & 0xFFFF).c_str(), -1));
    Tcl_ListObjAppendElement(
        interp, list, Tcl_NewStringObj(std::to_string(static_cast<long>(id.user2)).c_str(), -1));
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

// The reversible scramble of the foundation library, which old scripts and
// stored settings rely on: it hides a password from a casual reader and
// nothing more. The password is never logged.
int cryptPasswordCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2)
        return wrongArgs(interp, objv[0], " plainPassword");
    String password;
    if (!windowsText(objv[1], password))
        return reportMessagesToTcl();
    return setText(interp, scramblePassword(password));
}

} // namespace

// The handlers ignore their client data, so none is passed. A new command needs only a row here
// and a handler with the Tcl_ObjCmdProc signature.
void registerOrbCommands(Tcl_Interp* interp) {
    static const struct {
        const char* name;
        Tcl_ObjCmdProc* procedure;
    } commands[] = {
        {"ORB::nil", nilCommand},
        {"ORB::nameServer", nameServerCommand},
        {"ORB::lockManager", lockManagerCommand},
        {"ORB::broker", brokerCommand},
        {"ORB::currentUser", currentUserCommand},
        {"ORB::currentHost", currentHostCommand},
        {"ORB::currentProcessId", currentProcessIdCommand},
        {"ORB::makeImplemId", makeImplemIdCommand},
        {"ORB::splitImplemId", splitImplemIdCommand},
        {"ORB::newObjectId", newObjectIdCommand},
        {"ORB::decodeObjectId", decodeObjectIdCommand},
        {"ORB::cryptPassword", cryptPasswordCommand},
    };
    for (const auto& c : commands)
        createProgramCommand(interp, c.name, c.procedure, nullptr, nullptr);
}
