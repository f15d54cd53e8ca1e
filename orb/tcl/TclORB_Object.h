// `TclORB_Object`, the Tcl wrapper of a remote object, and the one wrapper
// of the nil reference. A wrapper is a collectable object named "@", the
// text of the object's identifier and "&", so there is at most one wrapper
// per remote object and every result naming the object names the same
// wrapper. It holds one counted reference to the object's proxy, which keeps
// the proxy cached while the wrapper lives.
//
// The Tcl class "TclORB_Object" (superclass "GCObject") is the base of every
// wrapper class over a remote interface; its methods are "identity",
// "isNil", "isSame" and "ORB_class". `getObjectWrapperName` is how native
// code hands a remote object to a script: it finds or makes the wrapper, of
// the most derived wrapper class registered under the object's class name.
#pragma once

#include "foundation/String.h"
#include "orb/ORB_object.h"
#include "script/TclGCObject.h"

class TclClass;

class TclORB_Object : public TclGCObject {
public:
    // Named "@" + the reference's identifier text + "&" (a command of that
    // name is replaced); keeps a counted copy of the reference.
    TclORB_Object(TclClass* cls, const ORB_object& reference);
    // Runs the script destructor, then releases the reference.
    ~TclORB_Object() override;

    const ORB_object& reference() const { return reference_; }

    // The constructor of "TclORB_Object": {class, "new", identifier text}.
    // Other word counts post 210023; a malformed text 120015 and 113001; the
    // nil identifier 113001. An object that has a wrapper already answers
    // that wrapper.
    static TclObject* factory(TclClass* cls, int objc, Tcl_Obj* const objv[]);

    // The wrapper's reference: 0; or 1 after posting 210037 (the object's
    // class name, "TclORB_Object") when the object is no wrapper.
    static int referenceOf(TclObject* object, ORB_object& out);
    // The same for the object of that name (210036 when there is none).
    static int referenceOfNamed(const char* name, ORB_object& out);

    // The wrapper of the reference when one exists, else null.
    static TclObject* existingWrapper(const ORB_object& reference);

    // The class "TclORB_Object" of the current registration, or null.
    static TclClass* tclClass() { return class_; }

private:
    friend void registerTclORB_ObjectClass();

    ORB_object reference_;
    static TclClass* class_;
};

// The wrapper of the nil reference: class "TclORB_Object", named "@", the
// nil identifier's text and "&". It is not collectable (so the collector
// takes it for a root). Once deleted, or when its name no longer reaches it,
// it is made anew on its next use.
class TclORB_NilObject : public TclORB_Object {
public:
    static TclORB_NilObject* instance();
    ~TclORB_NilObject() override;

    bool isCollectable() const override { return false; }

private:
    explicit TclORB_NilObject(TclClass* cls);

    static TclORB_NilObject* instance_;
};

// The name of the wrapper of the referenced object, made when there is none:
// of the class registered under the object's class name when that class
// derives from "TclORB_Object", else of defaultClass. The nil reference, an
// identifier text that cannot be made, a class without constructor and a
// failed construction all give the nil wrapper's name; the constructor's
// messages stay on the handler.
String getObjectWrapperName(const ORB_object& reference, TclClass* defaultClass);

// Registers the class "TclORB_Object" and keeps it in its slot.
void registerTclORB_ObjectClass();
