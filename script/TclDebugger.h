// The "debug" command of the Tcl debugger published with Expect: it starts
// and stops the debugger, which then steps through the script's commands.
#pragma once

#include <tcl.h>

// Creates the command "debug" in the interpreter.
void registerDebugCommand(Tcl_Interp* interp);
