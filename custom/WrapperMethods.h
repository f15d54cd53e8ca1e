// What the method handlers of the customization classes share: the check of
// the exact word count, list results of object names and texts, and the
// split of a file name into base name and extension.
#pragma once

#include "foundation/CVList.h"
#include "foundation/String.h"
#include "script/TclHandlerSupport.h"
#include "script/TclObject.h"

#include <vector>

// The object as a T when the call has exactly `arguments` words after the
// method word; null after 210023 (object name, method name) otherwise.
template <class T>
T* calledWith(TclObject* object, int objc, Tcl_Obj* const objv[], int arguments) {
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr || objc - 2 != arguments) {
        wrongArgsError(object->name(), Tcl_GetString(objv[1]));
        return nullptr;
    }
    return typed;
}

// The result: the names of the objects, in order.
int returnObjectNames(const CVList<TclObject>& objects);
// The result: the texts, in order.
int returnTextList(const std::vector<String>& texts);
// The result: the object's name, or empty for null.
int returnObjectName(const TclObject* object);

// A file name split at its last "." (none: the whole name and an empty
// extension).
void splitFileName(const String& fileName, String& base, String& ext);
