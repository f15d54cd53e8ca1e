// Script constructors.
#include "script/TclUserCtor.h"

#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclText.h"
#include "script/TclWords.h"

int TclUserCtor::define(int objc, Tcl_Obj* const objv[]) {
    TclWords words(objc);
    words.add(objv[0]);
    words.add(Tcl_ObjPrintf("%s::constructor", ctorClass()->name()));
    words.addAll(objc - 2, objv + 2);
    return TclProcActivator::define(words.count(), words.words());
}

TclObject* TclUserCtor::create(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (!isDefined()) {
        (TclError(210035) << tclToShown(cls->name()) << "constructor").report();
        return nullptr;
    }
    // The empty word stands for the object's name, not known yet.
    TclWords args(objc);
    args.add(objv[0]).add("").addAll(objc - 2, objv + 2);
    Tcl_Interp* interp = TgTclGlobs::interp;
    if (call(args.count(), args.words()) != TCL_OK) {
        (TclError(210048) << tclToShown(Tcl_GetObjResult(interp))).report();
        Tcl_ResetResult(interp);
        return nullptr;
    }
    TclObject* object = TclObject::find(Tcl_GetStringResult(interp), true);
    if (object == nullptr) {
        return nullptr;
    }
    if (TclObject::selfPromote(object) != 0) {
        TclObject::destroy(object);
        return nullptr;
    }
    return object;
}

TclCtor* TclUserCtor::cloneFor(TclClass* cls) {
    auto* clone = new TclUserCtor(cls);
    clone->shareProcedure(*this);
    return clone;
}
