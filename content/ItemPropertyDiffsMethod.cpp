// The body of the method "itemPropertyDiffs" of the Tcl class "ItemKeeper":
//
//     $keeper itemPropertyDiffs other base     (base: a keeper, or "" for none)
//
// gives {workItem {pv1 pv2 name} ...} per declaration that differs. It reads
// ItemPropertyDiff records, so it is compiled here, beside them.
#include "content/RecordMethods.h"

#include "content/ItemPropertyDiff.h"
#include "content/PropertyDiffList.h"
#include "orb/tcl/TclListResults.h"
#include "orb/tcl/TclORB_Object.h"
#include "orb/tcl/TclORB_Wrapper.h"
#include "repository/tcl/ItemKeeper_tcl.h"
#include "repository/tcl/WorkItem_tcl.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

int itemPropertyDiffsMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    ItemKeeper self;
    if (selfHandle(object, self, "ItemKeeper") != 0)
        return TCL_ERROR;
    Tcl_Obj* const* words = objv;
    if (checkMethodArgCount(object, objc, words, 2, 2, &ItemKeeper_proxy::descriptor) != 0)
        return TCL_ERROR;
    ItemKeeper other;
    if (ItemKeeper_tcl::handleFromName(Tcl_GetString(words[0]), other) != 0)
        return TCL_ERROR;
    ItemKeeper base;
    if (*Tcl_GetString(words[1]) != '\0' &&
        ItemKeeper_tcl::handleFromName(Tcl_GetString(words[1]), base) != 0)
        return TCL_ERROR;
    const ORB_Sequence<ItemPropertyDiff> diffs = self->itemPropertyDiffs(other, base);
    // The wrappers made here are named by nothing until the list is the result.
    beginListResult();
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (int i = 0; i < diffs.count; ++i) {
        const ItemPropertyDiff& diff = diffs.at(i);
        Tcl_Obj* element = Tcl_NewListObj(0, nullptr);
        Tcl_ListObjAppendElement(nullptr, element,
                                 newTclString(getObjectWrapperName(objectReference(diff.workItem),
                                                                   WorkItem_tcl::tclClass())));
        Tcl_ListObjAppendList(nullptr, element, propertyDiffList(diff.differences));
        Tcl_ListObjAppendElement(nullptr, list, element);
    }
    Tcl_SetObjResult(TgTclGlobs::interp, list);
    return endListResult() == 0 ? TCL_OK : TCL_ERROR;
}
