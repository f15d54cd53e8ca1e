// Script methods.
#include "script/TclMethod.h"

#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclText.h"
#include "script/TclWords.h"

int TclMethod::invoke(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    if (!isDefined()) {
        TclClass* cls = object->objectClass();
        return (TclError(210035) << tclToShown(cls != nullptr ? cls->name() : "")
                                 << tclToShown(objv[1]))
            .report();
    }
    // The procedure gets objv[0] in place of the method word: the object's
    // name, or "unknown" for a call that the dispatcher redirected (then the
    // method word follows).
    TclWords args(objc - 1);
    args.add(objv[0]).addAll(objc - 2, objv + 2);
    int code = call(args.count(), args.words());
    if (code == TCL_ERROR) {
        return TclError().report();
    }
    return code;
}
