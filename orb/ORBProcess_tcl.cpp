// The Tcl class "ORBProcess".
#include "orb/ORBProcess_tcl.h"

#include "orb/BrokerServiceMethods.h"
#include "orb/TclResultHelpers.h"
#include "script/TclClass.h"

// Lets scripts ask any wrapped process for its host, owner and process id. The three callbacks
// share one path: methodWords checks that no extra words came and fills the handle, the handle is
// asked, and a helper sets the Tcl result. Nothing is cached between calls, and class_ stays null
// until registration has run.
TclClass* ORBProcess_tcl::class_ = nullptr;

ORBProcess_tcl::~ORBProcess_tcl() {
    runDestructor(this);
}

TclObject* ORBProcess_tcl::construct(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    return makeWrapper<ORBProcess_tcl, ORBProcess>(cls, objc, objv);
}

int ORBProcess_tcl::handleFromObject(TclObject* object, ORBProcess& out) {
    return wrapperHandle(object, out, "ORBProcess");
}

int ORBProcess_tcl::handleFromName(const char* name, ORBProcess& out) {
    return wrapperHandleNamed(name, out, "ORBProcess");
}

namespace {

int oRBProcessHost(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ORBProcess h;
    // h starts out empty, so it may be used only after this check has passed.
    if (!methodWords(object, objc, objv, h, "ORBProcess", 0, 0))
        return TCL_ERROR;
    return returnString(h->host());
}

int oRBProcessOwner(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ORBProcess h;
    if (!methodWords(object, objc, objv, h, "ORBProcess", 0, 0))
        return TCL_ERROR;
    return returnString(h->owner());
}

int oRBProcessPid(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ORBProcess h;
    if (!methodWords(object, objc, objv, h, "ORBProcess", 0, 0))
        return TCL_ERROR;
    return returnLong(h->pid());
}

} // namespace

void registerORBProcessClass() {
    // Both tables are passed without a length, so their closing null entries must stay last.
    static const char* const supers[] = {"TclORB_Object", nullptr};
    static const TclMethodEntry methods[] = {{"host", oRBProcessHost},
                                             {"owner", oRBProcessOwner},
                                             {"pid", oRBProcessPid},
                                             {nullptr, nullptr}};
    ORBProcess_tcl::class_ = new TclClass("ORBProcess", ORBProcess_tcl::construct, supers, methods);
}
