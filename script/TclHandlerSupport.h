// What every method handler of a wrapper class uses: the common failures
// (each posts its message and answers the Tcl code 1), the result setter,
// and the lookup of an argument object of an expected class.
#pragma once

#include "foundation/String.h"
#include "script/TclObject.h"

// Message 210023: the wrong number of words for objectOrClassName's method.
int wrongArgsError(const char* objectOrClassName, const char* methodName);
// Message 210037: the object is not of the expected class.
int notOfClassError(const char* objectName, const char* expectedClassName);
// Message 210038: an argument that must be exactly one character.
int notOneCharError(const char* text);
// Sets the interpreter result to the text.
void setTclResult(const String& text);
// Sets a variable of the caller's frame; a failure becomes the method's
// error (code 1).
int setCallerVariable(Tcl_Obj* variable, Tcl_Obj* value);
// Runs a loop body of a method such as foreach once: TCL_OK to go on (after
// ok or continue), TCL_BREAK to stop, any other code to return at once (an
// error already turned into the method's error).
int runLoopBody(Tcl_Obj* body);

// The object named name as a T: null after posting 210036 when there is no
// object of that name, or 210037 (name, className) when it is not a T.
template <class T> T* findTclObjectOf(const char* name, const char* className) {
    TclObject* object = TclObject::find(name, true);
    if (object == nullptr) {
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) {
        notOfClassError(name, className);
    }
    return typed;
}
