/*
 * Turns a sequence of property differences into a Tcl list in one pass, naming both values through
 * the same wrapper class; an empty sequence gives an empty list, not null.
 */
#include "content/PropertyDiffList.h"

#include "orb/tcl/TclListResults.h"
#include "orb/tcl/TclORB_Object.h"
#include "repository/tcl/PropertyValue_tcl.h"
#include "script/TclText.h"

Tcl_Obj* propertyDiffList(const ORB_Sequence<PropertyDiff>& differences) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (int i = 0; i < differences.count; ++i) {
        const PropertyDiff& d = differences.at(i);
        TclClass* cls = PropertyValue_tcl::tclClass();
        Tcl_Obj* triple[] = {newTclString(getObjectWrapperName(objectReference(d.first), cls)),
                             newTclString(getObjectWrapperName(objectReference(d.second), cls)),
                             newTclString(d.text)};
        // Tcl appends only to an unshared list, which this new one still is.
        Tcl_ListObjAppendElement(nullptr, list, Tcl_NewListObj(3, triple));
    }
    return list;
}
