// The host's file commands in the Tcl extension tradition: "unlink" removes
// files, "mkdir" makes directories (with "-path" every missing parent too),
// "rmdir" removes empty directories. Each takes a Tcl list of names, works
// through it in order, stops at the first failure (unless told not to
// complain) and reports in the Tcl style: the name, ": " and the system's
// text, with the Tcl error code of the system error.
#pragma once

#include <tcl.h>

void registerMkdirCommand(Tcl_Interp* interp);
void registerRmdirCommand(Tcl_Interp* interp);
void registerUnlinkCommand(Tcl_Interp* interp);
