// Native constructors and the "<Class>::constructor" commands.
#include "script/TclStdCtor.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "script/CommandScope.h"
#include "script/TclError.h"
#include "script/TclErrorStack.h"
#include "script/TclText.h"
#include "script/TclWords.h"

#include <cstring>

// Makes script objects by two routes through one native factory: directly through create, or
// through a Tcl command that a script constructor calls with its class and this words. The command
// carries this constructor as its client data, so the two must not outlive each other unnoticed:
// the destructor deletes the command, and commandDeleted clears the token when Tcl drops it first.
// Both routes discard an object whose factory posted an error, but only create promotes the
// object, while makeObject notes it as made and answers its name.
TclStdCtor::TclStdCtor(TclClass* cls, TclFactory factory) : TclCtor(cls), factory_(factory) {
    if (TgTclGlobs::interp != nullptr) {
        String name = String("::") + cls->name() + "::constructor";
        command_ = Tcl_CreateObjCommand(TgTclGlobs::interp, name.chars(), constructorCommandProc,
                                        this, commandDeleted);
    }
}

TclStdCtor::~TclStdCtor() {
    if (command_ != nullptr && TgTclGlobs::interp != nullptr) {
        // Deleting the command runs commandDeleted on this constructor at once, so it has to
        // happen while the members still exist.
        Tcl_Command command = command_;
        command_ = nullptr;
        Tcl_DeleteCommandFromToken(TgTclGlobs::interp, command);
    }
}

void TclStdCtor::commandDeleted(ClientData clientData) {
    static_cast<TclStdCtor*>(clientData)->command_ = nullptr;
}

TclObject* TclStdCtor::create(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // Taken before the factory runs, so that errors posted earlier do not condemn the new object.
    const MessageMark mark;
    TclObject* object = factory_(cls, objc, objv);
    // A warning (a setting replaced by its default) leaves the object made.
    if (mark.anyErrorSince()) {
        if (object != nullptr) {
            TclObject::destroy(object);
        }
        return nullptr;
    }
    if (object == nullptr) {
        return nullptr;
    }
    // A nonzero result means the promotion failed; the object is destroyed here because the caller
    // gets only null.
    if (TclObject::selfPromote(object) != 0) {
        TclObject::destroy(object);
        return nullptr;
    }
    return object;
}

TclCtor* TclStdCtor::cloneFor(TclClass* cls) {
    return new TclStdCtor(cls, factory_);
}

int constructorCommandProc(ClientData clientData, Tcl_Interp* interp, int objc,
                           Tcl_Obj* const objv[]) {
    CommandScope scope;
    return scope.finishCommand(TclStdCtor::makeObject(clientData, interp, objc, objv), objc, objv);
}

int TclStdCtor::makeObject(ClientData clientData, Tcl_Interp* interp, int objc,
                           Tcl_Obj* const objv[]) {
    auto* ctor = static_cast<TclStdCtor*>(clientData);
    if (objc < 3) {
        (TclError(210017) << tclToShown(objv[0])).report();
        return reportMessagesToTcl();
    }
    if (Tcl_GetString(objv[2])[0] != '\0') {
        // A more derived constructor has made the object already.
        Tcl_SetObjResult(interp, objv[2]);
        return TCL_OK;
    }
    TclClass* own = ctor->ctorClass();
    const char* className = Tcl_GetString(objv[1]);
    TclClass* cls = own;
    if (std::strcmp(className, own->name()) != 0) {
        cls = TclClass::find(className, false);
        if (cls == nullptr) {
            (TclError(210020) << tclToShown(className)).report();
            return reportMessagesToTcl();
        }
        if (cls->rootClass() != own->rootClass()) {
            (TclError(210033) << tclToShown(own->name()) << tclToShown(className)).report();
            return reportMessagesToTcl();
        }
        // Sharing a root is not enough: a sibling class passes the check above but is refused
        // here.
        if (!cls->isA(own)) {
            (TclError(210032) << tclToShown(own->name()) << tclToShown(className)).report();
            return reportMessagesToTcl();
        }
    }
    TclWords words(objc - 1);
    // Drops the empty this word, so the factory sees the layout of a plain call: five words "cmd
    // Class {} a b" become the four "cmd Class a b".
    words.add(objv[0]).add(objv[1]).addAll(objc - 3, objv + 3);
    const MessageMark mark;
    TclObject* object = ctor->factory()(cls, words.count(), words.words());
    if (object != nullptr && !mark.anyErrorSince()) {
        TclCtor::noteMade(object);
        Tcl_SetObjResult(interp, object->nameObj());
        return TCL_OK;
    }
    if (object != nullptr) {
        TclObject::destroy(object);
    }
    return reportMessagesToTcl();
}
