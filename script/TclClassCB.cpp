// Native handlers and attribute accessors of the Tcl classes.
#include "script/TclClassCB.h"

#include "script/TclError.h"
#include "script/TclObject.h"
#include "script/TclText.h"

#include <cstring>

int FuncCommand::invoke(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return handler_(object, objc, objv);
}

// Two words, object and attribute, read the value; three write it; another count fails with
// 210001. An attribute that was never set reads as an empty result, not as an error.
int AttribAccesser::invoke(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    if (objc == 2) {
        const String* value = object->attribute(key());
        if (value != nullptr) {
            Tcl_SetObjResult(interp, newTclString(*value));
        } else {
            Tcl_ResetResult(interp);
        }
        return TCL_OK;
    }
    if (objc == 3) {
        String value;
        // The text is converted before anything is stored, so a failure leaves the old value in
        // place.
        if (!windowsText(objv[2], value)) {
            return TCL_ERROR;
        }
        return store(object, value);
    }
    return TclError(210001).report();
}

int AttribAccesser::store(TclObject* object, const String& value) {
    object->setAttribute(key(), value);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// Only writing differs from a plain attribute. The name is put in when the script is stored, so a
// read returns the expanded text.
int TclCodeAttrib::invoke(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) {
        return AttribAccesser::invoke(object, objc, objv);
    }
    // The object's name goes into the script as the system's text too.
    String script;
    String name;
    if (!windowsText(objv[2], script) || !windowsText(object->name(), name)) {
        return TCL_ERROR;
    }
    return store(object, expandThis(script, name));
}

// With the name "a", "%this go; %thisx" becomes "a go; ax": the marker needs no word end after it.
String TclCodeAttrib::expandThis(const String& text, const String& name) {
    static const char marker[] = "%this";
    const unsigned markerLength = sizeof marker - 1;
    String expanded;
    const char* rest = text.chars();
    while (const char* found = std::strstr(rest, marker)) {
        expanded += String(rest, static_cast<int>(found - rest));
        expanded += name;
        // The search goes on in the source text behind the marker, so a "%this" within the
        // inserted name is not expanded again.
        rest = found + markerLength;
    }
    expanded += rest;
    return expanded;
}
