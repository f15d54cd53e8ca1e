// Registration of the broker's Tcl commands and classes: see BrokerClasses.h.
// Each interpreter gets them once; the flag lives with the interpreter, so a
// new interpreter (the tests make many) registers them again.
#include "orb/BrokerClasses.h"

#include "orb/RemoteFile_tcl.h"
#include "orb/TclORB_Object.h"
#include "script/TgTclGlobs.h"

namespace {
const char* const registeredKey = "zidirid:brokerClasses";
}

void registerBrokerClasses() {
    Tcl_Interp* interp = TgTclGlobs::interp;
    if (interp == nullptr || Tcl_GetAssocData(interp, registeredKey, nullptr) != nullptr) {
        return;
    }
    // The "ORB::" commands come first, then the classes, bases before the
    // classes derived from them.
    registerTclORB_ObjectClass();
    registerRemoteFileClass();
    Tcl_SetAssocData(interp, registeredKey, nullptr, const_cast<char*>(registeredKey));
}
