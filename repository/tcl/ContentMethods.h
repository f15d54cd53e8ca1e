// The Tcl methods of repository classes whose work needs the records that
// only the content layer defines: "propertyDiffs" of PropertyObject,
// "itemPropertyDiffs" of ItemKeeper, "loadRowData" of Matrix and
// "renameRefs" of ItemFinder (its client half lives beside the records).
// repository/tcl links nothing above it, so their handlers here run the
// bodies content installs in this table (installContentMethods, called by
// the program's start-up); without them such a method fails with 210212 and
// sends nothing.
#pragma once

#include "script/TclClassCB.h"

struct ContentMethods {
    TclMethodHandler propertyDiffs = nullptr;
    TclMethodHandler itemPropertyDiffs = nullptr;
    TclMethodHandler loadRowData = nullptr;
    TclMethodHandler renameRefs = nullptr;
};

// The installed bodies (none at start).
extern ContentMethods contentMethods;

// The method's answer through its installed body, or TCL_ERROR after 210212
// (method, class) when there is none.
int runContentMethod(TclMethodHandler body, const char* method, const char* className,
                     TclObject* object, int objc, Tcl_Obj* const objv[]);
