// The Tcl form of property differences: one three-element list {first
// value's object name, second value's object name, property name} per
// record, in sequence order. The caller holds the garbage collector until
// the list is named by the result, since the wrappers it names are new.
#pragma once

#include "content/PropertyDiff.h"
#include "orb/ORB_Sequence.h"
#include "orb/tcl/TclORB_Wrapper.h"

#include <tcl.h>
#include <type_traits>

Tcl_Obj* propertyDiffList(const ORB_Sequence<PropertyDiff>& differences);

// The words of a comparison method, {other base}, of the wrapper class W over
// the handle X: self, the count, the other object (required) and the base
// (an empty word is nil). 0, or 1 after the messages.
template <class W, class X>
int comparisonWords(TclObject* object, int objc, Tcl_Obj* const objv[], const char* interfaceName,
                    X& self, X& other, X& base) {
    using Proxy = std::remove_pointer_t<decltype(self.proxy())>;
    Tcl_Obj* const* words = objv;
    if (selfHandle(object, self, interfaceName) != 0 ||
        checkMethodArgCount(object, objc, words, 2, 2, &Proxy::descriptor) != 0 ||
        W::handleFromName(Tcl_GetString(words[0]), other) != 0)
        return 1;
    if (*Tcl_GetString(words[1]) != '\0' && W::handleFromName(Tcl_GetString(words[1]), base) != 0)
        return 1;
    return 0;
}
