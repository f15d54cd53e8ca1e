// Registration of the broker's Tcl commands and classes: see BrokerClasses.h.
// Each interpreter gets them once; the flag lives with the interpreter, so a
// new interpreter (the tests make many) registers them again.
#include "orb/BrokerClasses.h"

#include "orb/BrokerImplemServer_tcl.h"
#include "orb/BrokerImplem_tcl.h"
#include "orb/BrokerProxy_tcl.h"
#include "orb/DbServer_tcl.h"
#include "orb/HeartBeatReceiver_tcl.h"
#include "orb/NameServer_tcl.h"
#include "orb/ORBClient_tcl.h"
#include "orb/ORBProcess_tcl.h"
#include "orb/OrbCommands.h"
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
    // The "ORB::" commands come first, then the classes (generated from the
    // descriptions), bases before the classes derived from them.
    registerOrbCommands(interp);
    registerTclORB_ObjectClass();
    RemoteFile_tcl::registerClass();
    ORBProcess_tcl::registerClass();
    BrokerImplem_tcl::registerClass();
    HeartBeatReceiver_tcl::registerClass();
    BrokerImplemServer_tcl::registerClass();
    DbServer_tcl::registerClass();
    BrokerProxy_tcl::registerClass();
    NameServer_tcl::registerClass();
    ORBClient_tcl::registerClass();
    Tcl_SetAssocData(interp, registeredKey, nullptr, const_cast<char*>(registeredKey));
}
