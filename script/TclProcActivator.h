// `TclProcActivator`, a Tcl procedure that native code calls: the body of a
// script method, constructor or selfPromoter. Its name is the one the
// script used ("Shape::draw", "Shape::constructor", "Shape::selfPromoter"),
// and scripts may call that name directly too.
//
// Tcl 8.6 reads "::" in a command name as a namespace separator, and a
// procedure's body resolves commands in its own namespace before the global
// one. Method bodies must run as global procedures (a method named "set"
// must not change what "set" means in the class's other bodies, and a
// "proc" inside a body defines a global procedure), so the procedure itself
// is a global one whose name has the colons kept apart ("Shape:.:draw");
// the name as written is a small command that forwards to it. The procedure
// is looked up by name at every call, so "proc" and "rename" in scripts can
// never leave an activator holding a freed procedure.
#pragma once

#include "foundation/String.h"

#include <tcl.h>

class TclProcActivator {
public:
    TclProcActivator() = default;
    virtual ~TclProcActivator() = default;

    // Defines the procedure from {any, name, args, body} with Tcl's own
    // "proc". On failure the Tcl error becomes messages and 1 is answered.
    int define(int objc, Tcl_Obj* const objv[]);
    // True once defined, while the procedure is still there.
    bool isDefined() const;
    // Calls the procedure with args (argc words after its name); the
    // procedure's Tcl code, its result in the interpreter.
    int call(int argc, Tcl_Obj* const args[]);
    // The procedure's name as the script wrote it; empty until defined.
    const String& procName() const { return name_; }

protected:
    // Uses the procedure of other (constructors cloned for a new class).
    void shareProcedure(const TclProcActivator& other) { name_ = other.name_; }

private:
    String name_;
};
