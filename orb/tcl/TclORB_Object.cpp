// Wrappers of remote objects, the nil wrapper and the class "TclORB_Object".
#include "orb/tcl/TclORB_Object.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "orb/OBID.h"
#include "orb/ORB_proxy.h"
#include "orb/tcl/TclResultHelpers.h"
#include "script/TclClass.h"
#include "script/TclCtor.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"
#include "script/TclWords.h"

TclClass* TclORB_Object::class_ = nullptr;
TclORB_NilObject* TclORB_NilObject::instance_ = nullptr;

namespace {

String wrapperNameOf(const String& identifierText) {
    return TclGCObject::makeNameFrom(identifierText.chars());
}

const char* classNameOf(TclObject* object) {
    TclClass* cls = object->objectClass();
    return cls != nullptr ? cls->name() : "";
}

String nilWrapperName() {
    return String(TclORB_NilObject::instance()->name());
}

} // namespace

TclORB_Object::TclORB_Object(TclClass* cls, const ORB_object& reference)
    : TclGCObject(cls, wrapperNameOf(reference.text()).chars()), reference_(reference) {}

TclORB_Object::~TclORB_Object() {
    // The script destructor still sees the object it was written for.
    runDestructor(this);
}

TclObject* TclORB_Object::factory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) {
        wrongArgsError(cls->name(), objc > 1 ? Tcl_GetString(objv[1]) : "");
        return nullptr;
    }
    String text;
    if (!windowsText(objv[2], text))
        return nullptr;
    ORB_object reference(text);
    if (reference.isNil()) {
        currentExceptionHandler().add(ERROR, 113001) << text << tclToShown(cls->name());
        return nullptr;
    }
    // A second object of the same name would take the command of the first
    // and leave it unreachable; the one wrapper is the answer.
    if (TclObject* existing = existingWrapper(reference)) {
        return existing;
    }
    return new TclORB_Object(cls, reference);
}

int TclORB_Object::referenceOf(TclObject* object, ORB_object& out) {
    auto* wrapper = dynamic_cast<TclORB_Object*>(object);
    if (wrapper == nullptr) {
        return notOfClassError(classNameOf(object), "TclORB_Object");
    }
    out = wrapper->reference_;
    return 0;
}

int TclORB_Object::referenceOfNamed(const char* name, ORB_object& out) {
    TclObject* object = TclObject::find(name, true);
    if (object == nullptr) {
        return 1;
    }
    return referenceOf(object, out);
}

TclObject* TclORB_Object::existingWrapper(const ORB_object& reference) {
    return TclObject::find(wrapperNameOf(reference.text()).chars(), false);
}

TclORB_NilObject::TclORB_NilObject(TclClass* cls) : TclORB_Object(cls, ORB_object()) {}

TclORB_NilObject::~TclORB_NilObject() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

TclORB_NilObject* TclORB_NilObject::instance() {
    // A nil wrapper that its name no longer reaches (its command renamed or
    // gone with its interpreter) stays with the process's list of live
    // objects; a new one takes its place.
    if (instance_ != nullptr && TclObject::find(instance_->name(), false) != instance_) {
        instance_ = nullptr;
    }
    if (instance_ == nullptr) {
        instance_ = new TclORB_NilObject(tclClass());
    }
    return instance_;
}

String getObjectWrapperName(const ORB_object& reference, TclClass* defaultClass) {
    if (reference.isNil()) {
        return nilWrapperName();
    }
    const MessageMark before;
    const String text = reference.text();
    if (before.anyErrorSince()) {
        return nilWrapperName();
    }
    const String name = wrapperNameOf(text);
    if (TclObject::find(name.chars(), false) != nullptr) {
        return name;
    }
    // The class name comes from the server: only a wrapper class may be
    // picked by it, never another class of the host.
    TclClass* base = TclORB_Object::tclClass();
    TclClass* cls = TclClass::find(reference.proxy()->obid().className.chars(), false);
    if (cls == nullptr || base == nullptr || !cls->isA(base)) {
        cls = defaultClass;
    }
    if (cls == nullptr || cls->constructor() == nullptr) {
        return nilWrapperName();
    }
    TclWords words(3);
    words.add(cls->name()).add("new").add(newTclString(text));
    TclObject* made = cls->constructor()->create(cls, words.count(), words.words());
    return made != nullptr ? String(made->name()) : nilWrapperName();
}

namespace {

// obj identity: the identifier text.
int orbIdentity(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ORB_object reference;
    if (TclORB_Object::referenceOf(object, reference) != 0) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongArgsError(classNameOf(object), Tcl_GetString(objv[1]));
    }
    setTclResult(reference.text());
    return commandHasErrors();
}

// obj isNil: 1 for the nil reference.
int orbIsNil(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ORB_object reference;
    if (TclORB_Object::referenceOf(object, reference) != 0) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongArgsError(classNameOf(object), Tcl_GetString(objv[1]));
    }
    setTclResult(reference.isNil() ? "1" : "0");
    return commandHasErrors();
}

// obj isSame other: 1 when both name one remote object (there is one proxy
// per identifier).
int orbIsSame(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ORB_object reference;
    if (TclORB_Object::referenceOf(object, reference) != 0) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        return wrongArgsError(classNameOf(object), Tcl_GetString(objv[1]));
    }
    ORB_object other;
    if (TclORB_Object::referenceOfNamed(Tcl_GetString(objv[2]), other) != 0) {
        return TCL_ERROR;
    }
    setTclResult(reference.refersTo(other.proxy()) ? "1" : "0");
    return commandHasErrors();
}

// obj ORB_class: the class name of the identifier, empty for nil.
int orbClass(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ORB_object reference;
    if (TclORB_Object::referenceOf(object, reference) != 0) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongArgsError(classNameOf(object), Tcl_GetString(objv[1]));
    }
    setTclResult(reference.isNil() ? String() : reference.proxy()->obid().className);
    return commandHasErrors();
}

} // namespace

void registerTclORB_ObjectClass() {
    static const char* const supers[] = {"GCObject", nullptr};
    static const TclMethodEntry methods[] = {{"identity", orbIdentity},
                                             {"isNil", orbIsNil},
                                             {"isSame", orbIsSame},
                                             {"ORB_class", orbClass},
                                             {nullptr, nullptr}};
    TclORB_Object::class_ = new TclClass("TclORB_Object", TclORB_Object::factory, supers, methods);
}
