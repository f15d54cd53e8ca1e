// `GCRootScanner`: the roots of a collection that only the interpreter's own
// records can give. The collector asks it, in this order, for
//  - the variables of every active call frame, innermost first: those of the
//    current evaluation, those of the callers of a running coroutine, and
//    those of every suspended coroutine;
//  - the variables of every namespace, the global one first (namespace
//    variables, made with "variable" or a qualified name, stay alive with
//    their namespace, so a script expects what they name to stay too);
//  - the words of every command in progress at every level: the words a
//    procedure was called with, the operands that compiled code has pushed
//    for the commands it is building (so the result of the first bracketed
//    command of a line is still named while a later one runs), and the text
//    of a command that an uncompiled evaluation is running.
// Each is read as text and searched for object names.
//
// Only this file reads the private records of the Tcl library (call frames,
// variable tables, command frames, the bytecode engine's stacks,
// coroutines); the layouts it assumes are checked as it reads, and a record
// that does not match is passed over rather than misread.
#pragma once

#include "foundation/CompactList.h"

#include <tcl.h>

#include <functional>

class GCMarks;
class TclObject;

class GCRootScanner {
public:
    // Hands every object to objectFound, in command-table order (see
    // TclObject::visitCommands), and finds the suspended coroutines, for the
    // walks that follow, in the same walk.
    GCRootScanner(Tcl_Interp* interp, GCMarks& marked,
                  const std::function<void(TclObject*)>& objectFound);
    GCRootScanner(const GCRootScanner&) = delete;
    GCRootScanner& operator=(const GCRootScanner&) = delete;

    // Values of the local variables of every active call frame (array
    // element names included; links made by "upvar" and "global" are passed
    // over, since what they link to is scanned where it lives).
    void markFrameVariables();
    // Values and array element names of the variables of every namespace.
    void markNamespaceVariables();
    // The words of every command in progress.
    void markWordsInProgress();
    // The text of one Tcl value (the elements of a list or dictionary that
    // has no text yet are read one by one instead).
    void markValue(Tcl_Obj* value);
    // Tcl text (UTF-8) of the given length.
    void markText(const char* text, int length);

    // Learns, once per process and before any script runs, how the library
    // tells a coroutine's command from others, so that suspended coroutines
    // are found later.
    static void learnInterpreter(Tcl_Interp* interp);

private:
    Tcl_Interp* interp_;
    GCMarks& marked_;
    // The records of the suspended coroutines.
    CompactList suspendedCoroutines_;
};
