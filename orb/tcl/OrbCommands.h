// The "ORB::" commands: the scripts' entry points into the broker world (the
// nil object, the name server, the lock manager's server, the broker's
// administration proxy), who and where this process is, and conversions of
// implementation ids and object identifiers. They are plain Tcl commands:
// their own word and number errors are Tcl error texts; failed broker calls
// become the Tcl error of the collected messages.
//
// "ORB::cryptPassword" gives the reversible scramble of the foundation
// library (Scramble.h), kept because stored settings and the servers expect
// that form; it is no protection against anyone who has the program. Its
// input is never logged.
#pragma once

#include <tcl.h>

// Creates the twelve commands in the interpreter.
void registerOrbCommands(Tcl_Interp* interp);
