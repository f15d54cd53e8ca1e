// Registration of the broker's Tcl commands and classes: see BrokerClasses.h.
// Each interpreter gets them once; the flag lives with the interpreter, so a
// new interpreter (the tests make many) registers them again.
#include "orb/tcl/BrokerClasses.h"

#include "orb/tcl/BrokerImplemServer_tcl.h"
#include "orb/tcl/BrokerImplem_tcl.h"
#include "orb/tcl/BrokerProxy_tcl.h"
#include "orb/tcl/DbServer_tcl.h"
#include "orb/tcl/HeartBeatReceiver_tcl.h"
#include "orb/tcl/NameServer_tcl.h"
#include "orb/tcl/ORBClient_tcl.h"
#include "orb/tcl/ORBProcess_tcl.h"
#include "orb/tcl/OrbCommands.h"
#include "orb/tcl/RemoteFile_tcl.h"
#include "orb/tcl/TclORB_Object.h"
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
