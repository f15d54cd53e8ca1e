// The process-wide slot of the program's one Tcl interpreter. Native command
// handlers and helpers that are not handed an interpreter take it from here;
// the classes that work with the interpreter derive from TgTclGlobs so that
// the slot reads as their own.
#pragma once

#include <tcl.h>

class TgTclGlobs {
public:
    virtual ~TgTclGlobs();

    // The interpreter; null before the interpreter wrapper is made and after
    // it is destroyed.
    static Tcl_Interp* interp;
};
