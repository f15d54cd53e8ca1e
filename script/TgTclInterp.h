// The interpreter wrapper: creates the program's one Tcl interpreter, fills
// the slot TgTclGlobs::interp, equips the interpreter with the host's
// commands and its binding and utility classes, installs the exception
// handler that turns collected messages into Tcl results, and deletes the
// interpreter again at the end of a run. The program entry owns the one
// instance.
#pragma once

#include "script/TgTclGlobs.h"

// The program's name as it was started (argv[0]), read against the current
// directory and PATH as they are now: the path Tcl is given for the
// program's own when /proc cannot tell it. Before the first interpreter.
void noteProgramStarted(const char* argument0);

class TgTclInterp : public TgTclGlobs {
public:
    // Cannot fail as a whole: a registration that meets a problem posts its
    // messages to the exception handler and construction goes on.
    TgTclInterp();

    // Deletes the interpreter and empties the slot. The exception handler
    // installed by the constructor stays; it prints to the console from then
    // on.
    ~TgTclInterp() override;

    TgTclInterp(const TgTclInterp&) = delete;
    TgTclInterp& operator=(const TgTclInterp&) = delete;
};
