// The Tcl class "HeartBeatReceiver".
#include "orb/HeartBeatReceiver_tcl.h"

#include "orb/BrokerServiceMethods.h"
#include "orb/TclResultHelpers.h"
#include "script/TclClass.h"

// Lets Tcl scripts ask a heartbeat receiver for its two settings. Each method obtains the
// wrapper's handle through methodWords, calls the interface through that handle and returns the
// number as the Tcl result. Registration connects the parts: the method table leads from script
// names to the functions, and class_ holds the class for tclClass().
TclClass* HeartBeatReceiver_tcl::class_ = nullptr;

HeartBeatReceiver_tcl::~HeartBeatReceiver_tcl() {
    runDestructor(this);
}

TclObject* HeartBeatReceiver_tcl::construct(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    return makeWrapper<HeartBeatReceiver_tcl, HeartBeatReceiver>(cls, objc, objv);
}

int HeartBeatReceiver_tcl::handleFromObject(TclObject* object, HeartBeatReceiver& out) {
    return wrapperHandle(object, out, "HeartBeatReceiver");
}

int HeartBeatReceiver_tcl::handleFromName(const char* name, HeartBeatReceiver& out) {
    return wrapperHandleNamed(name, out, "HeartBeatReceiver");
}

namespace {

int heartBeatReceiverBeatInterval(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    HeartBeatReceiver h;
    // The limits 0 and 0 refuse any argument after the method word. On false the messages are
    // already posted, so returning TCL_ERROR is enough.
    if (!methodWords(object, objc, objv, h, "HeartBeatReceiver", 0, 0))
        return TCL_ERROR;
    // returnLong fails while messages are pending, so an error posted during the call needs no
    // check of its own here.
    return returnLong(static_cast<long>(h->beatInterval().seconds()));
}

int heartBeatReceiverMaxMissedBeats(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    HeartBeatReceiver h;
    if (!methodWords(object, objc, objv, h, "HeartBeatReceiver", 0, 0))
        return TCL_ERROR;
    return returnLong(h->maxMissedBeats());
}

} // namespace

void registerHeartBeatReceiverClass() {
    static const char* const supers[] = {"ORBProcess", nullptr};
    // The null pair ends the table, so new methods belong before it.
    static const TclMethodEntry methods[] = {{"beatInterval", heartBeatReceiverBeatInterval},
                                             {"maxMissedBeats", heartBeatReceiverMaxMissedBeats},
                                             {nullptr, nullptr}};
    // Registering again overwrites the slot, and tclClass() then gives the newest class.
    HeartBeatReceiver_tcl::class_ =
        new TclClass("HeartBeatReceiver", HeartBeatReceiver_tcl::construct, supers, methods);
}
