// The body of the method "loadRowData" of the Tcl class "Matrix":
//
//     $matrix loadRowData selections varName
//
// Each selection is a list {name ?type? ?scope?}; the variable receives one
// element per row that the repository answers:
//     {row {item ...} {propertyValue ...} {{cell {item ...} {propertyValue ...}} ...}}
// It reads RowData records, so it is compiled here, beside them.
#include "content/RecordMethods.h"

#include <climits>
#include <cstdlib>

#include "content/RowData.h"
#include "content/RowItemSelection.h"
#include "orb/tcl/TclListResults.h"
#include "orb/tcl/TclORB_Wrapper.h"
#include "repository/tcl/Cell_tcl.h"
#include "repository/tcl/Item_tcl.h"
#include "repository/tcl/Matrix_tcl.h"
#include "repository/tcl/PropertyValue_tcl.h"
#include "repository/tcl/Row_tcl.h"
#include "script/GarbageCollector.h"
#include "script/TclError.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

namespace {

// The leading decimal digits of a scope word (white space and a sign before
// them allowed); 0 without digits. Beyond the range of an int it stops at
// the nearest end rather than wrapping.
int scopeOf(const char* word) {
    const long value = std::strtol(word, nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// The selections of a script's list; 1 after Tcl's list error as 210048.
int readSelections(Tcl_Obj* list, ORB_Sequence<RowItemSelection>& selections) {
    Tcl_Interp* interp = TgTclGlobs::interp;
    int n = 0;
    Tcl_Obj** elements = nullptr;
    if (Tcl_ListObjGetElements(interp, list, &n, &elements) != TCL_OK)
        return TclError().report();
    for (int i = 0; i < n; ++i) {
        int k = 0;
        Tcl_Obj** words = nullptr;
        if (Tcl_ListObjGetElements(interp, elements[i], &k, &words) != TCL_OK)
            return TclError().report();
        if (k == 0)
            continue;
        RowItemSelection& selection = selections.at(selections.count, 1);
        if (!windowsText(words[0], selection.name) || (k > 1 && !windowsText(words[1], selection.type)))
            return 1;
        selection.scope = k > 2 ? scopeOf(Tcl_GetString(words[2])) : 0;
    }
    return 0;
}

template <class T>
void appendNames(Tcl_DString* text, const ORB_Sequence<T>& objects, TclClass* defaultClass) {
    Tcl_DStringStartSublist(text);
    for (int i = 0; i < objects.count; ++i)
        Tcl_DStringAppendElement(
            text, getObjectWrapperName(objectReference(objects.at(i)), defaultClass).chars());
    Tcl_DStringEndSublist(text);
}

// The part's name, then the sublists of its items and property values.
template <class H>
void appendPart(Tcl_DString* text, const H& part, TclClass* partClass, const ORB_Sequence<Item>& items,
                const ORB_Sequence<PropertyValue>& values) {
    Tcl_DStringAppendElement(text, getObjectWrapperName(objectReference(part), partClass).chars());
    appendNames(text, items, Item_tcl::tclClass());
    appendNames(text, values, PropertyValue_tcl::tclClass());
}

// The rows as the variable holds them; makes the wrappers, so the collector
// must be held.
void appendRows(Tcl_DString* text, const ORB_Sequence<RowData>& rows) {
    for (int i = 0; i < rows.count; ++i) {
        const RowData& row = rows.at(i);
        Tcl_DStringStartSublist(text);
        appendPart(text, row.row, Row_tcl::tclClass(), row.items, row.properties);
        Tcl_DStringStartSublist(text);
        for (int j = 0; j < row.cells.count; ++j) {
            const CellData& cell = row.cells.at(j);
            Tcl_DStringStartSublist(text);
            appendPart(text, cell.cell, Cell_tcl::tclClass(), cell.items, cell.properties);
            Tcl_DStringEndSublist(text);
        }
        Tcl_DStringEndSublist(text);
        Tcl_DStringEndSublist(text);
    }
}

} // namespace

int loadRowDataMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    Matrix self;
    if (selfHandle(object, self, "Matrix") != 0)
        return TCL_ERROR;
    Tcl_Obj* const* words = objv;
    if (checkMethodArgCount(object, objc, words, 2, 2, &Matrix_proxy::descriptor) != 0)
        return TCL_ERROR;
    ORB_Sequence<RowItemSelection> selections;
    if (readSelections(words[0], selections) != 0)
        return TCL_ERROR;
    ORB_Sequence<RowData> rows;
    const int result = self->loadRowData(selections, rows);
    if (commandHasErrors())
        return TCL_ERROR;
    // The wrappers made for the rows are named by nothing until the
    // variable holds them.
    const GarbageCollector::Hold held;
    Tcl_DString text;
    Tcl_DStringInit(&text);
    appendRows(&text, rows);
    const bool stored = Tcl_SetVar(TgTclGlobs::interp, Tcl_GetString(words[1]), Tcl_DStringValue(&text),
                                   TCL_LEAVE_ERR_MSG) != nullptr;
    Tcl_DStringFree(&text);
    if (!stored) {
        TclError().report();
        return TCL_ERROR;
    }
    return returnLong(result);
}
