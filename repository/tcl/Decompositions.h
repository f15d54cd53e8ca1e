// The two getDecompositions methods, of Item and of ItemFinder, in one
// template: they differ only in their receiver and their first two words.
//
//     $x getDecompositions first second flags fileTypes systemsVar filesVar
#pragma once

#include <tcl.h>

#include "foundation/String.h"
#include "orb/ORB_Sequence.h"
#include "orb/tcl/TclMethodArgs.h"
#include "orb/tcl/TclORB_Wrapper.h"
#include "repository/FileVersion.h"
#include "repository/Item.h"
#include "repository/SystemVersion.h"

// The third word as Item::DecompositionFlags names and the fourth as a list of
// file types: 0, or 1 after the message.
int decompositionArguments(Tcl_Obj* const* words, int& flags, ORB_Sequence<String>& fileTypes);

// TCL_ERROR, both variables untouched, while messages are pending after the
// call; else each variable is set to "" and given one wrapper name per
// object, in order. A variable that cannot be set (an array, say) fails with
// Tcl's text as 210048, the first one possibly filled already. The result
// stays the int.
int returnDecompositions(int result, const ORB_Sequence<SystemVersion>& systems,
                         const ORB_Sequence<FileVersion>& files, Tcl_Obj* systemsVariable,
                         Tcl_Obj* filesVariable);

// The method on a Self receiver; the first two words are converted by the
// two handleFromName functions, an empty second one giving the nil handle
// when secondMayBeNil.
template <class Self, class First, class Second>
int getDecompositionsMethod(TclObject* object, int objc, Tcl_Obj* const objv[],
                            const char* interfaceName, const InterfaceDescriptor* descriptor,
                            int (*firstFromName)(const char*, First&),
                            int (*secondFromName)(const char*, Second&), bool secondMayBeNil) {
    Self self;
    if (selfHandle(object, self, interfaceName) != 0)
        return TCL_ERROR;
    Tcl_Obj* const* words = objv;
    if (checkMethodArgCount(object, objc, words, 6, 6, descriptor) != 0)
        return TCL_ERROR;
    First first;
    if (firstFromName(Tcl_GetString(words[0]), first) != 0)
        return TCL_ERROR;
    Second second;
    if ((!secondMayBeNil || *Tcl_GetString(words[1]) != '\0') &&
        secondFromName(Tcl_GetString(words[1]), second) != 0)
        return TCL_ERROR;
    int flags = 0;
    ORB_Sequence<String> fileTypes;
    if (decompositionArguments(words, flags, fileTypes) != 0)
        return TCL_ERROR;
    ORB_Sequence<SystemVersion> systems;
    ORB_Sequence<FileVersion> files;
    const int result = self->getDecompositions(
        first, second, static_cast<Item::DecompositionFlags>(flags), fileTypes, systems, files);
    return returnDecompositions(result, systems, files, words[4], words[5]);
}
