// What the method handlers of the reverse-engineering script classes share:
// the object as its native class, word counts, the argument kinds (object,
// object-or-empty, integer, real, text), the result kinds (name, list,
// integer, text) and the failure on messages held after the native call.
// Each failing helper has posted its message; the handler answers 1.
#pragma once

#include "foundation/CVList.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "foundation/String.h"
#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

#include <tcl.h>

#include <tuple>

namespace rescript {

inline Tcl_Interp* interp() {
    return TgTclGlobs::interp;
}

// The object as a T, or null after 210037.
template <class T> T* self(TclObject* object, const char* className) {
    T* native = dynamic_cast<T*>(object);
    if (native == nullptr)
        notOfClassError(object->name(), className);
    return native;
}

// Whether objc lies in [least, most]; else 210023 (object, method).
inline bool wordCountWithin(TclObject* object, int objc, Tcl_Obj* const objv[], int least,
                            int most) {
    if (objc >= least && objc <= most)
        return true;
    wrongArgsError(object->name(), Tcl_GetString(objv[1]));
    return false;
}

// An object argument of class T (named className), 210036 or 210037 when it
// is none; with orEmpty an empty word is no object.
template <class T> bool object(Tcl_Obj* word, const char* className, T*& out, bool orEmpty) {
    const char* name = Tcl_GetString(word);
    out = nullptr;
    if (orEmpty && name[0] == '\0')
        return true;
    out = findTclObjectOf<T>(name, className);
    return out != nullptr;
}

// Tcl's own conversions; a word that does not convert gives 210048 with
// Tcl's message.
inline bool integer(Tcl_Obj* word, int& out) {
    if (Tcl_GetIntFromObj(interp(), word, &out) == TCL_OK)
        return true;
    TclError().report();
    return false;
}
inline bool real(Tcl_Obj* word, double& out) {
    if (Tcl_GetDoubleFromObj(interp(), word, &out) == TCL_OK)
        return true;
    TclError().report();
    return false;
}

// After a native call: TCL_ERROR once the command has posted an error.
inline int done() {
    return commandHasErrors() ? TCL_ERROR : TCL_OK;
}

// After a native call that made a model object: as done(), and when it
// fails the object goes again, so that the model is as it was before and a
// retry makes one object, not two.
template <class T> int doneMaking(T* made) {
    if (done() == TCL_OK)
        return TCL_OK;
    if (auto* object = dynamic_cast<TclObject*>(made))
        TclObject::destroy(object);
    else
        delete made;
    Tcl_ResetResult(interp());
    return TCL_ERROR;
}

// The name of a model object, or the empty result.
template <class T> void setName(T* native) {
    auto* named = dynamic_cast<TclObject*>(native);
    if (named != nullptr)
        Tcl_SetObjResult(interp(), named->nameObj());
    else
        Tcl_ResetResult(interp());
}
template <class T> void setList(const CVList<T>& list) {
    Tcl_Obj* result = Tcl_NewListObj(0, nullptr);
    for (int i = 0; i < list.count(); ++i)
        if (auto* named = dynamic_cast<TclObject*>(list[i]))
            Tcl_ListObjAppendElement(nullptr, result, named->nameObj());
    Tcl_SetObjResult(interp(), result);
}
inline void setText(const String& text) {
    Tcl_SetObjResult(interp(), newTclString(text));
}
inline void setInteger(int value) {
    Tcl_SetObjResult(interp(), Tcl_NewIntObj(value));
}

// The script name of each native class, for 210037.
template <class T> struct ClassName;
#define RESCRIPT_CLASS_NAME(T)                                                                     \
    template <> struct ClassName<T> { static constexpr const char* name = #T; }

// An object argument of a factory; after a failed one no further word is
// looked up.
template <class T> T* factoryObject(Tcl_Obj* const objv[], int& at, bool& ok) {
    T* found = nullptr;
    if (ok)
        ok = object(objv[at], ClassName<T>::name, found, false);
    ++at;
    return found;
}

// The factory of a class whose constructor takes the objects A..., in the
// order of the words: {class, "new", objects...}.
template <class W, class... A>
TclObject* objectFactory(TclClass* cls, int objc, [[maybe_unused]] Tcl_Obj* const objv[]) {
    if (objc != static_cast<int>(sizeof...(A)) + 2) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    // Read only when the class takes objects.
    [[maybe_unused]] int at = 2;
    bool ok = true;
    std::tuple<A*...> args{factoryObject<A>(objv, at, ok)...};
    if (!ok)
        return nullptr;
    return std::apply([cls](A*... a) { return W::make(cls, a...); }, args);
}

// A list of the object: {object, method}.
template <class N, auto list> int listMethod(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    N* native = self<N>(o, ClassName<N>::name);
    if (!native || !wordCountWithin(o, objc, objv, 2, 2))
        return TCL_ERROR;
    setList(native->*list);
    return done();
}

// A link operation with one object: {object, method, other}.
template <class N, class A, auto op> int linkMethod(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    N* native = self<N>(o, ClassName<N>::name);
    A* other = nullptr;
    if (!native || !wordCountWithin(o, objc, objv, 3, 3) ||
        !object(objv[2], ClassName<A>::name, other, false))
        return TCL_ERROR;
    (native->*op)(other);
    Tcl_ResetResult(interp());
    return done();
}

// A reference read, or set through its setter: {object, method ?other?}.
template <class N, class A, auto field, auto setter>
int referenceMethod(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    N* native = self<N>(o, ClassName<N>::name);
    if (!native || !wordCountWithin(o, objc, objv, 2, 3))
        return TCL_ERROR;
    if (objc == 2) {
        setName(native->*field);
        return done();
    }
    A* other = nullptr;
    if (!object(objv[2], ClassName<A>::name, other, true))
        return TCL_ERROR;
    (native->*setter)(other);
    Tcl_ResetResult(interp());
    return done();
}

// A plain text value, read only: {object, method}; never fails after that.
template <class N, auto field> int readText(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    N* native = self<N>(o, ClassName<N>::name);
    if (!native || !wordCountWithin(o, objc, objv, 2, 2))
        return TCL_ERROR;
    setText(native->*field);
    return TCL_OK;
}

// A plain text value read or set: {object, method ?text?}.
template <class N, auto field> int textValue(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    N* native = self<N>(o, ClassName<N>::name);
    if (!native || !wordCountWithin(o, objc, objv, 2, 3))
        return TCL_ERROR;
    if (objc == 3) {
        String value;
        if (!windowsText(objv[2], value))
            return TCL_ERROR;
        native->*field = value;
        Tcl_ResetResult(interp());
    } else {
        setText(native->*field);
    }
    return TCL_OK;
}

// Builds the class with one superclass and no delete function, and keeps it
// in the wrapper's slot.
template <class W>
void registerClass(const char* name, const char* super, TclFactory factory,
                   const TclMethodEntry* methods) {
    const char* const supers[] = {super, nullptr};
    W::tclClass = new TclClass(name, factory, supers, methods);
}

} // namespace rescript
