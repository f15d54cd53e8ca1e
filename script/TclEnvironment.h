// The Tcl array `env` of the program's interpreters mirrors the program's own
// copy of the process environment, in both directions: a script that sets or
// unsets an element changes the environment (and with it what child processes
// get), and a change made natively shows at once in `env` of every bound
// interpreter. Slave interpreters that scripts make with "interp create" are
// bound too; safe ones are not, since Tcl gives a safe interpreter no `env`.
#pragma once

#include <tcl.h>

// Binds `env` of the interpreter: the array is filled from the environment
// copy and traced from then on; "interp create" in it binds the slaves it
// makes. The binding ends when the array is unset as a whole (as when the
// interpreter is deleted): `env` is then an ordinary variable.
void bindTclEnvironment(Tcl_Interp* interp);
