// `TclCtor`, the constructor through which a class makes its objects: a
// native factory (`TclStdCtor`) or a constructor procedure written in Tcl
// (`TclUserCtor`). A script class shares a superclass's constructor unless
// it declares its own, so a constructor may serve several classes; it
// belongs to the one class it was made for.
#pragma once

#include <tcl.h>

class TclClass;
class TclObject;

class TclCtor {
public:
    // Becomes the constructor of cls.
    explicit TclCtor(TclClass* cls);
    TclCtor(const TclCtor&) = delete;
    TclCtor& operator=(const TclCtor&) = delete;
    // Clears the class's constructor when it still is this one.
    virtual ~TclCtor();

    // Gives the constructor a body from {"constructor", class, args, body}.
    // This default refuses with 210019 (class name) and answers 1.
    virtual int define(int objc, Tcl_Obj* const objv[]);
    // Makes an object of cls from {class, "new", arguments...}; null, with
    // the messages posted, when it cannot.
    virtual TclObject* create(TclClass* cls, int objc, Tcl_Obj* const objv[]) = 0;
    // A constructor of the same kind for another class.
    virtual TclCtor* cloneFor(TclClass* cls) = 0;

    TclClass* ctorClass() const { return class_; }
    // Moves the constructor to another class, clearing the old class's.
    void setClass(TclClass* cls);

    // Tells the constructor written in Tcl that is running, when there is
    // one, of an object the root constructor made for it: should the
    // constructor fail after that, the object goes with the failure.
    static void noteMade(TclObject* object);

private:
    TclClass* class_;
};
