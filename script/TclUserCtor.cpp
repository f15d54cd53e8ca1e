// Script constructors.
#include "script/TclUserCtor.h"

#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclText.h"
#include "script/TclWords.h"

#include <string>
#include <vector>

namespace {

// The names of the objects made for the innermost constructor written in
// Tcl that is running (null when none is); a constructor inside it keeps
// its own, so that what an outer one keeps is only what it made itself.
std::vector<std::string>* madeForRunning = nullptr;

// Destroys the objects made for a constructor that failed, those its body
// has not destroyed already.
void destroyMade(const std::vector<std::string>& made) {
    for (const std::string& name : made)
        if (TclObject* object = TclObject::find(name.c_str(), false))
            TclObject::destroy(object);
}

} // namespace

void TclCtor::noteMade(TclObject* object) {
    if (madeForRunning != nullptr)
        madeForRunning->emplace_back(Tcl_GetString(object->nameObj()));
}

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
    std::vector<std::string> made;
    std::vector<std::string>* outer = madeForRunning;
    madeForRunning = &made;
    const int code = call(args.count(), args.words());
    madeForRunning = outer;
    if (code != TCL_OK) {
        (TclError(210048) << tclToShown(Tcl_GetObjResult(interp))).report();
        Tcl_ResetResult(interp);
        destroyMade(made);
        return nullptr;
    }
    TclObject* object = TclObject::find(Tcl_GetStringResult(interp), true);
    if (object == nullptr) {
        destroyMade(made);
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
