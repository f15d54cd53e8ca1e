// The host's process commands: "system" starts a program, "logdrives" lists
// the roots of the file system, "eval_encrypted" runs a script kept in the
// scrambled text form. "system" and "logdrives" report in the Tcl style (a
// plain error text); "eval_encrypted" raises numbered messages.
#pragma once

#include <tcl.h>

void registerLogdrivesCommand(Tcl_Interp* interp);
void registerSystemCommand(Tcl_Interp* interp);
void registerEvalEncryptedCommand(Tcl_Interp* interp);
