// `NativeHold`: the mark of an object that native code still points at (a
// registered object-type specification, a member of a module handler's
// sets, a module handler that other handlers were made with). A script's
// "delete" of such an object is refused with 210095 while any hold lasts;
// the native owner destroys the object itself.
#pragma once

#include <tcl.h>

class TclObject;

class NativeHold {
public:
    virtual ~NativeHold() = default;

    void hold() { ++holds_; }
    void release() {
        if (holds_ > 0)
            --holds_;
    }
    bool isHeld() const { return holds_ > 0; }

private:
    int holds_ = 0;
};

// The "delete" method of the classes whose objects can be held: 210095 (the
// object's name) while the object is held, else the "delete" of "Object".
int deleteUnlessHeld(TclObject* object, int objc, Tcl_Obj* const objv[]);
