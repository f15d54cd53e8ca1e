// The Tcl class "DbServer".
#include "orb/DbServer_tcl.h"

#include "orb/BrokerServiceMethods.h"
#include "orb/TclResultHelpers.h"
#include "script/TclClass.h"

// Makes DbServer references usable as Tcl objects by tying the shared wrapper helpers to this
// interface and its class name. Until registerDbServerClass has run, tclClass() gives null.
TclClass* DbServer_tcl::class_ = nullptr;

DbServer_tcl::~DbServer_tcl() {
    // Called in this destructor because the object is still a whole DbServer_tcl here, which it no
    // longer is in a base destructor.
    runDestructor(this);
}

TclObject* DbServer_tcl::construct(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    return makeWrapper<DbServer_tcl, DbServer>(cls, objc, objv);
}

int DbServer_tcl::handleFromObject(TclObject* object, DbServer& out) {
    return wrapperHandle(object, out, "DbServer");
}

int DbServer_tcl::handleFromName(const char* name, DbServer& out) {
    return wrapperHandleNamed(name, out, "DbServer");
}

void registerDbServerClass() {
    static const char* const supers[] = {"BrokerImplemServer", nullptr};
    static const TclMethodEntry methods[] = {{nullptr, nullptr}};
    DbServer_tcl::class_ = new TclClass("DbServer", DbServer_tcl::construct, supers, methods);
}
