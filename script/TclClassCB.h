// The callbacks of a Tcl class: what an object does when a script calls it
// with a method word. `FuncCommand` runs a native handler, `AttribAccesser`
// reads or writes a stored attribute, `TclCodeAttrib` stores a script with
// "%this" replaced by the object's name, and `TclMethod` (its own file) calls
// a method written in Tcl. A callback lives for the rest of the run once made;
// the class that made it keeps it.
#pragma once

#include "foundation/String.h"
#include "script/TgTclGlobs.h"

#include <tcl.h>

class TclObject;

// A native method handler: objv[0] is the object's name and objv[1] the
// method word; returns a Tcl completion code (1 after posting the messages
// that say why).
using TclMethodHandler = int (*)(TclObject* object, int objc, Tcl_Obj* const objv[]);

class TclClassCB : public TgTclGlobs {
public:
    // Answers one call of the method: objv[0] is the object's name and
    // objv[1] the method word. Returns a Tcl completion code.
    virtual int invoke(TclObject* object, int objc, Tcl_Obj* const objv[]) = 0;
};

class FuncCommand : public TclClassCB {
public:
    explicit FuncCommand(TclMethodHandler handler) : handler_(handler) {}
    int invoke(TclObject* object, int objc, Tcl_Obj* const objv[]) override;

private:
    TclMethodHandler handler_;
};

// A callback that works on one stored attribute of the object.
class AttribCB : public TclClassCB {
public:
    explicit AttribCB(const String& key) : key_(key) {}
    const String& key() const { return key_; }

private:
    String key_;
};

// "obj attr" answers the stored value (empty when none is stored);
// "obj attr value" stores the value. Other word counts: message 210001.
class AttribAccesser : public AttribCB {
public:
    explicit AttribAccesser(const String& key) : AttribCB(key) {}
    int invoke(TclObject* object, int objc, Tcl_Obj* const objv[]) override;

protected:
    int store(TclObject* object, const String& value);
};

// An attribute holding a script that native code runs later: a value being
// stored has every "%this" replaced by the object's name first.
class TclCodeAttrib : public AttribAccesser {
public:
    explicit TclCodeAttrib(const String& key) : AttribAccesser(key) {}
    int invoke(TclObject* object, int objc, Tcl_Obj* const objv[]) override;

    // The text with every "%this" replaced, left to right, by name; the
    // inserted name is not scanned again.
    static String expandThis(const String& text, const String& name);
};
