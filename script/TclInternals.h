// The few places where the object model reads the interpreter's own records
// (Tcl's private headers, installed with the library): the walk over the
// command table, and whether an error is in progress. Included only by
// source files, never by headers.
#pragma once

#include <tclInt.h>

// True while an error is being unwound: Tcl has started the error's
// information (errorInfo) and no reset has happened since.
inline bool tclErrorInProgress(Tcl_Interp* interp) {
    return reinterpret_cast<Interp*>(interp)->errorInfo != nullptr;
}
