// The interpreter kept for the whole test process, in which the process's
// language type table was made.
#pragma once

#include <tcl.h>

Tcl_Interp* keptInterpreter();
