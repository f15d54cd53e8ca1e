// The host's list commands in the Tcl extension tradition: "lempty" tells
// whether a text is empty or white space, "lvarpop" takes an element out of
// (or replaces one in) the list held by a variable. Errors are plain Tcl
// errors.
#pragma once

#include <tcl.h>

void registerLemptyCommand(Tcl_Interp* interp);
void registerLvarpopCommand(Tcl_Interp* interp);
