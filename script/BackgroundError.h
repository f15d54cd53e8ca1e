// Errors that no caller can hand back to a script (from destructors,
// collection scripts, printing callbacks) go to the scripts' own command
// "tgtkerror", given the error message; without one, or when it fails, they
// are shown in an error box.
#pragma once

#include <tcl.h>

// Reports the interpreter's current error and resets its result.
void handleBackgroundError(Tcl_Interp* interp);

// The same for the program's interpreter; nothing when there is none.
void reportBackgroundError();
