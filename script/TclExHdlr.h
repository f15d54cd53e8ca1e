// `TclExHdlr`: the process-wide exception handler while the interpreter
// wrapper lives. A request to print the collected messages writes them into
// the Tcl result and error code while an interpreter exists, and prints them
// on the console as any handler does once it is gone.
#pragma once

#include "foundation/ExceptionHandler.h"
#include "script/TgTclGlobs.h"

class TclExHdlr : public ExceptionHandler, public TgTclGlobs {
public:
    void printMessages() override;
};
