// Running a class's selfPromoter on a new object.
#include "script/TclSelfPromoter.h"

#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclText.h"

int TclSelfPromoter::run(TclSelfPromoter* promoter, TclObject* object) {
    TclClass* cls = object->objectClass();
    if (!promoter->isDefined()) {
        (TclError(210035) << tclToShown(cls->name()) << "selfPromoter").report();
        return 0;
    }
    Tcl_Obj* name = object->nameObj();
    Tcl_Interp* interp = TgTclGlobs::interp;
    if (promoter->call(1, &name) != TCL_OK) {
        (TclError(210048) << tclToShown(Tcl_GetObjResult(interp))).report();
        Tcl_ResetResult(interp);
        return 1;
    }
    // A promoter that promoted the object hands it on to the new class's
    // own selfPromoter.
    TclClass* promoted = object->objectClass();
    if (promoted != cls && promoted != nullptr && promoted->selfPromoter() != nullptr) {
        return run(promoted->selfPromoter(), object);
    }
    return 0;
}
