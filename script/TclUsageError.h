// The usage error of the host's commands in the Tcl extension tradition
// ("system", "logdrives", "unlink", "mkdir", "rmdir", "lempty", "lvarpop"):
// a plain Tcl error text, no numbered message.
#pragma once

#include <tcl.h>

// The one prefix of every such usage text.
inline constexpr char wrongArgsPrefix[] = "wrong # args: ";

// Sets the result to the prefix, the command word and usage (which begins
// with its own blank) and answers TCL_ERROR.
int tclUsageError(Tcl_Interp* interp, Tcl_Obj* commandWord, const char* usage);
