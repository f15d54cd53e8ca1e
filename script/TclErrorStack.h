// Numbered messages and Tcl errors, both ways. A Tcl command that fails after
// collecting messages makes them its error: the result lists them newest
// first, one line each ("ERROR [011006]: text"), and the error code is the
// list {ErrorStack {{severity number text} ...}} in the same order. Native
// code whose Tcl evaluation failed turns the error back into messages.
#pragma once

#include <tcl.h>

class ExceptionHandler;

// Writes the handler's messages into the interpreter's result and error
// code; nothing when there is no interpreter. The messages stay.
void stackToTclResult(ExceptionHandler& handler);

// The Tcl error of the messages of the process-wide handler, which is then
// cleared. Answers TCL_ERROR, for a command procedure to return.
int reportMessagesToTcl();

// The interpreter's current error as messages on the process-wide handler:
// an "ErrorStack" error code gives back its messages, oldest first, with
// their severities, numbers and texts (the result stays); any other error is
// ERROR 210048 with the result text, and the result is reset. An
// "ErrorStack" code that is not a list of triples adds ERROR 210090.
void takeTclError();
// The error code of the interpreter's failed evaluation itself ("NONE" when
// it set none), with a reference the caller releases.
Tcl_Obj* failedErrorCode(Tcl_Interp* interp);

// The same, under the name used outside the scripting host.
void transferTclError();
