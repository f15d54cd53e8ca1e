// The "BasicFS::" commands: thin script front ends of the foundation's
// whole-file helpers (existence, directories, permissions, copies, renames,
// removals, whole-file text). Each answers the helper's result and fails
// with the helper's numbered messages when it posted any.
#pragma once

#include <tcl.h>

// Registers the twenty commands.
void registerBasicFSCommands(Tcl_Interp* interp);
