// The shape of every Tcl wrapper class `X_tcl` over a remote interface `X`
// (the broker-service classes, and the classes generated over the
// repository interfaces). A wrapper never stores a typed handle: each method
// handler narrows the wrapper's reference to the handle it needs for one
// call. The pieces each class is made of:
//
//   constructor callback   makeWrapper<X_tcl, X>: {class, "new", text}
//   handleFromObject       wrapperHandle<X>(object, handle, "X")
//   handleFromName         wrapperHandleNamed<X>(name, handle, "X")
//   handler step 1         selfHandle<X>(object, handle, "X"), then
//                          checkMethodArgCount or selectMethodVariant, the
//                          argument conversions, the call through the handle
//                          and one result helper
//
// X_tcl derives from `TclORB_Object` and has a constructor
// X_tcl(TclClass*, const ORB_object&); X has the narrowing constructor
// X(const ORB_object&) of the generated handles.
#pragma once

#include "orb/ORB_object.h"
#include "orb/tcl/TclMethodArgs.h"
#include "orb/tcl/TclORB_Object.h"
#include "orb/tcl/TclReferenceHelpers.h"
#include "script/TclClass.h"
#include "script/TclHandlerSupport.h"

// The handle of a wrapper's object as an X: 0, with the nil handle for a
// nil reference; 1 after 210037 (the object's class name, "TclORB_object")
// for an object that is no wrapper, or 210037 (the object's class name,
// interfaceName) when the object is not of interface X.
template <class X> int wrapperHandle(TclObject* object, X& out, const char* interfaceName) {
    ORB_object reference;
    if (getObjectReference(object, reference) != 0) {
        return 1;
    }
    if (reference.isNil()) {
        out = X();
        return 0;
    }
    X handle(reference);
    if (handle.isNil()) {
        TclClass* cls = object->objectClass();
        return notOfClassError(cls != nullptr ? cls->name() : "", interfaceName);
    }
    out = handle;
    return 0;
}

// The same for the object of that name (210036 and 1 when there is none).
// Handlers convert their object arguments with it.
template <class X> int wrapperHandleNamed(const char* name, X& out, const char* interfaceName) {
    TclObject* object = TclObject::find(name, true);
    if (object == nullptr) {
        return 1;
    }
    return wrapperHandle(object, out, interfaceName);
}

// The handle of the wrapper a method was called on, which must not be nil:
// only the nil wrapper holds the nil reference, and a script that promotes
// it to an interface's class gets 210037 rather than a call through nothing.
template <class X> int selfHandle(TclObject* object, X& out, const char* interfaceName) {
    if (wrapperHandle(object, out, interfaceName) != 0) {
        return 1;
    }
    if (out.isNil()) {
        TclClass* cls = object->objectClass();
        return notOfClassError(cls != nullptr ? cls->name() : "", interfaceName);
    }
    return 0;
}

// The constructor callback of X_tcl: {class, "new", identifier text}. A
// wrong word count posts 210023 ("Class", "new"); a text that names no
// object 120015 and/or 113001; an object not of interface X 210037 (the
// text, the class name). An object that has a wrapper already answers that
// wrapper, whatever its class.
template <class W, class X> TclObject* makeWrapper(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    Tcl_Obj* const* words = objv;
    if (checkMethodArgCount(cls, objc, words, 1, 1, nullptr) != 0) {
        return nullptr;
    }
    const char* text = Tcl_GetString(words[0]);
    ORB_object reference;
    if (parseObjectReference(cls, text, reference) != 0) {
        return nullptr;
    }
    X handle(reference);
    if (handle.isNil()) {
        reportWrongObjectType(text, cls);
        return nullptr;
    }
    ORB_object narrowed(handle.proxy());
    if (TclObject* existing = TclORB_Object::existingWrapper(narrowed)) {
        return existing;
    }
    return new W(cls, narrowed);
}
