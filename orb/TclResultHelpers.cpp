// Result setting of generated Tcl methods.
#include "orb/TclResultHelpers.h"

#include "foundation/ExceptionHandler.h"
#include "orb/TclORB_Object.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

namespace {

// Callers test for pending messages before they make the value.
int setResult(Tcl_Obj* value) {
    // The interpreter takes its own reference, so a freshly made value needs no release here.
    Tcl_SetObjResult(TgTclGlobs::interp, value);
    return 0;
}

void appendElement(Tcl_Obj* value) {
    Tcl_Interp* interp = TgTclGlobs::interp;
    Tcl_Obj* result = Tcl_GetObjResult(interp);
    // Tcl allows no change to a shared object, so a shared result is copied and the copy installed
    // before it grows.
    if (Tcl_IsShared(result)) {
        result = Tcl_DuplicateObj(result);
        Tcl_SetObjResult(interp, result);
    }
    // On failure the value has gained no reference and Tcl has left its error text as the result;
    // the new list takes the value and replaces that text.
    if (Tcl_ListObjAppendElement(interp, result, value) != TCL_OK) {
        // A result that is no list cannot take elements: start a list anew.
        Tcl_Obj* list = Tcl_NewListObj(1, &value);
        Tcl_SetObjResult(interp, list);
    }
}

} // namespace

int hasPendingMessages() {
    return currentExceptionHandler().count() > 0 ? 1 : 0;
}

int returnString(const String& text) {
    if (hasPendingMessages()) {
        return 1;
    }
    setTclResult(text);
    return 0;
}

int returnText(const char* text, bool firstCharacter) {
    if (hasPendingMessages()) {
        return 1;
    }
    // With firstCharacter set, "abc" gives "a"; an empty text gives length 0, so its terminator
    // never becomes part of the result.
    setTclResult(firstCharacter ? String(text, text[0] != '\0' ? 1 : 0) : String(text));
    return 0;
}

int returnLong(long value) {
    // The Tcl object is made only on the branch that hands it over, so none is left without an
    // owner when messages are pending.
    return hasPendingMessages() ? 1 : setResult(Tcl_ObjPrintf("%ld", value));
}

int returnUnsignedLong(unsigned long value) {
    // Formatted as unsigned, since a signed conversion would show values above LONG_MAX as
    // negative.
    return hasPendingMessages() ? 1 : setResult(Tcl_ObjPrintf("%lu", value));
}

int returnDouble(double value) {
    return hasPendingMessages() ? 1 : setResult(Tcl_NewDoubleObj(value));
}

int returnObject(const ORB_object& reference, TclClass* defaultClass) {
    if (hasPendingMessages()) {
        return 1;
    }
    setTclResult(getObjectWrapperName(reference, defaultClass));
    return 0;
}

void appendObjectElement(const ORB_object& reference, TclClass* defaultClass) {
    // Unlike the return helpers, the append helpers make no test for pending messages; a handler
    // that cares calls hasPendingMessages itself.
    appendElement(newTclString(getObjectWrapperName(reference, defaultClass)));
}

void appendTextElement(const char* text) {
    appendElement(newTclString(text));
}

void appendLongElement(long value) {
    appendElement(Tcl_ObjPrintf("%ld", value));
}

void appendUnsignedLongElement(unsigned long value) {
    appendElement(Tcl_ObjPrintf("%lu", value));
}

void appendDoubleElement(double value) {
    appendElement(Tcl_NewDoubleObj(value));
}
