// The one rule of every command the program gives scripts (the methods of
// its classes, the classes' "new", the host's own commands): its answer is
// the truth about its own work.
//
// While a command runs, the messages that were pending before it are set
// aside (handed over whole, so a command costs the same however many are
// pending), so that whatever counts the handler's messages counts only the
// command's own. When it ends: a failure answers the messages it posted,
// newest first, as its error, together with those of a failed command it
// ran (an error already in the interpreter); a failure that posted none
// answers a message that names the command, or, with Tcl's own error text,
// that text (a method as message 210048, a host command as it is, as Tcl's
// own commands do). A success prints what it posted on the console and
// drops it, so that it fails no later command. The messages set aside are
// put back in front of whatever stays.
#pragma once

#include "foundation/ExceptionHandler.h"

#include <tcl.h>

class TclClass;

class CommandScope {
public:
    CommandScope();
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

    // The completion of a method call of an object of the class (null when
    // it has none) with the words {object, method, ...}.
    int finishMethod(int code, TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // The completion of a command with the words {command, ...}.
    int finishCommand(int code, int objc, Tcl_Obj* const objv[]);

private:
    // A failure that posted nothing and left no text gets the message that
    // describe posts.
    template <class Describe> int finish(int code, bool keepTclText, Describe describe);

    ExceptionHandler& handler_;
    ExceptionHandler earlier_;
};

// Tcl_CreateObjCommand for a command of the program: the procedure runs in
// a CommandScope. The client data and the delete procedure are the
// procedure's, as they would be without it.
Tcl_Command createProgramCommand(Tcl_Interp* interp, const char* name, Tcl_ObjCmdProc* procedure,
                                 ClientData clientData = nullptr,
                                 Tcl_CmdDeleteProc* deleteProcedure = nullptr);
// Whether the interpreter's command of that name is one that
// createProgramCommand made.
bool isProgramCommand(Tcl_Interp* interp, const char* name);
