// The interactive command loop: without a script the program reads Tcl
// commands from standard input, one complete command at a time, until the
// input ends, and then ends the process through Tcl's "exit 0".
#pragma once

#include <tcl.h>

// Runs the loop on the interpreter's standard channels. Prompts are written
// and non-empty results echoed only when standard input is a terminal.
// Answers 1, and only when the final "exit" returned (a script redefined it).
int interactiveLoop(Tcl_Interp* interp);

// The same loop with the choice made by the caller: with interactive set,
// prompts from "tcl_prompt1" / "tcl_prompt2" (else "% " and "> ") are written
// before each line and non-empty results are echoed; errors are written
// either way.
int interactiveLoop(Tcl_Interp* interp, bool interactive);
