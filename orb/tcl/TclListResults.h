// List results of the generated Tcl methods: the result is reset, each
// element of the result sequence is appended in order, and the method then
// fails when any message is pending. The collector is held while the list
// grows: a collection in the middle would scan the growing result again for
// every element made, and holding it changes nothing a script sees.
#pragma once

#include "foundation/String.h"
#include "orb/OBID.h"
#include "orb/ORB_Sequence.h"
#include "orb/ORB_object.h"
#include "orb/tcl/TclResultHelpers.h"

class TclClass;

// The reference an object result names: a handle's proxy, or the object of
// an identifier.
template <class H> ORB_object objectReference(const H& handle) {
    return ORB_object(handle.proxy());
}
inline ORB_object objectReference(const OBID& id) {
    return ORB_object(id);
}

// The empty result, the collector held.
void beginListResult();
// The collector released: 1 when messages are pending, else 0.
int endListResult();

// The wrapper names of the objects (appendObjectElement).
template <class T> int returnObjectList(const ORB_Sequence<T>& sequence, TclClass* defaultClass) {
    beginListResult();
    for (int i = 0; i < sequence.count; ++i)
        appendObjectElement(objectReference(sequence.at(i)), defaultClass);
    return endListResult();
}

// One element per string.
int returnStringList(const ORB_Sequence<String>& strings);
// The text of every identifier.
int returnIdentifierList(const ORB_Sequence<OBID>& ids);
