// `TclStdCtor`, the constructor of a class registered with a native
// factory, and the command "<Class>::constructor" that it creates. A script
// constructor calls that command of its root class with its class and this
// words to obtain the object it then completes.
#pragma once

#include "script/TclClass.h"
#include "script/TclCtor.h"

class TclStdCtor : public TclCtor {
public:
    // Also creates the command "<class name>::constructor".
    TclStdCtor(TclClass* cls, TclFactory factory);
    // Deletes the command.
    ~TclStdCtor() override;

    // The factory's object, promoted by the class's selfPromoter; null when
    // the factory made none or posted an error.
    TclObject* create(TclClass* cls, int objc, Tcl_Obj* const objv[]) override;
    TclCtor* cloneFor(TclClass* cls) override;

    TclFactory factory() const { return factory_; }

private:
    friend int constructorCommandProc(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]);
    static void commandDeleted(ClientData clientData);
    // The command's work, which constructorCommandProc runs in a
    // CommandScope.
    static int makeObject(ClientData clientData, Tcl_Interp* interp, int objc,
                          Tcl_Obj* const objv[]);

    TclFactory factory_;
    Tcl_Command command_ = nullptr;
};

// "<Class>::constructor" class this ?arg ...?: makes an object of class (the
// constructor's class or one derived from it with the same root) with the
// factory, or answers this when a more derived constructor made the object
// already.
int constructorCommandProc(ClientData ctor, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
